// The level-clear popup: its layout, the touch protocol of its three buttons and the sound.
#include <gtest/gtest.h>

#include "AudioManager.h"
#include "ClearLevelLayer.h"
#include "LayerTestSupport.h"
#include "LevelManager.h"
#include "NotificationNames.h"

namespace {

using flowtest::run;
using flowtest::touchAt;

// A running scene with the popup in it. Start the engine before constructing one, because the
// scene member is created even before the constructor's body runs.
struct PopupStage {
    eng::Handle<eng::Scene> scene = eng::Scene::create();
    eng::Handle<ClearLevelLayer> popup;

    // The level is set before onInitialize, which builds the message from it, and so is the size,
    // from which the panel is laid out. The last step empties the list of posted names, so a test
    // sees only what its own taps post.
    explicit PopupStage(int level) {
        LevelManager::getInstance()->setCurLevel(level);
        eng::Engine::get().runWithScene(scene);
        popup = ClearLevelLayer::create();
        popup->setAnchorPoint({0, 0});
        popup->setContentSize({320, 480});
        popup->onInitialize(LayerBase::LAYER_CLEARLEVEL);
        scene->addChild(popup, 20);
        flowtest::takePostedNames();
    }
    // Down and up, as the scene controller forwards them; true when the popup took the touch.
    bool tap(eng::Vec2 down, eng::Vec2 up) {
        // A refused press gets no matching release, so onTouchEnd runs only after onTouchBegin has
        // returned true.
        if (!popup->onTouchBegin(touchAt(down))) return false;
        popup->onTouchEnd(touchAt(up));
        return true;
    }
    // The box is in the popup's space. The popup is anchored at its lower left corner and fills
    // the 320 x 480 screen, so the same numbers serve as touch points.
    eng::Vec2 centreOf(IconButtonNode* b) const { return b->getBoundingBox().center(); }
};

TEST(ClearLevelLayer, PanelNamesTheLevelOverThreeButtons) {
    flowtest::startEngine();
    PopupStage stage(12);
    ClearLevelLayer& popup = *stage.popup;
    EXPECT_EQ(popup.getLayerType(), LayerBase::LAYER_CLEARLEVEL);
    // The panel takes the middle third of the height: 160 below it, 160 for itself and 160 above.
    EXPECT_EQ(popup.getFrameRect(), eng::Rect(0, 160, 320, 160));

    eng::Label* message = popup.getMessageLabel();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getString(), "LEVEL 12 SUCCESS!");
    // The message is 0.9 of the width, 288 of 320, and fills the panel from y 216 to its top at
    // 320. That leaves 56 below for the buttons, whose centre is 160 + 28 = 188. The font size is
    // a fifth of the message's height, 104 / 5 = 20.8.
    EXPECT_EQ(message->getBoundingBox(), eng::Rect(16, 216, 288, 104));
    EXPECT_FLOAT_EQ(message->getFontSize(), 20.8f);
    EXPECT_FLOAT_EQ(message->getLineSpacing(), 9.0f);

    // s = 48; retry in the middle of the lower part, next right of it, home left.
    struct ButtonCase { IconButtonNode* button; IconButtonNode::BUTTONTYPE type; eng::Vec2 at; };
    // Neighbouring centres lie 1.1 button widths apart, 1.1 x 48 = 52.8, which leaves a gap of 4.8
    // between the buttons.
    const ButtonCase buttons[] = {
        {popup.getRetryButton(), IconButtonNode::ICON_REFRESH, {160, 188}},
        {popup.getNextButton(), IconButtonNode::ICON_LEVEL_NEXT, {160 + 52.8f, 188}},
        {popup.getHomeButton(), IconButtonNode::ICON_EXIT, {160 - 52.8f, 188}},
    };
    for (const ButtonCase& b : buttons) {
        ASSERT_NE(b.button, nullptr);
        EXPECT_EQ(b.button->getButtonType(), b.type);
        EXPECT_NEAR(b.button->getPositionX(), b.at.x, 1e-3f);
        EXPECT_NEAR(b.button->getPositionY(), b.at.y, 1e-3f);
        EXPECT_EQ(b.button->getContentSize(), eng::Size(48, 48));
        EXPECT_NE(b.button->getFrameSprite(), nullptr);
    }
}

