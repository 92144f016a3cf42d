// Sprites drawn for real on the offscreen surface and read back.
#include <gtest/gtest.h>

#include <ostream>

#include "RenderTestSupport.h"
#include "eng/ColorLayer.h"
#include "eng/Sprite.h"

using namespace eng;
using namespace render_test;

namespace {

// Quadrants: red top-left, green top-right, blue bottom-left, white bottom-right.
Color4 quadrants(int x, int y, int size) {
    // Texel y counts downwards from the picture's top row, so a large y is the bottom half. For
    // size 8 the halves are texels 0 to 3 and 4 to 7.
    bool right = x >= size / 2, bottom = y >= size / 2;
    if (!bottom) return right ? kGreen : kRed;
    return right ? kWhite : kBlue;
}

// Adds one helper to the render fixture; the parameterised suites below derive from it too, so
// their cases share the same scene, picture and log helpers.
class SpriteTest : public RenderTest {
protected:
    // The anchor is set to the lower-left corner, so position is where the drawn box starts and a
    // test can work out its pixels by adding sizes. A failed create is recorded without stopping
    // the test, because a fatal assertion cannot be used in a function that returns a value;
    // callers that use the handle assert it themselves.
    Handle<Sprite> addSprite(const std::string& name, Vec2 position, float scale = 1.0f) {
        Handle<Sprite> sprite = Sprite::create(name);
        EXPECT_TRUE(sprite) << name;
        if (!sprite) return nullptr;
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(position);
        sprite->setScale(scale);
        scene().addChild(sprite);
        return sprite;
    }
};

}  // namespace

TEST_F(SpriteTest, DrawsItsPictureUprightAtItsPosition) {
    std::string name = picture("quadrants.png", 8, 8, [](int x, int y) { return quadrants(x, y, 8); });
    // 8 pixels scaled by 10: each quadrant covers 40 x 40 points from (100, 200).
    addSprite(name, {100, 200}, 10.0f);
    draw();
    // Scene y runs upwards while picture rows run downwards, so the top quadrants are read at the
    // larger y: the sprite spans 200 to 280, and 260 is the middle of its upper half.
    EXPECT_TRUE(colorNear(kRed, pixelAt(120, 260)));    // top-left
    EXPECT_TRUE(colorNear(kGreen, pixelAt(160, 260)));  // top-right
    EXPECT_TRUE(colorNear(kBlue, pixelAt(120, 220)));   // bottom-left
    EXPECT_TRUE(colorNear(kWhite, pixelAt(160, 220)));  // bottom-right
    // Two points outside the box, left of 100 and above 280, so a sprite drawn too large or
    // shifted shows here.
    EXPECT_TRUE(colorNear(kBlack, pixelAt(98, 220)));
    EXPECT_TRUE(colorNear(kBlack, pixelAt(160, 282)));
}

TEST_F(SpriteTest, ContentSizeIsThePictureInPointsAndStretchesWhenChanged) {
    std::string name = picture("wide.png", 20, 10, solid(kWhite));
    Handle<Sprite> sprite = addSprite(name, {10, 10});
    ASSERT_TRUE(sprite);
    EXPECT_EQ(Size(20, 10), sprite->getContentSize());
    EXPECT_EQ("wide.png", sprite->getFileName());

    // The box now runs from (10, 10) to (70, 40). The point (68, 38) is lit only if the picture
    // stretched both ways, and x = 72 lies just past the right edge.
    sprite->setContentSize({60, 30});
    draw();
    EXPECT_TRUE(colorNear(kWhite, pixelAt(68, 38)));
    EXPECT_TRUE(colorNear(kBlack, pixelAt(72, 20)));
}

