// The button widgets: their pictures and label, press feedback, the menu button's rotations and
// the icon switch.
#include <gtest/gtest.h>

#include "AudioManager.h"
#include "GameConstants.h"
#include "IconButtonNode.h"
#include "LayerTestSupport.h"
#include "MenuButtonNode.h"
#include "MessageButtonNode.h"
#include "TextButtonNode.h"

namespace {

using flowtest::run;

// Builds each button widget at a known size, lets simulated time pass and checks what it then
// shows, logs and plays. A test that builds a button calls startEngine first, creates and sizes
// the button, then initializes it and drives it with select, unselect or updateType. Opacity and
// rotation change over time, so the calls to run and frames between steps decide which state the
// expectations see. Sounds and log lines are read back as counts, which cover all that happened
// earlier in the same test.
template <class Button>
eng::Handle<Button> makeButton(eng::Size size) {
    eng::Handle<Button> button = Button::create();
    button->setAnchorPoint({0.5f, 0.5f});
    button->setContentSize(size);
    button->setPosition(100, 100);
    return button;
}

eng::Handle<IconButtonNode> makeIconButton(IconButtonNode::BUTTONTYPE type, bool withFrame,
                                           eng::Size size = {40, 40}) {
    eng::Handle<IconButtonNode> button = makeButton<IconButtonNode>(size);
    // Comes after the size is set, because the pictures are scaled and centred from the button's
    // content size.
    button->initialize(type, withFrame);
    return button;
}

// Counts how often the click sound was started, so an unchanged count after a release proves that
// the release played nothing.
int buttonClicks() { return flowtest::soundsStarted(AudioManager::pathForSound(AudioManager::SOUND_BUTTON)); }

// ---- icon button ------------------------------------------------------------------------------

TEST(IconButton, FrameAndIconFillTheWidthAndFadeIn) {
    flowtest::startEngine();
    // Width and height differ on purpose: a scale taken from the height would not give the values
    // expected below.
    eng::Handle<IconButtonNode> button = makeIconButton(IconButtonNode::ICON_EXIT, true, {40, 30});
    eng::Sprite* frame = button->getFrameSprite();
    eng::Sprite* icon = button->getIconSprite();
    ASSERT_TRUE(frame && icon);
    EXPECT_EQ(button->getButtonType(), IconButtonNode::ICON_EXIT);
    EXPECT_EQ(frame->getFileName(), "button_circle_base.png");
    EXPECT_EQ(icon->getFileName(), "icon_exit.png");
    // 80 and 64 points wide pictures, scaled to the button's 40 points; centred in the button.
    EXPECT_FLOAT_EQ(frame->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(icon->getScaleX(), 40.0f / 64.0f);
    // 40 / 64 = 0.625 applies to both axes, although the button is only 30 high.
    EXPECT_FLOAT_EQ(icon->getScaleY(), 40.0f / 64.0f) << "the height keeps the picture's aspect";
    EXPECT_EQ(icon->getPosition(), eng::Vec2(20, 15));
    EXPECT_EQ(icon->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(button->getChildrenInDrawOrder().back(), icon);

    // No frame has run since initialize, so both pictures are still at the transparent start of
    // their fade; 0.2 seconds later it must have ended.
    EXPECT_EQ(frame->getOpacity(), 0);
    EXPECT_EQ(icon->getOpacity(), 0);
    run(0.2f);
    EXPECT_EQ(frame->getOpacity(), 255);
    EXPECT_EQ(icon->getOpacity(), 255);
}

TEST(IconButton, OnlyTheExitIconIsTurned) {
    flowtest::startEngine();
    // Walks the enum as plain integers, so it depends on the values from ICON_SFX_ON to ICON_EXIT
    // following one another without gaps.
    for (int type = IconButtonNode::ICON_SFX_ON; type <= IconButtonNode::ICON_EXIT; ++type) {
        if (type == IconButtonNode::ICON_FEEDBACK) continue;  // no picture in the fixture
        SCOPED_TRACE(type);
        eng::Handle<IconButtonNode> button =
            makeIconButton(static_cast<IconButtonNode::BUTTONTYPE>(type), false);
        ASSERT_TRUE(button->getIconSprite());
        EXPECT_FLOAT_EQ(button->getIconSprite()->getRotation(),
                        type == IconButtonNode::ICON_EXIT ? 180.0f : 0.0f);
        EXPECT_EQ(button->getFrameSprite(), nullptr) << "no frame was asked for";
    }
}

TEST(IconButton, MissingIconIsLoggedAndLeftOut) {
    flowtest::startEngine();
    eng::Handle<IconButtonNode> button = makeIconButton(IconButtonNode::ICON_FEEDBACK, true);
    // The message stands once in the log: only the icon's picture is missing, not the frame's.
    EXPECT_EQ(flowtest::countLog("Could not found file : icon_feedback.png"), 1);
    EXPECT_EQ(button->getIconSprite(), nullptr);
    EXPECT_NE(button->getFrameSprite(), nullptr) << "the frame alone still shows";
    EXPECT_EQ(button->getButtonType(), IconButtonNode::ICON_FEEDBACK);

    eng::Handle<IconButtonNode> none = makeIconButton(IconButtonNode::ICON_NONE, false);
    // The shorter text still matches the line logged for the first button. A count of 1 therefore
    // means that ICON_NONE added no message of its own.
    EXPECT_EQ(flowtest::countLog("Could not found file : "), 1);
    EXPECT_TRUE(none->getChildren().empty());
}

// getFrameName writes to its output argument only for a type that has a picture. ICON_NONE, 19 and
// -1 must leave the caller's string as it was. The function is static, so neither an engine nor a
// button is needed.
TEST(IconButton, FrameNameTableLeavesUnknownTypesAlone) {
    struct NameCase { int type; const char* name; };
    const NameCase cases[] = {
        {IconButtonNode::ICON_SFX_ON, "icon_sfx_on.png"},   {IconButtonNode::ICON_BGM_OFF, "icon_bgm_off.png"},
        {IconButtonNode::ICON_LEVEL_PREV, "icon_level_prev.png"}, {IconButtonNode::ICON_CONFIRM, "icon_confirm.png"},
        {IconButtonNode::ICON_MORE, "icon_more.png"},       {IconButtonNode::ICON_EXIT, "icon_exit.png"},
        {IconButtonNode::ICON_UNDO, "icon_undo.png"},       {IconButtonNode::ICON_HINT, "icon_hint.png"},
        {IconButtonNode::ICON_NONE, "unchanged"},           {19, "unchanged"},
        {-1, "unchanged"},
    };
    for (const NameCase& c : cases) {
        // Set afresh for each case; otherwise a name left by the previous case would hide whether
        // this one wrote anything.
        std::string name = "unchanged";
        IconButtonNode::getFrameName(c.type, name);
        EXPECT_EQ(name, c.name) << c.type;
    }
}

TEST(IconButton, PressDimsFrameAndIconAndReleaseRestoresThem) {
    flowtest::startEngine();
    eng::Handle<IconButtonNode> button = makeIconButton(IconButtonNode::ICON_CONFIRM, true);
    // Lets the fade-in finish, so the press starts from full opacity and the two effects do not
    // overlap.
    run(0.2f);
    button->select();
    EXPECT_EQ(buttonClicks(), 1);
    run(0.1f);
    EXPECT_EQ(button->getFrameSprite()->getOpacity(), 150);
    EXPECT_EQ(button->getIconSprite()->getOpacity(), 150);
    button->unselect();
    run(0.1f);
    EXPECT_EQ(button->getFrameSprite()->getOpacity(), 255);
    EXPECT_EQ(button->getIconSprite()->getOpacity(), 255);
    EXPECT_EQ(buttonClicks(), 1) << "release is silent";
}

// The fade-in, the dimming and the restoring all change the same opacity. Whichever is cut short,
// the pictures must not stay stuck at 150 or part way through the fade.
TEST(IconButton, QuickPressAndReleaseEndAtFullOpacity) {
    flowtest::startEngine();
    // Pressed while still fading in, released a frame later.
    eng::Handle<IconButtonNode> button = makeIconButton(IconButtonNode::ICON_CONFIRM, true);
    button->select();
    flowtest::frames(1);
    button->unselect();
    // Longer than the 0.2 seconds allowed for the fade-in and the 0.1 for a release together with
    // the single frame, so nothing should still be running.
    run(0.3f);
    EXPECT_EQ(button->getFrameSprite()->getOpacity(), 255);
    EXPECT_EQ(button->getIconSprite()->getOpacity(), 255);
}

TEST(IconButton, PressIsSilentWithSoundEffectsOff) {
    flowtest::startEngine();
    // Sound is switched off on the shared AudioManager, not on the button, so the press takes its
    // usual path and only the click drops out.
    AudioManager::getInstance()->enableAudio(false);
    eng::Handle<IconButtonNode> button = makeIconButton(IconButtonNode::ICON_CONFIRM, true);
    run(0.2f);
    button->select();
    run(0.1f);
    EXPECT_EQ(buttonClicks(), 0);
    EXPECT_EQ(button->getIconSprite()->getOpacity(), 150) << "the feedback stays";
}

TEST(IconButton, UpdateTypeToTheShownTypeDoesNothing) {
    flowtest::startEngine();
    eng::Handle<IconButtonNode> button = makeIconButton(IconButtonNode::ICON_SFX_ON, true);
    // The fade-in has to be over before the action count is read below, or its own action would be
    // counted.
    run(0.2f);
    eng::Sprite* icon = button->getIconSprite();
    button->updateType(IconButtonNode::ICON_SFX_ON);
    // The same pointer shows that the sprite was kept, not replaced by another with the same
    // picture.
    EXPECT_EQ(button->getIconSprite(), icon);
    EXPECT_EQ(icon->getNumberOfRunningActions(), 0);
    // Waits longer than a real switch takes, to catch a replacement that would only arrive later.
    run(0.3f);
    EXPECT_EQ(button->getIconSprite(), icon);
    EXPECT_EQ(icon->getOpacity(), 255);
}

// A switch happens in two stages. The new type is recorded and the icon field cleared at once,
// while the old sprite fades out as a child of the button. The new sprite fills the field
// afterwards, so getIconSprite returns null in between and callers must allow for that.
TEST(IconButton, UpdateTypeFadesTheOldIconOutAndTheNewOneIn) {
    flowtest::startEngine();
    eng::Handle<IconButtonNode> button = makeIconButton(IconButtonNode::ICON_SFX_ON, true);
    run(0.2f);
    eng::Sprite* frame = button->getFrameSprite();
    button->updateType(IconButtonNode::ICON_SFX_OFF);
    EXPECT_EQ(button->getButtonType(), IconButtonNode::ICON_SFX_OFF);
    EXPECT_EQ(button->getIconSprite(), nullptr) << "the fading icon is out of the field";
    button->select();  // press feedback leaves the fading icon alone
    button->unselect();
    run(0.12f);
    ASSERT_NE(button->getIconSprite(), nullptr);
    EXPECT_EQ(button->getIconSprite()->getFileName(), "icon_sfx_off.png");
    // The two children are the frame and the new icon; a third would be an old icon that was never
    // removed.
    EXPECT_EQ(button->getChildren().size(), 2u) << "the old icon is gone";
    run(0.2f);
    EXPECT_EQ(button->getIconSprite()->getOpacity(), 255);
    EXPECT_EQ(button->getFrameSprite(), frame) << "the frame stays";
}

// The second request comes while the icon field is still empty from the first. What finally shows
// must follow the type recorded last, not the one that started the switch. One case returns to the
// starting icon, the other goes on to a third.
TEST(IconButton, TwoQuickSwitchesEndShowingTheRecordedType) {
    struct SwitchCase { IconButtonNode::BUTTONTYPE first, second; const char* shown; };
    const SwitchCase cases[] = {
        {IconButtonNode::ICON_BGM_OFF, IconButtonNode::ICON_BGM_ON, "icon_bgm_on.png"},
        {IconButtonNode::ICON_BGM_OFF, IconButtonNode::ICON_SFX_OFF, "icon_sfx_off.png"},
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.shown);
        flowtest::startEngine();
        eng::Handle<IconButtonNode> button = makeIconButton(IconButtonNode::ICON_BGM_ON, true);
        run(0.2f);
        button->updateType(c.first);
        // Two frames leave the first switch under way when the second request arrives.
        flowtest::frames(2);
        button->updateType(c.second);
        run(0.5f);
        EXPECT_EQ(button->getButtonType(), c.second);
        ASSERT_NE(button->getIconSprite(), nullptr);
        EXPECT_EQ(button->getIconSprite()->getFileName(), c.shown);
        EXPECT_EQ(button->getChildren().size(), 2u) << "one frame, one icon";
    }
}

// ICON_FEEDBACK has no picture in the fixture, so there is no icon to fade out. Without one,
// updateType starts no switch, and no icon turns up even half a second later.
TEST(IconButton, UpdateTypeWithoutIconOnlyRecordsTheType) {
    flowtest::startEngine();
    eng::Handle<IconButtonNode> button = makeIconButton(IconButtonNode::ICON_FEEDBACK, true);
    button->updateType(IconButtonNode::ICON_SHARE);
    run(0.5f);
    EXPECT_EQ(button->getButtonType(), IconButtonNode::ICON_SHARE);
    EXPECT_EQ(button->getIconSprite(), nullptr);
}

TEST(IconButton, DescribeAddsTheButtonType) {
    // Picks the one field of interest out of everything the button describes; the empty overloads
    // swallow the other kinds of value.
    struct Fields : eng::Describer {
        // Starts at -1, so a field that was never reported shows up as a mismatch.
        int buttonType = -1;
        void field(const char* n, int v) override { if (std::string(n) == "buttonType") buttonType = v; }
        void field(const char*, bool) override {}
        void field(const char*, double) override {}
        void field(const char*, const std::string&) override {}
        void field(const char*, const std::vector<int>&) override {}
        void field(const char*, const std::vector<double>&) override {}
    };
    flowtest::startEngine();
    Fields fields;
    // The temporary handle lives until the end of the full expression, so the button outlasts the
    // describe call.
    makeIconButton(IconButtonNode::ICON_REFRESH, false)->describe(fields);
    EXPECT_EQ(fields.buttonType, IconButtonNode::ICON_REFRESH);
}

// ---- text button ------------------------------------------------------------------------------

TEST(TextButton, LabelFillsTheButtonAndDimsWhenPressed) {
    flowtest::startEngine();
    eng::Handle<TextButtonNode> button = makeButton<TextButtonNode>({200, 40});
    button->initialize(TextButtonNode::TEXT_RESET);
    eng::Label* label = button->getLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "text_reset") << "without a string table the key shows";
    EXPECT_FLOAT_EQ(label->getFontSize(), 14.0f);
    EXPECT_EQ(label->getDimensions(), eng::Size(200, 40));
    // The label is as large as the button and sits at its middle: half of 200 by 40 is (100, 20).
    EXPECT_EQ(label->getPosition(), eng::Vec2(100, 20));
    EXPECT_EQ(label->getHAlign(), eng::HAlign::Center);
    EXPECT_EQ(label->getVAlign(), eng::VAlign::Center);
    EXPECT_FLOAT_EQ(label->getLineSpacing(), 9.0f);

    button->select();
    run(0.1f);
    EXPECT_EQ(label->getOpacity(), 150);
    EXPECT_EQ(buttonClicks(), 1);
    button->unselect();
    run(0.1f);
    EXPECT_EQ(label->getOpacity(), 255);
}

TEST(TextButton, TypeWithoutTextBuildsNoLabel) {
    flowtest::startEngine();
    // 99 stands for a value outside the named types; it must be treated like TEXT_NONE.
    for (int type : {static_cast<int>(TextButtonNode::TEXT_NONE), 99}) {
        eng::Handle<TextButtonNode> button = makeButton<TextButtonNode>({200, 40});
        button->initialize(static_cast<TextButtonNode::BUTTONTYPE>(type));
        EXPECT_EQ(button->getLabel(), nullptr) << type;
        EXPECT_EQ(button->getContentSize(), eng::Size(200, 40)) << "still hit in its box";
        button->select();  // still clicks, nothing to dim
    }
    // Covers both buttons and their presses: a type without text is a normal case, unlike an icon
    // whose picture is missing.
    EXPECT_EQ(eng::logHistory().size(), 0u) << "nothing is logged";
}

// ---- menu button ------------------------------------------------------------------------------

TEST(MenuButton, TwoPicturesTurnInOppositeDirections) {
    flowtest::startEngine();
    eng::Handle<MenuButtonNode> button = makeButton<MenuButtonNode>({30, 30});
    button->initialize();
    eng::Sprite* front = button->getFrontSprite();
    eng::Sprite* back = button->getBackSprite();
    ASSERT_TRUE(front && back);
    EXPECT_EQ(button->getChildren().front(), back) << "the back picture comes first";
    // Both pictures share z-order 1000, so the order in which they were added decides, and the
    // front one is drawn last.
    EXPECT_EQ(button->getChildrenInDrawOrder().back(), front);
    for (eng::Sprite* s : {front, back}) {
        EXPECT_EQ(s->getOpacity(), 200);
        EXPECT_EQ(s->getLocalZOrder(), 1000);
        EXPECT_EQ(s->getPosition(), eng::Vec2(15, 15));
    }
    EXPECT_FLOAT_EQ(front->getScale(), 30.0f / 50.0f);
    run(1.0f);
    // The front picture takes 20 seconds for a full turn, 18 degrees in one second; the back one
    // takes 15 seconds the other way, -24 degrees. The tolerance absorbs rounding over the frames.
    EXPECT_NEAR(front->getRotation(), 360.0f / 20.0f, 0.01f);
    EXPECT_NEAR(back->getRotation(), -360.0f / 15.0f, 0.01f);
}

TEST(MenuButton, HeldPressStopsBothRotationsAndReleaseResumesThem) {
    flowtest::startEngine();
    eng::Handle<MenuButtonNode> button = makeButton<MenuButtonNode>({30, 30});
    button->initialize();
    // Turns the pictures away from zero first, so a press or release that reset the angles would
    // be noticed.
    run(1.0f);
    button->select();
    EXPECT_TRUE(button->isSelected());
    EXPECT_EQ(buttonClicks(), 1);
    float front = button->getFrontSprite()->getRotation();
    float back = button->getBackSprite()->getRotation();
    // Had the rotations kept running, the pictures would have moved on by 36 and 48 degrees.
    run(2.0f);
    EXPECT_FLOAT_EQ(button->getFrontSprite()->getRotation(), front);
    EXPECT_FLOAT_EQ(button->getBackSprite()->getRotation(), back);
    EXPECT_EQ(button->getFrontSprite()->getOpacity(), 200) << "no dimming, only the halt";

    button->unselect();
    EXPECT_FALSE(button->isSelected());
    run(1.0f);
    // Starting from about 18 degrees, one more second gives about 36. The two seconds of holding
    // are not caught up.
    EXPECT_NEAR(button->getFrontSprite()->getRotation(), front + 18.0f, 0.01f) << "on from the same angle";
    EXPECT_NEAR(button->getBackSprite()->getRotation(), back - 24.0f, 0.01f);
}

// ---- message button ---------------------------------------------------------------------------

TEST(MessageButton, PicturesFollowTheType) {
    // Types 1 and 3 share the OK icon; 2, 4 and 5 share the close icon.
    struct PictureCase { int type; const char* icon; };
    const PictureCase cases[] = {{1, "icon_ok.png"}, {2, "icon_close.png"}, {3, "icon_ok.png"},
                                 {4, "icon_close.png"}, {5, "icon_close.png"}};
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.type);
        flowtest::startEngine();
        eng::Handle<MessageButtonNode> button = makeButton<MessageButtonNode>({90, 30});
        button->initialize(c.type);
        ASSERT_TRUE(button->getBaseSprite() && button->getHoverSprite() && button->getIconSprite());
        EXPECT_EQ(button->getBaseSprite()->getFileName(), "button_01_n.png");
        // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
        // commas inside the braces.
        EXPECT_EQ(button->getBaseSprite()->getColor(), (eng::Color3{239, 239, 239}));
        EXPECT_EQ(button->getBaseSprite()->getContentSize(), eng::Size(90, 30));
        EXPECT_EQ(button->getHoverSprite()->getColor(), (eng::Color3{220, 221, 224}));
        EXPECT_EQ(button->getHoverSprite()->getOpacity(), 0);
        EXPECT_EQ(button->getIconSprite()->getFileName(), c.icon);
        EXPECT_EQ(button->getIconSprite()->getColor(), eng::Color3::black());
        // Scaled by width alone, as on the icon button: 90 / 32 = 2.8125, whatever the button's
        // height.
        EXPECT_FLOAT_EQ(button->getIconSprite()->getScale(), 90.0f / 32.0f);

        // Press feedback comes from the hover picture fading in over the base and out again on
        // release, not from dimming.
        button->select();
        run(0.2f);
        EXPECT_EQ(button->getHoverSprite()->getOpacity(), 255);
        button->unselect();
        run(0.2f);
        EXPECT_EQ(button->getHoverSprite()->getOpacity(), 0);
    }
}

// An unknown type leaves the picture names empty, so the lookup is for the bare extension. It
// fails once each for base, hover and icon, which makes three messages and no children, yet the
// type is still recorded.
TEST(MessageButton, UnknownTypeLooksForNamelessPictures) {
    flowtest::startEngine();
    eng::Handle<MessageButtonNode> button = makeButton<MessageButtonNode>({90, 30});
    button->initialize(7);
    EXPECT_EQ(flowtest::countLog("Could not found file : .png"), 3);
    EXPECT_TRUE(button->getChildren().empty());
    EXPECT_EQ(button->getButtonType(), 7);
}

}  // namespace
