/*
 * Passes functions from posting threads to the thread that drains them, with one mutex guarding
 * the queue.
 */
#include "core/MainThreadQueue.h"

#include <utility>

namespace eng {

void MainThreadQueue::post(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(fn));
}

void MainThreadQueue::drain() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        work.swap(queue_);
    }
    // Runs unlocked, so a function may post again without deadlock.
    for (std::function<void()>& fn : work) fn();
}

void MainThreadQueue::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.clear();
}

}  // namespace eng
