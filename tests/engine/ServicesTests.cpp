// The game-services stand-in: sign-in on a worker thread, scores kept only while signed in, the
// best score per board in a local file that survives a restart and is never overwritten when it
// cannot be read.

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PlatformTestSupport.h"
#include "eng/GameServices.h"
#include "eng/Log.h"

using namespace eng;
using namespace platform_test;

namespace {

using Scores = std::vector<std::pair<std::string, int32_t>>;

class RecordingListener : public GameServicesListener {
public:
    void onConnectionStatusChanged(int status) override {
        std::lock_guard<std::mutex> lock(mutex);
        statuses.push_back(status);
        threads.push_back(std::this_thread::get_id());
    }
    void onScoreSubmitted(const std::string& board, long score, bool, bool, bool) override {
        std::lock_guard<std::mutex> lock(mutex);
        submitted.emplace_back(board, static_cast<int32_t>(score));
        threads.push_back(std::this_thread::get_id());
    }
    std::mutex mutex;
    std::vector<int> statuses;
    Scores submitted;
    std::vector<std::thread::id> threads;
};

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        services.initialize(dir.path());
        services.setListener(&listener);
    }
    void signIn() {
        services.signIn();
        services.flush();
        ASSERT_TRUE(services.isSignedIn());
    }
    TempFolder dir;
    RecordingListener listener;
    GameServices services;
};

TEST_F(ServicesTest, ScoresCountOnlyWhileSignedIn) {
    services.submitScore("leaderboard.basic", 3);
    services.flush();
    EXPECT_TRUE(services.storedScores().empty());
    EXPECT_TRUE(listener.submitted.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "leaderboard.json"));

    signIn();
    EXPECT_EQ(listener.statuses, std::vector<int>{1000});
    services.submitScore("leaderboard.basic", 4);
    services.flush();
    EXPECT_EQ(services.storedScores(), (Scores{{"leaderboard.basic", 4}}));
    EXPECT_EQ(listener.submitted, (Scores{{"leaderboard.basic", 4}}));
}

TEST_F(ServicesTest, ADisabledSignInReportsAConnectionError) {
    services.setSignInDisabled(true);
    services.signIn();
    services.flush();
    EXPECT_FALSE(services.isSignedIn());
    EXPECT_EQ(listener.statuses, std::vector<int>{1002});
    services.submitScore("leaderboard.basic", 9);
    services.flush();
    EXPECT_TRUE(services.storedScores().empty());
}

TEST_F(ServicesTest, TheBestScorePerBoardIsKeptAcrossARestart) {
    signIn();
    for (int32_t score : {7, 3, 9, 8}) services.submitScore("leaderboard.basic", score);
    services.submitScore("leaderboard.other", 2);
    services.flush();
    Scores best = {{"leaderboard.basic", 9}, {"leaderboard.other", 2}};
    EXPECT_EQ(services.storedScores(), best);
    EXPECT_EQ(listener.submitted.size(), 5u) << "every submission is answered, best or not";

    GameServices restarted;
    restarted.initialize(dir.path());
    EXPECT_EQ(restarted.storedScores(), best);
    EXPECT_FALSE(restarted.isSignedIn()) << "a new run signs in again";
}

TEST_F(ServicesTest, TheListenerIsCalledFromAnotherThread) {
    signIn();
    services.submitScore("leaderboard.basic", 1);
    services.flush();
    ASSERT_EQ(listener.threads.size(), 2u);
    for (std::thread::id t : listener.threads) EXPECT_NE(t, std::this_thread::get_id());
}

TEST(Services, AnUnreadableLeaderboardIsMovedAsideNotOverwritten) {
    for (std::string content : {"{not json", "[1, 2]", R"({"scores": {"leaderboard.basic": "nine"}})"}) {
        SCOPED_TRACE(content);
        TempFolder dir;
        writeText(dir / "leaderboard.json", content);
        clearLog();
        setLogToStderr(false);
        GameServices services;
        services.initialize(dir.path());
        setLogToStderr(true);
        EXPECT_TRUE(services.storedScores().empty());

        std::vector<std::string> aside;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            std::string name = entry.path().filename().string();
            if (name.rfind("leaderboard.json.corrupt-", 0) == 0) aside.push_back(entry.path().string());
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readText(aside[0]), content);
        bool logged = false;
        for (const std::string& line : logHistory()) logged = logged || line.find("could not be read") != std::string::npos;
        EXPECT_TRUE(logged);

        RecordingListener listener;
        services.setListener(&listener);
        services.signIn();
        services.flush();
        services.submitScore("leaderboard.basic", 5);
        services.flush();
        EXPECT_EQ(services.storedScores(), (Scores{{"leaderboard.basic", 5}}));
        EXPECT_EQ(readText(aside[0]), content) << "the set-aside file stays as it was";
    }
}

}  // namespace
