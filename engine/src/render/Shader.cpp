// Shader programs and the per-node program states that carry their float uniforms.
#include "eng/Shader.h"

#include <GLES2/gl2.h>

#include "eng/Log.h"
#include "render/RenderState.h"
#include "render/RenderSystem.h"

namespace eng {

// ---- the standard stages -----------------------------------------------------------------------
// Positions arrive in scene space; u_projection alone takes them to the frame. The vertex stage's
// declarations and steps are apart so that the renderer's batched-shift program is the same stage
// with one input more.

#define ENG_STANDARD_VERTEX_DECLARATIONS \
    "attribute vec4 a_position;\n"       \
    "attribute vec2 a_texCoord;\n"       \
    "attribute vec4 a_color;\n"          \
    "uniform mat4 u_projection;\n"       \
    "varying lowp vec4 v_color;\n"       \
    "varying mediump vec2 v_texCoord;\n"

#define ENG_STANDARD_VERTEX_STEPS                    \
    "    gl_Position = u_projection * a_position;\n" \
    "    v_color = a_color;\n"                       \
    "    v_texCoord = a_texCoord;\n"

const char kStandardVertexSource[] = ENG_STANDARD_VERTEX_DECLARATIONS
    "void main() {\n" ENG_STANDARD_VERTEX_STEPS "}\n";

// What the standard vertex stage hands on, as a fragment stage declares it.
#define ENG_STANDARD_FRAGMENT_INPUTS    \
    "precision mediump float;\n"         \
    "varying lowp vec4 v_color;\n"       \
    "varying mediump vec2 v_texCoord;\n" \
    "uniform sampler2D u_texture;\n"

namespace {

// Texels and vertex colours are both premultiplied, so a plain product is the right colour.
const char kStandardFragmentSource[] = ENG_STANDARD_FRAGMENT_INPUTS
    "void main() {\n"
    "    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);\n"
    "}\n";

}  // namespace

// ---- colour shifts ------------------------------------------------------------------------------
// Texels and vertex colours are premultiplied; each shift works on their product and weights the
// shifted channels by alpha again.

// Adds u to red, green and blue, clamps. The HSV shift converts with the usual branch-free
// formulas, adds u (the hue wraps once past 1.0), clamps saturation and value and converts back.
#define ENG_SHIFT_FUNCTIONS                                                                  \
    "vec4 shiftRgb(vec4 c, vec3 u) {\n"                                                     \
    "    c.r = clamp(c.r + u.x, 0.0, 1.0) * c.a;\n"                                         \
    "    c.g = clamp(c.g + u.y, 0.0, 1.0) * c.a;\n"                                         \
    "    c.b = clamp(c.b + u.z, 0.0, 1.0) * c.a;\n"                                         \
    "    return c;\n"                                                                       \
    "}\n"                                                                                   \
    "vec3 rgbToHsv(vec3 c) {\n"                                                             \
    "    vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);\n"                                \
    "    vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));\n"               \
    "    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));\n"               \
    "    float d = q.x - min(q.w, q.y);\n"                                                  \
    "    float e = 1.0e-10;\n"                                                              \
    "    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / (q.x + e), q.x);\n"        \
    "}\n"                                                                                   \
    "vec3 hsvToRgb(vec3 c) {\n"                                                             \
    "    vec4 K = vec4(1.0, 2.0 / 3.0, 1.0 / 3.0, 3.0);\n"                                  \
    "    vec3 p = abs(fract(c.xxx + K.xyz) * 6.0 - K.www);\n"                               \
    "    return c.z * mix(K.xxx, clamp(p - K.xxx, 0.0, 1.0), c.y);\n"                       \
    "}\n"                                                                                   \
    "vec4 shiftHsv(vec4 col, vec3 u) {\n"                                                   \
    "    vec3 hsv = rgbToHsv(col.rgb);\n"                                                   \
    "    hsv.x = hsv.x + u.x;\n"                                                            \
    "    if (hsv.x > 1.0) {\n"                                                              \
    "        hsv.x = hsv.x - 1.0;\n"                                                        \
    "    }\n"                                                                               \
    "    hsv.y = clamp(hsv.y + u.y, 0.0, 1.0);\n"                                           \
    "    hsv.z = clamp(hsv.z + u.z, 0.0, 1.0);\n"                                           \
    "    return vec4(hsvToRgb(hsv) * col.a, col.a);\n"                                      \
    "}\n"

const char kRgbShiftFragmentSource[] = ENG_STANDARD_FRAGMENT_INPUTS "uniform vec3 u_color;\n"
    ENG_SHIFT_FUNCTIONS
    "void main() {\n"
    "    gl_FragColor = shiftRgb(v_color * texture2D(u_texture, v_texCoord), u_color);\n"
    "}\n";

const char kHsvShiftFragmentSource[] = ENG_STANDARD_FRAGMENT_INPUTS "uniform vec3 u_color;\n"
    ENG_SHIFT_FUNCTIONS
    "void main() {\n"
    "    gl_FragColor = shiftHsv(v_color * texture2D(u_texture, v_texCoord), u_color);\n"
    "}\n";

namespace render {

// The renderer's own program for runs that mix plain and shifted quads: a_shift carries the kind
// (0 none, 1 RGB, 2 HSV that changes the value alone) and the amount of each quad. A value-only
// HSV shift scales the colour by new value / old value, which is what the round trip through hue
// and saturation gives, at a fraction of its cost: a software rasteriser runs every branch for
// every pixel, so the general HSV shift stays in its own program.
const char kBatchedShiftVertexSource[] = ENG_STANDARD_VERTEX_DECLARATIONS
    "attribute vec4 a_shift;\n"
    "varying vec4 v_shift;\n"
    "void main() {\n" ENG_STANDARD_VERTEX_STEPS
    "    v_shift = a_shift;\n"
    "}\n";

// A value-only HSV shift: what the round trip through hue and saturation gives, scaled.
#define ENG_VALUE_SHIFT_FUNCTION                                                              \
    "vec4 shiftValue(vec4 c, float amount) {\n"                                              \
    "    float value = max(c.r, max(c.g, c.b));\n"                                           \
    "    float scale = clamp(value + amount, 0.0, 1.0) / max(value, 1.0e-10);\n"             \
    "    return vec4(c.rgb * scale * c.a, c.a);\n"                                           \
    "}\n"

const char kBatchedShiftFragmentSource[] = ENG_STANDARD_FRAGMENT_INPUTS "varying vec4 v_shift;\n"
    ENG_SHIFT_FUNCTIONS ENG_VALUE_SHIFT_FUNCTION
    "void main() {\n"
    "    vec4 c = v_color * texture2D(u_texture, v_texCoord);\n"
    "    if (v_shift.x < 0.5) {\n"
    "        gl_FragColor = c;\n"
    "    } else if (v_shift.x < 1.5) {\n"
    "        gl_FragColor = shiftRgb(c, v_shift.yzw);\n"
    "    } else {\n"
    "        gl_FragColor = shiftValue(c, v_shift.w);\n"
    "    }\n"
    "}\n";

// For runs of opaque pictures drawn in white (the backgrounds): the texel as it is, which is what
// the standard program gives them, without the colour's product for every pixel.
const char kCopyFragmentSource[] = ENG_STANDARD_FRAGMENT_INPUTS
    "void main() {\n"
    "    gl_FragColor = texture2D(u_texture, v_texCoord);\n"
    "}\n";

// The steady board's program: its only shifted quads darken by value, and the renderer gives this
// program the shifted stretches alone, so it needs neither the kind nor a branch, and only the
// amount is interpolated.
const char kValueShiftVertexSource[] = ENG_STANDARD_VERTEX_DECLARATIONS
    "attribute vec4 a_shift;\n"
    "varying float v_amount;\n"
    "void main() {\n" ENG_STANDARD_VERTEX_STEPS
    "    v_amount = a_shift.w;\n"
    "}\n";

const char kValueShiftFragmentSource[] = ENG_STANDARD_FRAGMENT_INPUTS "varying float v_amount;\n"
    ENG_VALUE_SHIFT_FUNCTION
    "void main() {\n"
    "    gl_FragColor = shiftValue(v_color * texture2D(u_texture, v_texCoord), v_amount);\n"
    "}\n";

}  // namespace render

// ---- ShaderProgram --------------------------------------------------------------------------

Handle<ShaderProgram> ShaderProgram::create(const std::string& vertexSource, const std::string& fragmentSource) {
    return render::state().shaders.get(vertexSource, fragmentSource);
}

Handle<ShaderProgram> ShaderProgram::createWithStandardVertex(const std::string& fragmentSource) {
    return create(kStandardVertexSource, fragmentSource);
}

Handle<ShaderProgram> ShaderProgram::standard() {
    return createWithStandardVertex(kStandardFragmentSource);
}

ShaderProgram::~ShaderProgram() {
    if (glName_ != 0 && render::isCurrentContext(contextGeneration_)) glDeleteProgram(glName_);
}

void ShaderProgram::linkDeferred() const {
    if (deferredFragment_.empty() || !render::isCurrentContext(contextGeneration_)) return;
    const std::string vertex = std::move(deferredVertex_), fragment = std::move(deferredFragment_);
    deferredVertex_.clear();
    deferredFragment_.clear();
    glName_ = render::state().shaders.link(vertex, fragment);
}

unsigned ShaderProgram::glName() const {
    linkDeferred();
    return glName_;
}

bool ShaderProgram::isLinked() const {
    linkDeferred();
    return glName_ != 0 && render::isCurrentContext(contextGeneration_);
}

int ShaderProgram::uniformLocation(const std::string& name) const {
    if (!isLinked()) return -1;
    auto found = locations_.find(name);
    if (found != locations_.end()) return found->second;
    int location = glGetUniformLocation(glName(), name.c_str());
    locations_.emplace(name, location);
    return location;
}

// ---- ProgramState ---------------------------------------------------------------------------

Handle<ProgramState> ProgramState::create(const Handle<ShaderProgram>& program) {
    if (!program) {
        log("ProgramState::create needs a program (did the shader fail to compile?)");
        return nullptr;
    }
    Handle<ProgramState> state = makeObject<ProgramState>();
    state->program_ = program;
    return state;
}

void ProgramState::setUniform(const std::string& name, float x) { uniforms_[name] = {x}; }

void ProgramState::setUniform(const std::string& name, float x, float y) { uniforms_[name] = {x, y}; }

void ProgramState::setUniform(const std::string& name, float x, float y, float z) {
    uniforms_[name] = {x, y, z};
}

void ProgramState::setUniform(const std::string& name, float x, float y, float z, float w) {
    uniforms_[name] = {x, y, z, w};
}

std::vector<float> ProgramState::getUniform(const std::string& name) const {
    auto found = uniforms_.find(name);
    return found != uniforms_.end() ? found->second : std::vector<float>{};
}

}  // namespace eng
