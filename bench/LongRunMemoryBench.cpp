// Peak memory of a long headless run beside a short one: the game, as a separate process, walks
// from the title to the level list to level 1's board, a third of the frames on each. The long
// run should stay within 30 MB of the short one; a driver that queues the work of frames that are
// never presented grows without bound instead.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr long kReferenceFrames = 600;
constexpr long kLongFrames = 20000;
constexpr double kBudgetMB = 30.0;
// At 320 x 480: the title's start tile, then level 1's button on the level list (each tap is two
// frames).
constexpr const char* kTapStart = "tap 160 241";
constexpr const char* kTapLevelOne = "tap 300 188";
constexpr long kTapFrames = 2;

std::string walkScript(long frames) {
    const long third = frames / 3;
    const long rest = frames - 2 * third - 2 * kTapFrames;
    return "frames " + std::to_string(third) + "\n" + kTapStart + "\nframes " + std::to_string(third) +
           "\n" + kTapLevelOne + "\nframes " + std::to_string(rest) + "\nquit\n";
}

// The peak resident memory of one run of the game over `frames` frames, in MB; negative when
// the game could not run or failed.
double peakMegabytes(long frames) {
    char pattern[] = "/tmp/isopath-soak-XXXXXX";
    if (!::mkdtemp(pattern)) return -1;
    const std::string folder = pattern;
    const std::string script = folder + "/walk.txt";
    std::ofstream(script) << walkScript(frames);

    std::vector<std::string> args = {ISOPATH_BUILD_DIR "/isopath", "--headless", "--window", "320x480",
                                     "--lang", "en", "--data-dir", folder + "/data", "--script", script};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    int spawned = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);

    double peak = -1;
    int status = 0;
    struct rusage usage {};
    if (spawned == 0 && ::wait4(child, &status, 0, &usage) == child && WIFEXITED(status) &&
        WEXITSTATUS(status) == 0) {
        peak = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    }
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return peak;
}

void BM_LongRunPeakMemory(benchmark::State& state) {
    double reference = -1, peak = -1;
    for (auto _ : state) {
        reference = peakMegabytes(kReferenceFrames);
        peak = peakMegabytes(kLongFrames);
    }
    if (reference < 0 || peak < 0) {
        state.SkipWithError("the game did not run to the end of its script");
        return;
    }
    state.counters["frames"] = static_cast<double>(kLongFrames);
    state.counters["peak_MB"] = peak;
    state.counters["ref_600_frames_MB"] = reference;
    state.counters["growth_MB"] = peak - reference;
    state.counters["budget_MB"] = kBudgetMB;
}
BENCHMARK(BM_LongRunPeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
