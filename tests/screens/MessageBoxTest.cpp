// The message box: layout, buttons by box type, touches and callbacks, and the popup sound.
#include <gtest/gtest.h>

#include "AudioManager.h"
#include "LayerTestSupport.h"
#include "MessageBoxLayer.h"

namespace {

using flowtest::run;
using flowtest::touchAt;

// Each test starts an engine and then builds a box, since BoxStage already uses the engine while
// it is being constructed. The stage sets the box up at 320 x 480 and counts runs of the two
// button callbacks in first and second. Tests then either read the laid-out buttons and label, or
// send touches straight to onTouchBegin and onTouchEnd and look at the counters. Slides and sounds
// advance only while run() passes frames. The last two tests build the box by hand, because they
// need control over who holds it or callbacks that are empty.
struct BoxStage {
    eng::Handle<eng::Scene> scene = eng::Scene::create();
    eng::Handle<MessageBoxLayer> box = MessageBoxLayer::create();
    int first = 0, second = 0;

    explicit BoxStage(int boxType, const std::string& text = "message_exit") {
        eng::Engine::get().runWithScene(scene);
        box->setAnchorPoint({0, 0});
        box->setContentSize({320, 480});
        // Both callbacks capture this, so the stage must stay at one address for as long as the
        // box can call them.
        box->onInitialize(LayerBase::LAYER_MESSAGEBOX, boxType, text, [this] { ++first; },
                          [this] { ++second; });
        scene->addChild(box, 40);
    }
    eng::Vec2 centreOf(IconButtonNode* button) const { return button->getBoundingBox().center(); }
    void tap(eng::Vec2 down, eng::Vec2 up) {
        // The end is sent only when the begin was accepted, so a refused press leaves both
        // counters alone.
        if (box->onTouchBegin(touchAt(down))) box->onTouchEnd(touchAt(up));
    }
};

TEST(MessageBox, LayoutFollowsTheFrame) {
    flowtest::startEngine();
    BoxStage stage(MessageBoxLayer::MSGBOX_CONFIRM_CANCEL);
    MessageBoxLayer& box = *stage.box;
    EXPECT_EQ(box.getLayerType(), LayerBase::LAYER_MESSAGEBOX);
    EXPECT_EQ(box.getType(), MessageBoxLayer::MSGBOX_NONE) << "set-up does not record the box type";
    EXPECT_EQ(box.getFrameRect(), eng::Rect(0, 160, 320, 160));

    // b = 40: buttons 54 x 40, centred 0.5 b + 0.1 of the frame above its bottom.
    ASSERT_TRUE(box.getButton1() && box.getButton2());
    // The frame spans y 160 to 320, so the button centre lies at 160 + 0.5 * 40 + 0.1 * 160 = 196.
    // The two centres stand 40.5 either side of x = 160, which is 0.75 of a button's width.
    EXPECT_EQ(box.getButton1()->getContentSize(), eng::Size(54, 40));
    EXPECT_EQ(box.getButton1()->getPosition(), eng::Vec2(119.5f, 196));
    EXPECT_EQ(box.getButton2()->getPosition(), eng::Vec2(200.5f, 196));
    EXPECT_EQ(box.getButton1()->getButtonType(), IconButtonNode::ICON_CONFIRM);
    EXPECT_EQ(box.getButton2()->getButtonType(), IconButtonNode::ICON_CANCEL);
    EXPECT_NE(box.getButton1()->getFrameSprite(), nullptr) << "icons with their round frame";

    eng::Label* message = box.getMessageLabel();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getString(), "message_exit");
    // 65 % of 160 is 104, so the label runs from 216 up to the frame's top at 320, with 16 points
    // free on each side.
    EXPECT_EQ(message->getBoundingBox(), eng::Rect(16, 216, 288, 104)) << "upper 65 % of the frame";
    EXPECT_FLOAT_EQ(message->getFontSize(), 0.12f * 104);
    EXPECT_FLOAT_EQ(message->getLineSpacing(), 9.0f);
    EXPECT_EQ(message->getHAlign(), eng::HAlign::Center);
    EXPECT_EQ(message->getVAlign(), eng::VAlign::Center);
}

