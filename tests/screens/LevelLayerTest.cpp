// The level selection: the first row, the staircase, the entrance, filling and trimming while
// scrolling, the scroll limits and what a tap starts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "AudioManager.h"
#include "LevelLayer.h"
#include "MenuTestSupport.h"
#include "NotificationNames.h"

namespace {

// 320 x 480: W = 320, H = 480, s = 40.
constexpr float kW = 320.0f;
constexpr float kH = 480.0f;
// One button is 40 points wide, so eight of them fill the screen.
constexpr float kSide = kW / 8;

// A level list on a newly started engine, with helpers that hand touches straight to the layer.
// Each Row restarts the engine, so two of them should not be in use at the same time.
struct Row {
    eng::Handle<LevelLayer> layer;

    explicit Row(int savedLevel = 0, int currentLevel = 0) {
        menutest::startEngine();
        LevelManager* levels = LevelManager::getInstance();
        // Both levels are set before the layer is built, because onInitialize chooses the first
        // row from them. Zero for both is a new player.
        levels->setSavedLevel(savedLevel);
        levels->setCurLevel(currentLevel);
        layer = LevelLayer::create();
        menutest::fitToVisibleArea(*layer);
        layer->onInitialize(LayerBase::LAYER_LEVEL);
        // Empties the record of posted notifications, so that startsPosted() reports only what the
        // test itself causes.
        eng::Engine::get().notifications().takePosted();
    }

    // Levels from left to right, so the highest comes first.
    std::vector<int> levels() const {
        std::vector<int> out;
        for (const auto& b : layer->getLevelButtons()) out.push_back(b->getLevel());
        return out;
    }
    // Returns null for a level outside the row. Scrolling adds and removes buttons, so look a
    // button up again after a scroll instead of keeping the pointer.
    LevelNode* button(int level) const {
        for (const auto& b : layer->getLevelButtons())
            if (b->getLevel() == level) return b.get();
        return nullptr;
    }
    // The entrance, as after the slide-in: every button on the staircase.
    void enter() const {
        // Two seconds outlast the whole entrance: the last of the eight buttons is up after 0.3 +
        // 7 x 0.1 + 0.5 = 1.5 s.
        layer->onShowDone();
        flowtest::run(2.0f);
    }
    // The point is in the layer's own space, as down, move and up expect. A missing button fails
    // the test without ending it, and the origin is returned.
    eng::Vec2 centreOf(int level) const {
        LevelNode* b = button(level);
        EXPECT_TRUE(b) << "no button of level " << level;
        return b ? b->getBoundingBox().center() : eng::Vec2();
    }

