// What the reference programs beside the game share: the figures they measure, the sprites' picture, the video system and the frame timer.
#pragma once

#include <chrono>
#include <vector>

struct SDL_Surface;

namespace anchor {

struct Figures {
    double submitMicros = 0;  // median per frame: update of the sprites and the draw submission
    double frameMicros = 0;   // median per frame: the same and the wait for the GPU to finish
    int frames = 0;
};

// The sprites' picture, as large as a board tile's: a soft disc with a hard rim, so alpha varies
// over the whole picture as it does in the game's pictures; opaque, the same colours without
// alpha (RGB24), else RGBA32 with straight alpha. Null when SDL has no memory for it.
SDL_Surface* makePicture(bool opaque);
inline constexpr int kPicturePixels = 64;

// Starts SDL's video system on the offscreen driver unless something runs it already (the game's
// engine), and loads the GL driver once more; both stay until the process ends, as in the game:
// a driver unloaded when its window goes loses its one-time set-up, and would set up anew.
// False when either could not start (SDL_GetError says why).
bool startOffscreenVideo();

double median(std::vector<double> values);
// Waits for the GPU to finish what the current GL context was given.
void finishGpu();

// Runs `frames` frames of `submitFrame` and times each: the submission alone and with the wait
// for the GPU.
template <typename Submit>
Figures timeFrames(int frames, Submit submitFrame) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> submitted, whole;
    for (int i = 0; i < frames; ++i) {
        const auto t0 = Clock::now();
        submitFrame();
        const auto t1 = Clock::now();
        finishGpu();
        const auto t2 = Clock::now();
        submitted.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        whole.push_back(std::chrono::duration<double, std::micro>(t2 - t0).count());
    }
    return {median(submitted), median(whole), frames};
}

}  // namespace anchor
