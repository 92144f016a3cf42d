// The drawing view: frame size in pixels, design resolution with the no-border policy (the design
// area is scaled by one factor to cover the frame; what overflows on one axis is cut off), the
// content scale factor of the pictures, and the visible part of the design area.
#pragma once

#include "eng/Types.h"

namespace eng {

class View {
public:
    void setFrameSize(int widthPx, int heightPx);
    Size getFrameSize() const { return frame_; }
    void setDesignResolution(float width, float height);
    Size getDesignSize() const { return design_; }
    void setContentScaleFactor(float f) { contentScale_ = f; }
    float getContentScaleFactor() const { return contentScale_; }

    // Pixels per design point.
    float getScale() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Frame pixel (origin top-left, as windows report it) to scene coordinates.
    Vec2 frameToScene(float px, float py) const;
    // Scene coordinates to frame pixels (origin bottom-left, as GL draws).
    Vec2 sceneToFrameGL(const Vec2& p) const;

private:
    Size frame_{320, 480};
    Size design_{320, 480};
    float contentScale_ = 1.0f;
};

}  // namespace eng
