// Tiles: which pictures each kind shows and how they sit, the hit shape of the block, and the
// fades and colour shifts the board plays on a tile.
#include "BoardTestSupport.h"
#include "eng/Shader.h"

namespace board_test {
namespace {

using TT = TileKinds::TILETYPE;
using CT = TileKinds::COLORTYPE;

// Creates single tiles of a chosen kind and colour and checks their sprites, their hit shape and
// the effects played on them. Each timed case starts an effect, advances the engine with run(),
// and then reads a sprite's opacity, its colour, or the u_color uniform that carries the colour
// shift. Waits meant to reach the end of an effect run slightly past it, so that a partial last
// frame does not matter. The base picture and the overlay are checked apart, since several effects
// touch only one of them.
class TileNodeTest : public BoardTest {
protected:
    // A tile one slot of a 720 board in size, placed so its box starts at the origin.
    eng::Handle<TileNode> makeTile(TT type, CT color, int floor = 0) {
        eng::Handle<TileNode> tile = TileNode::create();
        tile->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        tile->setContentSize(eng::Size(kW, kH));
        // With the anchor in the middle, this puts the lower left corner at (0, 0), so the hit
        // test points below can be read as the tile's own coordinates.
        tile->setPosition(kW / 2, kH / 2);
        tile->initialize(type, color, floor);
        // Being in the scene lets run() advance the effects the tests start on the tile.
        scene->addChild(tile);
        return tile;
    }

    static std::vector<float> shiftOf(const eng::Node* node) {
        // A null node and a node with no program state both give an empty vector, which the tests
        // read as "no shift has been applied yet".
        const eng::ProgramState* state = node ? node->getProgramState() : nullptr;
        return state ? state->getUniform("u_color") : std::vector<float>{};
    }
};

// The default tolerance leaves room for values read in the middle of an effect, where the exact
// frame matters. Finished effects are checked with 1e-5 instead.
void expectShift(const std::vector<float>& got, float x, float y, float z, float tolerance = 0.02f) {
    // A fatal assertion returns from this helper only, which is enough to keep the indexing below
    // within the vector; the calling test carries on.
    ASSERT_EQ(got.size(), 3u) << "no u_color on the node";
    EXPECT_NEAR(got[0], x, tolerance);
    EXPECT_NEAR(got[1], y, tolerance);
    EXPECT_NEAR(got[2], z, tolerance);
}

TEST_F(TileNodeTest, EachKindShowsItsPictures) {
    // The colour is kept as an int so that a case can hold 8, a value outside the named colours,
    // and cast it when it is used.
    struct Case { TT type; int color; const char* base; bool overlay; };
    const Case cases[] = {
        {TileKinds::TILE_JOINT, TileKinds::COLOR_PINK, "tile_bridge_pink.png", true},
        {TileKinds::TILE_BRIDGE, TileKinds::COLOR_ORANGE, "tile_bridge_orange.png", true},
        {TileKinds::TILE_JUMP, TileKinds::COLOR_BLUE, "tile_bridge_blue.png", true},
        {TileKinds::TILE_BRIDGE, TileKinds::COLOR_NONE, "", true},
        {TileKinds::TILE_JOINT, 8, "", true},
        {TileKinds::TILE_BEGIN, TileKinds::COLOR_NONE, "tile_point_begin.png", false},
        {TileKinds::TILE_END, TileKinds::COLOR_NONE, "tile_point_end.png", false},
        {TileKinds::TILE_CHECK, TileKinds::COLOR_NONE, "tile_point_check.png", false},
        {TileKinds::TILE_LOOP, TileKinds::COLOR_NONE, "tile_point_begin.png", false},
        {TileKinds::TILE_HINT, TileKinds::COLOR_GREEN, "tile_bridge_white.png", true},
        {TileKinds::TILE_HIDDEN, TileKinds::COLOR_YELLOW, "", false},
        {TileKinds::TILE_RESERVED, TileKinds::COLOR_YELLOW, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", colour " << c.color);
        EXPECT_EQ(TileNode::getFrameName(c.type, static_cast<CT>(c.color), 3), c.base);
        eng::Handle<TileNode> tile = makeTile(c.type, static_cast<CT>(c.color));
        // The first character decides: a name without characters takes the other branch, where no
        // base sprite may exist.
        if (*c.base) {
            ASSERT_NE(tile->getBaseSprite(), nullptr);
            EXPECT_EQ(tile->getBaseSprite()->getFileName(), c.base);
        } else {
            EXPECT_EQ(tile->getBaseSprite(), nullptr);
        }
        EXPECT_EQ(tile->getOverlaySprite() != nullptr, c.overlay);
        if (tile->getOverlaySprite()) {
            EXPECT_EQ(tile->getOverlaySprite()->getFileName(), "tile_bridge_overlay.png");
        }
    }
    // Checked once after the loop, so no case may have logged a failure, including those that have
    // no base picture to load.
    EXPECT_FALSE(logContains("could not"));
}

TEST_F(TileNodeTest, PicturesHangFromTheTopCentreScaledToTheTileWidth) {
    eng::Handle<TileNode> tile = makeTile(TileKinds::TILE_JOINT, TileKinds::COLOR_YELLOW);
    for (const eng::Sprite* sprite : {tile->getBaseSprite(), tile->getOverlaySprite()}) {
        ASSERT_NE(sprite, nullptr);
        // The anchor is the picture's top centre and it is placed at the top centre of the tile,
        // so whatever is taller than the slot hangs down below it, where the sides of the block
        // are.
        EXPECT_EQ(sprite->getAnchorPoint(), eng::Vec2(0.5f, 1.0f));
        // Both axes use the scale taken from the width, 72 / 40 = 1.8 for this tile, so the
        // picture keeps its proportions.
        EXPECT_FLOAT_EQ(sprite->getScaleX(), kW / 40.0f);  // the stand-in pictures are 40 wide
        EXPECT_FLOAT_EQ(sprite->getScaleY(), kW / 40.0f);
        EXPECT_EQ(sprite->getPosition(), eng::Vec2(kW / 2, kH));
    }
    // The overlay is drawn over the base picture.
    const auto order = tile->getChildrenInDrawOrder();
    // Drawing order is asserted to hold exactly two children before either is indexed.
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], tile->getBaseSprite());
    EXPECT_EQ(order[1], tile->getOverlaySprite());
}

