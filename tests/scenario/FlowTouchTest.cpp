// Touch routing of the scene controller: which screen a touch reaches, by priority, and the two
// corner buttons.
#include "FlowTestSupport.h"
#include "NotificationNames.h"

namespace {

using flow::Game;

// Finds out who gets a touch by pressing at a chosen point and reading getTouchOwner() before the
// release, since the owner goes back to 0 once the finger is up. An owner of 0 during a press
// means that nobody took it. The tests put a layer or a button in the way and compare the owner,
// the board's picked group and the layers present with what the same point would otherwise reach.
// Points are scene coordinates on the 320 x 480 design area, and this one is its centre.
const eng::Vec2 kMiddle(160, 240);
// Below the options panel and the level staircase, away from every button.
const eng::Vec2 kLowEdge(160, 30);

// A point in scene space that lifts a group of the board.
eng::Vec2 grabOnBoard(const Game& game) {
    // The first movable tile with an uncovered point decides, so the group lifted depends on the
    // order of the board's tile list.
    for (const auto& tile : game.board().getMovableTiles()) {
        if (auto grab = game.grabPoint(tile.get())) return game.toScene(*grab);
    }
    // ADD_FAILURE() records the failure but does not leave the function, so a point must still be
    // returned and the calling test runs on with it.
    ADD_FAILURE() << "no group to lift";
    return {};
}

TEST(FlowTouch, DisplayedMessageBoxTakesEveryTouch) {
    Game game;
    game.startLevel(5);
    eng::Vec2 grab = grabOnBoard(game);
    game.post(NotificationNames::kShowExitconfirm);
    game.wait(0.4f);
    // The three points lie on a liftable group, in the middle of the screen and on the menu
    // button, so board and corner button are both tried under the box.
    for (eng::Vec2 p : {grab, kMiddle, game.centreOf(game.scene().getMenuButton())}) {
        game.down(p);
        EXPECT_EQ(game.scene().getTouchOwner(), LayerBase::LAYER_MESSAGEBOX);
        EXPECT_EQ(game.board().getPickedGroup(), 0) << "the board never saw it";
        game.up(p);
    }
    EXPECT_EQ(game.boxText(), Game::text("message_exit")) << "taps off its buttons change nothing";
    EXPECT_EQ(game.scene().getGameMenuLayer(), nullptr);
}

TEST(FlowTouch, OptionsPopupRefusesWhatMissesItsButtons) {
    Game game;
    game.toLevelList();
    game.wait(2.0f);  // the level buttons have risen into their staircase, clear of the edge
    game.down(kLowEdge);
    // The control for the second half: the same point reaches the selection now, so an owner of 0
    // later is the popup's doing.
    EXPECT_EQ(game.scene().getTouchOwner(), LayerBase::LAYER_LEVEL) << "without the popup";
    game.up(kLowEdge);

    game.tap(game.centreOf(game.scene().getMenuButton()));
    ASSERT_NE(game.scene().getGameMenuLayer(), nullptr);
    game.wait(0.4f);
    game.down(kLowEdge);
    EXPECT_EQ(game.scene().getTouchOwner(), 0) << "refused: the selection below does not see it";
    game.up(kLowEdge);
}

TEST(FlowTouch, HudPassesEveryTouchOn) {
    Game game;
    game.startLevel(5);
    // Without a HUD the touch would reach the board anyway and the test would show nothing.
    ASSERT_NE(game.scene().getHudLayer(), nullptr);
    eng::Vec2 grab = grabOnBoard(game);
    game.down(grab);
    EXPECT_EQ(game.scene().getTouchOwner(), LayerBase::LAYER_PLAY);
    EXPECT_NE(game.board().getPickedGroup(), 0);
    game.up(grab);
    EXPECT_EQ(game.scene().getTouchOwner(), 0);
}

TEST(FlowTouch, MenuButtonOpensTheOptionsOnlyWhenReleasedOverIt) {
    Game game;
    MenuButtonNode* menu = game.scene().getMenuButton();
    // Read while the button is in its place; it moves off the screen once the popup opens.
    eng::Vec2 onMenu = game.centreOf(menu);
    game.down(onMenu);
    EXPECT_EQ(game.scene().getTouchOwner(), MainScene::TOUCH_MENU_BUTTON);
    EXPECT_TRUE(menu->isSelected());
    // Pressed on the button but released in the middle of the screen: the button must drop its
    // selected look and open nothing.
    game.up(kMiddle);
    EXPECT_FALSE(menu->isSelected());
    EXPECT_EQ(game.scene().getGameMenuLayer(), nullptr);

    game.tap(onMenu);
    ASSERT_NE(game.scene().getGameMenuLayer(), nullptr);
    EXPECT_TRUE(game.scene().getGameMenuLayer()->getDisplay());
    game.wait(0.35f);
    EXPECT_EQ(game.scene().getOverlay()->getOpacity(), 150);
    EXPECT_GT(menu->getPositionY(), 480.0f) << "the menu button leaves while the popup is up";
}

TEST(FlowTouch, BackButtonStepsBackAndIsOutOfReachWhenHidden) {
    Game game;
    IconButtonNode* backButton = game.scene().getExitButton();
    // The lower edge of the button's box is at or above the top of the 480 high screen, so no part
    // of it can be touched.
    EXPECT_GE(backButton->getWorldBoundingBox().getMinY(), 480.0f) << "hidden on the title";
    game.toLevelList();
    eng::Vec2 onBack = game.centreOf(backButton);
    EXPECT_LT(onBack.y, 480.0f);
    game.down(onBack);
    EXPECT_EQ(game.scene().getTouchOwner(), MainScene::TOUCH_EXIT_BUTTON);
    game.up(onBack);
    // The title is there as soon as the release is handled, while the selection is still leaving;
    // it is gone 21 frames later.
    EXPECT_NE(game.scene().getMainMenuLayer(), nullptr) << "back to the title";
    game.wait(0.35f);
    EXPECT_EQ(game.scene().getLevelLayer(), nullptr);
    EXPECT_GE(backButton->getWorldBoundingBox().getMinY(), 480.0f);

    // The point was taken while the button was shown. If a hidden button still answered there, it
    // would own this press.
    game.down(onBack);  // where the hidden button was
    EXPECT_EQ(game.scene().getTouchOwner(), 0);
    game.up(onBack);
    EXPECT_EQ(game.scene().getLevelLayer(), nullptr);
}

}  // namespace
