// The renderer as tests, benchmarks and tools see it: whether there is a surface to draw on, a
// scene drawn by hand (whole, or in the two halves a benchmark times apart), what the last frame
// drew and its pixels. The game itself draws through Engine::drawFrame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
class Node;
class View;
}

namespace eng::render {

// True while a GL surface is open (a window, or the offscreen surface of headless runs).
bool hasSurface();

// Clears the frame, draws the tree under `root` through the view's projection and returns the
// number of draw calls. Does nothing (returns 0) without a surface. Headless, it also waits for
// the frame to be finished (see finishOffscreenFrame).
int drawScene(Node* root, const View& view);
// drawScene's two halves: the walk and the submission of the draw calls, and the wait for the
// driver to finish them (headless only: offscreen frames are never swapped, and without it the
// driver keeps queueing their work). Benchmarks time the two apart.
int submitScene(Node* root, const View& view);
void finishOffscreenFrame();
// Shows the frame drawn (swaps the window's buffers), as the frame loop does after each draw.
void present();

// What the last submitted frame drew.
struct FrameStats {
    int drawCalls = 0;
    int quads = 0;     // textured or plain quads (a sprite is one, a nine-slice picture nine)
    int textures = 0;  // distinct textures bound
};
const FrameStats& lastFrameStats();
// The quads a frame sent, in frame pixels (y down), with what a yardstick program needs to draw
// the same frame: the texture each samples, its corners' texture coordinates and colours, the
// blend and the scissor rectangle.
enum class FrameBlend { Premultiplied, Alpha, None };
struct FrameQuad {
    float x[4], y[4];         // corners tl, bl, tr, br
    float u[4], v[4];         // texture coordinates of the corners (v = 0 at the top)
    uint8_t color[4][4];      // RGBA of each corner, as the vertices carry it
    bool opaque;              // drawn without blending (then blend is None)
    FrameBlend blend;
    int texture;              // index into lastFrameTextures()
    bool clipped;             // drawn inside clip only
    int clip[4];              // x, y, width, height in frame pixels (y down, from the top)
    bool shifted;             // drawn by a colour-shift program
};
// A GL texture a recorded frame samples: its size, whether it holds 3-byte texels (an RGB
// picture), and the picture file it was loaded from (empty for one the game made itself).
struct FrameTexture {
    unsigned id;
    int width, height;
    bool rgb;
    std::string file;
};
// While on, every submitted frame keeps its quads for lastFrameQuads (off by default: it costs).
void recordFrameQuads(bool on);
const std::vector<FrameQuad>& lastFrameQuads();
const std::vector<FrameTexture>& lastFrameTextures();

// The frame drawn last, before present(), as RGBA8 rows top to bottom; false without a surface.
bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height);

}  // namespace eng::render
