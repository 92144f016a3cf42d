// A PNG file decoded into its GL texture a band of rows at a time, so a picture loaded on the GL
// thread never has all its decoded pixels and the driver's copy of them alive together (a board's
// grid guide is 12 MB at large frames). Engine-internal.
#pragma once

#include <optional>
#include <string>

namespace eng::render {

struct BandedPicture {
    unsigned glName = 0;
    int width = 0, height = 0, channels = 4;
    bool opaque = false;
};

// The texture of the PNG at `path` when it is a layout read this way (8-bit RGB or RGBA, not
// interlaced, no transparent colour): RGB without alpha, else RGBA with premultiplied colour, the
// same texels as a whole decode gives. Nothing for other files, for a file that cannot be read
// (the caller's whole decode says why) and without a GL context.
std::optional<BandedPicture> uploadPngInBands(const std::string& path);

}  // namespace eng::render
