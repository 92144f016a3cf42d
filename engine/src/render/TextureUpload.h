// Pixels to GL textures, for the textures made from pixels and from decoded files.
// Engine-internal.
#pragma once

namespace eng::render {

// A new GL texture of the pixels (RGB or RGBA rows, top to bottom, `alignment` the rows' byte
// alignment), linear filtering and clamped edges; its GL name.
unsigned uploadPixels(const void* pixels, int width, int height, int channels, int alignment = 1);
// True when GL can hold a texture of this size; otherwise logs why not.
bool fitsTextureLimit(int width, int height);

}  // namespace eng::render
