// A picture file decoded into memory, ready for upload: the step that the texture cache's
// worker threads run. Engine-internal.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "eng/Object.h"
#include "eng/Texture.h"

namespace eng {

// Rows top to bottom: RGB for pictures without an alpha channel (the JPEG backgrounds: a quarter
// less memory, and nothing to premultiply), else RGBA with premultiplied colour; rows without
// padding. The decoder writes straight into these pixels and GL reads them from there, so a page
// of 16 MB is not copied on its way.
struct DecodedPicture {
    std::unique_ptr<uint8_t[]> pixels;
    int width = 0, height = 0, channels = 4;
    bool opaque = false;
    bool ok = false;

    // Decodes the file; not ok when it cannot be read. Safe on a worker thread once
    // render::ensureImageLibrary() has run.
    static DecodedPicture decode(const std::string& fullPath);
    // Decodes and uploads the file now; null when it cannot be read or uploaded.
    static Handle<Texture> load(const std::string& fullPath);
    // The texture of the decoded picture, uploaded when there is a GL context (without one it
    // has the picture's size alone, which still gives sprites their right size); null when GL
    // cannot hold it.
    Handle<Texture> toTexture(const std::string& fullPath) const;
};

// A worker thread that decodes. SDL keeps an error message per thread, made when a decode fails,
// and frees it only for threads of its own, so the worker frees it as it ends.
std::thread startDecoderThread(std::function<void()> work);

}  // namespace eng
