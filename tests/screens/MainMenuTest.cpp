// The title screen: its seven title pieces, pillars, bridge tile and glow, the timed reveal, and
// the start tile's touch rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "AudioManager.h"
#include "MainMenuLayer.h"
#include "MenuTestSupport.h"
#include "eng/Random.h"
#include "NotificationNames.h"

namespace {

// The layer is sized before onInitialize runs, because the title, pillars and glow are placed in
// shares of its content size. The returned handle has to be kept for as long as a test uses raw
// sprite pointers taken from the layer.
eng::Handle<MainMenuLayer> makeTitle() {
    eng::Handle<MainMenuLayer> layer = MainMenuLayer::create();
    menutest::fitToVisibleArea(*layer);
    layer->onInitialize(LayerBase::LAYER_MAINMENU);
    return layer;
}

// The title picture is 500 x 80, the pillar 64 x 96, the bridge tile 64 x 74, the glow 200 x 16.
constexpr float kLeft[] = {0, 0.142f, 0.32f, 0.476f, 0.59f, 0.74f, 0.89f};
// These are shares of the picture's width. They add up to 1.001, not 1, and the cuts do not meet
// exactly: piece 1 spans 0.142 to 0.321 while piece 2 starts at 0.32. That is why the layout test
// places pieces by summed widths and uses kLeft only for the texture rectangle.
constexpr float kWidth[] = {0.142f, 0.179f, 0.158f, 0.11f, 0.15f, 0.152f, 0.11f};

// Expected values are worked out again from the layer's own width and height, so the same formulas
// serve each frame size. Nothing has been revealed here: the pieces, pillars and glow must already
// stand in their final places while still invisible.
TEST(MainMenu, LayoutFollowsTheScreenAtEveryAspectRatio) {
    struct Case { const char* name; int frameW, frameH; };
    const Case cases[] = {{"320 x 480", 320, 480}, {"640 x 1136, narrower", 640, 1136}, {"480 x 480, wider", 480, 480},
                          {"412 x 915, a 20:9 phone", 412, 915}, {"360 x 800, 20:9", 360, 800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menutest::startEngine(c.frameW, c.frameH);
        eng::Handle<MainMenuLayer> layer = makeTitle();
        const float W = layer->getContentSize().width;
        const float H = layer->getContentSize().height;

        // Title: one tenth of the screen high, but at most nine tenths of its width (this
        // picture is wider than the game's, so the cap already holds at 16:9), centred, lower
        // edge at 70 %.
        eng::Node* title = layer->getTitleContainer();
        ASSERT_TRUE(title);
        EXPECT_EQ(title->getLocalZOrder(), 100);
        float pictureShare = 0;
        for (float w : kWidth) pictureShare += w;
        // The height rule gives the smaller scale only when W / H is above about 0.695. For a 320
        // x 480 layer it would allow 0.1 * 480 / 80 = 0.6, but the width cap gives 0.9 * 320 /
        // 500.5 = 0.575, so the cap decides.
        const float scale = std::min(0.1f * H / 80, 0.9f * W / (pictureShare * 500));
        // Running left edge inside the container. After the loop it holds the full drawn width,
        // which the container's size, centring and cut-off checks below rely on.
        float x = 0;
        for (int i = 0; i < MainMenuLayer::kTitlePieceCount; ++i) {
            SCOPED_TRACE(i);
            eng::Sprite* piece = layer->getTitlePiece(i);
            ASSERT_TRUE(piece);
            EXPECT_FALSE(piece->isVisible());
            EXPECT_NEAR(piece->getTextureRect().getMinX(), kLeft[i] * 500, 1e-3f);
            EXPECT_NEAR(piece->getTextureRect().size.width, kWidth[i] * 500, 1e-3f);
            EXPECT_FLOAT_EQ(piece->getTextureRect().size.height, 80);
            EXPECT_FLOAT_EQ(piece->getScale(), scale);
            EXPECT_NEAR(piece->getPositionX(), x, 1e-3f) << "each piece starts where the one before ends";
            EXPECT_FLOAT_EQ(piece->getPositionY(), 0);
            x += kWidth[i] * 500 * scale;
        }
        EXPECT_NEAR(title->getContentSize().width, x, 1e-3f);
        EXPECT_NEAR(title->getContentSize().height, 80 * scale, 1e-3f);
        EXPECT_GE(title->getPositionX(), 0.0f) << "the title is not cut off at the left";
        EXPECT_LE(title->getPositionX() + x, W + 1e-3f) << "nor at the right";
        EXPECT_NEAR(title->getPositionX(), (W - x) / 2, 1e-3f);
        EXPECT_NEAR(title->getPositionY(), 0.7f * H, 1e-3f);

        // Pillars: 0.1 W wide, hung from their top edges; the left one highest.
        const float s = 0.1f * W;
        struct Pilar { int which; float x, y; int z; };
        // Top edge of the bridge tile. The drawn tile is 74 * (s / 64) high, so lifting its top by
        // 1.1 of that leaves its lower edge a tenth of a tile above the centre pillar's top. With
        // W = 320 and H = 480: s = 32, the tile is 37 high, and the top lies at 216 + 40.7 =
        // 256.7.
        const float bridgeY = 0.45f * H + 1.1f * 74 * (s / 64);
        const Pilar pilars[] = {
            {MainMenuLayer::PILAR_CENTER, 0.5f * W, 0.45f * H, 0},
            {MainMenuLayer::PILAR_LEFT, 0.5f * W - 1.5f * s, 0.5f * H, 0},
            {MainMenuLayer::PILAR_RIGHT, 0.5f * W + 1.5f * s, 0.4f * H, 0},
            {MainMenuLayer::PILAR_BRIDGE, 0.5f * W, bridgeY, 10},
        };
        for (const Pilar& p : pilars) {
            SCOPED_TRACE(p.which);
            eng::Sprite* sprite = layer->getPilarNode(p.which);
            ASSERT_TRUE(sprite);
            EXPECT_FALSE(sprite->isVisible());
            EXPECT_EQ(sprite->getAnchorPoint(), eng::Vec2(0.5f, 1));
            // The pillar picture and the bridge tile are both 64 wide, so one scale, s / 64,
            // brings all four to the same width.
            EXPECT_NEAR(sprite->getBoundingBox().size.width, s, 1e-3f);
            EXPECT_NEAR(sprite->getPositionX(), p.x, 1e-3f);
            EXPECT_NEAR(sprite->getPositionY(), p.y, 1e-3f);
            EXPECT_EQ(sprite->getLocalZOrder(), p.z);
        }

        // The glow: behind the bridge tile, near its lower edge, turned by 50 degrees.
        eng::Sprite* glow = layer->getLineGlow();
        ASSERT_TRUE(glow);
        EXPECT_FALSE(glow->isVisible());
        EXPECT_EQ(glow->getAnchorPoint(), eng::Vec2(0.5f, 0.25f));
        // The scale comes from the glow picture's width of 200, so it covers 0.35 of the layer
        // whatever the pillars' scale is.
        EXPECT_FLOAT_EQ(glow->getScale(), 0.35f * W / 200);
        EXPECT_NEAR(glow->getPositionX(), 0.5f * W, 1e-3f);
        // The anchor lies 0.8 of a tile below the tile's top, which is 0.2 above its lower edge.
        // With W = 320 and H = 480 that is 256.7 - 29.6 = 227.1. Drawing order 9 puts the glow
        // over the pillars at 0 and just under the tile at 10.
        EXPECT_NEAR(glow->getPositionY(), bridgeY - 0.8f * 74 * (s / 64), 1e-3f);
        EXPECT_FLOAT_EQ(glow->getRotation(), 50);
        EXPECT_EQ(glow->getLocalZOrder(), 9);
        EXPECT_EQ(glow->getNumberOfRunningActions(), 1) << "the sway runs from creation on";
    }
}

// Seconds after the reveal began at which each piece starts fading in, in the order drawn.
std::vector<float> pieceStartTimes(MainMenuLayer& layer, std::vector<int>* order = nullptr) {
    // Pairs of start time and piece index, with the time first so that sorting orders them by
    // time. Pieces first seen in the same frame would fall back to index order.
    std::vector<std::pair<float, int>> starts;
    std::vector<bool> seen(MainMenuLayer::kTitlePieceCount, false);
    // The reveal begins here, so the frame counter below measures time from this call. A layer
    // whose pieces have already appeared would report them all in frame 1.
    layer.onShowDone();
    // 200 frames at 60 a second are 3.33 s. The seventh piece starts at about 6 * 0.3 = 1.8 s,
    // which leaves it some 1.5 s to land before callers check the resting state.
    for (int frame = 1; frame <= 200; ++frame) {
        flowtest::frames(1);
        for (int i = 0; i < MainMenuLayer::kTitlePieceCount; ++i) {
            // A waiting piece is visible but has opacity 0, so the first opacity above 0 marks its
            // start. The seen flag keeps later frames from adding it again, and a piece that never
            // fades in is simply missing from the result.
            if (!seen[i] && layer.getTitlePiece(i)->getOpacity() > 0) {
                seen[i] = true;
                starts.emplace_back(float(frame) / 60.0f, i);
            }
        }
    }
    std::sort(starts.begin(), starts.end());
    std::vector<float> times;
    for (const auto& [time, piece] : starts) {
        times.push_back(time);
        if (order) order->push_back(piece);
    }
    return times;
}

TEST(MainMenu, TitlePiecesDropInARandomOrderOneEvery0Point3Seconds) {
    menutest::startEngine();
    // A fixed seed makes the two orders compared at the end the same on each run of the test.
    eng::seedRandom(21);
    eng::Handle<MainMenuLayer> first = makeTitle();
    std::vector<eng::Vec2> targets;
    // The resting places must be read before the reveal, which lifts the pieces above them.
    for (int i = 0; i < MainMenuLayer::kTitlePieceCount; ++i) targets.push_back(first->getTitlePiece(i)->getPosition());

    std::vector<int> order;
    const std::vector<float> times = pieceStartTimes(*first, &order);
    ASSERT_EQ(times.size(), 7u) << "each piece is revealed exactly once";
    // The first non-zero opacity can be seen one frame after the start at the earliest, hence the
    // added 1/60: piece 0 is expected at 0.017 s and piece 6 at 1.817 s. The tolerance of 0.02 s
    // is a little more than one frame.
    for (size_t k = 0; k < times.size(); ++k) EXPECT_NEAR(times[k], 0.3f * float(k) + 1 / 60.0f, 0.02f) << k;
    for (int i = 0; i < MainMenuLayer::kTitlePieceCount; ++i) {
        eng::Sprite* piece = first->getTitlePiece(i);
        EXPECT_EQ(piece->getOpacity(), 255);
        EXPECT_NEAR(piece->getPositionY(), targets[i].y, 1e-3f) << "landed in place";
        EXPECT_EQ(piece->getNumberOfRunningActions(), 0);
    }

    // The generator is not seeded again, so the second layer draws on from where the first one
    // stopped. Seeding here as well would repeat the first order and fail the comparison.
    eng::Handle<MainMenuLayer> second = makeTitle();
    std::vector<int> again;
    pieceStartTimes(*second, &again);
    EXPECT_NE(order, again) << "another visit, another order";
}

TEST(MainMenu, PiecesStartAboveTheirPlaceAndFadeInWhileDropping) {
    menutest::startEngine();
    eng::Handle<MainMenuLayer> layer = makeTitle();
    std::vector<float> targets;
    for (int i = 0; i < MainMenuLayer::kTitlePieceCount; ++i) targets.push_back(layer->getTitlePiece(i)->getPositionY());
    // No frame is run after this call, so the checks see the starting pose that the reveal sets at
    // once, before any drop or fade has moved on.
    layer->onShowDone();
    for (int i = 0; i < MainMenuLayer::kTitlePieceCount; ++i) {
        eng::Sprite* piece = layer->getTitlePiece(i);
        EXPECT_TRUE(piece->isVisible());
        EXPECT_EQ(piece->getOpacity(), 0);
        // The lift is the piece's drawn height, after scaling, not the picture's 80.
        EXPECT_NEAR(piece->getPositionY(), targets[i] + piece->getBoundingBox().size.height, 1e-3f);
    }
}

TEST(MainMenu, PillarsRiseToTheirOpacitiesAndTheBridgeTileFloats) {
    menutest::startEngine();
    eng::Handle<MainMenuLayer> layer = makeTitle();
    eng::Sprite* right = layer->getPilarNode(MainMenuLayer::PILAR_RIGHT);
    eng::Sprite* centre = layer->getPilarNode(MainMenuLayer::PILAR_CENTER);
    eng::Sprite* left = layer->getPilarNode(MainMenuLayer::PILAR_LEFT);
    eng::Sprite* bridge = layer->getPilarNode(MainMenuLayer::PILAR_BRIDGE);
    eng::Sprite* glow = layer->getLineGlow();
    // Home positions are taken before onShowDone, because that call moves the pillars down
    // straight away.
    const eng::Vec2 rightHome = right->getPosition();
    const eng::Vec2 bridgeHome = bridge->getPosition();

    layer->onShowDone();
    // Unlike the title pieces, the pillar is shifted by the unscaled 96 of its picture. On a layer
    // 320 wide it is drawn only 48 high, so it starts two drawn heights below its home.
    EXPECT_NEAR(right->getPositionY(), rightHome.y - 96, 1e-3f) << "down by the picture's own height";
    EXPECT_EQ(right->getOpacity(), 0);
    flowtest::run(1.0f);
    EXPECT_EQ(right->getOpacity(), 0) << "the right pillar waits 1 s";
    EXPECT_FALSE(bridge->isVisible());

    flowtest::run(1.5f);  // 2.5 s: all three have risen
    // The fades end at a different opacity for each pillar, rising from right to left, so the
    // lower pillars stay partly transparent for good.
    EXPECT_EQ(right->getOpacity(), 195);
    EXPECT_EQ(centre->getOpacity(), 225);
    EXPECT_EQ(left->getOpacity(), 255);
    EXPECT_EQ(right->getPosition(), rightHome);
    EXPECT_TRUE(bridge->isVisible()) << "the bridge tile follows at 2.4 s";
    EXPECT_TRUE(glow->isVisible());
    EXPECT_LT(bridge->getOpacity(), 255);

    flowtest::run(1.5f);  // 4.0 s: bridge and glow are in, the float has begun
    EXPECT_EQ(bridge->getOpacity(), 255);
    EXPECT_EQ(glow->getOpacity(), 255);
    // The float reaches a quarter of the tile's drawn height, 9.25 for a tile 37 high.
    const float lift = 0.25f * bridge->getBoundingBox().size.height;
    // Only 0.1 s of the 2 s rise has passed, so the tile may have left its home by no more than a
    // tenth of the lift.
    EXPECT_NEAR(bridge->getPositionY(), bridgeHome.y, lift * 0.1f);
    flowtest::run(1.9f);  // 5.9 s: top of the float, 2 s after it began at 3.9 s
    EXPECT_NEAR(bridge->getPositionY(), bridgeHome.y + lift, 0.05f * lift);
    // Now at 7.9 s: two seconds up and two down make one full float, which ends at home again.
    flowtest::run(2.0f);
    EXPECT_NEAR(bridge->getPositionY(), bridgeHome.y, 0.05f * lift);
    EXPECT_FLOAT_EQ(bridge->getPositionX(), bridgeHome.x);
}

// The reveal is never started here: the sway belongs to the glow from creation and does not wait
// for it to become visible.
TEST(MainMenu, GlowSwaysBetweenFiftyAndMinusFiftyDegrees) {
    menutest::startEngine();
    eng::Handle<MainMenuLayer> layer = makeTitle();
    eng::Sprite* glow = layer->getLineGlow();
    float lowest = 50, highest = 50;
    // One full sway takes 40 s, and the angle is sampled once a second. The loop stops at 42 s, 2
    // s into the next swing, which is why the last check allows 20 degrees.
    for (int second = 0; second < 42; ++second) {
        flowtest::run(1.0f);
        lowest = std::min(lowest, glow->getRotation());
        highest = std::max(highest, glow->getRotation());
    }
    EXPECT_NEAR(lowest, -50, 0.5f);
    EXPECT_LE(highest, 50.001f);
    EXPECT_NEAR(glow->getRotation(), 50, 20) << "back near the start after 40 s";
}

TEST(MainMenu, OnlyATapThatBeginsAndEndsOnTheBridgeTileStarts) {
    struct Case { const char* name; bool beginOnTile, endOnTile; bool taken, starts; };
    const Case cases[] = {
        {"down and up on the tile", true, true, true, true},
        {"down on the tile, up outside", true, false, true, false},
        {"down outside, up on the tile", false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menutest::startEngine();
        eng::Handle<MainMenuLayer> layer = makeTitle();
        // The tile has not been revealed at this point and is still invisible, yet it accepts the
        // touch: the rule depends on the tile's box, not on its visibility.
        const eng::Vec2 onTile = layer->getPilarNode(MainMenuLayer::PILAR_BRIDGE)->getBoundingBox().center();
        const eng::Vec2 outside(10, 10);
        EXPECT_EQ(layer->onTouchBegin(menutest::touchIn(*layer, c.beginOnTile ? onTile : outside)), c.taken);
        // The release is delivered even when the touch was not taken. A release on the tile must
        // not start the game unless the press began there too.
        layer->onTouchEnd(menutest::touchIn(*layer, c.endOnTile ? onTile : outside));
        const auto posted = flowtest::takePostedNames();
        EXPECT_EQ(!posted.empty() && posted[0] == NotificationNames::kShowLevellist, c.starts);
        // The touched state is cleared on release whether or not the game starts, so an aborted
        // tap cannot carry over into the next one.
        EXPECT_FALSE(layer->isTouched());
        EXPECT_EQ(flowtest::soundsStarted(AudioManager::pathForSound(AudioManager::SOUND_BUTTON)), 0)
            << "the start tile gives no click";
    }
}

TEST(MainMenu, StartTileWorksWhileItIsStillMovingIn) {
    menutest::startEngine(360, 640);
    eng::Handle<MainMenuLayer> layer = makeTitle();
    layer->onShowDone();
    flowtest::run(2.6f);  // the bridge tile is fading in, still on its way down
    eng::Sprite* bridge = layer->getPilarNode(MainMenuLayer::PILAR_BRIDGE);
    // Guards the timing: if the tile had already come to rest, the test would no longer cover a
    // moving target.
    ASSERT_GT(bridge->getNumberOfRunningActions(), 0);
    // The touch area follows the tile's present position, so the point is read now and not from
    // the resting layout.
    const eng::Vec2 onTile = bridge->getBoundingBox().center();
    ASSERT_TRUE(layer->onTouchBegin(menutest::touchIn(*layer, onTile)));
    layer->onTouchEnd(menutest::touchIn(*layer, onTile));
    // Comparing the whole list also rules out a second notification from the same tap.
    EXPECT_EQ(flowtest::takePostedNames(), std::vector<std::string>{NotificationNames::kShowLevellist});
}

TEST(MainMenu, WithoutItsPicturesTheScreenStillStarts) {
    menutest::startEngine();
    // Only the board's pictures (which include the bridge tile) and the flow set.
    eng::Engine::get().files().setSearchPaths({menutest::kBoardPictures, "res/SD"});
    eng::Handle<MainMenuLayer> layer = makeTitle();
    EXPECT_EQ(flowtest::countLog("Could not find title frame file : title.png"), 1);
    EXPECT_EQ(layer->getTitleContainer(), nullptr);
    EXPECT_EQ(layer->getPilarNode(MainMenuLayer::PILAR_CENTER), nullptr);
    eng::Sprite* bridge = layer->getPilarNode(MainMenuLayer::PILAR_BRIDGE);
    ASSERT_TRUE(bridge);
    // 32 is 0.1 * 320, taken from the layer's width, so the tile keeps its size although no pillar
    // sprite exists to measure.
    EXPECT_NEAR(bridge->getBoundingBox().size.width, 32, 1e-3f) << "still as wide as a pillar";

    layer->onShowDone();  // the title has nothing to reveal and ends at once
    flowtest::run(4.0f);
    EXPECT_TRUE(bridge->isVisible()) << "the bridge tile still comes in";
    EXPECT_EQ(bridge->getOpacity(), 255);
    const eng::Vec2 onTile = bridge->getBoundingBox().center();
    ASSERT_TRUE(layer->onTouchBegin(menutest::touchIn(*layer, onTile)));
    layer->onTouchEnd(menutest::touchIn(*layer, onTile));
    EXPECT_EQ(flowtest::takePostedNames(), std::vector<std::string>{NotificationNames::kShowLevellist});
}

}  // namespace
