// The no-border policy: one scale factor that makes the design area cover the whole frame; after
// a resize, the held layout area fitted whole into the frame until the game adopts the new one.

#include "eng/View.h"

#include <algorithm>
#include <cmath>

#include "eng/Log.h"

namespace eng {

void View::setFrameSize(int widthPx, int heightPx) {
    if (widthPx <= 0 || heightPx <= 0) {
        log("View: frame size %dx%d is not positive; kept %.0fx%.0f", widthPx, heightPx,
            frame_.width, frame_.height);
        return;
    }
    frame_ = Size(static_cast<float>(widthPx), static_cast<float>(heightPx));
    heldLayout_.reset();
}

void View::resizeFrame(int widthPx, int heightPx) {
    Rect layout = heldLayout_ ? *heldLayout_ : coverArea();
    setFrameSize(widthPx, heightPx);
    Rect cover = coverArea();
    // A frame of the same shape needs no new layout (a window scaled, full screen of that shape).
    constexpr float kSameShape = 0.01f;
    bool sameShape = std::abs(cover.size.width - layout.size.width) < kSameShape &&
                     std::abs(cover.size.height - layout.size.height) < kSameShape;
    if (!sameShape) heldLayout_ = layout;
}

void View::setDesignResolution(float width, float height) {
    if (!(width > 0.0f) || !(height > 0.0f)) {
        log("View: design resolution %gx%g is not positive; kept %gx%g", width, height,
            design_.width, design_.height);
        return;
    }
    design_ = Size(width, height);
}

float View::coverScale() const {
    return std::max(frame_.width / design_.width, frame_.height / design_.height);
}

Rect View::coverArea() const {
    float scale = coverScale();
    Size visible(frame_.width / scale, frame_.height / scale);
    return Rect((design_.width - visible.width) / 2.0f, (design_.height - visible.height) / 2.0f,
                visible.width, visible.height);
}

float View::getScale() const {
    if (!heldLayout_) return coverScale();
    return std::min(frame_.width / heldLayout_->size.width, frame_.height / heldLayout_->size.height);
}

Size View::getVisibleSize() const { return heldLayout_ ? heldLayout_->size : coverArea().size; }

Vec2 View::getVisibleOrigin() const { return heldLayout_ ? heldLayout_->origin : coverArea().origin; }

Vec2 View::frameOriginInScene() const {
    float scale = getScale();
    Rect layout = heldLayout_ ? *heldLayout_ : coverArea();
    // The bands beside a fitted layout area, in points.
    float bandX = (frame_.width / scale - layout.size.width) / 2.0f;
    float bandY = (frame_.height / scale - layout.size.height) / 2.0f;
    return Vec2(layout.origin.x - bandX, layout.origin.y - bandY);
}

Vec2 View::frameToScene(float px, float py) const {
    float scale = getScale();
    Vec2 origin = frameOriginInScene();
    return Vec2(px / scale + origin.x, (frame_.height - py) / scale + origin.y);
}

Vec2 View::sceneToFrameGL(const Vec2& p) const {
    float scale = getScale();
    Vec2 origin = frameOriginInScene();
    return Vec2((p.x - origin.x) * scale, (p.y - origin.y) * scale);
}

}  // namespace eng
