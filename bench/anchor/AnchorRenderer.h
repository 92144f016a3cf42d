// The yardstick of the frame benchmarks: what a plain SDL game would do to draw the same number of
// sprites. SDL_Renderer (its GL ES 2 back end, on the same offscreen surface and software GPU as
// the game) draws N textured, alpha-blended sprites, each turned by its own angle and moved every
// frame, over a cleared frame or over an opaque full-screen picture; or the game's own frame as it
// recorded it (RecordedFrame).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Frames.h"

namespace anchor {

// A picture's size in pixels.
struct PictureSize {
    int width = 0, height = 0;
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

    // From now on every frame starts with the picture in `file` stretched over the whole frame
    // (unblended when it has no alpha, as SDL draws such a texture) instead of a clear. False
    // (SDL_GetError says why) when it cannot be loaded.
    bool setBackground(const std::string& file);
    // From now on every frame is the game's frame recorded in `file` (RecordedFrame) instead of
    // the background and the sprites. False, with `error` saying why, when it cannot be read or
    // its textures cannot be made.
    bool setRecordedFrame(const std::string& file, std::string& error);
    // Draws `frames` frames of `sprites` sprites and times each.
    Figures run(int sprites, int frames);
    // One frame, finished.
    void drawOne(int sprites);
    // Creates a texture of each size, all held at once, fills each from pixels of its own and
    // draws each over the frame once, finished: what holding a game's large pictures costs in
    // memory. False (SDL_GetError says why) when a texture could not be made.
    bool drawPictures(const std::vector<PictureSize>& sizes);

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace anchor
