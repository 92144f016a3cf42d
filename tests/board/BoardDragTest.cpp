// Playing the board through its touch calls: what a touch lifts, dragging, the drop rule and the
// snap slide, and the drawing order of lifted and raised pieces.
#include <algorithm>

#include "BoardTestSupport.h"

namespace board_test {
namespace {

class BoardDragTest : public BoardTest {
protected:
    std::vector<TileNode*> groupTiles(int group) const {
        std::vector<TileNode*> tiles;
        for (const auto& tile : board->getMovableTiles()) {
            if (tile->getGroup() == group) tiles.push_back(tile.get());
        }
        return tiles;
    }

    // Moves a whole group so that `reference` sits at `target`, without touches.
    void placeGroup(TileNode* reference, eng::Vec2 target) {
        const eng::Vec2 delta = target - reference->getPosition();
        for (TileNode* tile : groupTiles(reference->getGroup())) tile->setPosition(tile->getPosition() + delta);
    }
};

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

    // Dropped where it cannot snap and lifted again: another 1000.
    board->touchMove(toParent(*grabPoint(piece) + eng::Vec2(-20 * kW, 0)));
    board->touchEnd(eng::Vec2());
    EXPECT_EQ(board->getPickedGroup(), 0);
    ASSERT_TRUE(board->touchBegin(toParent(*grabPoint(piece))));
    for (size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(tiles[i]->getLocalZOrder(), zBefore[i] + 2000);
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

TEST_F(BoardDragTest, OverlappingGroupsGiveTheTouchToTheEarlierInLevelOrder) {
    playableBoard(addLevel(LevelData::LEVEL_NORMAL, kThreePairsLevel));
    // Group 3 lies exactly over group 2, added later so drawn on top of it.
    placeGroup(groupTiles(3)[0], groupTiles(2)[0]->getPosition());
    ASSERT_TRUE(board->touchBegin(toParent(groupTiles(2)[0]->getPosition() + eng::Vec2(0, kH / 4))));
    EXPECT_EQ(board->getPickedGroup(), 2);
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
        EXPECT_GE(tile->getLocalZOrder(), 2000) << "a refused drop keeps the lifted drawing order";
    }
    EXPECT_EQ(tileAt(5, 15)->getSlotY(), 15);
}

TEST_F(BoardDragTest, DropIntoItsOwnFormerSlotsSnaps) {
    playableBoard(3);
    for (const auto& tile : board->getMovableTiles()) {
        if (tile->getGroup() != 3) continue;
        tile->setPosition(slotCentre(tile->getSlotX(), tile->getSlotY()));
        tile->setMoving(false);
    }
    TileNode* piece = groupTiles(3)[1];
    const SlotCoord before{piece->getSlotX(), piece->getSlotY()};
    ASSERT_TRUE(dragTileToSlot(piece, before.x, before.y));
    EXPECT_EQ(soundCount(AudioManager::SOUND_DROP), 1);
    for (TileNode* tile : groupTiles(3)) EXPECT_FALSE(tile->getMoving());
    EXPECT_EQ((SlotCoord{piece->getSlotX(), piece->getSlotY()}), before);
}

TEST_F(BoardDragTest, SlotWhoseFirstTileIsUnsettledCountsAsFree) {
    playableBoard(addLevel(LevelData::LEVEL_NORMAL, kThreePairsLevel));
    // Group 2 is still in the band, but its stale coordinates name (5, 15) and (5, 16).
    ASSERT_TRUE(groupTiles(2)[0]->getMoving());
    ASSERT_TRUE(dragTileToSlot(groupTiles(3)[0], 5, 15));
    run(0.3f);
    EXPECT_EQ(soundCount(AudioManager::SOUND_DROP), 1);
    EXPECT_EQ(groupTiles(3)[0]->getSlotY(), 15);
    EXPECT_FALSE(groupTiles(3)[0]->getMoving());

    // Group 3 is settled there now, but the first tile there in level order is still group 2's:
    // group 4 snaps into the same slots.
    ASSERT_TRUE(dragTileToSlot(groupTiles(4)[0], 5, 15));
    EXPECT_EQ(soundCount(AudioManager::SOUND_DROP), 2);
    EXPECT_EQ((SlotCoord{groupTiles(4)[0]->getSlotX(), groupTiles(4)[0]->getSlotY()}), (SlotCoord{5, 15}));
    EXPECT_EQ((SlotCoord{groupTiles(4)[1]->getSlotX(), groupTiles(4)[1]->getSlotY()}), (SlotCoord{5, 16}));
}

TEST_F(BoardDragTest, CentreOutsideEverySlotLeavesTheWholeGroupUnsettled) {
    playableBoard(1);
    struct Case { const char* what; eng::Vec2 offset; };
    // Relative to the home of the last joint (4, 18), which goes off the grid.
    const Case cases[] = {
        {"off the left edge", eng::Vec2(-6 * kW, 0)},
        {"below the grid", eng::Vec2(0, -10 * kH)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(dragTileTo(tileAt(4, 18), slotCentre(4, 18) + c.offset + eng::Vec2(0, kH / 8)));
        EXPECT_EQ(soundCount(AudioManager::SOUND_DROP), 0);
        for (TileNode* tile : groupTiles(2)) EXPECT_TRUE(tile->getMoving());
        EXPECT_EQ(tileAt(5, 15)->getSlotY(), 15);
    }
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
