// The automation dump of a settings store with many keys (a hand-edited file, or one a tool has
// filled): each iteration builds the dump of a store of N keys. Counter us_per_key, beside the
// reference ratio_to_100_keys: the cost per key over that of a store of 100 keys (whose dump is
// mostly the rest of the state), which stays at or below 1 while the dump grows with the number
// of keys and not with its square.
#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <string>

#include "platform/Dump.h"
#include "eng/Engine.h"
#include "eng/Log.h"

namespace {

constexpr int kReferenceKeys = 100;
constexpr int kReferenceRuns = 200;

// A settings file of `keys` integer entries, opened by the test engine's store.
void fillSettings(eng::Engine& engine, int keys) {
    const std::string file = engine.settings().filePath();
    std::ofstream out(file, std::ios::trunc);
    out << "<settings>\n";
    for (int i = 0; i < keys; ++i) out << "<entry key=\"KEY_" << i << "\" type=\"int\">" << i << "</entry>\n";
    out << "</settings>\n";
    out.close();
    engine.settings().open(file.substr(0, file.find_last_of('/')));
}

double dumpSeconds(eng::Engine& engine) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(eng::buildDump(engine));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_DumpSettingsKeys(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    eng::Engine& engine = eng::Engine::createForTests();
    eng::setLogToStderr(false);
    fillSettings(engine, kReferenceKeys);
    double referenceTotal = 0;
    for (int i = 0; i < kReferenceRuns; ++i) referenceTotal += dumpSeconds(engine);
    const double referencePerKey = referenceTotal / kReferenceRuns / kReferenceKeys;
    fillSettings(engine, keys);
    double total = 0;
    for (auto _ : state) total += dumpSeconds(engine);
    const double perKey = total / static_cast<double>(state.iterations()) / keys;
    state.counters["us_per_key"] = perKey * 1e6;
    state.counters["ratio_to_100_keys"] = perKey / referencePerKey;
    eng::Engine::destroy();
}
BENCHMARK(BM_DumpSettingsKeys)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