    void down(eng::Vec2 p) const { layer->onTouchBegin(menutest::touchIn(*layer, p)); }
    // A frame follows each move, so the layer's per-frame update can fill and trim the row. down
    // and up run none, which lets a test read the state at the very moment of the touch.
    void move(eng::Vec2 p) const { layer->onTouchMove(menutest::touchIn(*layer, p)); flowtest::frames(1); }
    void up(eng::Vec2 p) const { layer->onTouchEnd(menutest::touchIn(*layer, p)); }
    // A sideways drag by `dx` in moves of `step`, a frame after each.
    void drag(float dx, float step) const {
        eng::Vec2 p(kW / 2, kH / 2);
        down(p);
        // The sign of `step` gives the direction and only the size of `dx` counts: drag(100, 25)
        // makes four moves to the right. A step of 0 would never end.
        for (float done = 0; std::fabs(done) < std::fabs(dx); done += step) {
            p.x += step;
            move(p);
        }
        up(p);
    }
};

// Both ends are included, and it counts down when `from` is the larger: range(8, 1) is 8, 7, ...
// 1, the order in which the row stands.
std::vector<int> range(int from, int to) {
    std::vector<int> out;
    for (int i = from; from <= to ? i <= to : i >= to; from <= to ? ++i : --i) out.push_back(i);
    return out;
}

// Returns every notification posted since the last call, not only starts, and empties the record.
// The number is -1 when the notification carries no integer.
std::vector<std::pair<std::string, int>> startsPosted() {
    std::vector<std::pair<std::string, int>> out;
    for (const auto& p : eng::Engine::get().notifications().takePosted())
        out.emplace_back(p.name, eng::hasInt(p.object) ? std::get<int>(p.object) : -1);
    return out;
}

// A running total since the engine started, so a test that has already touched something compares
// it with an earlier count.
int clicks() { return flowtest::soundsStarted(AudioManager::pathForSound(AudioManager::SOUND_BUTTON)); }

// The row is contiguous: each button one button-width right of the one before, one level lower.
void expectContiguous(const LevelLayer& layer) {
    const auto& row = layer.getLevelButtons();
    // Starts at the second button, as each is compared with its left neighbour; a row of one or
    // none passes. A failed ASSERT leaves only this helper, and the calling test goes on.
    for (size_t i = 1; i < row.size(); ++i) {
        ASSERT_EQ(row[i]->getLevel(), row[i - 1]->getLevel() - 1) << "at " << i;
        ASSERT_NEAR(row[i]->getPositionX(), row[i - 1]->getPositionX() + kSide, 1e-3f) << "at " << i;
    }
}

TEST(LevelLayer, NewPlayerSeesLevelsEightToOneAndLevelNineBeyondTheLeftEdge) {
    Row row;
    EXPECT_EQ(row.levels(), range(8, 1));
    for (size_t i = 0; i < 8; ++i) {
        const LevelNode& b = *row.layer->getLevelButtons()[i];
        // Level 8 stands at x = 20 and level 1 at 20 + 7 x 40 = 300.
        EXPECT_FLOAT_EQ(b.getPositionX(), kSide / 2 + kSide * static_cast<float>(i));
        // With the anchor at the top edge, y = 0 puts the whole button just below the screen, from
        // where the entrance lifts it.
        EXPECT_FLOAT_EQ(b.getPositionY(), 0);
        EXPECT_FALSE(b.isVisible());
        EXPECT_FALSE(b.getReady());
        EXPECT_EQ(b.getContentSize(), eng::Size(kSide, kSide));
        EXPECT_EQ(b.getAnchorPoint(), eng::Vec2(0.5f, 1));
    }
    ASSERT_TRUE(row.button(1)->getActorNode()) << "level 1 is the one to play next";
    EXPECT_EQ(row.button(1)->getLevelLabel()->getTextColor(), (eng::Color4{255, 0, 0, 255}));
    EXPECT_FALSE(row.button(2)->getActorNode());

    // The row is filled by the per-frame update, not by onInitialize, so level 9 appears only
    // after a frame. It takes no part in the entrance and is visible and ready at once.
    flowtest::frames(1);
    EXPECT_EQ(row.levels(), range(9, 1));
    LevelNode* nine = row.button(9);
    EXPECT_FLOAT_EQ(nine->getPositionX(), -kSide / 2) << "just beyond the left edge";
    EXPECT_TRUE(nine->isVisible());
    EXPECT_TRUE(nine->getReady());
    flowtest::frames(5);
    EXPECT_EQ(row.levels(), range(9, 1)) << "nothing below level 1, and level 9 stays";
    EXPECT_FLOAT_EQ(nine->getPositionY(), row.layer->stairY(-kSide / 2)) << "ready buttons stand on the stairs";
}

TEST(LevelLayer, StartsFromTheCurrentOrTheSavedLevel) {
    struct Case { const char* name; int saved, current; std::vector<int> first; int nextToPlay; };
    // The row starts at the current level, or at the saved one when current is 0. From 110 eight
    // levels would run to 117, so the row is held at 113 to 106. The next to play is the saved
    // level plus one, but stays 113 when all are cleared. Where it lies outside the row, as 21
    // does beside 19 to 12, no button may carry the actor.
    const Case cases[] = {
        {"the current level stands at the right edge", 20, 12, range(19, 12), 21},
        {"without a current level, the saved one", 30, 0, range(37, 30), 31},
        {"current level 110: the last eight levels", 0, 110, range(113, 106), 1},
        {"all cleared: level 113 is the next to play", 113, 113, range(113, 106), 113},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row row(c.saved, c.current);
        EXPECT_EQ(row.levels(), c.first);
        for (const auto& b : row.layer->getLevelButtons())
            EXPECT_EQ(b->getActorNode() != nullptr, b->getLevel() == c.nextToPlay) << "level " << b->getLevel();
    }
}

TEST(LevelLayer, NearTheEndOnlyOnePlaceholderIsAdded) {
    // The row begins as 113 to 106, so one placeholder at the left completes it.
    Row row(0, 110);
    flowtest::frames(4);
    const auto& buttons = row.layer->getLevelButtons();
    ASSERT_FALSE(buttons.empty());
    EXPECT_EQ(buttons.front()->getLevel(), 114);
    EXPECT_TRUE(buttons.front()->getContinued());
    EXPECT_FALSE(buttons.front()->getLevelLabel()) << "the placeholder carries no number";
    // Level 106 stands at x = 300, which puts 105 and 104 at 340 and 380, both past the right edge
    // at 320.
    EXPECT_EQ(row.levels(), range(114, 104)) << "the right end fills until it is beyond the screen";
    flowtest::frames(30);
    EXPECT_EQ(row.levels().front(), 114) << "nothing beyond the placeholder";
}

TEST(LevelLayer, StaircaseClimbsFromTheRightEdgeToTheLeftEdge) {
    Row row;
    // In points the stairs stand at 408 on the left edge, 312 in the middle and 216 on the right,
    // which is an even slope.
    EXPECT_FLOAT_EQ(row.layer->stairY(0), 0.85f * kH);
    EXPECT_FLOAT_EQ(row.layer->stairY(kW), 0.45f * kH);
    EXPECT_FLOAT_EQ(row.layer->stairY(kW / 2), 0.65f * kH);
}

TEST(LevelLayer, ButtonsRiseOneByOneFromRightToLeft) {
    Row row;
    flowtest::frames(1);  // level 9 joins, placed and ready at once
    row.layer->onShowDone();
    std::vector<std::pair<int, float>> readyAt;  // level, seconds after the slide-in ended
    std::vector<bool> seen(10, false);
    seen[9] = true;
    // 150 frames are 2.5 s, a full second more than the last button needs. Only the first frame in
    // which a button is ready is noted, so the list is in the order of arrival.
    for (int frame = 1; frame <= 150; ++frame) {
        flowtest::frames(1);
        for (int level = 1; level <= 8; ++level) {
            if (!seen[level] && row.button(level)->getReady()) {
                seen[level] = true;
                readyAt.emplace_back(level, float(frame) / 60.0f);
            }
        }
    }
    ASSERT_EQ(readyAt.size(), 8u);
    for (size_t i = 0; i < readyAt.size(); ++i) {
        SCOPED_TRACE(readyAt[i].first);
        EXPECT_EQ(readyAt[i].first, static_cast<int>(i) + 1) << "level 1 first, level 8 last";
        // Waits 0.3 s, then 0.1 s more per button from the right, and rises for 0.5 s.
        EXPECT_NEAR(readyAt[i].second, 0.3f + 0.1f * static_cast<float>(i) + 0.5f, 0.04f);
    }
    for (int level = 1; level <= 8; ++level) {
        LevelNode* b = row.button(level);
        EXPECT_TRUE(b->isVisible());
        EXPECT_NEAR(b->getPositionY(), row.layer->stairY(b->getPositionX()), 1e-3f);
        EXPECT_FLOAT_EQ(b->getLevelLabel()->getScale(), 1.0f) << "the number has popped up";
    }
}

TEST(LevelLayer, ScrollsToThePlaceholderAndBackToLevelOne) {
    Row row;
    row.enter();
    // A reference to the layer's own list, so front() and back() follow each button added or
    // trimmed during the drag.
    auto& buttons = row.layer->getLevelButtons();

    // Towards higher levels: the row grows at the left and is trimmed at the right.
    float x = kW / 2;
    row.down({x, kH / 2});
    // Level 114 would stand at 300 - 113 x 40 = -4220, so it takes about 147 moves of 30 points to
    // bring it past the middle at 160. The limit of 400 only keeps a broken scroll from looping
    // for ever.
    for (int moves = 0; buttons.front()->getLevel() != 114 || buttons.front()->getPositionX() <= kW / 2; ++moves) {
        ASSERT_LT(moves, 400) << "never reached the placeholder";
        x += 30;
        row.move({x, kH / 2});
        expectContiguous(*row.layer);
        ASSERT_LE(buttons.size(), 20u) << "the row keeps only what is near the screen";
        ASSERT_LE(buttons.front()->getLevel(), 114) << "nothing beyond the placeholder";
    }
    EXPECT_TRUE(buttons.front()->getContinued());
    // The limit is read after the placeholder has crossed the middle, so it is the point where the
    // row stopped and not exactly 160.
    const float leftLimit = buttons.front()->getPositionX();
    row.move({x + 30, kH / 2});
    row.move({x + 60, kH / 2});
    EXPECT_FLOAT_EQ(buttons.front()->getPositionX(), leftLimit)
        << "past the middle, dragging further to the right does nothing";
    row.up({x + 60, kH / 2});

    // And back towards level 1.
    x = kW / 2;
    // A new touch from the middle: the way back is measured from here and not from the far point
    // where the first drag ended.
    row.down({x, kH / 2});
    // The mirror image: the row gives way until level 1 has crossed to the left of the middle.
    for (int moves = 0; buttons.back()->getLevel() != 1 || buttons.back()->getPositionX() >= kW / 2; ++moves) {
        ASSERT_LT(moves, 400) << "never came back to level 1";
        x -= 30;
        row.move({x, kH / 2});
        expectContiguous(*row.layer);
        ASSERT_LE(buttons.size(), 20u);
        ASSERT_GE(buttons.back()->getLevel(), 1);
    }
    const float rightLimit = buttons.back()->getPositionX();
    row.move({x - 30, kH / 2});
    EXPECT_FLOAT_EQ(buttons.back()->getPositionX(), rightLimit);
    row.up({x - 30, kH / 2});
    flowtest::frames(2);
    // Buttons that joined during the scroll never had an entrance, yet they too must be ready and
    // follow the stairs as their x changes.
    for (const auto& b : buttons) {
        EXPECT_TRUE(b->getReady());
        EXPECT_NEAR(b->getPositionY(), row.layer->stairY(b->getPositionX()), 1e-3f);
    }
    EXPECT_TRUE(startsPosted().empty()) << "drags start nothing";
}

TEST(LevelLayer, SmallTremblesStillTapAndTenPointsScroll) {
    struct Case { const char* name; float wobble; bool starts; };
    const Case cases[] = {
        {"no move", 0, true},
        {"9 points and back", 9, true},
        {"9 points the other way and back", -9, true},
        {"10 points", 10, false},
        {"10 points the other way", -10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Row row(5);
        row.enter();
        // The row opens with level 5 at x = 300, so level 3 stands at 380, beyond the right edge.
        // The touch still reaches it because it is handed directly to the layer.
        const eng::Vec2 at = row.centreOf(3);
        const float before = row.button(3)->getPositionX();
        row.down(at);
        EXPECT_EQ(clicks(), 1) << "the click comes when the finger goes down";
        EXPECT_EQ(row.layer->getSelectedLevel(), 3);
        // The finger comes back to where it started, so each case lifts at the same point. What
        // decides between tap and scroll is how far it strayed on the way: 9 points are still a
        // tap, 10 are not.
        if (c.wobble != 0) {
            row.move(at + eng::Vec2(c.wobble, 0));
            row.move(at);
        }
        row.up(at);
        const auto posted = startsPosted();
        if (c.starts) {
            ASSERT_EQ(posted.size(), 1u);
            EXPECT_EQ(posted[0], (std::pair<std::string, int>(NotificationNames::kStartGame, 3)));
            EXPECT_FLOAT_EQ(row.button(3)->getPositionX(), before) << "a tremble does not scroll";
        } else {
            EXPECT_TRUE(posted.empty());
        }
        // The chosen level is forgotten at the lift in either case, so it cannot leak into the
        // next touch.
        EXPECT_EQ(row.layer->getSelectedLevel(), 0);
    }
}

TEST(LevelLayer, TapsThatStartNothing) {
    {
        SCOPED_TRACE("down on level 5, up on level 6");
        Row row(4);
        row.enter();
        // The button is chosen when the finger goes down, and a start needs the finger to lift
        // over that same button.
        row.down(row.centreOf(5));
        row.up(row.centreOf(6));
        EXPECT_TRUE(startsPosted().empty());
    }
    {
        SCOPED_TRACE("the placeholder neither clicks nor starts");
        Row row(0, 110);
        row.enter();
        // Four moves of 25 carry the placeholder from x = -20 to about 80. No frame runs between
        // the lift and the next touch, so a glide left by this drag cannot shift the button.
        row.drag(100, 25);  // brings the placeholder onto the screen
        // Called only to empty the record of whatever the drag posted.
        startsPosted();
        const int before = clicks();
        const eng::Vec2 at = row.centreOf(114);
        ASSERT_GT(at.x, 0) << "the placeholder is on the screen";
        row.down(at);
        row.up(at);
        EXPECT_EQ(clicks(), before);
        EXPECT_TRUE(startsPosted().empty());
    }
    {
        SCOPED_TRACE("outside every button");
        Row row;
        row.enter();
        // At mid-width the stairs are at y = 312 and the buttons hang 40 points below them, so y =
        // 5 is far from any button.
        EXPECT_TRUE(row.layer->onTouchBegin(flowtest::touchAt({kW / 2, 5}))) << "the layer takes every touch";
        row.up({kW / 2, 5});
        EXPECT_TRUE(startsPosted().empty());
        EXPECT_EQ(clicks(), 0);
    }
}

TEST(LevelLayer, ALevelBeyondTheProgressIsAskedForAllTheSame) {
    // With level 2 saved, level 3 is the next to play and level 6 is still locked. The layer posts
    // the request without looking at the progress.
    Row row(2);
    row.enter();
    row.down(row.centreOf(6));
    row.up(row.centreOf(6));
    const auto posted = startsPosted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].second, 6) << "refusing is the scene controller's decision";
}

