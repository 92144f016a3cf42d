// Start-up and peak memory, each measured on a fresh process.
//
// BM_StartUp: `isopath --headless --frames 1` from exec to exit (the launch, the first frame and
// the shut-down), beside the anchor program's own start (`isopath_anchor`: SDL_Renderer, one
// picture, one frame of 80 sprites). Counters: game_ms and anchor_ms (medians), ratio.
//
// BM_PeakMemory: the benchmark program runs itself as a child that launches the game headless,
// opens the level selection, plays the biggest board (level 113) home with real touches and waits
// for its popup; the figure is the child's peak resident set (peak_mb, the child's own VmHWM: a
// spawned process's rusage also counts its parent's pages), beside the anchor program's peak when
// it draws one frame at the same size (anchor_peak_mb) and their ratio. anchor_pictures_peak_mb:
// the anchor's peak when it also holds textures as large as the pictures a board's frame must
// hold, the first atlas page of the resolution folder the game chose and the background the
// board shows (their sizes read from the built files the child names), and pictures_ratio =
// peak_mb / anchor_pictures_peak_mb.
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "BackGroundLayer.h"
#include "BenchGame.h"
#include "LevelManager.h"
#include "anchor/PeakMemory.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kStartRuns = 7;
constexpr int kBiggestLevel = 113;
constexpr const char* kChildVariable = "ISOPATH_BENCH_MEMORY_CHILD";

long readNumber(const std::string& path) {
    std::ifstream in(path);
    long value = 0;
    in >> value;
    return value;
}

// What the walk's child reports: its peak and the files of the pictures its board's frame holds.
struct ChildReport {
    long peakKilobytes = 0;
    std::string atlasIndex, background;
};

ChildReport readChildReport(const std::string& path) {
    ChildReport report;
    std::ifstream in(path);
    std::string peak;
    if (std::getline(in, peak) && std::getline(in, report.atlasIndex) && std::getline(in, report.background))
        report.peakKilobytes = std::atol(peak.c_str());
    return report;
}

// The first page's size from an atlas index ("pages": [{"file", "width", "height"}, ...]).
std::optional<std::string> firstPageSize(const std::string& atlasIndex) {
    std::ifstream in(atlasIndex);
    const nlohmann::json index = nlohmann::json::parse(in, nullptr, false);
    if (index.is_discarded() || !index.contains("pages") || !index["pages"].is_array() || index["pages"].empty())
        return std::nullopt;
    const nlohmann::json& page = index["pages"][0];
    if (!page.value("width", 0) || !page.value("height", 0)) return std::nullopt;
    return std::to_string(page.value("width", 0)) + "x" + std::to_string(page.value("height", 0));
}

std::optional<std::string> pictureSize(const std::string& file) {
    SDL_Surface* picture = IMG_Load(file.c_str());
    if (!picture) return std::nullopt;
    const std::string size = std::to_string(picture->w) + "x" + std::to_string(picture->h);
    SDL_FreeSurface(picture);
    return size;
}

struct Run {
    double millis = 0;
    bool ok = false;
};

