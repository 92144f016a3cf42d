// Building a level's board: spawning with hint outlines, the shuffle into the band, static end
// groups, missing data, the fly-in and the moment the board opens for touches, the actor's entrance.
#include <algorithm>

#include "ActorNode.h"
#include "BoardTestSupport.h"
#include "eng/Shader.h"
#include "NotificationNames.h"

namespace board_test {
namespace {

// Builds boards with makeBoard and reads their state at each stage of setup. After makeBoard the
// tiles exist, are hidden, and the groups that may move already lie in the band; showTiles then
// starts the flights, and the landings bring the actor and open the board. Time passes when a test
// advances the engine, through run or directly, so a test can stop between two stages and look. A
// random seed has to be set before makeBoard, because the shuffle draws its numbers there, ahead
// of the flights.
class BoardSetupTest : public BoardTest {};

// The position of a code in the level data becomes the tile's index, so index 0 is the begin point
// and index 5 the end point. The two point tiles and the four movable ones together make up the
// six.
TEST_F(BoardSetupTest, LevelOneSpawnsItsTilesInLevelOrderAndLocked) {
    makeBoard(1);
    ASSERT_EQ(board->getAllTiles().size(), 6u);
    EXPECT_EQ(board->getPointTiles().size(), 2u);
    EXPECT_EQ(board->getMovableTiles().size(), 4u);
    const SlotCoord home[] = {{6, 14}, {5, 15}, {5, 16}, {4, 17}, {4, 18}, {3, 19}};
    for (int i = 0; i < 6; ++i) {
        const TileNode* tile = board->getAllTiles()[static_cast<size_t>(i)].get();
        EXPECT_EQ(tile->getIndex(), i);
        EXPECT_EQ((SlotCoord{tile->getSlotX(), tile->getSlotY()}), home[i]);
        EXPECT_FALSE(tile->isVisible());
        EXPECT_EQ(tile->getBaseZorder(), 1000);
        // The draw order falls as the slot's y rises: the begin point at y 14 gets 1028 and the
        // end point at y 19 gets 1023, so a lower tile covers the one behind it.
        EXPECT_EQ(tile->getLocalZOrder(), 1000 + 42 - home[i].y);
        EXPECT_EQ(tile->getContentSize(), board->getTileSize());
    }
    // Group points are the begin point and the joint next to it; tile 2 is a plain piece in the
    // middle of its group, which the path cannot enter.
    EXPECT_TRUE(board->getAllTiles()[0]->getGroupPoint());
    EXPECT_TRUE(board->getAllTiles()[1]->getGroupPoint());
    EXPECT_FALSE(board->getAllTiles()[2]->getGroupPoint());
    EXPECT_TRUE(board->isClearedLevel());
    EXPECT_TRUE(board->isBoardLocked());
    // The touch aims at a movable piece, so a refusal here comes from the state of the board
    // before its reveal and not from a miss on a fixed point.
    EXPECT_FALSE(board->touchBegin(toParent(board->getAllTiles()[1]->getPosition() + eng::Vec2(0, kH / 4))));
}

// A group has to be moved by one common offset. If its pieces were placed one by one, the group
// could no longer fit its home slots, and the level could not be solved.
TEST_F(BoardSetupTest, ShuffleMovesEachGroupAsAWholeIntoTheBand) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        eng::seedRandom(seed);
        makeBoard(3);
        for (int group = 2; group <= 4; ++group) {
            const std::vector<TileNode*> tiles = groupTiles(group);
            ASSERT_FALSE(tiles.empty());
            const TileNode* lowest = board->getGroupDefaultTile(group);
            // The group's default tile is the one placed in the band: its y is exactly 14 tile
            // heights and its x lies from 2 up to, but not including, 8 tile widths. The other
            // pieces follow from it and may lie outside that range.
            EXPECT_NEAR(lowest->getPositionY(), 14 * kH, 1e-3f);
            EXPECT_GE(lowest->getPositionX(), 2 * kW);
            EXPECT_LT(lowest->getPositionX(), 8 * kW);
            // The shuffle changes a tile's position but leaves its slot numbers at the home slot,
            // so position minus slot centre is the distance the tile was moved.
            const eng::Vec2 offset = lowest->getPosition() - slotCentre(lowest->getSlotX(), lowest->getSlotY());
            for (const TileNode* tile : tiles) {
                const eng::Vec2 moved = tile->getPosition() - slotCentre(tile->getSlotX(), tile->getSlotY());
                EXPECT_NEAR(moved.x, offset.x, 1e-3f) << "group " << group << " lost its shape";
                EXPECT_NEAR(moved.y, offset.y, 1e-3f) << "group " << group << " lost its shape";
                // The moving flag marks a piece that has not settled in a slot; the path check
                // fails while such a piece exists.
                EXPECT_TRUE(tile->getMoving());
            }
        }
        // Begin and end points are fixed: they stay exactly on their slot centres and are never
        // marked as moving.
        for (const auto& point : board->getPointTiles()) {
            EXPECT_EQ(point->getPosition(), slotCentre(point->getSlotX(), point->getSlotY()));
            EXPECT_FALSE(point->getMoving());
        }
    }
}

