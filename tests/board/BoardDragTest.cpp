// Playing the board through its touch calls: what a touch lifts, dragging and where a drag stops,
// the drop rule and the snap slide, and the drawing order of lifted, dropped and raised pieces.
#include <algorithm>
#include <cmath>

#include "BoardTestSupport.h"

namespace board_test {
namespace {

class BoardDragTest : public BoardTest {
protected:
    // Moves a whole group so that `reference` sits at `target`, without touches.
    void placeGroup(TileNode* reference, eng::Vec2 target) {
        const eng::Vec2 delta = target - reference->getPosition();
        for (TileNode* tile : groupTiles(reference->getGroup())) tile->setPosition(tile->getPosition() + delta);
    }

    // The drawing order of a piece resting over slot row `slotY`.
    static int restingZ(int slotY) { return 1000 + 42 - slotY; }
    static int rowUnder(const TileNode* tile) {
        return static_cast<int>(std::lround(2.0f * tile->getPositionY() / kH - 1.0f));
    }

    // The group whose piece, home and settled, is drawn in front where it overlaps another.
    int liftedBy(eng::Vec2 point) {
        if (!board->touchBegin(toParent(point))) return 0;
        const int group = board->getPickedGroup();
        board->touchEnd(toParent(point));
        run(0.3f);
        return group;
    }
};

// A normal level of three groups and a loop level whose groups stand close around each other;
// the touches and drops below aim at their slots.
const std::vector<int> kThreeGroupLevel = {20010614, 82020513, 12020514, 12020413, 12020414, 82020315,
                                           85030314, 15030213, 15030212, 15030113, 85030112, 30010013};
const std::vector<int> kCloseLoopLevel = {50010211, 85020310, 15020311, 15020412, 15020413, 85020514, 82030415,
                                          12030416, 12030317, 82030316, 81040215, 11040314, 11040213, 81040212};

// Two groups whose pieces stand one slot height apart in the same column: the side faces of the
// upper piece (behind) reach over the top face of the lower one (in front). Group 2 behind at
// (4, 17) and (4, 18), group 3 in front at (4, 15) and (4, 16), and a hidden support of group 4
// at (4, 13), in front of (4, 15).
const std::vector<int> kStackedLevel = {20010614, 82020417, 82020418, 83030415, 83030416, 94040413, 30010219};

TEST_F(BoardDragTest, LiftingAGroupRaisesEveryPieceAndPlaysPickupForEach) {
    playableBoard(1);
    std::vector<int> zBefore;
    for (TileNode* tile : groupTiles(2)) zBefore.push_back(tile->getLocalZOrder());
    TileNode* piece = tileAt(5, 16);
    ASSERT_TRUE(board->touchBegin(toParent(*grabPoint(piece))));
    EXPECT_EQ(board->getPickedGroup(), 2);
    EXPECT_EQ(soundCount(AudioManager::SOUND_PICKUP), 4);
    const std::vector<TileNode*> tiles = groupTiles(2);
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_EQ(tiles[i]->getLocalZOrder(), zBefore[i] + 1000);
        EXPECT_TRUE(tiles[i]->getMoving());
    }
    run(0.5f);
    EXPECT_EQ(board->getGuideNode()->getOpacity(), 255);
}

TEST_F(BoardDragTest, UnsnappedDropsRestAtTheirRowsSoALiftedGroupIsAlwaysOnTop) {
    playableBoard(addLevel(LevelData::LEVEL_NORMAL, kThreePairsLevel));
    // Twice onto the begin point: the first joint's home (5, 15) one step down is (6, 14).
    for (int drop = 1; drop <= 2; ++drop) {
        SCOPED_TRACE(testing::Message() << "drop " << drop);
        ASSERT_TRUE(dragTileToSlot(groupTiles(2)[0], 6, 14));
        for (TileNode* tile : groupTiles(2)) {
            EXPECT_TRUE(tile->getMoving());
            EXPECT_EQ(tile->getLocalZOrder(), restingZ(rowUnder(tile))) << "tile " << tile->getIndex();
        }
    }
    const eng::Vec2 grab = *groupGrabPoint(groupTiles(3)[0]);
    ASSERT_TRUE(board->touchBegin(toParent(grab)));
    int lowestLifted = 1 << 30;
    for (TileNode* tile : groupTiles(3)) lowestLifted = std::min(lowestLifted, tile->getLocalZOrder());
    for (const auto& tile : board->getAllTiles()) {
        if (tile->getGroup() == 3) continue;
        EXPECT_LT(tile->getLocalZOrder(), lowestLifted) << "resting tile " << tile->getIndex() << " is drawn over the lifted group";
    }
}

TEST_F(BoardDragTest, DraggingMovesTheGroupByTheTouchDelta) {
    playableBoard(1);
    std::vector<eng::Vec2> before;
    for (TileNode* tile : groupTiles(2)) before.push_back(tile->getPosition());
    const eng::Vec2 grab = *grabPoint(tileAt(4, 17));
    ASSERT_TRUE(board->touchBegin(toParent(grab)));
    board->touchMove(toParent(grab + eng::Vec2(10, -4)));
    board->touchMove(toParent(grab + eng::Vec2(30, 6)));
    const std::vector<TileNode*> tiles = groupTiles(2);
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_NEAR(tiles[i]->getPositionX(), before[i].x + 30, 1e-3f);
        EXPECT_NEAR(tiles[i]->getPositionY(), before[i].y + 6, 1e-3f);
    }
    for (const auto& point : board->getPointTiles()) {
        EXPECT_EQ(point->getPosition(), slotCentre(point->getSlotX(), point->getSlotY()));
    }
}

