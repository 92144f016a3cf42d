#include "ColorShiftShaders.h"

namespace {

constexpr const char* kShiftVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;

uniform mat4 u_projection;

#ifdef GL_ES
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
#else
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
#endif

void main()
{
    gl_Position = u_projection * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

}  // namespace

const char* const LightRgbShaderVert = kShiftVertex;
const char* const LightHsvShaderVert = kShiftVertex;

// Adds u_color to red, green and blue, clamps, and weights the result by alpha.
const char* const LightRgbShaderFrag = R"(
#ifdef GL_ES
precision mediump float;
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif
varying vec2 v_texCoord;

uniform sampler2D u_texture;
uniform vec3 u_color;

void main()
{
    vec4 c = v_fragmentColor * texture2D(u_texture, v_texCoord);
    c.r = clamp(c.r + u_color.x, 0.0, 1.0) * c.a;
    c.g = clamp(c.g + u_color.y, 0.0, 1.0) * c.a;
    c.b = clamp(c.b + u_color.z, 0.0, 1.0) * c.a;
    gl_FragColor = c;
}
)";

// Converts to hue, saturation and value, adds u_color (the hue wraps once past 1.0), clamps the
// other two and converts back.
const char* const LightHsvShaderFrag = R"(
#ifdef GL_ES
precision mediump float;
varying lowp vec4 v_fragmentColor;
#else
varying vec4 v_fragmentColor;
#endif
varying vec2 v_texCoord;

uniform sampler2D u_texture;
uniform vec3 u_color;

vec3 rgbToHsv(vec3 c)
{
    vec4 K = vec4(0.0, -1.0 / 3.0, 2.0 / 3.0, -1.0);
    vec4 p = mix(vec4(c.bg, K.wz), vec4(c.gb, K.xy), step(c.b, c.g));
    vec4 q = mix(vec4(p.xyw, c.r), vec4(c.r, p.yzx), step(p.x, c.r));
    float d = q.x - min(q.w, q.y);
    float e = 1.0e-10;
    return vec3(abs(q.z + (q.w - q.y) / (6.0 * d + e)), d / (q.x + e), q.x);
}

vec3 hsvToRgb(vec3 c)
{
    vec4 K = vec4(1.0, 2.0 / 3.0, 1.0 / 3.0, 3.0);
    vec3 p = abs(fract(c.xxx + K.xyz) * 6.0 - K.www);
    return c.z * mix(K.xxx, clamp(p - K.xxx, 0.0, 1.0), c.y);
}

void main()
{
    vec4 col = v_fragmentColor * texture2D(u_texture, v_texCoord);
    vec3 hsv = rgbToHsv(col.rgb);
    hsv.x = hsv.x + u_color.x;
    if (hsv.x > 1.0) {
        hsv.x = hsv.x - 1.0;
    }
    hsv.y = clamp(hsv.y + u_color.y, 0.0, 1.0);
    hsv.z = clamp(hsv.z + u_color.z, 0.0, 1.0);
    gl_FragColor = vec4(hsvToRgb(hsv) * col.a, col.a);
}
)";
