/*
 * Turns an MP3 or WAV file into 16-bit frames at the mix rate and channel count. An input, one
 * kind per file format, hands out the file's own bytes; SoundDecoder passes them straight on when
 * the format already matches, and otherwise runs them through an SDL audio stream. A caller's read
 * drains that converter, which is fed from the input whenever it falls short. The frame counters
 * shared by readConverted and feedConverter fix where the sound ends, so that the silence used to
 * empty the converter is cut off.
 */
#include "audio/SoundDecoder.h"

#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "eng/Log.h"

namespace eng {

namespace {

constexpr SDL_AudioFormat kMixFormat = AUDIO_S16SYS;
constexpr int kMixFrameBytes = kMixChannels * sizeof(int16_t);
// Decoding a whole file grows its buffer by this many frames at a time.
constexpr int kWholeReadFrames = 4096;

// Goes by content, not by file extension. A file that cannot be opened or has fewer than 12 bytes
// counts as no WAV, so open() hands it to the MP3 input, whose failure is then logged.
bool isWav(const std::string& fullPath) {
    std::FILE* file = std::fopen(fullPath.c_str(), "rb");
    if (!file) return false;
    char header[12] = {};
    const size_t got = std::fread(header, 1, sizeof header, file);
    std::fclose(file);
    return got == sizeof header && std::memcmp(header, "RIFF", 4) == 0 &&
           std::memcmp(header + 8, "WAVE", 4) == 0;
}

}  // namespace

// ---- the file's own frames ------------------------------------------------------------------

class SoundDecoder::Input {
public:
    virtual ~Input() = default;
    SDL_AudioFormat format = kMixFormat;
    int channels = kMixChannels;
    int rate = kMixRate;
    // Up to `max` bytes of whole frames; 0 at the end (or on an error, logged).
    virtual int read(uint8_t* out, int max) = 0;
    virtual bool rewind() = 0;
    virtual double length() = 0;
};

namespace {

struct Mpg123Deleter {
    void operator()(mpg123_handle* handle) const {
        mpg123_close(handle);
        mpg123_delete(handle);
    }
};
using Mpg123Ptr = std::unique_ptr<mpg123_handle, Mpg123Deleter>;

class Mp3Input final : public SoundDecoder::Input {
public:
    static std::unique_ptr<Mp3Input> open(const std::string& fullPath) {
        int error = MPG123_OK;
        Mpg123Ptr handle(mpg123_new(nullptr, &error));
        if (!handle) {
            log("Could not decode sound %s: %s", fullPath.c_str(), mpg123_plain_strerror(error));
            return nullptr;
        }
        // Every rate and channel count the file may have, always as 16-bit samples.
        mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
        // A new handle accepts a wide set of output formats; emptying it first leaves 16-bit as
        // the only encoding the loop below allows.
        mpg123_format_none(handle.get());
        const long* rates = nullptr;
        size_t rateCount = 0;
        mpg123_rates(&rates, &rateCount);
        for (size_t i = 0; i < rateCount; ++i) {
            mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        }
        long rate = 0;
        int channels = 0, encoding = 0;
        // mpg123_getformat reads on to the first frame, so a file without MPEG audio fails here
        // and not in the middle of playing.
        if (mpg123_open(handle.get(), fullPath.c_str()) != MPG123_OK ||
            mpg123_getformat(handle.get(), &rate, &channels, &encoding) != MPG123_OK) {
            log("Could not decode sound %s: %s", fullPath.c_str(), mpg123_strerror(handle.get()));
            return nullptr;
        }
        auto input = std::make_unique<Mp3Input>(std::move(handle), fullPath);
        input->format = AUDIO_S16SYS;
        input->channels = channels;
        input->rate = static_cast<int>(rate);
        return input;
    }

    Mp3Input(Mpg123Ptr handle, std::string fullPath)
        : handle_(std::move(handle)), path_(std::move(fullPath)) {}

    // Returns the byte count even when mpg123 reports an error, so that frames decoded before a
    // break are still played.
    int read(uint8_t* out, int max) override {
        size_t done = 0;
        int result = mpg123_read(handle_.get(), out, static_cast<size_t>(max), &done);
        // A change of format mid-file hands back no bytes: read on rather than end the sound there.
        if (result == MPG123_NEW_FORMAT && done == 0) {
            result = mpg123_read(handle_.get(), out, static_cast<size_t>(max), &done);
        }
        if (result != MPG123_OK && result != MPG123_DONE && result != MPG123_NEW_FORMAT && !logged_) {
            // Once: a broken stream would otherwise log on every read of the audio thread.
            log("Sound %s breaks off: %s", path_.c_str(), mpg123_strerror(handle_.get()));
            logged_ = true;
        }
        return static_cast<int>(done);
    }

