// What nodes hand to the renderer: textured, coloured quads in scene space. Consecutive quads
// that share texture, program state and blend mode are drawn in one call.
#pragma once

#include "eng/Types.h"

namespace eng {

class Texture;
class ProgramState;

struct Vertex {
    Vec2 pos;      // scene space (design points)
    Vec2 uv;       // texture coordinates, v = 0 at the top of the picture
    Color4 color;  // multiplied with the texel
};

// Corners of a quad: top-left, bottom-left, top-right, bottom-right.
struct Quad {
    Vertex tl, bl, tr, br;
};

enum class Blend { Alpha, Premultiplied };

class RenderQueue {
public:
    virtual ~RenderQueue() = default;
    // `texture` may be null (a plain colour quad); `state` null means the standard program.
    virtual void addQuad(const Quad& quad, Texture* texture, ProgramState* state, Blend blend) = 0;
    // Quads added until the matching popClip are drawn only inside this scene rectangle (and
    // inside any clip already pushed).
    virtual void pushClip(const Rect& sceneArea) { (void)sceneArea; }
    virtual void popClip() {}
};

}  // namespace eng
