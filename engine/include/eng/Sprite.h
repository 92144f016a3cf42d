// Sprites: a picture, or a rectangle of one, drawn over the node's content box. A sprite's content
// size starts as its rectangle's size in points; setting another content size stretches the
// picture, or, with a nine-slice centre, stretches only the centre and keeps the borders.
// A new sprite is anchored at its centre (0.5, 0.5).
#pragma once

#include <string>

#include "eng/Node.h"
#include "eng/RenderQueue.h"
#include "eng/Texture.h"

namespace eng {

class Sprite : public Node {
public:
    // From a picture found through the search paths; null (logged by the cache) when missing.
    static Handle<Sprite> create(const std::string& name);
    // From a rectangle of a texture, in points, origin at the texture's top-left corner.
    static Handle<Sprite> createWithTexture(const Handle<Texture>& texture, const Rect& rect);
    static Handle<Sprite> createWithTexture(const Handle<Texture>& texture);

    const char* typeName() const override { return "Sprite"; }
    void describe(Describer& out) const override;

    Texture* getTexture() const { return texture_.get(); }
    // The picture's file name as opened ("bg_1.jpg"), empty for textures without a file.
    const std::string& getFileName() const { return fileName_; }
    const Rect& getTextureRect() const { return rect_; }
    // Changes the shown rectangle (points, top-left origin); the content size follows it.
    void setTextureRect(const Rect& rect);

    // Nine-slice: the stretchable centre as a normalised rectangle of the picture (x, y from the
    // top-left corner). A zero rectangle turns nine-slice off.
    void setCenterRectNormalized(const Rect& r);
    const Rect& getCenterRectNormalized() const { return centerRect_; }

    // The four corners in local space as drawn; changing them (a fake 3D flip) replaces the
    // computed corners until the texture rectangle or the content size changes. Corner colours
    // (white by default) are multiplied with the node's colour and opacity.
    Quad getQuad() const;
    void setQuad(const Quad& quad);

    void setContentSize(const Size& s) override;
    void draw(RenderQueue& queue, const Affine& world) override;

    Sprite() = default;
    bool initWithTexture(const Handle<Texture>& texture, const Rect& rect);

private:
    Quad defaultQuad() const;
    Handle<Texture> texture_;
    std::string fileName_;
    Rect rect_;
    Rect centerRect_;
    bool customQuad_ = false;
    Quad quad_{};
};

}  // namespace eng