TEST_F(TileNodeTest, HitShapeCoversTheTopFaceAndBothSidesButNoEdge) {
    eng::Handle<TileNode> tile = makeTile(TileKinds::TILE_BRIDGE, TileKinds::COLOR_YELLOW);
    struct Case { const char* what; eng::Vec2 point; bool hit; };
    // The top face is the slot's diamond, and the side faces continue below its lower edges. At x
    // = 2 that edge is at about y = 19.7, so (2, 18) is already on the left face. Points exactly
    // on an outline or on a line between two parts do not hit, unlike a grid slot, which owns its
    // seam.
    const Case cases[] = {
        {"top face", {36.0f, 20.0f}, true},
        {"top face, back half", {36.0f, 30.0f}, true},
        {"left face", {30.0f, -30.0f}, true},
        {"left face near its top corner", {2.0f, 18.0f}, true},
        {"right face", {50.0f, -20.0f}, true},
        {"seam between the side faces", {36.0f, -30.0f}, false},
        {"top face's left-to-right diagonal", {36.0f, kH / 2}, false},
        {"left corner", {0.0f, kH / 2}, false},
        {"above the block", {36.0f, 42.0f}, false},
        {"right of the block", {73.0f, 0.0f}, false},
        {"below the front corner", {36.0f, -42.0f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(tile->isCollide(c.point), c.hit) << c.what;
}

TEST_F(TileNodeTest, HiddenPieceDrawsNothingButCanBeTouched) {
    eng::Handle<TileNode> tile = makeTile(TileKinds::TILE_HIDDEN, TileKinds::COLOR_YELLOW, 1);
    EXPECT_EQ(tile->getBaseSprite(), nullptr);
    EXPECT_EQ(tile->getOverlaySprite(), nullptr);
    EXPECT_TRUE(tile->isCollide(eng::Vec2(36.0f, 20.0f)));
    // Effects on missing pictures do nothing.
    tile->showTile();
    tile->setStatic();
    tile->setFrizon();
    tile->clearEvent(1.0f);
    tile->setSnap(0.1f);
    // The effects must not fall back to running on the tile node itself, not even the delay that
    // setSnap() waits for.
    EXPECT_EQ(tile->getNumberOfRunningActions(), 0);
}

TEST_F(TileNodeTest, ShowHideAndClearFadeTheirPictures) {
    eng::Handle<TileNode> tile = makeTile(TileKinds::TILE_HINT, TileKinds::COLOR_YELLOW);
    eng::Sprite* base = tile->getBaseSprite();
    eng::Sprite* overlay = tile->getOverlaySprite();
    // With true the pictures vanish at once, with no run() needed; with false, further down, they
    // fade out.
    tile->hideTile(true);
    EXPECT_EQ(base->getOpacity(), 0);
    EXPECT_EQ(overlay->getOpacity(), 0);
    // Hiding works through the sprites' opacity, and the tile's own visible flag stays on.
    EXPECT_TRUE(tile->isVisible());

    tile->showTile();
    run(0.1f);
    // A hint's base picture stops at 150, not at full opacity. Halfway through a 0.2 s fade it is
    // at 0.1 / 0.2 * 150 = 75, and the margin covers frame rounding.
    EXPECT_NEAR(base->getOpacity(), 75, 3);
    run(0.15f);
    EXPECT_EQ(base->getOpacity(), 150);
    EXPECT_EQ(overlay->getOpacity(), 255);

    tile->hideTile(false);
    run(0.25f);
    EXPECT_EQ(base->getOpacity(), 0);
    EXPECT_EQ(overlay->getOpacity(), 0);

    // Clearing fades the picture only.
    eng::Handle<TileNode> piece = makeTile(TileKinds::TILE_BRIDGE, TileKinds::COLOR_RED);
    piece->clearEvent(1.0f);
    // A linear fade would be at about 127 after half its time, so a value above 128 tells the
    // eased curve apart.
    run(0.5f);
    EXPECT_GT(piece->getBaseSprite()->getOpacity(), 128);  // ease-in: slow at first
    run(0.55f);
    EXPECT_EQ(piece->getBaseSprite()->getOpacity(), 0);
    EXPECT_EQ(piece->getOverlaySprite()->getOpacity(), 255);
}

TEST_F(TileNodeTest, StaticPieceDarkensByAThirdOfValueOverTwoSeconds) {
    eng::Handle<TileNode> tile = makeTile(TileKinds::TILE_JOINT, TileKinds::COLOR_GREEN);
    tile->setStatic();
    run(1.0f);
    // The shift grows evenly, so one second of the two gives half of -0.3.
    expectShift(shiftOf(tile->getBaseSprite()), 0.0f, 0.0f, -0.15f);
    run(1.1f);
    expectShift(shiftOf(tile->getBaseSprite()), 0.0f, 0.0f, -0.3f, 1e-5f);
    // Another second after the end shows that the dark shade stays and neither grows nor fades
    // back.
    run(1.0f);
    expectShift(shiftOf(tile->getBaseSprite()), 0.0f, 0.0f, -0.3f, 1e-5f);
    // The overlay was given no shift, so it has no uniform to read.
    EXPECT_EQ(shiftOf(tile->getOverlaySprite()).size(), 0u);
}

TEST_F(TileNodeTest, LitTileFlashesWhiteThenGlowsAndRestartsWhenLitAgain) {
    eng::Handle<TileNode> tile = makeTile(TileKinds::TILE_BRIDGE, TileKinds::COLOR_YELLOW);
    eng::Sprite* base = tile->getBaseSprite();
    tile->setFrizon();
    // The tint is set inside the call, before any frame has run, while the shift builds up over
    // the next half second.
    EXPECT_EQ(base->getColor(), (eng::Color3{100, 100, 100}));
    run(0.25f);
    // Halfway through 0.5 s the shift is half of its end value (1, 0.3, 0). The wider margin
    // allows for one frame more or less.
    expectShift(shiftOf(base), 0.5f, 0.15f, 0.0f, 0.04f);
    run(0.3f);
    expectShift(shiftOf(base), 1.0f, 0.3f, 0.0f, 1e-5f);
    EXPECT_EQ(tile->getOverlaySprite()->getOpacity(), 0);

    // The colour is set back to white so that the check after the second call can only pass if
    // that call tints the picture again.
    base->setColor(eng::Color3::white());
    tile->setFrizon();
    EXPECT_EQ(base->getColor(), (eng::Color3{100, 100, 100}));
    run(kFrame);
    ASSERT_EQ(shiftOf(base).size(), 3u);
    // One frame into a half-second rise the first part is still close to 0. Had the second call
    // kept the old shift, it would still read about 1.
    EXPECT_LT(shiftOf(base)[0], 0.1f) << "the glow did not start again from the plain picture";
    run(0.5f);
    expectShift(shiftOf(base), 1.0f, 0.3f, 0.0f, 1e-5f);
}

TEST_F(TileNodeTest, SnapFlashRisesAndFallsAfterItsDelay) {
    eng::Handle<TileNode> tile = makeTile(TileKinds::TILE_BRIDGE, TileKinds::COLOR_YELLOW);
    tile->setSnap(0.3f);
    run(0.2f);
    EXPECT_EQ(shiftOf(tile->getBaseSprite()).size(), 0u) << "started before its delay";
    run(0.2f);  // 0.1 s into the 0.2 s flash: the top of the sine
    // The flash follows a sine over its 0.2 s, and after 0.4 s in all it has had 0.1 s: sin(pi /
    // 2) = 1, so the full shift shows.
    expectShift(shiftOf(tile->getBaseSprite()), 1.0f, -0.5f, 1.0f, 0.05f);
    run(0.2f);
    // At 0.6 s the flash, due to end at 0.5 s, is over. The uniform still exists but holds zeros,
    // so the picture looks plain again.
    expectShift(shiftOf(tile->getBaseSprite()), 0.0f, 0.0f, 0.0f, 1e-5f);
}

TEST_F(TileNodeTest, DumpCarriesTheLevelAttributes) {
    eng::Handle<TileNode> tile = makeTile(TileKinds::TILE_JOINT, TileKinds::COLOR_PINK, 2);
    // The index, group, floor and slot numbers all differ, so a dump that mixes up two of these
    // fields fails.
    tile->setIndex(4);
    tile->setGroup(3);
    tile->setSlotX(5);
    tile->setSlotY(17);
    tile->setGroupPoint(true);
    tile->setMoving(true);
    FieldRecorder fields;
    tile->describe(fields);
    EXPECT_STREQ(tile->typeName(), "TileNode");
    EXPECT_EQ(fields.ints["index"], 4);
    EXPECT_EQ(fields.ints["tileType"], TileKinds::TILE_JOINT);
    EXPECT_EQ(fields.ints["colorType"], TileKinds::COLOR_PINK);
    EXPECT_EQ(fields.ints["group"], 3);
    EXPECT_EQ(fields.ints["tileFloor"], 2);
    EXPECT_EQ(fields.ints["slotX"], 5);
    EXPECT_EQ(fields.ints["slotY"], 17);
    EXPECT_TRUE(fields.flags["moving"]);
    EXPECT_TRUE(fields.flags["groupPoint"]);
}

}  // namespace
}  // namespace board_test
