// Atlas pages being decoded on worker threads, one a page, before any picture on them is asked
// for (TextureCache::prefetchPages). Engine-internal.
#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "eng/Object.h"
#include "eng/Texture.h"
#include "render/DecodedPicture.h"

namespace eng {

class PageDecodes {
public:
    PageDecodes() = default;
    // Waits for the decodes that run.
    ~PageDecodes();
    PageDecodes(const PageDecodes&) = delete;
    PageDecodes& operator=(const PageDecodes&) = delete;

    // Starts decoding the page at `pagePath`, of the atlas of `folder`, on a thread of its own.
    void start(const std::string& pagePath, const std::string& folder);
    bool has(const std::string& pagePath) const;
    // The page, uploaded once its decode has finished; null when it was not started or could not
    // be decoded.
    Handle<Texture> take(const std::string& pagePath);
    // Drops the decodes of other folders than `keptFolder` (of every folder when it is empty).
    void dropAllBut(const std::string& keptFolder);
    void clear() { dropAllBut({}); }

private:
    struct Job {
        std::string pagePath;
        std::string folder;
        std::thread worker;
        DecodedPicture result;
    };
    std::vector<std::unique_ptr<Job>> jobs_;
};

}  // namespace eng
