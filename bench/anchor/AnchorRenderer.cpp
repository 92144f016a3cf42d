/*
 * Draws and times frames of moving, turning sprites, or of a recorded frame, through SDL_Renderer.
 * The constructor fills State step by step and returns at the first of the window or renderer
 * steps that fails; the drawing and setter methods check ok() before they touch the renderer. A
 * frame passes through place, update and submit: run repeats the last two under timeFrames,
 * drawOne does all three once and waits for the GPU. setBackground and setRecordedFrame only store
 * what later calls of submit draw, and a recorded frame takes precedence over background and
 * sprites.
 */
#include "AnchorRenderer.h"

#include "RecordedFrame.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace anchor {

namespace {

// A sprite is as large on the screen as one of the game's board tiles: 32 design points, and the
// design area (320 x 480) covers the frame.
constexpr float kSpritePoints = 32.0f;

// x and y are the sprite's centre in pixels, dx and dy its step per frame; angle is in degrees and
// spin is degrees per frame.
struct Sprite {
    float x, y, dx, dy, angle, spin;
};

// A texture of the size with texels of its own (a gradient, so no two rows are alike), uploaded
// from a buffer that is freed at once, as a game frees a decoded picture once it is on the GPU.
SDL_Texture* makeLargeTexture(SDL_Renderer* renderer, PictureSize size) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, size.width, size.height);
    if (!texture) return nullptr;
    // Widened to size_t before multiplying, so a large picture's byte count does not overflow int.
    std::vector<uint8_t> pixels(static_cast<size_t>(size.width) * static_cast<size_t>(size.height) * 4);
    // Texel number modulo 251 plus the channel number, at most 250 + 3 = 253, so it fits a byte.
    // Texel 251 starts again at 0, 1, 2, 3.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i / 4 % 251 + i % 4);
    if (SDL_UpdateTexture(texture, nullptr, pixels.data(), size.width * 4) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

}  // namespace

struct AnchorRenderer::State {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Texture* opaqueTexture = nullptr;
    SDL_Texture* background = nullptr;
    float width = 0, height = 0;
    float spritePixels = 0;
    std::vector<Sprite> sprites;
    std::optional<RecordedFrame> recorded;

    void place(int count) {
        // The same count keeps the sprites where the last frame left them; another count lays all
        // of them out anew.
        if (static_cast<int>(sprites.size()) == count) return;
        sprites.clear();
        for (int i = 0; i < count; ++i) {
            // Spread over the frame in a fixed pattern, each with its own drift and spin.
            const float n = static_cast<float>(i);
            // The fractional parts scatter the sprites without a random generator, so equal counts
            // give equal layouts. Sprite 1 in a frame 640 wide starts at x = 0.618 * 640, about
            // 395, with dx 2, dy 1, angle 7 and spin 1.5.
            float fx = std::fmod(n * 0.618034f, 1.0f), fy = std::fmod(n * 0.414214f, 1.0f);
            sprites.push_back({fx * width, fy * height, 1.0f + float(i % 3), 0.5f + float(i % 5) * 0.5f,
                               float(i * 7 % 360), 0.5f + float(i % 4)});
        }
    }

    void update() {
        if (recorded) return;
        for (Sprite& s : sprites) {
            s.x += s.dx;
            s.y += s.dy;
            // The centre bounces, so half a sprite may hang over the edge. Having stepped out by
            // dx, it steps back by the same amount next frame, so it does not stick outside.
            if (s.x < 0 || s.x > width) s.dx = -s.dx;
            if (s.y < 0 || s.y > height) s.dy = -s.dy;
            s.angle = std::fmod(s.angle + s.spin, 360.0f);
        }
    }

    void submit() {
        if (recorded) {
            recorded->draw(renderer);
            // With batching on, SDL only queues draw calls. The flush hands them to GL inside the
            // timed submission, so that finishGpu afterwards has this frame's work to wait for.
            SDL_RenderFlush(renderer);
            return;
        }
        if (background) {
            SDL_RenderCopy(renderer, background, nullptr, nullptr);
        } else {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
        }
        const float half = spritePixels / 2;
        for (const Sprite& s : sprites) {
            SDL_FRect box{s.x - half, s.y - half, spritePixels, spritePixels};
            SDL_RenderCopyExF(renderer, texture, nullptr, &box, s.angle, nullptr, SDL_FLIP_NONE);
        }
        SDL_RenderFlush(renderer);
    }
};

AnchorRenderer::AnchorRenderer(int width, int height) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.width = static_cast<float>(width);
    s.height = static_cast<float>(height);
    // The larger of the two scales, so the design area covers the frame: 1080 x 1920 gives
    // max(3.375, 4) = 4, hence sprites of 128 pixels.
    s.spritePixels = kSpritePoints * std::max(s.width / 320.0f, s.height / 480.0f);
    if (!startOffscreenVideo()) return;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    // SDL turns batching off by default once a render driver is named by hint, so it is asked for
    // explicitly. Both hints must be set before the renderer is created.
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
    if (s.background) SDL_DestroyTexture(s.background);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.window) SDL_DestroyWindow(s.window);
}

// The textures are made last, so both being there implies the window and the renderer too.
bool AnchorRenderer::ok() const { return state_->texture != nullptr && state_->opaqueTexture != nullptr; }

Figures AnchorRenderer::run(int sprites, int frames) {
    State& s = *state_;
    if (!ok()) return {};
    // Laid out before the timer starts, so the figures hold only update and submit.
    s.place(sprites);
    return timeFrames(frames, [&s] {
        s.update();
        s.submit();
    });
}

bool AnchorRenderer::setBackground(const std::string& file) {
    State& s = *state_;
    if (!ok()) return false;
    SDL_Surface* picture = IMG_Load(file.c_str());
    if (!picture) return false;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(s.renderer, picture);
    SDL_FreeSurface(picture);
    if (!texture) return false;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // The old picture goes only once the new one is ready, so a failed call leaves the background
    // as it was.
    if (s.background) SDL_DestroyTexture(s.background);
    s.background = texture;
    return true;
}

bool AnchorRenderer::setRecordedFrame(const std::string& file, std::string& error) {
    State& s = *state_;
    if (!ok()) return false;
    std::optional<RecordedFrame> frame = RecordedFrame::read(file, error);
    if (!frame) return false;
    if (!frame->makeTextures(s.renderer)) {
        error = std::string("could not make the frame's textures: ") + SDL_GetError();
        return false;
    }
    // Stored only with all its textures made, since draw looks them up by index; a failure keeps
    // the frame set before.
    s.recorded = std::move(frame);
    return true;
}

void AnchorRenderer::drawOne(int sprites) {
    if (!ok()) return;
    state_->place(sprites);
    state_->update();
    state_->submit();
    finishGpu();
}

bool AnchorRenderer::drawPictures(const std::vector<PictureSize>& sizes) {
    State& s = *state_;
    if (!ok()) return false;
    std::vector<SDL_Texture*> held;
    bool made = true;
    for (const PictureSize& size : sizes) {
        SDL_Texture* texture = makeLargeTexture(s.renderer, size);
        if (!texture) {
            made = false;
            break;
        }
        held.push_back(texture);
        SDL_RenderCopy(s.renderer, texture, nullptr, nullptr);
        SDL_RenderFlush(s.renderer);
    }
    // Reached after a failed texture as well: the pictures already drawn are finished, then all
    // held ones are freed together.
    finishGpu();
    for (SDL_Texture* texture : held) SDL_DestroyTexture(texture);
    return made;
}

}  // namespace anchor
