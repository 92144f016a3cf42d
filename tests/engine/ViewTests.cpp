// The no-border view: scale, visible area and coordinate conversion.

#include <gtest/gtest.h>

#include "eng/View.h"

using namespace eng;

TEST(View, NoBorderPolicyCoversTheFrame) {
    struct Case {
        const char* what;
        int frameW, frameH;
        float scale;
        Size visible;
        Vec2 origin;
    };
    // Design 360 x 640.
    const Case cases[] = {
        {"same aspect", 720, 1280, 2.0f, {360, 640}, {0, 0}},
        {"wider frame cuts top and bottom", 800, 1280, 800.0f / 360.0f, {360, 576}, {0, 32}},
        {"taller frame cuts the sides", 720, 1560, 1560.0f / 640.0f, {295.384613f, 640}, {32.307693f, 0}},
        {"smaller frame", 180, 320, 0.5f, {360, 640}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        View view;
        view.setDesignResolution(360, 640);
        view.setFrameSize(c.frameW, c.frameH);
        EXPECT_FLOAT_EQ(c.scale, view.getScale());
        EXPECT_NEAR(c.visible.width, view.getVisibleSize().width, 1e-3f);
        EXPECT_NEAR(c.visible.height, view.getVisibleSize().height, 1e-3f);
        EXPECT_NEAR(c.origin.x, view.getVisibleOrigin().x, 1e-3f);
        EXPECT_NEAR(c.origin.y, view.getVisibleOrigin().y, 1e-3f);

        // The frame's top-left pixel is the visible area's top-left corner, and back.
        Vec2 topLeft = view.frameToScene(0, 0);
        EXPECT_NEAR(c.origin.x, topLeft.x, 1e-3f);
        EXPECT_NEAR(c.origin.y + c.visible.height, topLeft.y, 1e-3f);
        Vec2 centre = view.frameToScene(float(c.frameW) / 2, float(c.frameH) / 2);
        EXPECT_NEAR(180.0f, centre.x, 1e-3f);
        EXPECT_NEAR(320.0f, centre.y, 1e-3f);
        Vec2 gl = view.sceneToFrameGL(centre);
        EXPECT_NEAR(float(c.frameW) / 2, gl.x, 1e-2f);
        EXPECT_NEAR(float(c.frameH) / 2, gl.y, 1e-2f);
    }
}

TEST(View, RejectsSizesThatAreNotPositive) {
    View view;
    view.setDesignResolution(360, 640);
    view.setFrameSize(720, 1280);
    view.setFrameSize(0, 100);
    view.setDesignResolution(-1, 5);
    EXPECT_EQ(Size(720, 1280), view.getFrameSize());
    EXPECT_EQ(Size(360, 640), view.getDesignSize());
}

// The game's design with its minimum visible height of 3:4. Portrait frames keep no border; a
// frame of a wider shape shows the 320 x 426.7 middle of the design whole, fitted to its height,
// and the frame area reaches past it on both sides.
TEST(View, FrameWiderThanTheMinimumShowsTheLayoutWholeFittedToItsHeight) {
    struct Case {
        const char* what;
        int frameW, frameH;
        Rect visible;
        Rect frame;
    };
    constexpr float kMin = 320.0f * 4.0f / 3.0f;
    constexpr float kLow = (480.0f - kMin) / 2.0f;
    const Case cases[] = {
        {"tall phone: no border, sides cut", 360, 640, {25, 0, 270, 480}, {25, 0, 270, 480}},
        {"the design's own shape", 320, 480, {0, 0, 320, 480}, {0, 0, 320, 480}},
        {"tablet at the minimum", 768, 1024, {0, kLow, 320, kMin}, {0, kLow, 320, kMin}},
        {"desktop 4:3", 800, 600, {0, kLow, 320, kMin}, {-124.4444f, kLow, 568.8889f, kMin}},
        {"full HD", 1920, 1080, {0, kLow, 320, kMin}, {-219.2593f, kLow, 758.5185f, kMin}},
        {"square window", 900, 900, {0, kLow, 320, kMin}, {-53.3333f, kLow, 426.6667f, kMin}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        View view;
        view.setDesignResolution(320, 480);
        view.setMinimumVisibleHeight(kMin);
        view.setFrameSize(c.frameW, c.frameH);
        const Rect visible = view.getVisibleArea();
        const Rect frame = view.getFrameArea();
        EXPECT_NEAR(c.visible.origin.x, visible.origin.x, 1e-3f);
        EXPECT_NEAR(c.visible.origin.y, visible.origin.y, 1e-3f);
        EXPECT_NEAR(c.visible.size.width, visible.size.width, 1e-3f);
        EXPECT_NEAR(c.visible.size.height, visible.size.height, 1e-3f);
        EXPECT_NEAR(c.frame.origin.x, frame.origin.x, 1e-3f);
        EXPECT_NEAR(c.frame.origin.y, frame.origin.y, 1e-3f);
        EXPECT_NEAR(c.frame.size.width, frame.size.width, 1e-3f);
        EXPECT_NEAR(c.frame.size.height, frame.size.height, 1e-3f);
        // The frame's corners are the frame area's corners.
        const Vec2 topLeft = view.frameToScene(0, 0);
        EXPECT_NEAR(frame.getMinX(), topLeft.x, 1e-3f);
        EXPECT_NEAR(frame.getMaxY(), topLeft.y, 1e-3f);
        const Vec2 bottomRight = view.sceneToFrameGL({frame.getMaxX(), frame.getMinY()});
        EXPECT_NEAR(float(c.frameW), bottomRight.x, 1e-2f);
        EXPECT_NEAR(0.0f, bottomRight.y, 1e-2f);
    }
}

// A resized frame keeps the layout it had, fitted whole and centred, so nothing built for it
// needs building again; back at a frame whose own layout is that one, the hold ends.
TEST(View, ResizeKeepsTheLayoutFittedWholeUntilTheFrameGivesItBack) {
    View view;
    view.setDesignResolution(320, 480);
    view.setMinimumVisibleHeight(320.0f * 4.0f / 3.0f);
    view.setFrameSize(360, 640);
    const Size portrait = view.getVisibleSize();
    const Vec2 portraitOrigin = view.getVisibleOrigin();
    const float portraitScale = view.getScale();

    view.resizeFrame(640, 360);  // turned to landscape
    ASSERT_TRUE(view.isLayoutHeld());
    EXPECT_FLOAT_EQ(portrait.width, view.getVisibleSize().width);
    EXPECT_FLOAT_EQ(portrait.height, view.getVisibleSize().height);
    // The layout's height fills the frame's; the bands left and right are equal.
    EXPECT_FLOAT_EQ(360.0f / portrait.height, view.getScale());
    Vec2 bottomLeft = view.sceneToFrameGL(portraitOrigin);
    Vec2 topRight = view.sceneToFrameGL(portraitOrigin + Vec2(portrait.width, portrait.height));
    EXPECT_NEAR(0.0f, bottomLeft.y, 1e-3f);
    EXPECT_NEAR(360.0f, topRight.y, 1e-3f);
    EXPECT_NEAR(640.0f - topRight.x, bottomLeft.x, 1e-3f);
    EXPECT_NEAR(640.0f / view.getScale(), view.getFrameArea().size.width, 1e-3f);
    // A touch lands on the scene point drawn under it (frame y runs downwards).
    Vec2 p(100, 200);
    Vec2 px = view.sceneToFrameGL(p);
    Vec2 back = view.frameToScene(px.x, 360.0f - px.y);
    EXPECT_NEAR(p.x, back.x, 1e-3f);
    EXPECT_NEAR(p.y, back.y, 1e-3f);

    view.resizeFrame(720, 405);  // a second resize keeps the first layout, not the fitted one
    EXPECT_FLOAT_EQ(portrait.width, view.getVisibleSize().width);

    view.resizeFrame(720, 1280);  // back to the first shape: the frame's own layout again
    EXPECT_FALSE(view.isLayoutHeld());
    view.resizeFrame(360, 640);
    EXPECT_FLOAT_EQ(portraitScale, view.getScale());
    EXPECT_EQ(portraitOrigin, view.getVisibleOrigin());

    // Every frame wider than the minimum has the same layout: full screen and back needs no hold.
    view.setFrameSize(800, 600);
    view.resizeFrame(1920, 1080);
    EXPECT_FALSE(view.isLayoutHeld());
    EXPECT_FLOAT_EQ(1080.0f / (320.0f * 4.0f / 3.0f), view.getScale());
}
