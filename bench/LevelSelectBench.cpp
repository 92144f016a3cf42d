// Frame cost of the level selection while the player scrolls it: the real game launched on the
// offscreen GL surface, the level selection open and risen in, and a finger dragging the row
// sideways a few points every frame, to the ends of the levels and back. Each iteration is one
// frame: the touch move, the update (staircase, filling and trimming of the row, the actor's
// jumps and flashes) and the draw with the buffer swap.
#include <benchmark/benchmark.h>

#include "BenchGame.h"
#include "LevelLayer.h"
#include "eng/Engine.h"
#include "eng/Renderer.h"

namespace {

// Points the finger moves per frame: a brisk swipe, above the 10 points under which a move still
// counts as part of a tap, so that every frame scrolls.
constexpr float kScrollStep = 12.0f;
// Frames without movement after which the finger turns round at an end of the levels.
constexpr int kStalledFrames = 3;

class LevelSelectWorld : public bench::BenchGame {
public:
    LevelSelectWorld(int frameWidth, int frameHeight) : BenchGame(frameWidth, frameHeight) {
        step(1);
        opened_ = openLevelList(0);
    }

    bool ready() const { return launched() && opened_ && eng::render::hasSurface() && levelLayer(); }
    LevelLayer* levelLayer() const { return controller() ? controller()->getLevelLayer() : nullptr; }
    // One frame as the game runs it, with or without the draw.
    int frame(bool draw) const {
        eng::Engine::get().advance(bench::kFrameStep);
        if (!draw) return 0;
        int calls = eng::Engine::get().drawFrame();
        eng::render::present();
        return calls;
    }

private:
    bool opened_ = false;
};

// Arg 0: update only; 1: update and draw.
void BM_LevelSelectScroll(benchmark::State& state) {
    LevelSelectWorld world(360, 640);
    if (!world.ready()) {
        state.SkipWithError("no offscreen GL surface or no level selection");
        return;
    }
    const bool draw = state.range(0) == 1;
    eng::Input& input = eng::Engine::get().input();
    const eng::Size visible = eng::Engine::get().view().getVisibleSize();
    const eng::Vec2 origin = eng::Engine::get().view().getVisibleOrigin();
    eng::Vec2 finger(origin.x + visible.width / 2, origin.y + visible.height / 2);
    input.touchDown(finger);
    world.frame(false);

    float direction = 1.0f;
    float lastFirstX = 0.0f;
    int stalled = 0;
    long drawCalls = 0;
    long buttons = 0;
    long turns = 0;
    for (auto _ : state) {
        finger.x += direction * kScrollStep;
        input.touchMove(finger);
        drawCalls += world.frame(draw);
        const auto& row = world.levelLayer()->getLevelButtons();
        buttons += static_cast<long>(row.size());
        // At either end of the levels the row stops; the finger turns round.
        const float firstX = row.empty() ? 0.0f : row.front()->getPositionX();
        stalled = firstX == lastFirstX ? stalled + 1 : 0;
        if (stalled == kStalledFrames) {
            direction = -direction;
            ++turns;
        }
        lastFirstX = firstX;
    }
    input.touchUp(finger);
    const double frames = static_cast<double>(state.iterations());
    state.counters["drawCalls"] = benchmark::Counter(static_cast<double>(drawCalls) / frames);
    state.counters["buttons"] = benchmark::Counter(static_cast<double>(buttons) / frames);
    state.counters["turns"] = benchmark::Counter(static_cast<double>(turns));
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelSelectScroll)->ArgName("draw")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same screen left alone: the cost of the jumping actor and the star field on their own.
void BM_LevelSelectIdle(benchmark::State& state) {
    LevelSelectWorld world(360, 640);
    if (!world.ready()) {
        state.SkipWithError("no offscreen GL surface or no level selection");
        return;
    }
    long drawCalls = 0;
    for (auto _ : state) drawCalls += world.frame(true);
    state.counters["drawCalls"] = benchmark::Counter(static_cast<double>(drawCalls) / static_cast<double>(state.iterations()));
    state.counters["frames"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelSelectIdle)->Unit(benchmark::kMicrosecond);

}  // namespace
