/*
 * Keeps one heap-allocated job for each page being decoded. The worker writes its result into the
 * job, and the job list itself is touched by the calling thread alone. Each way out of the list
 * joins the worker first.
 */
#include "render/PageDecodes.h"

#include <algorithm>
#include <utility>

namespace eng {

PageDecodes::~PageDecodes() { clear(); }

void PageDecodes::start(const std::string& pagePath, const std::string& folder) {
    auto job = std::make_unique<Job>();
    job->pagePath = pagePath;
    job->folder = folder;
    // The worker keeps this plain pointer: growth of the vector moves the owning pointers, while
    // the job stays where it is.
    Job* raw = job.get();
    job->worker = startDecoderThread([raw] { raw->result = DecodedPicture::decode(raw->pagePath); });
    jobs_.push_back(std::move(job));
}

bool PageDecodes::has(const std::string& pagePath) const {
    return std::any_of(jobs_.begin(), jobs_.end(),
                       [&](const std::unique_ptr<Job>& job) { return job->pagePath == pagePath; });
}

Handle<Texture> PageDecodes::take(const std::string& pagePath) {
    auto it = std::find_if(jobs_.begin(), jobs_.end(),
                           [&](const std::unique_ptr<Job>& job) { return job->pagePath == pagePath; });
    if (it == jobs_.end()) return nullptr;
    std::unique_ptr<Job> job = std::move(*it);
    jobs_.erase(it);
    // The result may be read only after the join; until then the worker may still be writing it.
    if (job->worker.joinable()) job->worker.join();
    return job->result.ok ? job->result.toTexture(job->pagePath) : nullptr;
}

void PageDecodes::dropAllBut(const std::string& keptFolder) {
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        if (!keptFolder.empty() && (*it)->folder == keptFolder) {
            ++it;
            continue;
        }
        if ((*it)->worker.joinable()) (*it)->worker.join();
        it = jobs_.erase(it);
    }
}

}  // namespace eng
