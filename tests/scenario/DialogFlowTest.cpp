// The back key and the question and notice flows of the scene controller, run on the real game.
#include <functional>

#include "FlowTestSupport.h"
#include "NotificationNames.h"

namespace {

using flow::Game;

// The loop at the end drives every case the same way: reach brings a new game to the screen under
// test, one back key is pressed, and check reads the scene after 0.4 s. A case only has to supply
// the way there and the expected result.
TEST(DialogFlow, BackKeyFollowsTheTopmostScreen) {
    struct BackCase {
        const char* name;
        // Must end with the screen settled, because the back key follows at once. The title case
        // leaves it empty, since a new game already stands on the title.
        std::function<void(Game&)> reach;
        std::function<void(Game&)> check;  // after the back key and 0.4 s
    };
    const BackCase cases[] = {
        {"title: asks to quit", [](Game&) {},
         [](Game& g) {
             EXPECT_EQ(g.boxText(), Game::text("message_quit"));
             EXPECT_NE(g.scene().getMessageBoxLayer()->getButton2(), nullptr) << "confirm and cancel";
             // 150 is the overlay's full dimming under an open box and 0 its cleared state. Both
             // are reached by a fade, so the exact values hold only after the wait.
             EXPECT_EQ(g.scene().getOverlay()->getOpacity(), 150);
         }},
        {"level selection: back to the title", [](Game& g) { g.toLevelList(); },
         [](Game& g) {
             EXPECT_NE(g.scene().getMainMenuLayer(), nullptr);
             EXPECT_EQ(g.scene().getLevelLayer(), nullptr);
             EXPECT_FALSE(g.onScreen(g.scene().getExitButton()));
             EXPECT_TRUE(g.onScreen(g.scene().getMenuButton()));
         }},
        {"board: asks before leaving", [](Game& g) { g.startLevel(5); },
         [](Game& g) {
             EXPECT_EQ(g.boxText(), Game::text("message_exit"));
             EXPECT_NE(g.scene().getPlayLayer(), nullptr);
         }},
        {"popup: back to the level selection", [](Game& g) { g.clearLevel(1); },
         [](Game& g) {
             // Unlike the board case, no question comes up here: a single back key takes away
             // popup, board and HUD together, and the null message box below proves that nothing
             // was asked.
             EXPECT_NE(g.scene().getLevelLayer(), nullptr);
             EXPECT_EQ(g.scene().getClearLevelLayer(), nullptr);
             EXPECT_EQ(g.scene().getPlayLayer(), nullptr);
             EXPECT_EQ(g.scene().getHudLayer(), nullptr);
             EXPECT_EQ(g.scene().getMessageBoxLayer(), nullptr);
         }},
        {"options popup: closes it", [](Game& g) {
             g.toLevelList();
             g.tap(g.centreOf(g.scene().getMenuButton()));
             // Lets the options popup finish sliding in before the loop presses the back key.
             g.wait(0.4f);
         },
         [](Game& g) {
             EXPECT_EQ(g.scene().getGameMenuLayer(), nullptr);
             EXPECT_NE(g.scene().getLevelLayer(), nullptr) << "the screen below stays";
             EXPECT_EQ(g.scene().getOverlay()->getOpacity(), 0);
             EXPECT_TRUE(g.onScreen(g.scene().getMenuButton()));
             EXPECT_TRUE(g.onScreen(g.scene().getExitButton()));
         }},
        {"message box: closes it without its callback", [](Game& g) {
             // This case presses the back key twice: here to open the quit question, then in the
             // loop to close it.
             g.back();  // the quit question
             g.wait(0.4f);
         },
         [](Game& g) {
             EXPECT_EQ(g.scene().getMessageBoxLayer(), nullptr);
             // A confirmed quit would also take the box away, so the missing box alone does not
             // tell the two apart. The end request does: ConfirmedQuitEndsTheRun sees it set after
             // button 1.
             EXPECT_FALSE(g.engine().platform().endRequested()) << "the quit was not confirmed";
             EXPECT_EQ(g.scene().getOverlay()->getOpacity(), 0);
             EXPECT_NE(g.scene().getMainMenuLayer(), nullptr);
         }},
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case, so that no open box, dimmed overlay or started level carries
        // over into the next one.
        Game game;
        c.reach(game);
        game.back();
        game.wait(0.4f);
        c.check(game);
    }
}

// Every question and notice, asked for while the options popup is open: its text, its buttons,
// and whether it closes the popup first.
TEST(DialogFlow, EachQuestionAndNoticeHasItsTextAndButtonsAndClosesTheOptionsWhereItShould) {
    struct Case {
        const char* name;
        std::function<void(MainScene&)> ask;
        const char* textKey;  // null: the text asked with, "Hello"
        bool cancelButton;
        // True only for the reset and leave questions. The other four boxes open with the options
        // popup still in place beneath them.
        bool closesOptions;
    };
    const Case cases[] = {
        {"reset", [](MainScene& s) { s.onShowResetProcessMessage(); }, "message_reset", true, true},
        {"quit", [](MainScene& s) { s.onShowQuitMessage(); }, "message_quit", true, false},
        {"leave the level", [](MainScene& s) { s.onShowExitMessage(); }, "message_exit", true, true},
        {"all clear", [](MainScene& s) { s.onShowAllClearMessage(); }, "message_clear_all", false, false},
        {"previous level", [](MainScene& s) { s.onShowPrevLevelMessage(); }, "message_clear_prevlevel", false,
         false},
        {"any text", [](MainScene& s) { s.onShowCustomMessage(std::string("Hello")); }, nullptr, false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Game game;
        game.toLevelList();
        game.tap(game.centreOf(game.scene().getMenuButton()));
        game.wait(0.4f);
        ASSERT_NE(game.scene().getGameMenuLayer(), nullptr);
        // Calls the scene's handler directly instead of posting a notification, so the table
        // covers what each handler builds and not how it is reached.
        c.ask(game.scene());
        game.wait(0.4f);
        MessageBoxLayer* box = game.scene().getMessageBoxLayer();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(game.boxText(), c.textKey ? Game::text(c.textKey) : "Hello");
        EXPECT_NE(box->getButton1(), nullptr);
        // Compared as two booleans, so the check works both ways: a question without its cancel
        // button fails, and so does a notice that has one.
        EXPECT_EQ(box->getButton2() != nullptr, c.cancelButton);
        EXPECT_EQ(game.scene().getGameMenuLayer() == nullptr, c.closesOptions);
        // Expected in the closing cases too. Closing the popup alone fades the overlay to 0, as
        // the back key test shows, so here the box that follows has to keep or restore the 150.
        EXPECT_EQ(game.scene().getOverlay()->getOpacity(), 150);
    }
}

TEST(DialogFlow, ConfirmedQuitEndsTheRun) {
    Game game;
    game.back();
    game.wait(0.4f);
    // Button 1 confirms and button 2 cancels wherever a box has both.
    game.answer(1);
    EXPECT_TRUE(game.engine().platform().endRequested());
}

// Goes through the question twice, first from the exit button and cancelled, then from the back
// key and confirmed, so both ways in and both answers are covered in one game.
TEST(DialogFlow, LeavingALevelAsksFirst) {
    Game game;
    game.startLevel(5);
    game.tap(game.centreOf(game.scene().getExitButton()));
    game.wait(0.4f);
    EXPECT_EQ(game.boxText(), Game::text("message_exit"));

    game.answer(2);  // cancel: the board stays as it was
    game.wait(0.4f);
    EXPECT_EQ(game.scene().getMessageBoxLayer(), nullptr);
    EXPECT_NE(game.scene().getPlayLayer(), nullptr);
    EXPECT_EQ(game.scene().getLevelLayer(), nullptr);
    EXPECT_EQ(game.scene().getOverlay()->getOpacity(), 0);

    game.back();
    game.wait(0.4f);
    game.answer(1);  // confirm: back to the level selection
    game.wait(0.4f);
    EXPECT_EQ(game.scene().getMessageBoxLayer(), nullptr);
    EXPECT_EQ(game.scene().getPlayLayer(), nullptr);
    EXPECT_EQ(game.scene().getHudLayer(), nullptr);
    ASSERT_NE(game.scene().getLevelLayer(), nullptr);
    EXPECT_TRUE(game.onScreen(game.scene().getMenuButton()));
    EXPECT_TRUE(game.onScreen(game.scene().getExitButton()));
}

TEST(DialogFlow, StartingALevelAfterAnUnclearedOneShowsTheNotice) {
    Game game;
    // With 4 saved, level 5 is the highest that may start. The test tries both sides of that
    // limit: 6 is refused with the notice, and 5 opens its board.
    game.levels().setSavedLevel(4);
    game.toLevelList();
    game.post(NotificationNames::kStartGame, 6);
    EXPECT_EQ(game.logged("Prev level is not yet complete."), 1);
    // Checked before any wait: the refusal is already decided here, and the board is never put up
    // behind the notice.
    EXPECT_EQ(game.scene().getPlayLayer(), nullptr);
    game.wait(0.4f);
    EXPECT_EQ(game.boxText(), Game::text("message_clear_prevlevel"));
    EXPECT_EQ(game.scene().getMessageBoxLayer()->getButton2(), nullptr) << "one button";
    game.answer(1);
    game.wait(0.4f);
    EXPECT_EQ(game.scene().getMessageBoxLayer(), nullptr);
    EXPECT_NE(game.scene().getLevelLayer(), nullptr) << "the selection stays";

    game.post(NotificationNames::kStartGame, 5);
    EXPECT_EQ(game.levels().getCurLevel(), 5);
    EXPECT_NE(game.scene().getPlayLayer(), nullptr);
}

TEST(DialogFlow, NextAfterTheLastLevelShowsTheAllClearNotice) {
    Game game;
    // This test and the next rely on 113 being the last level. If the level table changes in
    // length, the number has to change in both.
    game.clearLevel(113);
    MainScene& scene = game.scene();
    ClearLevelLayer* popup = scene.getClearLevelLayer();
    game.tap(game.centreOf(popup->getNextButton()));
    EXPECT_EQ(game.logged("all level cleared!!"), 1);
    // The current level stays at 113 and does not run on to 114.
    EXPECT_EQ(game.levels().getCurLevel(), 113);
    // The 0.4 s are split to catch the popup halfway. It is still alive after the first 0.2 s, so
    // its position can be read; after the second it is gone, and the popup pointer must not be
    // used any more.
    game.wait(0.2f);
    EXPECT_LT(popup->getPositionY(), 0.0f) << "slides out downwards";
    game.wait(0.2f);
    EXPECT_EQ(scene.getClearLevelLayer(), nullptr);
    EXPECT_EQ(game.boxText(), Game::text("message_clear_all"));

    // The back key closes the notice and leaves the cleared board, without popup or corner buttons.
    game.back();
    game.wait(0.4f);
    EXPECT_EQ(scene.getMessageBoxLayer(), nullptr);
    EXPECT_NE(scene.getPlayLayer(), nullptr);
    EXPECT_FALSE(game.onScreen(scene.getMenuButton()));
    EXPECT_FALSE(game.onScreen(scene.getExitButton()));
    game.back();
    game.wait(0.4f);
    EXPECT_EQ(game.boxText(), Game::text("message_exit")) << "a second back key asks to leave";
}

// The same notice answered by its button instead of the back key. The button leads on to the level
// selection, while the back key in the test before leaves the cleared board standing.
TEST(DialogFlow, AllClearNoticeLeadsToTheLevelSelection) {
    Game game;
    game.clearLevel(113);
    game.tap(game.centreOf(game.scene().getClearLevelLayer()->getNextButton()));
    game.wait(0.4f);
    game.answer(1);
    game.wait(0.4f);
    EXPECT_NE(game.scene().getLevelLayer(), nullptr);
    EXPECT_EQ(game.scene().getPlayLayer(), nullptr);
    EXPECT_EQ(game.scene().getMessageBoxLayer(), nullptr);
}

TEST(DialogFlow, ConfirmedResetReturnsToTheTitleAndTellsThePlayer) {
    Game game;
    game.startLevel(5);
    game.tap(game.centreOf(game.scene().getMenuButton()));
    game.wait(0.4f);
    game.post(NotificationNames::kShowResetconfirm);  // the options popup's reset entry
    game.wait(0.4f);
    EXPECT_EQ(game.boxText(), Game::text("message_reset"));
    EXPECT_EQ(game.scene().getGameMenuLayer(), nullptr) << "the options popup closed first";

    // The confirm callback removes its own box on the way; under the sanitizer this is checked.
    game.answer(1);
    // Read before any wait, so the closing notice must already have taken the question's place
    // within the answer. The same text is read again after 0.4 s, to show that the old box's
    // removal did not take the new one with it.
    EXPECT_EQ(game.boxText(), Game::text("message_reset_done"));
    game.wait(0.4f);
    MainScene& scene = game.scene();
    EXPECT_NE(scene.getMainMenuLayer(), nullptr);
    EXPECT_EQ(scene.getPlayLayer(), nullptr);
    EXPECT_EQ(scene.getHudLayer(), nullptr);
    EXPECT_EQ(scene.getLevelLayer(), nullptr);
    EXPECT_EQ(scene.getClearLevelLayer(), nullptr);
    EXPECT_EQ(game.boxText(), Game::text("message_reset_done"));
    EXPECT_TRUE(scene.getMessageBoxLayer()->getDisplay());
    // The fallback of -1 tells a stored 0 from a missing entry: the reset has to write 0, not just
    // erase the key.
    EXPECT_EQ(game.engine().settings().getInt(GameConstants::kKeySavedLevel, -1), 0);
    EXPECT_EQ(game.levels().getCurLevel(), 0);
    EXPECT_TRUE(game.onScreen(scene.getMenuButton()));
    EXPECT_FALSE(game.onScreen(scene.getExitButton()));

    game.answer(1);
    game.wait(0.4f);
    EXPECT_EQ(scene.getMessageBoxLayer(), nullptr);
    game.toLevelList();
    // With 0 saved, the limit is level 1, so 2 brings up the notice. That box is answered and
    // given time to leave before level 1 is tried.
    game.post(NotificationNames::kStartGame, 2);
    EXPECT_EQ(scene.getPlayLayer(), nullptr) << "only level 1 can be started now";
    game.wait(0.4f);
    game.answer(1);
    game.wait(0.4f);
    game.post(NotificationNames::kStartGame, 1);
    EXPECT_NE(scene.getPlayLayer(), nullptr);
}

TEST(DialogFlow, CancelledResetChangesNothing) {
    Game game;
    game.startLevel(5);
    // Posted with no options popup open, so the question must also work when there is nothing to
    // close first.
    game.post(NotificationNames::kShowResetconfirm);
    game.wait(0.4f);
    EXPECT_EQ(game.scene().getOverlay()->getOpacity(), 150);
    game.answer(2);
    game.wait(0.4f);
    EXPECT_EQ(game.scene().getMessageBoxLayer(), nullptr);
    EXPECT_EQ(game.scene().getOverlay()->getOpacity(), 0) << "the overlay faded out";
    EXPECT_NE(game.scene().getPlayLayer(), nullptr);
    // Level 5 is being played but not cleared, so the saved level is still 4, one below the
    // current one. A reset would have turned both into 0.
    EXPECT_EQ(game.engine().settings().getInt(GameConstants::kKeySavedLevel, -1), 4);
    EXPECT_EQ(game.levels().getCurLevel(), 5);
}

TEST(DialogFlow, BoxReplacedWhileSlidingOutNeverRemovesItsSuccessor) {
    Game game;
    game.back();
    game.wait(0.4f);
    game.back();  // the quit question starts to slide out
    // Only 0.1 s, so the first box is still on its way out when the new text arrives. The 0.6 s
    // afterwards outlast that slide, so a late removal would show up as a missing box.
    game.wait(0.1f);
    game.post(NotificationNames::kShowCustommessage, std::string("Hello"));
    game.wait(0.6f);
    ASSERT_NE(game.scene().getMessageBoxLayer(), nullptr);
    EXPECT_EQ(game.boxText(), "Hello");
    EXPECT_TRUE(game.scene().getMessageBoxLayer()->getDisplay());
    // The first box's closing would fade the overlay to 0; the successor needs it at 150.
    EXPECT_EQ(game.scene().getOverlay()->getOpacity(), 150);
}

TEST(DialogFlow, HandlersWithoutTheirObjectDoNothing) {
    Game game;
    game.toLevelList();
    // Posts each of these names without the object its handler expects. From the level selection,
    // none of them may open a box, a board or a popup.
    for (const char* name : {NotificationNames::kStartGame, NotificationNames::kClearLevel, NotificationNames::kClearLevelDone, NotificationNames::kShowTutorial,
                             NotificationNames::kShowCustommessage})
        game.post(name);
    game.post(NotificationNames::kShowCustommessage, 3);  // an integer is no text
    game.wait(0.4f);
    MainScene& scene = game.scene();
    EXPECT_EQ(scene.getMessageBoxLayer(), nullptr);
    EXPECT_EQ(scene.getPlayLayer(), nullptr);
    EXPECT_EQ(scene.getClearLevelLayer(), nullptr);
    // Getting the fallback of -1 back means that no saved level was ever written, so the clear
    // notifications without an object recorded no progress.
    EXPECT_EQ(game.engine().settings().getInt(GameConstants::kKeySavedLevel, -1), -1);
    EXPECT_TRUE(game.onScreen(scene.getMenuButton()));
}

}  // namespace
