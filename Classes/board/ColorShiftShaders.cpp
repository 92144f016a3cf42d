#include "ColorShiftShaders.h"

#include "eng/Shader.h"

// The engine's colour-shift sources: programs built from them draw in the same batches as plain
// sprites, the shift carried in the vertices.
const char* const LightRgbShaderVert = eng::kColorShiftVertexSource;
const char* const LightHsvShaderVert = eng::kColorShiftVertexSource;
const char* const LightRgbShaderFrag = eng::kRgbShiftFragmentSource;
const char* const LightHsvShaderFrag = eng::kHsvShiftFragmentSource;
