/*
 * Moves pixels from memory into GL textures and prepares them for blending. A texture is either
 * filled at once by uploadPixels(), or made there with null pixels and then filled in bands by
 * uploadRows(), which needs the same channel count. Both leave the texture bound and the unpack
 * alignment at 1. The calls that reach GL need a current context, while premultiplyTexels() works
 * on memory alone.
 */
#include "render/TextureUpload.h"

#include <GLES2/gl2.h>

#include "eng/Log.h"

namespace eng::render {

unsigned uploadPixels(const void* pixels, int width, int height, int channels, int alignment) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Pictures of any size: no mipmaps, edges clamped (what GL ES 2 allows for such sizes).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    const GLenum format = channels == 3 ? GL_RGB : GL_RGBA;
    // GL ES 2 wants the internal format to equal the pixel format, so one value serves for both.
    glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    return name;
}

void uploadRows(unsigned name, int firstRow, int width, int rows, int channels, const void* pixels) {
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = channels == 3 ? GL_RGB : GL_RGBA;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, width, rows, format, GL_UNSIGNED_BYTE, pixels);
}

bool premultiplyTexels(uint8_t* rgba, size_t texels) {
    bool opaque = true;
    for (size_t i = 0; i < texels * 4; i += 4) {
        unsigned a = rgba[i + 3];
        if (a == 255) continue;
        opaque = false;
        // Adding 127 rounds to nearest: 201 at alpha 128 gives 25855 / 255 = 101, where plain
        // division would give 100. A second pass over the same texels would darken them again.
        for (size_t c = 0; c < 3; ++c) rgba[i + c] = static_cast<uint8_t>((rgba[i + c] * a + 127) / 255);
    }
    return opaque;
}

bool fitsTextureLimit(int width, int height) {
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    if (width > limit || height > limit) {
        log("Texture of %dx%d pixels exceeds the GL limit of %d", width, height, limit);
        return false;
    }
    return true;
}

}  // namespace eng::render
