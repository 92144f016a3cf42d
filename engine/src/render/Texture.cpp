// Textures (premultiplied alpha, uploaded once) and the cache that loads pictures by name.
#include "eng/Texture.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "eng/Engine.h"
#include "eng/Log.h"
#include "render/AtlasIndex.h"
#include "render/RenderState.h"
#include "render/RenderSystem.h"
#include "platform/Target.h"

namespace eng {

namespace {

// Blending is (ONE, ONE_MINUS_SRC_ALPHA), so texels must carry colour already scaled by alpha.
// Returns whether every texel was opaque.
bool premultiplyRow(uint8_t* rgba, size_t texels) {
    bool opaque = true;
    for (size_t i = 0; i < texels * 4; i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 255) continue;
        opaque = false;
        for (size_t c = 0; c < 3; ++c) rgba[i + c] = static_cast<uint8_t>((rgba[i + c] * a + 127) / 255);
    }
    return opaque;
}

// The row alignment GL is told, so rows are read with the picture's own pitch (no repacking);
// 0 when no alignment GL knows gives that pitch.
int unpackAlignment(int rowBytes, int pitch) {
    for (int alignment : {8, 4, 2, 1}) {
        if ((rowBytes + alignment - 1) / alignment * alignment == pitch) return alignment;
    }
    return 0;
}

unsigned uploadPixels(const void* pixels, int width, int height, int channels, int alignment = 1) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Pictures of any size: no mipmaps, edges clamped (what GL ES 2 allows for such sizes).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    const GLenum format = channels == 3 ? GL_RGB : GL_RGBA;
    glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return name;
}

// A worker thread that decodes. SDL keeps an error message per thread, made when a decode fails,
// and frees it only for threads of its own, so the worker frees it as it ends.
template <typename Work>
std::thread startDecoder(Work work) {
    return std::thread([work] {
        work();
        SDL_TLSCleanup();
    });
}

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

}  // namespace

// A picture decoded top to bottom: RGB for pictures without an alpha channel (the JPEG
// backgrounds: a quarter less memory, and nothing to premultiply), else RGBA with premultiplied
// colour. The decoder's own surface is kept as it is when it already has that layout, so a page
// of 16 MB is not copied twice more on its way to GL.
struct DecodedPicture {
    SurfacePtr surface;
    int width = 0, height = 0, channels = 4;
    bool opaque = false;
    bool ok = false;
};

namespace {

DecodedPicture decodePicture(const std::string& fullPath) {
    DecodedPicture out;
    SurfacePtr loaded(IMG_Load(fullPath.c_str()));
    if (!loaded) return out;
    const bool hasAlpha = loaded->format->Amask != 0 || loaded->format->palette != nullptr ||
                          SDL_HasColorKey(loaded.get()) == SDL_TRUE;
    out.channels = hasAlpha ? 4 : 3;
    const Uint32 wanted = hasAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24;
    if (loaded->format->format != wanted) loaded.reset(SDL_ConvertSurfaceFormat(loaded.get(), wanted, 0));
    if (!loaded) return out;
    out.width = loaded->w;
    out.height = loaded->h;
    out.opaque = true;
    if (hasAlpha) {
        SDL_LockSurface(loaded.get());
        for (int row = 0; row < out.height; ++row) {
            uint8_t* pixels = static_cast<uint8_t*>(loaded->pixels) + static_cast<size_t>(row) * loaded->pitch;
            out.opaque = premultiplyRow(pixels, static_cast<size_t>(out.width)) && out.opaque;
        }
        SDL_UnlockSurface(loaded.get());
    }
    out.surface = std::move(loaded);
    out.ok = out.width > 0 && out.height > 0;
    return out;
}

unsigned uploadDecoded(const DecodedPicture& picture) {
    SDL_Surface* surface = picture.surface.get();
    const int rowBytes = picture.width * picture.channels;
    SDL_LockSurface(surface);
    unsigned name = 0;
    const int alignment = unpackAlignment(rowBytes, surface->pitch);
    if (alignment != 0) {
        name = uploadPixels(surface->pixels, picture.width, picture.height, picture.channels, alignment);
    } else {
        // A pitch GL cannot be told about: the rows are packed first.
        std::vector<uint8_t> packed(static_cast<size_t>(rowBytes) * static_cast<size_t>(picture.height));
        for (int row = 0; row < picture.height; ++row) {
            std::memcpy(&packed[static_cast<size_t>(row) * rowBytes],
                        static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(row) * surface->pitch,
                        static_cast<size_t>(rowBytes));
        }
        name = uploadPixels(packed.data(), picture.width, picture.height, picture.channels);
    }
    SDL_UnlockSurface(surface);
    return name;
}

}  // namespace

// ---- Texture --------------------------------------------------------------------------------

