// The texture cache: pictures opened by name, loaded once per file. It hands the background
// decodes of prefetched pictures and the atlas pages to parts of its own.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "eng/Object.h"
#include "eng/Texture.h"
#include "eng/Types.h"

namespace eng {

class AtlasPages;
struct AtlasFrame;
class PrefetchQueue;
class TextAreaPage;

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
    // (adoptPrefetched). A get() of a picture whose decode has not finished waits for it. Before the
    // view is made it already decodes, so the launch's first picture decodes while the GL context
    // is set up; in an engine that will have no graphics it does nothing.
    void prefetch(const std::string& name);
    // A picture that will be asked for later: the cache holds it as queued (contains() is true),
    // but decodes it only once it is prefetched or got, so a large picture is not held decoded
    // long before it shows.
    void expect(const std::string& name);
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
    size_t size() const;
    void clear();
    // The loaded atlas page that keeps a clear area for the text of labels, with that area
    // (pixels, top-left origin); null while no such page is loaded.
    Handle<Texture> textArea(Rect& area) const;

private:
    // The picture on its atlas page; null when the page cannot be used (logged).
    Handle<Texture> onPage(const AtlasFrame& frame, const std::string& fullPath);
    // The uploaded page: cached, decoded ahead or loaded now; null when it cannot be loaded.
    Handle<Texture> pageTexture(const std::string& pagePath);
    // prefetch() when `decodeNow`, else expect().
    void queue(const std::string& name, bool decodeNow);

    std::map<std::string, Handle<Texture>> cache_;
    std::unique_ptr<AtlasPages> atlases_;
    std::unique_ptr<PrefetchQueue> prefetches_;
    std::unique_ptr<TextAreaPage> textAreaPage_;
};

}  // namespace eng