TEST(ClearLevelLayer, EachButtonPostsItsNotification) {
    // The table holds getters instead of buttons, because each case builds its own popup and no
    // button exists yet when the table is written.
    struct PressCase { const char* name; IconButtonNode* (ClearLevelLayer::*button)() const; const char* posted; };
    const PressCase cases[] = {
        {"retry", &ClearLevelLayer::getRetryButton, NotificationNames::kRetryLevel},
        {"next", &ClearLevelLayer::getNextButton, NotificationNames::kNextLevel},
        {"home", &ClearLevelLayer::getHomeButton, NotificationNames::kExitGame},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh popup, since one that has posted refuses further taps.
        flowtest::startEngine();
        PopupStage stage(3);
        eng::Vec2 at = stage.centreOf((stage.popup.get()->*c.button)());
        EXPECT_TRUE(stage.tap(at, at));
        EXPECT_EQ(flowtest::takePostedNames(), std::vector<std::string>{c.posted});
    }
}

TEST(ClearLevelLayer, PressThatLeavesItsButtonRunsNothing) {
    flowtest::startEngine();
    PopupStage stage(3);
    run(0.2f);
    eng::Vec2 retry = stage.centreOf(stage.popup->getRetryButton());
    eng::Vec2 next = stage.centreOf(stage.popup->getNextButton());
    // The press is taken, so tap returns true, but a release over another button must run neither
    // of the two.
    EXPECT_TRUE(stage.tap(retry, next));
    EXPECT_FALSE(stage.tap({160, 300}, {160, 300})) << "the message is no button";
    // Home ends at x 107.2 + 24 = 131.2 and retry begins at 160 - 24 = 136, so 133.5 touches
    // neither.
    EXPECT_FALSE(stage.tap({133.5f, 188}, {133.5f, 188})) << "between home and retry";
    EXPECT_TRUE(flowtest::takePostedNames().empty());
    run(0.1f);
    // Retry was dimmed by the press, and the release has to restore it even though no action ran.
    for (IconButtonNode* b : {stage.popup->getRetryButton(), stage.popup->getNextButton(),
                              stage.popup->getHomeButton()})
        EXPECT_EQ(b->getIconSprite()->getOpacity(), 255);
}

TEST(ClearLevelLayer, TakesNoFurtherTapOnceAButtonHasPosted) {
    flowtest::startEngine();
    PopupStage stage(3);
    eng::Vec2 next = stage.centreOf(stage.popup->getNextButton());
    eng::Vec2 retry = stage.centreOf(stage.popup->getRetryButton());
    EXPECT_TRUE(stage.tap(next, next));
    // The popup itself keeps the answer, so every button is refused afterwards, not just the one
    // that was pressed.
    EXPECT_TRUE(stage.popup->hasAnswered());
    // While it slides out, a second tap would skip a level.
    EXPECT_FALSE(stage.tap(next, next));
    EXPECT_FALSE(stage.tap(retry, retry));
    EXPECT_EQ(flowtest::takePostedNames(), std::vector<std::string>{NotificationNames::kNextLevel});
}

TEST(ClearLevelLayer, ClearedSoundPlaysWhenTheSlideEnds) {
    flowtest::startEngine();
    const std::string cleared = AudioManager::pathForSound(AudioManager::SOUND_CLEARED);
    PopupStage stage(3);
    // The slide lasts 0.3 s. At 0.25 s the sound must not have started; at 0.35 s it must have
    // started exactly once.
    stage.popup->showLayerFromDown(0.3f);
    run(0.25f);
    EXPECT_EQ(flowtest::soundsStarted(cleared), 0);
    run(0.1f);
    EXPECT_EQ(flowtest::soundsStarted(cleared), 1);
}

}  // namespace
