#include "render/ShaderCache.h"

#include <GLES2/gl2.h>

#include <string>
#include <vector>

#include "eng/Log.h"
#include "platform/Target.h"
#include "render/RenderSystem.h"

namespace eng {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating NUL in the length, so 1 means an empty log.
    if (length <= 1) return "(no message)";
    std::vector<char> text(static_cast<size_t>(length));
    if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
    else glGetShaderInfoLog(object, length, nullptr, text.data());
    return std::string(text.data());
}

GLuint compileShader(GLenum kind, const std::string& source) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        log("Could not compile %s shader: %s", kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
            infoLog(shader, false).c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Compares the whole text, so a shift is recognised only for the standard vertex stage with an
// exact copy of the shift's source; one changed space gives None.
ColorShift recogniseShift(const std::string& vertexSource, const std::string& fragmentSource) {
    if (vertexSource != kStandardVertexSource) return ColorShift::None;
    if (fragmentSource == kRgbShiftFragmentSource) return ColorShift::Rgb;
    if (fragmentSource == kHsvShiftFragmentSource) return ColorShift::Hsv;
    return ColorShift::None;
}

// The compiler holds its library of built-in functions, some 6 MB, until it is told to let go; a
// program built later makes it again, in about 3 ms. Its freed pages lie deep in the heap, so
// they are handed back at once.
void releaseCompiler() {
    glReleaseShaderCompiler();
    target::returnFreeMemory();
}

}  // namespace

Handle<ShaderProgram> ShaderCache::get(const std::string& vertexSource, const std::string& fragmentSource) {
    // The NUL keeps "ab"+"c" and "a"+"bc" apart.
    std::string key = vertexSource;
    key.push_back('\0');
    key += fragmentSource;
    auto found = programs_.find(key);
    if (found != programs_.end()) return found->second;
    Handle<ShaderProgram> program = build(vertexSource, fragmentSource);
    if (program) programs_.emplace(std::move(key), program);
    return program;
}

Handle<ShaderProgram> ShaderCache::build(const std::string& vertexSource, const std::string& fragmentSource) {
    Handle<ShaderProgram> program = makeObject<ShaderProgram>();
    program->colorShift_ = recogniseShift(vertexSource, fragmentSource);
    if (!render::hasSurface()) return program;
    program->contextGeneration_ = render::contextGeneration();
    // Our own sources, known to build: the link waits for the first draw that needs it.
    if (program->colorShift_ != ColorShift::None) {
        program->deferredVertex_ = vertexSource;
        program->deferredFragment_ = fragmentSource;
        return program;
    }
    program->glName_ = link(vertexSource, fragmentSource);
    return program->glName_ ? program : nullptr;
}

unsigned ShaderCache::link(const std::string& vertexSource, const std::string& fragmentSource) {
    GLuint vertex = compileShader(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = vertex ? compileShader(GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        return 0;
    }
    GLuint name = glCreateProgram();
    glAttachShader(name, vertex);
    glAttachShader(name, fragment);
    glBindAttribLocation(name, kPositionSlot, "a_position");
    glBindAttribLocation(name, kTexCoordSlot, "a_texCoord");
    glBindAttribLocation(name, kColorSlot, "a_color");
    glBindAttribLocation(name, kShiftSlot, "a_shift");
    glLinkProgram(name);
    // The program keeps what it needs; the shader objects can go at once.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(name, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        log("Could not link shader program: %s", infoLog(name, true).c_str());
        glDeleteProgram(name);
        return 0;
    }
    // The launch's first program keeps the compiler, so the first frame waits on nothing more;
    // the renderer's other programs follow on the next frames (QuadBatch::buildProgramsAhead).
    if (linkedPrograms_++ > 0) {
        if (holding_) linkedWhileHeld_ = true;
        else releaseCompiler();
    }
    return name;
}

void ShaderCache::endCompilerHold() {
    if (holding_ && linkedWhileHeld_) releaseCompiler();
    holding_ = linkedWhileHeld_ = false;
}

}  // namespace eng
