// Engine-internal interface of the renderer: the drawing surface (a window, or an offscreen
// surface in headless mode), drawing a scene, and reading the frame back. Only engine sources
// include this header.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "eng/Application.h"

struct SDL_Window;

namespace eng {
class Node;
class View;
}

namespace eng::render {

struct SurfaceConfig {
    std::string title;
    int width = 360;
    int height = 640;
    bool headless = false;      // SDL's offscreen video driver, no window on screen
    SurfaceAttributes attributes;
};

// Creates the window and the GL ES 2 context (EGL). False, with a log line, when that fails.
bool openSurface(const SurfaceConfig& config);
void closeSurface();
bool hasSurface();
SDL_Window* window();

// Clears the frame, draws the tree under `root` through the view's projection and returns the
// number of draw calls. Does nothing (returns 0) without a surface. Headless, it also waits for
// the frame to be finished (see finishOffscreenFrame).
int drawScene(Node* root, const View& view);
// drawScene's two halves: the walk and the submission of the draw calls, and the wait for the
// driver to finish them (headless only: offscreen frames are never swapped, and without it the
// driver keeps queueing their work). Benchmarks time the two apart.
int submitScene(Node* root, const View& view);
void finishOffscreenFrame();

// What the last submitted frame drew.
struct FrameStats {
    int drawCalls = 0;
    int quads = 0;     // textured or plain quads (a sprite is one, a nine-slice picture nine)
    int textures = 0;  // distinct textures bound
};
const FrameStats& lastFrameStats();
// The quads a frame sent, in frame pixels (y down), for a yardstick that draws the same shapes.
struct FrameQuad {
    float x[4], y[4];  // corners tl, bl, tr, br
    bool opaque;       // drawn without blending
};
// While on, every submitted frame keeps its quads for lastFrameQuads (off by default: it costs).
void recordFrameQuads(bool on);
const std::vector<FrameQuad>& lastFrameQuads();
void present();

// The current frame as RGBA8, rows top to bottom.
bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);
bool savePng(const std::string& path);

// Changes whenever a GL context is created or destroyed. GL names made under another number
// belong to a context that is gone and are never used or deleted.
unsigned contextGeneration();
// True when a GL context of this generation is current.
bool isCurrentContext(unsigned generation);

}  // namespace eng::render
