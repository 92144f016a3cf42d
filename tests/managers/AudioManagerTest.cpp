/*
 * Checks how the audio manager turns sound kinds and the music switches into engine voices. The
 * fixture starts an engine for every test and drives the manager singleton, then judges by the
 * engine's voice records: path, loop flag and state. Records outlive their voices, so a test can
 * count how many were started as well as how many still play. Time is moved on with runFor(),
 * which lets a track end and its restart happen.
 */
#include <gtest/gtest.h>

#include "AppFrameSupport.h"
#include "AudioManager.h"
#include "GameConstants.h"

namespace {

using appframe::startEngine;
using appframe::voicesOf;
using State = eng::Audio::Voice::State;

constexpr const char* kMusicPath = "res/sounds/music_track.mp3";
constexpr const char* kMutedPath = "res/sounds/muted.mp3";
// The fixture track lasts half a second.
constexpr float kLongerThanTheTrack = 0.75f;

class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = &startEngine();
        audio = AudioManager::getInstance();
    }
    void runFor(float seconds) {
        // The time passes in frames of a sixtieth of a second, about 45 for 0.75 s, so an ended
        // track can be noticed and restarted partway through the run.
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) engine->advance(1.0f / 60.0f);
    }
    int playingMusicVoices() {
        int n = 0;
        // Finished, paused and stopped voices stay in the list, so its size would count too many;
        // the comparison adds 1 for a playing voice and 0 for others.
        for (const auto& v : voicesOf(kMusicPath)) n += v.state == State::Playing;
        return n;
    }
    eng::Engine* engine = nullptr;
    AudioManager* audio = nullptr;
};

TEST_F(AudioManagerTest, StartUpPlaysMutedOnceAsAnEffect) {
    audio->initManager();
    auto muted = voicesOf(kMutedPath);
    ASSERT_EQ(muted.size(), 1u);
    EXPECT_FALSE(muted[0].loop);
    EXPECT_FLOAT_EQ(muted[0].volume, 1.0f);
}

TEST_F(AudioManagerTest, EffectsOffStartsNothingNotEvenStartUp) {
    audio->enableAudio(false);
    audio->initManager();
    // Kind 12 has no file of its own and would play the muted one, so the loop covers that
    // fallback as well as the regular kinds.
    for (int kind = 0; kind <= 12; ++kind) audio->playAudio(kind);
    EXPECT_TRUE(engine->audio().voices().empty());
    EXPECT_FALSE(audio->isEnableAudio());
}

// Every named kind must start exactly one voice with its own file. The last two rows, 12 and -1,
// show that a number outside the named kinds plays the muted file instead of being ignored.
TEST_F(AudioManagerTest, KindsPlayTheirFiles) {
    struct Case { int kind; const char* path; };
    const Case cases[] = {
        {AudioManager::SOUND_MUTED, "res/sounds/muted.mp3"},
        {AudioManager::SOUND_BUTTON, "res/sounds/button.mp3"},
        {AudioManager::SOUND_POPUP, "res/sounds/popup.mp3"},
        {AudioManager::SOUND_PICKUP, "res/sounds/pickup.mp3"},
        {AudioManager::SOUND_DROP, "res/sounds/drop.mp3"},
        {AudioManager::SOUND_PATHSUCCESS, "res/sounds/pathsuccess.mp3"},
        {AudioManager::SOUND_CLEARED, "res/sounds/cleared.mp3"},
        {AudioManager::SOUND_JUMP1, "res/sounds/jump1.mp3"},
        {AudioManager::SOUND_JUMP2, "res/sounds/jump2.mp3"},
        {AudioManager::SOUND_JUMP3, "res/sounds/jump3.mp3"},
        {AudioManager::SOUND_ARRIVED, "res/sounds/arrived.mp3"},
        {AudioManager::SOUND_NOSNAP, "res/sounds/nosnap.mp3"},
        {12, "res/sounds/muted.mp3"},
        {-1, "res/sounds/muted.mp3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // Without clearing, the voices of earlier rows would still be listed and the count of one
        // would fail from the second row on.
        engine->audio().clearRecords();
        audio->playAudio(c.kind);
        const auto& voices = engine->audio().voices();
        ASSERT_EQ(voices.size(), 1u);
        EXPECT_EQ(voices[0].path, c.path);
        EXPECT_FALSE(voices[0].loop);
    }
}

TEST_F(AudioManagerTest, MissingFilesAreSkippedSilently) {
    // This second start replaces the fixture's engine with one on the "empty" resources, so the
    // checks below go through Engine::get() and not through the pointer that SetUp() stored.
    startEngine("empty");
    audio->initManager();
    audio->playAudio(AudioManager::SOUND_BUTTON);
    audio->playMusic();
    EXPECT_TRUE(eng::Engine::get().audio().voices().empty());
    EXPECT_TRUE(eng::logHistory().empty());
}

TEST_F(AudioManagerTest, MusicOffAtLaunchStartsNoTrack) {
    audio->enableMusic(false);
    audio->initManager();
    // playMusic() is called although the music is off: it must consult the switch itself, as
    // callers need not.
    audio->playMusic();
    EXPECT_TRUE(voicesOf(kMusicPath).empty());
}

TEST_F(AudioManagerTest, MusicSwitchedOnStartsAndOffStops) {
    audio->initManager();
    audio->enableMusic(false);
    audio->playMusic();
    ASSERT_TRUE(voicesOf(kMusicPath).empty());

    // The options menu's switch: store the opposite, then start or stop.
    audio->enableMusic(true);
    audio->playMusic();
    auto music = voicesOf(kMusicPath);
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].state, State::Playing);
    EXPECT_FALSE(music[0].loop);

    audio->enableMusic(false);
    audio->stopMusic();
    EXPECT_EQ(playingMusicVoices(), 0);
    EXPECT_EQ(audio->getMusicId(), music[0].id) << "the stopped track keeps its id";
    // Running past the track's length shows that a stop is not taken for an end, which would start
    // a second voice.
    runFor(kLongerThanTheTrack);
    EXPECT_EQ(voicesOf(kMusicPath).size(), 1u) << "a stopped track must not restart itself";
}

