// The desktop's sound decoder: a game MP3 comes out whole, at the mix rate, as long as libmpg123
// itself counts it; reading it bit by bit (as a stream) gives the same frames; WAV files convert
// too; and a file that is no sound is refused with a log line.

#include <gtest/gtest.h>
#include <mpg123.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "LogSupport.h"
#include "PlatformTestSupport.h"
#include "audio/SoundDecoder.h"
#include "eng/Log.h"

using namespace eng;
using namespace platform_test;

namespace {

const std::string kPickup = std::string(ISOPATH_TEST_FIXTURES) + "/board/res/sounds/pickup.mp3";

// What libmpg123 alone makes of a file: samples per channel, rate and peak, at its own rate.
struct Reference {
    long samples = 0;
    long rate = 0;
    int peak = 0;
};

Reference decodeWithMpg123(const std::string& path) {
    Reference ref;
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    int channels = 0, encoding = 0;
    if (mpg123_open(handle, path.c_str()) != MPG123_OK ||
        mpg123_getformat(handle, &ref.rate, &channels, &encoding) != MPG123_OK ||
        encoding != MPG123_ENC_SIGNED_16) {
        ADD_FAILURE() << "mpg123 cannot read " << path;
        mpg123_delete(handle);
        return ref;
    }
    std::vector<int16_t> buffer(4096);
    size_t done = 0;
    long values = 0;
    while (mpg123_read(handle, buffer.data(), buffer.size() * 2, &done) == MPG123_OK || done > 0) {
        for (size_t i = 0; i < done / 2; ++i) ref.peak = std::max(ref.peak, std::abs(int(buffer[i])));
        values += long(done / 2);
        if (done == 0) break;
    }
    ref.samples = values / channels;
    mpg123_close(handle);
    mpg123_delete(handle);
    return ref;
}

int peakOf(const std::vector<int16_t>& frames) {
    int peak = 0;
    for (int16_t s : frames) peak = std::max(peak, std::abs(int(s)));
    return peak;
}

TEST(SoundDecoder, AGameMp3DecodesWholeToItsLengthAtTheMixRate) {
    const Reference ref = decodeWithMpg123(kPickup);
    ASSERT_GT(ref.samples, 0);
    std::vector<int16_t> frames;
    ASSERT_TRUE(SoundDecoder::decodeWhole(kPickup, frames));
    const double expected = double(ref.samples) * kMixRate / double(ref.rate);
    EXPECT_NEAR(double(frames.size() / kMixChannels), expected, 0.002 * expected);
    // Resampling moves the peak a little; silence or a wrong scale would move it a lot.
    EXPECT_NEAR(peakOf(frames), ref.peak, 0.1 * ref.peak);
    // The file is mono: both channels carry it.
    for (size_t f = 0; f < frames.size(); f += kMixChannels) ASSERT_EQ(frames[f], frames[f + 1]);
    auto decoder = SoundDecoder::open(kPickup);
    ASSERT_NE(decoder, nullptr);
    EXPECT_NEAR(decoder->length(), double(ref.samples) / double(ref.rate), 1e-6);
}

TEST(SoundDecoder, ReadingBitByBitGivesTheWholeDecodeAndARewindStartsAgain) {
    std::vector<int16_t> whole;
    ASSERT_TRUE(SoundDecoder::decodeWhole(kPickup, whole));
    auto decoder = SoundDecoder::open(kPickup);
    ASSERT_NE(decoder, nullptr);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first pass" : "after a rewind");
        std::vector<int16_t> streamed;
        std::vector<int16_t> piece(97 * kMixChannels);  // pieces that fit no block size
        for (;;) {
            const int got = decoder->read(piece.data(), 97);
            streamed.insert(streamed.end(), piece.begin(), piece.begin() + got * kMixChannels);
            if (got < 97) break;
        }
        EXPECT_EQ(streamed, whole);
        ASSERT_TRUE(decoder->rewind());
    }
}

TEST(SoundDecoder, AWavConvertsToTheMixFormat) {
    TempFolder root;
    const std::string path = root / "tone.wav";
    writeWav(path, 0.5, 8000);
    std::vector<int16_t> frames;
    ASSERT_TRUE(SoundDecoder::decodeWhole(path, frames));
    EXPECT_NEAR(double(frames.size() / kMixChannels), 0.5 * kMixRate, 0.002 * kMixRate);
    EXPECT_GT(peakOf(frames), 0x0300);
    EXPECT_NEAR(SoundDecoder::open(path)->length(), 0.5, 1e-6);
}

TEST(SoundDecoder, AFileThatIsNoSoundIsRefusedWithALogLine) {
    TempFolder root;
    writeText(root / "text.mp3", "not a sound at all");
    writeText(root / "empty.mp3", "");
    writeText(root / "cut.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
    for (const std::string name : {"text.mp3", "empty.mp3", "cut.wav", "missing.mp3"}) {
        SCOPED_TRACE(name);
        clearLog();
        setLogToStderr(false);
        std::vector<int16_t> frames;
        EXPECT_EQ(SoundDecoder::open(root / name), nullptr);
        EXPECT_FALSE(SoundDecoder::decodeWhole(root / name, frames));
        setLogToStderr(true);
        EXPECT_EQ(test_support::logLinesContaining("Could not decode sound " + (root / name)), 2);
    }
}

}  // namespace
