// The no-border policy with a minimum visible height; after a resize, the held layout area
// fitted whole into the frame.

#include "eng/View.h"

#include <algorithm>
#include <cmath>

#include "eng/Log.h"

namespace eng {

namespace {

// Two layout areas this close (in points) are the same layout.
constexpr float kSameLayout = 0.01f;

bool sameRect(const Rect& a, const Rect& b) {
    return std::abs(a.origin.x - b.origin.x) < kSameLayout && std::abs(a.origin.y - b.origin.y) < kSameLayout &&
           std::abs(a.size.width - b.size.width) < kSameLayout &&
           std::abs(a.size.height - b.size.height) < kSameLayout;
}

}  // namespace

// An accepted size also drops heldLayout_; a refused one leaves both as they were.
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
    // Read before setFrameSize(), which drops heldLayout_ and changes the frame.
    const Rect kept = layout();
    setFrameSize(widthPx, heightPx);
    // The old area is held only when the new frame would give a different one by itself.
    if (!sameRect(ownLayout(), kept)) heldLayout_ = kept;
}

void View::setDesignResolution(float width, float height) {
    // The negated comparisons refuse NaN too; both sizes are divisors in coverScale().
    if (!(width > 0.0f) || !(height > 0.0f)) {
        log("View: design resolution %gx%g is not positive; kept %gx%g", width, height,
            design_.width, design_.height);
        return;
    }
    design_ = Size(width, height);
}

void View::setMinimumVisibleHeight(float points) {
    // Zero passes and turns the minimum off, as ownLayout() then returns the cover area.
    if (!(points >= 0.0f)) {
        log("View: minimum visible height %g is not a size; kept %g", points, minVisibleHeight_);
        return;
    }
    minVisibleHeight_ = points;
}

// The larger ratio fills the frame on both axes and crops the design on one. A 960x640 design in a
// 1920x1080 frame gives max(2, 1.6875) = 2, so coverArea() is 960x540 at (0, 50).
float View::coverScale() const {
    return std::max(frame_.width / design_.width, frame_.height / design_.height);
}

Rect View::coverArea() const {
    float scale = coverScale();
    Size visible(frame_.width / scale, frame_.height / scale);
    return Rect((design_.width - visible.width) / 2.0f, (design_.height - visible.height) / 2.0f,
                visible.width, visible.height);
}

Rect View::ownLayout() const {
    const Rect cover = coverArea();
    // Capped at the design height. With a minimum of 600 in the 960x640 example, 540 is too low,
    // so the area becomes 960x600 at (0, 20).
    const float least = std::min(minVisibleHeight_, design_.height);
    if (cover.size.height >= least) return cover;
    return Rect(cover.origin.x, (design_.height - least) / 2.0f, cover.size.width, least);
}

bool View::coversFrame(const Rect& area) const { return sameRect(area, coverArea()); }

float View::getScale() const {
    const Rect area = layout();
    // The plain no-border case keeps its own factor to the last bit.
    if (coversFrame(area)) return coverScale();
    // The smaller ratio keeps the whole area inside the frame: 960x600 in 1920x1080 gives min(2,
    // 1.8) = 1.8.
    return std::min(frame_.width / area.size.width, frame_.height / area.size.height);
}

Size View::getVisibleSize() const { return layout().size; }

Vec2 View::getVisibleOrigin() const { return layout().origin; }

Rect View::getFrameArea() const {
    const float scale = getScale();
    const Vec2 origin = frameOriginInScene();
    return Rect(origin.x, origin.y, frame_.width / scale, frame_.height / scale);
}

// At scale 1.8 that frame is about 1066.7 points wide, so each side band is 53.3 and the frame's
// left edge lies at x = -53.3.
Vec2 View::frameOriginInScene() const {
    float scale = getScale();
    const Rect area = layout();
    // The bands beside a fitted layout area, in points.
    float bandX = (frame_.width / scale - area.size.width) / 2.0f;
    float bandY = (frame_.height / scale - area.size.height) / 2.0f;
    return Vec2(area.origin.x - bandX, area.origin.y - bandY);
}

// py counts down from the frame's top while scene y grows upward, hence the flip; sceneToFrameGL()
// measures y up from the bottom edge.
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