TEST_F(BoardDragTest, PointsStaticPiecesAndEmptyPlacesStartNoDrag) {
    playableBoard(addLevel(LevelData::LEVEL_NORMAL, kStaticSixLevel));
    struct Case { const char* what; eng::Vec2 point; };
    const Case cases[] = {
        {"begin point", slotCentre(6, 14) + eng::Vec2(0, kH / 4)},
        {"end point", slotCentre(0, 25) + eng::Vec2(0, kH / 4)},
        {"static piece", slotCentre(1, 23) + eng::Vec2(0, kH / 4)},
        {"side of a static piece", slotCentre(1, 24) + eng::Vec2(-kW / 4, -kH / 2)},
        {"empty corner of the board", eng::Vec2(2, 2)},
    };
    for (const Case& c : cases) {
        for (const auto& tile : board->getMovableTiles()) {
            ASSERT_TRUE(tile->getGroup() == 6 || !tile->isCollide(c.point)) << c.what << " is under a movable piece";
        }
        EXPECT_FALSE(board->touchBegin(toParent(c.point))) << c.what;
        EXPECT_EQ(board->getPickedGroup(), 0) << c.what;
    }
    EXPECT_EQ(soundCount(AudioManager::SOUND_PICKUP), 0);
}

TEST_F(BoardDragTest, HiddenPieceIsTouchedAndLiftsItsGroup) {
    playableBoard(6);
    TileNode* hidden = nullptr;
    for (const auto& tile : board->getMovableTiles()) {
        if (tile->getTileType() == TileKinds::TILE_HIDDEN) {
            hidden = tile.get();
            break;
        }
    }
    ASSERT_NE(hidden, nullptr);
    // Alone in an empty corner, so nothing else is under the finger.
    hidden->setPosition(slotCentre(8, 38));
    ASSERT_TRUE(board->touchBegin(toParent(slotCentre(8, 38) + eng::Vec2(0, kH / 4))));
    EXPECT_EQ(board->getPickedGroup(), hidden->getGroup());
}

TEST_F(BoardDragTest, WherePiecesOverlapTheTouchLiftsThePieceDrawnInFront) {
    playableBoard(addLevel(LevelData::LEVEL_NORMAL, kStackedLevel));
    for (int group = 2; group <= 4; ++group) putHome(group);
    struct Case { const char* what; eng::Vec2 point; int group; };
    const Case cases[] = {
        {"top face of the front piece, under the side of the piece behind", slotCentre(4, 15) + eng::Vec2(kW / 8, kH / 4), 3},
        {"top face of the piece behind", slotCentre(4, 17) + eng::Vec2(kW / 8, kH / 4), 2},
        {"top of the hidden support, under the side of a drawn piece", slotCentre(4, 13) + eng::Vec2(kW / 8, kH / 4), 3},
        {"side of the hidden support, where nothing else is", slotCentre(4, 13) + eng::Vec2(kW / 8, -3 * kH / 4), 4},
    };
    for (const Case& c : cases) EXPECT_EQ(liftedBy(c.point), c.group) << c.what;
}

