// The yardstick of the frame benchmarks: what a plain SDL game would do to draw the same number of
// sprites. SDL_Renderer (its GL ES 2 back end, on the same offscreen surface and software GPU as
// the game) draws N textured, alpha-blended sprites, each turned by its own angle and moved every
// frame, over a cleared frame.
#pragma once

#include <memory>
#include <vector>

namespace anchor {

// One sprite as another program drew it, in frame pixels (y down): its corners top-left,
// bottom-left, top-right, bottom-right, and whether its picture is opaque (drawn unblended).
struct Shape {
    float x[4], y[4];
    bool opaque = false;
};

struct Figures {
    double submitMicros = 0;  // median per frame: update of the sprites and the draw submission
    double frameMicros = 0;   // median per frame: the same and the wait for the GPU to finish
    int frames = 0;
};

class AnchorRenderer {
public:
    // Opens a hidden window of `width` x `height` pixels with an SDL_Renderer and the sprites'
    // picture. ok() tells whether that worked.
    AnchorRenderer(int width, int height);
    ~AnchorRenderer();
    AnchorRenderer(const AnchorRenderer&) = delete;
    AnchorRenderer& operator=(const AnchorRenderer&) = delete;
    bool ok() const;

    // Draws `frames` frames of `sprites` sprites and times each.
    Figures run(int sprites, int frames);
    // The same with sprites of the given sizes, places and turns instead of small ones: pictures
    // with alpha blended, opaque ones not, as SDL sets up a texture made from a surface without
    // alpha. Each frame works every sprite's box and turn out anew from its corners.
    Figures runShapes(const std::vector<Shape>& shapes, int frames);
    // One frame, finished (for the start-up program).
    void drawOne(int sprites);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace anchor
