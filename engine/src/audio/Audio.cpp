// The audio engine's front: voice ids, records for tests and the dump, and finish call-backs
// delivered on the main thread. The backends (AudioBackend.h) do the playing.
#include "eng/Audio.h"

#include <algorithm>

#include "audio/AudioBackend.h"
#include "eng/Engine.h"
#include "eng/Log.h"

namespace eng {

namespace {

// Records of ended voices are pruned beyond this many, so a long session does not grow forever.
constexpr size_t kMaxVoiceRecords = 4096;

bool isLive(const Audio::Voice& v) {
    return v.state == Audio::Voice::State::Playing || v.state == Audio::Voice::State::Paused;
}

// The records are ordered by id, so a lookup is a binary search.
template <class Voices>
auto findRecord(Voices& voices, int id) -> decltype(&voices.front()) {
    // Ids only grow, play() appends and pruning keeps the order, which is what the search relies
    // on. An id whose record was pruned or cleared gives null.
    auto it = std::lower_bound(voices.begin(), voices.end(), id,
                               [](const Audio::Voice& v, int key) { return v.id < key; });
    return it != voices.end() && it->id == id ? &*it : nullptr;
}

void setState(std::vector<Audio::Voice>& voices, int id, Audio::Voice::State state) {
    if (Audio::Voice* v = findRecord(voices, id)) v->state = state;
}

}  // namespace

Audio::Audio() = default;

Audio::~Audio() { close(); }

// False means there is no real output, not that the engine is unusable: when the output backend
// fails, the silent one takes its place and play() still works, yet the answer stays false.
bool Audio::open(bool silent) {
    close();
    backend_ = silent ? makeSilentBackend() : makeOutputBackend();
    if (backend_->open()) return true;
    backend_.reset();
    if (silent) return false;
    log("Audio output is not available; sounds stay silent");
    backend_ = makeSilentBackend();
    if (!backend_->open()) backend_.reset();
    return false;
}

// Pending finish call-backs are dropped without being called. The records stay, and nextId_ is not
// reset, so ids handed out before a reopen are not used again.
void Audio::close() {
    if (!backend_) return;
    backend_->close();
    backend_.reset();
    callbacks_.clear();
    waiting_.clear();
    for (Voice& v : voices_) {
        if (isLive(v)) v.state = Voice::State::Stopped;
    }
}

// Three outcomes: a file still on its way is parked in waiting_ and counts as Playing at once, a
// file at hand starts in the backend, and anything else is logged and gives kInvalidId. A failed
// call leaves nextId_ alone, so the next call tries the same id.
int Audio::play(const std::string& path, bool loop, float volume) {
    const Files& files = Engine::get().files();
    std::string fullPath = files.fullPathFor(path);
    int id = nextId_;
    volume = std::clamp(volume, 0.0f, 1.0f);
    const bool coming = !fullPath.empty() && files.isComing(fullPath);
    if (backend_ && coming) {
        waiting_[id] = Waiting{fullPath, loop, volume, false};
    } else if (!backend_ || fullPath.empty() || !backend_->start(id, fullPath, loop, volume)) {
        log("Could not play sound %s", path.c_str());
        return kInvalidId;
    }
    ++nextId_;
    // Only the older half is searched and live voices in it are kept. At 4096 records the first
    // 2048 are looked at; if 10 of them are live, 2038 go and 2058 remain. If all of them are
    // live, nothing is removed and the list grows past the limit.
    if (voices_.size() >= kMaxVoiceRecords) {
        voices_.erase(std::remove_if(voices_.begin(), voices_.begin() + voices_.size() / 2,
                                     [](const Voice& v) { return !isLive(v); }),
                      voices_.begin() + voices_.size() / 2);
    }
    voices_.push_back(Voice{id, path, loop, volume, Voice::State::Playing});
    started_.push_back(path);
    return id;
}

void Audio::setFinishCallback(int id, FinishCallback cb) {
    if (id <= 0 || id >= nextId_) return;
    const Voice* v = voice(id);
    // A voice that has already ended is refused, as its call-back would never fire. A missing
    // record is let through, because clearRecords() can drop the record of a voice that still
    // plays.
    if (v && !isLive(*v)) return;
    callbacks_[id] = std::move(cb);
}

const Audio::Voice* Audio::voice(int id) const { return findRecord(voices_, id); }

void Audio::stop(int id) {
    // A voice is either waiting or in the backend, so the backend is asked only when nothing was
    // waiting under this id. A stopped voice's finish call-back is discarded, not called.
    if (!backend_ || (!waiting_.erase(id) && !backend_->stop(id))) return;
    callbacks_.erase(id);
    setState(voices_, id, Voice::State::Stopped);
}

void Audio::pause(int id) {
    auto waiting = waiting_.find(id);
    if (waiting != waiting_.end()) {
        // The backend does not know this voice yet, so the wish is kept here and applied by
        // startArrived().
        waiting->second.paused = true;
    } else if (!backend_ || !backend_->pause(id)) {
        return;
    }
    setState(voices_, id, Voice::State::Paused);
}

void Audio::resume(int id) {
    auto waiting = waiting_.find(id);
    if (waiting != waiting_.end()) {
        waiting->second.paused = false;
    } else if (!backend_ || !backend_->resume(id)) {
        return;
    }
    setState(voices_, id, Voice::State::Playing);
}

void Audio::uncache(const std::string& path) {
    if (!backend_) return;
    std::string fullPath = Engine::get().files().fullPathFor(path);
    if (fullPath.empty()) return;
    std::vector<int> stopped = backend_->uncache(fullPath);
    // Voices still waiting for this file are cancelled too; otherwise they would start once it
    // arrived.
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (it->second.fullPath != fullPath) {
            ++it;
            continue;
        }
        stopped.push_back(it->first);
        it = waiting_.erase(it);
    }
    for (int id : stopped) {
        callbacks_.erase(id);
        setState(voices_, id, Voice::State::Stopped);
    }
}

