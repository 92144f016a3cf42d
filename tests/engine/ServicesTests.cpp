// The game-services stand-in: answers on a later frame, scores kept only while signed in, the
// best score per board in a local file that survives a restart and is never overwritten when it
// cannot be read, and a score that waits for the sign-in.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "eng/Engine.h"
#include "eng/GameServices.h"
#include "eng/Log.h"

using namespace eng;
using namespace platform_test;

namespace {

using Scores = std::vector<std::pair<std::string, int32_t>>;

// Keeps the answers in the order they arrive, so a test can compare whole vectors and an empty one
// shows that nothing has been answered. The three flags that come with a score are not recorded,
// so no test here depends on them.
class RecordingListener : public GameServicesListener {
public:
    void onConnectionStatusChanged(int status) override {
        statuses.push_back(status);
        // The status is recorded before the hook runs, so it is kept whatever the hook does. The
        // check is needed because most tests leave onStatus unset, and calling an empty
        // std::function throws.
        if (onStatus) onStatus();
    }
    void onScoreSubmitted(const std::string& board, long score, bool, bool, bool) override {
        submitted.emplace_back(board, static_cast<int32_t>(score));
    }
    std::vector<int> statuses;
    Scores submitted;
    std::function<void()> onStatus;
};

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        services.initialize(dir.path());
        services.setListener(&listener);
    }
    // ASSERT_TRUE returns only from this helper, so a failed sign-in is reported but the calling
    // test goes on. After a good one, listener.statuses already holds the 1000 of this sign-in.
    void signIn() {
        services.signIn();
        services.flush();
        ASSERT_TRUE(services.isSignedIn());
    }
    // Members are destroyed in reverse order: services goes first, while the listener it points to
    // and the folder it was given still exist. Keep services last.
    TempFolder dir;
    RecordingListener listener;
    GameServices services;
};

TEST_F(ServicesTest, ScoresCountOnlyWhileSignedIn) {
    // A score sent while signed out is dropped, not queued: the 3 does not turn up after the
    // sign-in below, where 4 is the first score stored and answered.
    services.submitScore("leaderboard.basic", 3);
    services.flush();
    EXPECT_TRUE(services.storedScores().empty());
    EXPECT_TRUE(listener.submitted.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "leaderboard.json"));

    signIn();
    EXPECT_EQ(listener.statuses, std::vector<int>{1000});
    services.submitScore("leaderboard.basic", 4);
    services.flush();
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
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
    // 7 is stored first, 3 leaves it, 9 replaces it and 8 leaves the 9. With the one score for the
    // other board that makes five submissions, and so five answers.
    for (int32_t score : {7, 3, 9, 8}) services.submitScore("leaderboard.basic", score);
    services.submitScore("leaderboard.other", 2);
    services.flush();
    Scores best = {{"leaderboard.basic", 9}, {"leaderboard.other", 2}};
    EXPECT_EQ(services.storedScores(), best);
    EXPECT_EQ(listener.submitted.size(), 5u) << "every submission is answered, best or not";

    // The first object is still alive here, so the scores must already be in the file; a store
    // that saved only in its destructor would fail. They are readable straight after initialize(),
    // before any sign-in.
    GameServices restarted;
    restarted.initialize(dir.path());
    EXPECT_EQ(restarted.storedScores(), best);
    EXPECT_FALSE(restarted.isSignedIn()) << "a new run signs in again";
}

// As with a real plug-in, an answer never comes inside the request: it comes with the next
// frame, and a request made while answers are delivered is answered a frame later still.
TEST_F(ServicesTest, AnswersComeOnALaterFrame) {
    // The hook submits from inside the sign-in's own answer. The score is kept only if the
    // services already count as signed in when the listener is called; otherwise it would be
    // dropped like any score sent while signed out.
    listener.onStatus = [this] { services.submitScore("leaderboard.basic", 6); };
    services.signIn();
    EXPECT_TRUE(listener.statuses.empty());
    EXPECT_FALSE(services.isSignedIn());

    // deliverAnswers() is called once per step instead of flush(), so that the sign-in's answer
    // and the score's answer can be told apart by frame.
    services.deliverAnswers();
    EXPECT_EQ(listener.statuses, std::vector<int>{1000});
    EXPECT_TRUE(services.isSignedIn());
    EXPECT_EQ(services.storedScores(), (Scores{{"leaderboard.basic", 6}})) << "stored at once";
    EXPECT_TRUE(listener.submitted.empty()) << "answered on the next frame";
    services.deliverAnswers();
    EXPECT_EQ(listener.submitted, (Scores{{"leaderboard.basic", 6}}));
}

