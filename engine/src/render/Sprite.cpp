// Sprites: a rectangle of a texture over the content box, optionally as a nine-slice picture.
#include "eng/Sprite.h"

#include <algorithm>

#include "eng/Engine.h"
#include "eng/Log.h"
#include "render/QuadMath.h"

namespace eng {

namespace {

std::string baseName(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Splits [0, length] at two borders that keep their size, shrunk in proportion when the length
// cannot hold them both.
void splitSpan(float length, float first, float last, float out[4]) {
    float borders = first + last;
    // Length 10 with borders 12 and 8 gives shrink 0.5, borders 6 and 4, and cuts at 0, 6, 6, 10:
    // the middle span is empty and draw() skips it. A negative length shrinks both borders to 0.
    if (borders > length && borders > 0.0f) {
        float shrink = std::max(length, 0.0f) / borders;
        first *= shrink;
        last *= shrink;
    }
    out[0] = 0.0f;
    out[1] = first;
    out[2] = length - last;
    out[3] = length;
}

// The quad's texture coordinates, given over the picture, moved onto the GL texture it draws from.
Quad onPage(Quad quad, const Texture& texture) {
    // Without a page the picture is the whole GL texture, so its coordinates already fit.
    if (!texture.page()) return quad;
    for (Vertex* v : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) v->uv = texture.toPage(v->uv);
    return quad;
}

}  // namespace

Handle<Sprite> Sprite::create(const std::string& name) {
    Handle<Texture> texture = Engine::get().textures().get(name);
    if (!texture) return nullptr;
    Handle<Sprite> sprite = createWithTexture(texture);
    // Replaces the base name set by initWithTexture() with the name as the caller gave it, folders
    // included.
    if (sprite) sprite->fileName_ = name;
    return sprite;
}

Handle<Sprite> Sprite::createWithTexture(const Handle<Texture>& texture, const Rect& rect) {
    Handle<Sprite> sprite = createObject<Sprite>();
    if (!sprite || !sprite->initWithTexture(texture, rect)) return nullptr;
    return sprite;
}

Handle<Sprite> Sprite::createWithTexture(const Handle<Texture>& texture) {
    if (!texture) {
        log("Sprite::createWithTexture needs a texture");
        return nullptr;
    }
    Size size = texture->getContentSize();
    return createWithTexture(texture, Rect(0, 0, size.width, size.height));
}

bool Sprite::initWithTexture(const Handle<Texture>& texture, const Rect& rect) {
    if (!texture) {
        log("Sprite::initWithTexture needs a texture");
        return false;
    }
    texture_ = texture;
    fileName_ = baseName(texture->getPath());
    setAnchorPoint({0.5f, 0.5f});
    // Sizes the content box to the rectangle too, and drops any custom quad on the way through
    // setContentSize().
    setTextureRect(rect);
    return true;
}

void Sprite::describe(Describer& out) const {
    Node::describe(out);
    out.field("texture", fileName_);
}

void Sprite::setTextureRect(const Rect& rect) {
    rect_ = rect;
    setContentSize(rect.size);
}

// Any resize goes back to the default quad, so setQuad() has to come after setTextureRect() or
// setContentSize() to last.
void Sprite::setContentSize(const Size& s) {
    Node::setContentSize(s);
    customQuad_ = false;
}

void Sprite::setCenterRectNormalized(const Rect& r) {
    // Phrased as what must hold, so a NaN fails a comparison and is refused too. The previous
    // centre stays in force after a refusal.
    bool inside = r.getMinX() >= 0 && r.getMinY() >= 0 && r.size.width >= 0 && r.size.height >= 0 &&
                  r.getMaxX() <= 1 && r.getMaxY() <= 1;
    if (!inside) {
        log("Sprite %s: nine-slice centre (%g, %g, %g, %g) must lie within (0, 0, 1, 1); ignored", fileName_.c_str(),
            r.origin.x, r.origin.y, r.size.width, r.size.height);
        return;
    }
    centerRect_ = r;
}

Quad Sprite::defaultQuad() const {
    Size box = getContentSize();
    Size picture = texture_ ? texture_->getContentSize() : Size(1, 1);
    // An empty picture side divides by 1 instead of 0. The rectangle and the picture size share
    // one unit: x 16 and width 32 on a picture 64 wide give u from 0.25 to 0.75.
    float pw = picture.width > 0 ? picture.width : 1.0f;
    float ph = picture.height > 0 ? picture.height : 1.0f;
    return render::boxQuad(0, 0, box.width, box.height, rect_.getMinX() / pw, rect_.getMinY() / ph,
                           rect_.getMaxX() / pw, rect_.getMaxY() / ph);
}

Quad Sprite::getQuad() const { return customQuad_ ? quad_ : defaultQuad(); }

void Sprite::setQuad(const Quad& quad) {
    quad_ = quad;
    customQuad_ = true;
}

void Sprite::draw(RenderQueue& queue, const Affine& world) {
    if (!texture_) return;
    const Color3& color = getColor();
    uint8_t opacity = getOpacity();
    // A custom quad wins over the nine-slice centre and is drawn whole.
    if (customQuad_ || centerRect_.isZero()) {
        queue.addQuad(render::toScene(onPage(getQuad(), *texture_), world, color, opacity), texture_.get(),
                      getProgramState(), Blend::Premultiplied);
        return;
    }

    // Nine slices: borders measured on the picture (points), placed on the content box.
    Quad whole = defaultQuad();
    float u0 = whole.tl.uv.x, u1 = whole.tr.uv.x, v0 = whole.tl.uv.y, v1 = whole.bl.uv.y;
    const Rect& c = centerRect_;
    Size box = getContentSize();
    float xs[4], ys[4];
    // A centre from x 0.25 to 0.75 on a rectangle 40 wide gives borders of 10, so a box 100 wide
    // is cut at 0, 10, 90, 100.
    splitSpan(box.width, c.getMinX() * rect_.size.width, (1.0f - c.getMaxX()) * rect_.size.width, xs);
    // The centre's y counts from the picture's top, so what lies past its max y is the bottom
    // border, which comes first here.
    splitSpan(box.height, (1.0f - c.getMaxY()) * rect_.size.height, c.getMinY() * rect_.size.height, ys);
    // The centre is a fraction of the rectangle, not of the texture: with u0 0.5, u1 1 and a
    // centre from 0.25 to 0.75 the cuts are 0.5, 0.625, 0.875, 1.
    const float us[4] = {u0, u0 + c.getMinX() * (u1 - u0), u0 + c.getMaxX() * (u1 - u0), u1};
    // ys run bottom to top, the picture's v top to bottom.
    const float vs[4] = {v1, v0 + c.getMaxY() * (v1 - v0), v0 + c.getMinY() * (v1 - v0), v0};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Drops empty slices: a border of size 0, or a centre squeezed out by the borders.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            // boxQuad takes the top v before the bottom one, as in defaultQuad(), so the row's
            // upper edge comes first.
            Quad slice = render::boxQuad(xs[col], ys[row], xs[col + 1], ys[row + 1], us[col], vs[row + 1],
                                         us[col + 1], vs[row]);
            queue.addQuad(render::toScene(onPage(slice, *texture_), world, color, opacity), texture_.get(),
                          getProgramState(), Blend::Premultiplied);
        }
    }
}

}  // namespace eng
