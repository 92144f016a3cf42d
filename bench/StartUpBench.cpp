// BM_StartUp/W/H: the launch, from exec to the first frame shown (the program writes a line on
// the descriptor given by --first-frame-fd once its first frame is drawn and finished), of the
// launcher a player starts and of the game program itself, beside the start-up anchor
// (bench/anchor/launch.cpp): a bare SDL program that opens the same window and GL context and
// draws the pictures the game's first frame draws, decoded from the same files. The runs of the
// three alternate, kRuns of each. Counters: launcher_ms, game_ms, anchor_ms (medians), their
// ratios (launcher_ratio, game_ratio) and the target ratio; the label names the pictures.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ChildProgram.h"
#include "GamePrograms.h"

namespace {

constexpr int kRuns = 11;
constexpr double kTargetRatio = 1.2;
const std::string kLaunchAnchor = ISOPATH_BUILD_DIR "/bench/isopath_launch_anchor";

std::string frameSize(int w, int h) { return std::to_string(w) + "x" + std::to_string(h); }

// The files the game's first frame draws from, read from a dump after that frame.
std::vector<std::string> firstFramePictures(int w, int h) {
    bench::GameDriver game(bench::playerProgram(), w, h);
    if (!game.send("frames 1")) return {};
    const std::optional<bench::Json> state = game.dump();
    return state ? bench::pictureFiles(*state) : std::vector<std::string>{};
}

std::optional<double> timeLaunch(const std::vector<std::string>& args) {
    bench::ChildProgram child(args, {}, true);
    const std::optional<double> millis = child.millisToFirstFrame();
    const int status = child.finish();
    if (status != 0) return std::nullopt;
    return millis;
}

void BM_StartUp(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    const std::vector<std::string> pictures = firstFramePictures(w, h);
    if (pictures.empty()) {
        state.SkipWithError("the game's first frame could not be read");
        return;
    }
    const std::string data = (std::filesystem::temp_directory_path() / ("isopath-startbench-" + std::to_string(getpid()))).string();
    std::vector<std::string> anchorArgs = {kLaunchAnchor, frameSize(w, h), std::to_string(bench::ChildProgram::kFirstFrameFd)};
    anchorArgs.insert(anchorArgs.end(), pictures.begin(), pictures.end());
    std::map<std::string, std::vector<double>> times;
    for (auto _ : state) {
        for (int run = 0; run < kRuns; ++run) {
            for (const bench::GameProgram& program : bench::gamePrograms()) {
                const std::optional<double> millis =
                    timeLaunch({program.path, "--headless", "--window", frameSize(w, h), "--frames", "1", "--data-dir",
                                data, "--first-frame-fd", std::to_string(bench::ChildProgram::kFirstFrameFd)});
                if (!millis) {
                    state.SkipWithError(("the " + program.name + " program did not show a first frame").c_str());
                    return;
                }
                times[program.name].push_back(*millis);
            }
            const std::optional<double> anchorMillis = timeLaunch(anchorArgs);
            if (!anchorMillis) {
                state.SkipWithError("the start-up anchor did not show a first frame");
                return;
            }
            times["anchor"].push_back(*anchorMillis);
        }
        state.SetIterationTime(bench::median(times[bench::gamePrograms().front().name]) / 1000.0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    const double anchorMillis = bench::median(times["anchor"]);
    state.counters["anchor_ms"] = anchorMillis;
    for (const bench::GameProgram& program : bench::gamePrograms()) {
        const double millis = bench::median(times[program.name]);
        state.counters[program.name + "_ms"] = millis;
        if (anchorMillis > 0) state.counters[program.name + "_ratio"] = millis / anchorMillis;
    }
    state.counters["target_ratio"] = kTargetRatio;
    std::string label;
    for (const std::string& file : pictures) label += (label.empty() ? "" : ",") + std::filesystem::path(file).filename().string();
    state.SetLabel(label);
}
BENCHMARK(BM_StartUp)->Args({360, 640})->Args({1536, 2048})->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
