// Shader programs and per-node program states.
//
// Vertex data handed to every program, already in scene (design point) space:
//   attribute vec4 a_position;  attribute vec2 a_texCoord;  attribute vec4 a_color;
// Uniforms the engine sets: uniform mat4 u_projection; uniform sampler2D u_texture;
// The standard vertex stage (kStandardVertexSource) takes positions through u_projection and hands
// the fragment stage:  varying lowp vec4 v_color;  varying mediump vec2 v_texCoord;
// A program state carries the float uniforms of one node (u_color and the like).
// Vertex colours are premultiplied by alpha, and every program must give a transparent result
// where the vertex colour is zero: the renderer drops quads whose colour is zero at every corner.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "eng/Object.h"

namespace eng {

extern const char kStandardVertexSource[];

// The colour shifts the engine knows. A program of the standard vertex stage and one of the
// colour-shift fragment sources below adds the vec3 uniform "u_color" to a quad's red, green and
// blue (Rgb) or to its hue, saturation and value (Hsv). The renderer draws such quads together
// with plain ones, in one call per texture, carrying each quad's shift in its vertices.
enum class ColorShift { None, Rgb, Hsv };
inline constexpr const char* kColorShiftUniform = "u_color";
extern const char kRgbShiftFragmentSource[];
extern const char kHsvShiftFragmentSource[];

class ShaderProgram : public Object {
public:
    // Compiles and links; null (with the compiler's message logged) on failure. Programs built
    // from the same sources are shared. Without a GL context the program is a stand-in (glName 0)
    // so that program states still carry their uniforms.
    static Handle<ShaderProgram> create(const std::string& vertexSource, const std::string& fragmentSource);
    // create() with the standard vertex stage: only the fragment stage is the caller's.
    static Handle<ShaderProgram> createWithStandardVertex(const std::string& fragmentSource);
    // The engine's standard sprite program.
    static Handle<ShaderProgram> standard();
    ~ShaderProgram() override;
    // The engine's own colour-shift programs are linked when first drawn with: the renderer
    // draws most of their quads with its own programs, and a linked program holds about a
    // megabyte of the driver's.
    unsigned glName() const;
    // True when glName() names a linked program of the current GL context.
    bool isLinked() const;
    int uniformLocation(const std::string& name) const;
    // Which of the engine's colour shifts the program is (None for every other program).
    ColorShift colorShift() const { return colorShift_; }

private:
    friend class ShaderCache;
    void linkDeferred() const;
    mutable unsigned glName_ = 0;
    // The sources of a program whose link is deferred; empty once linked (or failed).
    mutable std::string deferredVertex_, deferredFragment_;
    ColorShift colorShift_ = ColorShift::None;
    // The GL context that owns glName_; a program that outlives its context never touches it.
    unsigned contextGeneration_ = 0;
    mutable std::map<std::string, int> locations_;
};

class ProgramState : public Object {
public:
    static Handle<ProgramState> create(const Handle<ShaderProgram>& program);
    ShaderProgram* program() const { return program_.get(); }

    void setUniform(const std::string& name, float x);
    void setUniform(const std::string& name, float x, float y);
    void setUniform(const std::string& name, float x, float y, float z);
    void setUniform(const std::string& name, float x, float y, float z, float w);
    // The values of a uniform as set (empty when never set).
    std::vector<float> getUniform(const std::string& name) const;
    const std::map<std::string, std::vector<float>>& uniforms() const { return uniforms_; }
    // True when both draw alike: the same program with the same uniform values. The renderer
    // draws the quads of such states in one call.
    bool sameLook(const ProgramState& other) const {
        return program_ == other.program_ && uniforms_ == other.uniforms_;
    }

private:
    Handle<ShaderProgram> program_;
    std::map<std::string, std::vector<float>> uniforms_;
};

}  // namespace eng
