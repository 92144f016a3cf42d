/*
 * Paints the test picture pixel by pixel, brings up SDL video before the GL library, and reduces
 * frame timings to a median. The GPU wait blocks in glFinish, so it needs a current GL context.
 */
#include "Frames.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace anchor {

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
            // Rows are stepped by pitch, since SDL may pad them beyond width times bytes.
            uint8_t* p = pixels + y * surface->pitch + x * bytes;
            p[0] = static_cast<uint8_t>(80 + 120 * (column / float(kPicturePixels)));
            p[1] = 160;
            p[2] = static_cast<uint8_t>(220 - 100 * (row / float(kPicturePixels)));
            // Alpha falls from nearly 255 at the centre to about 102 at the rim, then drops to 0;
            // d = 0.5 gives 178.
            if (!opaque) p[3] = d >= 1.0f ? 0 : static_cast<uint8_t>(255 * (1.0f - 0.6f * d));
        }
    }
    return surface;
}

bool startOffscreenVideo() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        // The final 0 keeps a driver already set in the environment.
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    }
    return SDL_GL_LoadLibrary(nullptr) == 0;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    // Only the middle element needs its sorted place; an even count yields the upper middle, so
    // {4, 1, 3, 2} gives 3.
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

void finishGpu() { glFinish(); }

}  // namespace anchor
