// The web build's audio output, on SDL_mixer.
//
// Implements: short files (effects) decoded whole once and cached by full path, one mixer channel
// per voice (the channel count grows when every channel is busy); long files (music) streamed
// through SDL_mixer's music stream, decoded bit by bit on the audio thread, so starting, looping or
// switching the music on never decodes a whole track on the main thread. Volume per voice, loop,
// stop, pause, resume, uncache, and the hand-over of "finished" from the audio thread to the main
// thread.
// Lacks: a second stream at a time (SDL_mixer has one music stream; a second long file meanwhile
// is decoded whole like an effect).
//
// Threading: SDL_mixer calls the channel-finished and music-finished hooks on its audio thread (or
// inside Mix_HaltChannel / Mix_HaltMusic on ours) with its audio lock held. The hooks only move the
// voice id into a mutex-guarded list that the main thread drains once a frame. No Mix_* call is
// ever made while that mutex is held, so the two locks are never taken in opposite orders.
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>

#include "audio/AudioBackend.h"
#include "eng/Log.h"

namespace eng {

namespace {

constexpr int kFrequency = 44100;
constexpr int kOutputChannels = 2;
constexpr int kChunkSamples = 1024;
constexpr int kInitialMixChannels = 16;
constexpr int kNoVoice = 0;
// Files from this size on are streamed: the game's music track (80 s, about 1.3 MB) takes 100 ms
// and more to decode whole; its effects are a few kilobytes.
constexpr std::uintmax_t kStreamFromBytes = 256 * 1024;

struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;
struct MusicDeleter {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};
using MusicPtr = std::unique_ptr<Mix_Music, MusicDeleter>;

bool isLong(const std::string& fullPath) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(fullPath, error);
    return !error && size >= kStreamFromBytes;
}

class MixerBackend final : public Audio::Backend {
public:
    ~MixerBackend() override { close(); }

    bool open() override {
        MixerBackend* expected = nullptr;
        if (!active_.compare_exchange_strong(expected, this)) {
            log("Audio output is already open elsewhere");
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0) {
            log("Could not open audio output: %s", SDL_GetError());
            active_ = nullptr;
            return false;
        }
        // MP3 support is needed for every sound of the game; without it loading fails and says so.
        Mix_Init(MIX_INIT_MP3);
        if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkSamples) < 0) {
            log("Could not open audio output: %s", Mix_GetError());
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            active_ = nullptr;
            return false;
        }
        growChannels(kInitialMixChannels);
        Mix_ChannelFinished(&MixerBackend::onChannelFinished);
        Mix_HookMusicFinished(&MixerBackend::onMusicFinished);
        open_ = true;
        return true;
    }

    void close() override {
        if (!open_) return;
        open_ = false;
        // Unhooked first: halting below must not report voices that were closed, not finished.
        Mix_ChannelFinished(nullptr);
        Mix_HookMusicFinished(nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        stream_.reset();
        chunks_.clear();
        live_.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        active_ = nullptr;
    }

    bool start(int id, const std::string& fullPath, bool loop, float volume) override {
        if (!streamBusy() && isLong(fullPath)) return startStream(id, fullPath, loop, volume);
        Mix_Chunk* chunk = chunkFor(fullPath);
        if (!chunk) return false;
        int channel = claimChannel(id);
        if (channel < 0) {
            log("Could not start sound %s: no free mixer channel", fullPath.c_str());
            return false;
        }
        Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
            log("Could not start sound %s: %s", fullPath.c_str(), Mix_GetError());
            releaseChannel(channel);
            return false;
        }
        live_[id] = Live{channel, fullPath};
        return true;
    }

    bool stop(int id) override {
        auto it = live_.find(id);
        if (it == live_.end()) return false;
        int channel = it->second.channel;
        live_.erase(it);
        if (channel == kStreamChannel) {
            stopStream();
            return true;
        }
        // Released before the halt, so the hook that the halt triggers reports nothing.
        releaseChannel(channel);
        Mix_HaltChannel(channel);
        return true;
    }

    bool pause(int id) override {
        auto it = live_.find(id);
        if (it == live_.end()) return false;
        if (it->second.channel == kStreamChannel) Mix_PauseMusic();
        else Mix_Pause(it->second.channel);
        return true;
    }

    bool resume(int id) override {
        auto it = live_.find(id);
        if (it == live_.end()) return false;
        if (it->second.channel == kStreamChannel) Mix_ResumeMusic();
        else Mix_Resume(it->second.channel);
        return true;
    }

    std::vector<int> uncache(const std::string& fullPath) override {
        std::vector<int> stopped;
        for (const auto& [id, voice] : live_) {
            if (voice.path == fullPath) stopped.push_back(id);
        }
        for (int id : stopped) stop(id);
        chunks_.erase(fullPath);
        return stopped;
    }

    std::vector<EndedVoice> collectEnded(float) override {
        std::vector<int> ids;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ids.swap(ended_);
        }
        std::vector<EndedVoice> out;
        for (int id : ids) {
            auto it = live_.find(id);
            if (it == live_.end()) continue;  // stopped meanwhile
            out.push_back({id, it->second.path});
            live_.erase(it);
        }
        return out;
    }