    bool rewind() override { return mpg123_seek(handle_.get(), 0, SEEK_SET) >= 0; }

    double length() override {
        // The scan reads every frame's header (no decoding) for the exact count.
        mpg123_scan(handle_.get());
        // mpg123 counts one sample for all channels together, so dividing by the rate alone gives
        // seconds: 88200 samples at 44100 Hz are 2 s. An unknown length is negative and becomes 0.
        const off_t samples = mpg123_length(handle_.get());
        return samples > 0 && rate > 0 ? double(samples) / rate : 0.0;
    }

private:
    Mpg123Ptr handle_;
    std::string path_;
    bool logged_ = false;
};

class WavInput final : public SoundDecoder::Input {
public:
    static std::unique_ptr<WavInput> open(const std::string& fullPath) {
        SDL_AudioSpec spec{};
        Uint8* data = nullptr;
        Uint32 bytes = 0;
        if (!SDL_LoadWAV(fullPath.c_str(), &spec, &data, &bytes)) {
            log("Could not decode sound %s: %s", fullPath.c_str(), SDL_GetError());
            return nullptr;
        }
        auto input = std::make_unique<WavInput>(data, bytes);
        input->format = spec.format;
        input->channels = spec.channels;
        input->rate = spec.freq;
        input->frameBytes_ = SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels;
        return input;
    }

    // Takes over the buffer that SDL allocated, to be freed by the destructor; copying is deleted,
    // as two owners would free it twice.
    WavInput(Uint8* data, Uint32 bytes) : data_(data), bytes_(bytes) {}
    ~WavInput() override { SDL_FreeWAV(data_); }
    WavInput(const WavInput&) = delete;
    WavInput& operator=(const WavInput&) = delete;

    int read(uint8_t* out, int max) override {
        Uint32 n = std::min<Uint32>(static_cast<Uint32>(max), bytes_ - position_);
        // Hands out whole frames: with 6 channels of 16 bits a frame is 12 bytes, so a request for
        // 8192 bytes yields 8184. A torn frame at the file's end is left out.
        if (frameBytes_ > 0) n -= n % frameBytes_;
        std::memcpy(out, data_ + position_, n);
        position_ += n;
        return static_cast<int>(n);
    }

    bool rewind() override {
        position_ = 0;
        return true;
    }

