// A plain coloured rectangle the size of its content box.
#pragma once

#include "eng/Node.h"

namespace eng {

class ColorLayer : public Node {
public:
    static Handle<ColorLayer> create(const Color4& color);
    const char* typeName() const override { return "ColorLayer"; }
    void draw(RenderQueue& queue, const Affine& world) override;
};

}  // namespace eng
