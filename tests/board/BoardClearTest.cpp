// Clearing a level: level 1 played through the board's touch calls from the shuffle to the end of
// the fly-out, and the parts of the clear sequence other levels show.
#include <algorithm>

#include "ActorNode.h"
#include "BoardTestSupport.h"
#include "eng/Shader.h"
#include "NotificationNames.h"

namespace board_test {
namespace {

// Starts the clear either by dragging the last piece home or by calling clearLevel() on a solved
// board, then steps the engine and checks what the board shows, plays and posts. The fixture's
// watchClear() samples after every frame and collects landings and notifications with their times,
// which the tests compare with a walk of 0.3 s per step. Its clock and lists carry on from call to
// call, so times count from the clear only if watching begins right after it. Tests that need no
// landing times use run() instead.
struct Landing {
    SlotCoord slot;
    float time;
    float frameX;  // left edge of the actor's frame: 0 is the frame facing down
};

class BoardClearTest : public BoardTest {
protected:
    // Runs frame by frame for `seconds`, noting every landing of the actor (its slot changes when
    // it lands) and when NotificationNames::kClearLevelDone arrives.
    void watchClear(float seconds) {
        const ActorNode* actor = board->getActorNode();
        SlotCoord last = actor ? SlotCoord{actor->getSlotX(), actor->getSlotY()} : SlotCoord{};
        // Rounds down to whole frames, so a remainder shorter than kFrame is not run.
        const int frames = static_cast<int>(seconds / kFrame);
        for (int frame = 1; frame <= frames; ++frame) {
            eng::Engine::get().advance(kFrame);
            clock += kFrame;
            // A landing shows as a rise in the total of the three jump sounds; which of them
            // played does not matter. The total heard so far is a member, so a second call does
            // not count old jumps again.
            const int jumpSounds = soundCount(AudioManager::SOUND_JUMP1) + soundCount(AudioManager::SOUND_JUMP2) +
                                   soundCount(AudioManager::SOUND_JUMP3);
            if (jumpSounds > jumpsHeard) {
                actor = board->getActorNode();
                const SlotCoord slot{actor->getSlotX(), actor->getSlotY()};
                const eng::Sprite* sprite = actor->getBaseSprite();
                // An actor without a sprite gets -1, which cannot pass for the frame at 0.
                landings.push_back({slot, clock, sprite ? sprite->getTextureRect().origin.x : -1.0f});
                last = slot;
                jumpsHeard = jumpSounds;
            }
            for (const auto& note : posted()) {
                notes.push_back(note);
                // The time is that of the frame's end, so it can be late by up to one frame.
                if (note.first == NotificationNames::kClearLevelDone) doneAt = clock;
            }
        }
    }

    // Builds the level solved in place and completes it through the board's own drop handling.
    void clearSolvedLevel(int level) {
        // A failed assertion leaves only this helper, not the test that called it. No drag takes
        // place here, so the drop's sounds are not part of what these tests see.
        playableBoard(level);
        putHome();
        ASSERT_TRUE(board->isConnected());
        board->clearLevel();
    }

    std::vector<Landing> landings;
    std::vector<std::pair<std::string, int>> notes;
    // Seconds stepped by watchClear() alone; run() does not move it.
    float clock = 0.0f;
    // Stays negative until the notice arrives, so a test can tell "never" from a time.
    float doneAt = -1.0f;
    int jumpsHeard = 0;
};

TEST_F(BoardClearTest, LevelOnePlayedFromTheShuffleToTheEndOfTheFlyOut) {
    makeBoard(1);
    // The shuffle took group 2 away as a whole: its lowest piece sits on the band's line.
    const TileNode* lowest = board->getGroupDefaultTile(2);
    EXPECT_NEAR(lowest->getPositionY(), 14 * kH, 1e-3f);
    for (const auto& tile : board->getMovableTiles()) EXPECT_TRUE(tile->getMoving());

    board->showTiles();
    run(1.6f);
    EXPECT_EQ(posted(), (std::vector<std::pair<std::string, int>>{{NotificationNames::kNextLevelDone, -1}}));
    // Drops the records of the opening, so the exact lists below hold only what the drag causes.
    forgetRecords();

    ASSERT_TRUE(dragTileToSlot(tileAt(5, 15), 5, 15));
    const std::string pickup = AudioManager::pathForSound(AudioManager::SOUND_PICKUP);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{pickup, pickup, pickup, pickup,
                                                        AudioManager::pathForSound(AudioManager::SOUND_DROP),
                                                        AudioManager::pathForSound(AudioManager::SOUND_PATHSUCCESS)}));
    EXPECT_EQ(posted(), (std::vector<std::pair<std::string, int>>{{NotificationNames::kClearLevel, 1}}));
    EXPECT_TRUE(board->isClearedLevel());
    EXPECT_EQ(slotsOf(board->getOrderedTileList()),
              (std::vector<SlotCoord>{{3, 19}, {4, 18}, {4, 17}, {5, 16}, {5, 15}, {6, 14}}));
    EXPECT_FALSE(board->touchBegin(toParent(*grabPoint(tileAt(5, 16))))) << "a drag started after the clear";

