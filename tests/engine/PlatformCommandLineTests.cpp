// The program's command line: help, version, the app's own flags, and bad flags.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ResourceRoot.h"
#include "PlatformTestSupport.h"
#include "eng/Application.h"
#include "eng/Engine.h"
#include "eng/Log.h"

using namespace eng;
using namespace platform_test;

namespace {

// Launches nothing: every run here must end before the launch.
class NoLaunchApp : public Application {
public:
    // Stays false when a run stops at its arguments, which is how the tests tell a refused or
    // purely informational command line from one that got as far as the launch.
    bool launched = false;
    std::vector<std::string> flags;
    // Returning false reports a failed launch, which runWithArgs is expected to turn into status
    // 1.
    bool onLaunched() override {
        launched = true;
        return false;
    }
    // Pairs a flag with its help text; the help test looks for both strings in the output.
    std::vector<std::pair<std::string, std::string>> extraFlags() const override {
        return {{"--offline", "sign-in always fails"}};
    }
    void onExtraFlag(const std::string& flag) override { flags.push_back(flag); }
};

struct Output {
    int status;
    std::string out, err;
};

// Runs the command line in-process with both streams captured. runWithArgs puts the program name
// and a default --res-root in front, so a flag that ends `args` is still last and has no value
// after it.
Output run(NoLaunchApp& app, std::vector<std::string> args) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = runWithArgs(app, std::move(args), "9.8.7");
    // GoogleTest allows one capture per stream at a time, so both must be collected here before
    // the next run can start its own.
    std::string err = testing::internal::GetCapturedStderr();
    return {status, testing::internal::GetCapturedStdout(), err};
}

TEST(PlatformCommandLine, HelpListsEveryFlagAndTheAppsOwn) {
    NoLaunchApp app;
    Output o = run(app, {"--help"});
    EXPECT_EQ(o.status, 0);
    for (const char* flag : {"--window WxH", "--headless", "--script FILE", "--frames N", "--lang CODE",
                             "--data-dir DIR", "--res-root DIR", "--seed N", "--first-frame-fd FD", "--help", "--version",
                             "--offline", "sign-in always fails"}) {
        EXPECT_NE(o.out.find(flag), std::string::npos) << flag << " missing from:\n" << o.out;
    }
    EXPECT_FALSE(app.launched);
}

TEST(PlatformCommandLine, VersionPrintsTheVersion) {
    NoLaunchApp app;
    Output o = run(app, {"--version"});
    EXPECT_EQ(o.status, 0);
    // Compares the whole of stdout, so a stray extra line fails too.
    EXPECT_EQ(o.out, "isopath 9.8.7\n");
    EXPECT_FALSE(app.launched);
}

TEST(PlatformCommandLine, BadFlagsPrintTheUsageAndExitWithTwo) {
    // Exists but has no res/ inside, which serves the last two cases: a path below it that is
    // missing, and the folder itself.
    TempFolder dir;
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"level7"}, "unknown option 'level7'"},
        {{"--window"}, "--window needs a value"},
        {{"--window", "360"}, "bad value '360' for --window"},
        {{"--window", "0x640"}, "bad value '0x640'"},
        {{"--window", "-360x640"}, "bad value"},
        {{"--window=360x640x2"}, "bad value"},
        {{"--frames", "-1"}, "bad value '-1' for --frames"},
        {{"--frames", "ten"}, "bad value"},
        {{"--seed", "1.5"}, "bad value '1.5' for --seed"},
        {{"--first-frame-fd", "-3"}, "bad value '-3' for --first-frame-fd"},
        {{"--first-frame-fd"}, "--first-frame-fd needs a value"},
        {{"--lang", "k"}, "bad value 'k' for --lang"},
        {{"--lang", "ko KR"}, "bad value"},
        {{"--lang", "ko_KR."}, "bad value 'ko_KR.' for --lang"},
        {{"--lang", "ko_KR@"}, "bad value"},
        {{"--lang", "ko_"}, "bad value"},
        {{"--lang", "ko_KR@latin.UTF-8"}, "bad value"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--res-root", dir / "nowhere"}, "--res-root: no such folder"},
        {{"--res-root", dir.path()}, "holds no res/ folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        // A fresh app per case, so `launched` starts out false again.
        NoLaunchApp app;
        Output o = run(app, c.args);
        // Status 2 marks a bad command line, as distinct from 1 for a launch that failed.
        EXPECT_EQ(o.status, 2);
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        EXPECT_NE(o.err.find("Usage: isopath"), std::string::npos);
        EXPECT_FALSE(app.launched);
    }
}

