// Slot grid, neighbours and hit shapes of a board 720 points wide (W = 72, H = 41.616).
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>

#include "BoardGeometry.h"
#include "Collision.h"
#include "MathUtil.h"

// Lets GoogleTest print a slot when a comparison fails. It stands outside the unnamed namespace
// because argument-dependent lookup from GoogleTest's own code would not find it in there.
inline std::ostream& operator<<(std::ostream& out, const SlotCoord& s) {
    return out << "(" << s.x << ", " << s.y << ")";
}

namespace {

constexpr float kBoardWidth = 720.0f;
// Absolute tolerance in points, for values that go through the slot height, which is not exact in
// a float.
constexpr float kTolerance = 1e-3f;

// Ten slots span the width, so W = 720 / 10 = 72, and H = 0.578 W = 41.616. Rows are half a slot
// apart and the last one needs its upper half too, so 42 rows take 43 halves: 21.5 x 41.616 =
// 894.744.
TEST(BoardGeometry, SlotSizeAndBoardHeightFollowTheWidth) {
    const BoardGeometry board(kBoardWidth);
    EXPECT_FLOAT_EQ(board.slotWidth(), 72.0f);
    EXPECT_NEAR(board.slotHeight(), 41.616f, kTolerance);
    EXPECT_NEAR(board.boardHeight(), 894.744f, kTolerance);
}

TEST(BoardGeometry, SlotCentresAndZOrders) {
    struct Case { int x, y; float cx, cy; int z; };
    // Even rows have their centres at (x + 0.5) W and odd rows at (x + 1) W; both lie at (y + 1) H
    // / 2. Slot (6, 14) gives 6.5 x 72 = 468 and 15 x 20.808 = 312.12. The z-order is 42 - y, so a
    // lower row gets a larger value and no slot gets less than 1.
    const Case cases[] = {
        {0, 0, 36.0f, 20.808f, 42},    // first even slot
        {0, 1, 72.0f, 41.616f, 41},    // odd rows sit half a slot right and up
        {9, 0, 684.0f, 20.808f, 42},   // last column of an even row
        {8, 41, 648.0f, 873.936f, 1},  // top-right odd slot
        {6, 14, 468.0f, 312.12f, 28},
        {5, 15, 432.0f, 332.928f, 27},
    };
    const BoardGeometry board(kBoardWidth);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot (" << c.x << ", " << c.y << ")");
        const eng::Vec2 centre = board.slotCentre(c.x, c.y);
        EXPECT_NEAR(centre.x, c.cx, kTolerance);
        EXPECT_NEAR(centre.y, c.cy, kTolerance);
        EXPECT_EQ(BoardGeometry::slotZOrder(c.y), c.z);
    }
    // Odd rows end at column 8. The zero vector cannot be mistaken for a real centre, since the
    // lowest and leftmost one is (36, 20.808).
    EXPECT_EQ(board.slotCentre(9, 1), eng::Vec2(0.0f, 0.0f)) << "a missing slot has no centre";
}

TEST(BoardGeometry, GridPositionsIgnoreTheOtherAxis) {
    // The flag chooses the offset: true gives index + 1 slot sizes, false gives index + 0.5. Row
    // 13 with true is 14 H and row 3 with false is 3.5 H, so the index counts whole slot heights
    // here, while the rows of slotCentre() are only half a height apart. The unused index is given
    // absurd values such as 99 to show it has no effect.
    const BoardGeometry board(kBoardWidth);
    EXPECT_FLOAT_EQ(board.getGridPosX(1, 99, true), 144.0f);   // 2W: left edge of the band
    EXPECT_FLOAT_EQ(board.getGridPosX(7, -5, true), 576.0f);   // 8W: right edge of the band
    EXPECT_NEAR(board.getGridPosY(42, 13, true), 14.0f * 41.616f, kTolerance);  // 14H
    EXPECT_NEAR(board.getGridPosY(0, 3, false), 3.5f * 41.616f, kTolerance);
}

