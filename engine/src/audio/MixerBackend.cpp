// The audio output on SDL_mixer.
//
// Implements: decoded chunks cached by full path, one mixer channel per voice (the channel count
// grows when every channel is busy), volume per voice, loop, stop, pause, resume, uncache, and the
// hand-over of "channel finished" from the audio thread to the main thread.
// Lacks: streaming (every file is decoded whole; the game's music is one short track).
//
// Threading: SDL_mixer calls the channel-finished hook on its audio thread (or inside
// Mix_HaltChannel on ours) with its audio lock held. The hook only moves the voice id into a
// mutex-guarded list that the main thread drains once a frame. No Mix_* call is ever made while
// that mutex is held, so the two locks are never taken in opposite orders.
#include <SDL.h>
#include <SDL_mixer.h>

#include <atomic>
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

struct ChunkDeleter {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkDeleter>;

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
        open_ = true;
        return true;
    }

    void close() override {
        if (!open_) return;
        open_ = false;
        // Unhooked first: halting below must not report voices that were closed, not finished.
        Mix_ChannelFinished(nullptr);
        Mix_HaltChannel(-1);
        chunks_.clear();
        live_.clear();
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        active_ = nullptr;
    }

    bool start(int id, const std::string& fullPath, bool loop, float volume) override {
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
        // Released before the halt, so the hook that the halt triggers reports nothing.
        releaseChannel(channel);
        Mix_HaltChannel(channel);
        return true;
    }

    bool pause(int id) override {
        auto it = live_.find(id);
        if (it == live_.end()) return false;
        Mix_Pause(it->second.channel);
        return true;
    }

    bool resume(int id) override {
        auto it = live_.find(id);
        if (it == live_.end()) return false;
        Mix_Resume(it->second.channel);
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

    // Mix_ChannelFinished takes a plain function, so the hook finds the open backend here.
    static inline std::atomic<MixerBackend*> active_{nullptr};

    static void SDLCALL onChannelFinished(int channel) {
        if (MixerBackend* self = active_.load()) self->channelFinished(channel);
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
    std::map<int, Live> live_;

    std::mutex mutex_;               // guards the two members below
    std::vector<int> channelVoice_;  // voice id playing on each channel, kNoVoice when free
    std::vector<int> ended_;         // voices whose channel finished, not yet collected
};

}  // namespace

std::unique_ptr<Audio::Backend> makeMixerBackend() { return std::make_unique<MixerBackend>(); }

}  // namespace eng
