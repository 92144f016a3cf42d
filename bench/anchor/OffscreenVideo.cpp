/*
 * Initialises SDL's video subsystem only when none is running; startedHere_ makes the destructor
 * quit just what this object started.
 */
#include "OffscreenVideo.h"

#include <SDL.h>

namespace anchor {

OffscreenVideo::OffscreenVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        ok_ = true;
        return;
    }
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    ok_ = startedHere_ = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

OffscreenVideo::~OffscreenVideo() {
    if (startedHere_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace anchor