    double length() override {
        return frameBytes_ > 0 && rate > 0 ? double(bytes_ / frameBytes_) / rate : 0.0;
    }

private:
    Uint8* data_;
    Uint32 bytes_;
    Uint32 position_ = 0;
    Uint32 frameBytes_ = 0;
};

}  // namespace

// ---- conversion to the mix format -----------------------------------------------------------

std::unique_ptr<SoundDecoder> SoundDecoder::open(const std::string& fullPath) {
    std::unique_ptr<Input> input;
    if (isWav(fullPath)) input = WavInput::open(fullPath);
    else input = Mp3Input::open(fullPath);
    if (!input) return nullptr;
    return std::make_unique<SoundDecoder>(std::move(input));
}

bool SoundDecoder::decodeWhole(const std::string& fullPath, std::vector<int16_t>& frames) {
    std::unique_ptr<SoundDecoder> decoder = open(fullPath);
    if (!decoder) return false;
    frames.clear();
    for (;;) {
        const size_t at = frames.size();
        frames.resize(at + kWholeReadFrames * kMixChannels);
        const int got = decoder->read(frames.data() + at, kWholeReadFrames);
        frames.resize(at + static_cast<size_t>(got) * kMixChannels);
        // A short read marks the end, as read() keeps asking its input until the request is filled
        // or nothing more comes.
        if (got < kWholeReadFrames) break;
    }
    frames.shrink_to_fit();
    return true;
}

SoundDecoder::SoundDecoder(std::unique_ptr<Input> input) : input_(std::move(input)) {
    if (input_->format == kMixFormat && input_->channels == kMixChannels && input_->rate == kMixRate) {
        return;
    }
    converter_ = SDL_NewAudioStream(input_->format, static_cast<Uint8>(input_->channels), input_->rate,
                                    kMixFormat, kMixChannels, kMixRate);
    if (!converter_) log("Could not convert sound to the output format: %s", SDL_GetError());
}

SoundDecoder::~SoundDecoder() {
    if (converter_) SDL_FreeAudioStream(converter_);
}

int SoundDecoder::read(int16_t* out, int frames) {
    auto* bytes = reinterpret_cast<uint8_t*>(out);
    const int wanted = frames * kMixFrameBytes;
    const bool direct = input_->format == kMixFormat && input_->channels == kMixChannels &&
                        input_->rate == kMixRate;
    if (!direct && !converter_) return 0;  // logged when the converter could not be made
    const int got = direct ? readDirect(bytes, wanted) : readConverted(bytes, wanted);
    return got / kMixFrameBytes;
}

int SoundDecoder::readDirect(uint8_t* out, int bytes) {
    int filled = 0;
    // An input may hand back less than asked before its end, so it takes a read of 0 to end the
    // loop early.
    while (filled < bytes) {
        const int got = input_->read(out + filled, bytes - filled);
        if (got == 0) break;
        filled += got;
    }
    return filled;
}

int SoundDecoder::readConverted(uint8_t* out, int bytes) {
    int filled = 0;
    while (filled < bytes) {
        int wanted = bytes - filled;
        if (inputDone_) {
            // Once the end is known, frames beyond endFrame_ must not leave: with endFrame_ at
            // 1000 and 900 frames already out, a request for 512 is cut to 100.
            wanted = static_cast<int>(std::min<int64_t>(wanted, (endFrame_ - outputFrames_) * kMixFrameBytes));
            if (wanted <= 0) break;
        }
        const int got = SDL_AudioStreamGet(converter_, out + filled, wanted);
        if (got < 0) break;
        filled += got;
        outputFrames_ += got / kMixFrameBytes;
        // A short answer means the converter has run dry, so one more block goes in and the loop
        // asks again.
        if (got < wanted && !feedConverter()) break;
    }
    return filled;
}

bool SoundDecoder::feedConverter() {
    if (!inputDone_) {
        const int fed = input_->read(inputBytes_.data(), kInputBytes);
        if (fed > 0) {
            inputFrames_ += fed / inputFrameBytes();
            return SDL_AudioStreamPut(converter_, inputBytes_.data(), fed) == 0;
        }
        // No return here: the same call goes on to put the first silence, as the converter may
        // still hold frames of the file.
        inputDone_ = true;
        // Rounds up so that a last partial mix frame is kept: at a mix rate of 44100, 3 frames of
        // a 48000 Hz file are 2.76 mix frames, and (132300 + 47999) / 48000 gives 3.
        endFrame_ = (inputFrames_ * kMixRate + input_->rate - 1) / input_->rate;
        paddingLeft_ = kMaxPaddingPuts;
    }
    // The converter holds the last frames back for its filter, and SDL_AudioStreamFlush (SDL 2.26)
    // drops them: silence put behind the end pushes them out, and endFrame_ cuts the silence off.
    if (paddingLeft_-- <= 0) return false;
    // Unsigned 8-bit samples rest at 128, so zero bytes would be a jump to the lowest level there;
    // signed and float samples rest at 0.
    const uint8_t silence = input_->format == AUDIO_U8 ? 0x80 : 0;
    std::fill(inputBytes_.begin(), inputBytes_.end(), silence);
    const int whole = kInputBytes - kInputBytes % inputFrameBytes();
    return SDL_AudioStreamPut(converter_, inputBytes_.data(), whole) == 0;
}

int SoundDecoder::inputFrameBytes() const {
    // At least 1, since the callers divide by it.
    return std::max(1, SDL_AUDIO_BITSIZE(input_->format) / 8 * input_->channels);
}

// endFrame_ and paddingLeft_ need no reset, as they are set anew when the input ends again and are
// not used before. Clearing the converter keeps leftover frames and silence out of the next pass.
bool SoundDecoder::rewind() {
    if (!input_->rewind()) return false;
    if (converter_) SDL_AudioStreamClear(converter_);
    inputDone_ = false;
    inputFrames_ = 0;
    outputFrames_ = 0;
    return true;
}

double SoundDecoder::length() { return input_->length(); }

}  // namespace eng
