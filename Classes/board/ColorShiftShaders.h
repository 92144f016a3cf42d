// The GLSL ES 1.00 programs of the colour shift (ChangeColorBy). Vertex positions arrive in scene
// space, so the vertex program applies the projection only. Pictures and vertex colours are
// premultiplied by alpha.
//
// RGB: adds u_color to red, green and blue, clamps, and weights the result by alpha.
// HSV: converts to hue, saturation and value, adds u_color (the hue wraps once past 1.0), clamps
// the other two and converts back.
#pragma once

extern const char* const LightRgbShaderVert;
extern const char* const LightRgbShaderFrag;
extern const char* const LightHsvShaderVert;
extern const char* const LightHsvShaderFrag;
