// The texture cache: one texture per file, found through the search paths. What comes from an
// atlas page, what is decoded ahead, and which page holds the text area are its parts' business.
#include "eng/TextureCache.h"

#include "eng/Engine.h"
#include "eng/Log.h"
#include "render/AtlasPages.h"
#include "render/DecodedPicture.h"
#include "render/PrefetchQueue.h"
#include "render/RenderSystem.h"
#include "render/TextAreaPage.h"

namespace eng {

TextureCache::TextureCache()
    : atlases_(std::make_unique<AtlasPages>()),
      prefetches_(std::make_unique<PrefetchQueue>()),
      textAreaPage_(std::make_unique<TextAreaPage>()) {}

TextureCache::~TextureCache() = default;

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
    if (std::optional<Handle<Texture>> prefetched = prefetches_->take(fullPath)) {
        if (*prefetched) cache_[fullPath] = *prefetched;
        return *prefetched;
    }

    Handle<Texture> texture;
    if (std::optional<AtlasFrame> frame = atlases_->find(fullPath)) texture = onPage(*frame, fullPath);
    if (!texture) texture = DecodedPicture::load(fullPath);
    if (!texture) {
        log("Could not load picture : %s", name.c_str());
        return nullptr;
    }
    cache_[fullPath] = texture;
    return texture;
}

Handle<Texture> TextureCache::onPage(const AtlasFrame& frame, const std::string& fullPath) {
    Handle<Texture> page;
    // Without graphics nothing is drawn: the frame alone gives the picture its size.
    if (render::hasSurface()) {
        page = pageTexture(frame.pagePath);
        if (!page || !AtlasPages::fits(*page, frame)) {
            log("Could not use atlas page %s; %s loads on its own", frame.pagePath.c_str(), fullPath.c_str());
            return nullptr;
        }
        textAreaPage_->notice(page, frame.pagePath, atlases_->textArea(fullPath));
    }
    return AtlasPages::picture(page, frame, fullPath);
}

Handle<Texture> TextureCache::pageTexture(const std::string& pagePath) {
    auto found = cache_.find(pagePath);
    if (found != cache_.end() && found->second->isUploaded()) return found->second;
    Handle<Texture> page = atlases_->loadPage(pagePath);
    if (page) cache_[pagePath] = page;
    return page;
}

void TextureCache::prefetch(const std::string& name) { queue(name, true); }

void TextureCache::expect(const std::string& name) { queue(name, false); }

void TextureCache::queue(const std::string& name, bool decodeNow) {
    // Without graphics a picture only gives its size, which get() reads at once.
    if (!render::hasSurface() && !Engine::get().expectsView()) return;
    std::string fullPath = Engine::get().files().fullPathFor(name);
    if (fullPath.empty()) {
        log("Could not load picture : %s", name.c_str());
        return;
    }
    auto cached = cache_.find(fullPath);
    if (cached != cache_.end() && cached->second->isUploaded()) return;
    if (prefetches_->contains(fullPath)) {
        if (decodeNow) prefetches_->want(fullPath);
        return;
    }
    // A picture on an atlas page comes with its page, loaded when the page is first used.
    if (atlases_->find(fullPath)) return;
    prefetches_->add(fullPath, decodeNow);
}

void TextureCache::prefetchPages() {
    atlases_->decodeAhead([this](const std::string& pagePath) { return cache_.count(pagePath) != 0; });
}

bool TextureCache::adoptPrefetched() { return prefetches_->adoptOne(); }

void TextureCache::remove(const std::string& fullPath) {
    prefetches_->remove(fullPath);
    cache_.erase(fullPath);
}

bool TextureCache::holds(const std::string& folder, const std::string& name) { return atlases_->holds(folder, name); }

bool TextureCache::contains(const std::string& fullPath) const {
    return cache_.count(fullPath) != 0 || prefetches_->contains(fullPath);
}

size_t TextureCache::size() const { return cache_.size() + prefetches_->size(); }

void TextureCache::clear() {
    prefetches_->clear();
    atlases_->clear();
    textAreaPage_->clear();
    cache_.clear();
}

Handle<Texture> TextureCache::textArea(Rect& area) const { return textAreaPage_->get(area); }

}  // namespace eng
