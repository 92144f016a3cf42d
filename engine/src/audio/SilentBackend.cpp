// The silent audio backend of headless runs and tests.
//
// Implements: voices that last as long as their file does, in game time (tick's dt), with loop,
// stop, pause, resume and uncache; each file's length is learnt once (SoundMeter) and cached by
// full path.
// Lacks: output of any kind.
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "audio/AudioBackend.h"
#include "audio/SoundMeter.h"

namespace eng {

namespace {

// A voice ends in the tick whose time reaches its length; this absorbs float rounding of dt.
constexpr double kEndTolerance = 1e-6;

class SilentBackend final : public Audio::Backend {
public:
    bool open() override { return true; }

    void close() override {
        live_.clear();
        durations_.clear();
        meter_.close();
    }

    bool start(int id, const std::string& fullPath, bool loop, float) override {
        std::optional<double> length = durationOf(fullPath);
        if (!length) return false;
        live_[id] = Live{fullPath, *length, 0.0, loop, false};
        return true;
    }

    bool stop(int id) override { return live_.erase(id) != 0; }

    bool pause(int id) override { return setPaused(id, true); }
    bool resume(int id) override { return setPaused(id, false); }

    std::vector<int> uncache(const std::string& fullPath) override {
        std::vector<int> stopped;
        for (auto it = live_.begin(); it != live_.end();) {
            if (it->second.path == fullPath) {
                stopped.push_back(it->first);
                it = live_.erase(it);
            } else {
                ++it;
            }
        }
        durations_.erase(fullPath);
        return stopped;
    }

    std::vector<EndedVoice> collectEnded(float dt) override {
        std::vector<EndedVoice> ended;
        for (auto it = live_.begin(); it != live_.end();) {
            Live& v = it->second;
            if (!v.paused) v.elapsed += dt;
            if (v.paused || v.elapsed < v.length - kEndTolerance) {
                ++it;
            } else if (v.loop) {
                // A loop of no length would restart forever within one tick; it simply plays on.
                if (v.length > 0) v.elapsed = std::fmod(v.elapsed, v.length);
                ++it;
            } else {
                ended.push_back({it->first, v.path});
                it = live_.erase(it);
            }
        }
        return ended;
    }

private:
    struct Live {
        std::string path;
        double length;
        double elapsed;
        bool loop;
        bool paused;
    };

    std::optional<double> durationOf(const std::string& fullPath) {
        auto it = durations_.find(fullPath);
        if (it != durations_.end()) return it->second;
        std::optional<double> length = meter_.measure(fullPath);
        if (length) durations_[fullPath] = *length;
        return length;
    }

    bool setPaused(int id, bool paused) {
        auto it = live_.find(id);
        if (it == live_.end()) return false;
        it->second.paused = paused;
        return true;
    }

    std::map<int, Live> live_;
    std::map<std::string, double> durations_;
    SoundMeter meter_;
};

}  // namespace

std::unique_ptr<Audio::Backend> makeSilentBackend() { return std::make_unique<SilentBackend>(); }

}  // namespace eng
