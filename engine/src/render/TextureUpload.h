// Pixels to GL textures, for the textures made from pixels and from decoded files.
// Engine-internal.
#pragma once

#include <cstddef>
#include <cstdint>

namespace eng::render {

// A new GL texture of the pixels (RGB or RGBA rows, top to bottom, `alignment` the rows' byte
// alignment), linear filtering and clamped edges; its GL name. Null pixels leave its texels to
// uploadRows().
unsigned uploadPixels(const void* pixels, int width, int height, int channels, int alignment = 1);
// Replaces `rows` whole rows of the texture from row `firstRow` on (packed rows, top to bottom).
void uploadRows(unsigned name, int firstRow, int width, int rows, int channels, const void* pixels);
// Blending is (ONE, ONE_MINUS_SRC_ALPHA), so texels must carry colour already scaled by alpha.
// Scales a run of RGBA texels in place; returns whether every one was opaque.
bool premultiplyTexels(uint8_t* rgba, size_t texels);
// True when GL can hold a texture of this size; otherwise logs why not.
bool fitsTextureLimit(int width, int height);

}  // namespace eng::render
