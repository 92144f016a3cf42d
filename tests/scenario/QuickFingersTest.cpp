// Quick fingers: taps and back presses while screens slide. Whatever the timing, once the slides
// end the stage holds one main screen, and the HUD, the popups, the corner buttons and the dimming
// agree with it.
#include <functional>

#include "FlowTestSupport.h"

#include "ClearLevelLayer.h"
#include "GameMenuLayer.h"
#include "LevelLayer.h"
#include "MainMenuLayer.h"
#include "PlayLayer.h"
#include "NotificationNames.h"

namespace {

using flow::Game;
using flow::kFrame;

// The level selection of a player who has cleared nothing, its buttons risen into the staircase.
void openFreshLevelList(const Game& game) {
    game.levels().setCurLevel(0);
    game.toLevelList();
    game.wait(2.0f);
}

// Runs frames until the game clock reaches `time`.
void waitUntil(const Game& game, double time) {
    while (game.engine().time() + 0.5 * kFrame < time) game.frames(1);
}

void expectOnlyTheLevelSelection(const Game& game) {
    MainScene& scene = game.scene();
    EXPECT_NE(scene.getLevelLayer(), nullptr);
    EXPECT_EQ(scene.getMainMenuLayer(), nullptr);
    EXPECT_EQ(scene.getPlayLayer(), nullptr);
    EXPECT_EQ(scene.getHudLayer(), nullptr);
    EXPECT_EQ(scene.getClearLevelLayer(), nullptr);
    EXPECT_EQ(scene.getMessageBoxLayer(), nullptr);
}

TEST(QuickFingers, ASecondTapOnTheLeavingLevelSelectionStartsNothingMore) {
    Game game;
    openFreshLevelList(game);
    const eng::Vec2 where = game.centreOf(game.levelButton(1)->getBaseSprite());
    game.posted();
    game.tap(where);
    MainScene& scene = game.scene();
    ASSERT_TRUE(scene.getPlayLayer());
    PlayLayer* board = scene.getPlayLayer();
    game.tap(where);  // the level selection is still sliding out
    EXPECT_EQ(scene.getPlayLayer(), board) << "the play layer was rebuilt";
    const std::vector<std::string> posted = game.posted();
    EXPECT_EQ(std::count(posted.begin(), posted.end(), NotificationNames::kStartGame), 1);
    game.expectConsistent();
}

// The back key or the back arrow while the level selection still slides out after a tap on a
// level: the board that comes in is the screen, so back asks before leaving it, and no title
// comes in under it.
TEST(QuickFingers, BackRightAfterTappingALevelAsksAboutTheBoard) {
    struct BackCase { const char* name; bool key; int framesAfterTap; };
    const BackCase cases[] = {
        {"key, 2 frames", true, 1}, {"key, 9 frames", true, 8}, {"key, 17 frames", true, 16},
        {"arrow, 2 frames", false, 1}, {"arrow, 9 frames", false, 8},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.name);
        Game game;
        MainScene& scene = game.scene();
        openFreshLevelList(game);
        game.tapLevel(1);
        ASSERT_NE(scene.getPlayLayer(), nullptr);
        ASSERT_TRUE(scene.getLevelLayer() && scene.getLevelLayer()->isLeaving());
        game.frames(c.framesAfterTap);
        if (c.key) game.back();
        else game.tap(game.centreOf(scene.getExitButton()));
        game.expectConsistent();
        game.wait(0.5f);
        EXPECT_EQ(scene.getMainMenuLayer(), nullptr) << "no title under the board";
        EXPECT_EQ(scene.getLevelLayer(), nullptr);
        EXPECT_NE(scene.getPlayLayer(), nullptr);
        EXPECT_EQ(game.boxText(), Game::text("message_exit"));
        game.expectConsistent();

        game.answer(1);
        game.wait(0.5f);
        expectOnlyTheLevelSelection(game);
        game.expectConsistent();
    }
}

// The time from NotificationNames::kStartGame to the first board's NotificationNames::kNextLevelDone, the end of its reveal;
// measured on a first run of the same game (the fly-in times are random but seeded).
double revealEndOfLevelOne() {
    Game game;
    openFreshLevelList(game);
    game.tapLevel(1);
    const double started = game.engine().time() - kFrame;  // NotificationNames::kStartGame came with the touch's end
    if (!game.waitFor(NotificationNames::kNextLevelDone, 5.0f)) ADD_FAILURE() << "level 1 was never revealed";
    return game.engine().time() - started;
}

