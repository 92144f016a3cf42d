// The audio engine through its voice records: the silent backend lets voices last as long as their
// files, finish call-backs arrive on the main thread during a frame, and the output backend hands
// finishes over from its audio thread.

#include <gtest/gtest.h>

#include <functional>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "PlatformTestSupport.h"
#include "eng/Audio.h"
#include "eng/Engine.h"
#include "eng/Log.h"

using namespace eng;
using namespace platform_test;
using State = Audio::Voice::State;

namespace {

// Drives the audio engine through its public calls: a test plays a file, keeps the id, advances
// the engine, then reads the voice's record and counts call-backs. Tests on the AudioTest fixture
// depend on engine time alone, so they count frames of 0.1 s and never sleep. The AudioMixer tests
// open the output through startMixer and need real time as well, so they alternate short sleeps
// with small advances until a finish arrives or a deadline passes. The sounds are WAV files
// generated into a temporary folder that serves as the engine's resource root.
constexpr const char* kShort = "res/sounds/short.wav";  // 0.25 s
constexpr const char* kLong = "res/sounds/long.wav";    // 1 s

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        writeWav(root / kShort, 0.25);
        writeWav(root / kLong, 1.0);
        TestOptions options;
        options.resourceRoot = root.path();
        Engine::createForTests(options);
        // Drops whatever creating the engine logged, so a test can demand an empty history for its
        // own calls.
        clearLog();
    }
    void TearDown() override { Engine::destroy(); }

    Audio& audio() { return Engine::get().audio(); }
    State state(int id) {
        const Audio::Voice* v = audio().voice(id);
        // A missing record fails the test here even where Stopped is the expected state, since the
        // fallback below would otherwise pass for it.
        EXPECT_NE(v, nullptr) << "no record of voice " << id;
        return v ? v->state : State::Stopped;
    }
    // Frames of 0.1 s, as the engine runs them.
    void frames(int n) {
        for (int i = 0; i < n; ++i) Engine::get().advance(0.1f);
    }

    // A fixture member outlives TearDown, so the engine is destroyed before its files are removed.
    TempFolder root;
};

TEST_F(AudioTest, AVoiceFinishesAfterItsDurationAndItsCallBackRunsOnceOnTheMainThread) {
    int id = audio().play(kShort, false, 1.0f);
    ASSERT_NE(id, Audio::kInvalidId);
    int calls = 0;
    std::thread::id caller;
    std::string calledPath;
    audio().setFinishCallback(id, [&](int finishedId, const std::string& path) {
        ++calls;
        caller = std::this_thread::get_id();
        calledPath = path;
        EXPECT_EQ(finishedId, id);
    });

    // 0.2 s of 0.25 s have passed, so the voice must still play. The third frame takes it to 0.3
    // s, past its end.
    frames(2);
    EXPECT_EQ(state(id), State::Playing);
    EXPECT_EQ(calls, 0);
    frames(1);  // 0.3 s
    EXPECT_EQ(state(id), State::Finished);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(caller, std::this_thread::get_id());
    EXPECT_EQ(calledPath, kShort);
    // More frames after the end show that the finish is delivered once and not again on later
    // frames.
    frames(5);
    EXPECT_EQ(calls, 1);
}

TEST_F(AudioTest, AFinishCallBackMayStartTheNextVoice) {
    // The way the game keeps its music going: every end starts the track again.
    std::vector<int> ids;
    // The function hands itself on through its reference capture, so this variable has to live as
    // long as frames run.
    std::function<void(int, const std::string&)> again = [&](int, const std::string&) {
        ids.push_back(audio().play(kShort, false, 1.0f));
        audio().setFinishCallback(ids.back(), again);
    };
    ids.push_back(audio().play(kShort, false, 1.0f));
    audio().setFinishCallback(ids.back(), again);
    frames(10);  // each 0.25 s voice takes three frames of 0.1 s: ends in frames 3, 6 and 9
    // One start and three restarts. The frame that starts a voice must not count towards it: if it
    // did, the ends would fall in frames 3, 5, 7 and 9 and there would be five ids.
    ASSERT_EQ(ids.size(), 4u);
    EXPECT_EQ(state(ids.back()), State::Playing);
    for (size_t i = 1; i < ids.size(); ++i) EXPECT_GT(ids[i], ids[i - 1]) << "ids are never reused";
}

