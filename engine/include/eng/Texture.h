// Textures and the texture cache. A texture's size in points is its size in pixels divided by
// the content scale factor, so code that scales a picture to a width in points gets the same
// result at every resolution; a picture of a folder the host brought in place of the game's
// choice is divided by the pixels per point that folder was made for.
//
// A picture that the asset build packed onto an atlas page is a texture of its own all the same:
// its size is the picture's, and it draws from its rectangle of the page (pageRect), so that every
// picture of one page can be drawn in one call. Code that opens pictures by name never sees the
// difference.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "eng/Object.h"
#include "eng/Types.h"

namespace eng {

class Texture : public Object {
public:
    ~Texture() override;
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    // Size in points.
    Size getContentSize() const;
    // The full path the texture was loaded from (empty for generated textures).
    const std::string& getPath() const { return path_; }
    // The GL texture drawn from: the page's for a picture on an atlas page.
    unsigned glName() const { return page_ ? page_->glName_ : glName_; }
    // True when every texel is fully opaque (pictures loaded by the cache are checked).
    bool isOpaque() const { return opaque_; }
    // The atlas page this picture lies on, or null.
    Texture* page() const { return page_.get(); }
    // The picture's rectangle in the coordinates of the GL texture it draws from (v = 0 at the
    // top); (0, 0, 1, 1) for a texture of its own.
    const Rect& pageRect() const { return pageRect_; }
    // A texture coordinate of the picture (0 to 1 over the picture) on the GL texture.
    Vec2 toPage(const Vec2& uv) const {
        return {pageRect_.origin.x + uv.x * pageRect_.size.width, pageRect_.origin.y + uv.y * pageRect_.size.height};
    }

    // Uploads RGBA8 pixels (rows top to bottom, alpha premultiplied as in every texture); returns
    // null without a GL context.
    static Handle<Texture> createFromPixels(const void* rgba, int width, int height,
                                            const std::string& path = "");

    // A rectangle (pixels, top-left origin) of another texture as a texture of its own, drawn
    // from that texture like a picture on an atlas page.
    static Handle<Texture> createRegion(const Handle<Texture>& page, int x, int y, int width, int height);
    // Replaces a rectangle of the texture's pixels (RGBA8, premultiplied, rows top to bottom);
    // false when it does not lie inside or the texture is not uploaded.
    bool updatePixels(const void* rgba, int x, int y, int width, int height);

    // True when glName() names a texture of the current GL context (false without one).
    bool isUploaded() const;

private:
    friend class TextureCache;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    // 0: the content scale factor's.
    float pixelsPerPoint_ = 0.0f;
    unsigned glName_ = 0;
    // The GL context that owns glName_; a texture that outlives its context never touches it.
    unsigned contextGeneration_ = 0;
    std::string path_;
    bool opaque_ = false;
    Handle<Texture> page_;
    Rect pageRect_{0, 0, 1, 1};
};

class AtlasIndex;
struct AtlasFrame;
struct DecodedPicture;

class TextureCache {
public:
    TextureCache();
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of a picture found through the search paths, loaded on first use: from its
    // atlas page when the folder it is found in has one that holds it, else from its own file. A
    // missing or unreadable picture is logged ("Could not load picture : %s") and yields null.
    Handle<Texture> get(const std::string& name);
    // Has the picture decoded on a worker thread, so that a later get() finds it ready. Prefetches
    // are decoded one at a time in the order asked, one ahead of the get()s that take them
    // (full-screen pictures are large); the renderer uploads one finished picture a frame
    // (adoptPrefetched). A get() of a picture whose decode has not finished waits for it. Without
    // graphics it does nothing.
    void prefetch(const std::string& name);
    // Starts decoding the pages of the atlas found first in the search paths on worker threads,
    // one a page, and drops pages started earlier for another folder. A page is uploaded when a
    // picture on it is first asked for, waiting only for what is left of its decode. Needs no
    // graphics yet, so the decode can run while the GL context is being set up; without worker
    // threads (the browser) it does nothing and pages decode on first use.
    void prefetchPages();
    // Uploads one picture whose decode has finished and starts the next decode; false when no
    // picture was uploaded.
    bool adoptPrefetched();
    // Drops the cached texture loaded from `fullPath` (objects still using it keep it alive).
    void remove(const std::string& fullPath);
    // True when the picture is cached or prefetched.
    bool contains(const std::string& fullPath) const;
    // True when the atlas of `folder` holds the picture `name`.
    bool holds(const std::string& folder, const std::string& name);
    size_t size() const { return cache_.size() + prefetches_.size(); }
    void clear();
    // The loaded atlas page that keeps a clear area for the text of labels, with that area
    // (pixels, top-left origin); null while no such page is loaded.
    Handle<Texture> textArea(Rect& area) const;

private:
    struct Prefetch;
    using PrefetchList = std::vector<std::unique_ptr<Prefetch>>;
    struct PageDecode;
    // The page decoded ahead by prefetchPages, uploaded; null when it was not asked for or
    // could not be decoded.
    Handle<Texture> takeDecodedPage(const std::string& pagePath);
    void dropPageDecodes(const std::string& keptFolder);
    // The texture of the file at `fullPath`, decoded on its own; null when unreadable.
    Handle<Texture> load(const std::string& fullPath);
    Handle<Texture> fromDecoded(const DecodedPicture& picture, const std::string& fullPath);
    PrefetchList::iterator findPrefetch(const std::string& fullPath);
    // Takes the prefetch's texture (decoding it now, or waiting for its decode, if need be).
    Handle<Texture> takePrefetch(PrefetchList::iterator it);
    void startNextPrefetch();
    void dropPrefetches();
    // The picture on its atlas page; null when the page cannot be loaded (logged).
    Handle<Texture> onPage(const AtlasFrame& frame, const std::string& fullPath);
    std::map<std::string, Handle<Texture>> cache_;
    std::unique_ptr<AtlasIndex> atlases_;
    PrefetchList prefetches_;  // in the order asked
    std::vector<std::unique_ptr<PageDecode>> pageDecodes_;
    Handle<Texture> textAreaPage_;
    Rect textArea_;
};

}  // namespace eng
