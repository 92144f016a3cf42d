// Playing through the scene controller: a level started by NotificationNames::kStartGame from the level selection,
// the HUD, the tutorial and the corner buttons of a new board, the clear, the popup and its three
// answers.
#include "FlowTestSupport.h"
#include "NotificationNames.h"

namespace {

using flow::Game;

// Steps the game in frames of 1/60 s and reads the scene controller between the steps. Each test
// makes its own Game, whose constructor launches the app and whose destructor destroys the engine.
// A test brings the game to a starting point (level list, revealed board or popup), triggers a
// transition by a note or a tap, and looks at it partway or after its end. The lengths of the
// waits are therefore part of what is checked. Where a moment is marked by a note, waitFor() finds
// it instead of a fixed wait.
TEST(FlowPlay, StartGameSlidesTheSelectionOutAndTheBoardIn) {
    Game game;
    game.toLevelList();
    game.post(NotificationNames::kStartGame, 1);
    MainScene& scene = game.scene();
    // No frame has run since post(), so these checks hold only if the note is handled inside the
    // post itself. The play layer must still be at its start, one screen height (480) below its
    // place.
    EXPECT_EQ(game.levels().getCurLevel(), 1);
    ASSERT_NE(scene.getPlayLayer(), nullptr);
    EXPECT_TRUE(scene.getPlayLayer()->getDisplay());
    EXPECT_EQ(scene.getPlayLayer()->getPositionY(), -480.0f) << "comes in from below";
    TileNode* tile = game.board().getAllTiles().front().get();

    // 15 frames, still within the slide; the 6 frames of the next wait bring the total to 21 (0.35
    // s), by which time the tile must have begun to move.
    game.wait(0.25f);
    EXPECT_EQ(tile->getNumberOfRunningActions(), 0) << "tiles wait for the slide";
    game.wait(0.1f);
    EXPECT_GT(tile->getNumberOfRunningActions(), 0);
    EXPECT_EQ(scene.getLevelLayer(), nullptr) << "the selection slid out upwards and is gone";
    EXPECT_EQ(scene.getHudLayer(), nullptr) << "no HUD before the tiles have landed";
}

TEST(FlowPlay, NewBoardBringsHudTutorialAndCornerButtons) {
    Game game;
    game.toLevelList();
    game.post(NotificationNames::kStartGame, 1);
    ASSERT_TRUE(game.waitFor(NotificationNames::kNextLevelDone));
    MainScene& scene = game.scene();
    HudLayer* hud = scene.getHudLayer();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->getDisplay());
    // 42 frames after the board was revealed the HUD must still be off its place. The next wait
    // makes it 63 frames (1.05 s), just past the one-second entrance.
    game.wait(0.7f);
    EXPECT_GT(std::abs(hud->getPositionY()), 0.01f) << "the first entrance takes a whole second";
    game.wait(0.35f);
    EXPECT_EQ(hud->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(hud->getLevelLabel()->getString(), "1");
    EXPECT_EQ(hud->getTitleLabel()->getString(), Game::text("tutorial_title_1"));
    EXPECT_EQ(hud->getTitleLabel()->getOpacity(), 255);
    TutorialNode* tutorial = scene.getPlayLayer()->getTutorialNode();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->getCommentLabel()->getString(), Game::text("tutorial_1"));
    EXPECT_EQ(tutorial->getCommentLabel()->getOpacity(), 255);
    EXPECT_TRUE(game.onScreen(scene.getMenuButton()));
    EXPECT_TRUE(game.onScreen(scene.getExitButton()));
}

