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
};

}  // namespace eng
