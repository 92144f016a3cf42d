/*
 * Draws a plain rectangle of the node's content size as one quad without a texture. The colour
 * given at creation is split, its alpha becoming the node's opacity, and draw() puts the two
 * together again.
 */
#include "eng/ColorLayer.h"

#include "eng/Engine.h"
#include "render/QuadMath.h"

namespace eng {

Handle<ColorLayer> ColorLayer::create(const Color4& color) {
    Handle<ColorLayer> layer = createObject<ColorLayer>();
    if (!layer) return nullptr;
    layer->setColor({color.r, color.g, color.b});
    layer->setOpacity(color.a);
    // Covers the screen until its owner gives it another size.
    layer->setContentSize(Engine::get().view().getVisibleSize());
    return layer;
}

void ColorLayer::draw(RenderQueue& queue, const Affine& world) {
    const Size& size = getContentSize();
    // An empty or fully transparent layer adds nothing to the queue.
    if (size.width <= 0 || size.height <= 0 || getOpacity() == 0) return;
    Quad quad = render::boxQuad(0, 0, size.width, size.height, 0, 0, 1, 1);
    queue.addQuad(render::toScene(quad, world, getColor(), getOpacity()), nullptr, getProgramState(),
                  Blend::Premultiplied);
}

}  // namespace eng
