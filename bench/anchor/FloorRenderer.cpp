/*
 * Draws textured quads with bare OpenGL ES 2 calls, in at most two draw calls a frame, and times
 * them with timeFrames. The constructor opens a hidden window and context, builds the program, the
 * texture and a fixed index buffer, and sets the drawing state once, so a frame only refills and
 * uploads the vertices and draws. A run sorts the shapes into opaque and blended ones, and that
 * order fixes both the vertex order and the index ranges of the two draws. When opening fails or
 * there are too many shapes, a run returns empty figures.
 */
#include "FloorRenderer.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>


namespace anchor {

namespace {

// linkProgram binds the attributes to these slots and setUpDrawing describes the vertex layout by
// them, so both must use the same numbers.
constexpr GLuint kPositionSlot = 0, kTexCoordSlot = 1, kColorSlot = 2;
// Four vertices a quad and 65536 possible 16-bit indices make 16384 quads; the last one uses
// vertices 65532 to 65535.
constexpr size_t kMaxQuads = (std::numeric_limits<uint16_t>::max() + 1) / 4;
// The quads' drift: a quarter pixel a frame, back every fourth frame.
constexpr float kDriftPixels = 0.25f;
// The offsets run 0, 0.25, 0.5, 0.75 pixels, then 0 again.
constexpr int kDriftFrames = 4;

// Positions in frame pixels; u_projection takes them to clip space, as the game's stage does.
const char kVertexSource[] =
    "attribute vec2 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "attribute vec4 a_color;\n"
    "uniform mat4 u_projection;\n"
    "varying lowp vec4 v_color;\n"
    "varying mediump vec2 v_texCoord;\n"
    "void main() {\n"
    "    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);\n"
    "    v_color = a_color;\n"
    "    v_texCoord = a_texCoord;\n"
    "}\n";
// Texels and vertex colours premultiplied: a plain product.
const char kFragmentSource[] =
    "precision mediump float;\n"
    "varying lowp vec4 v_color;\n"
    "varying mediump vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() {\n"
    "    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);\n"
    "}\n";

// One interleaved vertex as the GPU reads it: place in frame pixels, texture coordinates from 0 to
// 1, and colour bytes. setUpDrawing takes the offsets and the stride from this struct, but the
// component types and counts are written out there and must follow a change here.
struct Vertex {
    float x, y, u, v;
    uint8_t r, g, b, a;
};
// The corners in a Shape's order: top-left, bottom-left, top-right, bottom-right.
constexpr float kCornerU[4] = {0, 0, 1, 1}, kCornerV[4] = {0, 1, 0, 1};

// Returns 0 on failure, which GL never gives out as a shader name; the failed shader is deleted
// here.
GLuint compile(GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) return shader;
    glDeleteShader(shader);
    return 0;
}

GLuint linkProgram() {
    GLuint vertex = compile(GL_VERTEX_SHADER, kVertexSource);
    GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragmentSource);
    // If either shader failed no program is made, but the one that did compile is still deleted
    // below.
    GLuint program = vertex && fragment ? glCreateProgram() : 0;
    if (program) {
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        // Attribute slots take effect only at linking, so they are bound before it.
        glBindAttribLocation(program, kPositionSlot, "a_position");
        glBindAttribLocation(program, kTexCoordSlot, "a_texCoord");
        glBindAttribLocation(program, kColorSlot, "a_color");
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Deleting an attached shader only marks it; GL frees it when the program goes.
    if (vertex) glDeleteShader(vertex);
    if (fragment) glDeleteShader(fragment);
    return program;
}

// The sprites' picture with its colours multiplied by alpha, as the game keeps every texture.
GLuint uploadPicture() {
    SDL_Surface* picture = makePicture(false);
    if (!picture) return 0;
    std::vector<uint8_t> texels(static_cast<size_t>(kPicturePixels) * kPicturePixels * 4);
    for (int y = 0; y < kPicturePixels; ++y) {
        // Rows are found by the surface's pitch, which may be larger than the row's pixels, and
        // are packed without gaps in texels, as the upload expects.
        const auto* row = static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch;
        for (int x = 0; x < kPicturePixels * 4; x += 4) {
            uint8_t* out = &texels[static_cast<size_t>(y * kPicturePixels * 4 + x)];
            const int alpha = row[x + 3];
            // The product is cut down to a whole number: colour 200 at alpha 128 becomes 100. It
            // must match the GL_ONE source factor in setUpDrawing, or soft edges would come out
            // with the wrong brightness.
            for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(row[x + c] * alpha / 255);
            out[3] = static_cast<uint8_t>(alpha);
        }
    }
    SDL_FreeSurface(picture);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter needs mipmaps, and none are made here; without this line the
    // texture would be incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps the filter from mixing in the opposite edge, and ES 2 needs it for sizes that
    // are not powers of two.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kPicturePixels, kPicturePixels, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
    return texture;
}

// Two triangles a quad, tl-bl-tr and tr-bl-br, for as many quads as 16-bit indices reach.
std::vector<uint16_t> quadIndices() {
    std::vector<uint16_t> indices;
    indices.reserve(kMaxQuads * 6);
    for (size_t q = 0; q < kMaxQuads; ++q) {
        // Quad 1 starts at vertex 4 and gives 4, 5, 6, 6, 5, 7. The corner numbers are those
        // fillVertices writes in.
        const auto first = static_cast<uint16_t>(q * 4);
        for (int corner : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<uint16_t>(first + corner));
    }
    return indices;
}

// SDL's GL attributes are global and are read when a window and context are created. This must
// therefore run before both, and the reset drops whatever another user of SDL set earlier.
void requestGameSurface() {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_ALPHA_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// True only for a shape with exactly upright edges that reaches all four frame sides, such as x
// from 0 to 360 and y from 0 to 640 in a 360x640 frame. The min and max also accept mirrored
// corners. A turned shape gives false even if it is large enough, which only means that the frame
// is still cleared.
bool coversFrame(const Shape& shape, float width, float height) {
    const bool upright =
        shape.x[0] == shape.x[1] && shape.x[2] == shape.x[3] && shape.y[0] == shape.y[2] && shape.y[1] == shape.y[3];
    return upright && std::min(shape.x[0], shape.x[2]) <= 0 && std::max(shape.x[0], shape.x[2]) >= width &&
           std::min(shape.y[0], shape.y[1]) <= 0 && std::max(shape.y[0], shape.y[1]) >= height;
}

}  // namespace

struct FloorRenderer::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GLuint program = 0, texture = 0, vertexBuffer = 0, indexBuffer = 0;
    float width = 0, height = 0;
    std::vector<Vertex> vertices;
    bool opened = false;

