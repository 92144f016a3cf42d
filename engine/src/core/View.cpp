// The no-border policy: one scale factor that makes the design area cover the whole frame.

#include "eng/View.h"

#include <algorithm>

#include "eng/Log.h"

namespace eng {

void View::setFrameSize(int widthPx, int heightPx) {
    if (widthPx <= 0 || heightPx <= 0) {
        log("View: frame size %dx%d is not positive; kept %.0fx%.0f", widthPx, heightPx,
            frame_.width, frame_.height);
        return;
    }
    frame_ = Size(static_cast<float>(widthPx), static_cast<float>(heightPx));
}

void View::setDesignResolution(float width, float height) {
    if (!(width > 0.0f) || !(height > 0.0f)) {
        log("View: design resolution %gx%g is not positive; kept %gx%g", width, height,
            design_.width, design_.height);
        return;
    }
    design_ = Size(width, height);
}

float View::getScale() const {
    return std::max(frame_.width / design_.width, frame_.height / design_.height);
}

Size View::getVisibleSize() const {
    float scale = getScale();
    return Size(frame_.width / scale, frame_.height / scale);
}

Vec2 View::getVisibleOrigin() const {
    Size visible = getVisibleSize();
    return Vec2((design_.width - visible.width) / 2.0f, (design_.height - visible.height) / 2.0f);
}

Vec2 View::frameToScene(float px, float py) const {
    float scale = getScale();
    Vec2 origin = getVisibleOrigin();
    return Vec2(px / scale + origin.x, (frame_.height - py) / scale + origin.y);
}

Vec2 View::sceneToFrameGL(const Vec2& p) const {
    float scale = getScale();
    Vec2 origin = getVisibleOrigin();
    return Vec2((p.x - origin.x) * scale, (p.y - origin.y) * scale);
}

}  // namespace eng
