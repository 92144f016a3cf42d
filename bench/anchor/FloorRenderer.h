// The one-call floor: the least a GL ES 2 program can spend drawing a frame's quads on this GPU.
// Raw GL on an offscreen SDL window with the game's surface (RGBA 8 bits, depth 24, stencil 8; no
// SDL_Renderer) draws the quads as a perfect batcher would: one vertex upload a frame, the opaque
// quads first in one unblended glDrawElements, then all the others in one blended call, one
// texture, the plain texture x colour program with premultiplied blending. Beside the game it
// says how much of a frame no batching can save.
#pragma once

#include <memory>
#include <vector>

#include "Frames.h"

namespace anchor {

class FloorRenderer {
public:
    // Opens a hidden GL ES 2 window of `width` x `height` pixels with the program, the buffers and
    // the picture. ok() tells whether that worked.
    FloorRenderer(int width, int height);
    ~FloorRenderer();
    FloorRenderer(const FloorRenderer&) = delete;
    FloorRenderer& operator=(const FloorRenderer&) = delete;
    bool ok() const;

    // Draws `frames` frames of the shapes and times each. Every frame moves the quads by a
    // fraction of a pixel and uploads them anew, so the driver can keep nothing from the frame
    // before. The frame is cleared unless an opaque upright quad covers it, as the game does.
    // No figures for more quads than 16-bit indices reach, nor when GL reported an error.
    Figures run(const std::vector<Shape>& shapes, int frames);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace anchor