TEST(MessageBox, BoxTypeDecidesTheButtons) {
    // firstIcon is compared only when buttons is above 0; in the other rows it just fills the
    // field.
    struct TypeCase { int type; int buttons; IconButtonNode::BUTTONTYPE firstIcon; };
    // The rows for 5 and -1 expect the same result as MSGBOX_NONE: a box without buttons.
    const TypeCase cases[] = {
        {MessageBoxLayer::MSGBOX_NONE, 0, IconButtonNode::ICON_NONE},
        {MessageBoxLayer::MSGBOX_CANCEL, 1, IconButtonNode::ICON_CANCEL},
        {MessageBoxLayer::MSGBOX_CONFIRM, 1, IconButtonNode::ICON_CONFIRM},
        {MessageBoxLayer::MSGBOX_CONFIRM_CANCEL, 2, IconButtonNode::ICON_CONFIRM},
        {MessageBoxLayer::MSGBOX_CONFIRM_CANCEL_2, 2, IconButtonNode::ICON_CONFIRM},
        {5, 0, IconButtonNode::ICON_NONE},
        {-1, 0, IconButtonNode::ICON_NONE},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.type);
        // A new engine for each row keeps one box type from influencing the next; the previous
        // stage is already gone at this point.
        flowtest::startEngine();
        BoxStage stage(c.type);
        int count = (stage.box->getButton1() ? 1 : 0) + (stage.box->getButton2() ? 1 : 0);
        EXPECT_EQ(count, c.buttons);
        if (c.buttons == 1) {
            // A lone button is button 1 even when it is the cancel one, and it takes the middle of
            // the frame at the same height as a pair.
            EXPECT_EQ(stage.box->getButton1()->getPosition(), eng::Vec2(160, 196));
        }
        if (c.buttons > 0) {
            EXPECT_EQ(stage.box->getButton1()->getButtonType(), c.firstIcon);
        }
    }
}

TEST(MessageBox, ReleaseOverThePressedButtonRunsItsCallback) {
    flowtest::startEngine();
    BoxStage stage(MessageBoxLayer::MSGBOX_CONFIRM_CANCEL);
    eng::Vec2 confirm = stage.centreOf(stage.box->getButton1());
    eng::Vec2 cancel = stage.centreOf(stage.box->getButton2());

    // The box was never slid in, yet a press on a button is accepted. The pressed button is
    // recorded as 1, and 0 means none.
    ASSERT_TRUE(stage.box->onTouchBegin(touchAt(confirm)));
    EXPECT_EQ(stage.box->getPressedButton(), 1);
    stage.box->onTouchEnd(touchAt(confirm));
    EXPECT_EQ(stage.first, 1);
    EXPECT_EQ(stage.box->getPressedButton(), 0);

    stage.tap(cancel, cancel);
    EXPECT_EQ(stage.second, 1);

    stage.tap(confirm, cancel);  // slid from confirm onto cancel
    // (160, 300) is on the frame but above the buttons, whose top edge is at 196 + 20 = 216.
    // Neither release is over the button that was pressed, so both counters stay at 1.
    stage.tap(cancel, {160, 300});
    EXPECT_EQ(stage.first, 1);
    EXPECT_EQ(stage.second, 1);
    // Gives the icons some frames to return to full opacity after the two touches that ended
    // elsewhere.
    run(0.1f);
    EXPECT_EQ(stage.box->getButton1()->getIconSprite()->getOpacity(), 255) << "both released";
    EXPECT_EQ(stage.box->getButton2()->getIconSprite()->getOpacity(), 255);
}

