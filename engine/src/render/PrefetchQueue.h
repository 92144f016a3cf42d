// Pictures asked for ahead of use (TextureCache::prefetch), decoded one at a time on a worker
// thread, uploaded one a frame, and handed to the cache on their first get(). Engine-internal.
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "eng/Object.h"
#include "eng/Texture.h"
#include "render/DecodedPicture.h"

namespace eng {

class PrefetchQueue {
public:
    PrefetchQueue() = default;
    // Waits for the decode that runs.
    ~PrefetchQueue();
    PrefetchQueue(const PrefetchQueue&) = delete;
    PrefetchQueue& operator=(const PrefetchQueue&) = delete;

    // Queues the picture at `fullPath` and starts its decode when its turn has come; a picture
    // not `wanted` yet waits in the queue, undecoded, until want() or its take().
    void add(const std::string& fullPath, bool wanted = true);
    // Lets a queued picture that waited be decoded in its turn.
    void want(const std::string& fullPath);
    bool contains(const std::string& fullPath) const;
    size_t size() const { return jobs_.size(); }
    // Takes the picture out of the queue: its texture (decoding it now, or waiting for its
    // decode, if need be), null when it could not be loaded (logged); nothing when it is not
    // queued. The next decode waits for the next adoptOne().
    std::optional<Handle<Texture>> take(const std::string& fullPath);
    // Uploads one picture whose decode has finished and starts the next decode; false when no
    // picture was uploaded.
    bool adoptOne();
    // Drops the picture from the queue.
    void remove(const std::string& fullPath);
    // Drops every picture, waiting for the decode that runs.
    void clear();

private:
    // Queued, being decoded on its worker thread (`done` tells when `result` is ready), or
    // decoded and uploaded, waiting for its first get().
    struct Job {
        std::string fullPath;
        bool wanted = true;
        bool started = false;
        std::thread worker;
        std::atomic<bool> done{false};
        bool adopted = false;  // uploaded ahead of its first get()
        DecodedPicture result;
        Handle<Texture> texture;
    };
    using JobList = std::vector<std::unique_ptr<Job>>;

    JobList::iterator find(const std::string& fullPath);
    void startNext();

    JobList jobs_;  // in the order asked
};

}  // namespace eng