TEST(FlowPlay, LevelFourTitleAndCommentLeaveByThemselves) {
    Game game;
    // Level 4 is started with the three levels before it stored as cleared, the same state that
    // startLevel() sets up. That helper is not used here because it waits another second after the
    // reveal, which would shift the times measured below.
    game.levels().setSavedLevel(3);
    game.toLevelList();
    game.post(NotificationNames::kStartGame, 4);
    ASSERT_TRUE(game.waitFor(NotificationNames::kNextLevelDone));
    HudLayer* hud = game.scene().getHudLayer();
    TutorialNode* tutorial = game.scene().getPlayLayer()->getTutorialNode();
    ASSERT_TRUE(hud && tutorial);
    // Times count from the reveal. At 4.45 s (267 frames) the title is 0.05 s short of its fade,
    // which runs from 4.5 to 5.0 s. The next look, at 5.0 s, finds it gone while the comment still
    // has 0.5 s to stand; the last, at 6.0 s, is the end of the comment's fade from 5.5 s.
    game.wait(4.45f);
    EXPECT_EQ(hud->getTitleLabel()->getOpacity(), 255);
    EXPECT_EQ(tutorial->getCommentLabel()->getOpacity(), 255);
    game.wait(0.55f);
    EXPECT_EQ(hud->getTitleLabel()->getOpacity(), 0) << "0.5 + 4 s, then a 0.5 s fade";
    EXPECT_EQ(tutorial->getCommentLabel()->getOpacity(), 255);
    game.wait(1.0f);
    EXPECT_EQ(tutorial->getCommentLabel()->getOpacity(), 0) << "0.5 + 5 s, then a 0.5 s fade";
}

TEST(FlowPlay, ClearStoresProgressAndEmptiesTheScreenForThePopup) {
    Game game;
    game.startLevel(1);
    MainScene& scene = game.scene();
    // Takes the notes recorded while the level was started, so that the list read after
    // solveBoard() is about the play alone.
    game.posted();
    game.solveBoard();
    std::vector<std::string> posted = game.posted();
    ASSERT_NE(std::find(posted.begin(), posted.end(), NotificationNames::kClearLevel), posted.end());
    // The fallback is 0, so a value that was never stored cannot pass for level 1.
    EXPECT_EQ(game.engine().settings().getInt(GameConstants::kKeySavedLevel, 0), 1);
    game.wait(0.3f);
    EXPECT_FALSE(game.onScreen(scene.getMenuButton()));
    EXPECT_FALSE(game.onScreen(scene.getExitButton()));
    EXPECT_EQ(scene.getHudLayer()->getTitleLabel()->getOpacity(), 0);
    EXPECT_EQ(scene.getPlayLayer()->getTutorialNode()->getCommentLabel()->getOpacity(), 0);
    // Together with the 0.3 s above this makes 3.0 s, and solveBoard() has already waited 0.4 s
    // after its last drag, so the 3 s fade is over.
    game.wait(2.7f);
    EXPECT_EQ(scene.getHudLayer()->getLevelLabel()->getOpacity(), 0) << "faded over 3 s";

    ASSERT_TRUE(game.waitFor(NotificationNames::kClearLevelDone, 15.0f));
    ClearLevelLayer* popup = scene.getClearLevelLayer();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getMessageLabel()->getString(), "LEVEL 1 SUCCESS!");
    EXPECT_LT(popup->getPositionY(), 0.0f) << "comes in from below";
    const std::string cleared = AudioManager::pathForSound(AudioManager::SOUND_CLEARED);
    // Drops the sounds started so far. The count below then covers only the popup's entrance and
    // must be exactly one: neither silent nor played twice.
    game.engine().audio().takeStarted();
    game.wait(0.35f);
    EXPECT_EQ(popup->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(scene.getOverlay()->getOpacity(), 150) << "the board is dimmed";
    std::vector<std::string> sounds = game.engine().audio().takeStarted();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), cleared), 1);
}

