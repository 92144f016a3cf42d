// Frame cost of the game's own screens, each beside the anchor (bench/anchor: SDL_Renderer drawing
// the same number of sprites on the same offscreen surface), so a ratio is read from one run.
//
// Each iteration is one frame as the game runs it: the update (and, on the level selection, a
// finger scrolling the row) and the submission of the draw calls; the wait for the software GPU
// to finish the frame is timed apart ("frame_us", the whole frame). After the game's frames the
// engine is closed and the anchor draws as many sprites as the game's frame had quads.
//
// Counters: cpu_us (median update + submit), update_us (median update alone), frame_us (median
// whole frame), drawCalls, sprites, textures; anchor_us and anchor_frame_us (the anchor's medians),
// ratio = cpu_us / anchor_us, frame_ratio = frame_us / anchor_frame_us. That anchor's sprites are
// all as small as a board tile;
// the second anchor ("shapes_") draws the rectangles the game's frame drew, each with its own size,
// place, turn and blending (the game's full-screen background among them): shapes_anchor_us,
// shapes_anchor_frame_us, shapes_ratio and shapes_frame_ratio.
// The third reference, the one-call floor (bench/anchor/FloorRenderer), draws the same rectangles
// from raw GL ES 2 as a perfect batcher would: one upload, the opaque quads in one unblended call,
// the rest in one blended call. floor_us and floor_frame_us (its medians), floor_ratio = cpu_us /
// floor_us (the game against the least any batching could spend), floor_vs_anchor = floor_us /
// anchor_us (how close a perfect batcher comes to SDL_Renderer's one call a sprite on this driver).
//
// With ISOPATH_BENCH_SHOTS=DIR every screen is also saved as DIR/SCREEN-WxH.png when it is set up.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BenchGame.h"
#include "LevelLayer.h"
#include "LevelManager.h"
#include "anchor/AnchorRenderer.h"
#include "anchor/FloorRenderer.h"
#include "eng/Engine.h"
#include "eng/Renderer.h"
#include "eng/Screenshot.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::kFrameStep;
constexpr int kAnchorFrames = 300;
// The level selection's finger: a brisk swipe, turned round where the row stops.
constexpr float kScrollStep = 12.0f;
constexpr int kStalledFrames = 3;

enum class Screen { Title, LevelList, Board };

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

double micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The game brought to one screen, and the level selection's finger.
class ScreenWorld : public bench::BenchGame {
public:
    ScreenWorld(int width, int height) : BenchGame(width, height), width_(width), height_(height) {}

    // Brings the game to the screen; false when it did not get there.
    bool open(Screen screen, int level) {
        step(270);  // the title's entrance
        engine().notifications().takePosted();
        if (screen == Screen::Title) return true;
        if (!openLevelList(screen == Screen::Board ? level - 1 : 0)) return false;
        if (screen == Screen::Board) return openBoard(level);
        const eng::Size visible = engine().view().getVisibleSize();
        const eng::Vec2 origin = engine().view().getVisibleOrigin();
        finger_ = eng::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2);
        engine().input().touchDown(finger_);
        step(1);
        return true;
    }

    // The finger moves on, turning round at the ends of the row.
    void scroll() {
        finger_.x += direction_ * kScrollStep;
        engine().input().touchMove(finger_);
        LevelLayer* layer = controller() ? controller()->getLevelLayer() : nullptr;
        if (!layer) return;
        const auto& row = layer->getLevelButtons();
        const float firstX = row.empty() ? 0.0f : row.front()->getPositionX();
        stalled_ = firstX == lastFirstX_ ? stalled_ + 1 : 0;
        if (stalled_ == kStalledFrames) direction_ = -direction_;
        lastFirstX_ = firstX;
    }

    void saveShot(const std::string& name) const {
        const char* folder = std::getenv("ISOPATH_BENCH_SHOTS");
        if (!folder || !*folder) return;
        std::filesystem::create_directories(folder);
        engine().drawFrame();
        eng::saveScreenshot(std::string(folder) + "/" + name + "-" + std::to_string(width_) + "x" +
                            std::to_string(height_) + ".png");
    }

private:
    int width_, height_;
    eng::Vec2 finger_;
    float direction_ = 1.0f, lastFirstX_ = 0.0f;
    int stalled_ = 0;
};

