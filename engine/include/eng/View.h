// The drawing view: frame size in pixels, design resolution with the no-border policy (the design
// area is scaled by one factor to cover the frame; what overflows on one axis is cut off), the
// content scale factor of the pictures, and the visible part of the design area.
//
// Screens are laid out in the visible area of the frame they were made for. When the frame is
// resized (a window dragged, a phone turned) the view keeps that layout area and fits it whole
// into the new frame, centred, so nothing is cut off and touches still land where they should,
// until the game has laid its screens out again and adopts the new frame's own visible area.
#pragma once

#include <optional>

#include "eng/Types.h"

namespace eng {

class View {
public:
    // Sets the frame and lays out for it at once (start-up, a new surface).
    void setFrameSize(int widthPx, int heightPx);
    // A new frame size while screens stand: the current layout area is kept, fitted into it.
    void resizeFrame(int widthPx, int heightPx);
    // The frame's own visible area becomes the layout area (the game lays out again now).
    void adoptFrameLayout() { heldLayout_.reset(); }
    // True while a layout area made for an earlier frame is kept.
    bool isLayoutHeld() const { return heldLayout_.has_value(); }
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
    // The no-border scale and visible area of the frame itself.
    float coverScale() const;
    Rect coverArea() const;
    // The scene point drawn at the frame's bottom-left corner.
    Vec2 frameOriginInScene() const;

    std::optional<Rect> heldLayout_;
    Size frame_{320, 480};
    Size design_{320, 480};
    float contentScale_ = 1.0f;
};

}  // namespace eng