    // width and height must be set beforehand, since setUpDrawing reads them. A failed step
    // returns at once and leaves what was made for close() to release; opened becomes true only
    // when everything is ready.
    bool open(int pixelsWide, int pixelsHigh) {
        if (!startOffscreenVideo()) return false;
        requestGameSurface();
        window = SDL_CreateWindow("floor", 0, 0, pixelsWide, pixelsHigh, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        if (window) context = SDL_GL_CreateContext(window);
        if (!context || SDL_GL_MakeCurrent(window, context) != 0) return false;
        // No waiting for the display's refresh on a swap.
        SDL_GL_SetSwapInterval(0);
        program = linkProgram();
        texture = uploadPicture();
        if (!program || !texture) return false;
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
        const std::vector<uint16_t> indices = quadIndices();
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                     indices.data(), GL_STATIC_DRAW);
        // Comes last because it uses the program, the texture and both buffers.
        setUpDrawing();
        opened = true;
        return true;
    }

    // Everything that stays for the whole run: the program, its projection, the picture, the
    // buffers and the vertex layout.
    void setUpDrawing() {
        glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));
        glUseProgram(program);
        // Frame pixels, y down, to clip space.
        const GLfloat projection[16] = {2 / width, 0, 0, 0, 0, -2 / height, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
        // The matrix is in column order, which ES 2 requires. At 360x640, x 0 and 360 go to -1 and
        // 1, and y 0 and 640 to 1 and -1. Uniforms go to the program in use, hence glUseProgram
        // before it.
        glUniformMatrix4fv(glGetUniformLocation(program, "u_projection"), 1, GL_FALSE, projection);
        glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        // The source colour is already multiplied by its alpha, so it is added whole.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        const GLsizei stride = sizeof(Vertex);
        glEnableVertexAttribArray(kPositionSlot);
        glEnableVertexAttribArray(kTexCoordSlot);
        glEnableVertexAttribArray(kColorSlot);
        // With a buffer bound the pointers are byte offsets into it, so vertexBuffer must be bound
        // before these calls. Refilling that buffer later keeps the layout valid.
        glVertexAttribPointer(kPositionSlot, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, x)));
        glVertexAttribPointer(kTexCoordSlot, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, u)));
        // Normalised, so byte 255 reaches the shader as 1.0.
        glVertexAttribPointer(kColorSlot, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(Vertex, r)));
    }

    // Works after a partly failed open: GL ignores the name 0 when deleting, and without a context
    // no GL objects were made. The context must be current for the deletes, and goes before its
    // window.
    void close() {
        if (context) {
            SDL_GL_MakeCurrent(window, context);
            glDeleteBuffers(1, &vertexBuffer);
            glDeleteBuffers(1, &indexBuffer);
            glDeleteTextures(1, &texture);
            glDeleteProgram(program);
            SDL_GL_DeleteContext(context);
        }
        if (window) SDL_DestroyWindow(window);
    }

    // The quads of one frame, opaque ones first, each corner moved by `drift` pixels.
    void fillVertices(const std::vector<const Shape*>& ordered, float drift) {
        // Clearing keeps the storage, so later frames with the same shapes do not allocate.
        vertices.clear();
        for (const Shape* shape : ordered)
            for (int corner = 0; corner < 4; ++corner)
                vertices.push_back({shape->x[corner] + drift, shape->y[corner] + drift, kCornerU[corner],
                                    kCornerV[corner], 255, 255, 255, 255});
    }

    void submit(bool clear, GLsizei opaqueQuads, GLsizei blendedQuads) {
        if (clear) {
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        }
        // A whole new store each frame lets the driver keep the last frame's data until the GPU is
        // done with it, instead of waiting to overwrite it.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                     GL_STREAM_DRAW);
        if (opaqueQuads > 0) {
            glDisable(GL_BLEND);
            glDrawElements(GL_TRIANGLES, opaqueQuads * 6, GL_UNSIGNED_SHORT, nullptr);
        }
        if (blendedQuads > 0) {
            glEnable(GL_BLEND);
            // The blended quads follow the opaque ones in the same buffer: after 3 opaque quads
            // they start at index 18, byte 36.
            const size_t firstIndex = static_cast<size_t>(opaqueQuads) * 6;
            glDrawElements(GL_TRIANGLES, blendedQuads * 6, GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(firstIndex * sizeof(uint16_t)));
        }
    }
};

