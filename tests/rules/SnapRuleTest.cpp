// The drop rule: a group snaps only onto slots that no settled tile holds, whichever tile is
// listed first there.
#include <gtest/gtest.h>

#include <map>

#include "SnapRule.h"

namespace {

using TK = TileKinds;

BoardTile tileOf(int index, TK::TILETYPE type, int group, SlotCoord slot, bool moving) {
    BoardTile t;
    t.index = index;
    t.type = type;
    t.group = group;
    t.slotX = slot.x;
    t.slotY = slot.y;
    t.groupPoint = type != TK::TILE_BRIDGE && type != TK::TILE_HIDDEN;
    t.moving = moving;
    return t;
}

// A begin point of group 2 (as a decoy can be), a settled piece of group 3 at (4, 12), a piece of
// group 3 still lying in the band with stale coordinates (5, 12) and, listed after it, a settled
// hidden support of group 4 at the same slot, a settled piece of group 5 whose coordinates lie off
// the grid; group 2 (two pieces) is being dragged.
std::vector<BoardTile> board() {
    return {
        tileOf(0, TK::TILE_BEGIN, 2, {1, 1}, false),
        tileOf(1, TK::TILE_JOINT, 2, {2, 2}, true),
        tileOf(2, TK::TILE_JOINT, 2, {2, 3}, true),
        tileOf(3, TK::TILE_JOINT, 3, {4, 12}, false),
        tileOf(4, TK::TILE_JOINT, 3, {5, 12}, true),
        tileOf(5, TK::TILE_HIDDEN, 4, {5, 12}, false),
        tileOf(6, TK::TILE_JOINT, 5, {12, 50}, false),
    };
}

TEST(SnapRule, GroupSnapsOnlyOntoFreeSlots) {
    struct Case {
        const char* name;
        std::optional<SlotCoord> first, second;  // slots under the two dragged pieces
        bool snaps;
    };
    const Case cases[] = {
        {"two empty slots", SlotCoord{6, 20}, SlotCoord{6, 21}, true},
        {"back into its own slots, which it left", SlotCoord{2, 2}, SlotCoord{2, 3}, true},
        {"onto a settled piece", SlotCoord{6, 20}, SlotCoord{4, 12}, false},
        {"onto the begin point", SlotCoord{1, 1}, SlotCoord{6, 21}, false},
        {"a settled tile listed after an unsettled one with stale coordinates", SlotCoord{5, 12}, SlotCoord{6, 21},
         false},
        {"one piece outside every slot", SlotCoord{6, 20}, std::nullopt, false},
        {"onto the off-grid coordinates of a settled piece", SlotCoord{12, 50}, SlotCoord{6, 21}, false},
        {"beside them, on the grid's last slot", SlotCoord{9, 40}, SlotCoord{6, 21}, true},
    };
    for (const Case& c : cases) {
        std::map<int, std::optional<SlotCoord>> under = {{1, c.first}, {2, c.second}};
        std::vector<int> asked;
        const SlotUnderTile slotUnder = [&](int position) {
            asked.push_back(position);
            return under.at(position);
        };
        EXPECT_EQ(isPossibleSnap(board(), 2, slotUnder), c.snaps) << c.name;
        EXPECT_EQ(std::count(asked.begin(), asked.end(), 0), 0) << c.name << ": points are never dragged";
    }
}

TEST(SnapRule, GroupWithoutPiecesPasses) {
    const SlotUnderTile never = [](int) -> std::optional<SlotCoord> {
        ADD_FAILURE() << "no tile should be asked";
        return std::nullopt;
    };
    EXPECT_TRUE(isPossibleSnap(board(), 7, never));
}

}  // namespace
