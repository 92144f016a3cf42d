#include "AnchorRenderer.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

namespace anchor {

namespace {

// A sprite is as large on the screen as one of the game's board tiles: 32 design points, and the
// design area (320 x 480) covers the frame.
constexpr float kSpritePoints = 32.0f;
constexpr int kPicturePixels = 64;

struct Sprite {
    float x, y, dx, dy, angle, spin;
};

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

// A soft disc with a hard rim: alpha varies over the whole picture, as the game's pictures do.
// Opaque, it is the same colours without alpha.
SDL_Surface* makePicture(bool opaque) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kPicturePixels, kPicturePixels, opaque ? 24 : 32,
                                                          opaque ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    const int bytes = opaque ? 3 : 4;
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    const float centre = kPicturePixels / 2.0f;
    for (int y = 0; y < kPicturePixels; ++y) {
        const float row = static_cast<float>(y);
        for (int x = 0; x < kPicturePixels; ++x) {
            const float column = static_cast<float>(x);
            float d = std::hypot(column + 0.5f - centre, row + 0.5f - centre) / centre;
            uint8_t* p = pixels + y * surface->pitch + x * bytes;
            p[0] = static_cast<uint8_t>(80 + 120 * (column / float(kPicturePixels)));
            p[1] = 160;
            p[2] = static_cast<uint8_t>(220 - 100 * (row / float(kPicturePixels)));
            if (!opaque) p[3] = d >= 1.0f ? 0 : static_cast<uint8_t>(255 * (1.0f - 0.6f * d));
        }
    }
    return surface;
}

}  // namespace

struct AnchorRenderer::State {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Texture* opaqueTexture = nullptr;
    float width = 0, height = 0;
    float spritePixels = 0;
    std::vector<Sprite> sprites;
    bool startedVideo = false;

    void place(int count) {
        if (static_cast<int>(sprites.size()) == count) return;
        sprites.clear();
        for (int i = 0; i < count; ++i) {
            // Spread over the frame in a fixed pattern, each with its own drift and spin.
            const float n = static_cast<float>(i);
            float fx = std::fmod(n * 0.618034f, 1.0f), fy = std::fmod(n * 0.414214f, 1.0f);
            sprites.push_back({fx * width, fy * height, 1.0f + float(i % 3), 0.5f + float(i % 5) * 0.5f,
                               float(i * 7 % 360), 0.5f + float(i % 4)});
        }
    }

    void update() {
        for (Sprite& s : sprites) {
            s.x += s.dx;
            s.y += s.dy;
            if (s.x < 0 || s.x > width) s.dx = -s.dx;
            if (s.y < 0 || s.y > height) s.dy = -s.dy;
            s.angle = std::fmod(s.angle + s.spin, 360.0f);
        }
    }

    void submit() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const float half = spritePixels / 2;
        for (const Sprite& s : sprites) {
            SDL_FRect box{s.x - half, s.y - half, spritePixels, spritePixels};
            SDL_RenderCopyExF(renderer, texture, nullptr, &box, s.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(renderer);
    }

    // A box and turn from the corners, as a game keeping its sprites as corners would.
    void submitShapes(const std::vector<Shape>& shapes) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Shape& shape : shapes) {
            const float cx = (shape.x[0] + shape.x[3]) / 2, cy = (shape.y[0] + shape.y[3]) / 2;
            const float w = std::hypot(shape.x[2] - shape.x[0], shape.y[2] - shape.y[0]);
            const float h = std::hypot(shape.x[1] - shape.x[0], shape.y[1] - shape.y[0]);
            const double degrees = std::atan2(shape.y[2] - shape.y[0], shape.x[2] - shape.x[0]) * 180.0 / std::numbers::pi;
            SDL_FRect box{cx - w / 2, cy - h / 2, w, h};
            SDL_RenderCopyExF(renderer, shape.opaque ? opaqueTexture : texture, nullptr, &box, degrees, nullptr,
                              SDL_FLIP_NONE);
        }
        SDL_RenderFlush(renderer);
    }

    template <typename Submit>
    Figures time(int frames, Submit submitFrame) {
        using Clock = std::chrono::steady_clock;
        Figures out;
        std::vector<double> submitted, whole;
        for (int i = 0; i < frames; ++i) {
            auto t0 = Clock::now();
            submitFrame();
            auto t1 = Clock::now();
            glFinish();  // SDL's GL context is current after the flush
            auto t2 = Clock::now();
            submitted.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
            whole.push_back(std::chrono::duration<double, std::micro>(t2 - t0).count());
        }
        out.submitMicros = median(submitted);
        out.frameMicros = median(whole);
        out.frames = frames;
        return out;
    }
};

AnchorRenderer::AnchorRenderer(int width, int height) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.width = static_cast<float>(width);
    s.height = static_cast<float>(height);
    s.spritePixels = kSpritePoints * std::max(s.width / 320.0f, s.height / 480.0f);
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
        s.startedVideo = true;
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    s.window = SDL_CreateWindow("anchor", 0, 0, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!s.window) return;
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
    if (!s.renderer) return;
    SDL_RenderSetVSync(s.renderer, 0);
    if (SDL_Surface* picture = makePicture(false)) {
        s.texture = SDL_CreateTextureFromSurface(s.renderer, picture);
        SDL_FreeSurface(picture);
    }
    if (SDL_Surface* picture = makePicture(true)) {
        // SDL draws a texture made from a surface without alpha unblended.
        s.opaqueTexture = SDL_CreateTextureFromSurface(s.renderer, picture);
        SDL_FreeSurface(picture);
    }
    if (s.opaqueTexture) SDL_SetTextureScaleMode(s.opaqueTexture, SDL_ScaleModeLinear);
    if (s.texture) {
        SDL_SetTextureBlendMode(s.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(s.texture, SDL_ScaleModeLinear);
    }
}

AnchorRenderer::~AnchorRenderer() {
    State& s = *state_;
    if (s.texture) SDL_DestroyTexture(s.texture);
    if (s.opaqueTexture) SDL_DestroyTexture(s.opaqueTexture);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.window) SDL_DestroyWindow(s.window);
    if (s.startedVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool AnchorRenderer::ok() const { return state_->texture != nullptr && state_->opaqueTexture != nullptr; }

Figures AnchorRenderer::run(int sprites, int frames) {
    State& s = *state_;
    if (!ok()) return {};
    s.place(sprites);
    return s.time(frames, [&s] {
        s.update();
        s.submit();
    });
}

Figures AnchorRenderer::runShapes(const std::vector<Shape>& shapes, int frames) {
    State& s = *state_;
    if (!ok()) return {};
    return s.time(frames, [&s, &shapes] { s.submitShapes(shapes); });
}

void AnchorRenderer::drawOne(int sprites) {
    if (!ok()) return;
    state_->place(sprites);
    state_->update();
    state_->submit();
    glFinish();
}

}  // namespace anchor
