// The GLSL ES 1.00 programs of the colour shift (ChangeColorBy). Vertex positions arrive in scene
// space, so the vertex program applies the projection only. Pictures and vertex colours are
// premultiplied by alpha.
#pragma once

extern const char* const LightRgbShaderVert;
extern const char* const LightRgbShaderFrag;
extern const char* const LightHsvShaderVert;
extern const char* const LightHsvShaderFrag;
