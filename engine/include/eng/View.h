// The drawing view: frame size in pixels, design resolution with the no-border policy (the design
// area is scaled by one factor to cover the frame; what overflows on one axis is cut off), the
// content scale factor of the pictures, and the visible part of the design area.
//
// The visible area is where screens are laid out. No border alone would crop a frame much wider
// than the design (a phone on its side, a desktop window) to a strip too short for the screens,
// so the visible area is never shorter than the minimum visible height: such a frame shows that
// much of the design whole, fitted to its height, and the frame area beside it stays for what
// fills the whole frame (background, dimming).
//
// When the frame is resized (a window dragged, a phone turned) the view keeps the layout area the
// screens were made for and fits it whole into the new frame, centred, so nothing is cut off,
// nothing is built again and touches still land where they should. A frame whose own layout area
// is that same area (the window back at its size, any frame of the same shape) drops the hold.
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
    // True while a layout area made for an earlier frame is kept.
    bool isLayoutHeld() const { return heldLayout_.has_value(); }
    Size getFrameSize() const { return frame_; }
    void setDesignResolution(float width, float height);
    Size getDesignSize() const { return design_; }
    // The visible area is at least this many design points high (at most the design's height).
    void setMinimumVisibleHeight(float points);
    void setContentScaleFactor(float f) { contentScale_ = f; }
    float getContentScaleFactor() const { return contentScale_; }

    // Pixels per design point.
    float getScale() const;
    // The layout area: the part of the design that screens are laid out in, all of it shown.
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    Rect getVisibleArea() const { return layout(); }
    // The whole frame in scene coordinates: the visible area and the bands beside it.
    Rect getFrameArea() const;
    // Frame pixel (origin top-left, as windows report it) to scene coordinates.
    Vec2 frameToScene(float px, float py) const;
    // Scene coordinates to frame pixels (origin bottom-left, as GL draws).
    Vec2 sceneToFrameGL(const Vec2& p) const;

private:
    // The no-border scale and visible area of the frame itself.
    float coverScale() const;
    Rect coverArea() const;
    // The layout area the frame itself gives: the cover area, made high enough.
    Rect ownLayout() const;
    bool coversFrame(const Rect& layout) const;
    Rect layout() const { return heldLayout_ ? *heldLayout_ : ownLayout(); }
    // The scene point drawn at the frame's bottom-left corner.
    Vec2 frameOriginInScene() const;

    std::optional<Rect> heldLayout_;
    Size frame_{320, 480};
    Size design_{320, 480};
    float minVisibleHeight_ = 0.0f;
    float contentScale_ = 1.0f;
};

}  // namespace eng
