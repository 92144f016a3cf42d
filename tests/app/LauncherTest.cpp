// The `isopath` launcher as a program: what the game it starts receives, and what it says when
// there is no game to start. A copy of the launcher runs in a temporary folder beside a stand-in
// game that prints its environment and arguments.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "TempFolder.h"

// POSIX leaves the declaration of this variable to the program that uses it.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using test_support::TempFolder;

const std::string kLauncher = ISOPATH_BUILD_DIR "/isopath";
constexpr const char* kTunables = "GLIBC_TUNABLES";
constexpr int kExitCannotStart = 127;

// Prints what the launcher handed over, one line each, arguments in brackets.
constexpr const char* kStandInGame = R"(#!/bin/sh
echo "tunables=${GLIBC_TUNABLES-<unset>}"
for argument in "$@"; do echo "[$argument]"; done
)";

enum class Layout { BuildFolder, Installed };

struct LauncherRun {
    // Stays -1 when the program could not be spawned.
    int status = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened reads as an empty string, so a run that wrote nothing and a run
// that never started look alike here; the status tells them apart.
std::string readText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Copies the launcher to `folder`/`relative` and returns its path.
std::string placeLauncher(const TempFolder& folder, const std::string& relative) {
    const fs::path copy = folder / relative;
    fs::create_directories(copy.parent_path());
    // Throws if the target exists, as no overwrite option is given, so each case needs a fresh
    // folder.
    fs::copy_file(kLauncher, copy);
    fs::permissions(copy, fs::perms::owner_all);
    return copy;
}

void placeGame(const std::string& path, fs::perms mode) {
    fs::create_directories(fs::path(path).parent_path());
    // The unnamed stream is flushed and closed at the end of this statement. The script is
    // therefore complete, and no longer open for writing, by the time the launcher tries to
    // execute it.
    std::ofstream(path) << kStandInGame;
    fs::permissions(path, mode);
}

// Runs `program` with `arguments` and the test's environment, GLIBC_TUNABLES replaced by
// `tunables` (unset when empty).
LauncherRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
               const std::optional<std::string>& tunables, const TempFolder& folder) {
    std::vector<std::string> environment;
    for (char** variable = environ; *variable; ++variable) {
        // The "=" is part of the prefix, so a variable whose name merely begins with the same
        // letters is kept. The old entry has to go, or the child could receive the name twice.
        if (!std::string_view(*variable).starts_with(std::string(kTunables) + "=")) environment.emplace_back(*variable);
    }
    // An optional that holds "" still adds "GLIBC_TUNABLES=", which is set but empty; only nullopt
    // leaves the variable unset.
    if (tunables) environment.push_back(std::string(kTunables) + "=" + *tunables);
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // Builds the null-terminated pointer array that exec-style calls expect. The pointers lead
    // into the given strings, so the vector must outlive the array and must not change while it is
    // in use.
    auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> list;
        for (std::string& s : strings) list.push_back(s.data());
        list.push_back(nullptr);
        return list;
    };
    std::vector<char*> argv = pointers(words);
    std::vector<char*> envp = pointers(environment);

    const std::string outPath = folder / "out.txt";
    const std::string errPath = folder / "err.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output goes to files rather than pipes, so the child cannot block on a full pipe while the
    // parent sits in waitpid.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    LauncherRun run;
    pid_t pid = 0;
    // Returns an error number instead of setting errno, with 0 for success. The path is used as
    // given, without a search through PATH.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal has no exit code and is reported as -1, like a failed spawn.
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    // Read only after the wait, when the child has finished writing.
    run.out = readText(outPath);
    run.err = readText(errPath);
    return run;
}

TEST(Launcher, GameGetsTheHugePageTuningUnlessTheUserSetOneAndItsArgumentsUnchanged) {
    struct Case {
        const char* name;
        Layout layout;
        std::optional<std::string> tunables;  // the user's own; nullopt: unset
        std::vector<std::string> arguments;
        const char* expected;  // what the stand-in game prints
    };
    const Case cases[] = {
        {"unset, build folder", Layout::BuildFolder, std::nullopt,
         {"--headless", "two words", "", "--window", "360x640"},
         "tunables=glibc.malloc.hugetlb=1\n[--headless]\n[two words]\n[]\n[--window]\n[360x640]\n"},
        {"unset, installed", Layout::Installed, std::nullopt, {"--version"},
         "tunables=glibc.malloc.hugetlb=1\n[--version]\n"},
        {"the user's own", Layout::BuildFolder, "glibc.malloc.hugetlb=0:glibc.malloc.arena_max=2", {},
         "tunables=glibc.malloc.hugetlb=0:glibc.malloc.arena_max=2\n"},
        {"set but empty", Layout::Installed, "", {" ", "--lang=ko"}, "tunables=\n[ ]\n[--lang=ko]\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder("launcher");
        const bool installed = c.layout == Layout::Installed;
        const std::string launcher = placeLauncher(folder, installed ? "usr/bin/isopath" : "build/isopath");
        // In the build folder the game lies beside the launcher; once installed it is in
        // ../libexec/isopath, seen from the launcher's own folder.
        placeGame(folder / (installed ? "usr/libexec/isopath/isopath-game" : "build/isopath-game"),
                  fs::perms::owner_all);
        const LauncherRun run = runProgram(launcher, c.arguments, c.tunables, folder);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, c.expected);
        EXPECT_EQ(run.err, "");
    }
}

// With no game at all, the message must name both places, the launcher's folder and
// ../libexec/isopath. With a file that is there but has no execute permission, it must name that
// file and give the permission error. 127 is also the status a shell returns for a command it
// cannot find.
TEST(Launcher, WithoutAGameToStartExits127NamingWhereItLooked) {
    struct Case {
        const char* name;
        std::optional<fs::perms> game;  // the mode of build/isopath-game; nullopt: none there
        std::vector<std::string> named;  // in the message
    };
    const Case cases[] = {
        {"no game", std::nullopt,
         {"build/isopath-game", "build/../libexec/isopath/isopath-game", "No such file or directory"}},
        {"not executable", fs::perms::owner_read | fs::perms::owner_write,
         {"build/isopath-game", "Permission denied"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder("launcher");
        const std::string launcher = placeLauncher(folder, "build/isopath");
        if (c.game) placeGame(folder / "build/isopath-game", *c.game);
        const LauncherRun run = runProgram(launcher, {"--version"}, std::nullopt, folder);
        EXPECT_EQ(run.status, kExitCannotStart);
        EXPECT_EQ(run.out, "");
        // Exactly one newline: the whole explanation has to fit on a single line.
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        for (const std::string& word : c.named) {
            EXPECT_NE(run.err.find(word), std::string::npos) << word << " not in: " << run.err;
        }
    }
}

}  // namespace
