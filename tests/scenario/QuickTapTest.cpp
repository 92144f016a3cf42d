// A second quick tap on the level selection while it slides out must not rebuild the play layer
// that is sliding in.
#include "FlowTestSupport.h"

#include "LevelLayer.h"
#include "MainMenuLayer.h"
#include "PlayLayer.h"

namespace {

using flow::Game;

TEST(QuickTaps, ASecondTapOnTheLeavingLevelSelectionStartsNothingMore) {
    Game game;
    game.levels().setCurLevel(0);
    MainScene& scene = game.scene();
    game.wait(4.0f);
    game.tap(game.centreOf(scene.getMainMenuLayer()->getPilarNode(MainMenuLayer::PILAR_BRIDGE)));
    game.wait(2.5f);
    LevelLayer* levels = scene.getLevelLayer();
    ASSERT_TRUE(levels);
    LevelNode* one = nullptr;
    for (const auto& button : levels->getLevelButtons())
        if (button->getLevel() == 1) one = button.get();
    ASSERT_TRUE(one);
    const eng::Vec2 where = game.centreOf(one->getBaseSprite());

    game.posted();
    game.tap(where);
    ASSERT_TRUE(scene.getPlayLayer());
    auto* board = scene.getPlayLayer();
    game.tap(where);  // the level selection is still sliding out
    EXPECT_EQ(scene.getPlayLayer(), board) << "the play layer was rebuilt";
    int starts = 0;
    for (const auto& note : game.posted()) starts += note == "START_GAME" ? 1 : 0;
    EXPECT_EQ(starts, 1);
}

}  // namespace
