// The drawing surface and the frame: window or offscreen surface, GL ES 2 context (EGL), drawing
// a scene through the view's projection, reading the frame back.
//
// Implements: windowed and headless surfaces, scene drawing with batching and a draw-call count,
// frame read-back and PNG screenshots.
// Lacks: more than one window, multisampling.
#include "render/RenderSystem.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstring>

#include "eng/Engine.h"
#include "eng/Log.h"
#include "eng/Node.h"
#include "eng/View.h"
#include "platform/Target.h"
#include "render/PictureFiles.h"
#include "render/RenderState.h"

namespace eng::render {

// ==== state ==================================================================================

RenderState::~RenderState() {
    // At exit SDL may already be shut down: the caches below must not call GL any more.
    live = false;
}

RenderState& state() {
    static RenderState instance;
    return instance;
}

unsigned contextGeneration() { return state().generation; }

bool isCurrentContext(unsigned generation) {
    const RenderState& s = state();
    return s.live && generation == s.generation;
}

bool hasSurface() { return state().live; }

SDL_Window* window() { return state().window; }

// ==== surface ================================================================================

namespace {

void requestContext(const SurfaceAttributes& a) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, a.red);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, a.green);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, a.blue);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, a.alpha);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, a.depth);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, a.stencil);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

void destroyWindowAndContext(RenderState& s) {
    if (s.context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(s.context));
    if (s.window) SDL_DestroyWindow(s.window);
    s.context = nullptr;
    s.window = nullptr;
}

bool createWindowAndContext(RenderState& s, const SurfaceConfig& config, const SurfaceAttributes& attributes) {
    requestContext(attributes);
    Uint32 flags = SDL_WINDOW_OPENGL |
                   (config.headless ? Uint32{SDL_WINDOW_HIDDEN} : SDL_WINDOW_SHOWN | target::windowFlags());
    s.window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                config.width, config.height, flags);
    if (s.window) s.context = SDL_GL_CreateContext(s.window);
    if (s.context && SDL_GL_MakeCurrent(s.window, static_cast<SDL_GLContext>(s.context)) == 0) return true;
    log("Could not create a GL ES 2 surface (%d-bit depth, %d-bit stencil): %s", attributes.depth,
        attributes.stencil, SDL_GetError());
    destroyWindowAndContext(s);
    return false;
}

// Starts SDL's video system and loads the GL library once. Both are kept until SDL shuts down:
// unloading the GL driver after every surface would leak its one-time set-up each time (and cost
// a reload per test engine).
bool startVideo(RenderState& s, bool headless) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        s.glLibraryPinned = false;
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        // A driver chosen by the caller (or the environment) wins.
        if (headless) SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log("Could not start the video system: %s", SDL_GetError());
            return false;
        }
    }
    if (!s.glLibraryPinned) {
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            log("Could not load the GL ES library: %s", SDL_GetError());
            return false;
        }
        s.glLibraryPinned = true;
    }
    return true;
}

// A software rasteriser's colour buffer is fresh memory that its threads fault in page by page,
// all at once, when the first frame is drawn. Cleared (colour alone: depth and stencil stay
// untouched, and unpaged) and flushed as soon as the surface exists, it is faulted in while the
// launch still waits for its pictures' decodes instead of in the first frame.
void touchColorBuffer() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glFlush();
}

}  // namespace

bool openSurface(const SurfaceConfig& config) {
    RenderState& s = state();
    closeSurface();
    if (config.width <= 0 || config.height <= 0) {
        log("Could not open a surface of %dx%d pixels", config.width, config.height);
        return false;
    }
    if (!startVideo(s, config.headless)) return false;

    // Drawing is 2D only: depth and stencil are welcome but not needed.
    SurfaceAttributes plain = config.attributes;
    plain.depth = 0;
    plain.stencil = 0;
    if (!createWindowAndContext(s, config, config.attributes) && !createWindowAndContext(s, config, plain)) {
        closeSurface();
        return false;
    }
    SDL_GL_SetSwapInterval(config.headless ? 0 : 1);

    ++s.generation;
    s.live = true;
    s.firstFrameSubmitted = false;
    s.headless = config.headless;
    s.shaders.clear();
    s.textPages.reset();
    if (!s.batch.createResources()) {
        closeSurface();
        return false;
    }
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(s.window, &width, &height);
    Engine::get().view().setFrameSize(width, height);
    touchColorBuffer();
    return true;
}