TEST(PlatformCommandLine, AppFlagsReachTheAppAndAFailedLaunchIsStatusOne) {
    TempFolder dir;
    NoLaunchApp app;
    setLogToStderr(false);
    // Mixes the two spellings of a value, "--frames=3" and "--seed 42".
    int status = runWithArgs(app, {"--headless", "--offline", "--frames=3", "--data-dir", dir / "data",
                                   "--lang=ko", "--seed", "42"});
    setLogToStderr(true);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(app.launched);
    // The engine's own flags are not handed on to the app.
    EXPECT_EQ(app.flags, std::vector<std::string>{"--offline"});
}

// The run's settings: data folder made and used, language and headless passed on.
class SettingsProbeApp : public Application {
public:
    std::string language, settingsFile;
    bool headless = false;
    // Copies the settings out while the engine is running, so the tests can compare them once
    // runWithArgs has returned.
    bool onLaunched() override {
        Engine& e = Engine::get();
        language = e.platform().deviceLanguage();
        headless = e.platform().isHeadless();
        settingsFile = e.settings().filePath();
        // The tests using this app pass no --frames limit, so this request is what ends the run
        // after a successful launch.
        e.platform().endRun();
        return true;
    }
};

TEST(PlatformCommandLine, TheDataFolderDefaultsToXdgDataHomeAndIsCreated) {
    TempFolder dir;
    // Declared after `dir`, so the old value is put back before the temporary folder object is
    // destroyed.
    ScopedEnv xdg("XDG_DATA_HOME", dir.path().c_str());
    SettingsProbeApp app;
    // Passes no --data-dir, which would take the place of the default under test.
    ASSERT_EQ(runWithArgs(app, {"--headless", "--lang", "ko_KR"}), 0);
    EXPECT_EQ(app.language, "ko");
    EXPECT_TRUE(app.headless);
    EXPECT_EQ(std::filesystem::path(app.settingsFile).parent_path(), std::filesystem::path(dir / "isopath"));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "isopath"));
}

// The system's own locale names, as LANG holds them, are accepted whole.
TEST(PlatformCommandLine, LanguageCodesMayCarryARegionCodesetAndModifier) {
    struct Case {
        const char* code;
        const char* language;
    } cases[] = {
        {"ko_KR.UTF-8", "ko"}, {"ko_KR@dict", "ko"}, {"ko.UTF-8", "ko"}, {"sr_RS.UTF-8@latin", "sr"},
        {"zh-Hant", "zh"},     {"pt_BR", "pt"},      {"EN", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        TempFolder dir;
        SettingsProbeApp app;
        ASSERT_EQ(runWithArgs(app, {"--headless", "--data-dir", dir / "data", "--lang", c.code}), 0);
        EXPECT_EQ(app.language, c.language);
    }
}

}  // namespace

// A build folder holds res/ beside the program; an installed copy keeps it in share/isopath.
TEST(PlatformResourceRoot, FoundBesideTheProgramOrInTheInstalledLayout) {
    struct Case {
        const char* name;
        std::vector<std::string> folders;  // made below the temporary folder
        const char* program;               // the program's folder, relative to it
        const char* expected;              // relative to it; nullptr: not found
    };
    const Case cases[] = {
        {"build folder", {"build/res"}, "build", "build"},
        {"installed", {"usr/libexec/isopath", "usr/share/isopath/res"}, "usr/libexec/isopath", "usr/share/isopath"},
        {"installed in bin", {"local/bin", "local/share/isopath/res"}, "local/bin", "local/share/isopath"},
        {"build folder wins over an install beside it", {"x/bin/res", "x/share/isopath/res"}, "x/bin", "x/bin"},
        {"no res/ anywhere", {"bare/bin", "bare/share/isopath"}, "bare/bin", nullptr},
        {"res is a file", {"odd/bin"}, "odd/bin", nullptr},
    };
    // Shared by all the cases, which stay apart because each builds under its own top folder.
    TempFolder dir;
    // Also creates odd/bin, and makes res a plain file there: a matching name alone must not count
    // as a resource folder.
    writeText(dir / "odd/bin/res", "not a folder");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& f : c.folders) std::filesystem::create_directories(dir / f);
        // The result is the folder that holds res/, not res/ itself: "usr/libexec/isopath" leads
        // to "usr/share/isopath".
        const std::string found = findResourceRoot(dir / c.program);
        // An empty string stands for not found.
        EXPECT_EQ(found, c.expected ? dir / c.expected : std::string());
    }
    EXPECT_EQ(findResourceRoot(""), "");
}