// One more frame of the screen, with the quads it sends kept: the shapes the second anchor draws.
std::vector<anchor::Shape> lastFrameShapes(Screen screen, ScreenWorld& world) {
    eng::Engine& engine = eng::Engine::get();
    eng::render::recordFrameQuads(true);
    if (screen == Screen::LevelList) world.scroll();
    engine.advance(kFrameStep);
    eng::render::submitScene(engine.getRunningScene(), engine.view());
    eng::render::finishOffscreenFrame();
    eng::render::recordFrameQuads(false);
    std::vector<anchor::Shape> shapes;
    for (const eng::render::FrameQuad& quad : eng::render::lastFrameQuads()) {
        anchor::Shape shape;
        std::copy(std::begin(quad.x), std::end(quad.x), shape.x);
        std::copy(std::begin(quad.y), std::end(quad.y), shape.y);
        shape.opaque = quad.opaque;
        shapes.push_back(shape);
    }
    return shapes;
}

void BM_Screen(benchmark::State& state, Screen screen, int level, int width, int height, const char* shot) {
    std::vector<double> cpu, whole, update;
    std::vector<anchor::Shape> shapes;
    eng::render::FrameStats stats;
    {
        ScreenWorld world(width, height);
        if (!world.launched() || !eng::render::hasSurface() || !world.open(screen, level)) {
            state.SkipWithError("no offscreen GL surface, or the screen did not open");
            return;
        }
        world.saveShot(shot);
        eng::Engine& engine = eng::Engine::get();
        for (auto _ : state) {
            const auto t0 = Clock::now();
            if (screen == Screen::LevelList) world.scroll();
            engine.advance(kFrameStep);
            const auto updated = Clock::now();
            eng::render::submitScene(engine.getRunningScene(), engine.view());
            const auto t1 = Clock::now();
            eng::render::finishOffscreenFrame();
            const auto t2 = Clock::now();
            state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
            cpu.push_back(micros(t1 - t0));
            update.push_back(micros(updated - t0));
            whole.push_back(micros(t2 - t0));
            stats = eng::render::lastFrameStats();
        }
        shapes = lastFrameShapes(screen, world);
    }
    anchor::Figures anchorFigures, shapesFigures, floorFigures;
    {
        anchor::AnchorRenderer anchorRenderer(width, height);
        if (anchorRenderer.ok()) {
            anchorFigures = anchorRenderer.run(stats.quads, kAnchorFrames);
            shapesFigures = anchorRenderer.runShapes(shapes, kAnchorFrames);
        }
    }
    {
        anchor::FloorRenderer floorRenderer(width, height);
        if (floorRenderer.ok()) floorFigures = floorRenderer.run(shapes, kAnchorFrames);
    }
    const double cpuMedian = median(cpu), wholeMedian = median(whole);
    state.counters["cpu_us"] = cpuMedian;
    state.counters["frame_us"] = wholeMedian;
    state.counters["update_us"] = median(update);
    state.counters["drawCalls"] = stats.drawCalls;
    state.counters["sprites"] = stats.quads;
    state.counters["textures"] = stats.textures;
    state.counters["anchor_us"] = anchorFigures.submitMicros;
    state.counters["anchor_frame_us"] = anchorFigures.frameMicros;
    if (anchorFigures.submitMicros > 0) state.counters["ratio"] = cpuMedian / anchorFigures.submitMicros;
    if (anchorFigures.frameMicros > 0) state.counters["frame_ratio"] = wholeMedian / anchorFigures.frameMicros;
    state.counters["shapes_anchor_us"] = shapesFigures.submitMicros;
    state.counters["shapes_anchor_frame_us"] = shapesFigures.frameMicros;
    if (shapesFigures.submitMicros > 0) state.counters["shapes_ratio"] = cpuMedian / shapesFigures.submitMicros;
    if (shapesFigures.frameMicros > 0) state.counters["shapes_frame_ratio"] = wholeMedian / shapesFigures.frameMicros;
    state.counters["floor_us"] = floorFigures.submitMicros;
    state.counters["floor_frame_us"] = floorFigures.frameMicros;
    if (floorFigures.submitMicros > 0) {
        state.counters["floor_ratio"] = cpuMedian / floorFigures.submitMicros;
        if (anchorFigures.submitMicros > 0)
            state.counters["floor_vs_anchor"] = floorFigures.submitMicros / anchorFigures.submitMicros;
    }
}

#define SCREEN_BENCH(name, screen, level, w, h)                                                              \
    BENCHMARK_CAPTURE(BM_Screen, name, screen, level, w, h, #name)                                            \
        ->UseManualTime()->Iterations(300)->Repetitions(3)->ReportAggregatesOnly(true)                      \
        ->Unit(benchmark::kMicrosecond)

SCREEN_BENCH(title, Screen::Title, 0, 360, 640);
SCREEN_BENCH(levels_scrolling, Screen::LevelList, 0, 360, 640);
SCREEN_BENCH(board105, Screen::Board, 105, 360, 640);
SCREEN_BENCH(board113, Screen::Board, 113, 360, 640);
SCREEN_BENCH(board113_tablet, Screen::Board, 113, 1536, 2048);

}  // namespace
