// BM_ScreenCpu/SCREEN/THREADS: what a frame of the game's own screens costs the machine, the
// whole process over every thread (the rasteriser's included): utime + stime of the running game
// program from /proc/PID/stat over a run of frames, per frame, beside the anchor program
// (`isopath_anchor --serve`: SDL_Renderer drawing as many sprites as the game's frame has quads,
// over the same opaque full-screen background picture) measured the same way. The launcher a
// player starts is driven by its script to the screen (the title; board 105) at 360x640; then
// game and anchor take turns, kFrames frames each, kPairs times in each of kLaunches launches, so
// the machine's load falls on both alike. Both finish every frame (the headless game does). With
// THREADS 1 both run with one rasteriser thread (LP_NUM_THREADS=0), else with the driver's
// default. Counters: game_ms and anchor_ms (CPU ms per frame, medians), ratio (the median of the
// pairs' ratios) with ratio_min and ratio_max, target_ratio; quads and drawCalls of the game's frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "GamePrograms.h"

namespace {

constexpr int kWidth = 360, kHeight = 640;
constexpr long kFrames = 300;
constexpr long kWarmFrames = 60;
constexpr int kPairs = 8;
constexpr int kLaunches = 2;
constexpr double kTargetRatio = 1.0;
constexpr int kBoardLevel = 105;
const std::string kAnchor = ISOPATH_BUILD_DIR "/bench/isopath_anchor";

enum class Screen { Title, Board };

bool reach(bench::GameDriver& game, Screen screen) {
    return screen == Screen::Title ? game.toTitle() : game.toBoard(kBoardLevel);
}

// The full-screen background the dump shows on top: the last shown picture of the background layer.
std::optional<std::string> backgroundFile(const bench::Json& state) {
    std::optional<std::string> file;
    const bench::Json* layer = bench::findNode(state["scene"], [](const bench::Json& n) { return n.value("type", "") == "BackGroundLayer"; });
    if (!layer) return file;
    bench::findNode(*layer, [&](const bench::Json& n) {
        const std::string name = n.value("texture", "");
        if (name.rfind("bg_", 0) == 0 && n.value("visible", false) && n.value("opacity", 0) == 255) {
            bench::Json one = state;
            one["scene"] = n;
            const std::vector<std::string> files = bench::pictureFiles(one);
            if (!files.empty()) file = files.front();
        }
        return false;
    });
    return file;
}

struct Cost {
    double game = 0, anchor = 0;
};

// CPU seconds of one run of kFrames frames of each, one after the other.
std::optional<Cost> measurePair(bench::GameDriver& game, bench::ChildProgram& anchor) {
    Cost cost;
    const double gameStart = game.process().cpuSeconds();
    if (!game.runFrames(kFrames)) return std::nullopt;
    cost.game = game.process().cpuSeconds() - gameStart;
    const double anchorStart = anchor.cpuSeconds();
    if (!anchor.send("frames " + std::to_string(kFrames)) || anchor.readLine() != "done") return std::nullopt;
    cost.anchor = anchor.cpuSeconds() - anchorStart;
    return cost;
}

void BM_ScreenCpu(benchmark::State& state, Screen screen, bool oneThread) {
    const std::vector<std::string> environment =
        oneThread ? std::vector<std::string>{"LP_NUM_THREADS=0"} : std::vector<std::string>{};
    std::vector<double> gameMs, anchorMs, ratios;
    int quads = 0, drawCalls = 0;
    std::string background;
    for (auto _ : state) {
        for (int launch = 0; launch < kLaunches; ++launch) {
            bench::GameDriver game(bench::playerProgram(), kWidth, kHeight, kBoardLevel - 1, environment);
            const std::optional<bench::Json> shown = reach(game, screen) && game.runFrames(1) ? game.dump() : std::nullopt;
            const std::optional<std::string> file = shown ? backgroundFile(*shown) : std::nullopt;
            if (!file) {
                state.SkipWithError("the game did not reach the screen, or shows no background");
                return;
            }
            quads = (*shown)["quads"].get<int>();
            drawCalls = (*shown)["drawCalls"].get<int>();
            background = std::filesystem::path(*file).filename().string();
            bench::ChildProgram anchor({kAnchor, std::to_string(kWidth) + "x" + std::to_string(kHeight),
                                        std::to_string(std::max(1, quads - 1)), "--background", *file, "--serve"},
                                       environment);
            if (anchor.readLine() != "ready" || !game.runFrames(kWarmFrames) ||
                !anchor.send("frames " + std::to_string(kWarmFrames)) || anchor.readLine() != "done") {
                state.SkipWithError("the anchor did not run");
                return;
            }
            for (int pair = 0; pair < kPairs; ++pair) {
                const std::optional<Cost> cost = measurePair(game, anchor);
                if (!cost || cost->anchor <= 0) {
                    state.SkipWithError("the game or the anchor stopped");
                    return;
                }
                gameMs.push_back(cost->game * 1000.0 / kFrames);
                anchorMs.push_back(cost->anchor * 1000.0 / kFrames);
                ratios.push_back(cost->game / cost->anchor);
            }
            anchor.send("quit");
            anchor.finish();
        }
        state.SetIterationTime(bench::median(gameMs) / 1000.0);
    }
    state.counters["game_ms"] = bench::median(gameMs);
    state.counters["anchor_ms"] = bench::median(anchorMs);
    state.counters["ratio"] = bench::median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["target_ratio"] = kTargetRatio;
    state.counters["quads"] = quads;
    state.counters["drawCalls"] = drawCalls;
    state.SetLabel("background " + background + ", " + std::to_string(std::max(1, quads - 1)) + " anchor sprites");
}

#define SCREEN_CPU(name, screen, oneThread)                                                  \
    BENCHMARK_CAPTURE(BM_ScreenCpu, name, screen, oneThread)->UseManualTime()->Iterations(1) \
        ->Unit(benchmark::kMillisecond)

SCREEN_CPU(title/1thread, Screen::Title, true);
SCREEN_CPU(title/threads, Screen::Title, false);
SCREEN_CPU(board105/1thread, Screen::Board, true);
SCREEN_CPU(board105/threads, Screen::Board, false);

}  // namespace
