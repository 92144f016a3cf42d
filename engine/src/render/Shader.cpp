// Shader programs and the per-node program states that carry their float uniforms.
#include "eng/Shader.h"

#include <GLES2/gl2.h>

#include "eng/Log.h"
#include "render/RenderState.h"
#include "render/RenderSystem.h"

namespace eng {

namespace {

// Positions arrive in scene space; u_projection alone takes them to the frame.
const char* const kStandardVertexSource = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
uniform mat4 u_projection;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_projection * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

// Texels and vertex colours are both premultiplied, so a plain product is the right colour.
const char* const kStandardFragmentSource = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

}  // namespace

// ---- ShaderProgram --------------------------------------------------------------------------

Handle<ShaderProgram> ShaderProgram::create(const std::string& vertexSource, const std::string& fragmentSource) {
    return render::state().shaders.get(vertexSource, fragmentSource);
}

Handle<ShaderProgram> ShaderProgram::standard() {
    return create(kStandardVertexSource, kStandardFragmentSource);
}

ShaderProgram::~ShaderProgram() {
    if (glName_ != 0 && render::isCurrentContext(contextGeneration_)) glDeleteProgram(glName_);
}

bool ShaderProgram::isLinked() const {
    return glName_ != 0 && render::isCurrentContext(contextGeneration_);
}

int ShaderProgram::uniformLocation(const std::string& name) const {
    if (!isLinked()) return -1;
    auto found = locations_.find(name);
    if (found != locations_.end()) return found->second;
    int location = glGetUniformLocation(glName_, name.c_str());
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
