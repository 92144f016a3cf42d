// Darkened pictures that stay the same are copied from pictures of their own after two frames:
// every frame must stay the frame that drawing them anew gives, to the last bit.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "eng/Shader.h"
#include "eng/Sprite.h"

using namespace eng;
using namespace render_test;

namespace {

// A picture whose colour and coverage change from texel to texel, so that filtering and blending
// roundings show.
Color4 speckled(int x, int y) {
    const auto channel = [](int v) { return static_cast<uint8_t>((v * 37 + 11) % 256); };
    return {channel(x * 3 + y), channel(x + y * 5), channel(x * y), channel(x * 7 + y * 3 + 40)};
}

class ShiftedPictureTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Handle<Sprite> ground = Sprite::create(picture("ground.png", 64, 64, [](int x, int y) {
            return Color4{static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 90, 255};
        }));
        ASSERT_TRUE(ground);
        ground->setAnchorPoint({0, 0});
        ground->setScale(5.0f, 7.5f);
        scene().addChild(ground);
        tile_ = picture("tile.png", 37, 29, speckled);
    }

    // A darkened sprite at a place and scale that fall between pixels.
    Handle<Sprite> addDarkened(Vec2 position, float amount) {
        Handle<Sprite> sprite = Sprite::create(tile_);
        EXPECT_TRUE(sprite);
        if (!sprite) return nullptr;
        sprite->setPosition(position);
        sprite->setScale(1.37f);
        darken(*sprite, amount);
        scene().addChild(sprite);
        return sprite;
    }

    static void darken(Sprite& sprite, float amount) {
        Handle<ProgramState> state =
            ProgramState::create(ShaderProgram::createWithStandardVertex(kHsvShiftFragmentSource));
        state->setUniform(kColorShiftUniform, 0.0f, 0.0f, amount);
        sprite.setProgramState(state);
    }

    // Draws `frames` frames; each must equal the first, which draws everything anew.
    void expectSteadyFrames(int frames) {
        draw();
        const std::vector<uint8_t> fresh = framePixels();
        for (int frame = 1; frame < frames; ++frame) {
            draw();
            ASSERT_EQ(fresh, framePixels()) << "frame " << frame << " differs from the fresh one";
        }
    }

    std::string tile_;
};

}  // namespace

TEST_F(ShiftedPictureTest, CopiedPicturesGiveTheFrameThatDrawingAnewGives) {
    // A plain sprite, then two darkened ones that overlap each other with a half-transparent
    // plain one between them: one run of one texture.
    Handle<Sprite> before = Sprite::create(tile_);
    ASSERT_TRUE(before);
    before->setPosition(60.2f, 90.7f);
    scene().addChild(before);
    Handle<Sprite> first = addDarkened({100.3f, 200.6f}, -0.3f);
    Handle<Sprite> plain = Sprite::create(tile_);
    ASSERT_TRUE(first && plain);
    plain->setPosition(120.45f, 210.2f);
    plain->setScale(1.2f);
    plain->setOpacity(150);
    scene().addChild(plain);
    Handle<Sprite> second = addDarkened({131.7f, 219.9f}, -0.3f);
    ASSERT_TRUE(second);
    EXPECT_EQ(5, draw());  // the ground, the plain sprite, each darkened one and the one between
    expectSteadyFrames(4);
    // From the third frame on, the span from the first darkened sprite to the last is one copy
    // from a picture of its own.
    EXPECT_EQ(3, render::lastFrameStats().drawCalls);
    EXPECT_EQ(3, render::lastFrameStats().textures);

    // A sprite that moves, or whose darkening changes, is drawn anew, and pictured again once it
    // stays; so is a plain one inside the span.
    second->setPosition(132.05f, 219.9f);
    expectSteadyFrames(4);
    darken(*first, -0.6f);
    expectSteadyFrames(4);
    plain->setOpacity(140);
    expectSteadyFrames(4);
    EXPECT_EQ(3, render::lastFrameStats().drawCalls);

    // Pictures of what is no longer drawn are dropped.
    first->removeFromParent();
    second->removeFromParent();
    draw();
    EXPECT_EQ(2, render::lastFrameStats().textures);
}

TEST_F(ShiftedPictureTest, AClippedDarkenedPictureIsCopiedWithinItsClip) {
    Handle<Node> window = Node::create();
    ASSERT_TRUE(window);
    window->setClipArea(Rect(110.0f, 205.0f, 33.3f, 21.7f));
    scene().addChild(window);
    Handle<Sprite> sprite = Sprite::create(tile_);
    ASSERT_TRUE(sprite);
    sprite->setPosition(118.6f, 213.2f);
    sprite->setScale(1.37f);
    darken(*sprite, -0.3f);
    window->addChild(sprite);
    Handle<Sprite> plain = Sprite::create(tile_);
    ASSERT_TRUE(plain);
    plain->setPosition(40.0f, 40.0f);
    scene().addChild(plain);
    expectSteadyFrames(4);
    // The ground, the plain tile and the darkened tile's picture.
    EXPECT_EQ(3, render::lastFrameStats().textures);
}