private:
    struct Live {
        int channel;
        std::string path;
    };

    // The channel number a streamed voice is recorded under.
    static constexpr int kStreamChannel = -1;

    // Mix_ChannelFinished takes a plain function, so the hook finds the open backend here.
    static inline std::atomic<MixerBackend*> active_{nullptr};

    static void SDLCALL onChannelFinished(int channel) {
        if (MixerBackend* self = active_.load()) self->channelFinished(channel);
    }
    static void SDLCALL onMusicFinished() {
        if (MixerBackend* self = active_.load()) self->streamFinished();
    }

    void streamFinished() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (streamVoice_ == kNoVoice) return;
        ended_.push_back(streamVoice_);
        streamVoice_ = kNoVoice;
    }

    bool streamBusy() {
        std::lock_guard<std::mutex> lock(mutex_);
        return streamVoice_ != kNoVoice;
    }

    // Opening reads the file's header only; the audio thread decodes as it plays.
    bool startStream(int id, const std::string& fullPath, bool loop, float volume) {
        stopStream();
        MusicPtr music(Mix_LoadMUS(fullPath.c_str()));
        if (!music) {
            log("Could not decode sound %s: %s", fullPath.c_str(), Mix_GetError());
            return false;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            streamVoice_ = id;
        }
        Mix_VolumeMusic(static_cast<int>(volume * MIX_MAX_VOLUME + 0.5f));
        if (Mix_PlayMusic(music.get(), loop ? -1 : 1) < 0) {
            log("Could not start sound %s: %s", fullPath.c_str(), Mix_GetError());
            std::lock_guard<std::mutex> lock(mutex_);
            streamVoice_ = kNoVoice;
            return false;
        }
        stream_ = std::move(music);
        streamPath_ = fullPath;
        live_[id] = Live{kStreamChannel, fullPath};
        return true;
    }

    void stopStream() {
        {
            // Forgotten before the halt, so the hook that the halt triggers reports nothing.
            std::lock_guard<std::mutex> lock(mutex_);
            streamVoice_ = kNoVoice;
        }
        Mix_HaltMusic();
        stream_.reset();
        streamPath_.clear();
    }

    void channelFinished(int channel) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (channel < 0 || channel >= static_cast<int>(channelVoice_.size())) return;
        if (channelVoice_[channel] == kNoVoice) return;
        ended_.push_back(channelVoice_[channel]);
        channelVoice_[channel] = kNoVoice;
    }

    Mix_Chunk* chunkFor(const std::string& fullPath) {
        auto it = chunks_.find(fullPath);
        if (it != chunks_.end()) return it->second.get();
        ChunkPtr chunk(Mix_LoadWAV(fullPath.c_str()));
        if (!chunk) {
            log("Could not decode sound %s: %s", fullPath.c_str(), Mix_GetError());
            return nullptr;
        }
        return chunks_.emplace(fullPath, std::move(chunk)).first->second.get();
    }

    // A channel is free when no voice owns it; the hook frees a channel when its sound ends.
    // Returns -1 when the mixer cannot give more channels.
    int claimChannel(int id) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (size_t c = 0; c < channelVoice_.size(); ++c) {
                if (channelVoice_[c] == kNoVoice) {
                    channelVoice_[c] = id;
                    return static_cast<int>(c);
                }
            }
        }
        int channel = channelCount_;
        growChannels(channelCount_ * 2);
        std::lock_guard<std::mutex> lock(mutex_);
        if (channel >= static_cast<int>(channelVoice_.size())) return -1;
        channelVoice_[channel] = id;
        return channel;
    }

    void releaseChannel(int channel) {
        std::lock_guard<std::mutex> lock(mutex_);
        channelVoice_[channel] = kNoVoice;
    }

    void growChannels(int count) {
        channelCount_ = Mix_AllocateChannels(count);
        std::lock_guard<std::mutex> lock(mutex_);
        channelVoice_.resize(channelCount_, kNoVoice);
    }

    bool open_ = false;
    int channelCount_ = 0;
    std::map<std::string, ChunkPtr> chunks_;
    MusicPtr stream_;
    std::string streamPath_;
    std::map<int, Live> live_;

    std::mutex mutex_;               // guards the three members below
    std::vector<int> channelVoice_;  // voice id playing on each channel, kNoVoice when free
    int streamVoice_ = kNoVoice;     // voice id of the music stream, kNoVoice when none plays
    std::vector<int> ended_;         // voices whose channel or stream finished, not yet collected
};

}  // namespace

std::unique_ptr<Audio::Backend> makeOutputBackend() { return std::make_unique<MixerBackend>(); }

}  // namespace eng
