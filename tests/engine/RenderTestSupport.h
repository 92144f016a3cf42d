// Shared set-up of the renderer tests: an engine with an offscreen GL surface, a scene to draw,
// pictures written on the fly, and reading the frame back at scene coordinates.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "LogSupport.h"
#include "TempFolder.h"
#include "eng/Engine.h"
#include "eng/Log.h"
#include "eng/Renderer.h"
#include "eng/Scene.h"
#include "eng/Types.h"

namespace eng {

inline std::ostream& operator<<(std::ostream& out, const Color4& c) {
    return out << "rgba(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

}  // namespace eng

namespace render_test {

using PixelFn = std::function<eng::Color4(int x, int y)>;

using test_support::TempFolder;
using test_support::logContains;
using test_support::logLinesContaining;

// Writes a width x height PNG whose pixel (x, y) (top-left origin) is pixel(x, y).
inline bool writePng(const std::string& path, int width, int height, const PixelFn& pixel) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    for (int y = 0; y < height; ++y) {
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < width; ++x) {
            eng::Color4 c = pixel(x, y);
            row[x * 4 + 0] = c.r;
            row[x * 4 + 1] = c.g;
            row[x * 4 + 2] = c.b;
            row[x * 4 + 3] = c.a;
        }
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

inline PixelFn solid(eng::Color4 c) {
    return [c](int, int) { return c; };
}

constexpr eng::Color4 kRed{255, 0, 0, 255};
constexpr eng::Color4 kGreen{0, 255, 0, 255};
constexpr eng::Color4 kBlue{0, 0, 255, 255};
constexpr eng::Color4 kWhite{255, 255, 255, 255};
constexpr eng::Color4 kBlack{0, 0, 0, 255};

// Channels within `tolerance` of each other (filtering and rounding move colours a little).
inline ::testing::AssertionResult colorNear(const eng::Color4& expected, const eng::Color4& got, int tolerance = 3) {
    auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(expected.r, got.r) && near(expected.g, got.g) && near(expected.b, got.b) && near(expected.a, got.a)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "expected " << expected << ", got " << got;
}

// The test's font: the game's own when the resources are built, else the Debian font it is made
// from (fonts-nanum).
inline std::string testFontPath() {
    for (const char* candidate : {ISOPATH_BUILD_DIR "/res/fonts/GodoM.ttf",
                                  "/usr/share/fonts/truetype/nanum/NanumGothic.ttf"}) {
        if (std::filesystem::exists(candidate)) return candidate;
    }
    return "";
}


// An engine with an offscreen surface of 320 x 480 pixels over a 320 x 480 design area (one
// pixel per point), a scene to draw and a folder for pictures, which is also a search path.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { startEngine(320, 480); }

    void startEngine(int frameWidth, int frameHeight) {
        eng::TestOptions options;
        options.withGraphics = true;
        options.frameWidth = frameWidth;
        options.frameHeight = frameHeight;
        eng::Engine::createForTests(options);
        eng::setLogToStderr(false);
        eng::clearLog();
        ASSERT_TRUE(eng::render::hasSurface()) << "no offscreen GL surface";
        view().setDesignResolution(320, 480);
        eng::Engine::get().files().setSearchPaths({pictures_.path()});
        scene_ = eng::Scene::create();
    }

    void TearDown() override {
        scene_.reset();
        eng::setLogToStderr(true);
        eng::Engine::destroy();
    }

    eng::View& view() { return eng::Engine::get().view(); }
    eng::Scene& scene() { return *scene_; }

    // Writes a picture into the search folder; returns its file name.
    std::string picture(const std::string& name, int width, int height, const PixelFn& pixel) {
        EXPECT_TRUE(writePng(pictures_.path() + "/" + name, width, height, pixel)) << SDL_GetError();
        return name;
    }

    // Draws the scene; returns the draw calls.
    int draw() {
        int calls = eng::render::drawScene(scene_.get(), view());
        framePixels_.clear();
        eng::render::readPixels(framePixels_, frameWidth_, frameHeight_);
        return calls;
    }

    // The last draw()'s frame, RGBA rows top to bottom.
    const std::vector<uint8_t>& framePixels() const { return framePixels_; }

    // The drawn colour under a scene point (of the last draw()).
    eng::Color4 pixelAt(float sceneX, float sceneY) const {
        eng::Vec2 gl = eng::Engine::get().view().sceneToFrameGL({sceneX, sceneY});
        int x = static_cast<int>(gl.x);
        int y = frameHeight_ - 1 - static_cast<int>(gl.y);
        if (x < 0 || y < 0 || x >= frameWidth_ || y >= frameHeight_) return {0, 0, 0, 0};
        const uint8_t* p = &framePixels_[(static_cast<size_t>(y) * frameWidth_ + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    // Bounding box (scene points, [x, y, w, h]) of every pixel brighter than `threshold`.
    eng::Rect litArea(int threshold = 64) const {
        int minX = frameWidth_, minY = frameHeight_, maxX = -1, maxY = -1;
        for (int y = 0; y < frameHeight_; ++y) {
            for (int x = 0; x < frameWidth_; ++x) {
                const uint8_t* p = &framePixels_[(static_cast<size_t>(y) * frameWidth_ + x) * 4];
                if (std::max({p[0], p[1], p[2]}) <= threshold) continue;
                minX = std::min(minX, x); maxX = std::max(maxX, x);
                minY = std::min(minY, y); maxY = std::max(maxY, y);
            }
        }
        if (maxX < 0) return {};
        float scale = eng::Engine::get().view().getScale();
        eng::Vec2 bottomLeft = eng::Engine::get().view().frameToScene(float(minX), float(maxY + 1));
        return {bottomLeft.x, bottomLeft.y, float(maxX + 1 - minX) / scale, float(maxY + 1 - minY) / scale};
    }

    TempFolder pictures_;
    eng::Handle<eng::Scene> scene_;
    std::vector<uint8_t> framePixels_;
    int frameWidth_ = 0, frameHeight_ = 0;
};

}  // namespace render_test