// Leaving while the first board's tiles still fly in: the reveal ends during the slide-out, and
// the HUD it would bring belongs to a board that is going away.
TEST(QuickFingers, LeavingWhileTheFirstBoardFliesInBringsNoHud) {
    const double revealEnds = revealEndOfLevelOne();
    int revealsDuringTheSlideOut = 0;
    for (int framesBefore : {3, 9, 15}) {
        SCOPED_TRACE(framesBefore);
        Game game;
        MainScene& scene = game.scene();
        openFreshLevelList(game);
        game.tapLevel(1);
        const double started = game.engine().time() - kFrame;
        waitUntil(game, started + 0.4);
        game.back();
        ASSERT_EQ(game.boxText(), Game::text("message_exit"));
        waitUntil(game, started + revealEnds - float(framesBefore) * kFrame - kFrame);
        game.posted();
        game.answer(1);
        ASSERT_NE(scene.getLevelLayer(), nullptr);
        if (game.waitFor(NotificationNames::kNextLevelDone, 0.3f)) ++revealsDuringTheSlideOut;
        game.expectConsistent();
        game.wait(2.0f);
        expectOnlyTheLevelSelection(game);
        EXPECT_TRUE(game.onScreen(scene.getMenuButton()));
        EXPECT_TRUE(game.onScreen(scene.getExitButton()));
        game.expectConsistent();
    }
    EXPECT_GT(revealsDuringTheSlideOut, 0) << "no case reached the end of the reveal mid-slide";
}

// The game time at which level 1, played with real drags, posts NotificationNames::kClearLevelDone, the end of
// its clear sequence; measured on a first run of the same game.
double clearSequenceEndOfLevelOne() {
    Game game;
    game.startLevel(1);
    game.solveBoard();
    if (!game.waitFor(NotificationNames::kClearLevelDone, 20.0f)) ADD_FAILURE() << "level 1 was not cleared";
    return game.engine().time();
}

// Leaving during the clear walk, confirmed just before the board's clear sequence ends: its last
// notice comes while the play layer slides out and must not open the level-clear popup over the
// level selection.
TEST(QuickFingers, LeavingJustBeforeTheClearEndsOpensNoPopup) {
    const double clearEnds = clearSequenceEndOfLevelOne();
    for (int framesBefore : {3, 9, 15}) {
        SCOPED_TRACE(framesBefore);
        Game game;
        MainScene& scene = game.scene();
        game.startLevel(1);
        game.solveBoard();
        ASSERT_TRUE(game.board().isClearedLevel());
        game.back();
        ASSERT_EQ(game.boxText(), Game::text("message_exit"));
        waitUntil(game, clearEnds - float(framesBefore) * kFrame - kFrame);
        game.answer(1);
        ASSERT_TRUE(game.waitFor(NotificationNames::kClearLevelDone, 0.5f)) << "the clear ended during the slide-out";
        game.expectConsistent();
        game.wait(1.0f);
        expectOnlyTheLevelSelection(game);
        EXPECT_EQ(scene.getOverlay()->getOpacity(), 0);
        game.expectConsistent();
    }
}

// Back during the clear walk, then cancel: before or after the popup has come up under the
// question, the popup stands over the dimmed board without the corner buttons.
TEST(QuickFingers, CancelledQuestionDuringTheClearLeavesThePopupAsItShouldBe) {
    for (bool popupFirst : {false, true}) {
        SCOPED_TRACE(popupFirst ? "cancel after the popup came" : "cancel during the walk");
        Game game;
        MainScene& scene = game.scene();
        game.startLevel(1);
        game.solveBoard();
        game.back();
        game.wait(0.4f);
        if (popupFirst) {
            ASSERT_TRUE(game.waitFor(NotificationNames::kClearLevelDone, 10.0f));
        }
        game.answer(2);
        game.expectConsistent();
        if (!popupFirst) {
            ASSERT_TRUE(game.waitFor(NotificationNames::kClearLevelDone, 10.0f));
        }
        game.wait(0.4f);
        ASSERT_NE(scene.getClearLevelLayer(), nullptr);
        EXPECT_EQ(scene.getMessageBoxLayer(), nullptr);
        EXPECT_EQ(scene.getOverlay()->getOpacity(), 150) << "the popup is still up";
        EXPECT_FALSE(game.onScreen(scene.getMenuButton()));
        EXPECT_FALSE(game.onScreen(scene.getExitButton()));
        game.expectConsistent();
    }
}