TEST(Services, TheEnginesFrameDeliversTheAnswers) {
    Engine& engine = Engine::createForTests();
    RecordingListener listener;
    engine.services().setListener(&listener);
    engine.services().signIn();
    EXPECT_TRUE(listener.statuses.empty());
    engine.advance(1.0f / 60.0f);
    EXPECT_EQ(listener.statuses, std::vector<int>{1000});
    // The engine goes while the listener it was given is still in scope, so its pointer does not
    // outlive the object. A failed EXPECT does not return early, so this line is still reached.
    Engine::destroy();
}

// A score held back until the sign-in (the saved progress at start) is sent only when the board
// holds less; a lower or equal board is left alone.
TEST(Services, AScoreWaitingForTheSignInIsSentOnlyWhenTheBoardHoldsLess) {
    struct Case {
        const char* stored;  // the file's content, or null for no file
        Scores after;
        // How many times onScoreSubmitted must be called. The stored score alone cannot show this:
        // with 7 in the file and 7 waiting, the board reads 7 whether or not the score was sent.
        size_t answers;
    };
    // The waiting score is 7 in each case. No file or a stored 5 is less, so 7 is sent and
    // answered once; a stored 7 or 9 stays and nothing is answered.
    const Case cases[] = {
        {nullptr, {{"leaderboard.basic", 7}}, 1},
        {R"({"scores": {"leaderboard.basic": 5}})", {{"leaderboard.basic", 7}}, 1},
        {R"({"scores": {"leaderboard.basic": 7}})", {{"leaderboard.basic", 7}}, 0},
        {R"({"scores": {"leaderboard.basic": 9}})", {{"leaderboard.basic", 9}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "no file");
        TempFolder dir;
        if (c.stored) writeText(dir / "leaderboard.json", c.stored);
        GameServices services;
        RecordingListener listener;
        services.initialize(dir.path());
        services.setListener(&listener);
        services.submitScoreOnSignIn("leaderboard.basic", 6);
        services.submitScoreOnSignIn("leaderboard.basic", 7);  // the higher of the two waits
        services.flush();
        EXPECT_TRUE(listener.submitted.empty()) << "nothing is sent before the sign-in";

        services.signIn();
        services.flush();
        EXPECT_EQ(services.storedScores(), c.after);
        EXPECT_EQ(listener.submitted.size(), c.answers);
    }
    // A failed sign-in sends nothing.
    TempFolder dir;
    // No listener is set here, so only the stored scores can show whether the waiting 7 got
    // through.
    GameServices services;
    services.initialize(dir.path());
    services.setSignInDisabled(true);
    services.submitScoreOnSignIn("leaderboard.basic", 7);
    services.signIn();
    services.flush();
    EXPECT_TRUE(services.storedScores().empty());
}

// Something under the file's name that cannot be opened is not a damaged board: no score is
// stored over it, and it is not moved.
TEST(Services, ALeaderboardThatCannotBeOpenedIsNeverWrittenOver) {
    struct Case {
        // Also compared below to skip the permission case for root, so changing the text "no
        // permission" means changing it there too.
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"a loop of links", [](const std::string& p) { std::filesystem::create_symlink(p, p); }},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); }},
        {"no permission",
         [](const std::string& p) {
             writeText(p, R"({"scores": {"leaderboard.basic": 40}})");
             std::filesystem::permissions(p, std::filesystem::perms::none);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (std::string(c.what) == "no permission" && ::geteuid() == 0) continue;  // root reads it anyway
        TempFolder dir;
        const std::string file = dir / "leaderboard.json";
        c.make(file);
        // symlink_status() looks at the link itself. status() would try to follow the link that
        // points to itself and fail.
        const auto before = std::filesystem::symlink_status(file).type();
        clearLog();
        setLogToStderr(false);
        GameServices services;
        RecordingListener listener;
        services.initialize(dir.path());
        services.setListener(&listener);
        // Signing in first matters: a signed-out score is refused anyway, so without this the
        // missing answer would say nothing about the file.
        services.signIn();
        services.flush();
        services.submitScore("leaderboard.basic", 5);
        services.flush();
        setLogToStderr(true);

        EXPECT_EQ(std::filesystem::symlink_status(file).type(), before) << "left as it was";
        EXPECT_TRUE(listener.submitted.empty());
        size_t entries = 0;
        // Only the names in the folder are counted, which works even when the entry itself cannot
        // be opened. The one entry expected is the one made above.
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
        EXPECT_EQ(entries, 1u) << "no copy, no temporary file";
        bool said = false;
        for (const std::string& line : logHistory()) said = said || line.find("could not be opened") != std::string::npos;
        EXPECT_TRUE(said);
    }
}

