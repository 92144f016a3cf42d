#include "render/PrefetchQueue.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "eng/Log.h"
#include "platform/Target.h"
#include "eng/Engine.h"
#include "eng/Files.h"
#include "render/PictureFiles.h"
#include "render/RenderState.h"

namespace eng {
namespace {

// Pictures decoded (or being decoded) but not yet asked for: the next one is ready when it is
// asked for, without every full-screen picture held at once.
constexpr int kDecodedAhead = 1;

}  // namespace

PrefetchQueue::~PrefetchQueue() { clear(); }

void PrefetchQueue::add(const std::string& fullPath, bool wanted) {
    auto job = std::make_unique<Job>();
    job->fullPath = fullPath;
    job->wanted = wanted;
    jobs_.push_back(std::move(job));
    startNext();
}

void PrefetchQueue::want(const std::string& fullPath) {
    auto it = find(fullPath);
    if (it == jobs_.end() || (*it)->wanted) return;
    (*it)->wanted = true;
    startNext();
}

PrefetchQueue::JobList::iterator PrefetchQueue::find(const std::string& fullPath) {
    return std::find_if(jobs_.begin(), jobs_.end(),
                        [&](const std::unique_ptr<Job>& job) { return job->fullPath == fullPath; });
}

bool PrefetchQueue::contains(const std::string& fullPath) const {
    return std::any_of(jobs_.begin(), jobs_.end(),
                       [&](const std::unique_ptr<Job>& job) { return job->fullPath == fullPath; });
}

void PrefetchQueue::startNext() {
    int ahead = 0;
    for (const auto& job : jobs_) {
        // One decode at a time: its transient copies are all that is in flight.
        if (job->started && !job->done) return;
        ahead += job->started;
    }
    if (ahead >= kDecodedAhead) return;
    for (auto& job : jobs_) {
        // A picture the host brings later waits for it; the frames go on asking.
        if (job->started || !job->wanted || Engine::get().files().isComing(job->fullPath)) continue;
        render::ensureImageLibrary();
        job->started = true;
        Job* raw = job.get();
        auto decode = [raw] {
            raw->result = DecodedPicture::decode(raw->fullPath);
            raw->done = true;
        };
        // Without worker threads (the browser) the picture is decoded here, between two frames.
        if (!target::hasThreads()) {
            decode();
            return;
        }
        raw->worker = startDecoderThread(decode);
        return;
    }
}

bool PrefetchQueue::adoptOne() {
    bool uploaded = false;
    for (auto& job : jobs_) {
        if (!job->done || job->adopted) continue;
        if (job->worker.joinable()) job->worker.join();
        job->adopted = true;
        if (job->result.ok) job->texture = job->result.toTexture(job->fullPath);
        job->result = DecodedPicture{};
        uploaded = true;
        break;
    }
    startNext();
    return uploaded;
}

std::optional<Handle<Texture>> PrefetchQueue::take(const std::string& fullPath) {
    auto it = find(fullPath);
    if (it == jobs_.end()) return std::nullopt;
    std::unique_ptr<Job> job = std::move(*it);
    jobs_.erase(it);
    Handle<Texture> texture;
    if (!job->started) {
        texture = DecodedPicture::load(job->fullPath);
    } else {
        if (job->worker.joinable()) job->worker.join();  // waits only when the decode still runs
        texture = job->texture;
        if (!texture && job->result.ok) texture = job->result.toTexture(job->fullPath);
    }
    // The next decode starts at the next frame's adoptOne(), not here: a get() is made while a
    // frame is built, and at launch that frame is the first, which a decode of fresh memory on
    // another thread slows (the rasteriser's threads fault in the frame's pages at the same time).
    if (!texture)
        log("Could not load picture : %s", std::filesystem::path(job->fullPath).filename().string().c_str());
    return texture;
}

void PrefetchQueue::remove(const std::string& fullPath) {
    auto it = find(fullPath);
    if (it == jobs_.end()) return;
    if ((*it)->worker.joinable()) (*it)->worker.join();
    jobs_.erase(it);
    startNext();
}

void PrefetchQueue::clear() {
    for (auto& job : jobs_)
        if (job->worker.joinable()) job->worker.join();
    jobs_.clear();
}

}  // namespace eng
