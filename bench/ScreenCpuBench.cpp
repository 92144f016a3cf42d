// BM_ScreenCpu/SCREEN/THREADS: what a frame of the game's own screens costs the machine, the
// whole process over every thread (the rasteriser's included): utime + stime of the running game
// program from /proc/PID/stat over a run of frames, per frame, beside two anchor programs measured
// the same way. The target's anchor (`isopath_anchor --frame FILE --serve`) draws the game's own
// frame with SDL_Renderer: the quads the game recorded of that frame (its `quads` command), with
// their textures' sizes, texture coordinates, colours, blends and clips, over the same background
// picture. The second, a reference only (`isopath_anchor --serve`), draws as many tile-sized
// turning sprites as the frame has quads over the same opaque full-screen background. The
// launcher a player starts is driven by its script to the screen (the title; board 105) at
// 360x640; then game and both anchors take turns, kFrames frames each, kRounds times in each of
// kLaunches launches, so the machine's load falls on all alike. All finish every frame (the
// headless game does). With THREADS 1 all run with one rasteriser thread (LP_NUM_THREADS=0) on
// one core, else with the driver's default. Counters: game_ms and anchor_ms (the same-frame anchor: CPU ms
// per frame, medians), ratio (the median of the rounds' ratios) with ratio_min and ratio_max,
// target_ratio; sprite_anchor_ms and sprite_ratio (with sprite_ratio_min, sprite_ratio_max) for
// the tile-sprite anchor; quads and drawCalls of the game's frame.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <unistd.h>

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
// Three programs take turns: six rounds of each launch keep the run as long as eight pairs did.
constexpr int kRounds = 6;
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
    double game = 0, frameAnchor = 0, spriteAnchor = 0;
};

// CPU seconds of `frames` frames of an anchor; nothing when it stopped.
std::optional<double> anchorSeconds(bench::ChildProgram& anchor, long frames) {
    const double start = anchor.cpuSeconds();
    if (!anchor.send("frames " + std::to_string(frames)) || anchor.readLine() != "done") return std::nullopt;
    return anchor.cpuSeconds() - start;
}

// CPU seconds of one run of kFrames frames of each, one after the other.
std::optional<Cost> measureRound(bench::GameDriver& game, bench::ChildProgram& frameAnchor,
                                 bench::ChildProgram& spriteAnchor) {
    Cost cost;
    const double gameStart = game.process().cpuSeconds();
    if (!game.runFrames(kFrames)) return std::nullopt;
    cost.game = game.process().cpuSeconds() - gameStart;
    const std::optional<double> frame = anchorSeconds(frameAnchor, kFrames);
    const std::optional<double> sprites = frame ? anchorSeconds(spriteAnchor, kFrames) : std::nullopt;
    if (!sprites || *frame <= 0 || *sprites <= 0) return std::nullopt;
    cost.frameAnchor = *frame;
    cost.spriteAnchor = *sprites;
    return cost;
}

// The game's frame as its `quads` command records it, in a file of its own; empty when the game
// did not write it.
std::string recordFrame(bench::GameDriver& game, int launch) {
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("isopath-frame-" + std::to_string(::getpid()) + "-" + std::to_string(launch) + ".json"))
                                 .string();
    // The dump after it answers once the file is written.
    if (!game.send("quads " + file) || !game.dump() || !std::filesystem::exists(file)) return {};
    return file;
}

bool started(bench::ChildProgram& anchor) { return anchor.readLine() == "ready"; }

bool warm(bench::GameDriver& game, bench::ChildProgram& frameAnchor, bench::ChildProgram& spriteAnchor) {
    return game.runFrames(kWarmFrames) && anchorSeconds(frameAnchor, kWarmFrames) &&
           anchorSeconds(spriteAnchor, kWarmFrames);
}

void stop(bench::ChildProgram& anchor) {
    anchor.send("quit");
    anchor.finish();
}

double smallest(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }
double largest(const std::vector<double>& values) { return *std::max_element(values.begin(), values.end()); }

// With one rasteriser thread the game and the anchors each run on one core, taking turns: pinned
// to the same core (children inherit the benchmark's affinity) they meet the same core's speed.
// Left to the scheduler, a whole run could land the game on a slower virtual core than the
// anchors and come out a sixth above them in every round.
class OneCore {
public:
    explicit OneCore(bool pin) {
        if (!pin || sched_getaffinity(0, sizeof(saved_), &saved_) != 0) return;
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (!CPU_ISSET(cpu, &saved_)) continue;
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            pinned_ = sched_setaffinity(0, sizeof(one), &one) == 0;
            return;
        }
    }
    ~OneCore() {
        if (pinned_) sched_setaffinity(0, sizeof(saved_), &saved_);
    }
    OneCore(const OneCore&) = delete;
    OneCore& operator=(const OneCore&) = delete;

