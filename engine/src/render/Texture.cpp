// Textures (premultiplied alpha, uploaded once) and the cache that loads pictures by name.
#include "eng/Texture.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "eng/Engine.h"
#include "eng/Log.h"
#include "render/AtlasIndex.h"
#include "render/RenderState.h"
#include "render/RenderSystem.h"

namespace eng {

namespace {

// Blending is (ONE, ONE_MINUS_SRC_ALPHA), so texels must carry colour already scaled by alpha.
// Returns whether every texel was opaque.
bool premultiply(std::vector<uint8_t>& rgba) {
    bool opaque = true;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 255) continue;
        opaque = false;
        for (size_t c = 0; c < 3; ++c) rgba[i + c] = static_cast<uint8_t>((rgba[i + c] * a + 127) / 255);
    }
    return opaque;
}

unsigned uploadPixels(const void* rgba, int width, int height) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Pictures of any size: no mipmaps, edges clamped (what GL ES 2 allows for such sizes).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return name;
}

// Decodes a picture file to tightly packed RGBA8, rows top to bottom.
bool decodePicture(const std::string& fullPath, std::vector<uint8_t>& rgba, int& width, int& height) {
    render::ensureImageLibrary();
    SDL_Surface* loaded = IMG_Load(fullPath.c_str());
    if (!loaded) return false;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!converted) return false;
    width = converted->w;
    height = converted->h;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    rgba.resize(rowBytes * static_cast<size_t>(height));
    SDL_LockSurface(converted);
    for (int row = 0; row < height; ++row) {
        std::memcpy(&rgba[static_cast<size_t>(row) * rowBytes],
                    static_cast<const uint8_t*>(converted->pixels) + static_cast<size_t>(row) * converted->pitch,
                    rowBytes);
    }
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return width > 0 && height > 0;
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
    float scale = Engine::get().view().getContentScaleFactor();
    if (scale <= 0.0f) scale = 1.0f;
    return {pixelWidth_ / scale, pixelHeight_ / scale};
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
    texture->glName_ = uploadPixels(rgba, width, height);
    texture->contextGeneration_ = render::contextGeneration();
    return texture;
}

// ---- TextureCache ---------------------------------------------------------------------------

TextureCache::TextureCache() : atlases_(std::make_unique<AtlasIndex>()) {}
TextureCache::~TextureCache() = default;

void TextureCache::clear() {
    cache_.clear();
    atlases_->clear();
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
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!decodePicture(fullPath, rgba, width, height)) return nullptr;
    const bool opaque = premultiply(rgba);
    Handle<Texture> texture;
    if (render::hasSurface()) {
        texture = Texture::createFromPixels(rgba.data(), width, height, fullPath);
    } else {
        // Without graphics the size alone still gives sprites their right size.
        texture = makeObject<Texture>();
        texture->pixelWidth_ = width;
        texture->pixelHeight_ = height;
        texture->path_ = fullPath;
    }
    if (texture) texture->opaque_ = opaque;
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
            page = load(frame.pagePath);
            if (page) cache_[frame.pagePath] = page;
        }
        if (!page || page->pixelWidth() != frame.pageWidth || page->pixelHeight() != frame.pageHeight) {
            log("Could not use atlas page %s; %s loads on its own", frame.pagePath.c_str(), fullPath.c_str());
            return nullptr;
        }
    }
    Handle<Texture> picture = makeObject<Texture>();
    picture->pixelWidth_ = frame.w;
    picture->pixelHeight_ = frame.h;
    picture->path_ = fullPath;
    picture->page_ = page;
    picture->pageRect_ = Rect(static_cast<float>(frame.x) / frame.pageWidth, static_cast<float>(frame.y) / frame.pageHeight,
                              static_cast<float>(frame.w) / frame.pageWidth, static_cast<float>(frame.h) / frame.pageHeight);
    return picture;
}

void TextureCache::remove(const std::string& fullPath) { cache_.erase(fullPath); }

}  // namespace eng
