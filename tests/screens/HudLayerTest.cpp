// The HUD: its two labels, the level number's fades and the tutorial title.
#include <gtest/gtest.h>

#include "GameConstants.h"
#include "HudLayer.h"
#include "LayerTestSupport.h"

namespace {

using flowtest::run;

// Anchor and size are set before onInitialize, so the layer already measures 320 x 480 when it is
// initialized; the boxes expected in the first test are fractions of that size. The engine has to
// be started before this is called, as each test does.
eng::Handle<HudLayer> makeHud(int level) {
    eng::Handle<HudLayer> hud = HudLayer::create();
    hud->setAnchorPoint({0, 0});
    hud->setContentSize({320, 480});
    hud->onInitialize(LayerBase::LAYER_HUD, level);
    return hud;
}

TEST(HudLayer, LevelNumberOverTheTitleBand) {
    flowtest::startEngine();
    eng::Handle<HudLayer> hud = makeHud(7);
    EXPECT_EQ(hud->getLayerType(), LayerBase::LAYER_HUD);
    eng::Label* level = hud->getLevelLabel();
    eng::Label* title = hud->getTitleLabel();
    ASSERT_TRUE(level && title);

    EXPECT_EQ(level->getString(), "7");
    EXPECT_EQ(level->getFontSize(), 72.0f);
    // The box starts at 0.85 * 480 = 408 and is a tenth of the height, 48, so its top edge lies at
    // 456.
    EXPECT_EQ(level->getBoundingBox(), eng::Rect(0, 408, 320, 48)) << "0.85 H to 0.95 H";
    EXPECT_EQ(level->getHAlign(), eng::HAlign::Center);
    EXPECT_EQ(level->getVAlign(), eng::VAlign::Center);
    EXPECT_EQ(level->getOpacity(), 200);

    EXPECT_EQ(title->getString(), "");
    EXPECT_FLOAT_EQ(title->getFontSize(), 14.4f);
    // The top edge, 384 + 24 = 408, is the bottom edge of the number's box, so moving the number
    // without the title breaks this.
    EXPECT_EQ(title->getBoundingBox(), eng::Rect(0, 384, 320, 24)) << "hangs from the number's box";
    EXPECT_FLOAT_EQ(title->getLineSpacing(), 4.5f);
    EXPECT_EQ(title->getOpacity(), 0);
}

TEST(HudLayer, NeverTakesATouch) {
    flowtest::startEngine();
    eng::Handle<HudLayer> hud = makeHud(1);
    // The first point lies in the number's box (408 to 456), the second in the title's (384 to
    // 408), the third in neither.
    for (eng::Vec2 p : {eng::Vec2(160, 430), eng::Vec2(160, 390), eng::Vec2(10, 10)})
        EXPECT_FALSE(hud->onTouchBegin(flowtest::touchAt(p)));
}

TEST(HudLayer, NumberFadesOutOnClearAndBackInWithTheNextLevel) {
    flowtest::startEngine();
    eng::Handle<HudLayer> hud = makeHud(7);
    hud->clearLevel(7);
    run(1.5f);
    // Half of a 3 s fade from 200 leaves 100; the tolerance of 2 allows for the frame steps.
    EXPECT_NEAR(hud->getLevelLabel()->getOpacity(), 100, 2);
    run(1.5f);
    EXPECT_EQ(hud->getLevelLabel()->getOpacity(), 0);
    // Clearing changes the opacity alone; the text stays until updateLevel replaces it.
    EXPECT_EQ(hud->getLevelLabel()->getString(), "7");

    hud->updateLevel(8);
    EXPECT_EQ(hud->getLevelLabel()->getString(), "8");
    run(1.5f);
    EXPECT_EQ(hud->getLevelLabel()->getOpacity(), 200);
}

TEST(HudLayer, TutorialTitleShowsUntilHiddenExceptOnLevelFour) {
    struct TitleCase { int level; const char* key; bool hidesItself; };
    const TitleCase cases[] = {
        {1, "tutorial_title_1", false},
        {2, "tutorial_title_2", false},
        {3, "tutorial_title_3", false},
        {4, "tutorial_title_4", true},
        {31, "tutorial_title_31", false},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.level);
        flowtest::startEngine();
        // A new HUD for each case starts the title at opacity 0, whatever the case before left
        // behind.
        eng::Handle<HudLayer> hud = makeHud(c.level);
        eng::Label* title = hud->getTitleLabel();
        hud->showTutorial(c.level);
        EXPECT_EQ(title->getString(), c.key);
        run(0.5f);
        EXPECT_EQ(title->getOpacity(), 255);
        // 0.5 + 4.0 = 4.5 s: the title still has to be opaque here, so level 4's own fade-out lies
        // wholly in the half second that follows.
        run(4.0f);
        EXPECT_EQ(title->getOpacity(), 255) << "4.5 s in";
        run(0.5f);
        EXPECT_EQ(title->getOpacity(), c.hidesItself ? 0 : 255) << "5 s in";

        // On level 4 the title is already gone at this point, so hiding must also cope with an
        // invisible title.
        hud->hideTutorial();
        run(0.2f);
        EXPECT_EQ(title->getOpacity(), 0);
        EXPECT_EQ(title->getNumberOfRunningActions(), 0);
    }
}

TEST(HudLayer, HideStopsTheLevelFourSequence) {
    flowtest::startEngine();
    eng::Handle<HudLayer> hud = makeHud(4);
    hud->showTutorial(4);
    // By now the title is fully shown, while its own fade-out is still more than three seconds
    // away.
    run(1.0f);
    hud->hideTutorial();
    run(0.2f);
    EXPECT_EQ(hud->getTitleLabel()->getOpacity(), 0);
    // The opacity would be 0 even with the old sequence still waiting; the action count is what
    // shows that it was cancelled.
    EXPECT_EQ(hud->getTitleLabel()->getNumberOfRunningActions(), 0) << "the delayed fade is gone";
}

}  // namespace
