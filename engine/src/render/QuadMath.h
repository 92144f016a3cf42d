// Small helpers the drawing nodes share: premultiplied vertex colours and axis-aligned quads.
#pragma once

#include "eng/RenderQueue.h"
#include "eng/Types.h"

namespace eng::render {

// The vertex colour for a node colour and opacity, times a tint: rgb scaled by the alpha, as the
// premultiplied blend expects.
inline Color4 premultipliedColor(const Color3& color, uint8_t opacity, const Color4& tint = Color4{}) {
    unsigned a = (static_cast<unsigned>(opacity) * tint.a + 127) / 255;
    auto channel = [a](unsigned node, unsigned tinted) {
        unsigned straight = (node * tinted + 127) / 255;
        return static_cast<uint8_t>((straight * a + 127) / 255);
    };
    return {channel(color.r, tint.r), channel(color.g, tint.g), channel(color.b, tint.b), static_cast<uint8_t>(a)};
}

// A quad over [x0, x1] x [y0, y1] (local, y up) showing texture coordinates [u0, u1] x [v0, v1]
// (v = 0 at the top of the picture).
inline Quad boxQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                    const Color4& color = Color4{}) {
    return {{{x0, y1}, {u0, v0}, color}, {{x0, y0}, {u0, v1}, color}, {{x1, y1}, {u1, v0}, color},
            {{x1, y0}, {u1, v1}, color}};
}

// The quad moved to scene space, each corner's colour replaced by `color` times its own.
inline Quad toScene(const Quad& local, const Affine& world, const Color3& color, uint8_t opacity) {
    Quad out = local;
    for (Vertex* v : {&out.tl, &out.bl, &out.tr, &out.br}) {
        v->pos = world.apply(v->pos);
        v->color = premultipliedColor(color, opacity, v->color);
    }
    return out;
}

}  // namespace eng::render