TEST_F(SpriteTest, TextureRectShowsThatPartOfThePicture) {
    std::string name = picture("quadrants.png", 8, 8, [](int x, int y) { return quadrants(x, y, 8); });
    Handle<Texture> texture = Engine::get().textures().get(name);
    ASSERT_TRUE(texture);
    // The top-right quadrant, measured from the picture's top-left corner.
    Handle<Sprite> sprite = Sprite::createWithTexture(texture, Rect(4, 0, 4, 4));
    ASSERT_TRUE(sprite);
    // The size comes from the rectangle, not from the 8 x 8 texture behind it.
    EXPECT_EQ(Size(4, 4), sprite->getContentSize());
    EXPECT_EQ("quadrants.png", sprite->getFileName());
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(50, 50);
    sprite->setScale(10);
    scene().addChild(sprite);
    draw();
    // The sprite covers 50 to 90 both ways, so these points lie near two opposite corners and at
    // the centre. Measuring the rectangle from the bottom instead would show the white quadrant.
    for (Vec2 p : {Vec2(55, 55), Vec2(85, 85), Vec2(70, 70)}) EXPECT_TRUE(colorNear(kGreen, pixelAt(p.x, p.y)));
}

// One tint to check: a picture of a single texel colour, the sprite's colour and opacity, and the
// pixel they should give.
struct TintCase {
    const char* name;
    Color4 texel;
    Color3 color;
    uint8_t opacity;
    Color4 expected;  // over the black clear colour
};
// Test names read as the case, not as its bytes.
void PrintTo(const TintCase& c, std::ostream* out) { *out << c.name; }

class SpriteTintTest : public SpriteTest, public ::testing::WithParamInterface<TintCase> {};