TEST(Services, AnUnreadableLeaderboardIsMovedAsideNotOverwritten) {
    // Three ways to be unreadable: not JSON at all, valid JSON with a list at the top, and the
    // right shape with text where the score should be a number.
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
            // rfind() with position 0 can match only at the start, so this is a prefix test; what
            // follows the dash is left open.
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
        // Unlike a file that cannot be opened, a damaged one does not stop the run from keeping
        // scores: once it is out of the way, 5 is stored and the old content stays in the copy.
        EXPECT_EQ(services.storedScores(), (Scores{{"leaderboard.basic", 5}}));
        EXPECT_EQ(readText(aside[0]), content) << "the set-aside file stays as it was";
    }
}

}  // namespace

// Two runs sharing the data folder, and a link someone put at the writers' old temporary name:
// each run's best reaches the file, and the file the link points at is left alone.
TEST_F(ServicesTest, RunsSharingTheFolderKeepEachOthersBestAndNoLinkIsWrittenThrough) {
    writeText(dir / "notes.txt", "mine");
    std::filesystem::create_symlink(dir / "notes.txt", dir / "leaderboard.json.tmp");
    GameServices other;
    other.initialize(dir.path());
    signIn();
    other.signIn();
    other.flush();
    services.submitScore("leaderboard.basic", 6);
    other.submitScore("leaderboard.basic", 4);  // lower: the board keeps 6
    other.submitScore("leaderboard.other", 2);
    services.submitScore("leaderboard.third", 1);
    services.flush();
    other.flush();
    EXPECT_EQ(services.storedScores(),
              (Scores{{"leaderboard.basic", 6}, {"leaderboard.other", 2}, {"leaderboard.third", 1}}));
    EXPECT_EQ("mine", readText(dir / "notes.txt"));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / "leaderboard.json")));
}

// A leaderboard file that holds more than the scores (written by hand or a later version): a
// new best is stored, and the file as it was is kept beside it first.
TEST_F(ServicesTest, AFileHoldingMoreThanScoresIsKeptBeforeItIsReplaced) {
    const std::string original = "{\"scores\": {\"leaderboard.basic\": 3}, \"player\": \"me\"}";
    writeText(dir / "leaderboard.json", original);
    signIn();
    services.submitScore("leaderboard.basic", 2);  // not a best: the file stays as it is
    services.flush();
    EXPECT_EQ(original, readText(dir / "leaderboard.json"));
    services.submitScore("leaderboard.basic", 5);
    services.flush();
    EXPECT_EQ(services.storedScores(), (Scores{{"leaderboard.basic", 5}}));
    std::vector<std::string> copies;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        if (e.path().filename().string().starts_with("leaderboard.json.corrupt-")) copies.push_back(readText(e.path()));
    }
    EXPECT_EQ(copies, std::vector<std::string>{original});
}