FloorRenderer::FloorRenderer(int width, int height) : state_(std::make_unique<State>()) {
    state_->width = static_cast<float>(width);
    state_->height = static_cast<float>(height);
    // The result is not used here; ok() tells callers whether it worked.
    state_->open(width, height);
}

FloorRenderer::~FloorRenderer() { state_->close(); }

bool FloorRenderer::ok() const { return state_->opened; }

Figures FloorRenderer::run(const std::vector<Shape>& shapes, int frames) {
    State& s = *state_;
    // More quads than the 16-bit indices can reach are refused as a whole, not cut short.
    if (!ok() || shapes.size() > kMaxQuads) return {};
    std::vector<const Shape*> ordered;
    for (const Shape& shape : shapes) ordered.push_back(&shape);
    // Stable, so each group keeps the caller's order, which matters for blended shapes that
    // overlap. Opaque A, blended B, opaque C, blended D become A, C, B, D.
    const auto firstBlended =
        std::stable_partition(ordered.begin(), ordered.end(), [](const Shape* shape) { return shape->opaque; });
    const auto opaqueQuads = static_cast<GLsizei>(firstBlended - ordered.begin());
    const auto blendedQuads = static_cast<GLsizei>(ordered.end() - firstBlended);
    // The clear is left out when an opaque shape, at its given corners, covers the frame; an empty
    // list always clears.
    const bool clear = std::none_of(shapes.begin(), shapes.end(), [&s](const Shape& shape) {
        return shape.opaque && coversFrame(shape, s.width, s.height);
    });
    // Another renderer in the process may have made its own context current since this one was
    // opened.
    SDL_GL_MakeCurrent(s.window, s.context);
    int frame = 0;
    // Rebuilding the vertices is part of each timed frame, as is their upload; the sorting above
    // is not. The frame counter is captured by reference, so the drift moves on from call to call.
    const Figures figures = timeFrames(frames, [&] {
        s.fillVertices(ordered, kDriftPixels * static_cast<float>(frame++ % kDriftFrames));
        s.submit(clear, opaqueQuads, blendedQuads);
    });
    // A call the driver refused draws nothing and costs nothing: that would read as a floor.
    return glGetError() == GL_NO_ERROR ? figures : Figures{};
}

}  // namespace anchor
