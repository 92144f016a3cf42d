// Work handed to the main thread by other threads, run once a frame. Engine-internal: other
// threads reach it through Engine::runOnMainThread.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class MainThreadQueue {
public:
    // Queues the work; safe from any thread.
    void post(std::function<void()> fn);
    // Runs the work queued so far, in the order queued; work queued meanwhile waits for the next
    // drain.
    void drain();
    // Drops the queued work unrun.
    void clear();

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace eng
