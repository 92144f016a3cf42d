// Engine-internal: a sound file as frames in the mix format, decoded as they are read.
//
// Reads MP3 (every sound of the game, through libmpg123) and PCM WAV (tests and tools write
// those), and converts a file's own rate and channel count to the mix format with SDL's audio
// stream. Opening reads the file's header only, so a long file can be streamed bit by bit.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "audio/FrameSource.h"

namespace eng {

class SoundDecoder final : public FrameSource {
public:
    // A file's own frames before conversion: its format, and a reader of its bytes.
    class Input;

    // Null, with a log line naming the file and why, when it cannot be decoded.
    static std::unique_ptr<SoundDecoder> open(const std::string& fullPath);
    // Every frame of the file, decoded at once; false (logged) when it cannot be decoded.
    static bool decodeWhole(const std::string& fullPath, std::vector<int16_t>& frames);

    explicit SoundDecoder(std::unique_ptr<Input> input);
    ~SoundDecoder() override;
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    int read(int16_t* out, int frames) override;
    bool rewind() override;
    // The file's length in seconds, counted from its headers where the format allows.
    double length();

private:
    static constexpr int kInputBytes = 8192;
    // Puts of silence behind a file's end at most, to push out the converter's last frames.
    static constexpr int kMaxPaddingPuts = 8;

    // Fills `out` from the converter, feeding it from the input as it runs dry.
    int readConverted(uint8_t* out, int bytes);
    int readDirect(uint8_t* out, int bytes);
    // Puts the next input bytes into the converter, or silence once the input has ended; false
    // when there is nothing more to put.
    bool feedConverter();
    int inputFrameBytes() const;

    std::unique_ptr<Input> input_;
    SDL_AudioStream* converter_ = nullptr;  // null when the file is in the mix format already
    bool inputDone_ = false;
    int64_t inputFrames_ = 0;   // the file's frames put into the converter
    int64_t outputFrames_ = 0;  // mix frames read out of it
    int64_t endFrame_ = 0;      // the mix frame the file ends at, once its input is done
    int paddingLeft_ = 0;
    std::array<uint8_t, kInputBytes> inputBytes_{};
};

}  // namespace eng