TEST(FlowPlay, NextBuildsTheFollowingLevelInTheSamePlayLayer) {
    Game game;
    // clearLevel() waits 0.4 s after the popup is announced, so the popup has come to rest and
    // centreOf() gives the point where its button stays.
    game.clearLevel(1);
    MainScene& scene = game.scene();
    PlayLayer* play = scene.getPlayLayer();
    eng::Handle<HudLayer> hud(scene.getHudLayer());
    // Taken before the tap, because board() looks up the play layer's current board at each call
    // and names the new one afterwards.
    eng::Handle<GroundNode> oldBoard(&game.board());
    game.tap(game.centreOf(scene.getClearLevelLayer()->getNextButton()));
    // The tap lasts two frames, one for the press and one for the release; level and board must
    // have changed by then, while the popup may still be sliding out.
    EXPECT_EQ(game.levels().getCurLevel(), 2);
    EXPECT_NE(&game.board(), oldBoard.get());
    game.wait(0.35f);
    EXPECT_EQ(scene.getClearLevelLayer(), nullptr);
    EXPECT_EQ(scene.getOverlay()->getOpacity(), 0);
    ASSERT_TRUE(game.waitFor(NotificationNames::kNextLevelDone));
    game.wait(1.5f);
    EXPECT_EQ(scene.getPlayLayer(), play);
    EXPECT_EQ(scene.getHudLayer(), hud.get()) << "the HUD of the visit is only updated";
    EXPECT_EQ(hud->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(scene.getHudLayer()->getLevelLabel()->getString(), "2");
    // Clearing the level faded this label to 0, so the check also shows that it was brought back;
    // its full strength is 200, not 255 as for the title.
    EXPECT_EQ(scene.getHudLayer()->getLevelLabel()->getOpacity(), 200);
    EXPECT_TRUE(game.onScreen(scene.getMenuButton()));
    EXPECT_TRUE(game.onScreen(scene.getExitButton()));
    EXPECT_EQ(scene.getHudLayer()->getTitleLabel()->getString(), Game::text("tutorial_title_2"));
}

TEST(FlowPlay, RetryRebuildsTheSameLevel) {
    Game game;
    game.clearLevel(1);
    MainScene& scene = game.scene();
    eng::Handle<GroundNode> oldBoard(&game.board());
    game.tap(game.centreOf(scene.getClearLevelLayer()->getRetryButton()));
    EXPECT_EQ(game.levels().getCurLevel(), 1);
    EXPECT_NE(&game.board(), oldBoard.get());
    // 120 frames, enough for the popup to leave. The board must then count as not cleared, which
    // shows that the clear of the old board was not carried over.
    game.wait(2.0f);
    EXPECT_EQ(scene.getClearLevelLayer(), nullptr);
    EXPECT_FALSE(game.board().isClearedLevel());
    EXPECT_EQ(scene.getHudLayer()->getLevelLabel()->getString(), "1");
}

TEST(FlowPlay, HomeReturnsToTheLevelSelection) {
    Game game;
    game.clearLevel(1);
    MainScene& scene = game.scene();
    game.tap(game.centreOf(scene.getClearLevelLayer()->getHomeButton()));
    ASSERT_NE(scene.getLevelLayer(), nullptr);
    // Read right after the two frames of the tap, at the start of the slide: the selection is
    // still more than 100 above its place and the play layer has hardly moved. After 21 more
    // frames the play layer, HUD and popup must be gone from the scene.
    EXPECT_GT(scene.getLevelLayer()->getPositionY(), 100.0f) << "comes in from above";
    EXPECT_LT(scene.getPlayLayer()->getPositionY(), 1.0f);
    game.wait(0.35f);
    EXPECT_EQ(scene.getClearLevelLayer(), nullptr);
    EXPECT_EQ(scene.getPlayLayer(), nullptr);
    EXPECT_EQ(scene.getHudLayer(), nullptr);
    EXPECT_EQ(scene.getOverlay()->getOpacity(), 0);
    EXPECT_TRUE(game.onScreen(scene.getMenuButton()));
    EXPECT_TRUE(game.onScreen(scene.getExitButton()));
}

TEST(FlowPlay, SecondTapOnNextDuringTheSlideOutSkipsNoLevel) {
    Game game;
    game.clearLevel(1);
    // The point is kept because the popup is on its way out after the first tap. The second tap
    // falls in the two frames after it, well inside the slide; if it were taken as another answer,
    // the level would be 3.
    eng::Vec2 next = game.centreOf(game.scene().getClearLevelLayer()->getNextButton());
    game.tap(next);
    game.tap(next);
    EXPECT_EQ(game.levels().getCurLevel(), 2);
}

}  // namespace
