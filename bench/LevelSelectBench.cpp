// Frame cost of the level selection while the player scrolls it: the real game launched on the
// offscreen GL surface, the level selection open and risen in, and a finger dragging the row
// sideways a few points every frame, to the ends of the levels and back. Each iteration is one
// frame: the touch move, the update (staircase, filling and trimming of the row, the actor's
// jumps and flashes) and the draw with the buffer swap.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "../engine/src/render/RenderSystem.h"
#include "GameApplication.h"
#include "LevelLayer.h"
#include "LevelManager.h"
#include "MainScene.h"
#include "eng/Engine.h"
#include "eng/Log.h"
#include "eng/Random.h"

namespace {

constexpr float kFrameStep = 1.0f / 60.0f;
// Points the finger moves per frame: a brisk swipe, above the 10 points under which a move still
// counts as part of a tap, so that every frame scrolls.
constexpr float kScrollStep = 12.0f;
// Frames without movement after which the finger turns round at an end of the levels.
constexpr int kStalledFrames = 3;

class LevelSelectWorld {
public:
    LevelSelectWorld(int frameWidth, int frameHeight) {
        folder_ = (std::filesystem::temp_directory_path() / ("isopath-levelbench-" + std::to_string(getpid()))).string();
        eng::TestOptions options;
        options.withGraphics = true;
        options.frameWidth = frameWidth;
        options.frameHeight = frameHeight;
        options.dataFolder = folder_;
        eng::Engine& engine = eng::Engine::createForTests(options);
        eng::setLogToStderr(false);
        engine.platform().setLanguageOverride("en");
        eng::seedRandom(1);
        launched_ = app_.onLaunched();
        if (!engine.getRunningScene()) engine.runWithScene(MainScene::createScene());
        LevelManager::getInstance()->setCurLevel(0);
        step(1);
        engine.notifications().post("SHOW_LEVELLIST");
        step(150);  // the slide, the wait and the buttons' rise
    }
    ~LevelSelectWorld() {
        eng::Engine::destroy();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    bool ready() const { return launched_ && eng::render::hasSurface() && levelLayer(); }
    LevelLayer* levelLayer() const {
        eng::Scene* scene = eng::Engine::get().getRunningScene();
        if (!scene) return nullptr;
        for (const auto& child : scene->getChildren())
            if (auto* controller = dynamic_cast<MainScene*>(child.get())) return controller->getLevelLayer();
        return nullptr;
    }
    void step(int frames) const {
        for (int i = 0; i < frames; ++i) eng::Engine::get().advance(kFrameStep);
    }
    // One frame as the game runs it, with or without the draw.
    int frame(bool draw) const {
        eng::Engine::get().advance(kFrameStep);
        if (!draw) return 0;
        int calls = eng::Engine::get().drawFrame();
        eng::render::present();
        return calls;
    }

private:
    GameApplication app_;
    std::string folder_;
    bool launched_ = false;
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