    watchClear(6.0f);
    // One landing fewer than the path has tiles: the actor sets out from (3, 19), the path's first
    // slot.
    const std::vector<SlotCoord> expected = {{4, 18}, {4, 17}, {5, 16}, {5, 15}, {6, 14}};
    ASSERT_EQ(landings.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "landing " << i);
        EXPECT_EQ(landings[i].slot, expected[i]);
        // The five landings are due at 0.3, 0.6, 0.9, 1.2 and 1.5 s; the tolerance absorbs the
        // rounding to whole frames.
        EXPECT_NEAR(landings[i].time, 0.3f * static_cast<float>(i + 1), 2.5f * kFrame);
        EXPECT_EQ(landings[i].frameX, 0.0f) << "every step home goes down";
    }
    EXPECT_EQ(soundCount(AudioManager::SOUND_ARRIVED), 1);
    // Three hops of 1.0 s on arrival, then the fly-out, and the notice 2.5 s after it started.
    ASSERT_GT(doneAt, 0.0f);
    // With the last landing at 1.5 s the notice is due at about 5.0 s, inside the 6 s watched.
    EXPECT_NEAR(doneAt - landings.back().time, 1.0f + 2.5f, 2.5f * kFrame);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), std::make_pair(std::string(NotificationNames::kClearLevelDone), 1)), 1);
    EXPECT_TRUE(board->getAllTiles().empty());
    EXPECT_TRUE(board->getPointTiles().empty());
    EXPECT_TRUE(board->getMovableTiles().empty());
    EXPECT_EQ(board->getActorNode(), nullptr);
    const auto& outlines = board->getOutlineTiles();
    for (const auto& child : board->getChildren()) {
        EXPECT_STRNE(child->typeName(), "ActorNode");
        if (std::string(child->typeName()) == "TileNode") {
            // Outlines are TileNodes too and outlive the clear, so the type alone does not give
            // away a leftover tile; the node is looked up among the outlines by address.
            const bool isOutline = std::any_of(outlines.begin(), outlines.end(),
                                               [&](const auto& outline) { return outline.get() == child.get(); });
            EXPECT_TRUE(isOutline) << "a tile stayed";
        }
    }
}

TEST_F(BoardClearTest, CompletingDropFadesTheOutlinesAndLightsTheEndPointAtOnce) {
    playableBoard(1);
    run(0.25f);
    ASSERT_TRUE(dragTileToSlot(tileAt(5, 15), 5, 15));
    // The walk starts on this tile, so on this level no landing would light it; the drop has to do
    // so.
    const eng::Sprite* endPicture = tileAt(3, 19)->getBaseSprite();
    EXPECT_EQ(endPicture->getColor(), (eng::Color3{100, 100, 100}));
    EXPECT_NE(endPicture->getProgramState(), nullptr);
    run(0.25f);
    for (const auto& outline : board->getOutlineTiles()) {
        EXPECT_EQ(outline->getBaseSprite()->getOpacity(), 0);
        EXPECT_EQ(outline->getOverlaySprite()->getOpacity(), 0);
    }
}

TEST_F(BoardClearTest, EveryLandingLightsItsTile) {
    clearSolvedLevel(1);
    // Long enough for the fifth landing at 1.5 s, but short of the fly-out at about 2.5 s, after
    // which the list of tiles is empty.
    watchClear(1.6f);
    for (const auto& tile : board->getAllTiles()) {
        const eng::Sprite* picture = tile->getBaseSprite();
        EXPECT_EQ(picture->getColor(), (eng::Color3{100, 100, 100})) << "tile " << tile->getIndex();
        ASSERT_NE(picture->getProgramState(), nullptr);
        const std::vector<float> shift = picture->getProgramState()->getUniform("u_color");
        ASSERT_EQ(shift.size(), 3u);
        EXPECT_GT(shift[0], 0.0f);
    }
}