// Runs the program to its end; its wall time.
Run runProcess(const std::vector<std::string>& args, char** env = environ) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    pid_t pid = 0;
    const auto start = Clock::now();
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid) {
            run.millis = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

std::string sizeArg(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

void BM_StartUp(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const std::string data = (std::filesystem::temp_directory_path() / ("isopath-startbench-" + std::to_string(getpid()))).string();
    std::vector<double> game, anchorTimes;
    for (auto _ : state) {
        for (int i = 0; i < kStartRuns; ++i) {
            Run g = runProcess({ISOPATH_BUILD_DIR "/isopath", "--headless", "--window", sizeArg(w, h), "--frames", "1",
                                "--data-dir", data});
            Run a = runProcess({ISOPATH_BUILD_DIR "/bench/isopath_anchor", sizeArg(w, h), "80"});
            if (!g.ok || !a.ok) {
                state.SkipWithError("the game or the anchor did not run");
                break;
            }
            game.push_back(g.millis);
            anchorTimes.push_back(a.millis);
        }
        state.SetIterationTime(median(game) / 1000.0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    state.counters["game_ms"] = median(game);
    state.counters["anchor_ms"] = median(anchorTimes);
    if (median(anchorTimes) > 0) state.counters["ratio"] = median(game) / median(anchorTimes);
}
BENCHMARK(BM_StartUp)->Args({360, 640})->Args({1536, 2048})->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The child: the walk to the popup; exit status 0 when the popup came.
int walkToPopup(int w, int h) {
    bench::BenchGame game(w, h, 3);
    if (!game.launched()) return 1;
    game.step(270, true);
    if (!game.openLevelList(kBiggestLevel - 1, true) || !game.openBoard(kBiggestLevel, true)) return 1;
    game.solveBoard(true);
    if (!game.waitFor("CLEAR_LEVEL_DONE", 1800, true)) return 1;
    game.step(30, true);
    if (!game.controller()->getClearLevelLayer()) return 1;
    const BackGroundLayer* background = game.controller()->getBackGroundLayer();
    if (!background || background->getBasePictures().empty()) return 1;
    const eng::Texture* shown = background->getBasePictures().back()->getTexture();
    // The atlas index the game's own search finds first: its resolution folder's.
    std::ofstream(std::getenv(kChildVariable)) << anchor::ownPeakKilobytes() << "\n"
                                               << game.engine().files().fullPathFor("atlas.json") << "\n"
                                               << (shown ? shown->getPath() : "") << "\n";
    return 0;
}

void BM_PeakMemory(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    if (const char* child = std::getenv(kChildVariable)) {
        (void)child;
        std::exit(walkToPopup(w, h));
    }
    const std::string peakFile = (std::filesystem::temp_directory_path() /
                                  ("isopath-peak-" + std::to_string(getpid()) + ".txt")).string();
    std::vector<std::string> envStrings;
    for (char** e = environ; *e; ++e) envStrings.push_back(*e);
    envStrings.push_back(std::string(kChildVariable) + "=" + peakFile);
    std::vector<char*> env;
    for (std::string& s : envStrings) env.push_back(s.data());
    env.push_back(nullptr);
    Run run;
    for (auto _ : state) {
        run = runProcess({"/proc/self/exe", "--benchmark_filter=^BM_PeakMemory/" + std::to_string(w) + "/" +
                                                std::to_string(h) + "/"},
                         env.data());
        state.SetIterationTime(run.millis / 1000.0);
    }
    const ChildReport report = readChildReport(peakFile);
    const long peak = report.peakKilobytes;
    Run anchorRun = runProcess({ISOPATH_BUILD_DIR "/bench/isopath_anchor", sizeArg(w, h), "80", peakFile});
    const long anchorPeak = readNumber(peakFile);
    const std::optional<std::string> page = firstPageSize(report.atlasIndex);
    const std::optional<std::string> picture = pictureSize(report.background);
    Run picturesRun;
    if (page && picture)
        picturesRun = runProcess({ISOPATH_BUILD_DIR "/bench/isopath_anchor", sizeArg(w, h), "80", peakFile,
                                  "--textures", *page + "," + *picture});
    const long picturesPeak = readNumber(peakFile);
    std::filesystem::remove(peakFile);
    if (!run.ok || !anchorRun.ok) {
        state.SkipWithError("the walk to the level-clear popup or the anchor did not finish");
        return;
    }
    if (!picturesRun.ok) {
        state.SkipWithError("the anchor holding the board's pictures did not run (atlas index or background unreadable)");
        return;
    }
    state.SetLabel("anchor's textures " + *page + "," + *picture);
    state.counters["peak_mb"] = static_cast<double>(peak) / 1024.0;
    state.counters["anchor_peak_mb"] = static_cast<double>(anchorPeak) / 1024.0;
    if (anchorPeak > 0) state.counters["ratio"] = static_cast<double>(peak) / static_cast<double>(anchorPeak);
    state.counters["anchor_pictures_peak_mb"] = static_cast<double>(picturesPeak) / 1024.0;
    if (picturesPeak > 0)
        state.counters["pictures_ratio"] = static_cast<double>(peak) / static_cast<double>(picturesPeak);
}
BENCHMARK(BM_PeakMemory)->Args({360, 640})->Args({1536, 2048})->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