private:
    cpu_set_t saved_{};
    bool pinned_ = false;
};

void BM_ScreenCpu(benchmark::State& state, Screen screen, bool oneThread) {
    const OneCore core(oneThread);
    const std::vector<std::string> environment =
        oneThread ? std::vector<std::string>{"LP_NUM_THREADS=0"} : std::vector<std::string>{};
    std::vector<double> gameMs, frameAnchorMs, spriteAnchorMs, ratios, spriteRatios;
    int quads = 0, drawCalls = 0;
    std::string background;
    const std::string size = std::to_string(kWidth) + "x" + std::to_string(kHeight);
    for (auto _ : state) {
        for (int launch = 0; launch < kLaunches; ++launch) {
            bench::GameDriver game(bench::playerProgram(), kWidth, kHeight, kBoardLevel - 1, environment);
            const std::optional<bench::Json> shown = reach(game, screen) && game.runFrames(1) ? game.dump() : std::nullopt;
            const std::optional<std::string> file = shown ? backgroundFile(*shown) : std::nullopt;
            const std::string frameFile = file ? recordFrame(game, launch) : std::string();
            if (!file || frameFile.empty()) {
                state.SkipWithError("the game did not reach the screen, shows no background or recorded no frame");
                return;
            }
            quads = (*shown)["quads"].get<int>();
            drawCalls = (*shown)["drawCalls"].get<int>();
            background = std::filesystem::path(*file).filename().string();
            bench::ChildProgram frameAnchor({kAnchor, size, "--frame", frameFile, "--serve"}, environment);
            bench::ChildProgram spriteAnchor(
                {kAnchor, size, std::to_string(std::max(1, quads - 1)), "--background", *file, "--serve"}, environment);
            const bool running = started(frameAnchor) && started(spriteAnchor) && warm(game, frameAnchor, spriteAnchor);
            std::filesystem::remove(frameFile);
            if (!running) {
                state.SkipWithError("an anchor did not run");
                return;
            }
            for (int round = 0; round < kRounds; ++round) {
                const std::optional<Cost> cost = measureRound(game, frameAnchor, spriteAnchor);
                if (!cost) {
                    state.SkipWithError("the game or an anchor stopped");
                    return;
                }
                gameMs.push_back(cost->game * 1000.0 / kFrames);
                frameAnchorMs.push_back(cost->frameAnchor * 1000.0 / kFrames);
                spriteAnchorMs.push_back(cost->spriteAnchor * 1000.0 / kFrames);
                ratios.push_back(cost->game / cost->frameAnchor);
                spriteRatios.push_back(cost->game / cost->spriteAnchor);
            }
            stop(frameAnchor);
            stop(spriteAnchor);
        }
        state.SetIterationTime(bench::median(gameMs) / 1000.0);
    }
    state.counters["game_ms"] = bench::median(gameMs);
    state.counters["anchor_ms"] = bench::median(frameAnchorMs);
    state.counters["ratio"] = bench::median(ratios);
    state.counters["ratio_min"] = smallest(ratios);
    state.counters["ratio_max"] = largest(ratios);
    state.counters["target_ratio"] = kTargetRatio;
    state.counters["sprite_anchor_ms"] = bench::median(spriteAnchorMs);
    state.counters["sprite_ratio"] = bench::median(spriteRatios);
    state.counters["sprite_ratio_min"] = smallest(spriteRatios);
    state.counters["sprite_ratio_max"] = largest(spriteRatios);
    state.counters["quads"] = quads;
    state.counters["drawCalls"] = drawCalls;
    state.SetLabel("background " + background + ", the game's frame; " + std::to_string(std::max(1, quads - 1)) +
                   " tile sprites");
}

#define SCREEN_CPU(name, screen, oneThread)                                                  \
    BENCHMARK_CAPTURE(BM_ScreenCpu, name, screen, oneThread)->UseManualTime()->Iterations(1) \
        ->Unit(benchmark::kMillisecond)

SCREEN_CPU(title/1thread, Screen::Title, true);
SCREEN_CPU(title/threads, Screen::Title, false);
SCREEN_CPU(board105/1thread, Screen::Board, true);
SCREEN_CPU(board105/threads, Screen::Board, false);

}  // namespace
