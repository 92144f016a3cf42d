// Preloaded into the game (LD_PRELOAD) by the memory benchmark: every GL texture the program
// makes or deletes is written, as it happens, to the file named by ISOPATH_TEXTURE_LOG, so the
// benchmark knows which textures the game holds at any moment without the game's help:
//   + NAME WIDTH HEIGHT FORMAT     a level-0 image given to texture NAME (it replaces any before)
//   - NAME                         texture NAME deleted
// The calls go on to the real GL library.
#include <GLES2/gl2.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace {

using TexImage = void (*)(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*);
using DeleteTextures = void (*)(GLsizei, const GLuint*);
using GetIntegerv = void (*)(GLenum, GLint*);

template <typename Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Opened on first use; null when the variable is unset or the file cannot be written.
std::FILE* logFile() {
    static std::FILE* file = [] {
        const char* path = std::getenv("ISOPATH_TEXTURE_LOG");
        return path && *path ? std::fopen(path, "w") : nullptr;
    }();
    return file;
}

}  // namespace

extern "C" {

GL_APICALL void GL_APIENTRY glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width,
                                         GLsizei height, GLint border, GLenum format, GLenum type,
                                         const void* pixels) {
    static const TexImage next = real<TexImage>("glTexImage2D");
    static const GetIntegerv getInteger = real<GetIntegerv>("glGetIntegerv");
    next(target, level, internalformat, width, height, border, format, type, pixels);
    std::FILE* file = logFile();
    if (!file || level != 0 || target != GL_TEXTURE_2D || !getInteger) return;
    GLint bound = 0;
    getInteger(GL_TEXTURE_BINDING_2D, &bound);
    std::fprintf(file, "+ %d %d %d %s\n", bound, width, height, internalformat == GL_RGB ? "RGB" : "RGBA");
    std::fflush(file);
}

GL_APICALL void GL_APIENTRY glDeleteTextures(GLsizei n, const GLuint* textures) {
    static const DeleteTextures next = real<DeleteTextures>("glDeleteTextures");
    if (std::FILE* file = logFile()) {
        for (GLsizei i = 0; i < n; ++i) std::fprintf(file, "- %u\n", textures[i]);
        std::fflush(file);
    }
    next(n, textures);
}

}  // extern "C"
