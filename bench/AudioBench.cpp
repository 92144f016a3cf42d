// Starting the music on the main thread, as "music on", a new level's track or a loop does: the
// start of the real track through the engine's mixer output (SDL's dummy audio driver), beside
// what decoding the whole track takes (the reference: what a start cost when every file was
// decoded whole). Counters: start_us (median start + stop), whole_decode_us.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "audio/SoundDecoder.h"
#include "eng/Engine.h"
#include "eng/Log.h"

namespace {

constexpr const char* kTrack = "res/sounds/music_track.mp3";

void BM_MusicStart(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    eng::Engine& engine = eng::Engine::createForTests();
    eng::setLogToStderr(false);
    if (!engine.audio().open(false)) {
        eng::Engine::destroy();
        state.SkipWithError("no audio output");
        return;
    }
    const std::string fullPath = engine.files().fullPathFor(kTrack);
    for (auto _ : state) {
        const int id = engine.audio().play(kTrack, true, 1.0f);
        engine.audio().stop(id);
    }
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<int16_t> whole;
    const bool decoded = eng::SoundDecoder::decodeWhole(fullPath, whole);
    const auto t1 = std::chrono::steady_clock::now();
    if (!decoded) state.SkipWithError("the track does not decode");
    state.counters["whole_decode_us"] = std::chrono::duration<double, std::micro>(t1 - t0).count();
    eng::Engine::destroy();
}
BENCHMARK(BM_MusicStart)->Unit(benchmark::kMicrosecond)->Iterations(50);

}  // namespace
