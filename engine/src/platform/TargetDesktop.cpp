// The desktop target (windowed and headless): the frame loop runs here, files are on disk as
// soon as they are written.
#include "platform/Target.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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

void cannotStart() {}

bool hostPictureFolder(std::string&, float&) { return false; }

std::vector<std::string> hostLaterFiles() { return {}; }

void tuneAllocator() {
#if defined(__GLIBC__)
    // glibc raises its threshold for mapping a block of its own to the size of each large block
    // freed, so after one 16 MB atlas page every later picture came from the heap, whose freed
    // middle stays resident. A fixed threshold keeps each picture in a mapping of its own.
    constexpr int kOwnMappingBytes = 1 << 20;
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
}

void returnFreeMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace eng::target
