// The worst frame of a long session: the game at 360x640 with the real mixer output (SDL's dummy
// driver: the music is decoded and mixed as on a device, without sound) plays level after level
// with real touches for five minutes of game time, switching the music off and on after every
// level (each switch on starts the track again) while the 80 s track loops. Every frame is the update
// and the finished draw. Counters: worst_ms, p999_ms (the 99.9th percentile), over_25ms (frames),
// frames, levels, and first_ms (the launch's first frame, not counted in the others). With
// ISOPATH_BENCH_WINDOW=1 the session runs in a shown window and presents every frame (a display
// is needed, e.g. `xvfb-run -s "-screen 0 1280x1024x24"`).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "AudioManager.h"
#include "BenchGame.h"
#include "LevelManager.h"

namespace {

constexpr float kSoakSeconds = 300.0f;
constexpr int kMusicOffFrames = 30;
constexpr double kFrameLimitMs = 25.0;

void BM_Soak(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<double> times;
    int levels = 0;
    for (auto _ : state) {
        const char* window = std::getenv("ISOPATH_BENCH_WINDOW");
        bench::BenchGame game(360, 640, 5, window && std::string(window) == "1");
        if (!game.launched() || !game.engine().audio().open(false)) {
            state.SkipWithError("no game or no audio output");
            return;
        }
        AudioManager* audio = AudioManager::getInstance();
        audio->enableMusic(false);
        audio->enableMusic(true);
        game.frameTimes = &times;
        game.step(270, true);
        const size_t frameBudget = static_cast<size_t>(kSoakSeconds * 60.0f);
        int level = 1;
        while (times.size() < frameBudget) {
            if (!game.openLevelList(level - 1, true) || !game.openBoard(level, true)) break;
            game.solveBoard(true);
            if (!game.waitFor("CLEAR_LEVEL_DONE", 1200, true)) break;
            ++levels;
            game.step(60, true);
            game.engine().notifications().post("EXIT_GAME");
            // Music off and on again on the way back: each switch on starts the track anew.
            audio->enableMusic(false);
            game.step(kMusicOffFrames, true);
            audio->enableMusic(true);
            game.step(90, true);
            level = level % LevelManager::getInstance()->getCount() + 1;
        }
        game.frameTimes = nullptr;
    }
    if (times.size() < 2) return;
    // The launch's first frame (it waits for the first background and compiles the programs) is
    // start-up, reported on its own; the session's frames are all the others.
    state.counters["first_ms"] = times.front();
    times.erase(times.begin());
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    state.counters["worst_ms"] = sorted.back();
    state.counters["p999_ms"] = sorted[sorted.size() * 999 / 1000];
    state.counters["over_25ms"] = static_cast<double>(std::count_if(times.begin(), times.end(), [](double t) { return t > kFrameLimitMs; }));
    state.counters["frames"] = static_cast<double>(times.size());
    state.counters["levels"] = levels;
}
BENCHMARK(BM_Soak)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
