// Peak memory of the game program, read from outside: the kernel's high-water mark of its
// resident set (VmHWM in /proc/PID/status) while the program still runs.
//
// BM_PeakMemory/W/H: the launcher a player starts and the game program itself, each driven by its
// script from the title through the level selection to the biggest board (level 113), played
// home with real touches, to its level-clear popup; the peak then (launcher_peak_mb,
// game_peak_mb). Beside them the anchor program holding the same textures: a run of the game
// program with bench/texture_log preloaded lists every GL texture it holds at that popup (sizes
// and count; textures, texture_mb), and `isopath_anchor --textures` makes, fills, holds and draws
// as many of the same sizes (anchor_peak_mb; the ratios launcher_ratio, game_ratio). The label
// lists the sizes.
//
// BM_LongRunPeakMemory: the launcher on board 113 at 360x640 for 20,000 frames; its peak after
// the first 600 on the board (ref_600_frames_MB) and at the end (peak_MB), and the growth, which
// should stay within budget_MB: a driver that queued the work of frames never presented, or a
// cache without bound, would grow instead.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "GamePrograms.h"

namespace {

constexpr int kBiggestLevel = 113;
constexpr double kTargetRatio = 1.0;
constexpr double kTabletTargetMB = 150.0;
constexpr int kTabletHeight = 2048;
constexpr long kReferenceFrames = 600;
constexpr long kLongFrames = 20000;
constexpr double kGrowthBudgetMB = 30.0;
// Held by the anchor as the game holds its sprites: the number does not move its peak.
constexpr const char* kAnchorSprites = "80";
const std::string kAnchor = ISOPATH_BUILD_DIR "/bench/isopath_anchor";

struct HeldTexture {
    int width = 0, height = 0;
    std::string format;
};

std::string frameSize(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// The textures alive at the end of a texture log (bench/texture_log), by GL name.
std::map<long, HeldTexture> heldTextures(const std::string& logFile) {
    std::map<long, HeldTexture> held;
    std::ifstream in(logFile);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        char kind = 0;
        long name = 0;
        fields >> kind >> name;
        if (kind == '-') held.erase(name);
        if (kind != '+') continue;
        HeldTexture texture;
        if (fields >> texture.width >> texture.height >> texture.format) held[name] = texture;
    }
    return held;
}

// The game from its title to board 113's level-clear popup; false when it did not get there.
bool walkToPopup(bench::GameDriver& game) {
    return game.toBoard(kBiggestLevel) && game.solveToPopup() && game.runFrames(60);
}

void BM_PeakMemory(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    std::map<std::string, double> peaks;
    std::map<long, HeldTexture> textures;
    double anchorPeak = 0;
    for (auto _ : state) {
        const auto start = bench::ChildProgram::Clock::now();
        for (const bench::GameProgram& program : bench::gamePrograms()) {
            bench::GameDriver game(program.path, w, h, kBiggestLevel - 1);
            if (!walkToPopup(game)) {
                state.SkipWithError(("the " + program.name + " program did not reach board 113's popup").c_str());
                return;
            }
            peaks[program.name] = static_cast<double>(game.process().peakKilobytes()) / 1024.0;
        }
        const std::string log = (std::filesystem::temp_directory_path() /
                                 ("isopath-textures-" + std::to_string(getpid()) + ".txt")).string();
        {
            bench::GameDriver listed(bench::gamePrograms().back().path, w, h, kBiggestLevel - 1,
                                     {"LD_PRELOAD=" ISOPATH_TEXTURE_LOG_LIBRARY, "ISOPATH_TEXTURE_LOG=" + log});
            if (!walkToPopup(listed)) {
                state.SkipWithError("the game with its textures listed did not reach board 113's popup");
                return;
            }
            textures = heldTextures(log);
        }
        std::filesystem::remove(log);
        std::string sizes, label;
        for (const auto& [name, texture] : textures) {
            sizes += (sizes.empty() ? "" : ",") + frameSize(texture.width, texture.height);
            label += (label.empty() ? "" : ",") + frameSize(texture.width, texture.height) + " " + texture.format;
        }
        if (textures.empty()) {
            state.SkipWithError("no texture was listed: is the texture log preloaded?");
            return;
        }
        bench::ChildProgram anchor({kAnchor, frameSize(w, h), kAnchorSprites, "--textures", sizes, "--serve"});
        if (anchor.readLine() != "ready") {
            state.SkipWithError("the anchor holding the game's textures did not run");
            return;
        }
        anchorPeak = static_cast<double>(anchor.peakKilobytes()) / 1024.0;
        anchor.finish();
        state.SetLabel("textures " + label);
        state.SetIterationTime(std::chrono::duration<double>(bench::ChildProgram::Clock::now() - start).count());
    }
    double textureMB = 0;
    for (const auto& [name, texture] : textures) textureMB += texture.width * texture.height * 4.0 / (1024 * 1024);
    state.counters["textures"] = static_cast<double>(textures.size());
    state.counters["texture_mb"] = textureMB;
    state.counters["anchor_peak_mb"] = anchorPeak;
    for (const auto& [name, peak] : peaks) {
        state.counters[name + "_peak_mb"] = peak;
        if (anchorPeak > 0) state.counters[name + "_ratio"] = peak / anchorPeak;
    }
    state.counters["target_ratio"] = kTargetRatio;
    if (h == kTabletHeight) state.counters["target_mb"] = kTabletTargetMB;
}
BENCHMARK(BM_PeakMemory)->Args({360, 640})->Args({1536, 2048})->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

void BM_LongRunPeakMemory(benchmark::State& state) {
    double reference = 0, peak = 0;
    for (auto _ : state) {
        bench::GameDriver game(bench::playerProgram(), 360, 640, kBiggestLevel - 1);
        if (!game.toBoard(kBiggestLevel) || !game.runFrames(kReferenceFrames)) {
            state.SkipWithError("the game did not reach board 113");
            return;
        }
        reference = static_cast<double>(game.process().peakKilobytes()) / 1024.0;
        if (!game.runFrames(kLongFrames - kReferenceFrames)) {
            state.SkipWithError("the game did not run its 20,000 frames");
            return;
        }
        peak = static_cast<double>(game.process().peakKilobytes()) / 1024.0;
    }
    state.counters["frames"] = static_cast<double>(kLongFrames);
    state.counters["ref_600_frames_MB"] = reference;
    state.counters["peak_MB"] = peak;
    state.counters["growth_MB"] = peak - reference;
    state.counters["budget_MB"] = kGrowthBudgetMB;
}
BENCHMARK(BM_LongRunPeakMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