TEST(LevelLayer, TouchesAreTakenInTheLayersOwnSpace) {
    // 360 x 640 moves the visible origin to x = 25; a tap must still find its button.
    menutest::startEngine(360, 640);
    // Built by hand because Row starts the engine with its default frame, and this test needs
    // another.
    eng::Handle<LevelLayer> layer = LevelLayer::create();
    menutest::fitToVisibleArea(*layer);
    // Without an offset the test would pass even if the layer took scene points for its own.
    ASSERT_GT(layer->getPositionX(), 0);
    layer->onInitialize(LayerBase::LAYER_LEVEL);
    layer->onShowDone();
    flowtest::run(2.0f);
    eng::Engine::get().notifications().takePosted();
    LevelNode* two = nullptr;
    for (const auto& b : layer->getLevelButtons())
        if (b->getLevel() == 2) two = b.get();
    ASSERT_TRUE(two);
    // The bounding box is in the layer's space, so the layer's position is added to get a scene
    // point. A button here is 270 / 8 = 33.75 wide; a layer that ignored its offset of 25 would
    // look at the wrong button.
    const eng::Vec2 scenePoint = two->getBoundingBox().center() + layer->getPosition();
    layer->onTouchBegin(flowtest::touchAt(scenePoint));
    layer->onTouchEnd(flowtest::touchAt(scenePoint));
    const auto posted = startsPosted();
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].second, 2);
}

}  // namespace

