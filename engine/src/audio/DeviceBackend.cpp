// The desktop's audio output: our own mixer on an SDL audio device, MP3 decoded by libmpg123.
//
// Implements: short files (effects) decoded whole once and cached by full path; long files (music)
// streamed, decoded bit by bit on the audio thread, so starting, looping or switching the music on
// never decodes a whole track on the main thread (any number of streams at once). Volume per
// voice, loop, stop, pause, resume, uncache, and the hand-over of "ended" from the audio thread to
// the main thread. Starts, stops and pauses ramp over a few milliseconds (VoiceMixer).
// Lacks: output formats other than 44100 Hz stereo 16-bit (SDL converts for the device).
//
// Threading: SDL runs the callback on its audio thread with the device locked; every call of the
// main thread into the mixer locks the device too. The callback only mixes and notes what ended;
// the main thread collects those once a frame, and frees what the mix let go of.
#include <SDL.h>

#include <filesystem>
#include <map>

#include "audio/AudioBackend.h"
#include "audio/SoundDecoder.h"
#include "audio/VoiceMixer.h"
#include "eng/Log.h"

namespace eng {

namespace {

// About 23 ms a callback: short enough for an effect to sound with its tap.
constexpr Uint16 kDeviceFrames = 1024;
// Files from this size on are streamed: the game's music track (80 s, about 1.3 MB) takes 100 ms
// and more to decode whole; its effects are a few kilobytes.
constexpr std::uintmax_t kStreamFromBytes = 256 * 1024;

bool isLong(const std::string& fullPath) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(fullPath, error);
    return !error && size >= kStreamFromBytes;
}

// Holds the device's lock for one scope, so that the callback sees each change whole.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

class DeviceBackend final : public Audio::Backend {
public:
    ~DeviceBackend() override { close(); }

    bool open() override {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
            log("Could not open audio output: %s", SDL_GetError());
            return false;
        }
        SDL_AudioSpec wanted{};
        wanted.freq = kMixRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = kMixChannels;
        wanted.samples = kDeviceFrames;
        wanted.callback = &DeviceBackend::onAudio;
        wanted.userdata = this;
        // No changes allowed: SDL converts to whatever the device takes.
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        if (device_ == 0) {
            log("Could not open audio output: %s", SDL_GetError());
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        SDL_PauseAudioDevice(device_, 0);
        return true;
    }

    void close() override {
        if (device_ == 0) return;
        // Closing waits for the callback to return; nothing runs on the audio thread after it.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
        mixer_.clear();
        cache_.clear();
        live_.clear();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool start(int id, const std::string& fullPath, bool loop, float volume) override {
        if (device_ == 0) return false;
        if (isLong(fullPath)) {
            // Opening reads the file's header only; the audio thread decodes as it plays.
            std::unique_ptr<SoundDecoder> stream = SoundDecoder::open(fullPath);
            if (!stream) return false;
            DeviceLock lock(device_);
            mixer_.addStreamed(id, std::move(stream), loop, volume);
        } else {
            std::shared_ptr<const VoiceMixer::Samples> samples = samplesFor(fullPath);
            if (!samples) return false;
            DeviceLock lock(device_);
            mixer_.addBuffered(id, std::move(samples), loop, volume);
        }
        live_[id] = fullPath;
        return true;
    }

    bool stop(int id) override {
        auto it = live_.find(id);
        if (it == live_.end()) return false;
        live_.erase(it);
        DeviceLock lock(device_);
        mixer_.stop(id);
        return true;
    }

    bool pause(int id) override {
        if (!live_.count(id)) return false;
        DeviceLock lock(device_);
        return mixer_.pause(id);
    }

    bool resume(int id) override {
        if (!live_.count(id)) return false;
        DeviceLock lock(device_);
        return mixer_.resume(id);
    }

    std::vector<int> uncache(const std::string& fullPath) override {
        std::vector<int> stopped;
        for (const auto& [id, path] : live_) {
            if (path == fullPath) stopped.push_back(id);
        }
        for (int id : stopped) stop(id);
        // Voices fading out keep their share of the samples until the mix lets go of them.
        cache_.erase(fullPath);
        return stopped;
    }

    std::vector<EndedVoice> collectEnded(float) override {
        std::vector<int> ids;
        VoiceMixer::Released released;
        if (device_ != 0) {
            DeviceLock lock(device_);
            ids = mixer_.takeEnded();
            released = mixer_.takeReleased();
        }
        std::vector<EndedVoice> out;
        for (int id : ids) {
            auto it = live_.find(id);
            if (it == live_.end()) continue;  // stopped meanwhile
            out.push_back({id, it->second});
            live_.erase(it);
        }
        return out;
    }

private:
    static void SDLCALL onAudio(void* self, Uint8* stream, int bytes) {
        const int frames = bytes / static_cast<int>(kMixChannels * sizeof(int16_t));
        static_cast<DeviceBackend*>(self)->mixer_.mix(reinterpret_cast<int16_t*>(stream), frames);
    }

    std::shared_ptr<const VoiceMixer::Samples> samplesFor(const std::string& fullPath) {
        auto it = cache_.find(fullPath);
        if (it != cache_.end()) return it->second;
        auto samples = std::make_shared<VoiceMixer::Samples>();
        if (!SoundDecoder::decodeWhole(fullPath, *samples)) return nullptr;
        return cache_.emplace(fullPath, std::move(samples)).first->second;
    }

    SDL_AudioDeviceID device_ = 0;
    VoiceMixer mixer_;  // shared with the audio thread: touched only with the device locked
    std::map<std::string, std::shared_ptr<const VoiceMixer::Samples>> cache_;
    std::map<int, std::string> live_;  // voice id -> full path, of voices not stopped or ended
};

}  // namespace

std::unique_ptr<Audio::Backend> makeOutputBackend() { return std::make_unique<DeviceBackend>(); }

}  // namespace eng
