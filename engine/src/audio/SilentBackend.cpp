// The silent audio backend of headless runs and tests.
//
// Implements: voices that last as long as their file does, in game time (tick's dt), with loop,
// stop, pause, resume and uncache; each file's length is learnt once through SDL_mixer (from the
// file's headers where its decoder can, else by decoding it) and cached by full path.
// Lacks: output of any kind. To decode, SDL_mixer is opened on SDL's dummy audio driver, so no
// device is touched; when a real output is already open in this process it is used as it is.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "audio/AudioBackend.h"
#include "eng/Log.h"

namespace eng {

namespace {

// The decoder's output format only decides the sample rate the length is counted in.
constexpr int kDecodeFrequency = 44100;
constexpr int kDecodeChannels = 2;
// Closing SDL's audio waits about three buffers for its thread to drain; a short buffer keeps the
// end of a headless run quick (the dummy driver plays nothing, so no size is too small to hear).
constexpr int kDecodeChunkSamples = 256;
// A voice ends in the tick whose time reaches its length; this absorbs float rounding of dt.
constexpr double kEndTolerance = 1e-6;

// SDL_mixer opened for decoding only, on the dummy driver.
class DecodeDevice {
public:
    ~DecodeDevice() { close(); }

    bool ensureOpen() {
        if (ownsDevice_ || borrowed_) return true;
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        if (Mix_QuerySpec(&frequency, &format, &channels) != 0) {
            borrowed_ = true;  // another part of this process has the mixer open
            return true;
        }
        if (!initDummyAudio()) return false;
        if (Mix_OpenAudio(kDecodeFrequency, MIX_DEFAULT_FORMAT, kDecodeChannels,
                          kDecodeChunkSamples) < 0) {
            log("Could not open the sound decoder: %s", Mix_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        ownsDevice_ = true;
        return true;
    }

    void close() {
        if (ownsDevice_) {
            Mix_CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
        ownsDevice_ = false;
        borrowed_ = false;
    }

    std::optional<double> measure(const std::string& fullPath) {
        if (!ensureOpen()) return std::nullopt;
        // The music decoders know a file's length without decoding it (80 s of MP3: well under a
        // millisecond instead of a tenth of a second and 14 MB).
        if (Mix_Music* music = Mix_LoadMUS(fullPath.c_str())) {
            double seconds = Mix_MusicDuration(music);
            Mix_FreeMusic(music);
            if (seconds >= 0) return seconds;
        }
        return decodedLength(fullPath);
    }

private:
    static std::optional<double> decodedLength(const std::string& fullPath) {
        Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
        if (!chunk) {
            log("Could not decode sound %s: %s", fullPath.c_str(), Mix_GetError());
            return std::nullopt;
        }
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
        double bytesPerSecond = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
        double seconds = bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : 0.0;
        Mix_FreeChunk(chunk);
        return seconds;
    }

    // The environment's SDL_AUDIODRIVER is overridden for this one start, then restored.
    static bool initDummyAudio() {
        const char* previous = SDL_GetHint(SDL_HINT_AUDIODRIVER);
        std::optional<std::string> saved;
        if (previous) saved = previous;
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
        if (!ok) log("Could not start the sound decoder: %s", SDL_GetError());
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (saved) SDL_SetHint(SDL_HINT_AUDIODRIVER, saved->c_str());
        return ok;
    }

    bool ownsDevice_ = false;
    bool borrowed_ = false;
};

class SilentBackend final : public Audio::Backend {
public:
    bool open() override { return true; }

    void close() override {
        live_.clear();
        durations_.clear();
        decoder_.close();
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
        std::optional<double> length = decoder_.measure(fullPath);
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
    DecodeDevice decoder_;
};

}  // namespace

std::unique_ptr<Audio::Backend> makeSilentBackend() { return std::make_unique<SilentBackend>(); }

}  // namespace eng
