/*
 * Checks how the application picks a resource folder, offers its command line flag, reacts to
 * going to the background and back, and shares its text. The tests that need a running engine
 * start it first, then create the application or the managers on top of it. Music is observed from
 * outside, through the state of the engine's voices, so the audio manager must have been
 * initialised and told to play before an application event is sent.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "AppFrameSupport.h"
#include "AudioManager.h"
#include "DesktopPlatform.h"
#include "GameApplication.h"
#include "ServiceManager.h"
#include "StringManager.h"

namespace {

using appframe::startEngine;
using appframe::voicesOf;
using State = eng::Audio::Voice::State;

constexpr const char* kMusicPath = "res/sounds/music_track.mp3";

State musicState() {
    // The result of voice() is dereferenced at once, so call this only while the music track has a
    // voice.
    return eng::Engine::get().audio().voice(AudioManager::getInstance()->getMusicId())->state;
}

TEST(AppFrame, ResourceSetFollowsTheFrameWidthWithStrictComparisons) {
    struct Case { float width; const char* folder; float scale; };
    // The widths sit on both sides of each limit: 320 still gives SD and 321 gives HD, 640 still
    // gives HD and 641 gives HDR.
    const Case cases[] = {
        {240, "res/SD", 1.0f},   {320, "res/SD", 1.0f},    {321, "res/HD", 2.0f},
        {480, "res/HD", 2.0f},   {640, "res/HD", 2.0f},    {641, "res/HDR", 4.8f},
        {1536, "res/HDR", 4.8f}, {2048, "res/HDR", 4.8f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        const auto choice = GameApplication::chooseResources(c.width);
        EXPECT_STREQ(choice.folder, c.folder);
        EXPECT_FLOAT_EQ(choice.contentScale, c.scale);
    }
}

TEST(AppFrame, OfflineFlagIsOfferedOnTheCommandLine) {
    GameApplication app;
    const auto flags = app.extraFlags();
    // An assertion, since flags[0] below needs an element to exist.
    ASSERT_EQ(flags.size(), 1u);
    EXPECT_EQ(flags[0].first, "--offline");
    EXPECT_FALSE(flags[0].second.empty());
}

TEST(AppFrame, BackgroundStopsTheLoopAndPausesTheMusicForegroundResumesBoth) {
    eng::Engine& engine = startEngine();
    GameApplication app;
    AudioManager* audio = AudioManager::getInstance();
    audio->initManager();
    audio->playMusic();

    app.onEnteredBackground();
    EXPECT_FALSE(engine.isAnimating());
    EXPECT_EQ(musicState(), State::Paused);
    app.onWillEnterForeground();
    EXPECT_TRUE(engine.isAnimating());
    EXPECT_EQ(musicState(), State::Playing);
}

TEST(AppFrame, BackgroundAndBackWithTheMusicOffStaysSilent) {
    eng::Engine& engine = startEngine();
    GameApplication app;
    AudioManager* audio = AudioManager::getInstance();
    audio->initManager();
    audio->playMusic();
    // The options menu's music switch, turned off.
    audio->enableMusic(false);
    audio->stopMusic();

    app.onEnteredBackground();
    app.onWillEnterForeground();
    EXPECT_TRUE(engine.isAnimating());
    // Looked up by path rather than by id, and none_of also holds for an empty list, so the check
    // passes whether a stopped voice is kept or gone.
    const auto music = voicesOf(kMusicPath);
    EXPECT_TRUE(std::none_of(music.begin(), music.end(),
                             [](const auto& v) { return v.state == State::Playing; }));
}

// The desktop's activity puts the shared text where a player can paste it; headless, the log says it.
TEST(AppFrame, DesktopShareLogsTheSharedText) {
    eng::Engine& engine = startEngine();
    // The expected text is English, whatever the language of the machine.
    engine.platform().setLanguageOverride("en");
    engine.platform().setHeadless(true);
    StringManager::getInstance()->initManager();
    ServiceManager::getInstance()->initManager();
    DesktopPlatform::install(engine.platform());
    ServiceManager::getInstance()->shareApp();
    EXPECT_EQ(appframe::countLog("Shared text : Build a bridge in Isopath! https://isopath.example/store"), 1);
}

}  // namespace