TEST(BoardGeometry, WhichSlotsExist) {
    struct Case { int x, y; bool exists; };
    // Rows run from 0 to 41. Even rows have columns 0 to 9, odd rows only 0 to 8, which is why (9,
    // 0) exists and (9, 1) does not.
    const Case cases[] = {
        {0, 0, true},  {9, 0, true},  {10, 0, false}, {8, 1, true},  {9, 1, false},
        {0, 41, true}, {0, 42, false}, {0, -1, false}, {-1, 4, false}, {9, 40, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoardGeometry::slotExists(c.x, c.y), c.exists) << "slot (" << c.x << ", " << c.y << ")";
}

TEST(BoardGeometry, CreationOrderIsEvenColumnsThenOddColumns) {
    const auto& order = BoardGeometry::creationOrder();
    // 21 even rows of 10 slots and 21 odd rows of 9 make 210 + 189 = 399.
    ASSERT_EQ(order.size(), 399u);
    EXPECT_EQ(order[0], (SlotCoord{0, 0}));
    EXPECT_EQ(order[1], (SlotCoord{0, 2}));
    // Each column is filled from bottom to top before the next one starts. An even slot therefore
    // has index 21 x + y / 2, as (9, 40) at 189 + 20 = 209, and an odd one 210 + 21 x + (y - 1) /
    // 2, as (8, 41) at 210 + 168 + 20 = 398.
    EXPECT_EQ(order[20], (SlotCoord{0, 40}));
    EXPECT_EQ(order[21], (SlotCoord{1, 0}));
    EXPECT_EQ(order[209], (SlotCoord{9, 40}));
    EXPECT_EQ(order[210], (SlotCoord{0, 1}));
    EXPECT_EQ(order[398], (SlotCoord{8, 41}));
}

TEST(BoardGeometry, NeighbourTable) {
    using Fn = eng::Vec2 (*)(int, int);
    struct Case { const char* name; Fn fn; int x, y; float nx, ny; };
    // The column change depends on the row's parity, because odd rows sit half a slot to the
    // right. Going left from even (6, 14) lowers the column to 5, while from odd (5, 15) it stays
    // 5. The diagonal moves cross three rows. The results are grid coordinates with no bounds
    // check: the last two cases leave the board, so a caller has to test slotExists() itself.
    const Case cases[] = {
        {"left even", &BoardGeometry::getLeftGrid, 6, 14, 5, 13},
        {"left odd", &BoardGeometry::getLeftGrid, 5, 15, 5, 14},
        {"right even", &BoardGeometry::getRightGrid, 6, 14, 6, 15},
        {"right odd", &BoardGeometry::getRightGrid, 5, 15, 6, 16},
        {"up even", &BoardGeometry::getUpGrid, 6, 14, 5, 15},
        {"up odd", &BoardGeometry::getUpGrid, 5, 15, 5, 16},
        {"down even", &BoardGeometry::getDownGrid, 6, 14, 6, 13},
        {"down odd", &BoardGeometry::getDownGrid, 5, 15, 6, 14},
        {"up-left even", &BoardGeometry::getUpLeftGrid, 4, 12, 3, 15},
        {"up-right odd", &BoardGeometry::getUpRightGrid, 3, 13, 4, 16},
        {"down-left odd", &BoardGeometry::getDownLeftGrid, 3, 13, 3, 10},
        {"down-right even", &BoardGeometry::getDownRightGrid, 4, 12, 4, 9},
        {"left of the first slot", &BoardGeometry::getLeftGrid, 0, 0, -1, -1},
        {"right of the last slot", &BoardGeometry::getRightGrid, 8, 41, 9, 42},
    };
    for (const Case& c : cases) {
        const eng::Vec2 n = c.fn(c.x, c.y);
        EXPECT_EQ(n, eng::Vec2(c.nx, c.ny)) << c.name << ": got (" << n.x << ", " << n.y << ")";
    }
}

// Ties the neighbour rules to the screen: whatever the parity, a direction must give the same
// offset in points. A wrong column in either branch would show up as an error of a whole slot
// width.
TEST(BoardGeometry, NeighboursLieOneHalfSlotAwayOnScreen) {
    const BoardGeometry board(kBoardWidth);
    const float w = board.slotWidth();
    const float h = board.slotHeight();
    struct Case { SlotCoord (*fn)(SlotCoord); float dx, dy; };
    const Case cases[] = {
        {&BoardGeometry::leftOf, -w / 2, -h / 2},         {&BoardGeometry::rightOf, w / 2, h / 2},
        {&BoardGeometry::upOf, -w / 2, h / 2},            {&BoardGeometry::downOf, w / 2, -h / 2},
        {&BoardGeometry::upLeftOf, -w / 2, 3 * h / 2},    {&BoardGeometry::upRightOf, w / 2, 3 * h / 2},
        {&BoardGeometry::downLeftOf, -w / 2, -3 * h / 2}, {&BoardGeometry::downRightOf, w / 2, -3 * h / 2},
    };
    // One start in an even row and one in an odd row, both far enough from the edge for a move of
    // three rows to stay on the board; a missing slot would have the zero vector as its centre and
    // spoil the difference.
    for (const SlotCoord from : {SlotCoord{4, 12}, SlotCoord{3, 13}}) {
        const eng::Vec2 centre = board.slotCentre(from.x, from.y);
        for (const Case& c : cases) {
            const SlotCoord to = c.fn(from);
            const eng::Vec2 moved = board.slotCentre(to.x, to.y) - centre;
            EXPECT_NEAR(moved.x, c.dx, kTolerance) << "from (" << from.x << ", " << from.y << ")";
            EXPECT_NEAR(moved.y, c.dy, kTolerance) << "from (" << from.x << ", " << from.y << ")";
        }
    }
}

TEST(BoardGeometry, EveryCentreHitsItsOwnSlot) {
    const BoardGeometry board(kBoardWidth);
    for (const SlotCoord& slot : BoardGeometry::creationOrder()) {
        // The centre itself lies on the diagonal between the diamond's two halves.
        const auto hit = board.slotAtPoint(board.slotCentre(slot.x, slot.y));
        ASSERT_TRUE(hit.has_value()) << "slot (" << slot.x << ", " << slot.y << ")";
        EXPECT_EQ(*hit, slot);
    }
}

TEST(BoardGeometry, EachBorderBelongsToTheSlotBehindIt) {
    const BoardGeometry board(kBoardWidth);
    const float h = board.slotHeight();
    struct Case { const char* name; eng::Vec2 point; std::optional<SlotCoord> slot; };
    // A slot owns its two lower edges and its front corner, while its upper edges go to the slots
    // behind. The point (72, h / 2) touches three diamonds and belongs to (0, 1), whose front
    // corner it is. The edge between (0, 0) and (0, 1) is at 0.75 h for x = 54, hence the two
    // points 0.01 either side of it.
    const Case cases[] = {
        // Coordinates at whole quarters of a slot, so that the lookup's arithmetic is exact.
        {"centre of (0, 0)", {36.0f, h / 2}, SlotCoord{0, 0}},
        {"diagonal of (0, 0), left of the centre", {18.0f, h / 2}, SlotCoord{0, 0}},
        {"diagonal of (0, 1)", {54.0f, h}, SlotCoord{0, 1}},
        {"front corner of (0, 0), on the grid's lower edge", {36.0f, 0.0f}, SlotCoord{0, 0}},
        {"front edge of (0, 0), on the grid's lower edge", {54.0f, h / 4}, SlotCoord{0, 0}},
        {"corner of (0, 0), (1, 0) and (0, 1): the front corner of (0, 1)", {72.0f, h / 2}, SlotCoord{0, 1}},
        {"back corner of (0, 0): the front corner of (0, 2)", {36.0f, h}, SlotCoord{0, 2}},
        {"left corner of (0, 0), on the grid's left edge", {0.0f, h / 2}, std::nullopt},
        // Either side of the edge that (0, 0) shares with (0, 1).
        {"just below the edge between (0, 0) and (0, 1)", {54.0f, 0.75f * h - 0.01f}, SlotCoord{0, 0}},
        {"just above the edge between (0, 0) and (0, 1)", {54.0f, 0.75f * h + 0.01f}, SlotCoord{0, 1}},
        {"below the grid", {36.0f, -1.0f}, std::nullopt},
        {"beyond the right edge", {721.0f, 100.0f}, std::nullopt},
        {"above the grid", {100.0f, 895.0f}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto hit = board.slotAtPoint(c.point);
        // Comparing presence first keeps the dereferences below away from an empty optional.
        ASSERT_EQ(hit.has_value(), c.slot.has_value()) << c.name << (hit ? " hit a slot" : " hit no slot");
        if (hit) {
            EXPECT_EQ(*hit, *c.slot) << c.name << " hit (" << hit->x << ", " << hit->y << ")";
        }
    }
}

// Every point inside the grid, on borders, corners and diagonals too, lies in the diamond of
// the slot it is given to. (The grid's top edge dips to 21 H between the top row's diamonds;
// those corners belong to the missing row above.)
TEST(BoardGeometry, EveryPointOfTheGridBelongsToASlot) {
    const BoardGeometry board(kBoardWidth);
    const float w = board.slotWidth();
    const float h = board.slotHeight();
    // The outer half slot on each side is left out because the even rows' side corners leave gaps
    // there that belong to no slot. The strip below H/2 is skipped for the same reason.
    for (int i = 4; i <= 76; ++i) {      // x from W/2 to 9.5 W in steps of W/8
        for (int j = 4; j < 168; ++j) {  // y from H/2 to just below 21 H in steps of H/8
            const eng::Vec2 point(w * static_cast<float>(i) / 8.0f, h * static_cast<float>(j) / 8.0f);
            const auto hit = board.slotAtPoint(point);
            ASSERT_TRUE(hit.has_value()) << "(" << point.x << ", " << point.y << ") hit no slot";
            const eng::Vec2 centre = board.slotCentre(hit->x, hit->y);
            // Distance from the centre in half widths plus half heights: 0 at the centre, 1 on the
            // border, more outside. For slot (0, 0) and the point (54, 0.75 h) it is 18 / 36 +
            // 0.25 h / 0.5 h = 1. The small margin in the check allows for rounding on borders.
            const float reach = std::abs(point.x - centre.x) / (w / 2) + std::abs(point.y - centre.y) / (h / 2);
            EXPECT_LE(reach, 1.0f + 1e-4f) << "(" << point.x << ", " << point.y << ") is outside the diamond of ("
                                           << hit->x << ", " << hit->y << ")";
        }
    }
}

TEST(BoardGeometry, DiamondHoldsItsFrontEdgesButNotItsBackEdges) {
    // A 72 x 40 diamond, so that every point below is exact.
    const auto d = BoardGeometry::slotDiamond({72.0f, 40.0f});
    // The corners run left, back, right, front, measured from the lower left corner of the
    // surrounding box.
    EXPECT_EQ(d[0], eng::Vec2(0.0f, 20.0f));
    EXPECT_EQ(d[1], eng::Vec2(36.0f, 40.0f));
    EXPECT_EQ(d[2], eng::Vec2(72.0f, 20.0f));
    EXPECT_EQ(d[3], eng::Vec2(36.0f, 0.0f));
    struct Case { const char* name; eng::Vec2 point; bool inside; };
    // The diagonal splits the diamond into two triangles, so points on it need accepting
    // separately from a strict triangle test. The side corners count as outside although they end
    // a front edge.
    const Case cases[] = {
        {"upper half", {36.0f, 30.0f}, true},
        {"lower half", {36.0f, 10.0f}, true},
        {"centre", {36.0f, 20.0f}, true},
        {"left-to-right diagonal", {10.0f, 20.0f}, true},
        {"front corner", {36.0f, 0.0f}, true},
        {"front left edge", {18.0f, 10.0f}, true},
        {"front right edge", {54.0f, 10.0f}, true},
        {"back left edge", {18.0f, 30.0f}, false},
        {"back right edge", {54.0f, 30.0f}, false},
        {"left corner", {0.0f, 20.0f}, false},
        {"right corner", {72.0f, 20.0f}, false},
        {"back corner", {36.0f, 40.0f}, false},
        {"box corner, outside the diamond", {5.0f, 5.0f}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(BoardGeometry::isInDiamond(d, c.point), c.inside) << c.name;
}

TEST(BoardGeometry, ShiftingASlotFollowsTheStepBetweenTwoOthers) {
    struct Case { SlotCoord s, from, to, expected; };
    // Subtracting raw coordinates would not do. The step from (5, 15) to (5, 14) is a change of
    // (0, -1), yet applied to (5, 16) that gives (5, 15), its lower neighbour. The left neighbour
    // of an even slot is one column less, so the right answer is (4, 15).
    const Case cases[] = {
        {{5, 15}, {5, 15}, {2, 14}, {2, 14}},  // the reference itself
        {{5, 16}, {5, 15}, {5, 14}, {4, 15}},  // one step left: each piece to its left neighbour
        {{4, 17}, {5, 15}, {6, 16}, {5, 18}},  // one step right
        {{4, 18}, {5, 15}, {5, 17}, {4, 20}},  // two rows up, same column
        {{0, 0}, {0, 0}, {0, 1}, {0, 1}},      // from an even row to an odd one
        {{3, 3}, {0, 0}, {0, 0}, {3, 3}},      // no step
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoardGeometry::shifted(c.s, c.from, c.to), c.expected)
            << c.s << " moved as " << c.from << " to " << c.to;
    }
}

TEST(TileHitShape, BlockHitsAndMisses) {
    const auto shape = BoardGeometry::tileHitShape({72.0f, 41.616f});
    // Points 4 to 6 are the left, front and right corners of the top face moved down by one slot
    // height: 20.808 - 41.616 = -20.808 and 0 - 41.616 = -41.616.
    EXPECT_EQ(shape[4], eng::Vec2(0.0f, -20.808f));
    EXPECT_EQ(shape[5], eng::Vec2(36.0f, -41.616f));
    EXPECT_EQ(shape[6], eng::Vec2(72.0f, -20.808f));
    struct Case { const char* name; eng::Vec2 point; bool hit; };
    // Unlike isInDiamond(), this shape leaves out its inner borders: the seam between the side
    // faces and the centre of the top face are both misses.
    const Case cases[] = {
        {"left face", {30.0f, -30.0f}, true},
        {"right face", {42.0f, -30.0f}, true},
        {"top face", {36.0f, 20.0f}, true},
        {"left face under the left corner", {2.0f, -2.0f}, true},
        {"seam between the side faces", {36.0f, -30.0f}, false},
        {"top face diagonal", {36.0f, 20.808f}, false},
        {"left corner", {0.0f, 20.808f}, false},
        {"below the lower front corner", {36.0f, -42.0f}, false},
        {"left of the block", {-1.0f, 0.0f}, false},
        {"box corner above the top face", {71.0f, 40.0f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoardGeometry::isOnTileBlock(shape, c.point), c.hit) << c.name;
}

TEST(Collision, PointInTriangleIsStrict) {
    using KALVENTRIS::Collision::isPointInTriangle;
    // The long side is the line x + y = 10, so (5, 5) lies exactly on it and (6, 6) beyond it.
    // Borders and corners count as outside.
    const eng::Vec2 a{0, 0}, b{0, 10}, c{10, 0};
    EXPECT_TRUE(isPointInTriangle({2, 2}, a, b, c));
    EXPECT_FALSE(isPointInTriangle({0, 5}, a, b, c)) << "edge";
    EXPECT_FALSE(isPointInTriangle({5, 5}, a, b, c)) << "hypotenuse";
    EXPECT_FALSE(isPointInTriangle({0, 0}, a, b, c)) << "corner";
    EXPECT_FALSE(isPointInTriangle({6, 6}, a, b, c)) << "outside";
    EXPECT_FALSE(isPointInTriangle({-1, 2}, a, b, c)) << "outside";
    EXPECT_FLOAT_EQ(KALVENTRIS::Collision::GBDot({1, 2}, {3, 4}), 11.0f);
    EXPECT_EQ(KALVENTRIS::Collision::GBSub({1, 2}, {3, 5}), eng::Vec2(-2, -3));
}

TEST(MathUtil, OddNumbers) {
    using KALVENTRIS::Math::isOddNumber;
    // In C++ the remainder of -3 divided by 2 is -1, so a comparison with 1 would call -3 even.
    // Negative rows do occur: the left neighbour of slot (0, 0) is in row -1.
    EXPECT_TRUE(isOddNumber(-3));
    EXPECT_TRUE(isOddNumber(41));
    EXPECT_FALSE(isOddNumber(0));
    EXPECT_FALSE(isOddNumber(-4));
}

}  // namespace
