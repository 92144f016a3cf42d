// The desktop target (windowed and headless): the frame loop runs here, files are on disk as
// soon as they are written.
#include "platform/Target.h"

#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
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

void tuneAllocator() {
#if defined(__GLIBC__)
    // glibc raises its threshold for mapping a block of its own to the size of each large block
    // freed, so after one 16 MB atlas page every later picture came from the heap, whose freed
    // middle stays resident. A fixed threshold keeps each picture in a mapping of its own.
    constexpr int kOwnMappingBytes = 1 << 20;
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
#endif
}

void restartTuned(char** argv) {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    // The launch faults in tens of MB at once (the software GPU's set-up, picture decodes and
    // uploads), on several threads contending for the page tables; malloc asking for 2 MB pages
    // makes the launch about a third faster. glibc reads its tunables only as a process starts,
    // hence the one restart. A user's own GLIBC_TUNABLES is left as it is (and ends the restarts).
    constexpr const char* kTunablesVariable = "GLIBC_TUNABLES";
    constexpr const char* kHugePageMalloc = "glibc.malloc.hugetlb=1";
    if (argv == nullptr || argv[0] == nullptr || std::getenv(kTunablesVariable) != nullptr) return;
    if (setenv(kTunablesVariable, kHugePageMalloc, 1) != 0) return;
    execv("/proc/self/exe", argv);
    unsetenv(kTunablesVariable);  // no restart possible: run as we are
#else
    (void)argv;
#endif
}

}  // namespace eng::target
