// The board's isometric slot grid as plain geometry: slot size from the board width, slot centres
// and drawing order, which slots exist, the neighbour relations, and the hit shapes of a slot's
// diamond and of a tile's block. All positions are in the board's space (origin at the lower-left
// corner of the board, y up).
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "eng/Types.h"

// Slot coordinates: column slotX, row slotY.
struct SlotCoord {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const SlotCoord&) const = default;
};

class BoardGeometry {
public:
    static constexpr int kRows = 42;          // slotY 0..41
    static constexpr int kEvenColumns = 10;   // slotX 0..9 on even rows
    static constexpr int kOddColumns = 9;     // slotX 0..8 on odd rows, shifted half a slot right
    static constexpr int kSlotCount = 399;
    static constexpr float kSlotsAcross = 10.0f;
    static constexpr float kHeightRatio = 0.578f;  // slot height / slot width

    // A board of the given width in points; slot width W = width / 10, height H = W * 0.578.
    explicit BoardGeometry(float boardWidth);

    float slotWidth() const { return width_; }
    float slotHeight() const { return height_; }
    eng::Size slotSize() const { return {width_, height_}; }
    // Height of the whole grid: 21.5 H.
    float boardHeight() const;

    // W * column + W/2, plus W/2 on odd rows.
    float getGridPosX(int column, int row, bool odd) const;
    // H * row + H/2, plus H/2 on odd rows (row = slotY / 2).
    float getGridPosY(int column, int row, bool odd) const;
    // Centre of slot (x, y), or (0, 0) when there is no such slot.
    eng::Vec2 slotCentre(int x, int y) const;
    // Lower-left corner of the slot's box (its centre minus half a slot), for hit-tests.
    eng::Vec2 slotOrigin(int x, int y) const;

    // Whether slot (x, y) exists: y in 0..41, x in 0..9 on even rows and 0..8 on odd rows.
    static bool slotExists(int x, int y);
    // Local z-order of a slot on the board: 42 - y (higher rows are drawn behind).
    static int slotZOrder(int y) { return kRows - y; }
    // Every slot in the board's creation order: even rows (columns 0..9, each with rows
    // 0, 2, .., 40), then odd rows (columns 0..8, each with rows 1, 3, .., 41).
    static const std::vector<SlotCoord>& creationOrder();

    // Neighbour slots, carried in a point as the board's API has them; callers truncate to int.
    // They do not check that the slot exists.
    static eng::Vec2 getLeftGrid(int x, int y);
    static eng::Vec2 getRightGrid(int x, int y);
    static eng::Vec2 getUpGrid(int x, int y);
    static eng::Vec2 getDownGrid(int x, int y);
    static eng::Vec2 getUpLeftGrid(int x, int y);
    static eng::Vec2 getUpRightGrid(int x, int y);
    static eng::Vec2 getDownLeftGrid(int x, int y);
    static eng::Vec2 getDownRightGrid(int x, int y);
    // The same neighbours as slot coordinates.
    static SlotCoord leftOf(SlotCoord s);
    static SlotCoord rightOf(SlotCoord s);
    static SlotCoord upOf(SlotCoord s);
    static SlotCoord downOf(SlotCoord s);
    static SlotCoord upLeftOf(SlotCoord s);
    static SlotCoord upRightOf(SlotCoord s);
    static SlotCoord downLeftOf(SlotCoord s);
    static SlotCoord downRightOf(SlotCoord s);

    // The diamond of a slot of the given size, relative to its box origin: left (0, h/2),
    // back (w/2, h), right (w, h/2), front (w/2, 0).
    static std::array<eng::Vec2, 4> slotDiamond(eng::Size size);
    // Whether a point relative to the slot's box origin lies in the diamond. Borders are
    // half-open so that neighbouring diamonds never share a point: a diamond holds its inside
    // (the p0-p2 diagonal too), its two front edges p0-p3 and p3-p2 and its front corner p3, but
    // not its back edges nor its left, back and right corners.
    static bool isInDiamond(const std::array<eng::Vec2, 4>& diamond, eng::Vec2 relative);
    // The slot whose diamond holds the board point, by the same half-open rule, if that slot
    // exists: every point of the grid belongs to exactly one slot.
    std::optional<SlotCoord> slotAtPoint(eng::Vec2 boardPoint) const;
    // The lattice along the diamonds' edges: a slot's left and right neighbours lie at a - 1
    // and a + 1, its down and up neighbours at b - 1 and b + 1, and a group moves rigidly by
    // adding the same (a, b) to each of its slots.
    struct Diagonal {
        int a = 0;
        int b = 0;
        constexpr bool operator==(const Diagonal&) const = default;
    };
    static Diagonal toDiagonal(SlotCoord s);
    // The slot at diagonal coordinates (a, b); it may not exist.
    static SlotCoord fromDiagonal(Diagonal d);
    // The slot that lies from `to` as `s` lies from `from`: `s` moved by the step from `from` to
    // `to`. The result may not exist.
    static SlotCoord shifted(SlotCoord s, SlotCoord from, SlotCoord to);

    // The hit shape of a tile of the given size, relative to its box origin: the top face
    // p0..p3 (as the slot diamond) and the lower corners p4 (0, -h/2), p5 (w/2, -h), p6 (w, -h/2).
    static std::array<eng::Vec2, 7> tileHitShape(eng::Size size);
    // Whether a point relative to the tile's box origin lies strictly inside one of the block's
    // six triangles: top (p0,p1,p2), (p0,p3,p2); left (p0,p4,p5), (p0,p3,p5); right (p2,p6,p5),
    // (p2,p3,p5).
    static bool isOnTileBlock(const std::array<eng::Vec2, 7>& shape, eng::Vec2 relative);

private:
    float width_;
    float height_;
};