TEST_F(BoardDragTest, FrontOfAJointOnACloseLoopLiftsItsOwnGroup) {
    playableBoard(addLevel(LevelData::LEVEL_LOOP, kCloseLoopLevel));
    putHome(3);
    putHome(4);
    // The joint of group 4 at (2, 15) stands in front of group 3's pieces, whose sides hang
    // over its top face.
    EXPECT_EQ(liftedBy(slotCentre(2, 15) + eng::Vec2(kW / 8, -kH / 4)), 4);
}

TEST_F(BoardDragTest, DroppingHomeSnapsWithTheStaggerAndTheDip) {
    playableBoard(1);
    TileNode* joint = tileAt(5, 15);
    const eng::Vec2 target = slotCentre(5, 15) + eng::Vec2(0, kH / 8);
    const eng::Vec2 grab = *grabPoint(joint);
    ASSERT_TRUE(board->touchBegin(toParent(grab)));
    board->touchMove(toParent(grab + (target - joint->getPosition())));
    board->touchEnd(eng::Vec2());
    EXPECT_EQ(soundCount(AudioManager::SOUND_DROP), 1);
    EXPECT_TRUE(board->isBoardLocked());

    const std::vector<TileNode*> tiles = groupTiles(2);
    const SlotCoord home[] = {{5, 15}, {5, 16}, {4, 17}, {4, 18}};
    for (size_t k = 0; k < tiles.size(); ++k) {
        EXPECT_EQ((SlotCoord{tiles[k]->getSlotX(), tiles[k]->getSlotY()}), home[k]);
        EXPECT_FALSE(tiles[k]->getMoving()) << "tiles settle at once, before they slide";
        EXPECT_EQ(tiles[k]->getLocalZOrder(), 1000 + 42 - home[k].y);
    }

    // Follow the slide in small steps: tile k dips 0.2 W below its slot 0.025 k + 0.05 s after the
    // drop, then rises into the slot 0.1 s later.
    const float dt = 1.0f / 1000.0f;
    std::vector<float> lowestY(tiles.size(), 1e9f), lowestAt(tiles.size(), 0.0f), homeAt(tiles.size(), -1.0f);
    float unlockedAt = -1.0f;
    for (int step = 1; step <= 300; ++step) {
        eng::Engine::get().advance(dt);
        const float t = float(step) * dt;
        for (size_t k = 0; k < tiles.size(); ++k) {
            if (tiles[k]->getPositionY() < lowestY[k]) {
                lowestY[k] = tiles[k]->getPositionY();
                lowestAt[k] = t;
            }
            const eng::Vec2 centre = slotCentre(home[k].x, home[k].y);
            if (homeAt[k] < 0 && tiles[k]->getPosition().distance(centre) < 1e-3f) homeAt[k] = t;
        }
        if (unlockedAt < 0 && !board->isBoardLocked()) unlockedAt = t;
    }
    for (size_t k = 0; k < tiles.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "tile " << k);
        const eng::Vec2 centre = slotCentre(home[k].x, home[k].y);
        EXPECT_NEAR(lowestY[k], centre.y - 0.2f * kW, 0.05f);
        EXPECT_NEAR(lowestAt[k], 0.025f * float(k) + 0.05f, 0.003f);
        EXPECT_NEAR(homeAt[k], 0.025f * float(k) + 0.15f, 0.003f);
        EXPECT_NEAR(tiles[k]->getPositionX(), centre.x, 1e-4f);
    }
    EXPECT_NEAR(unlockedAt, 0.225f, 0.003f);
}

