// Frame cost on the offscreen GL surface: one update plus the draw submission (and the buffer
// swap) of a scene of 200 sprites over 5 pictures, or of 200 labels.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "eng/Engine.h"
#include "eng/Label.h"
#include "eng/Log.h"
#include "eng/Renderer.h"
#include "eng/Scene.h"
#include "eng/Sprite.h"

using namespace eng;

namespace {

// Both benchmarks build their scene once, outside the timed loop, then time complete frames
// through a shared fixture that owns the engine, a temporary picture folder and the running scene.
// The fixture must be constructed first and found ready before nodes are created. Each pass
// changes the nodes if its variant asks for that, runs a frame and adds up the draw calls the
// engine returns. After the loop the sum becomes a per-frame average, reported beside the frame
// rate.
constexpr int kNodes = 200;
constexpr int kPictures = 5;
constexpr float kFrameStep = 1.0f / 60.0f;

// The engine with an offscreen surface at the game's default frame, and a folder for pictures.
class BenchWorld {
public:
    BenchWorld() {
        // The process id keeps two benchmark processes running at once from writing to, or
        // deleting, each other's pictures.
        folder_ = (std::filesystem::temp_directory_path() / ("isopath-bench-" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(folder_);
        TestOptions options;
        options.withGraphics = true;
        options.frameWidth = 360;
        options.frameHeight = 640;
        Engine::createForTests(options);
        setLogToStderr(false);
        Engine::get().view().setDesignResolution(320, 480);
        // Pictures are looked up in this folder, which is why writePicture can return a bare file
        // name for Sprite::create.
        Engine::get().files().setSearchPaths({folder_});
        scene_ = Scene::create();
        Engine::get().runWithScene(scene_);
    }
    ~BenchWorld() {
        // The scene handle is let go while the engine still exists; left to member destruction, it
        // would be released only after Engine::destroy.
        scene_.reset();
        Engine::destroy();
        // With an error code remove_all reports failure instead of throwing, and an exception
        // leaving a destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    bool ready() const { return render::hasSurface(); }
    Scene& scene() { return *scene_; }

    std::string writePicture(int index) {
        std::string name = "bench_" + std::to_string(index) + ".png";
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_RGBA32);
        // The red channel tells the pictures apart: indices 0 to 4 give 0, 50, 100, 150 and 200.
        // An index above 5 would wrap in uint8_t.
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, uint8_t(50 * index), 120, 200, 255));
        IMG_SavePNG(surface, (folder_ + "/" + name).c_str());
        SDL_FreeSurface(surface);
        return name;
    }

    // One frame as the game runs it: update, draw, swap.
    int frame() {
        Engine::get().advance(kFrameStep);
        int calls = Engine::get().drawFrame();
        render::present();
        return calls;
    }

private:
    std::string folder_;
    Handle<Scene> scene_;
};

void reportFrames(benchmark::State& state, long drawCalls) {
    state.counters["drawCalls"] = benchmark::Counter(double(drawCalls) / double(state.iterations()));
    // kIsRate makes the library divide the count by the measured time, giving frames per second.
    state.counters["frames"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// Arg 0: pictures interleaved in drawing order (a batch per sprite); 1: grouped by picture.
void BM_FrameSprites(benchmark::State& state) {
    BenchWorld world;
    if (!world.ready()) {
        state.SkipWithError("no offscreen GL surface");
        return;
    }
    std::vector<std::string> names;
    for (int i = 0; i < kPictures; ++i) names.push_back(world.writePicture(i));
    const bool grouped = state.range(0) == 1;
    std::vector<Handle<Sprite>> sprites;
    for (int i = 0; i < kNodes; ++i) {
        // Grouped, sprites 0 to 39 take picture 0, 40 to 79 picture 1, and 199 takes 995 / 200 =
        // 4. Multiplying first matters, as kPictures / kNodes alone is 0 in integers. Interleaved,
        // the pictures run 0, 1, 2, 3, 4, 0.
        int picture = grouped ? i * kPictures / kNodes : i % kPictures;
        Handle<Sprite> sprite = Sprite::create(names[picture]);
        // Rows of 14 reach x = 280 and y = 440, inside the 320 x 480 design area.
        sprite->setPosition(float(20 + (i % 14) * 20), float(20 + (i / 14) * 30));
        world.scene().addChild(sprite);
        sprites.push_back(sprite);
    }
    long drawCalls = 0;
    float angle = 0;
    for (auto _ : state) {
        angle += 1.0f;
        // A new angle every frame means no sprite keeps its previous transform.
        for (auto& sprite : sprites) sprite->setRotation(angle);
        drawCalls += world.frame();
    }
    reportFrames(state, drawCalls);
}
BENCHMARK(BM_FrameSprites)->ArgName("grouped")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Arg 0: texts stay the same (rasterised once); 1: every label gets a new text each frame, as
// counting labels do.
void BM_FrameLabels(benchmark::State& state) {
    BenchWorld world;
    if (!world.ready()) {
        state.SkipWithError("no offscreen GL surface");
        return;
    }
    std::string font = ISOPATH_BUILD_DIR "/res/fonts/GodoM.ttf";
    if (!std::filesystem::exists(font)) font = "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
    const bool changing = state.range(0) == 1;
    std::vector<Handle<Label>> labels;
    for (int i = 0; i < kNodes; ++i) {
        Handle<Label> label = Label::create("Level " + std::to_string(i + 1), font, 14);
        if (!label) {
            state.SkipWithError("no font");
            return;
        }
        label->setPosition(float(30 + (i % 8) * 38), float(20 + (i / 8) * 18));
        world.scene().addChild(label);
        labels.push_back(label);
    }
    long drawCalls = 0;
    int frameNumber = 0;
    for (auto _ : state) {
        ++frameNumber;
        if (changing) {
            // Frame 1 shows 1 to 200 and frame 2 shows 2 to 201, so every label changes although
            // 199 of those texts were on a neighbour one frame earlier.
            for (size_t i = 0; i < labels.size(); ++i) labels[i]->setString(std::to_string(frameNumber + int(i)));
        }
        drawCalls += world.frame();
    }
    reportFrames(state, drawCalls);
}
BENCHMARK(BM_FrameLabels)->ArgName("changing")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