// A second request for the title while it is on stage: it keeps its slide (or its place) and is
// not built again.
TEST(QuickFingers, SecondRequestsKeepTheTitleOnStage) {
    struct TitleCase {
        const char* name;
        std::function<void(const Game&)> first, second;
    };
    const TitleCase cases[] = {
        {"back key twice on the level selection",
         [](const Game& g) {
             g.toLevelList();
             g.back();
         },
         [](const Game& g) { g.back(); }},
        {"progress reset on the title",
         [](const Game& g) {
             g.tap(g.centreOf(g.scene().getMenuButton()));
             g.wait(0.4f);
             g.tap(g.centreOf(g.scene().getGameMenuLayer()->getResetButton()));
             g.wait(0.4f);
         },
         [](const Game& g) { g.answer(1); }},
    };
    for (const TitleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Game game;
        MainScene& scene = game.scene();
        c.first(game);
        eng::Handle<MainMenuLayer> title(scene.getMainMenuLayer());
        ASSERT_TRUE(title);
        game.frames(1);
        const float heightBefore = title->getPositionY();
        c.second(game);
        EXPECT_EQ(scene.getMainMenuLayer(), title.get()) << "a new title replaced the one on stage";
        EXPECT_LE(title->getPositionY(), heightBefore) << "the title jumped back up";
        game.expectConsistent();
        game.wait(0.5f);
        EXPECT_EQ(scene.getLevelLayer(), nullptr);
        EXPECT_EQ(title->getPositionY(), 0.0f);
        game.expectConsistent();
    }
}

TEST(QuickFingers, DoubleTapOnLeaveLevelKeepsTheIncomingLevelSelection) {
    Game game;
    MainScene& scene = game.scene();
    game.startLevel(5);
    game.back();
    game.wait(0.4f);
    const eng::Vec2 confirm = game.centreOf(scene.getMessageBoxLayer()->getButton1());
    game.tap(confirm);
    eng::Handle<LevelLayer> levels(scene.getLevelLayer());
    ASSERT_TRUE(levels);
    const float heightBefore = levels->getPositionY();
    game.tap(confirm);
    EXPECT_EQ(scene.getLevelLayer(), levels.get()) << "a new level selection replaced the incoming one";
    EXPECT_LE(levels->getPositionY(), heightBefore) << "the level selection jumped back up";
    game.wait(0.5f);
    expectOnlyTheLevelSelection(game);
    game.expectConsistent();
}

// The options popup opened while the first board slides in and reveals: its tiles landing do not
// bring the corner buttons back behind the open panel; closing it does.
TEST(QuickFingers, OptionsOpenedOnTheWayToABoardKeepTheCornerButtonsAway) {
    Game game;
    MainScene& scene = game.scene();
    openFreshLevelList(game);
    game.tapLevel(1);
    game.tap(game.centreOf(scene.getMenuButton()));
    ASSERT_NE(scene.getGameMenuLayer(), nullptr);
    ASSERT_TRUE(game.waitFor(NotificationNames::kNextLevelDone));
    game.wait(0.4f);
    EXPECT_FALSE(game.onScreen(scene.getMenuButton()));
    EXPECT_FALSE(game.onScreen(scene.getExitButton()));
    game.expectConsistent();
    game.back();
    game.wait(0.4f);
    EXPECT_TRUE(game.onScreen(scene.getMenuButton()));
    EXPECT_TRUE(game.onScreen(scene.getExitButton()));
    EXPECT_EQ(scene.getOverlay()->getOpacity(), 0);
    game.expectConsistent();
}

// The options opened and closed while the title still slides out: the level selection is the
// screen, so both corner buttons come back.
TEST(QuickFingers, OptionsOpenedAsTheTitleLeavesGiveTheLevelSelectionItsBackButton) {
    Game game;
    MainScene& scene = game.scene();
    game.post(NotificationNames::kShowLevellist);
    game.tap(game.centreOf(scene.getMenuButton()));
    ASSERT_NE(scene.getGameMenuLayer(), nullptr);
    game.back();
    ASSERT_NE(scene.getMainMenuLayer(), nullptr) << "still sliding out";
    game.wait(0.5f);
    EXPECT_EQ(scene.getMainMenuLayer(), nullptr);
    EXPECT_TRUE(game.onScreen(scene.getMenuButton()));
    EXPECT_TRUE(game.onScreen(scene.getExitButton()));
    game.expectConsistent();
}

}  // namespace
