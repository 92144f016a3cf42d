// Frame cost against sprite count, the engine beside the anchor: N board tiles (a picture and its
// overlay from the atlas, as the board draws them), each turned and moved every frame, on the
// offscreen surface at 360x640; the anchor draws N sprites too. Counters as in ScreenFrameBench:
// cpu_us, frame_us, anchor_us, anchor_frame_us, ratio, frame_ratio, drawCalls.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "anchor/AnchorRenderer.h"
#include "eng/Engine.h"
#include "eng/Log.h"
#include "eng/Renderer.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWidth = 360, kHeight = 640;
constexpr int kAnchorFrames = 300;
const char* const kColours[] = {"orange", "yellow", "lightgreen", "green", "pink", "blue", "red"};

// Takes its own copy because nth_element reorders what it is given. With an even count it returns
// the upper of the two middle values: {4, 1, 3, 2} gives 3. An empty list gives 0.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
}

void BM_SpriteSweep(benchmark::State& state) {
    const int sprites = static_cast<int>(state.range(0));
    std::vector<double> cpu, whole;
    int calls = 0;
    {
        // The engine lives only inside this block, so it is destroyed before the anchor opens its
        // own window and renderer further down.
        eng::TestOptions options;
        options.withGraphics = true;
        options.frameWidth = kWidth;
        options.frameHeight = kHeight;
        eng::Engine& engine = eng::Engine::createForTests(options);
        eng::setLogToStderr(false);
        engine.view().setDesignResolution(320, 480);
        engine.view().setContentScaleFactor(2.0f);
        engine.files().setSearchPaths({"res/HD"});
        eng::Handle<eng::Scene> scene = eng::Scene::create();
        engine.runWithScene(scene);
        std::vector<eng::Handle<eng::Sprite>> drawn;
        // Index 0 is the orange tile, 1 its overlay, 2 the yellow tile; the seven colours start
        // again at index 14.
        for (int i = 0; i < sprites; ++i) {
            // Every other sprite is the overlay over the tile before it, as on the board.
            const std::string name = i % 2 ? "tile_bridge_overlay.png"
                                           : std::string("tile_bridge_") + kColours[(i / 2) % 7] + ".png";
            eng::Handle<eng::Sprite> sprite = eng::Sprite::create(name);
            if (!sprite) {
                eng::Engine::destroy();
                state.SkipWithError("no tile pictures (build the resources)");
                return;
            }
            // The integer division gives a tile and its overlay the same spot: indices 12 and 13
            // both get 6, so x is 370.8 wrapped at 320, about 50.8.
            const float spot = static_cast<float>(i / 2);
            sprite->setPosition(std::fmod(spot * 61.8034f, 320.0f), std::fmod(spot * 41.4214f, 480.0f));
            scene->addChild(sprite);
            drawn.push_back(sprite);
        }
        float angle = 0;
        for (auto _ : state) {
            const auto t0 = Clock::now();
            // Sprite i stands at angle + i degrees, so every sprite has a new turn and place each
            // frame and none can be drawn from last frame's transform.
            angle += 1.0f;
            for (size_t i = 0; i < drawn.size(); ++i) {
                drawn[i]->setRotation(angle + static_cast<float>(i));
                // Wraps at the design width: 319.75 moves on to 0.25.
                drawn[i]->setPositionX(std::fmod(drawn[i]->getPositionX() + 0.5f, 320.0f));
            }
            engine.advance(1.0f / 60.0f);
            // Overwritten each frame, so the drawCalls counter is the last frame's.
            calls = eng::render::submitScene(scene.get(), engine.view());
            const auto t1 = Clock::now();
            eng::render::finishOffscreenFrame();
            const auto t2 = Clock::now();
            // Manual timing needs this call in each iteration. It gets the time up to the
            // submission; the wait for the finished frame counts only in frame_us.
            state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
            cpu.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            whole.push_back(std::chrono::duration<double, std::micro>(t2 - t0).count());
        }
        // The sprite and scene handles are let go while the engine still exists.
        drawn.clear();
        scene.reset();
        eng::Engine::destroy();
    }
    anchor::Figures figures;
    {
        anchor::AnchorRenderer anchorRenderer(kWidth, kHeight);
        if (anchorRenderer.ok()) figures = anchorRenderer.run(sprites, kAnchorFrames);
    }
    state.counters["sprites"] = sprites;
    state.counters["drawCalls"] = calls;
    state.counters["cpu_us"] = median(cpu);
    state.counters["frame_us"] = median(whole);
    state.counters["anchor_us"] = figures.submitMicros;
    state.counters["anchor_frame_us"] = figures.frameMicros;
    // The ratios are left out when the anchor gave no time, which also avoids a division by zero.
    if (figures.submitMicros > 0) state.counters["ratio"] = median(cpu) / figures.submitMicros;
    if (figures.frameMicros > 0) state.counters["frame_ratio"] = median(whole) / figures.frameMicros;
}
// The fixed 300 iterations match kAnchorFrames, so both sides run the same number of frames.
BENCHMARK(BM_SpriteSweep)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->UseManualTime()
    ->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
