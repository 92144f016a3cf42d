// Picture files: PNG or JPEG read into a DecodedPicture's pixels, and the screenshot's PNG written.
// On the desktop libpng and libjpeg directly, so the game does not load an image library with
// codecs it never uses (TIFF, WebP and theirs); the web build's picture library there.
// Engine-internal.
#pragma once

#include <cstdint>
#include <string>

namespace eng {

struct DecodedPicture;

namespace render {

// Fills `out`'s size, channels (3 for a picture without alpha, else 4, colour not yet
// premultiplied) and pixels; false, with `out` as it was, when the file cannot be read as either.
// Safe on a worker thread.
bool decodePictureFile(const std::string& path, DecodedPicture& out);

// Starts the picture library once where there is one to start (the web build's); false when it
// has no PNG or JPEG loader.
bool ensureImageLibrary();

// Writes `height` rows of `width` RGBA texels, top row first, as a PNG file; false, with
// `problem` saying why, when it cannot.
bool writePngFile(const std::string& path, const uint8_t* rgba, int width, int height, std::string& problem);

}  // namespace render
}  // namespace eng
