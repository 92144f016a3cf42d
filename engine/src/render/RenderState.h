// The renderer's one state struct: the surface and its GL context, and the caches that belong to
// that context. Only the render sources include this header.
#pragma once

#include "render/FontCache.h"
#include "render/QuadBatch.h"
#include "render/ShaderCache.h"
#include "render/TextPages.h"

struct SDL_Window;

namespace eng::render {

struct RenderState {
    RenderState() = default;
    RenderState(const RenderState&) = delete;
    RenderState& operator=(const RenderState&) = delete;
    ~RenderState();

    // Declared first so that they outlive the caches below while those are destroyed.
    SDL_Window* window = nullptr;
    void* context = nullptr;  // SDL_GLContext
    unsigned generation = 0;
    bool live = false;        // a context is current and may be called
    bool headless = false;    // nothing presents the frames, so the driver's queue needs a flush
    bool glLibraryPinned = false;  // our own hold on SDL's GL library
    bool firstFrameSubmitted = false;  // since the surface opened

    FontCache fonts;
    ShaderCache shaders;
    TextPages textPages;
    QuadBatch batch;
};

RenderState& state();

}  // namespace eng::render
