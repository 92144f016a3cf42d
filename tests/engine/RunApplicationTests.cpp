// The run around the game: the data folder (unreachable, shared with a second instance, left
// with temporary files by a killed run) and a window asked for where there is no display.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "eng/Application.h"
#include "eng/Engine.h"
#include "eng/Log.h"

using namespace eng;
using namespace platform_test;
namespace fs = std::filesystem;

namespace {

constexpr const char* kSavedLevelKey = "VOLUME_MUSIC";

// Reads the saved level at launch, writes `write` over it when set, and ends the run.
class ProgressApp : public Application {
public:
    bool launched = false;
    int found = -1;
    int write = 0;
    bool onLaunched() override {
        launched = true;
        Settings& settings = Engine::get().settings();
        found = settings.getInt(kSavedLevelKey, 0);
        if (write != 0) settings.setInt(kSavedLevelKey, write);
        Engine::get().platform().endRun();
        return true;
    }
};

// Another running instance of the game, as far as the data folder can tell: it holds the lock.
class OtherInstance {
public:
    explicit OtherInstance(const std::string& folder)
        : fd_(::open((folder + "/instance.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644)) {
        EXPECT_GE(fd_, 0);
        EXPECT_EQ(0, ::flock(fd_, LOCK_EX | LOCK_NB));
    }
    ~OtherInstance() { ::close(fd_); }
    OtherInstance(const OtherInstance&) = delete;
    OtherInstance& operator=(const OtherInstance&) = delete;

private:
    int fd_;
};

class RunApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearLog();
        setLogToStderr(false);
    }
    void TearDown() override { setLogToStderr(true); }

    int runHeadless(ProgressApp& app, const std::string& folder) {
        return runWithArgs(app, {"--headless", "--frames=2", "--data-dir", folder});
    }
    bool logHas(const std::string& part) const {
        for (const std::string& line : logHistory()) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }
    std::string savedLevelInFile(const std::string& folder) const {
        std::string text = readText(folder + "/settings.xml");
        size_t at = text.find(std::string("key=\"") + kSavedLevelKey + "\"");
        if (at == std::string::npos) return "";
        size_t start = text.find('>', at) + 1;
        return text.substr(start, text.find('<', start) - start);
    }
    TempFolder dir;
};

}  // namespace

// The system refuses the folder: the run says progress will not be saved, and plays on.
TEST_F(RunApplicationTest, AFolderTheSystemCannotReachLeavesTheRunWithoutSaving) {
    fs::create_symlink(dir / "loop", dir / "loop");
    writeText(dir / "file", "not a folder");
    struct Case {
        const char* what;
        std::string dataDir;  // empty: none given, XDG_DATA_HOME is used
        const char* xdg;
    };
    const std::string loop = dir / "loop";
    const Case cases[] = {
        {"--data-dir inside a loop of links", dir / "loop/data", nullptr},
        {"--data-dir is the loop itself", loop, nullptr},
        {"XDG_DATA_HOME is a loop of links", "", loop.c_str()},
        {"--data-dir under a file", dir / "file/data", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearLog();
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ProgressApp app;
        app.write = 3;
        std::vector<std::string> args = {"--headless", "--frames=2"};
        if (!c.dataDir.empty()) args.insert(args.end(), {"--data-dir", c.dataDir});
        EXPECT_EQ(0, runWithArgs(app, args));
        EXPECT_TRUE(app.launched);
        EXPECT_TRUE(logHas("progress will not be saved"));
    }
}

// Two instances on one folder: the first owns it; the second reads the progress, plays, saves
// nothing and says so. Without the lock the second's last write would undo the first's.
TEST_F(RunApplicationTest, ASecondInstanceReadsTheProgressButNeverSavesIt) {
    const std::string folder = dir / "data";
    ProgressApp first;
    first.write = 5;
    ASSERT_EQ(0, runHeadless(first, folder));
    ASSERT_EQ("5", savedLevelInFile(folder));
    {
        OtherInstance running(folder);
        clearLog();
        ProgressApp second;
        second.write = 6;
        ASSERT_EQ(0, runHeadless(second, folder));
        EXPECT_EQ(5, second.found) << "the progress is read";
        EXPECT_EQ("5", savedLevelInFile(folder)) << "and never written";
        EXPECT_TRUE(logHas("Another instance of the game is using the data folder " + folder));
        EXPECT_TRUE(logHas("plays without saving"));
    }
    ProgressApp alone;  // once the other has ended, the next start owns the folder again
    alone.write = 7;
    ASSERT_EQ(0, runHeadless(alone, folder));
    EXPECT_EQ(5, alone.found);
    EXPECT_EQ("7", savedLevelInFile(folder));
}

// Temporary files of writes cut short by a kill are removed at the next start, by the instance
// that owns the folder only, and nothing but the game's own temporary names is touched.
TEST_F(RunApplicationTest, StaleTemporaryFilesAreRemovedAtStartUpByTheOwner) {
    const std::string folder = dir / "data";
    const std::vector<std::string> stale = {"settings.xml.tmp", "leaderboard.json.tmp"};
    const std::vector<std::string> others = {"notes.tmp", "settings.xml.tmp.mine", "settings.tmp"};
    for (const std::string& name : stale) writeText(folder + "/" + name, "<settings><entr");
    for (const std::string& name : others) writeText(folder + "/" + name, "mine");
    {
        OtherInstance running(folder);
        ProgressApp second;
        ASSERT_EQ(0, runHeadless(second, folder));
        for (const std::string& name : stale) EXPECT_TRUE(fs::exists(folder + "/" + name)) << name << " may be in use";
    }
    ProgressApp owner;
    ASSERT_EQ(0, runHeadless(owner, folder));
    for (const std::string& name : stale) EXPECT_FALSE(fs::exists(folder + "/" + name)) << name;
    for (const std::string& name : others) EXPECT_EQ("mine", readText(folder + "/" + name)) << name;
}

// Without a display SDL would quietly draw into an offscreen surface that nobody sees.
TEST_F(RunApplicationTest, AWindowWithoutADisplayIsRefusedWithTheHeadlessHint) {
    ScopedEnv display("DISPLAY", nullptr);
    ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    {
        ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
        ProgressApp app;
        EXPECT_EQ(1, runWithArgs(app, {"--frames=2", "--data-dir", dir / "data"}));
        EXPECT_FALSE(app.launched);
        EXPECT_TRUE(logHas("--headless"));
    }
    // A driver the caller names is their own choice.
    ScopedEnv driver("SDL_VIDEODRIVER", "offscreen");
    ProgressApp app;
    EXPECT_EQ(0, runWithArgs(app, {"--frames=2", "--data-dir", dir / "data"}));
    EXPECT_TRUE(app.launched);
}

// A video system that draws no GL surface (SDL's dummy driver): the run has no view and ends with
// status 1, after the launch.
TEST_F(RunApplicationTest, ARunWithoutAViewEndsWithStatusOne) {
    struct LaunchOnly : Application {
        bool onLaunched() override { return true; }
    };
    ScopedEnv driver("SDL_VIDEODRIVER", "dummy");
    LaunchOnly app;
    EXPECT_EQ(1, runWithArgs(app, {"--frames=2", "--data-dir", dir / "data"}));
    EXPECT_TRUE(logHas("Could not create the view"));
}
