// The desktop output's mixer without a device: what comes out of mix() for voices of known
// samples, at their volume, clamped, looping, and ramped in and out.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "audio/VoiceMixer.h"

using namespace eng;

namespace {

constexpr int kRamp = VoiceMixer::kRampFrames;

// `frames` stereo frames, each channel holding `value`.
std::shared_ptr<const VoiceMixer::Samples> constant(int frames, int16_t value) {
    // The fill constructor sizes the vector in samples, so frames are multiplied by the channel
    // count: with two channels, 100 frames need 200 entries.
    return std::make_shared<VoiceMixer::Samples>(static_cast<size_t>(frames) * kMixChannels, value);
}

// Frame f holds f + 1 on both channels: the output shows which frame played when.
std::shared_ptr<const VoiceMixer::Samples> counting(int frames) {
    auto samples = std::make_shared<VoiceMixer::Samples>();
    // Each pass appends one frame, the same number once per channel. The number tells frames apart
    // only up to 32767, the most an int16_t holds, so tests that ask for longer runs compare
    // values near the start.
    for (int f = 0; f < frames; ++f) samples->insert(samples->end(), kMixChannels, int16_t(f + 1));
    return samples;
}

std::vector<int16_t> mixFrames(VoiceMixer& mixer, int frames) {
    // The buffer starts at 12345 rather than 0, so that an expected silence proves mix() wrote the
    // zeros itself and did not add to or skip what was there.
    std::vector<int16_t> out(static_cast<size_t>(frames) * kMixChannels, 12345);
    mixer.mix(out.data(), frames);
    return out;
}

int16_t left(const std::vector<int16_t>& out, int frame) { return out[frame * kMixChannels]; }

// The largest step between neighbouring frames: a click shows as a jump.
int largestStep(const std::vector<int16_t>& out) {
    int step = 0;
    // Going back by the channel count compares a sample with the same channel of the frame before.
    // The subtraction is done in int, so even a jump from -32768 to 32767 gives its true size of
    // 65535.
    for (size_t i = kMixChannels; i < out.size(); ++i) step = std::max(step, std::abs(out[i] - out[i - kMixChannels]));
    return step;
}

// Two constant voices are mixed and compared with their weighted sum: 10000 at 1.0 and -4000 at
// 0.5 give 8000, while 30000 twice gives 60000 and stops at 32767. Only the second ramp length is
// checked, when the fade-in is over, and the sources last four ramps so that neither ends within
// the mix.
TEST(VoiceMixer, TheSumTakesEachVoiceAtItsVolumeAndIsClampedTo16Bits) {
    struct Case {
        const char* name;
        int16_t a, b;
        float volumeA, volumeB;
        int16_t expected;
    } cases[] = {
        {"half volume", 10000, 0, 0.5f, 1.0f, 5000},
        {"two voices add", 10000, -4000, 1.0f, 0.5f, 8000},
        {"clamped high", 30000, 30000, 1.0f, 1.0f, 32767},
        {"clamped low", -30000, -30000, 1.0f, 1.0f, -32768},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VoiceMixer mixer;
        mixer.addBuffered(1, constant(4 * kRamp, c.a), false, c.volumeA);
        mixer.addBuffered(2, constant(4 * kRamp, c.b), false, c.volumeB);
        std::vector<int16_t> out = mixFrames(mixer, 2 * kRamp);
        for (int f = kRamp; f < 2 * kRamp; ++f) {
            ASSERT_NEAR(out[f * 2], c.expected, 1) << "frame " << f;
            ASSERT_EQ(out[f * 2 + 1], out[f * 2]) << "frame " << f;
        }
    }
}

TEST(VoiceMixer, AVoiceRampsInAndEndsOnceAfterItsLastFrame) {
    VoiceMixer mixer;
    constexpr int kFrames = 1000;
    mixer.addBuffered(7, constant(kFrames, 20000), false, 1.0f);
    // Asking for 200 frames more than the voice has puts its end inside one mix() call.
    std::vector<int16_t> out = mixFrames(mixer, kFrames + 200);
    EXPECT_LT(std::abs(left(out, 0)), 20000 / kRamp + 1) << "no click at the start";
    // The slice stops at the voice's last frame, because a voice that runs out drops from 20000
    // straight to 0 without a fade. Within it, one ramp step of 20000 / kRamp, rounded up, is the
    // largest change allowed.
    EXPECT_LE(largestStep(std::vector<int16_t>(out.begin(), out.begin() + kFrames * 2)), 20000 / kRamp + 1);
    EXPECT_EQ(left(out, kRamp), 20000);
    EXPECT_EQ(left(out, kFrames - 1), 20000);
    EXPECT_EQ(left(out, kFrames), 0) << "silence after the end";
    EXPECT_EQ(mixer.takeEnded(), std::vector<int>{7});
    EXPECT_FALSE(mixer.has(7));
    mixFrames(mixer, 100);
    EXPECT_TRUE(mixer.takeEnded().empty()) << "reported once";
    EXPECT_EQ(mixer.takeReleased().samples.size(), 1u) << "its samples go back to the main thread";
}

TEST(VoiceMixer, ALoopingVoiceWrapsWithoutAGapAndNeverEnds) {
    VoiceMixer mixer;
    constexpr int kFrames = 100;  // shorter than a ramp and than a mix block
    mixer.addBuffered(1, counting(kFrames), true, 1.0f);
    std::vector<int16_t> out = mixFrames(mixer, 20 * kFrames + 37);
    // Checking starts once the fade-in is surely over. Each value then follows from the frame
    // number alone: the last one, f = 2036, must read 36 + 1 = 37, after twenty wraps.
    for (int f = 2 * kRamp; f < 20 * kFrames + 37; ++f) {
        ASSERT_EQ(left(out, f), f % kFrames + 1) << "frame " << f;
    }
    EXPECT_TRUE(mixer.takeEnded().empty());
    EXPECT_TRUE(mixer.has(1));
}

TEST(VoiceMixer, AStopFadesOutWithoutAClickAndIsNeverReportedAsEnded) {
    VoiceMixer mixer;
    // The source is far longer than all the frames mixed here, so the voice can fall silent only
    // through the stop.
    mixer.addBuffered(1, constant(100000, 16000), false, 1.0f);
    mixFrames(mixer, 2 * kRamp);
    ASSERT_TRUE(mixer.stop(1));
    // A stopped voice is gone for has() and stop() at once, although mix() still plays its fade.
    // Its samples are therefore released only after that fade.
    EXPECT_FALSE(mixer.has(1));
    EXPECT_FALSE(mixer.stop(1)) << "already stopping";
    std::vector<int16_t> out = mixFrames(mixer, 2 * kRamp);
    EXPECT_GT(left(out, 0), 0) << "fades, does not cut";
    EXPECT_LE(largestStep(out), 16000 / kRamp + 1);
    EXPECT_EQ(left(out, kRamp + 1), 0);
    EXPECT_TRUE(mixer.takeEnded().empty());
    EXPECT_EQ(mixer.takeReleased().samples.size(), 1u);
}

TEST(VoiceMixer, APauseHoldsTheVoiceWhereItFadedAndAResumeGoesOnFromThere) {
    VoiceMixer mixer;
    mixer.addBuffered(1, counting(100000), false, 1.0f);
    mixFrames(mixer, 1000);  // frames 1..1000 played
    ASSERT_TRUE(mixer.pause(1));
    // 5000 frames are much longer than the fade. If the position moved on during the pause, the
    // resumed voice would show values near 6000 instead of just past 1000 + kRamp.
    std::vector<int16_t> fade = mixFrames(mixer, 5000);
    EXPECT_EQ(left(fade, 2 * kRamp), 0) << "silent while paused";
    ASSERT_TRUE(mixer.resume(1));
    std::vector<int16_t> after = mixFrames(mixer, 2 * kRamp);
    // The fade played about a ramp's worth of frames; the resume takes up the next one.
    const int resumedAt = 1000 + kRamp;
    // Frame n carries the value n + 1, and the voice is back at full volume a ramp after the
    // resume. The tolerance of 2 covers where exactly the fade stopped reading.
    EXPECT_NEAR(left(after, kRamp) , resumedAt + kRamp + 1, 2);
    EXPECT_LT(left(after, 0), 20) << "ramps in again";
    EXPECT_TRUE(mixer.takeEnded().empty());
}

// A stream that yields `frames` frames of value 1000, then ends; rewinds count.
class FakeSource final : public FrameSource {
public:
    explicit FakeSource(int frames, int* rewinds) : frames_(frames), rewinds_(rewinds) {}
    int read(int16_t* out, int frames) override {
        // A short count marks the end of the stream, and once nothing is left read() returns 0
        // until rewind() resets the position.
        const int n = std::min(frames, frames_ - position_);
        std::fill_n(out, n * kMixChannels, int16_t{1000});
        position_ += n;
        return n;
    }
    bool rewind() override {
        ++*rewinds_;
        position_ = 0;
        return true;
    }

private:
    int frames_;
    int position_ = 0;
    int* rewinds_;
};

// The 300-frame source fills 3000 frames in ten passes with nine rewinds between them; a tenth is
// not due, as the last pass ends with the last frame. The empty source yields nothing even after a
// rewind, so the mixer must give up on it for the call instead of rewinding until data comes.
TEST(VoiceMixer, AStreamedLoopRewindsItsSourceAndAnEmptyLoopPlaysOnInSilence) {
    VoiceMixer mixer;
    int rewinds = 0, emptyRewinds = 0;
    mixer.addStreamed(1, std::make_unique<FakeSource>(300, &rewinds), true, 1.0f);
    mixer.addStreamed(2, std::make_unique<FakeSource>(0, &emptyRewinds), true, 1.0f);
    std::vector<int16_t> out = mixFrames(mixer, 3000);
    EXPECT_EQ(rewinds, 9);
    EXPECT_EQ(left(out, 2999), 1000);
    EXPECT_TRUE(mixer.has(1));
    EXPECT_TRUE(mixer.has(2));
    EXPECT_TRUE(mixer.takeEnded().empty());
    mixer.stop(1);
    mixer.stop(2);
    mixFrames(mixer, 2 * kRamp);
    EXPECT_EQ(mixer.takeReleased().sources.size(), 2u) << "sources are freed by the main thread";
}

}  // namespace
