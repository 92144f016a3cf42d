// A window resized, made full screen or a phone turned, on every kind of screen: what the player
// was looking at stays (the screen, its animation, the background picture, the list's scroll, a
// board mid-play, an open popup), nothing is built again or played again, the background and the
// dimming cover the new frame, and a touch still lands on what is drawn under it.
#include <gtest/gtest.h>

#include "BackGroundLayer.h"
#include "FlowTestSupport.h"
#include "GameMenuLayer.h"
#include "LevelLayer.h"
#include "MainMenuLayer.h"
#include "PlayLayer.h"

namespace {

using flow::Game;

struct Resize {
    int width, height;
};

// Portrait to landscape, a desktop window to full HD and back, to a square and to a tall phone.
constexpr Resize kResizes[] = {{852, 393}, {1920, 1080}, {800, 600}, {900, 900}, {393, 852}, {360, 640}};

void resize(Game& game, Resize to) {
    game.engine().view().resizeFrame(to.width, to.height);
    game.app.onFrameResized();
    game.frames(1);
}

// A node stands exactly over the whole frame.
void expectOverTheFrame(const Game& game, const eng::Node& node) {
    const eng::Rect frame = game.engine().view().getFrameArea();
    const eng::Rect box = node.getWorldBoundingBox();
    EXPECT_NEAR(box.getMinX(), frame.getMinX(), 1e-2f) << node.typeName();
    EXPECT_NEAR(box.getMaxX(), frame.getMaxX(), 1e-2f) << node.typeName();
    EXPECT_NEAR(box.getMinY(), frame.getMinY(), 1e-2f) << node.typeName();
    EXPECT_NEAR(box.getMaxY(), frame.getMaxY(), 1e-2f) << node.typeName();
}

// The background covers the whole frame, and its picture leaves no part of it bare.
void expectFrameCovered(const Game& game) {
    const eng::Rect frame = game.engine().view().getFrameArea();
    expectOverTheFrame(game, *game.scene().getBackGroundLayer());
    for (const auto& picture : game.scene().getBackGroundLayer()->getBasePictures()) {
        const eng::Rect box = picture->getWorldBoundingBox();
        EXPECT_TRUE(box.getMinX() <= frame.getMinX() + 1e-2f && box.getMaxX() >= frame.getMaxX() - 1e-2f &&
                    box.getMinY() <= frame.getMinY() + 1e-2f && box.getMaxY() >= frame.getMaxY() - 1e-2f)
            << "the background picture leaves part of the frame bare";
    }
}

TEST(Resize, TheTitleCarriesOnWithItsPictureAndItsAnimation) {
    Game game(360, 640);
    game.wait(2.0f);  // mid-entrance
    game.scene().getBackGroundLayer()->updateBackground();
    game.wait(1.0f);
    const MainMenuLayer* title = game.scene().getMainMenuLayer();
    const eng::Sprite* picture = game.scene().getBackGroundLayer()->getBasePictures().back().get();
    const int index = game.scene().getBackGroundLayer()->getCurrentIndex();
    const eng::Vec2 titlePlace = title->getTitleContainer()->getPosition();
    for (Resize to : kResizes) {
        SCOPED_TRACE(testing::Message() << to.width << "x" << to.height);
        resize(game, to);
        EXPECT_EQ(game.scene().getMainMenuLayer(), title) << "the title was built again";
        EXPECT_EQ(game.scene().getBackGroundLayer()->getCurrentIndex(), index);
        EXPECT_EQ(game.scene().getBackGroundLayer()->getBasePictures().back().get(), picture);
        EXPECT_EQ(title->getTitleContainer()->getPosition(), titlePlace);
        expectFrameCovered(game);
        game.expectConsistent();
    }
    // The entrance went on to its end through all of it.
    game.wait(4.0f);
    EXPECT_EQ(title->getLineGlow()->getOpacity(), 255);
}

TEST(Resize, TheLevelListKeepsItsScrollAndItsButtonsStillTakeTaps) {
    Game game(360, 640);
    game.levels().setSavedLevel(60);
    game.toLevelList();
    game.wait(1.5f);
    const LevelLayer* list = game.scene().getLevelLayer();
    ASSERT_NE(list, nullptr);
    // Scroll the staircase sideways with a finger.
    game.drag({200, 200}, {60, 200}, 12);
    game.wait(1.0f);
    ASSERT_GE(list->getLevelButtons().size(), 4u);
    const LevelNode* shown = list->getLevelButtons()[3].get();
    const int level = shown->getLevel();
    const eng::Vec2 place = shown->getPosition();
    for (Resize to : kResizes) {
        SCOPED_TRACE(testing::Message() << to.width << "x" << to.height);
        resize(game, to);
        EXPECT_EQ(game.scene().getLevelLayer(), list) << "the list was built again";
        ASSERT_EQ(game.levelButton(level), shown);
        EXPECT_EQ(shown->getPosition(), place) << "the list scrolled";
        expectFrameCovered(game);
    }
    resize(game, {1920, 1080});
    // A level the progress opens, standing wholly in view.
    const eng::Rect visible = game.engine().view().getVisibleArea();
    const LevelNode* open = nullptr;
    for (const auto& button : list->getLevelButtons()) {
        const eng::Rect box = button->getBaseSprite()->getWorldBoundingBox();
        if (button->getLevel() <= 61 && box.getMinX() >= visible.getMinX() && box.getMaxX() <= visible.getMaxX())
            open = button.get();
    }
    ASSERT_NE(open, nullptr);
    game.tapLevel(open->getLevel());
    EXPECT_TRUE(game.waitFor(NotificationNames::kNextLevelDone)) << "a tap on a level after the resize started nothing";
}

TEST(Resize, ABoardMidPlayWithItsOptionsOpenStaysAsItWas) {
    Game game(360, 640);
    game.startLevel(3);
    const PlayLayer* play = game.scene().getPlayLayer();
    std::vector<eng::Vec2> tiles;
    for (const auto& tile : game.board().getAllTiles()) tiles.push_back(tile->getPosition());
    game.tap(game.centreOf(game.scene().getMenuButton()));
    game.wait(0.6f);
    const GameMenuLayer* options = game.scene().getGameMenuLayer();
    ASSERT_NE(options, nullptr);
    for (Resize to : kResizes) {
        SCOPED_TRACE(testing::Message() << to.width << "x" << to.height);
        resize(game, to);
        EXPECT_EQ(game.scene().getPlayLayer(), play);
        EXPECT_EQ(game.scene().getGameMenuLayer(), options);
        size_t i = 0;
        for (const auto& tile : game.board().getAllTiles()) EXPECT_EQ(tile->getPosition(), tiles[i++]);
        expectFrameCovered(game);
        // The dimming under the popup covers the bands too.
        expectOverTheFrame(game, *game.scene().getOverlay());
    }
    // Still played by touch after all that: close the options, carry every group home.
    game.back();
    game.wait(0.6f);
    EXPECT_EQ(game.scene().getGameMenuLayer(), nullptr);
    game.solveBoard();
    EXPECT_TRUE(game.waitFor(NotificationNames::kClearLevelDone, 20.0f)) << "the board did not clear after the resizes";
}

}  // namespace
