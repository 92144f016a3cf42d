#include "BoardGeometry.h"

#include <cmath>

#include "Collision.h"
#include "MathUtil.h"

using KALVENTRIS::Collision::isPointInTriangle;
using KALVENTRIS::Math::isOddNumber;

namespace {

constexpr int kEvenRowCount = 21;  // rows 0, 2, .., 40 and, likewise, 1, 3, .., 41

std::vector<SlotCoord> buildCreationOrder() {
    std::vector<SlotCoord> order;
    order.reserve(BoardGeometry::kSlotCount);
    for (int column = 0; column < BoardGeometry::kEvenColumns; ++column)
        for (int r = 0; r < kEvenRowCount; ++r) order.push_back({column, 2 * r});
    for (int column = 0; column < BoardGeometry::kOddColumns; ++column)
        for (int r = 0; r < kEvenRowCount; ++r) order.push_back({column, 2 * r + 1});
    return order;
}

eng::Vec2 toPoint(SlotCoord s) {
    return {static_cast<float>(s.x), static_cast<float>(s.y)};
}

// Odd rows sit half a slot to the right, so their left-hand neighbours keep the column.
int leftColumn(int x, int y) { return isOddNumber(y) ? x : x - 1; }
int rightColumn(int x, int y) { return isOddNumber(y) ? x + 1 : x; }

// The square of a point given by its offsets from a diamond's centre in half widths and half
// heights: each diamond owns the two edges it shares with the slots in front of it (its left
// and down neighbours) and its front corner. In double precision, so that a point a rounding
// step off a corner falls into the same square on both diagonals.
bool isInHalfOpenSquare(double du, double dv) {
    const double a = (du + dv) / 2.0;
    const double b = (dv - du) / 2.0;
    return a >= -0.5 && a < 0.5 && b >= -0.5 && b < 0.5;
}

}  // namespace

BoardGeometry::BoardGeometry(float boardWidth)
    : width_(boardWidth / kSlotsAcross), height_(boardWidth / kSlotsAcross * kHeightRatio) {}

float BoardGeometry::boardHeight() const {
    const float bottom = slotOrigin(0, 0).y;
    const float top = slotOrigin(0, kRows - 1).y + height_;
    return top - bottom;
}

float BoardGeometry::getGridPosX(int column, int /*row*/, bool odd) const {
    float x = width_ * static_cast<float>(column) + width_ / 2.0f;
    if (odd) x += width_ / 2.0f;
    return x;
}

float BoardGeometry::getGridPosY(int /*column*/, int row, bool odd) const {
    float y = height_ * static_cast<float>(row) + height_ / 2.0f;
    if (odd) y += height_ / 2.0f;
    return y;
}

eng::Vec2 BoardGeometry::slotCentre(int x, int y) const {
    if (!slotExists(x, y)) return {0.0f, 0.0f};
    const bool odd = isOddNumber(y);
    const int row = y / 2;
    return {getGridPosX(x, row, odd), getGridPosY(x, row, odd)};
}

eng::Vec2 BoardGeometry::slotOrigin(int x, int y) const {
    // As a node anchored at its centre computes its box: position minus half the size.
    const eng::Vec2 centre = slotCentre(x, y);
    return {centre.x - 0.5f * width_, centre.y - 0.5f * height_};
}

bool BoardGeometry::slotExists(int x, int y) {
    if (y < 0 || y >= kRows || x < 0) return false;
    return x < (isOddNumber(y) ? kOddColumns : kEvenColumns);
}

const std::vector<SlotCoord>& BoardGeometry::creationOrder() {
    static const std::vector<SlotCoord> order = buildCreationOrder();
    return order;
}

SlotCoord BoardGeometry::leftOf(SlotCoord s) { return {leftColumn(s.x, s.y), s.y - 1}; }
SlotCoord BoardGeometry::rightOf(SlotCoord s) { return {rightColumn(s.x, s.y), s.y + 1}; }
SlotCoord BoardGeometry::upOf(SlotCoord s) { return {leftColumn(s.x, s.y), s.y + 1}; }
SlotCoord BoardGeometry::downOf(SlotCoord s) { return {rightColumn(s.x, s.y), s.y - 1}; }
SlotCoord BoardGeometry::upLeftOf(SlotCoord s) { return {leftColumn(s.x, s.y), s.y + 3}; }
SlotCoord BoardGeometry::upRightOf(SlotCoord s) { return {rightColumn(s.x, s.y), s.y + 3}; }
SlotCoord BoardGeometry::downLeftOf(SlotCoord s) { return {leftColumn(s.x, s.y), s.y - 3}; }
SlotCoord BoardGeometry::downRightOf(SlotCoord s) { return {rightColumn(s.x, s.y), s.y - 3}; }

