// The web target: the browser owns the main loop and paces the frames, there are no worker
// threads, the data folder lives in the browser's IndexedDB (TargetWeb.js mounts it before main
// and stores it after every save) and the window is the page's canvas at full device pixels.
//
// The page talks to the game through exported functions: isopath_dump (the automation dump, as
// the script's `dump` prints it), isopath_back (the back key, from the page's history) and
// isopath_set_hidden (the tab hidden or shown: no frames come while hidden, so the game must
// hear it at once) and isopath_step_frames (the frame-cost benchmark). The game calls the page's
// Module.isopathFrameDrawn after its first frame, Module.isopathEnded when the run ends and
// Module.isopathCannotStart when it cannot start, and reads the picture folder the page loaded
// (Module.isopathPictureFolder, made for Module.isopathPictureDensity pixels per point) and the
// files it brings after the first frame (Module.isopathLater).
#include "platform/Target.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <emscripten.h>

#include <memory>
#include <string>

#include "eng/Engine.h"
#include "platform/Dump.h"

namespace eng::target {

// Lives as long as the page; empty once the run has ended.
RunHooks& runningHooks() {
    static RunHooks hooks;
    return hooks;
}

namespace {

bool firstFrameDrawn = false;

void runOneFrame(void*) {
    RunHooks& hooks = runningHooks();
    if (hooks.frame()) {
        if (firstFrameDrawn) return;
        firstFrameDrawn = true;
        EM_ASM({
            if (Module['isopathFrameDrawn']) Module['isopathFrameDrawn']();
        });
        return;
    }
    emscripten_cancel_main_loop();
    hooks.ended();
    hooks = RunHooks{};
    EM_ASM({
        if (Module['isopathEnded']) Module['isopathEnded']();
    });
}

}  // namespace

void runFrames(RunHooks hooks) {
    runningHooks() = std::move(hooks);
    // 0: the browser's own frame rate; true: main stops here and its locals stay alive.
    emscripten_set_main_loop_arg(runOneFrame, nullptr, 0, true);
}

bool pacesFrames() { return false; }

bool hasThreads() { return false; }

uint32_t windowFlags() { return SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI; }

bool hostWindowSize(int& width, int& height) {
    width = EM_ASM_INT({ return window.innerWidth; });
    height = EM_ASM_INT({ return window.innerHeight; });
    return width > 0 && height > 0;
}

// The browser's allocator has nothing to tune.
void tuneAllocator() {}

void returnFreeMemory() {}

void storedFilesChanged() {
    EM_ASM({
        if (Module['isopathStoreFiles']) Module['isopathStoreFiles']();
    });
}

void cannotStart() {
    EM_ASM({
        if (Module['isopathCannotStart']) Module['isopathCannotStart']();
    });
}

namespace {

// Module[property] (or its element `index`, when the property is an array) as a string; empty
// when it is none.
std::string moduleString(const char* property, int index) {
    const int length = EM_ASM_INT({
        var value = Module[UTF8ToString($0)];
        if (Array.isArray(value)) value = value[$1];
        return typeof value === 'string' ? lengthBytesUTF8(value) : 0;
    }, property, index);
    if (length <= 0) return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    EM_ASM({
        var value = Module[UTF8ToString($0)];
        if (Array.isArray(value)) value = value[$1];
        stringToUTF8(value, $2, $3);
    }, property, index, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

}  // namespace

bool hostPictureFolder(std::string& folder, float& density) {
    const std::string named = moduleString("isopathPictureFolder", 0);
    density = static_cast<float>(EM_ASM_DOUBLE({
        var density = Module['isopathPictureDensity'];
        return typeof density === 'number' ? density : 0;
    }));
    if (named.empty() || !(density > 0.0f)) return false;
    folder = named;
    return true;
}

std::vector<std::string> hostLaterFiles() {
    const int count = EM_ASM_INT({
        var later = Module['isopathLater'];
        return Array.isArray(later) ? later.length : 0;
    });
    std::vector<std::string> files;
    for (int i = 0; i < count; ++i) {
        std::string file = moduleString("isopathLater", i);
        if (!file.empty()) files.push_back(std::move(file));
    }
    return files;
}

}  // namespace eng::target

extern "C" {

// The automation dump as one line of JSON; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* isopath_dump() {
    static std::string line;
    eng::Engine* engine = eng::Engine::getIfCreated();
    line = engine ? eng::formatDump(eng::buildDump(*engine)) : std::string("null");
    return line.c_str();
}

// The back key, as the event pump sees it on a phone: handled with the next frame's events.
EMSCRIPTEN_KEEPALIVE void isopath_back() {
    SDL_Event event{};
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    event.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&event);
}

// Runs `count` frames at once, outside the browser's pacing, and returns the milliseconds they
// took (the frame-cost benchmark). With `finish` each frame waits until its drawing is done, as
// the native headless build's frames do, so that the two are measured alike. The browser's
// glFinish returns without waiting; reading a pixel back cannot.
EMSCRIPTEN_KEEPALIVE double isopath_step_frames(int count, int finish) {
    eng::target::RunHooks& hooks = eng::target::runningHooks();
    double start = emscripten_get_now();
    for (int i = 0; i < count && hooks.frame && hooks.frame(); ++i) {
        if (!finish) continue;
        unsigned char pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    }
    return emscripten_get_now() - start;
}

EMSCRIPTEN_KEEPALIVE void isopath_set_hidden(int hidden) {
    eng::target::RunHooks& hooks = eng::target::runningHooks();
    if (hooks.setBackground) hooks.setBackground(hidden != 0);
}

}
