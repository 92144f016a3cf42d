// Every sound decodes; the effects are short and peak below -1 dBFS; "muted" is silent; the
// music is 60 to 120 s long and its end runs on into its start without a gap or a click.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "AssetTestSupport.h"

using namespace asset_test;

namespace {

constexpr int kRate = 44100;
constexpr int kChannels = 2;

// A decoded sound as interleaved stereo 16-bit samples at 44.1 kHz.
struct Decoded {
    std::vector<int16_t> samples;
    double seconds() const { return double(samples.size()) / double(kChannels * kRate); }
    double peakDb() const {
        int peak = 0;
        for (int16_t s : samples) peak = std::max(peak, std::abs(int(s)));
        return peak == 0 ? -200.0 : 20.0 * std::log10(peak / 32768.0);
    }
    // RMS level in dBFS of one channel over [from, to) frames.
    double rmsDb(int channel, size_t from, size_t to) const {
        double sum = 0;
        for (size_t f = from; f < to; ++f) {
            double s = samples[f * kChannels + channel] / 32768.0;
            sum += s * s;
        }
        double rms = std::sqrt(sum / double(to - from));
        return rms == 0 ? -200.0 : 20.0 * std::log10(rms);
    }
    size_t frames() const { return samples.size() / kChannels; }
};

class SoundTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        opened_ = SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(kRate, AUDIO_S16SYS, kChannels, 1024) == 0;
        int rate = 0, channels = 0;
        Uint16 format = 0;
        if (opened_ && (Mix_QuerySpec(&rate, &format, &channels) == 0 || rate != kRate ||
                        format != AUDIO_S16SYS || channels != kChannels))
            opened_ = false;
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    void SetUp() override { ASSERT_TRUE(opened_) << "cannot open the dummy audio device: " << Mix_GetError(); }

    static Decoded decode(const std::string& name) {
        Decoded out;
        std::string path = resourcePath("sounds/" + name + ".mp3");
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) {
            ADD_FAILURE() << path << " does not decode: " << Mix_GetError();
            return out;
        }
        const auto* data = reinterpret_cast<const int16_t*>(chunk->abuf);
        out.samples.assign(data, data + chunk->alen / sizeof(int16_t));
        Mix_FreeChunk(chunk);
        return out;
    }

    static bool opened_;
};

bool SoundTest::opened_ = false;

class EffectTest : public SoundTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EffectTest, IsShortCleanAndAudible) {
    Decoded d = decode(GetParam());
    ASSERT_FALSE(d.samples.empty());
    EXPECT_LT(d.seconds(), 2.0) << GetParam();
    EXPECT_GT(d.seconds(), 0.05) << GetParam();
    EXPECT_LT(d.peakDb(), -1.0) << GetParam();
    EXPECT_GT(d.peakDb(), -30.0) << GetParam() << " is too quiet to hear";
    // Faded at both ends: the first and last samples are near zero, so nothing clicks.
    for (int c = 0; c < kChannels; ++c) {
        EXPECT_LT(std::abs(d.samples[c]), 300) << GetParam() << " starts with a step";
        EXPECT_LT(std::abs(d.samples[d.samples.size() - kChannels + c]), 300) << GetParam() << " ends with a step";
    }
}

INSTANTIATE_TEST_SUITE_P(Effects, EffectTest,
                         ::testing::Values("button", "popup", "pickup", "drop", "pathsuccess", "cleared",
                                           "jump1", "jump2", "jump3", "arrived", "nosnap"),
                         [](const auto& test) { return std::string(test.param); });

TEST_F(SoundTest, MutedIsShortSilence) {
    Decoded d = decode("muted");
    ASSERT_FALSE(d.samples.empty());
    EXPECT_LT(d.seconds(), 1.0);
    EXPECT_LT(d.peakDb(), -60.0);
}

TEST_F(SoundTest, MusicLoopsWithoutGapOrClick) {
    Decoded d = decode("music_track");
    ASSERT_FALSE(d.samples.empty());
    EXPECT_GE(d.seconds(), 60.0);
    EXPECT_LE(d.seconds(), 120.0);
    EXPECT_LT(d.peakDb(), -1.0);

    const size_t n = d.frames();
    const size_t window = kRate / 20;  // 50 ms
    for (int c = 0; c < kChannels; ++c) {
        // No silence at either end: the music plays right up to its end and from its start.
        double head = d.rmsDb(c, 0, window), tail = d.rmsDb(c, n - window, n);
        EXPECT_GT(head, -45.0) << "channel " << c << " starts with a gap";
        EXPECT_GT(tail, -45.0) << "channel " << c << " ends with a gap";
        EXPECT_NEAR(head, tail, 6.0) << "channel " << c << ": the end and the start differ in level";
        // Across the seam the signal moves about as much as it does from sample to sample
        // elsewhere; a click is a step many times larger.
        int seam = std::abs(d.samples[c] - d.samples[(n - 1) * kChannels + c]);
        double typical = 0;
        for (size_t f = 1; f < n; ++f)
            typical += std::abs(d.samples[f * kChannels + c] - d.samples[(f - 1) * kChannels + c]);
        typical /= double(n - 1);
        EXPECT_LE(seam, 6.0 * typical) << "channel " << c << " clicks where the end joins the start";
    }
}

}  // namespace