TEST_F(AudioTest, ALoopingVoicePlaysOn) {
    int calls = 0;
    int id = audio().play(kShort, true, 0.5f);
    audio().setFinishCallback(id, [&](int, const std::string&) { ++calls; });
    // 2 s are eight lengths of the file, and no pass through the loop may count as a finish.
    frames(20);
    EXPECT_EQ(state(id), State::Playing);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(audio().voice(id)->loop);
    EXPECT_FLOAT_EQ(audio().voice(id)->volume, 0.5f);
}

TEST_F(AudioTest, PauseHoldsTheVoiceAndResumeContinuesWhereItWas) {
    int calls = 0;
    int id = audio().play(kShort, false, 1.0f);
    audio().setFinishCallback(id, [&](int, const std::string&) { ++calls; });
    frames(2);  // 0.2 of 0.25 s
    audio().pause(id);
    EXPECT_EQ(state(id), State::Paused);
    // 1 s of frames, far more than the 0.05 s left, so a pause that let time run on would end the
    // voice.
    frames(10);
    EXPECT_EQ(state(id), State::Paused);
    audio().resume(id);
    EXPECT_EQ(state(id), State::Playing);
    // 0.2 s before the pause and 0.1 s now pass the 0.25 s. A resume that started over would stand
    // at 0.1 s and still be playing.
    frames(1);
    EXPECT_EQ(state(id), State::Finished);
    EXPECT_EQ(calls, 1);
}

TEST_F(AudioTest, AStoppedVoiceNeverCallsBack) {
    int calls = 0;
    int id = audio().play(kShort, false, 1.0f);
    audio().setFinishCallback(id, [&](int, const std::string&) { ++calls; });
    audio().stop(id);
    EXPECT_EQ(state(id), State::Stopped);
    frames(10);
    EXPECT_EQ(state(id), State::Stopped);
    EXPECT_EQ(calls, 0);
    audio().resume(id);
    EXPECT_EQ(state(id), State::Stopped) << "a stopped voice cannot be resumed";
}

TEST_F(AudioTest, TheInvalidIdAndUnknownIdsAreIgnoredSilently) {
    int id = audio().play(kLong, false, 1.0f);
    // id + 1 lies just past the only voice given out, so it catches an off-by-one in the lookup as
    // well as plainly foreign ids.
    for (int bogus : {Audio::kInvalidId, 0, id + 1, 999}) {
        audio().stop(bogus);
        audio().pause(bogus);
        audio().resume(bogus);
        audio().setFinishCallback(bogus, [](int, const std::string&) { FAIL(); });
    }
    // 1.1 s pass the end of the 1 s voice: the calls with wrong ids must not have stopped, paused
    // or delayed it.
    frames(11);
    EXPECT_EQ(state(id), State::Finished);
    EXPECT_TRUE(logHistory().empty());
}

TEST_F(AudioTest, UncacheStopsTheVoicesOfThatFileOnly) {
    int a = audio().play(kLong, false, 1.0f);
    int b = audio().play(kLong, true, 1.0f);
    int other = audio().play(kShort, true, 1.0f);
    int calls = 0;
    audio().setFinishCallback(a, [&](int, const std::string&) { ++calls; });
    audio().uncache(kLong);
    EXPECT_EQ(state(a), State::Stopped);
    EXPECT_EQ(state(b), State::Stopped);
    EXPECT_EQ(state(other), State::Playing);
    // 1.2 s go past the point where the first voice would have ended, so a finish still pending
    // for it would show.
    frames(12);
    EXPECT_EQ(calls, 0);
    int again = audio().play(kLong, false, 1.0f);
    EXPECT_NE(again, Audio::kInvalidId) << "an uncached file plays again";
    EXPECT_EQ(state(again), State::Playing);
}

