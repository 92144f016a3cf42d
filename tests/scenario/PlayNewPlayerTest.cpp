// A new player's first three levels, played as a person would: from the title, by taps and drags
// only, through the level selection and each level-clear popup's next button.
#include "FlowTestSupport.h"

#include "BackGroundLayer.h"
#include "ClearLevelLayer.h"
#include "LevelLayer.h"
#include "MainMenuLayer.h"
#include "NotificationNames.h"

namespace {

using flow::Game;

int heard(const Game& game, AudioManager::AUDIOTYPE kind) {
    const std::string path = AudioManager::pathForSound(kind);
    int count = 0;
    for (const auto& voice : game.engine().audio().voices()) count += voice.path == path ? 1 : 0;
    return count;
}

TEST(PlayNewPlayer, FromTheTitleThroughLevelsOneToThree) {
    Game game;
    // A new player's run starts with no level played; earlier tests in this process played some.
    game.levels().setCurLevel(0);
    MainScene& scene = game.scene();

    // The title comes together: the pieces, the pillars, then the floating bridge tile.
    game.wait(4.0f);
    MainMenuLayer* title = scene.getMainMenuLayer();
    ASSERT_TRUE(title);
    for (int i = 0; i < MainMenuLayer::kTitlePieceCount; ++i) {
        ASSERT_TRUE(title->getTitlePiece(i)) << "the game's title picture is there";
        EXPECT_EQ(title->getTitlePiece(i)->getOpacity(), 255);
    }
    eng::Sprite* startTile = title->getPilarNode(MainMenuLayer::PILAR_BRIDGE);
    ASSERT_TRUE(startTile);
    EXPECT_EQ(startTile->getOpacity(), 255);

    // A tap on the bridge tile opens the level selection; its buttons rise in.
    game.tap(game.centreOf(startTile));
    ASSERT_TRUE(scene.getLevelLayer()) << "the start tile leads to the level selection";
    game.wait(2.5f);
    EXPECT_EQ(scene.getMainMenuLayer(), nullptr) << "the title slid out and is gone";
    for (int level = 1; level <= 9; ++level) {
        LevelNode* button = game.levelButton(level);
        ASSERT_TRUE(button) << "level " << level;
        EXPECT_TRUE(button->getReady());
    }
    ASSERT_TRUE(game.levelButton(1)->getActorNode()) << "level 1 is the one to play next";

    // Level 1, then the next button of each popup, up to level 3.
    game.posted();
    const int clicksBefore = heard(game, AudioManager::SOUND_BUTTON);
    game.tap(game.centreOf(game.levelButton(1)->getBaseSprite()));
    EXPECT_EQ(heard(game, AudioManager::SOUND_BUTTON), clicksBefore + 1) << "the level button clicks";
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(game.waitFor(NotificationNames::kNextLevelDone)) << "the board was revealed";
        EXPECT_EQ(game.levels().getCurLevel(), level);
        game.wait(1.0f);
        game.solveBoard();
        ASSERT_TRUE(game.waitFor(NotificationNames::kClearLevelDone, 20.0f)) << "the level was cleared by dragging";
        game.wait(0.5f);
        EXPECT_EQ(game.levels().getSavedLevel(), level) << "progress is stored";
        ClearLevelLayer* popup = scene.getClearLevelLayer();
        ASSERT_TRUE(popup);
        EXPECT_EQ(heard(game, AudioManager::SOUND_CLEARED), level);
        if (level == 3) break;
        ASSERT_TRUE(popup->getNextButton());
        game.tap(game.centreOf(popup->getNextButton()));
        ASSERT_TRUE(scene.getBackGroundLayer());
        EXPECT_EQ(scene.getBackGroundLayer()->getCurrentIndex(), level) << "the background moves on";
    }
    EXPECT_GT(heard(game, AudioManager::SOUND_PICKUP), 0);
    EXPECT_GT(heard(game, AudioManager::SOUND_DROP), 0);
    EXPECT_EQ(game.engine().settings().getInt(GameConstants::kKeySavedLevel, 0), 3);
}

}  // namespace