TEST_F(BoardDragTest, GroupOfFiveSlidesForAQuarterSecond) {
    playableBoard(31);
    ASSERT_EQ(groupTiles(2).size(), 5u);
    ASSERT_TRUE(dragTileToSlot(tileAt(2, 14), 2, 14));
    EXPECT_EQ(soundCount(AudioManager::SOUND_DROP), 1);
    run(0.24f, 0.01f);
    EXPECT_TRUE(board->isBoardLocked());
    EXPECT_FALSE(board->touchBegin(toParent(*grabPoint(tileAt(3, 20))))) << "a drag started during the slide";
    run(0.02f, 0.01f);
    EXPECT_FALSE(board->isBoardLocked());
}

TEST_F(BoardDragTest, RaisedPieceIsDrawnWithTheRowItStandsOn) {
    makeBoard(31);
    TileNode* raised = tileAt(2, 19);
    ASSERT_EQ(raised->getTileFloor(), 2);
    EXPECT_EQ(raised->getLocalZOrder(), 1000 + 42 - 17);
    board->showTiles();
    run(1.6f);
    ASSERT_TRUE(dragTileToSlot(tileAt(2, 14), 2, 14));
    EXPECT_EQ(raised->getLocalZOrder(), 1000 + 42 - 17);
    EXPECT_EQ(tileAt(2, 17)->getLocalZOrder(), 1000 + 42 - 17);  // floor 1 keeps its own row
}

TEST_F(BoardDragTest, DropOntoASettledTileIsRefused) {
    playableBoard(1);
    // One step down from home puts the first joint on the begin point.
    ASSERT_TRUE(dragTileToSlot(tileAt(5, 15), 6, 14));
    EXPECT_EQ(soundCount(AudioManager::SOUND_DROP), 0);
    EXPECT_FALSE(board->isBoardLocked());
    for (TileNode* tile : groupTiles(2)) {
        EXPECT_TRUE(tile->getMoving());
        EXPECT_EQ(tile->getLocalZOrder(), restingZ(rowUnder(tile))) << "a refused drop rests at the row it lies over";
    }
    EXPECT_EQ(tileAt(5, 15)->getSlotY(), 15);
}

// A refused drop says so: its group shakes sideways with a soft sound, and ends exactly where it
// was let go; lifted again mid-shake, it starts from there and not from a shaken place.
TEST_F(BoardDragTest, ARefusedDropShakesAndRestsWhereItWasLetGo) {
    playableBoard(1);
    ASSERT_TRUE(dragTileToSlot(tileAt(5, 15), 6, 14));
    EXPECT_EQ(soundCount(AudioManager::SOUND_NOSNAP), 1);
    std::vector<eng::Vec2> rest;
    for (TileNode* tile : groupTiles(2)) rest.push_back(tile->getPosition());
    run(0.05f);
    EXPECT_NE(groupTiles(2)[0]->getPosition(), rest[0]) << "the group shakes";
    run(0.3f);
    for (size_t i = 0; i < rest.size(); ++i) EXPECT_EQ(groupTiles(2)[i]->getPosition(), rest[i]);

    // Dropped again where it cannot snap, and caught at once.
    TileNode* piece = groupTiles(2)[0];
    const eng::Vec2 grab = *groupGrabPoint(piece);
    ASSERT_TRUE(board->touchBegin(toParent(grab)));
    board->touchEnd(toParent(grab));
    std::vector<eng::Vec2> again;
    for (TileNode* tile : groupTiles(2)) again.push_back(tile->getPosition());
    run(0.05f);
    ASSERT_TRUE(board->touchBegin(toParent(*groupGrabPoint(piece))));
    for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(groupTiles(2)[i]->getPosition(), again[i]);
    board->touchEnd(toParent(grab));
    EXPECT_EQ(soundCount(AudioManager::SOUND_DROP), 0);
}

TEST_F(BoardDragTest, DropIntoItsOwnFormerSlotsSnaps) {
    playableBoard(3);
    putHome(3);
    TileNode* piece = groupTiles(3)[1];
    const SlotCoord before{piece->getSlotX(), piece->getSlotY()};
    ASSERT_TRUE(dragTileToSlot(piece, before.x, before.y));
    EXPECT_EQ(soundCount(AudioManager::SOUND_DROP), 1);
    for (TileNode* tile : groupTiles(3)) EXPECT_FALSE(tile->getMoving());
    EXPECT_EQ((SlotCoord{piece->getSlotX(), piece->getSlotY()}), before);
}