Texture::~Texture() {
    if (isUploaded()) glDeleteTextures(1, &glName_);
}

bool Texture::isUploaded() const {
    if (page_) return page_->isUploaded();
    return glName_ != 0 && render::isCurrentContext(contextGeneration_);
}

Size Texture::getContentSize() const {
    float scale = pixelsPerPoint_ > 0.0f ? pixelsPerPoint_ : Engine::get().view().getContentScaleFactor();
    if (scale <= 0.0f) scale = 1.0f;
    return {static_cast<float>(pixelWidth_) / scale, static_cast<float>(pixelHeight_) / scale};
}

Handle<Texture> Texture::createFromPixels(const void* rgba, int width, int height, const std::string& path) {
    if (!rgba || width <= 0 || height <= 0) {
        log("Texture::createFromPixels needs pixels and a positive size (got %dx%d)", width, height);
        return nullptr;
    }
    if (!render::hasSurface()) return nullptr;
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    if (width > limit || height > limit) {
        log("Texture of %dx%d pixels exceeds the GL limit of %d", width, height, limit);
        return nullptr;
    }
    Handle<Texture> texture = makeObject<Texture>();
    texture->pixelWidth_ = width;
    texture->pixelHeight_ = height;
    texture->path_ = path;
    texture->glName_ = uploadPixels(rgba, width, height, 4);
    texture->contextGeneration_ = render::contextGeneration();
    return texture;
}

Handle<Texture> Texture::createRegion(const Handle<Texture>& page, int x, int y, int width, int height) {
    if (!page || width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > page->pixelWidth_ ||
        y + height > page->pixelHeight_) {
        log("Texture::createRegion: the rectangle must lie inside the texture");
        return nullptr;
    }
    Handle<Texture> region = makeObject<Texture>();
    region->pixelWidth_ = width;
    region->pixelHeight_ = height;
    region->pixelsPerPoint_ = page->pixelsPerPoint_;
    region->page_ = page;
    const float pw = static_cast<float>(page->pixelWidth_), ph = static_cast<float>(page->pixelHeight_);
    region->pageRect_ = Rect(static_cast<float>(x) / pw, static_cast<float>(y) / ph,
                             static_cast<float>(width) / pw, static_cast<float>(height) / ph);
    return region;
}

