// The desktop target (windowed and headless): the frame loop runs here, files are on disk as
// soon as they are written.
#include "platform/Target.h"

#include <SDL.h>

namespace eng::target {

// Background and foreground come from the window's own events (EventPump).
void runFrames(RunHooks hooks) {
    while (hooks.frame()) {
    }
    hooks.ended();
}

bool pacesFrames() { return true; }

bool hasThreads() { return true; }

uint32_t windowFlags() { return SDL_WINDOW_RESIZABLE; }

bool hostWindowSize(int&, int&) { return false; }

void storedFilesChanged() {}

}  // namespace eng::target
