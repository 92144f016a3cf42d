// Engine-internal interface of the renderer: opening and closing the drawing surface (a window,
// or an offscreen surface in headless mode), the GL context's generations, and what eng/Renderer.h
// offers everyone. Only engine sources include this header.
#pragma once

#include <string>

#include "eng/Application.h"
#include "eng/Renderer.h"

struct SDL_Window;

namespace eng::render {

struct SurfaceConfig {
    std::string title;
    int width = 360;
    int height = 640;
    bool headless = false;      // SDL's offscreen video driver, no window on screen
    SurfaceAttributes attributes;
};

// Creates the window and the GL ES 2 context (EGL). False, with a log line, when that fails.
bool openSurface(const SurfaceConfig& config);
void closeSurface();
SDL_Window* window();

// The frame drawn last as a PNG file (eng::saveScreenshot); false, with a log line, on failure.
bool savePng(const std::string& path);

// Changes whenever a GL context is created or destroyed. GL names made under another number
// belong to a context that is gone and are never used or deleted.
unsigned contextGeneration();
// True when a GL context of this generation is current.
bool isCurrentContext(unsigned generation);

}  // namespace eng::render
