/*
 * Checks sign-in, score submission, sharing and link opening by what they leave behind in the
 * engine's log, its stored scores and a fake platform method. A test calls a service, flushes the
 * engine's services so that pending answers arrive, and then looks at the result. The fixture
 * starts the engine in English and headless before it initialises the managers. The listener test
 * at the end needs no manager and calls the callbacks directly.
 */
#include <gtest/gtest.h>

#include "AppFrameSupport.h"
#include "GameConstants.h"
#include "LevelManager.h"
#include "PlayListener.h"
#include "ServiceManager.h"
#include "StringManager.h"

namespace {

using appframe::countLog;
using appframe::startEngine;

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = &startEngine();
        // The language is set before the strings are loaded, because the share test compares the
        // English text word for word.
        engine->platform().setLanguageOverride("en");
        engine->platform().setHeadless(true);
        StringManager::getInstance()->initManager();
        services = ServiceManager::getInstance();
        services->initManager();
    }
    // The flush delivers the answer to the request, so the state is checked after it. A failed
    // ASSERT returns from this helper only; the calling test carries on.
    void signIn() {
        services->connectGame();
        engine->services().flush();
        ASSERT_TRUE(engine->services().isSignedIn());
    }
    eng::Engine* engine = nullptr;
    ServiceManager* services = nullptr;
};

TEST_F(ServicesTest, ConnectSignsInAndASecondConnectOnlyLogs) {
    signIn();
    EXPECT_EQ(countLog("Connected Game Service!"), 1);
    // The log is emptied so that the exact comparison below sees the second connect alone, without
    // the message of the first.
    eng::clearLog();
    services->connectGame();
    engine->services().flush();
    EXPECT_EQ(eng::logHistory(), std::vector<std::string>{"Already signed game service."});
}

TEST_F(ServicesTest, DisabledSignInLeavesThePlayerSignedOut) {
    engine->services().setSignInDisabled(true);
    services->connectGame();
    engine->services().flush();
    EXPECT_FALSE(engine->services().isSignedIn());
    EXPECT_EQ(countLog("Game Service Connection Error!"), 1);
}

TEST_F(ServicesTest, ScoresReachTheLeaderboardOnlyWhileSignedIn) {
    // Submitting while signed out leaves no score behind even after a flush. The same call after
    // sign-in is what stores the 4.
    services->submitScore(GameConstants::kLeaderboardName, 4);
    engine->services().flush();
    EXPECT_TRUE(engine->services().storedScores().empty());

    signIn();
    services->submitScore(GameConstants::kLeaderboardName, 4);
    engine->services().flush();
    using Scores = std::vector<std::pair<std::string, int32_t>>;
    EXPECT_EQ(engine->services().storedScores(), (Scores{{"leaderboard.basic", 4}}));
    EXPECT_EQ(countLog("Score(4) Submitted to Leaderboard : leaderboard.basic"), 1);
}

TEST_F(ServicesTest, ClearWhileSignedOutStoresProgressButSubmitsNothing) {
    LevelManager* levels = LevelManager::getInstance();
    levels->initManager();
    // Saving a level also submits it as a score, which is why this needs a signed-out player to
    // store the progress alone.
    levels->setSavedLevel(3);
    engine->services().flush();
    EXPECT_EQ(levels->getSavedLevel(), 3);
    EXPECT_TRUE(engine->services().storedScores().empty());

    // A later sign-in does not send the old clear; the next higher level sends its own value.
    signIn();
    // This further flush gives a late submission of level 3 its chance to show up before the
    // scores are checked.
    engine->services().flush();
    EXPECT_TRUE(engine->services().storedScores().empty());
    levels->setSavedLevel(4);
    engine->services().flush();
    using Scores = std::vector<std::pair<std::string, int32_t>>;
    EXPECT_EQ(engine->services().storedScores(), (Scores{{"leaderboard.basic", 4}}));
}

TEST_F(ServicesTest, ShareHandsTheMessageAndStoreLinkToTheActivity) {
    std::vector<std::string> shared;
    // The signature names a method that takes one Java string and returns nothing. The lambda
    // keeps a reference to the local vector, so the share has to happen while this test is
    // running.
    engine->platform().registerStaticMethod("org/isopath/app/AppActivity", "shareString",
                                            "(Ljava/lang/String;)V",
                                            [&](const std::string& text) { shared.push_back(text); });
    services->shareApp();
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0], "Build a bridge in Isopath! https://isopath.example/store");
    EXPECT_EQ(ServiceManager::shareText(), shared[0]);
}

TEST_F(ServicesTest, ShareWithoutTheMethodDoesNothing) {
    services->shareApp();
    EXPECT_TRUE(eng::logHistory().empty());
}

TEST_F(ServicesTest, LinksOpenOurOwnPagesAndAreLoggedHeadless) {
    // Only a lambda without captures converts to a plain function pointer, so each row fetches the
    // manager itself instead of using the fixture's member.
    struct Case { void (*open)(); const char* url; };
    const Case cases[] = {
        {[] { ServiceManager::getInstance()->openContact(); }, "https://isopath.example/"},
        {[] { ServiceManager::getInstance()->openStore(); }, "https://isopath.example/store"},
        {[] { ServiceManager::getInstance()->moreApps(); }, "https://isopath.example/apps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        eng::clearLog();
        c.open();
        EXPECT_EQ(countLog(std::string("Open URL : ") + c.url), 1);
    }
}

TEST(PlayListener, LogsTheFixedMessages) {
    startEngine("empty");
    PlayListener listener;
    // A null line means that the status must log nothing: 999, just below the known statuses, and
    // 0 are ignored without a message.
    struct Case { int status; const char* line; };
    const Case cases[] = {
        {1000, "Connected Game Service!"},
        {1001, "Disconnected Game Service!"},
        {1002, "Game Service Connection Error!"},
        {999, nullptr},
        {0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        eng::clearLog();
        listener.onConnectionStatusChanged(c.status);
        if (c.line) {
            EXPECT_EQ(eng::logHistory(), std::vector<std::string>{c.line});
        } else {
            EXPECT_TRUE(eng::logHistory().empty());
        }
    }
    eng::clearLog();
    // Only the score and the leaderboard name reach the message; the three flags leave no trace in
    // it.
    listener.onScoreSubmitted("leaderboard.basic", 113, true, false, true);
    EXPECT_EQ(eng::logHistory(),
              std::vector<std::string>{"Score(113) Submitted to Leaderboard : leaderboard.basic"});
}

}  // namespace