TEST_F(BoardSetupTest, HintOutlinesOnTheFirstThreeLevelsOnly) {
    struct Case { int level; size_t outlines; };
    // One outline belongs to each movable piece: level 2 has 16 tiles, one of them the loop point,
    // which leaves 15. Level 4 is the first level without hints.
    const Case cases[] = {{1, 4}, {2, 15}, {3, 10}, {4, 0}, {6, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        makeBoard(c.level);
        ASSERT_EQ(board->getOutlineTiles().size(), c.outlines);
        for (const auto& outline : board->getOutlineTiles()) {
            EXPECT_EQ(outline->getTileType(), TileKinds::TILE_HINT);
            EXPECT_FALSE(outline->getMoving());
            EXPECT_TRUE(outline->isVisible());
            // An outline counts as visible from the start but is fully transparent, so its opacity
            // and not its visible flag decides when the player sees it.
            EXPECT_EQ(outline->getBaseSprite()->getOpacity(), 0);
            EXPECT_EQ(outline->getPosition(), slotCentre(outline->getSlotX(), outline->getSlotY()));
            // Outline and piece share the same slot numbers. The lookup must return the piece,
            // since the path check would otherwise walk over outlines and find the level solved
            // before anything was placed.
            const TileNode* piece = board->getTileNode(outline->getSlotX(), outline->getSlotY());
            ASSERT_NE(piece, nullptr);
            EXPECT_NE(piece, outline.get()) << "an outline is found by the board's lookups";
            EXPECT_EQ(outline->getLocalZOrder(), piece->getLocalZOrder());
            EXPECT_EQ(outline->getColorType(), piece->getColorType());
        }
    }
}

TEST_F(BoardSetupTest, OutlinesAppearWhenTheRevealEnds) {
    playableBoard(1);
    // The extra quarter of a second lets the outlines fade in to their final opacity, which is 150
    // for the base picture and the full 255 for the overlay.
    run(0.25f);
    for (const auto& outline : board->getOutlineTiles()) {
        EXPECT_EQ(outline->getBaseSprite()->getOpacity(), 150);
        EXPECT_EQ(outline->getOverlaySprite()->getOpacity(), 255);
        EXPECT_EQ(outline->getPosition(), slotCentre(outline->getSlotX(), outline->getSlotY())) << "an outline flew";
    }
}

TEST_F(BoardSetupTest, EndGroupOfSixIsStaticDarkenedAndNeitherShuffledNorLifted) {
    makeBoard(addLevel(LevelData::LEVEL_NORMAL, kStaticSixLevel));
    // The static group is already solved: it is not marked as moving and sits on its slot centres,
    // while groups 2 to 5 of the same level are shuffled as usual.
    for (const TileNode* tile : groupTiles(6)) {
        EXPECT_FALSE(tile->getMoving());
        EXPECT_EQ(tile->getPosition(), slotCentre(tile->getSlotX(), tile->getSlotY()));
    }
    for (int group = 2; group <= 5; ++group) {
        for (const TileNode* tile : groupTiles(group)) EXPECT_TRUE(tile->getMoving()) << "group " << group;
    }
    board->showTiles();
    // Flights end after 1.5 s at the latest, so at 2.05 s the lock no longer explains a refused
    // touch; the tile itself must be one that cannot be lifted. The darkening has reached its full
    // amount by then too.
    run(2.05f);
    for (const TileNode* tile : groupTiles(6)) {
        // A sprite without a colour shift has no program state, so this must hold before the
        // uniform is read through the pointer. The third component carries the change, and the
        // value must be the whole -0.3.
        ASSERT_NE(tile->getBaseSprite()->getProgramState(), nullptr);
        const std::vector<float> shift = tile->getBaseSprite()->getProgramState()->getUniform("u_color");
        ASSERT_EQ(shift.size(), 3u);
        EXPECT_FLOAT_EQ(shift[2], -0.3f);
        EXPECT_FALSE(board->touchBegin(toParent(tile->getPosition() + eng::Vec2(0, kH / 4))));
    }
    // Group 5 serves as the contrast: no state at all means that the darkening was not applied to
    // groups that can be moved.
    for (const TileNode* tile : groupTiles(5)) EXPECT_EQ(tile->getBaseSprite()->getProgramState(), nullptr);
}

// Five is the largest end group without a static group; the level with six above is the other side
// of that limit. Darkening would show as an action running on the base sprite, so a count of zero
// rules it out.
TEST_F(BoardSetupTest, EndGroupOfFiveShufflesEveryGroupAndDarkensNone) {
    makeBoard(addLevel(LevelData::LEVEL_NORMAL, kFiveGroupLevel));
    for (const auto& tile : board->getMovableTiles()) {
        EXPECT_TRUE(tile->getMoving());
        EXPECT_EQ(tile->getBaseSprite()->getNumberOfRunningActions(), 0);
    }
}

TEST_F(BoardSetupTest, MissingLevelDataLeavesAnEmptyLockedBoard) {
    // The level table ends at 113, so 999 has no data. The grid does not depend on level data and
    // is still built in full.
    makeBoard(999);
    EXPECT_EQ(logLinesEqualTo("could not found level data : 999"), 1);
    EXPECT_TRUE(board->getAllTiles().empty());
    EXPECT_EQ(board->getGridNodes().size(), 399u);
    board->showTiles();
    // With no tiles there is no landing, and the landings are what open the board. It therefore
    // stays locked for good, with no actor and no notification, even long after the flights would
    // have ended.
    run(2.0f);
    EXPECT_TRUE(board->isBoardLocked());
    EXPECT_TRUE(board->isClearedLevel());
    EXPECT_EQ(board->getActorNode(), nullptr);
    EXPECT_TRUE(posted().empty());
    EXPECT_FALSE(board->touchBegin(toParent(slotCentre(5, 15))));
    EXPECT_FALSE(board->isConnected());
}

TEST_F(BoardSetupTest, GroupWithoutPiecesStopsTheShuffle) {
    // End group 3 but no piece of group 2: the shuffle gives up before group 3.
    makeBoard(addLevel(LevelData::LEVEL_NORMAL, {20010614, 83030515, 83030516, 30010417}));
    // Groups are shuffled in rising order from 2, and the first one without a default tile ends
    // the loop. Group 3 therefore keeps its home position and is not marked as moving, although
    // its own pieces are there.
    EXPECT_EQ(logLinesEqualTo("could not found default tile : 2"), 1);
    for (const TileNode* tile : groupTiles(3)) {
        EXPECT_FALSE(tile->getMoving());
        EXPECT_EQ(tile->getPosition(), slotCentre(tile->getSlotX(), tile->getSlotY()));
    }
}

TEST_F(BoardSetupTest, TilesFlyInFromBelowTheScreen) {
    makeBoard(3);
    std::vector<eng::Vec2> targets;
    // The positions after the shuffle are copied first, because showTiles moves each tile away
    // from its place at once and the flight must bring it back to exactly this point.
    for (const auto& tile : board->getAllTiles()) targets.push_back(tile->getPosition());
    const float visibleHeight = eng::Engine::get().view().getVisibleSize().height;
    board->showTiles();
    for (size_t i = 0; i < targets.size(); ++i) {
        const TileNode* tile = board->getAllTiles()[i].get();
        EXPECT_TRUE(tile->isVisible());
        EXPECT_EQ(tile->getPosition(), targets[i] - eng::Vec2(0, visibleHeight));
    }
    // Flights take between 1 and 1.5 s. Just before 1 s every tile must still have its one action
    // running, and 0.54 s later, at 1.52 s, none may be left.
    run(0.98f);
    for (const auto& tile : board->getAllTiles()) EXPECT_EQ(tile->getNumberOfRunningActions(), 1) << "landed before 1 s";
    run(0.54f);
    for (size_t i = 0; i < targets.size(); ++i) {
        const TileNode* tile = board->getAllTiles()[i].get();
        EXPECT_EQ(tile->getNumberOfRunningActions(), 0) << "still flying after 1.5 s";
        EXPECT_EQ(tile->getPosition(), targets[i]);
    }
}

TEST_F(BoardSetupTest, BoardOpensWhenEveryTileHasLandedAndTheEndPointBringsTheActor) {
    // Level 2 starts with its loop point, so with most seeds the actor comes while other tiles
    // still fly. The flights take random times, so the last tile in level order is seldom the
    // last to land: until every tile has, no piece may be lifted, or its group would be torn.
    bool actorSeenWhileLocked = false;
    bool lastInOrderLandedFirst = false;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        eng::seedRandom(seed);
        makeBoard(2);
        const TileNode* loop = board->getAllTiles().front().get();
        const TileNode* lastInOrder = board->getAllTiles().back().get();
        board->showTiles();
        int nextLevelDone = 0;
        for (int frame = 0; frame < 100; ++frame) {
            eng::Engine::get().advance(kFrame);
            const auto& tiles = board->getAllTiles();
            const bool allLanded = std::all_of(tiles.begin(), tiles.end(),
                                               [](const auto& t) { return t->getNumberOfRunningActions() == 0; });
            // The actor depends on the loop point alone. Comparing both conditions in every frame
            // catches an actor that comes a frame early or late, not just one that never comes.
            ASSERT_EQ(board->getActorNode() != nullptr, loop->getNumberOfRunningActions() == 0) << "frame " << frame;
            ASSERT_EQ(board->isBoardLocked(), !allLanded) << "frame " << frame;
            ASSERT_EQ(board->isClearedLevel(), !allLanded) << "frame " << frame;
            // The count adds up over the frames and must stay at 1 after the last landing, so this
            // relies on posted handing out each notification once.
            for (const auto& note : posted()) nextLevelDone += note.first == NotificationNames::kNextLevelDone;
            ASSERT_EQ(nextLevelDone, allLanded ? 1 : 0) << "frame " << frame;
            if (!allLanded) {
                // Records that the seed produced the telling order. A board that opened when the
                // last tile in level order landed would pass without it.
                lastInOrderLandedFirst = lastInOrderLandedFirst || lastInOrder->getNumberOfRunningActions() == 0;
                // A piece that has landed while another of its group still flies.
                for (const auto& tile : board->getMovableTiles()) {
                    if (tile->getNumberOfRunningActions() > 0) continue;
                    ASSERT_FALSE(board->touchBegin(toParent(tile->getPosition() + eng::Vec2(kW / 8, kH / 4))))
                        << "frame " << frame << ": tile " << tile->getIndex() << " was lifted";
                }
            }
            actorSeenWhileLocked = actorSeenWhileLocked || (board->getActorNode() && !allLanded);
        }
    }
    // These two checks guard the test itself: if no seed produced the overlapping cases, the
    // checks inside the loop would pass without having tried them.
    EXPECT_TRUE(actorSeenWhileLocked);
    EXPECT_TRUE(lastInOrderLandedFirst) << "no seed shows the last tile in level order landing early";
}