eng::Vec2 BoardGeometry::getLeftGrid(int x, int y) { return toPoint(leftOf({x, y})); }
eng::Vec2 BoardGeometry::getRightGrid(int x, int y) { return toPoint(rightOf({x, y})); }
eng::Vec2 BoardGeometry::getUpGrid(int x, int y) { return toPoint(upOf({x, y})); }
eng::Vec2 BoardGeometry::getDownGrid(int x, int y) { return toPoint(downOf({x, y})); }
eng::Vec2 BoardGeometry::getUpLeftGrid(int x, int y) { return toPoint(upLeftOf({x, y})); }
eng::Vec2 BoardGeometry::getUpRightGrid(int x, int y) { return toPoint(upRightOf({x, y})); }
eng::Vec2 BoardGeometry::getDownLeftGrid(int x, int y) { return toPoint(downLeftOf({x, y})); }
eng::Vec2 BoardGeometry::getDownRightGrid(int x, int y) { return toPoint(downRightOf({x, y})); }

std::array<eng::Vec2, 4> BoardGeometry::slotDiamond(eng::Size size) {
    const float w = size.width;
    const float h = size.height;
    return {eng::Vec2{0.0f, h / 2.0f}, eng::Vec2{w / 2.0f, h}, eng::Vec2{w, h / 2.0f}, eng::Vec2{w / 2.0f, 0.0f}};
}

bool BoardGeometry::isInDiamond(const std::array<eng::Vec2, 4>& d, eng::Vec2 q) {
    const float halfWidth = d[1].x;
    const float halfHeight = d[0].y;
    if (!(halfWidth > 0.0f) || !(halfHeight > 0.0f)) return false;
    return isInHalfOpenSquare((static_cast<double>(q.x) - halfWidth) / halfWidth,
                              (static_cast<double>(q.y) - halfHeight) / halfHeight);
}

std::optional<SlotCoord> BoardGeometry::slotAtPoint(eng::Vec2 boardPoint) const {
    if (!(width_ > 0.0f) || !(height_ > 0.0f)) return std::nullopt;
    const double u = 2.0 * boardPoint.x / width_;
    const double v = 2.0 * boardPoint.y / height_;
    const BoardGeometry::Diagonal cell{static_cast<int>(std::floor((u + v) / 2.0 + 0.5)),
                        static_cast<int>(std::floor((v - u) / 2.0 + 0.5))};
    const SlotCoord slot = BoardGeometry::fromDiagonal(cell);
    if (!slotExists(slot.x, slot.y)) return std::nullopt;
    return slot;
}

// The lattice along the diamonds' edges. With u = 2x / W and v = 2y / H (a slot centre has
// u = 2 slotX + 1, plus 1 on odd rows, and v = slotY + 1), the diagonal coordinates
// a = (u + v) / 2 and b = (v - u) / 2 are whole numbers at slot centres, and a diamond is the
// square of side 1 around its centre in (a, b). Half-open squares cover the plane without gaps
// or overlaps.
BoardGeometry::Diagonal BoardGeometry::toDiagonal(SlotCoord s) {
    const int u = 2 * s.x + 1 + (isOddNumber(s.y) ? 1 : 0);
    const int v = s.y + 1;
    return {(u + v) / 2, (v - u) / 2};
}

SlotCoord BoardGeometry::fromDiagonal(Diagonal d) {
    const int u = d.a - d.b;
    const int y = d.a + d.b - 1;
    return {(u - 1 - (isOddNumber(y) ? 1 : 0)) / 2, y};
}

SlotCoord BoardGeometry::shifted(SlotCoord s, SlotCoord from, SlotCoord to) {
    const Diagonal d = toDiagonal(s), f = toDiagonal(from), t = toDiagonal(to);
    return fromDiagonal({d.a + t.a - f.a, d.b + t.b - f.b});
}

std::array<eng::Vec2, 7> BoardGeometry::tileHitShape(eng::Size size) {
    const float w = size.width;
    const float h = size.height;
    return {eng::Vec2{0.0f, h / 2.0f}, eng::Vec2{w / 2.0f, h},     eng::Vec2{w, h / 2.0f},
            eng::Vec2{w / 2.0f, 0.0f}, eng::Vec2{0.0f, -h / 2.0f}, eng::Vec2{w / 2.0f, -h},
            eng::Vec2{w, -h / 2.0f}};
}

bool BoardGeometry::isOnTileBlock(const std::array<eng::Vec2, 7>& p, eng::Vec2 q) {
    return isPointInTriangle(q, p[0], p[1], p[2]) || isPointInTriangle(q, p[0], p[3], p[2]) ||  // top
           isPointInTriangle(q, p[0], p[4], p[5]) || isPointInTriangle(q, p[0], p[3], p[5]) ||  // left
           isPointInTriangle(q, p[2], p[6], p[5]) || isPointInTriangle(q, p[2], p[3], p[5]);    // right
}
