#include "ColorShiftShaders.h"

#include "eng/Shader.h"

// The engine's standard vertex stage and its colour-shift fragments: programs built from them draw
// in the same batches as plain sprites, the shift carried in the vertices.
const char* const LightRgbShaderVert = eng::kStandardVertexSource;
const char* const LightHsvShaderVert = eng::kStandardVertexSource;
const char* const LightRgbShaderFrag = eng::kRgbShiftFragmentSource;
const char* const LightHsvShaderFrag = eng::kHsvShiftFragmentSource;
