// The run around the game: the data folder (unreachable, shared with another instance, left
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
    Settings::SaveProblem problem = Settings::SaveProblem::None;
    bool onLaunched() override {
        launched = true;
        Settings& settings = Engine::get().settings();
        found = settings.getInt(kSavedLevelKey, 0);
        if (write != 0) settings.setInt(kSavedLevelKey, write);
        problem = settings.lastSaveProblem();
        Engine::get().platform().endRun();
        return true;
    }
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

// The system refuses the folder: the run says progress will not be saved, plays on, and every
// write says that it failed.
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
        EXPECT_NE(Settings::SaveProblem::None, app.problem) << "the game is told that the write failed";
    }
}

// Every run saves, also beside another instance (the stores merge with the disk at every save),
// and each clears the temporary files of killed writes at start-up.
TEST_F(RunApplicationTest, EveryInstanceSavesAndTemporaryFilesOfKilledWritesAreRemoved) {
    const std::string folder = dir / "data";
    const std::vector<std::string> stale = {"settings.xml.tmp", "settings.xml.tmp-Zz09aB", "leaderboard.json.tmp-Zz09aB"};
    const std::vector<std::string> others = {"notes.tmp", "settings.xml.tmp.mine", "settings.tmp"};
    for (const std::string& name : stale) writeText(folder + "/" + name, "<settings><entr");
    for (const std::string& name : others) writeText(folder + "/" + name, "mine");
    ProgressApp first;
    first.write = 5;
    ASSERT_EQ(0, runHeadless(first, folder));
    EXPECT_EQ("5", savedLevelInFile(folder));
    for (const std::string& name : stale) EXPECT_FALSE(fs::exists(folder + "/" + name)) << name;
    for (const std::string& name : others) EXPECT_EQ("mine", readText(folder + "/" + name)) << name;

    // An old instance lock held by a running copy of an older build changes nothing.
    const int old = ::open((folder + "/instance.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(old, 0);
    ASSERT_EQ(0, ::flock(old, LOCK_EX | LOCK_NB));
    ProgressApp second;
    second.write = 6;
    ASSERT_EQ(0, runHeadless(second, folder));
    ::close(old);
    EXPECT_EQ(5, second.found);
    EXPECT_EQ("6", savedLevelInFile(folder));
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