TEST_F(BoardDragTest, ASettledTileHoldsItsSlotWhicheverTileIsListedThereFirst) {
    // Group 3 is dropped one step right of home, so its joint (3, 14) lands on the home slot
    // (3, 15) of group 2's joint, which is still in the band.
    playableBoard(addLevel(LevelData::LEVEL_NORMAL, kThreeGroupLevel));
    TileNode* joint2 = board->getAllTiles()[5].get();
    TileNode* joint3 = board->getAllTiles()[6].get();
    ASSERT_EQ((SlotCoord{joint2->getSlotX(), joint2->getSlotY()}), (SlotCoord{3, 15}));
    ASSERT_TRUE(dragTileToSlot(joint3, 3, 15));
    run(0.3f);
    ASSERT_FALSE(joint3->getMoving()) << "group 2 is away, so (3, 15) was free";
    ASSERT_EQ((SlotCoord{joint3->getSlotX(), joint3->getSlotY()}), (SlotCoord{3, 15}));

    // Group 2 brought home finds its joint's slot held, although it is listed there first.
    ASSERT_TRUE(dragTileToSlot(board->getAllTiles()[1].get(), 5, 13));
    run(0.3f);
    EXPECT_EQ(soundCount(AudioManager::SOUND_DROP), 1) << "only group 3 snapped";
    for (TileNode* tile : groupTiles(2)) EXPECT_TRUE(tile->getMoving());
    std::vector<SlotCoord> settled;
    for (const auto& tile : board->getAllTiles()) {
        if (tile->getMoving()) continue;
        const SlotCoord slot{tile->getSlotX(), tile->getSlotY()};
        EXPECT_EQ(std::count(settled.begin(), settled.end(), slot), 0) << "two settled tiles in " << slot;
        settled.push_back(slot);
    }
}

TEST_F(BoardDragTest, CentreOutsideEverySlotLeavesTheWholeGroupUnsettled) {
    playableBoard(1);
    // Set beyond the grid's left edge by hand (no drag can take it there), then lifted and let go.
    placeGroup(tileAt(4, 18), eng::Vec2(-2 * kW, slotCentre(4, 18).y));
    const eng::Vec2 grab = *groupGrabPoint(tileAt(5, 15));
    ASSERT_TRUE(board->touchBegin(toParent(grab)));
    board->touchEnd(toParent(grab));
    EXPECT_EQ(soundCount(AudioManager::SOUND_DROP), 0);
    for (TileNode* tile : groupTiles(2)) EXPECT_TRUE(tile->getMoving());
    EXPECT_EQ(tileAt(5, 15)->getSlotY(), 15);
}

TEST_F(BoardDragTest, DropWithTheCentresExactlyOnTheSlotCentresSnaps) {
    // Two joints in rows where a slot's centre falls exactly on its left-to-right diagonal.
    playableBoard(addLevel(LevelData::LEVEL_NORMAL, {20010614, 82020306, 82020308, 30010219}));
    putHome(2);
    // Lifted and let go without a move: every centre is exactly where the outline is.
    const eng::Vec2 grab = *grabPoint(groupTiles(2)[0]);
    ASSERT_TRUE(board->touchBegin(toParent(grab)));
    board->touchEnd(toParent(grab));
    EXPECT_EQ(soundCount(AudioManager::SOUND_DROP), 1);
    for (TileNode* tile : groupTiles(2)) EXPECT_FALSE(tile->getMoving());
}

