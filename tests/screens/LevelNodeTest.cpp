// The level button: its pictures, number and actor, the placeholder, the hit area, the number's
// pop and the actor's jumps with the base's flash.
#include <gtest/gtest.h>

#include "AudioManager.h"
#include "GameConstants.h"
#include "LevelNode.h"
#include "MenuTestSupport.h"

namespace {

constexpr float kSide = 40.0f;

// The anchor makes `at` the middle of the button's top edge. The size is set before initialize,
// since the picture's scale, the number's font and the places of the children all follow from it.
eng::Handle<LevelNode> makeButton(int level, bool current, bool continued, eng::Vec2 at = {100, 200}) {
    eng::Handle<LevelNode> button = LevelNode::create();
    button->setAnchorPoint({0.5f, 1.0f});
    button->setContentSize({kSide, kSide});
    button->setPosition(at);
    button->initialize(level, current, continued);
    return button;
}

int clicks() { return flowtest::soundsStarted(AudioManager::pathForSound(AudioManager::SOUND_BUTTON)); }

TEST(LevelNode, OrdinaryCurrentAndPlaceholderButtonsAreBuiltAsDescribed) {
    menutest::startEngine();
    struct Case {
        const char* name;
        bool current, continued;
        const char* picture;
        eng::Vec2 anchor, position;
        float scale;
        bool number, actor;
    };
    const Case cases[] = {
        // tile_level_base.png is 80 x 100: scaled to the button's width, hung from its top edge.
        {"ordinary", false, false, "tile_level_base.png", {0.5f, 1}, {20, 40}, 0.5f, true, false},
        {"next to play", true, false, "tile_level_base.png", {0.5f, 1}, {20, 40}, 0.5f, true, true},
        // title_continue.png is 60 x 140: 1.75 button heights tall, from three quarters along the
        // bottom edge to the left and down.
        {"placeholder", false, true, "title_continue.png", {1, 1}, {30, 0}, 70.0f / 140.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Handle<LevelNode> button = makeButton(12, c.current, c.continued);
        EXPECT_EQ(button->getLevel(), 12);
        EXPECT_EQ(button->getContinued(), c.continued);
        // Building a button does not make it ready; one that takes part in the level selection's
        // entrance becomes so when it has risen.
        EXPECT_FALSE(button->getReady());
        eng::Sprite* base = button->getBaseSprite();
        ASSERT_TRUE(base);
        EXPECT_EQ(base->getFileName(), c.picture);
        EXPECT_EQ(base->getAnchorPoint(), c.anchor);
        EXPECT_EQ(base->getPosition(), c.position);
        EXPECT_FLOAT_EQ(base->getScale(), c.scale);

        eng::Label* number = button->getLevelLabel();
        // Checked in both directions, so a number on the placeholder fails just as a missing one
        // does; the null test after it only skips the details.
        ASSERT_EQ(number != nullptr, c.number);
        if (number) {
            EXPECT_EQ(number->getString(), "12");
            EXPECT_FLOAT_EQ(number->getFontSize(), 0.55f * kSide);
            // Half the width, and a quarter of the height above the top edge: 1.25 * 40 = 50.
            EXPECT_EQ(number->getPosition(), eng::Vec2(20, 50));
            // As wide as its own text, so three digits never wrap; centred on the button.
            EXPECT_EQ(number->getDimensions(), eng::Size(0, 0.55f * kSide));
            EXPECT_EQ(number->getHAlign(), eng::HAlign::Center);
            EXPECT_EQ(number->getVAlign(), eng::VAlign::Center);
            EXPECT_FALSE(number->isVisible()) << "the number pops up when the entrance ends";
            const eng::Color4 red{255, 0, 0, 255};
            // The comparison must equal the flag, so red on an ordinary button fails too.
            EXPECT_EQ(number->getTextColor() == red, c.current) << "only the level to play next is red";
        }

        ActorNode* actor = button->getActorNode();
        ASSERT_EQ(actor != nullptr, c.actor);
        if (actor) {
            // The actor is anchored at its top, so with a height of 40 it spans y 20 to 60 and its
            // feet rest at the middle of the button.
            EXPECT_EQ(actor->getPosition(), eng::Vec2(20, 60));
            EXPECT_EQ(actor->getAnchorPoint(), eng::Vec2(0.5f, 1));
            EXPECT_EQ(actor->getContentSize(), eng::Size(kSide, kSide));
            // High enough to draw the actor over the button's picture and number.
            EXPECT_EQ(actor->getLocalZOrder(), 10000);
            EXPECT_EQ(actor->getDirType(), DIR_LEFT);
            EXPECT_EQ(actor->getActorType(), ActorNode::ACTOR_DEFAULT);
            EXPECT_EQ(actor->getNumberOfRunningActions(), 1) << "it jumps from creation on";
        }
    }
}

TEST(LevelNode, HitAreaReachesTwoHeightsBelowAndTwoAndAHalfAbove) {
    menutest::startEngine();
    // The box spans x 80..120, y 160..200.
    eng::Handle<LevelNode> button = makeButton(3, false, false);
    // Measured from the bottom edge at 160, the area reaches from 160 - 2 * 40 = 80 up to 160 +
    // 2.5 * 40 = 260, while its width stays that of the button. The cases stay a tenth of a height
    // or more away from these limits, so rounding cannot decide them.
    struct Case { const char* name; eng::Vec2 point; bool hit; };
    const Case cases[] = {
        {"the middle", {100, 180}, true},
        {"1.9 heights below the bottom edge", {100, 160 - 1.9f * kSide}, true},
        {"2.1 heights below the bottom edge", {100, 160 - 2.1f * kSide}, false},
        {"2.4 heights above the bottom edge, on the number", {100, 160 + 2.4f * kSide}, true},
        {"2.6 heights above the bottom edge", {100, 160 + 2.6f * kSide}, false},
        {"just inside the left edge", {80.5f, 180}, true},
        {"left of the button", {79, 180}, false},
        {"right of the button", {121, 180}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(button->isCollide(c.point), c.hit) << c.name;
}

TEST(LevelNode, NumberPopsUpWithABounceAndThePlaceholderHasNone) {
    menutest::startEngine();
    eng::Handle<LevelNode> button = makeButton(7, false, false);
    button->showLevelNode();
    eng::Label* number = button->getLevelLabel();
    ASSERT_TRUE(number);
    EXPECT_TRUE(number->isVisible());
    // The scale is set to 0 within the call; otherwise the number would flash up at full size for
    // a frame before it grows.
    EXPECT_FLOAT_EQ(number->getScale(), 0.0f);
    flowtest::run(0.25f);
    // Only growth is checked here, because a bounce has no simple value part of the way through.
    EXPECT_GT(number->getScale(), 0.0f);
    flowtest::run(0.3f);
    EXPECT_FLOAT_EQ(number->getScale(), 1.0f);

    eng::Handle<LevelNode> placeholder = makeButton(114, false, true);
    // The placeholder has no number, so the call must cope with a missing label and must not
    // create one.
    placeholder->showLevelNode();
    EXPECT_EQ(placeholder->getLevelLabel(), nullptr);
    EXPECT_EQ(placeholder->getChildren().size(), 1u) << "only its picture";
}

TEST(LevelNode, ActorLandsEvery0Point7SecondsAndEachLandingFlashesTheBaseOnce) {
    menutest::startEngine();
    eng::Handle<LevelNode> button = makeButton(1, true, false);
    ActorNode* actor = button->getActorNode();
    eng::Sprite* base = button->getBaseSprite();
    ASSERT_TRUE(actor && base);
    const eng::Vec2 spot = actor->getPosition();
    int flashes = 0;
    int running = 0;
    float highest = spot.y;
    // Landings are due at 0.7, 1.4 and 2.1 s; a fourth would come at 2.8 s, well after the 130
    // frames.
    for (int frame = 0; frame < 130; ++frame) {  // 2.17 s: three landings
        flowtest::frames(1);
        highest = std::max(highest, actor->getPositionY());
        const int now = base->getNumberOfRunningActions();
        ASSERT_LE(now, 1) << "flashes never pile up";
        // A flash is counted when the number of running actions rises from 0 to 1. Each one must
        // therefore have ended before the next landing, or that landing would go uncounted.
        if (now > running) ++flashes;
        running = now;
    }
    EXPECT_EQ(flashes, 3);
    // The height is sampled once a frame, so the very top of the jump may fall between two
    // samples; half a point allows for that.
    EXPECT_NEAR(highest, spot.y + kSide, 0.5f) << "one jump of the button's width";
    // The jump goes straight up, so the actor never drifts off its button.
    EXPECT_NEAR(actor->getPositionX(), spot.x, 1e-4f);
}

TEST(LevelNode, ActorTypeComesFromTheStoredSetting) {
    menutest::startEngine();
    // Written before the button is built, because the actor takes its type from the setting at
    // that moment.
    eng::Engine::get().settings().setInt(GameConstants::kKeyActorType, 2);
    eng::Handle<LevelNode> button = makeButton(1, true, false);
    ASSERT_TRUE(button->getActorNode());
    EXPECT_EQ(static_cast<int>(button->getActorNode()->getActorType()), 2);
}

TEST(LevelNode, SelectClicksAndUnselectIsSilent) {
    menutest::startEngine();
    eng::Handle<LevelNode> button = makeButton(4, false, false);
    button->select();
    EXPECT_EQ(clicks(), 1);
    button->unselect();
    // The count is a running total, so an unchanged 1 means that unselect played nothing.
    EXPECT_EQ(clicks(), 1);
}

}  // namespace