bool Texture::updatePixels(const void* rgba, int x, int y, int width, int height) {
    if (page_ || !isUploaded() || !rgba || width <= 0 || height <= 0 || x < 0 || y < 0 ||
        x + width > pixelWidth_ || y + height > pixelHeight_)
        return false;
    glBindTexture(GL_TEXTURE_2D, glName_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return true;
}

// ---- TextureCache ---------------------------------------------------------------------------

namespace {

// Prefetched pictures decoded (or being decoded) but not yet asked for: the next one is ready
// when it is asked for, without every full-screen picture held at once.
constexpr int kDecodedAhead = 1;

}  // namespace

// A prefetched picture: queued, being decoded on its worker thread (`done` tells when `result`
// is ready), or decoded and uploaded, waiting for its first get().
struct TextureCache::Prefetch {
    std::string fullPath;
    bool started = false;
    std::thread worker;
    std::atomic<bool> done{false};
    bool adopted = false;  // uploaded ahead of its first get()
    DecodedPicture result;
    Handle<Texture> texture;
};

// An atlas page decoding on its worker thread since prefetchPages().
struct TextureCache::PageDecode {
    std::string fullPath;
    std::string folder;
    std::thread worker;
    DecodedPicture result;
};

TextureCache::TextureCache() : atlases_(std::make_unique<AtlasIndex>()) {}

TextureCache::~TextureCache() {
    dropPrefetches();
    dropPageDecodes({});
}

void TextureCache::prefetchPages() {
    if (!target::hasThreads()) return;
    const std::string atlas = Engine::get().files().fullPathFor(AtlasIndex::kFileName);
    const std::string folder = atlas.empty() ? std::string() : std::filesystem::path(atlas).parent_path().string();
    dropPageDecodes(folder);
    if (folder.empty()) return;
    render::ensureImageLibrary();
    for (const std::string& page : atlases_->pages(folder)) {
        const bool started = std::any_of(pageDecodes_.begin(), pageDecodes_.end(),
                                         [&](const std::unique_ptr<PageDecode>& job) { return job->fullPath == page; });
        if (started || cache_.count(page)) continue;
        auto job = std::make_unique<PageDecode>();
        job->fullPath = page;
        job->folder = folder;
        PageDecode* raw = job.get();
        job->worker = startDecoder([raw] { raw->result = decodePicture(raw->fullPath); });
        pageDecodes_.push_back(std::move(job));
    }
}

void TextureCache::dropPageDecodes(const std::string& keptFolder) {
    for (auto it = pageDecodes_.begin(); it != pageDecodes_.end();) {
        if (!keptFolder.empty() && (*it)->folder == keptFolder) {
            ++it;
            continue;
        }
        if ((*it)->worker.joinable()) (*it)->worker.join();
        it = pageDecodes_.erase(it);
    }
}

Handle<Texture> TextureCache::takeDecodedPage(const std::string& pagePath) {
    auto it = std::find_if(pageDecodes_.begin(), pageDecodes_.end(),
                           [&](const std::unique_ptr<PageDecode>& job) { return job->fullPath == pagePath; });
    if (it == pageDecodes_.end()) return nullptr;
    std::unique_ptr<PageDecode> job = std::move(*it);
    pageDecodes_.erase(it);
    if (job->worker.joinable()) job->worker.join();
    return job->result.ok ? fromDecoded(job->result, job->fullPath) : nullptr;
}

Handle<Texture> TextureCache::textArea(Rect& area) const {
    if (!textAreaPage_ || !textAreaPage_->isUploaded()) return nullptr;
    area = textArea_;
    return textAreaPage_;
}

void TextureCache::clear() {
    dropPrefetches();
    dropPageDecodes({});
    textAreaPage_.reset();
    cache_.clear();
    atlases_->clear();
}

void TextureCache::dropPrefetches() {
    for (auto& job : prefetches_)
        if (job->worker.joinable()) job->worker.join();
    prefetches_.clear();
}

TextureCache::PrefetchList::iterator TextureCache::findPrefetch(const std::string& fullPath) {
    return std::find_if(prefetches_.begin(), prefetches_.end(),
                        [&](const std::unique_ptr<Prefetch>& job) { return job->fullPath == fullPath; });
}

bool TextureCache::contains(const std::string& fullPath) const {
    return cache_.count(fullPath) != 0 ||
           std::any_of(prefetches_.begin(), prefetches_.end(),
                       [&](const std::unique_ptr<Prefetch>& job) { return job->fullPath == fullPath; });
}

bool TextureCache::holds(const std::string& folder, const std::string& name) {
    return name.find('/') == std::string::npos && atlases_->find(folder, name).has_value();
}

void TextureCache::prefetch(const std::string& name) {
    // Without graphics a picture only gives its size, which get() reads at once.
    if (!render::hasSurface()) return;
    std::string fullPath = Engine::get().files().fullPathFor(name);
    if (fullPath.empty()) {
        log("Could not load picture : %s", name.c_str());
        return;
    }
    auto cached = cache_.find(fullPath);
    if ((cached != cache_.end() && cached->second->isUploaded()) || findPrefetch(fullPath) != prefetches_.end()) return;
    const std::filesystem::path file(fullPath);
    // A picture on an atlas page comes with its page, loaded when the page is first used.
    if (atlases_->find(file.parent_path().string(), file.filename().string())) return;
    auto job = std::make_unique<Prefetch>();
    job->fullPath = fullPath;
    prefetches_.push_back(std::move(job));
    startNextPrefetch();
}

void TextureCache::startNextPrefetch() {
    int ahead = 0;
    for (const auto& job : prefetches_) {
        // One decode at a time: its transient copies are all that is in flight.
        if (job->started && !job->done) return;
        ahead += job->started;
    }
    if (ahead >= kDecodedAhead) return;
    for (auto& job : prefetches_) {
        // A picture the host brings later waits for it; the frames go on asking.
        if (job->started || Engine::get().files().isComing(job->fullPath)) continue;
        render::ensureImageLibrary();
        job->started = true;
        Prefetch* raw = job.get();
        auto decode = [raw] {
            raw->result = decodePicture(raw->fullPath);
            raw->done = true;
        };
        // Without worker threads (the browser) the picture is decoded here, between two frames.
        if (!target::hasThreads()) {
            decode();
            return;
        }
        raw->worker = startDecoder(decode);
        return;
    }
}

bool TextureCache::adoptPrefetched() {
    bool uploaded = false;
    for (auto& job : prefetches_) {
        if (!job->done || job->adopted) continue;
        if (job->worker.joinable()) job->worker.join();
        job->adopted = true;
        if (job->result.ok) job->texture = fromDecoded(job->result, job->fullPath);
        job->result = DecodedPicture{};
        uploaded = true;
        break;
    }
    startNextPrefetch();
    return uploaded;
}

Handle<Texture> TextureCache::takePrefetch(PrefetchList::iterator it) {
    std::unique_ptr<Prefetch> job = std::move(*it);
    prefetches_.erase(it);
    Handle<Texture> texture;
    if (!job->started) {
        texture = load(job->fullPath);
    } else {
        if (job->worker.joinable()) job->worker.join();  // waits only when the decode still runs
        texture = job->texture;
        if (!texture && job->result.ok) texture = fromDecoded(job->result, job->fullPath);
    }
    startNextPrefetch();
    if (!texture) log("Could not load picture : %s", std::filesystem::path(job->fullPath).filename().string().c_str());
    return texture;
}

Handle<Texture> TextureCache::get(const std::string& name) {
    std::string fullPath = Engine::get().files().fullPathFor(name);
    if (fullPath.empty()) {
        log("Could not load picture : %s", name.c_str());
        return nullptr;
    }
    auto found = cache_.find(fullPath);
    // A texture kept from a context that has since gone is loaded again for the current one.
    bool stale = found != cache_.end() && render::hasSurface() && !found->second->isUploaded();
    if (found != cache_.end() && !stale) return found->second;
    auto pending = findPrefetch(fullPath);
    if (pending != prefetches_.end()) {
        Handle<Texture> texture = takePrefetch(pending);
        if (texture) cache_[fullPath] = texture;
        return texture;
    }

    const std::filesystem::path file(fullPath);
    Handle<Texture> texture;
    if (auto frame = atlases_->find(file.parent_path().string(), file.filename().string())) {
        texture = onPage(*frame, fullPath);
    }
    if (!texture) texture = load(fullPath);
    if (!texture) {
        log("Could not load picture : %s", name.c_str());
        return nullptr;
    }
    cache_[fullPath] = texture;
    return texture;
}

Handle<Texture> TextureCache::load(const std::string& fullPath) {
    render::ensureImageLibrary();
    DecodedPicture picture = decodePicture(fullPath);
    return picture.ok ? fromDecoded(picture, fullPath) : nullptr;
}

Handle<Texture> TextureCache::fromDecoded(const DecodedPicture& picture, const std::string& fullPath) {
    Handle<Texture> texture;
    if (render::hasSurface()) {
        GLint limit = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
        if (picture.width > limit || picture.height > limit) {
            log("Texture of %dx%d pixels exceeds the GL limit of %d", picture.width, picture.height, limit);
            return nullptr;
        }
        texture = makeObject<Texture>();
        texture->glName_ = uploadDecoded(picture);
        texture->contextGeneration_ = render::contextGeneration();
    } else {
        // Without graphics the size alone still gives sprites their right size.
        texture = makeObject<Texture>();
    }
    texture->pixelWidth_ = picture.width;
    texture->pixelHeight_ = picture.height;
    texture->pixelsPerPoint_ = Engine::get().files().hostPictureDensity(fullPath);
    texture->path_ = fullPath;
    texture->opaque_ = picture.opaque;
    return texture;
}

Handle<Texture> TextureCache::onPage(const AtlasFrame& frame, const std::string& fullPath) {
    Handle<Texture> page;
    // Without graphics nothing is drawn: the frame alone gives the picture its size.
    if (render::hasSurface()) {
        auto found = cache_.find(frame.pagePath);
        if (found != cache_.end() && found->second->isUploaded()) {
            page = found->second;
        } else {
            page = takeDecodedPage(frame.pagePath);
            if (!page) page = load(frame.pagePath);
            if (page) cache_[frame.pagePath] = page;
        }
        if (!page || page->pixelWidth() != frame.pageWidth || page->pixelHeight() != frame.pageHeight) {
            log("Could not use atlas page %s; %s loads on its own", frame.pagePath.c_str(), fullPath.c_str());
            return nullptr;
        }
        auto area = atlases_->textArea(std::filesystem::path(fullPath).parent_path().string());
        if (area && area->pagePath == frame.pagePath && textAreaPage_ != page) {
            textAreaPage_ = page;
            textArea_ = Rect(static_cast<float>(area->x), static_cast<float>(area->y), static_cast<float>(area->w),
                             static_cast<float>(area->h));
        }
    }
    Handle<Texture> picture = makeObject<Texture>();
    picture->pixelWidth_ = frame.w;
    picture->pixelHeight_ = frame.h;
    picture->pixelsPerPoint_ = Engine::get().files().hostPictureDensity(fullPath);
    picture->path_ = fullPath;
    picture->page_ = page;
    const float pw = static_cast<float>(frame.pageWidth), ph = static_cast<float>(frame.pageHeight);
    picture->pageRect_ = Rect(static_cast<float>(frame.x) / pw, static_cast<float>(frame.y) / ph,
                              static_cast<float>(frame.w) / pw, static_cast<float>(frame.h) / ph);
    return picture;
}

void TextureCache::remove(const std::string& fullPath) {
    auto pending = findPrefetch(fullPath);
    if (pending != prefetches_.end()) {
        if ((*pending)->worker.joinable()) (*pending)->worker.join();
        prefetches_.erase(pending);
        startNextPrefetch();
    }
    cache_.erase(fullPath);
}

}  // namespace eng