TEST(MessageBox, DisplayedBoxTakesEveryTouchButOnlyActsOnButtons) {
    flowtest::startEngine();
    BoxStage stage(MessageBoxLayer::MSGBOX_CONFIRM);
    // The frame covers y 160 to 320, so the first point is on it but left of the single button,
    // and the second is above it, still inside the 480 high layer.
    eng::Vec2 onFrame(40, 300), outside(160, 460);
    EXPECT_FALSE(stage.box->onTouchBegin(touchAt(outside))) << "not yet displayed";

    stage.box->showLayerFromUp(0.3f);
    // Runs past the 0.3 s slide, so the box counts as displayed for the touches below.
    run(0.4f);
    for (eng::Vec2 p : {onFrame, outside}) {
        EXPECT_TRUE(stage.box->onTouchBegin(touchAt(p)));
        stage.box->onTouchEnd(touchAt(p));
    }
    EXPECT_EQ(stage.first + stage.second, 0);
}

TEST(MessageBox, PopupSoundPlaysOnceWhenTheSlideEnds) {
    flowtest::startEngine();
    const std::string popup = AudioManager::pathForSound(AudioManager::SOUND_POPUP);
    BoxStage stage(MessageBoxLayer::MSGBOX_CONFIRM);
    stage.box->showLayerFromUp(0.3f);
    EXPECT_EQ(flowtest::soundsStarted(popup), 0);
    // Stops at 0.25 s, short of the slide's 0.3 s; the next run reaches 0.35 s and so crosses its
    // end.
    run(0.25f);
    EXPECT_EQ(flowtest::soundsStarted(popup), 0);
    run(0.1f);
    EXPECT_EQ(flowtest::soundsStarted(popup), 1);
    stage.box->hideLayerToUp(0.3f);
    run(0.4f);
    // Still 1 after a complete hide, so sliding out adds no popup sound.
    EXPECT_EQ(flowtest::soundsStarted(popup), 1);
}

TEST(MessageBox, CallbackMayRemoveItsOwnBox) {
    flowtest::startEngine();
    eng::Handle<eng::Scene> scene = eng::Scene::create();
    eng::Engine::get().runWithScene(scene);
    eng::Handle<MessageBoxLayer> box = MessageBoxLayer::create();
    box->setContentSize({320, 480});
    bool ran = false;
    // A plain pointer that holds no reference, so it does not keep the box alive when the callback
    // removes it.
    MessageBoxLayer* raw = box.get();
    box->onInitialize(LayerBase::LAYER_MESSAGEBOX, MessageBoxLayer::MSGBOX_CONFIRM, "message_quit",
                      [&] {
                          // Drop every reference but the one the box holds for the call.
                          scene->removeChild(raw, true);
                          ran = true;
                      },
                      nullptr);
    scene->addChild(box);
    eng::Vec2 confirm = box->getButton1()->getBoundingBox().center();
    // From here the scene's child list holds the test's last reference. The reset has to follow
    // addChild, and the button centre has to be read first, because the handle is empty
    // afterwards.
    box.reset();
    ASSERT_TRUE(raw->onTouchBegin(touchAt(confirm)));
    raw->onTouchEnd(touchAt(confirm));  // under the address sanitizer, this is the test
    EXPECT_TRUE(ran);
    // The box may be gone by now, so only the flag and the scene are read, not raw.
    EXPECT_TRUE(scene->getChildren().empty());
}

TEST(MessageBox, EmptyCallbackIsSkipped) {
    flowtest::startEngine();
    eng::Handle<MessageBoxLayer> box = MessageBoxLayer::create();
    box->setContentSize({320, 480});
    box->onInitialize(LayerBase::LAYER_MESSAGEBOX, MessageBoxLayer::MSGBOX_CONFIRM_CANCEL, "text",
                      nullptr, nullptr);
    // Taken before the calls as the baseline: a reference that a callback method took and did not
    // give back would raise the count.
    const int uses = box->useCount();
    // Called directly rather than through a touch, so the empty callback is reached without
    // depending on button hits.
    box->onExecuteButton1_Callback();
    box->onExecuteButton2_Callback();
    // The box stands as it was: both buttons, no hold left behind.
    EXPECT_EQ(box->useCount(), uses);
    EXPECT_NE(box->getButton1(), nullptr);
    EXPECT_NE(box->getButton2(), nullptr);
    EXPECT_EQ(box->getMessageLabel()->getString(), "text");
}

}  // namespace