// The track lasts 0.5 s, so after 0.75 s the first voice is finished and a second is playing. Each
// restart is a new voice with a new id, which the manager must adopt, or later pauses and stops
// would reach the finished one.
TEST_F(AudioManagerTest, TrackRestartsFromTheBeginningAfterItEnds) {
    audio->initManager();
    audio->playMusic();
    const int first = audio->getMusicId();
    runFor(kLongerThanTheTrack);
    auto music = voicesOf(kMusicPath);
    ASSERT_EQ(music.size(), 2u);
    EXPECT_EQ(music[0].state, State::Finished);
    EXPECT_EQ(music[1].state, State::Playing);
    EXPECT_FALSE(music[1].loop) << "the restart is ours, not the engine's looping";
    EXPECT_NE(audio->getMusicId(), first);
    runFor(kLongerThanTheTrack);
    EXPECT_EQ(voicesOf(kMusicPath).size(), 3u);
    EXPECT_EQ(playingMusicVoices(), 1);
}

// After the second start, only one voice may sound. The run past the track's end checks that the
// replaced voice does not start a successor of its own, which would leave two tracks playing.
TEST_F(AudioManagerTest, SecondStartReplacesTheRunningTrack) {
    audio->initManager();
    audio->playMusic();
    audio->playMusic();
    EXPECT_EQ(playingMusicVoices(), 1);
    runFor(kLongerThanTheTrack);
    EXPECT_EQ(playingMusicVoices(), 1);
}

TEST_F(AudioManagerTest, BackgroundAndForegroundWithTheMusicOn) {
    audio->initManager();
    audio->playMusic();
    audio->pauseMusic(true);
    EXPECT_EQ(engine->audio().voice(audio->getMusicId())->state, State::Paused);
    audio->resumeMusic(true);
    EXPECT_EQ(engine->audio().voice(audio->getMusicId())->state, State::Playing);
}

// The argument is true for a pause or resume by the system and false for one by the player. First
// the music is off, so a system resume finds nothing to play. Then the player's pause comes before
// the system's, and the system's resume must not lift it; only resumeMusic(false) does.
TEST_F(AudioManagerTest, SystemResumeKeepsSilenceWhenMusicIsOffOrPausedByThePlayer) {
    audio->initManager();
    audio->playMusic();
    audio->enableMusic(false);
    audio->stopMusic();
    audio->pauseMusic(true);
    audio->resumeMusic(true);
    EXPECT_EQ(playingMusicVoices(), 0);

    audio->enableMusic(true);
    audio->playMusic();
    audio->pauseMusic(false);
    audio->pauseMusic(true);
    audio->resumeMusic(true);
    EXPECT_EQ(playingMusicVoices(), 0);
    EXPECT_TRUE(audio->isPausedByUser());
    audio->resumeMusic(false);
    EXPECT_EQ(playingMusicVoices(), 1);
}

// The test writes the settings directly, past the manager. The manager must answer with the new
// values at once, so it may keep no copy of either switch.
TEST_F(AudioManagerTest, SwitchesLiveInTheSettingsStoreOnly) {
    EXPECT_TRUE(audio->isEnableAudio());
    EXPECT_TRUE(audio->isEnableMusic());
    engine->settings().setBool(GameConstants::kKeyEnableSfx, false);
    engine->settings().setBool(GameConstants::kKeyEnableBgm, false);
    EXPECT_FALSE(audio->isEnableAudio());
    EXPECT_FALSE(audio->isEnableMusic());
    audio->playAudio(AudioManager::SOUND_BUTTON);
    EXPECT_TRUE(engine->audio().voices().empty());
}

}  // namespace