TEST_F(BoardSetupTest, ActorPopsUpOnTheEndPoint) {
    makeBoard(1);
    board->showTiles();
    // 1.55 s lies just past the longest flight, so the end point has landed and the actor exists,
    // though its entrance is not finished; scale and position are checked 0.55 s later.
    run(1.55f);
    const ActorNode* actor = board->getActorNode();
    ASSERT_NE(actor, nullptr);
    const TileNode* end = board->getEndTileNode();
    EXPECT_EQ(actor->getParent(), board.get());
    EXPECT_EQ(actor->getLocalZOrder(), 10000);
    EXPECT_EQ(actor->getContentSize(), board->getTileSize());
    EXPECT_EQ(actor->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(actor->getSlotX(), end->getSlotX());
    EXPECT_EQ(actor->getSlotY(), end->getSlotY());
    EXPECT_EQ(actor->getDirType(), DIR_DOWN);
    EXPECT_EQ(actor->getBaseSprite()->getFileName(), "actor_01.png");
    run(0.55f);
    EXPECT_NEAR(actor->getScale(), 1.0f, 1e-4f);
    EXPECT_EQ(actor->getPosition(), end->getPosition());
}

TEST_F(BoardSetupTest, ActorTypeComesFromTheSettings) {
    // The actor's type is read from the settings under this key, whatever its name suggests. Type
    // 5 leads to the file name actor_05.png.
    eng::Engine::get().settings().setInt("TILE_HEIGHT", 5);
    makeBoard(1);
    board->showTiles();
    run(1.6f);
    ASSERT_NE(board->getActorNode(), nullptr);
    EXPECT_EQ(board->getActorNode()->getActorType(), 5);
    // The stand-ins have no picture for type 5: the default actor's is shown.
    ASSERT_NE(board->getActorNode()->getBaseSprite(), nullptr);
    // A missing picture changes only what is shown: the type stays 5, the log names the missing
    // file, and the sprite falls back to the picture of type 1.
    EXPECT_EQ(board->getActorNode()->getBaseSprite()->getFileName(), "actor_01.png");
    EXPECT_TRUE(logContains("could not found frame file : actor_05.png"));
}

TEST_F(BoardSetupTest, GuideSpansTheBoardWidthBehindEveryTile) {
    makeBoard(1);
    const eng::Sprite* guide = board->getGuideNode();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getFileName(), "grid_guide.png");
    // Order 0 lies below the tiles, whose orders start from a base of 1000. The guide is fully
    // transparent until it is needed.
    EXPECT_EQ(guide->getLocalZOrder(), 0);
    EXPECT_EQ(guide->getOpacity(), 0);
    EXPECT_EQ(guide->getAnchorPoint(), eng::Vec2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(guide->getScale(), kBoardWidth / 64.0f);  // the stand-in guide is 64 wide
}

TEST_F(BoardSetupTest, TutorialPositions) {
    makeBoard(1);
    // The tutorial leads from where the third tile lies now, in the band, to the centre of its
    // home slot. The check that both differ makes sure that the shuffle really moved it.
    EXPECT_EQ(board->getTutBeginPos(), board->getAllTiles()[2]->getPosition());
    EXPECT_NE(board->getTutBeginPos(), slotCentre(5, 16));
    EXPECT_EQ(board->getTutEndPos(), slotCentre(5, 16));
    makeBoard(addLevel(LevelData::LEVEL_NORMAL, {20010614, 83030515, 83030516, 30010417}));
    // The third tile of this level also has slot (5, 16) but belongs to group 3. With group 2
    // empty, the start falls back to the zero vector.
    EXPECT_EQ(board->getTutBeginPos(), eng::Vec2());
}

TEST_F(BoardSetupTest, DumpCarriesTheBoardState) {
    playableBoard(1);
    FieldRecorder fields;
    board->describe(fields);
    EXPECT_STREQ(board->typeName(), "GroundNode");
    EXPECT_EQ(fields.ints["level"], 1);
    EXPECT_EQ(fields.ints["pickedGroup"], 0);
    EXPECT_FALSE(fields.flags["clearedLevel"]);
    EXPECT_FALSE(fields.flags["boardLocked"]);
    // The ordered list is filled by a successful isConnected and not by the reveal, so it is empty
    // in the first dump. The second dump lists tile indices in path order, which on level 1 equals
    // the level order.
    EXPECT_TRUE(fields.lists["orderedTiles"].empty());
    putHome();
    ASSERT_TRUE(board->isConnected());
    board->describe(fields);
    EXPECT_EQ(fields.lists["orderedTiles"], (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST_F(BoardSetupTest, BoardLetGoMidRevealStopsCleanly) {
    makeBoard(3);
    board->showTiles();
    run(0.5f);
    // At 0.5 s every tile is still in flight. Removal with cleanup and dropping the test's own
    // handle must also end the pending callbacks; running on past the latest landing would
    // otherwise post a notification from a board that is gone.
    board->removeFromParent(true);
    board.reset();
    run(2.0f);
    EXPECT_TRUE(posted().empty());
}

}  // namespace
}  // namespace board_test
