#include "SnapRule.h"

#include <algorithm>

namespace {

// Any settled tile holds its slot, whichever tile is listed there first: a tile shuffled away or
// dropped unsnapped keeps stale coordinates that may name the same slot.
bool isHeldBySettledTile(const std::vector<BoardTile>& tiles, SlotCoord slot) {
    return std::any_of(tiles.begin(), tiles.end(), [slot](const BoardTile& tile) {
        return !tile.moving && tile.slotX == slot.x && tile.slotY == slot.y;
    });
}

}  // namespace

bool isPossibleSnap(const std::vector<BoardTile>& tiles, int group, const SlotUnderTile& slotUnder) {
    for (size_t i = 0; i < tiles.size(); ++i) {
        const BoardTile& tile = tiles[i];
        if (TileKinds::isPointType(tile.type) || tile.group != group) continue;
        const std::optional<SlotCoord> slot = slotUnder(static_cast<int>(i));
        if (!slot || isHeldBySettledTile(tiles, *slot)) return false;
    }
    return true;
}
