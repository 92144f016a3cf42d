// The start-up anchor: the least a plain SDL program does to show the game's first frame. It
// opens the same hidden window on SDL's offscreen driver with the same GL ES 2 context as the
// game (RGBA 8 bits, depth 24, stencil 8), decodes the pictures the game's first frame draws
// (their files, with SDL_image, as the game does, each on a thread of its own while the context is
// made, as the game decodes its pages), uploads each (RGB when it has no alpha), draws each over
// the frame with a plain texture program, waits for the frame to be finished and writes "first
// frame" to descriptor FD, as the game does for --first-frame-fd.
//   isopath_launch_anchor WIDTHxHEIGHT FD PICTURE...
#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <vector>

namespace {

const char kVertexSource[] =
    "attribute vec2 a_position;\n"
    "varying mediump vec2 v_texCoord;\n"
    "void main() {\n"
    "    gl_Position = vec4(a_position, 0.0, 1.0);\n"
    "    v_texCoord = vec2(a_position.x + 1.0, 1.0 - a_position.y) * 0.5;\n"
    "}\n";
const char kFragmentSource[] =
    "precision mediump float;\n"
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() { gl_FragColor = texture2D(u_texture, v_texCoord); }\n";
constexpr char kFirstFrameLine[] = "first frame\n";

int fail(const char* what) {
    std::fprintf(stderr, "isopath_launch_anchor: %s: %s\n", what, SDL_GetError());
    return 1;
}

GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

GLuint linkProgram() {
    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, kVertexSource));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragmentSource));
    glBindAttribLocation(program, 0, "a_position");
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked == GL_TRUE ? program : 0;
}

// The picture's pixels, RGB without alpha and RGBA with it; null when it cannot be decoded.
SDL_Surface* decode(const char* file) {
    SDL_Surface* loaded = IMG_Load(file);
    if (!loaded) return nullptr;
    const bool alpha = SDL_ISPIXELFORMAT_ALPHA(loaded->format->format);
    SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, alpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(loaded);
    return pixels;
}

// The decoded picture's texture; 0 when there is none.
GLuint upload(SDL_Surface* pixels) {
    if (!pixels) return 0;
    const bool alpha = pixels->format->format == SDL_PIXELFORMAT_RGBA32;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = alpha ? GL_RGBA : GL_RGB;
    glTexImage2D(GL_TEXTURE_2D, 0, format, pixels->w, pixels->h, 0, format, GL_UNSIGNED_BYTE, pixels->pixels);
    SDL_FreeSurface(pixels);
    return texture;
}

}  // namespace

int main(int argc, char** argv) {
    int width = 0, height = 0, fd = -1;
    if (argc < 4 || std::sscanf(argv[1], "%dx%d", &width, &height) != 2 || width < 1 || height < 1 ||
        std::sscanf(argv[2], "%d", &fd) != 1 || fd < 0) {
        std::fputs("usage: isopath_launch_anchor WIDTHxHEIGHT FD PICTURE...\n", stderr);
        return 2;
    }
    std::vector<std::future<SDL_Surface*>> decodes;
    for (int i = 3; i < argc; ++i) decodes.push_back(std::async(std::launch::async, decode, argv[i]));
    SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
    SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("no video");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (SDL_GLattr size : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_ALPHA_SIZE})
        SDL_GL_SetAttribute(size, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("anchor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return fail("no window");
    if (!SDL_GL_CreateContext(window)) return fail("no GL context");
    SDL_GL_SetSwapInterval(0);
    const GLuint program = linkProgram();
    if (!program) return fail("the program did not link");
    glUseProgram(program);
    glViewport(0, 0, width, height);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const GLfloat corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
    glEnableVertexAttribArray(0);
    glClear(GL_COLOR_BUFFER_BIT);
    for (int i = 3; i < argc; ++i) {
        const GLuint texture = upload(decodes[static_cast<size_t>(i - 3)].get());
        if (!texture) {
            std::fprintf(stderr, "isopath_launch_anchor: cannot decode %s: %s\n", argv[i], SDL_GetError());
            return 1;
        }
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glFinish();
    if (::write(fd, kFirstFrameLine, sizeof kFirstFrameLine - 1) < 0) return 1;
    ::close(fd);
    return 0;
}
