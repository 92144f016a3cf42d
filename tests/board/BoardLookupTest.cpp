// The board's lookups over its slots and tiles: first match in level order, stale slots of
// pieces away from the grid, the lowest piece of a group and the pieces one floor up or down.
#include "BoardTestSupport.h"

namespace board_test {
namespace {

// Checks that the board finds tiles by the slot stored in them, not by where they are drawn, and
// that ties go to the tile listed first. Each test builds its own board; only the tie test moves
// the pieces home, because it also compares heights.
class BoardLookupTest : public BoardTest {};

TEST_F(BoardLookupTest, PiecesAwayFromTheGridAreFoundAtTheirLastSlot) {
    makeBoard(1);
    const TileNode* joint = board->getAllTiles()[1].get();
    ASSERT_TRUE(joint->getMoving());
    EXPECT_NE(joint->getPosition(), slotCentre(5, 15));
    EXPECT_EQ(board->getTileNode(5, 15), joint);
    // Rounding would give (6, 15) here instead of (5, 15).
    EXPECT_EQ(board->getTileNode(eng::Vec2(5.9f, 15.2f)), joint) << "coordinates are truncated";
    EXPECT_EQ(board->getTileNode(board->getGridNode(5, 15)), joint);
    EXPECT_EQ(board->getTileNode(1), joint);
    // Level 1 has six tiles, indexes 0 to 5, so 6 is the first index past the end.
    EXPECT_EQ(board->getTileNode(6), nullptr);
    EXPECT_EQ(board->getBeginTileNode(), tileAt(6, 14));
    EXPECT_EQ(board->getEndTileNode(), tileAt(3, 19));
}

TEST_F(BoardLookupTest, SharedSlotAndLevelsLowestPieceGoToTheEarlierTile) {
    makeBoard(1);
    putHome();
    TileNode* second = board->getAllTiles()[2].get();
    TileNode* third = board->getAllTiles()[3].get();
    third->setSlotX(second->getSlotX());
    third->setSlotY(second->getSlotY());
    EXPECT_EQ(board->getTileNode(second->getSlotX(), second->getSlotY()), second);

    // At home the joint in row 15 is the lowest of rows 15 to 18.
    EXPECT_EQ(board->getGroupDefaultTile(2), board->getAllTiles()[1].get());
    // Both drop to the same height, below the joint, so only list order decides between them.
    second->setPositionY(0.0f);
    third->setPositionY(0.0f);
    EXPECT_EQ(board->getGroupDefaultTile(2), second);
    EXPECT_EQ(board->getGroupDefaultTile(1), nullptr) << "points are not movable";
    EXPECT_EQ(board->getGroupCount(2), 4);
    EXPECT_EQ(board->getGroupCount(1), 0);
}

TEST_F(BoardLookupTest, FloorNeighboursAreFoundAnywhereInTheColumn) {
    // Level 31, group 2: (2, 14) and (2, 16) on floor 0, (2, 17) on floor 1, (2, 19) on floor 2.
    makeBoard(31);
    struct Case { SlotCoord from; bool up; SlotCoord found; };
    const Case cases[] = {
        {{2, 16}, true, {2, 17}},
        {{2, 17}, true, {2, 19}},
        {{2, 19}, false, {2, 17}},
        {{2, 17}, false, {2, 14}},
    };
    for (const Case& c : cases) {
        const TileNode* from = tileAt(c.from.x, c.from.y);
        const GridNode* slot = c.up ? board->getUpFloorGridNode(2, from) : board->getDownFloorGridNode(2, from);
        ASSERT_NE(slot, nullptr) << c.from << (c.up ? " up" : " down");
        EXPECT_EQ((SlotCoord{slot->getSlotX(), slot->getSlotY()}), c.found) << c.from << (c.up ? " up" : " down");
    }
    EXPECT_EQ(board->getUpFloorGridNode(2, tileAt(2, 19)), nullptr);
    // Group 2 does have a piece above this one, at (2, 19), so the null comes from the group
    // number.
    EXPECT_EQ(board->getUpFloorGridNode(3, tileAt(2, 17)), nullptr) << "another group's column";
}

}  // namespace
}  // namespace board_test