TEST_F(AudioTest, AMissingOrBrokenFileIsLoggedAndGetsNoVoice) {
    // This file exists but cannot be decoded, whereas the other path has no file at all. Both must
    // fail in the same way.
    writeText(root / "res/sounds/broken.mp3", "not a sound at all");
    for (const char* path : {"res/sounds/missing.mp3", "res/sounds/broken.mp3"}) {
        SCOPED_TRACE(path);
        clearLog();
        setLogToStderr(false);
        EXPECT_EQ(audio().play(path, false, 1.0f), Audio::kInvalidId);
        setLogToStderr(true);
        const std::vector<std::string>& lines = logHistory();
        // The search compares whole lines, so the message has to end with the path and carry
        // nothing more.
        EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("Could not play sound ") + path), lines.end());
    }
    EXPECT_TRUE(audio().voices().empty());
    EXPECT_TRUE(audio().takeStarted().empty());
}

TEST_F(AudioTest, RecordsListEveryStartOnceForTheDump) {
    audio().play(kShort, false, 1.0f);
    audio().play(kLong, false, 1.0f);
    audio().play(kShort, false, 1.0f);
    // Starts are listed in order with repeats kept, and taking them empties the list. The voice
    // records stay, as the count of three below shows.
    EXPECT_EQ(audio().takeStarted(), (std::vector<std::string>{kShort, kLong, kShort}));
    EXPECT_TRUE(audio().takeStarted().empty());
    ASSERT_EQ(audio().voices().size(), 3u);
    EXPECT_EQ(audio().voices()[1].path, kLong);

    // The id has to be read first, because clearRecords takes away the record it comes from.
    int playing = audio().voices()[1].id;
    audio().clearRecords();
    EXPECT_TRUE(audio().voices().empty());
    int calls = 0;
    audio().setFinishCallback(playing, [&](int, const std::string&) { ++calls; });
    frames(11);
    EXPECT_EQ(calls, 1) << "clearing the records does not stop or forget live voices";
}

// The engine over `root` with the audio output open; null (and no engine) without output.
Engine* startMixer(const TempFolder& root) {
    TestOptions options;
    options.resourceRoot = root.path();
    Engine& engine = Engine::createForTests(options);
    // On success the engine stays up and the caller has to destroy it. On failure it is destroyed
    // here, so a caller can skip at once.
    if (engine.audio().open(false)) return &engine;
    Engine::destroy();
    return nullptr;
}