void closeSurface() {
    RenderState& s = state();
    if (s.live) {
        s.batch.releaseResources();
        s.shaders.clear();
        s.textPages.reset();
    }
    s.live = false;
    ++s.generation;
    // The video system and the GL library stay loaded for the next surface (see startVideo).
    destroyWindowAndContext(s);
}

// ==== frame ==================================================================================

namespace {

// Column-major matrix taking scene points to clip space, derived from the view's own mapping of
// scene points to frame pixels so both always agree.
void projectionFor(const View& view, float out[16]) {
    Size frame = view.getFrameSize();
    Vec2 origin = view.sceneToFrameGL({0, 0});
    Vec2 unitX = view.sceneToFrameGL({1, 0}) - origin;
    Vec2 unitY = view.sceneToFrameGL({0, 1}) - origin;
    std::memset(out, 0, sizeof(float) * 16);
    out[0] = 2.0f * unitX.x / frame.width;
    out[1] = 2.0f * unitX.y / frame.height;
    out[4] = 2.0f * unitY.x / frame.width;
    out[5] = 2.0f * unitY.y / frame.height;
    out[10] = 1.0f;
    out[12] = 2.0f * origin.x / frame.width - 1.0f;
    out[13] = 2.0f * origin.y / frame.height - 1.0f;
    out[15] = 1.0f;
}

}  // namespace

int drawScene(Node* root, const View& view) {
    int calls = submitScene(root, view);
    finishOffscreenFrame();
    return calls;
}

void finishOffscreenFrame() {
    RenderState& s = state();
    if (s.live && s.headless) glFinish();
}

const FrameStats& lastFrameStats() { return state().batch.stats(); }

void recordFrameQuads(bool on) { state().batch.recordQuads(on); }

const std::vector<FrameQuad>& lastFrameQuads() { return state().batch.recordedQuads(); }

const std::vector<FrameTexture>& lastFrameTextures() { return state().batch.recordedTextures(); }

int submitScene(Node* root, const View& view) {
    RenderState& s = state();
    if (!s.live) return 0;
    // One picture decoded in the background a frame, so uploads never pile up in one frame; not
    // in the first, which waits for nothing it does not draw (a picture decoded ahead is for later).
    if (s.firstFrameSubmitted) Engine::get().textures().adoptPrefetched();
    s.firstFrameSubmitted = true;
    Size frame = view.getFrameSize();
    if (frame.width <= 0 || frame.height <= 0) return 0;
    glViewport(0, 0, static_cast<GLsizei>(frame.width), static_cast<GLsizei>(frame.height));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);

    float projection[16];
    projectionFor(view, projection);
    s.batch.begin(projection, frame.width, frame.height);
    if (root) root->visit(s.batch, Affine::identity());
    return s.batch.end();
}

void present() {
    RenderState& s = state();
    if (s.live) SDL_GL_SwapWindow(s.window);
}

bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    RenderState& s = state();
    if (!s.live) return false;
    SDL_GL_GetDrawableSize(s.window, &width, &height);
    if (width <= 0 || height <= 0) return false;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> bottomUp(rowBytes * static_cast<size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    for (int row = 0; row < height; ++row) {
        std::memcpy(&rgba[static_cast<size_t>(row) * rowBytes],
                    &bottomUp[static_cast<size_t>(height - 1 - row) * rowBytes], rowBytes);
    }
    return true;
}

bool savePng(const std::string& path) {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    if (!readPixels(rgba, width, height)) {
        log("Could not save screenshot %s: no frame to read", path.c_str());
        return false;
    }
    std::string problem;
    const bool saved = writePngFile(path, rgba.data(), width, height, problem);
    if (!saved) log("Could not save screenshot %s: %s", path.c_str(), problem.c_str());
    return saved;
}

}  // namespace eng::render