std::vector<std::string> Audio::takeStarted() {
    std::vector<std::string> out;
    out.swap(started_);
    return out;
}

void Audio::clearRecords() {
    voices_.clear();
    started_.clear();
}

void Audio::tick(float dt) {
    if (!backend_) return;
    // Runs before the collection, so with the silent backend a voice started here is already
    // advanced by this tick's dt.
    startArrived();
    for (const EndedVoice& ended : backend_->collectEnded(dt)) {
        const Voice* record = voice(ended.id);
        // Copied, because a call-back that plays a sound can prune or move the records. The record
        // holds the path as given to play(); without a record the backend's full path is passed
        // instead.
        std::string path = record ? record->path : ended.path;
        finished(ended.id);
        auto it = callbacks_.find(ended.id);
        if (it == callbacks_.end()) continue;
        // Taken out first: the call-back may start a new voice and register its own call-back.
        FinishCallback cb = std::move(it->second);
        callbacks_.erase(it);
        if (cb) cb(ended.id, path);
    }
}

void Audio::finished(int id) { setState(voices_, id, Voice::State::Finished); }

void Audio::startArrived() {
    const Files& files = Engine::get().files();
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (files.isComing(it->second.fullPath)) {
            ++it;
            continue;
        }
        const int id = it->first;
        // Copied before the erase, which destroys the map entry.
        const Waiting voice = it->second;
        it = waiting_.erase(it);
        if (!backend_->start(id, voice.fullPath, voice.loop, voice.volume)) {
            log("Could not play sound %s", voice.fullPath.c_str());
            callbacks_.erase(id);
            // play() has already returned this id, so a late failure shows only in the log and as
            // a Stopped record; the finish call-back is dropped uncalled.
            setState(voices_, id, Voice::State::Stopped);
            continue;
        }
        // start() has no paused option, so the pause follows right after it.
        if (voice.paused) backend_->pause(id);
    }
}

}  // namespace eng