namespace {

// Where the row stands: the x of the button of the highest level shown.
float rowX(const Row& row) { return row.layer->getLevelButtons().front()->getPositionX() +
                                    static_cast<float>(row.layer->getLevelButtons().front()->getLevel()) * kSide; }

// A flick: a quick drag, let go while still moving, glides on and slows to a stop; a finger that
// rested before it lifted leaves the row where it is; a touch on the gliding row catches it.
TEST(LevelLayer, AFlickGlidesOnAndSlowsDownARestingLiftDoesNot) {
    // Level 40 is far from both ends of the row, so no scroll limit can be what stops the glide.
    Row row(40);
    row.enter();
    eng::Vec2 p(kW / 2, kH / 2);
    row.down(p);
    // Fifteen points in each frame of 1/60 s is a finger speed of 900 points a second, the figure
    // the slowing is compared with below.
    for (int i = 0; i < 6; ++i) row.move(p += eng::Vec2(15, 0));
    row.up(p);
    // rowX adds the front button's level times 40 to its x, so the value does not jump when a
    // button joins or leaves: level 9 at -20 and level 10 at -60 both give 340.
    const float lifted = rowX(row);
    ASSERT_GT(row.layer->getFlingSpeed(), 100.0f) << "a quick drag let go while moving glides";
    flowtest::frames(10);
    const float speedLater = row.layer->getFlingSpeed();
    EXPECT_GT(rowX(row), lifted + 10.0f) << "the row moved on after the finger lifted";
    EXPECT_LT(speedLater, 900.0f * 0.75f) << "and slows down";
    flowtest::run(3.0f);
    // Exactly zero, not merely small: the glide has to be ended, not left to fade without end.
    EXPECT_EQ(row.layer->getFlingSpeed(), 0.0f) << "the glide comes to an end";
    expectContiguous(*row.layer);

    // The same drag with a rest before the lift.
    row.down(p);
    for (int i = 0; i < 6; ++i) row.move(p += eng::Vec2(-15, 0));
    // The finger stays down but still for 0.3 s, so the speed of the earlier moves must no longer
    // count at the lift.
    flowtest::run(0.3f);
    row.up(p);
    EXPECT_EQ(row.layer->getFlingSpeed(), 0.0f);

    // A touch on a gliding row stops it where it is.
    row.down(p);
    for (int i = 0; i < 6; ++i) row.move(p += eng::Vec2(15, 0));
    row.up(p);
    // Makes sure the row really is gliding, or the catch below would prove nothing.
    ASSERT_NE(row.layer->getFlingSpeed(), 0.0f);
    row.down(p);
    // Read after the touch went down; ten frames later the row must still be at this very place.
    const float caught = rowX(row);
    flowtest::frames(10);
    EXPECT_EQ(row.layer->getFlingSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(rowX(row), caught);
    row.up(p);
}

// A flick towards level 1 stops at the row's end as a drag does.
TEST(LevelLayer, AFlickStopsAtTheEndOfTheRow) {
    Row row(3);
    row.enter();
    eng::Vec2 p(kW / 2, kH / 2);
    row.down(p);
    // Level 1 starts at x = 380, and 8 x 30 = 240 points to the left bring it to about 140, just
    // past the middle. The lift comes at full speed, so the glide would carry it further if the
    // limit did not hold for it as well.
    for (int i = 0; i < 8; ++i) row.move(p += eng::Vec2(-30, 0));
    row.up(p);
    flowtest::run(3.0f);
    EXPECT_EQ(row.layer->getFlingSpeed(), 0.0f);
    ASSERT_NE(row.button(1), nullptr);
    // The row stops after level 1 has crossed the middle, not exactly on it, so up to one button's
    // width is allowed: 160 - 40 = 120.
    EXPECT_GE(row.button(1)->getPositionX(), kW * 0.5f - kSide) << "level 1 went past the middle";
    expectContiguous(*row.layer);
}

// Cleared, next and locked buttons each bear their own mark, whatever the progress; a reset
// leaves only level 1 open.
TEST(LevelLayer, EachButtonShowsWhetherItIsClearedNextOrLocked) {
    // `mark` is part of the picture's file name, or null where the button bears no mark.
    struct Case {
        int saved;
        int level;
        LevelNode::Progress progress;
        const char* mark;
    };
    const Case cases[] = {
        {0, 1, LevelNode::Progress::Next, nullptr},      {0, 2, LevelNode::Progress::Locked, "icon_lock.png"},
        {5, 4, LevelNode::Progress::Cleared, "icon_confirm.png"}, {5, 6, LevelNode::Progress::Next, nullptr},
        {5, 7, LevelNode::Progress::Locked, "icon_lock.png"},     {113, 113, LevelNode::Progress::Next, nullptr},
        {113, 110, LevelNode::Progress::Cleared, "icon_confirm.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "saved " << c.saved << ", level " << c.level);
        // The tested level is also passed as the current one, so the row opens around it and its
        // button is sure to exist. The progress comes from the saved level alone: with 5 saved, 4
        // is cleared, 6 is next and 7 is locked. With 113 saved there is no level after it, so 113
        // itself stays next.
        Row row(c.saved, c.level);
        LevelNode* button = row.button(c.level);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getProgress(), c.progress);
        if (!c.mark) {
            EXPECT_EQ(button->getMarkSprite(), nullptr);
        } else {
            ASSERT_NE(button->getMarkSprite(), nullptr);
            // The texture gives a whole path, so the file name is looked for inside it.
            EXPECT_EQ(button->getMarkSprite()->getTexture()->getPath().find(c.mark) != std::string::npos, true);
        }
        EXPECT_EQ(button->getActorNode() != nullptr, c.progress == LevelNode::Progress::Next);
    }
}

}  // namespace