TEST_P(SpriteTintTest, ColourAndOpacityMultiplyThePicture) {
    const TintCase& c = GetParam();
    std::string name = picture("tint.png", 4, 4, solid(c.texel));
    Handle<Sprite> sprite = addSprite(name, {100, 100}, 10.0f);
    ASSERT_TRUE(sprite);
    sprite->setColor(c.color);
    sprite->setOpacity(c.opacity);
    draw();
    // Channels multiply as fractions of 255. For "Grey", 200 * 100 / 255 is 78, 100 * 100 / 255 is
    // 39 and 50 * 100 / 255 rounds to 20. For "TransparentAndFaded", red 255 at alpha 128 gives
    // 128, and opacity 128 halves that to 64.
    EXPECT_TRUE(colorNear(c.expected, pixelAt(120, 120)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteTintTest,
    ::testing::Values(TintCase{"Untouched", kWhite, Color3::white(), 255, kWhite},
                      TintCase{"Coloured", kWhite, {255, 0, 0}, 255, kRed},
                      TintCase{"Grey", {200, 100, 50, 255}, {100, 100, 100}, 255, {78, 39, 20, 255}},
                      TintCase{"HalfOpacity", kWhite, {0, 255, 0}, 128, {0, 128, 0, 255}},
                      TintCase{"Invisible", kWhite, Color3::white(), 0, kBlack},
                      // Picture alpha is premultiplied on load: half-covered white is mid grey.
                      TintCase{"HalfTransparentPicture", {255, 255, 255, 128}, Color3::white(), 255, {128, 128, 128, 255}},
                      TintCase{"TransparentAndFaded", {255, 0, 0, 128}, Color3::white(), 128, {64, 0, 0, 255}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SpriteTest, NineSliceKeepsItsBordersAndStretchesTheCentre) {
    // 40 x 40: 16-pixel red borders around an 8-pixel green centre.
    std::string name = picture("frame.png", 40, 40, [](int x, int y) {
        // The upper bounds are exclusive: texels 16 to 23 are green, which leaves 16 red ones on
        // either side.
        bool centre = x >= 16 && x < 24 && y >= 16 && y < 24;
        return centre ? kGreen : kRed;
    });
    Handle<Sprite> sprite = addSprite(name, {50, 100});
    ASSERT_TRUE(sprite);
    // The rectangle is in fractions of the picture: 0.4 * 40 = 16 and 0.2 * 40 = 8, exactly the
    // green texels.
    sprite->setCenterRectNormalized(Rect(0.4f, 0.4f, 0.2f, 0.2f));
    sprite->setContentSize({200, 120});
    draw();
    // Three columns by three rows, one quad for each part. The box spans (50, 100) to (250, 220),
    // so with fixed borders the centre spans (66, 116) to (234, 204).
    EXPECT_EQ(9, render::lastFrameStats().quads);
    // The borders stay 16 points wide; stretched as a whole picture they would be 80 wide.
    EXPECT_TRUE(colorNear(kRed, pixelAt(58, 108)));     // bottom-left corner
    EXPECT_TRUE(colorNear(kRed, pixelAt(242, 212)));    // top-right corner
    EXPECT_TRUE(colorNear(kRed, pixelAt(58, 160)));     // left edge
    // A whole-picture stretch would multiply widths by 5 and keep red up to x = 130, so green at
    // 90 proves that the border kept its width.
    EXPECT_TRUE(colorNear(kGreen, pixelAt(90, 160)));   // centre, next to the left edge
    // The same check for height: a whole-picture stretch by 3 would keep red up to y = 148.
    EXPECT_TRUE(colorNear(kGreen, pixelAt(150, 125)));  // centre, above the bottom edge
    EXPECT_TRUE(colorNear(kGreen, pixelAt(210, 195)));
    EXPECT_TRUE(colorNear(kBlack, pixelAt(252, 160)));  // beyond the content box
}

TEST_F(SpriteTest, NineSliceSmallerThanItsBordersShrinksThemToFit) {
    std::string name = picture("frame.png", 40, 40, [](int x, int y) {
        return x >= 16 && x < 24 && y >= 16 && y < 24 ? kGreen : kRed;
    });
    Handle<Sprite> sprite = addSprite(name, {50, 100});
    ASSERT_TRUE(sprite);
    // Two 16-point borders need 32 points but the box has 20. The size is set before the centre
    // here, the reverse of the test above, so the slicing has to work in either order.
    sprite->setContentSize({20, 20});
    sprite->setCenterRectNormalized(Rect(0.4f, 0.4f, 0.2f, 0.2f));
    draw();
    // Borders left at full width would spill past the box or overlap, so the lit area must be
    // exactly the content box, with red at both opposite corners.
    EXPECT_EQ(Rect(50, 100, 20, 20), litArea());
    EXPECT_TRUE(colorNear(kRed, pixelAt(55, 105)));
    EXPECT_TRUE(colorNear(kRed, pixelAt(65, 115)));
}

TEST_F(SpriteTest, NineSliceCentreOutsideThePictureIsRefused) {
    Handle<Sprite> sprite = addSprite(picture("frame.png", 10, 10, solid(kWhite)), {0, 0});
    ASSERT_TRUE(sprite);
    // A valid centre goes in first, so that a refusal can be seen to keep the previous value
    // rather than to reset it.
    sprite->setCenterRectNormalized(Rect(0.4f, 0.4f, 0.2f, 0.2f));
    // One reaches past the right edge (0.5 + 0.6 = 1.1), one starts left of the picture, and one
    // has a negative width.
    for (Rect bad : {Rect(0.5f, 0.5f, 0.6f, 0.2f), Rect(-0.1f, 0.4f, 0.2f, 0.2f), Rect(0.4f, 0.4f, -0.2f, 0.2f)}) {
        sprite->setCenterRectNormalized(bad);
        EXPECT_EQ(Rect(0.4f, 0.4f, 0.2f, 0.2f), sprite->getCenterRectNormalized());
    }
    // One log line for each refused rectangle; the valid one adds none.
    EXPECT_EQ(3, logLinesContaining("nine-slice centre"));
    // The zero rectangle is accepted, unlike the bad ones, and replaces the stored centre.
    sprite->setCenterRectNormalized(Rect());
    EXPECT_TRUE(sprite->getCenterRectNormalized().isZero());
}

TEST_F(SpriteTest, CustomQuadReplacesTheCornersUntilTheSizeChanges) {
    std::string name = picture("white.png", 40, 40, solid(kWhite));
    Handle<Sprite> sprite = addSprite(name, {100, 100});
    ASSERT_TRUE(sprite);
    // A flip half-way: the quad squeezed to the middle 20 points.
    Quad quad = sprite->getQuad();
    // Quad corners are in the sprite's own space, with y upwards and without its position:
    // top-left is (0, 40), not (100, 140).
    EXPECT_EQ(Vec2(0, 40), quad.tl.pos);
    EXPECT_EQ(Vec2(40, 0), quad.br.pos);
    // Moving x to 10 and 30 while y stays gives a strip 20 wide and 40 high, which the position
    // puts at x = 110.
    for (Vertex* v : {&quad.tl, &quad.bl}) v->pos.x = 10;
    for (Vertex* v : {&quad.tr, &quad.br}) v->pos.x = 30;
    sprite->setQuad(quad);
    draw();
    EXPECT_EQ(Rect(110, 100, 20, 40), litArea());

    // The size passed equals the one the sprite got from its picture, so the call itself must
    // rebuild the corners; skipping it as unchanged would leave the squeezed quad in place.
    sprite->setContentSize({40, 40});
    draw();
    EXPECT_EQ(Rect(100, 100, 40, 40), litArea());
}

TEST_F(SpriteTest, FollowsTheNodeTransform) {
    std::string name = picture("white.png", 20, 10, solid(kWhite));
    Handle<Node> parent = Node::create();
    parent->setPosition(100, 100);
    parent->setRotation(90);  // clockwise
    scene().addChild(parent);
    Handle<Sprite> sprite = Sprite::create(name);
    ASSERT_TRUE(sprite);
    sprite->setAnchorPoint({0, 0});
    parent->addChild(sprite);
    draw();
    // 20 wide along +x becomes 20 long along -y.
    EXPECT_EQ(Rect(100, 80, 10, 20), litArea());
}

TEST_F(SpriteTest, ColorLayerFillsItsBoxInItsColour) {
    Handle<ColorLayer> layer = ColorLayer::create({50, 100, 200, 255});
    ASSERT_TRUE(layer);
    // The four-part colour given to create is split: getColor returns the three colour channels
    // without the alpha.
    EXPECT_EQ(Color3({50, 100, 200}), layer->getColor());
    layer->setContentSize({30, 20});
    layer->setPosition(40, 60);
    scene().addChild(layer);
    draw();
    EXPECT_EQ(Rect(40, 60, 30, 20), litArea(20));
    EXPECT_TRUE(colorNear({50, 100, 200, 255}, pixelAt(50, 70)));

    layer->setOpacity(128);
    draw();
    // Opacity 128 over black roughly halves each channel: 200 * 128 / 255 is 100.
    EXPECT_TRUE(colorNear({25, 50, 100, 255}, pixelAt(50, 70)));
}

// A row of sprites with a rule for which picture each one shows, and the draw calls and distinct
// textures that the frame should then count.
struct BatchCase {
    const char* name;
    int sprites;
    std::function<int(int)> textureOf;  // which of two pictures sprite i shows
    int expectedCalls;
    int expectedTextures;
};
// Test names read as the case, not as its bytes.
void PrintTo(const BatchCase& c, std::ostream* out) { *out << c.name; }

class SpriteBatchTest : public SpriteTest, public ::testing::WithParamInterface<BatchCase> {};

// The frame's figures say the same: a quad a sprite, and each picture counted once however often
// it is bound.
TEST_P(SpriteBatchTest, ConsecutiveQuadsOfOneTextureShareADrawCall) {
    const BatchCase& c = GetParam();
    // Both pictures are made in every case, yet "OneTexture" expects a count of 1: the figure
    // follows what the frame draws, not what exists.
    std::string names[2] = {picture("a.png", 4, 4, solid(kRed)), picture("b.png", 4, 4, solid(kGreen))};
    for (int i = 0; i < c.sprites; ++i) {
        Handle<Sprite> sprite = Sprite::create(names[c.textureOf(i)]);
        ASSERT_TRUE(sprite);
        // Ten to a row, 30 points apart, so the 4-pixel sprites do not overlap: sprite 37 stands
        // in column 7, row 3, at (220, 100).
        sprite->setPosition(float(10 + (i % 10) * 30), float(10 + (i / 10) * 30));
        scene().addChild(sprite);
    }
    // draw() returns the number of draw calls, which must agree with the frame statistics read
    // after it.
    EXPECT_EQ(c.expectedCalls, draw());
    const render::FrameStats& stats = render::lastFrameStats();
    EXPECT_EQ(c.expectedCalls, stats.drawCalls);
    EXPECT_EQ(c.sprites, stats.quads);
    EXPECT_EQ(c.expectedTextures, stats.textures);
}

// A batch ends where the texture changes between neighbours. Alternating pictures change 99 times
// over 100 sprites and cost 100 calls; two runs of 50 change once and cost 2. Sprites are thus not
// regrouped by texture.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpriteBatchTest,
    ::testing::Values(BatchCase{"OneTexture", 100, [](int) { return 0; }, 1, 1},
                      BatchCase{"TwoTexturesAlternating", 100, [](int i) { return i % 2; }, 100, 2},
                      BatchCase{"TwoTexturesInRuns", 100, [](int i) { return i < 50 ? 0 : 1; }, 2, 2},
                      BatchCase{"Nothing", 0, [](int) { return 0; }, 0, 0}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SpriteTest, PlainColourQuadsBatchTogether) {
    for (int i = 0; i < 10; ++i) {
        // Every layer has its own colour, so a single call shows that colour does not split a
        // batch. The red value peaks at 9 * 20 = 180, which fits a byte.
        Handle<ColorLayer> layer = ColorLayer::create({uint8_t(i * 20), 100, 100, 255});
        layer->setContentSize({10, 10});
        layer->setPosition(float(i * 20), 0);
        scene().addChild(layer);
    }
    EXPECT_EQ(1, draw());
}

TEST_F(SpriteTest, InvisibleNodesAreNotDrawn) {
    Handle<Sprite> sprite = addSprite(picture("white.png", 10, 10, solid(kWhite)), {10, 10});
    ASSERT_TRUE(sprite);
    sprite->setVisible(false);
    EXPECT_EQ(0, draw());
    // With nothing lit, litArea gives the empty rectangle.
    EXPECT_EQ(Rect(), litArea());
}

// A picture that cannot be loaded. Null contents and an empty string differ: the first writes no
// file, the second leaves a file of zero bytes.
struct BadPictureCase {
    const char* name;
    const char* file;
    const char* contents;  // null: the file does not exist
};
// Test names read as the case, not as its bytes.
void PrintTo(const BadPictureCase& c, std::ostream* out) { *out << c.name; }

class SpriteBadPictureTest : public SpriteTest, public ::testing::WithParamInterface<BadPictureCase> {};

TEST_P(SpriteBadPictureTest, IsLoggedAndYieldsNull) {
    const BadPictureCase& c = GetParam();
    if (c.contents) {
        FILE* f = fopen((pictures_.path() + "/" + c.file).c_str(), "wb");
        ASSERT_TRUE(f);
        fputs(c.contents, f);
        fclose(f);
    }
    EXPECT_FALSE(Sprite::create(c.file));
    EXPECT_FALSE(Engine::get().textures().get(c.file));
    // One line from Sprite::create and one from the direct get: a failed load is tried and logged
    // again on the next request.
    EXPECT_EQ(2, logLinesContaining(std::string("Could not load picture : ") + c.file));
    // A failure must leave no entry behind in the texture store.
    EXPECT_EQ(0u, Engine::get().textures().size());
}

INSTANTIATE_TEST_SUITE_P(Cases, SpriteBadPictureTest,
                         ::testing::Values(BadPictureCase{"Missing", "missing.png", nullptr},
                                           BadPictureCase{"NotAPicture", "broken.png", "this is not a PNG"},
                                           BadPictureCase{"Empty", "empty.jpg", ""}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SpriteTest, CreateWithoutTextureIsRefused) {
    // A null texture must give a null sprite from both overloads, with and without a rectangle.
    EXPECT_FALSE(Sprite::createWithTexture(nullptr));
    EXPECT_FALSE(Sprite::createWithTexture(nullptr, Rect(0, 0, 1, 1)));
}
