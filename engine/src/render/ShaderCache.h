// Compiled shader programs, shared by source text. A program is only ever linked once per GL
// context; states of many nodes point at the same program.
#pragma once

#include <map>
#include <string>

#include "eng/Object.h"
#include "eng/Shader.h"

namespace eng {

class ShaderCache {
public:
    // The program built from these sources (compiled on first use); null when compiling or
    // linking fails. Without a GL context: a stand-in program with glName 0.
    Handle<ShaderProgram> get(const std::string& vertexSource, const std::string& fragmentSource);
    // Forgets every program (when a GL context goes away or a new one starts).
    void clear() {
        programs_.clear();
        linkedPrograms_ = 0;
        holding_ = linkedWhileHeld_ = false;
    }
    size_t size() const { return programs_.size(); }
    // Programs linked in this context so far.
    int linkedPrograms() const { return linkedPrograms_; }

    // Compiles and links a program of the current context; 0 (with the compiler's message logged)
    // on failure.
    unsigned link(const std::string& vertexSource, const std::string& fragmentSource);

    // While the compiler is held, programs linked keep its built-in functions for the next one;
    // they are let go once, when the hold ends after a link.
    void holdCompiler() { holding_ = true; }
    void endCompilerHold();

private:
    Handle<ShaderProgram> build(const std::string& vertexSource, const std::string& fragmentSource);
    std::map<std::string, Handle<ShaderProgram>> programs_;
    int linkedPrograms_ = 0;  // in this context
    bool holding_ = false;
    bool linkedWhileHeld_ = false;
};

// The fixed attribute slots every program is linked with, so one vertex layout serves them all.
enum AttributeSlot : unsigned { kPositionSlot = 0, kTexCoordSlot = 1, kColorSlot = 2, kShiftSlot = 3 };

namespace render {
// The renderer's program for runs of plain and colour-shifted quads (Shader.cpp).
extern const char kBatchedShiftVertexSource[];
extern const char kBatchedShiftFragmentSource[];
// For runs of opaque pictures in white, after the standard vertex stage.
extern const char kCopyFragmentSource[];
// The same for runs whose shifted quads all shift the value alone (the board at rest).
extern const char kValueShiftVertexSource[];
extern const char kValueShiftFragmentSource[];
}  // namespace render

}  // namespace eng