// The output backend on SDL's dummy driver: real mixing, no sound.
TEST(AudioMixer, AFinishOnTheAudioThreadIsDeliveredOnTheMainThreadDuringTick) {
    // SDL reads this variable when its audio starts, so it must be set before startMixer opens the
    // output.
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    TempFolder root;
    writeWav(root / "res/sounds/blip.wav", 0.05);
    Engine* started = startMixer(root);
    if (!started) GTEST_SKIP() << "no audio output";
    Engine& engine = *started;
    Audio& audio = engine.audio();

    std::thread::id caller;
    int calls = 0;
    int id = audio.play("res/sounds/blip.wav", false, 1.0f);
    ASSERT_NE(id, Audio::kInvalidId);
    audio.setFinishCallback(id, [&](int, const std::string&) {
        ++calls;
        caller = std::this_thread::get_id();
    });
    int stopped = audio.play("res/sounds/blip.wav", false, 1.0f);
    audio.setFinishCallback(stopped, [&](int, const std::string&) { ADD_FAILURE() << "stopped voice"; });
    audio.stop(stopped);

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The deadline turns a lost finish into a failed check instead of a test that hangs.
    while (calls == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The sleep gives the audio thread time to finish the voice. A call-back run directly from
        // that thread would already have raised the count here, before advance.
        EXPECT_EQ(calls, 0) << "call-backs wait for the frame";
        engine.advance(0.005f);
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(caller, std::this_thread::get_id());
    EXPECT_EQ(audio.voice(id)->state, State::Finished);
    EXPECT_EQ(audio.voice(stopped)->state, State::Stopped);

    // Many voices at once, all of one cached file.
    std::vector<int> many;
    // They loop, so none can end by itself, and the Stopped state below can come only from
    // uncache.
    for (int i = 0; i < 40; ++i) many.push_back(audio.play("res/sounds/blip.wav", true, 0.1f));
    for (int v : many) EXPECT_NE(v, Audio::kInvalidId);
    audio.uncache("res/sounds/blip.wav");
    for (int v : many) EXPECT_EQ(audio.voice(v)->state, State::Stopped);
    Engine::destroy();
}

// A long file (music) streams: it plays, pauses, resumes and finishes like any voice, a stopped
// stream never calls back, and a second long file while one streams still plays.
TEST(AudioMixer, ALongFileStreamsAndBehavesLikeAnyVoice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    TempFolder root;
    // 1.4 s at 96 kHz: past the size from which files stream.
    writeWav(root / "res/sounds/track.wav", 1.4, 96000);
    // Longer than the track, so it is surely still playing when the track has finished.
    writeWav(root / "res/sounds/other.wav", 4.0, 96000);
    Engine* started = startMixer(root);
    if (!started) GTEST_SKIP() << "no audio output";
    Engine& engine = *started;
    Audio& audio = engine.audio();
    // Returns on success and on timeout alike, so callers must check the outcome themselves. The 8
    // s leave ample room for the 1.4 s track.
    auto runUntil = [&](const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            engine.advance(0.005f);
        }
    };

    int stopped = audio.play("res/sounds/track.wav", true, 0.5f);
    ASSERT_NE(stopped, Audio::kInvalidId);
    audio.setFinishCallback(stopped, [&](int, const std::string&) { ADD_FAILURE() << "stopped stream"; });
    // No frame runs between these calls and their checks: pause, resume and stop must show in the
    // record at once.
    audio.pause(stopped);
    EXPECT_EQ(audio.voice(stopped)->state, State::Paused);
    audio.resume(stopped);
    EXPECT_EQ(audio.voice(stopped)->state, State::Playing);
    audio.stop(stopped);
    EXPECT_EQ(audio.voice(stopped)->state, State::Stopped);

    int calls = 0;
    int track = audio.play("res/sounds/track.wav", false, 1.0f);
    ASSERT_NE(track, Audio::kInvalidId);
    audio.setFinishCallback(track, [&](int, const std::string&) { ++calls; });
    int other = audio.play("res/sounds/other.wav", false, 1.0f);
    ASSERT_NE(other, Audio::kInvalidId);
    EXPECT_EQ(audio.voice(other)->state, State::Playing);
    runUntil([&] { return calls > 0; });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(audio.voice(track)->state, State::Finished);
    audio.uncache("res/sounds/other.wav");
    EXPECT_EQ(audio.voice(other)->state, State::Stopped);

    // The stream is free again: a new start streams and can be uncached like a decoded file.
    int again = audio.play("res/sounds/track.wav", true, 1.0f);
    ASSERT_NE(again, Audio::kInvalidId);
    audio.uncache("res/sounds/track.wav");
    EXPECT_EQ(audio.voice(again)->state, State::Stopped);
    Engine::destroy();
}

}  // namespace

// A file the host brings later (the web's music, after the first frame): its voice is there at
// once, keeps what is done to it meanwhile, and sounds from the frame after the file came.
TEST_F(AudioTest, AVoiceOfAFileStillToComeSoundsWhenItComes) {
    constexpr const char* kLater = "res/sounds/later.wav";
    // Has to come before play: the file is not on disk yet, and a path that is simply missing
    // would get kInvalidId.
    Engine::get().files().setLaterFiles({kLater});
    ASSERT_TRUE(Engine::get().files().exists(kLater));
    const int id = audio().play(kLater, false, 1.0f);
    ASSERT_NE(id, Audio::kInvalidId);
    const int dropped = audio().play(kLater, false, 1.0f);
    audio().stop(dropped);
    int calls = 0;
    audio().setFinishCallback(id, [&](int, const std::string&) { ++calls; });
    audio().pause(id);
    // 0.5 s is twice the file's length, yet neither the wait nor the pause may use up any of the
    // voice's time.
    frames(5);
    EXPECT_EQ(state(id), State::Paused) << "it waits, paused";
    writeWav(root / kLater, 0.25);
    // The file arrives while the voice is paused, and these frames let the engine notice it
    // without starting the sound.
    frames(5);
    audio().resume(id);
    // 0.2 s of 0.25 s, so it still plays. Had any earlier frame counted, it would be finished by
    // now; the next two frames take it past its end.
    frames(2);
    EXPECT_EQ(state(id), State::Playing) << "it came paused, and sounds once resumed";
    frames(2);
    EXPECT_EQ(state(id), State::Finished);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(state(dropped), State::Stopped) << "a voice stopped while it waited never sounds";
}
