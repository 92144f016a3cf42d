// The web build's sound lengths, through SDL_mixer (which the web build plays with): from the
// file's headers where its decoder can, else by decoding it. To decode, SDL_mixer is opened on
// SDL's dummy audio driver, so no device is touched; when a real output is already open in this
// process it is used as it is.
#include <SDL.h>
#include <SDL_mixer.h>

#include "audio/SoundMeter.h"
#include "eng/Log.h"

namespace eng {

namespace {

// The decoder's output format only decides the sample rate the length is counted in.
constexpr int kDecodeFrequency = 44100;
constexpr int kDecodeChannels = 2;
// Closing SDL's audio waits about three buffers for its thread to drain; a short buffer keeps the
// end of a headless run quick (the dummy driver plays nothing, so no size is too small to hear).
constexpr int kDecodeChunkSamples = 256;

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

}  // namespace

struct SoundMeter::State {
    DecodeDevice device;
};

SoundMeter::SoundMeter() : state_(std::make_unique<State>()) {}
SoundMeter::~SoundMeter() = default;

std::optional<double> SoundMeter::measure(const std::string& fullPath) {
    return state_->device.measure(fullPath);
}

void SoundMeter::close() { state_->device.close(); }

}  // namespace eng