TEST_F(BoardDragTest, AGroupDraggedOffTheScreenStopsAtItsEdgeAndCanBeLiftedAgain) {
    // The screen shows the board from its left edge to 500 points and from its bottom edge up
    // to 950 points, in the board's parent space: the board's box is 13..733 by 152.6..1047.4.
    eng::Engine::get().view().setFrameSize(500, 950);
    eng::Engine::get().view().setDesignResolution(500, 950);
    playableBoard(1);
    TileNode* joint = groupTiles(2)[0];  // it may snap into other slots on the way
    const eng::Rect reach(0.0f, 0.0f, 500.0f - 13.0f, 950.0f - 152.628f);
    const eng::Vec2 offScreen[] = {{-3000, -3000}, {3000, 5000}, {400, -800}, {-100, 700}};
    for (const eng::Vec2 finger : offScreen) {
        SCOPED_TRACE(testing::Message() << "dragged to (" << finger.x << ", " << finger.y << ")");
        const eng::Vec2 grab = *groupGrabPoint(joint);
        ASSERT_TRUE(board->touchBegin(toParent(grab)));
        board->touchMove(toParent(grab + eng::Vec2(5, 5)));
        board->touchMove(finger);
        board->touchEnd(finger);
        run(0.3f);
        for (TileNode* tile : groupTiles(2)) {
            const eng::Rect box = tile->getBoundingBox();
            EXPECT_GE(box.getMinX(), reach.getMinX() - 1e-3f);
            EXPECT_LE(box.getMaxX(), reach.getMaxX() + 1e-3f);
            EXPECT_GE(box.getMinY(), reach.getMinY() - 1e-3f);
            EXPECT_LE(box.getMaxY(), reach.getMaxY() + 1e-3f);
        }
        ASSERT_TRUE(groupGrabPoint(joint)) << "no point left to lift the group by";
    }
    // Back on the screen, the group follows the finger at the offset it was lifted with.
    const eng::Vec2 grab = *groupGrabPoint(joint);
    const eng::Vec2 before = joint->getPosition();
    ASSERT_TRUE(board->touchBegin(toParent(grab)));
    board->touchMove(eng::Vec2(-500, 300));
    board->touchMove(toParent(grab + eng::Vec2(10, -20)));
    EXPECT_NEAR(joint->getPositionX(), before.x + 10, 1e-3f);
    EXPECT_NEAR(joint->getPositionY(), before.y - 20, 1e-3f);
}

TEST_F(BoardDragTest, DropOneSlotOffSnapsButCompletesNothing) {
    playableBoard(1);
    // One step left of home: every slot free, but the path is broken.
    ASSERT_TRUE(dragTileToSlot(tileAt(5, 15), 5, 14));
    EXPECT_EQ(soundCount(AudioManager::SOUND_DROP), 1);
    EXPECT_EQ(soundCount(AudioManager::SOUND_PATHSUCCESS), 0);
    EXPECT_EQ((SlotCoord{tileAt(5, 14)->getSlotX(), tileAt(5, 14)->getSlotY()}), (SlotCoord{5, 14}));
    EXPECT_FALSE(board->isClearedLevel());
    EXPECT_TRUE(posted().empty());
    // Every group lies in slots, so the player is shown where the walk got stuck: on the begin
    // point, whose neighbour is now empty.
    ASSERT_GE(board->getWalkStop(), 0);
    EXPECT_EQ(board->getTileNode(board->getWalkStop()), board->getBeginTileNode());
    // A new lift clears the mark; a drop that does not settle the group sets none.
    run(0.3f);  // the snap's slide
    ASSERT_TRUE(board->touchBegin(toParent(*groupGrabPoint(tileAt(5, 14)))));
    EXPECT_EQ(board->getWalkStop(), -1);
    board->touchMove(toParent(*groupGrabPoint(tileAt(5, 14)) + eng::Vec2(4, 3)));
    board->touchEnd(eng::Vec2());
    if (groupTiles(2)[0]->getMoving()) {
        EXPECT_EQ(board->getWalkStop(), -1);
    }
}

TEST_F(BoardDragTest, DropEndsTheDragAndHidesTheGuide) {
    playableBoard(1);
    ASSERT_TRUE(dragTileTo(tileAt(5, 16), eng::Vec2(-20 * kW, 0)));
    EXPECT_EQ(board->getPickedGroup(), 0);
    run(0.35f);
    EXPECT_EQ(board->getGuideNode()->getOpacity(), 0);
    // A move or an end without a lift changes nothing.
    const eng::Vec2 before = tileAt(5, 16)->getPosition();
    board->touchMove(toParent(eng::Vec2(300, 300)));
    board->touchEnd(toParent(eng::Vec2(300, 300)));
    EXPECT_EQ(tileAt(5, 16)->getPosition(), before);
    EXPECT_EQ(soundCount(AudioManager::SOUND_DROP), 0);
    EXPECT_FALSE(board->isBoardLocked());
}

}  // namespace
}  // namespace board_test