TEST_F(BoardClearTest, LandingOnARaisedPieceLightsThePieceBelowIt) {
    clearSolvedLevel(31);
    const TileNode* below = tileAt(2, 17);
    ASSERT_EQ(below->getTileFloor(), 1);
    // Without this the test would prove nothing: a tile on the path is lit by its own landing,
    // whatever happens to pieces lying below others.
    const auto& path = board->getOrderedTileList();
    ASSERT_TRUE(std::none_of(path.begin(), path.end(), [&](const auto& tile) { return tile.get() == below; }))
        << "(2, 17) is covered and not walked";
    watchClear(0.3f * static_cast<float>(path.size()));
    EXPECT_EQ(below->getBaseSprite()->getColor(), (eng::Color3{100, 100, 100}));
}

TEST_F(BoardClearTest, LoopLevelLandsOnTheLoopPointAgainAtTheEnd) {
    clearSolvedLevel(2);
    // This is 5.3 s: the 16th landing is due at 4.8 s and a 17th would fall at 5.1 s, so the exact
    // count also shows that the walk ends there.
    watchClear(0.3f * 17 + 0.2f);
    ASSERT_EQ(landings.size(), 16u);
    EXPECT_EQ(landings.back().slot, (SlotCoord{4, 17}));
}

TEST_F(BoardClearTest, BeginPointsOffThePathFadeOut) {
    clearSolvedLevel(3);
    run(1.55f);
    // Both sides are read at the same moment: two tiles are gone while two others are still
    // opaque, so the fade picks its tiles and does not dim the whole board.
    EXPECT_EQ(tileAt(1, 17)->getBaseSprite()->getOpacity(), 0);
    EXPECT_EQ(tileAt(2, 17)->getBaseSprite()->getOpacity(), 0);
    EXPECT_EQ(tileAt(2, 16)->getBaseSprite()->getOpacity(), 255);
    EXPECT_EQ(tileAt(7, 15)->getBaseSprite()->getOpacity(), 255);
}

TEST_F(BoardClearTest, ClearWithoutAnEndPointAnnouncesItAndStops) {
    // Nothing can solve this board; the clear is started by hand.
    makeBoard(addLevel(LevelData::LEVEL_NORMAL, {20010614, 82020515, 82020516}));
    board->showTiles();
    run(1.6f);
    forgetRecords();
    EXPECT_EQ(board->getActorNode(), nullptr);
    board->clearLevel();
    EXPECT_TRUE(board->isClearedLevel());
    // Longer than the whole sequence takes on level 1, about 5 s, so a kClearLevelDone still to
    // come would have shown up in the list below.
    run(6.0f);
    EXPECT_EQ(posted(), (std::vector<std::pair<std::string, int>>{{NotificationNames::kClearLevel, board->getLevelData()->getLevel()}}));
    EXPECT_EQ(board->getAllTiles().size(), 3u);
}

// The scene controller saves the progress when it hears of the clear, and may replace the board:
// the drop has to be over by then, the board being gone the moment the handler returns.
TEST_F(BoardClearTest, HandlerOfTheClearMayLetGoOfTheBoardThatIsStillDropping) {
    playableBoard(1);
    bool heard = false;
    eng::Notifications& centre = eng::Engine::get().notifications();
    // The handler captures the local flag by reference, so it has to be removed before the test
    // returns.
    centre.addObserver(this, NotificationNames::kClearLevel, [&](const eng::NoteObject&) {
        heard = true;
        EXPECT_TRUE(board->isClearedLevel());
        EXPECT_EQ(board->getPickedGroup(), 0) << "the drop was not over";
        EXPECT_EQ(soundCount(AudioManager::SOUND_PATHSUCCESS), 1);
        // Takes the board out of the scene and gives up the test's own handle while the drag call
        // is still on the stack.
        board->removeFromParent(true);
        board.reset();
    });
    ASSERT_TRUE(dragTileToSlot(tileAt(5, 15), 5, 15));
    centre.removeAllObservers(this);
    EXPECT_TRUE(heard);
    EXPECT_EQ(board, nullptr);
    // Gives anything still scheduled for the old board time to run; the only notice may be the one
    // from the drop.
    run(6.0f);
    EXPECT_EQ(posted(), (std::vector<std::pair<std::string, int>>{{NotificationNames::kClearLevel, 1}}));
}

TEST_F(BoardClearTest, BoardLetGoDuringTheClearStopsCleanly) {
    clearSolvedLevel(1);
    // At 2.0 s the actor has landed for the last time and is still hopping, so the board goes in
    // the middle of the sequence. The 5 s that follow reach past the time the final notice would
    // be due.
    watchClear(2.0f);
    board->removeFromParent(true);
    board.reset();
    run(5.0f);
    EXPECT_TRUE(posted().empty());
}

}  // namespace
}  // namespace board_test
