// The board's slot grid: sizes, slot centres and drawing order, the board's height, lookups by
// coordinates and by point, and which slot a border belongs to.
#include "BoardTestSupport.h"

namespace board_test {
namespace {

// Builds a board with makeBoard() and compares it with numbers worked out by hand: the size and
// number of slots, where they sit, and the way back from a coordinate pair or a point to its slot.
// The board cases read through the fixture's board pointer, so makeBoard() has to run before that
// pointer is used. The diamond case creates a lone slot instead, which lets it choose round sizes
// and resize the slot after initialize().
class GridNodeTest : public BoardTest {};

TEST_F(GridNodeTest, BoardOf720HasSlotsOf72By41616AndIs894744High) {
    GroundNode& ground = makeBoard(1);
    EXPECT_FLOAT_EQ(ground.getTileSize().width, 72.0f);
    EXPECT_NEAR(ground.getTileSize().height, 41.616f, 1e-4f);
    // Row centres lie half a slot height apart, so 42 rows take up 43 half heights: 43 * 20.808 =
    // 894.744.
    EXPECT_NEAR(ground.getContentSize().height, 894.744f, 1e-3f);
    EXPECT_FLOAT_EQ(ground.getContentSize().width, kBoardWidth);
    // Even rows hold ten slots and odd rows, shifted by half a slot, hold nine: 21 * 10 + 21 * 9 =
    // 399.
    EXPECT_EQ(ground.getGridNodes().size(), 399u);
}

TEST_F(GridNodeTest, SlotCentresAndZOrders) {
    makeBoard(1);
    struct Case { int x, y; float cx, cy; int z; };
    // The centre is at (x + 0.5) * 72 on an even row and at (x + 1) * 72 on an odd one, with y at
    // (row + 1) * 20.808. Slot (5, 16) gives 5.5 * 72 = 396 and 17 * 20.808 = 353.736. The z-order
    // is 42 - row, so a lower row is drawn over the rows behind it.
    const Case cases[] = {
        {0, 0, 36.0f, 20.808f, 42},
        {9, 0, 684.0f, 20.808f, 42},
        {0, 1, 72.0f, 41.616f, 41},
        {5, 16, 396.0f, 353.736f, 26},
        {9, 40, 684.0f, 853.128f, 2},
        {8, 41, 648.0f, 873.936f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot (" << c.x << ", " << c.y << ")");
        const GridNode* slot = board->getGridNode(c.x, c.y);
        ASSERT_NE(slot, nullptr);
        EXPECT_NEAR(slot->getPositionX(), c.cx, 1e-3f);
        EXPECT_NEAR(slot->getPositionY(), c.cy, 1e-3f);
        EXPECT_EQ(slot->getLocalZOrder(), c.z);
        EXPECT_EQ(slot->getContentSize(), board->getTileSize());
        EXPECT_EQ(board->getGridPos(c.x, c.y), slot->getPosition());
    }
}

TEST_F(GridNodeTest, SlotsAreCreatedEvenRowsFirstColumnByColumn) {
    makeBoard(1);
    const auto& slots = board->getGridNodes();
    auto at = [&](size_t i) { return SlotCoord{slots[i]->getSlotX(), slots[i]->getSlotY()}; };
    EXPECT_EQ(at(0), (SlotCoord{0, 0}));
    EXPECT_EQ(at(1), (SlotCoord{0, 2}));
    EXPECT_EQ(at(20), (SlotCoord{0, 40}));
    EXPECT_EQ(at(21), (SlotCoord{1, 0}));
    // Even rows fill index column * 21 + row / 2, here 9 * 21 + 20 = 209. Odd rows follow from 210
    // in the same way, so slot (8, 41) ends up at 210 + 8 * 21 + 20 = 398.
    EXPECT_EQ(at(209), (SlotCoord{9, 40}));
    EXPECT_EQ(at(210), (SlotCoord{0, 1}));
    EXPECT_EQ(at(398), (SlotCoord{8, 41}));
}

TEST_F(GridNodeTest, MissingSlotsAreNotFound) {
    makeBoard(1);
    // Slot (9, 1) is the easy one to miss: column 9 exists on even rows only, so the column limit
    // depends on the row.
    const SlotCoord missing[] = {{-1, -1}, {9, 42}, {9, 1}, {10, 0}, {0, 42}};
    for (SlotCoord s : missing) {
        EXPECT_EQ(board->getGridNode(s.x, s.y), nullptr) << s;
        EXPECT_EQ(board->getGridPos(s.x, s.y), eng::Vec2()) << s;
        EXPECT_EQ(board->getTileNode(s.x, s.y), nullptr) << s;
    }
    // Neighbours beyond the edge are reported all the same; lookups simply find nothing.
    EXPECT_EQ(board->getLeftGrid(0, 0), eng::Vec2(-1, -1));
    EXPECT_EQ(board->getRightGrid(8, 41), eng::Vec2(9, 42));
    EXPECT_EQ(board->getGridNode(board->getRightGrid(8, 41)), nullptr);
}

TEST_F(GridNodeTest, PointLookupFindsTheSlotUnderThePoint) {
    makeBoard(1);
    struct Case { eng::Vec2 point; int x, y; };
    const Case hits[] = {
        {{36.0f, 25.0f}, 0, 0},    // upper half of slot (0, 0)
        {{36.0f, 15.0f}, 0, 0},    // lower half
        {{72.0f, 45.0f}, 0, 1},    // odd row, shifted half a slot
        {{400.0f, 355.0f}, 5, 16},
    };
    for (const Case& c : hits) {
        const GridNode* slot = board->getGridNode(c.point);
        ASSERT_NE(slot, nullptr) << c.point.x << ", " << c.point.y;
        EXPECT_EQ((SlotCoord{slot->getSlotX(), slot->getSlotY()}), (SlotCoord{c.x, c.y}));
    }
}

TEST_F(GridNodeTest, BordersCornersAndTheSeamBelongToOneSlot) {
    makeBoard(1);
    const float h = board->getTileSize().height;
    struct Case { const char* what; eng::Vec2 point; std::optional<SlotCoord> slot; };
    // A slot's own seam counts as inside it. At the two shared corners the slot whose front corner
    // touches the point wins: (72, h / 2) is the front corner of (0, 1), and (36, h) that of (0,
    // 2).
    const Case cases[] = {
        {"seam of slot (0, 0), left half", {18.0f, h / 2}, SlotCoord{0, 0}},
        {"seam of slot (0, 0), right half", {60.0f, h / 2}, SlotCoord{0, 0}},
        {"centre of slot (0, 0)", {36.0f, h / 2}, SlotCoord{0, 0}},
        {"corner shared by (0, 0), (1, 0) and (0, 1)", {72.0f, h / 2}, SlotCoord{0, 1}},
        {"back corner of slot (0, 0)", {36.0f, h}, SlotCoord{0, 2}},
        {"centre of slot (5, 16)", {396.0f, 8.5f * h}, SlotCoord{5, 16}},
        {"below the grid", {36.0f, -1.0f}, std::nullopt},
    };
    for (const Case& c : cases) {
        const GridNode* slot = board->getGridNode(c.point);
        ASSERT_EQ(slot != nullptr, c.slot.has_value()) << c.what;
        // The assertion above has already compared presence, so a null slot here is the expected
        // result.
        if (!slot) continue;
        EXPECT_EQ((SlotCoord{slot->getSlotX(), slot->getSlotY()}), *c.slot) << c.what;
    }
}

TEST_F(GridNodeTest, DiamondIsFixedWhenTheSlotIsShaped) {
    eng::Handle<GridNode> slot = GridNode::create();
    slot->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    slot->setContentSize(eng::Size(72.0f, 40.0f));
    slot->setPosition(100.0f, 100.0f);
    // The corners are computed from the content size at this moment, so the size must be set
    // before this call.
    slot->initialize();
    // The corners run left, top, right, bottom, in the slot's own coordinates.
    const auto& p = slot->getCollisionPoints();
    EXPECT_EQ(p[0], eng::Vec2(0.0f, 20.0f));
    EXPECT_EQ(p[1], eng::Vec2(36.0f, 40.0f));
    EXPECT_EQ(p[2], eng::Vec2(72.0f, 20.0f));
    EXPECT_EQ(p[3], eng::Vec2(36.0f, 0.0f));
    // The hit test takes the point in the space the slot is positioned in. The box starts at (64,
    // 80), so this point is (36, 30) inside the slot, in its upper half.
    EXPECT_TRUE(slot->isCollide(eng::Vec2(100.0f, 110.0f)));

    // Resizing later leaves the diamond as it was.
    slot->setContentSize(eng::Size(144.0f, 80.0f));
    EXPECT_EQ(slot->getCollisionPoints()[1], eng::Vec2(36.0f, 40.0f));
}

TEST_F(GridNodeTest, TeardownRemovesEverySlot) {
    makeBoard(1);
    board->clearBaseGrids();
    EXPECT_TRUE(board->getGridNodes().empty());
    // An empty slot list is not enough: the nodes must also have left the board's children, or
    // they would stay in the scene.
    for (const auto& child : board->getChildren()) EXPECT_STRNE(child->typeName(), "GridNode");
}

TEST_F(GridNodeTest, DumpNamesTheSlot) {
    FieldRecorder fields;
    makeBoard(1);
    const GridNode* slot = board->getGridNode(4, 17);
    slot->describe(fields);
    EXPECT_STREQ(slot->typeName(), "GridNode");
    EXPECT_EQ(fields.ints["slotX"], 4);
    EXPECT_EQ(fields.ints["slotY"], 17);
}

}  // namespace
}  // namespace board_test
