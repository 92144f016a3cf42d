#include "SnapRule.h"

namespace {

int firstTileAt(const std::vector<BoardTile>& tiles, SlotCoord slot) {
    for (size_t i = 0; i < tiles.size(); ++i)
        if (tiles[i].slotX == slot.x && tiles[i].slotY == slot.y) return static_cast<int>(i);
    return -1;
}

}  // namespace

bool isPossibleSnap(const std::vector<BoardTile>& tiles, int group, const SlotUnderTile& slotUnder) {
    for (size_t i = 0; i < tiles.size(); ++i) {
        const BoardTile& tile = tiles[i];
        if (TileKinds::isPointType(tile.type) || tile.group != group) continue;
        const std::optional<SlotCoord> slot = slotUnder(static_cast<int>(i));
        if (!slot) return false;
        // Only the first tile listed at a slot counts; an unsettled one leaves the slot free.
        const int holder = firstTileAt(tiles, *slot);
        if (holder >= 0 && !tiles[static_cast<size_t>(holder)].moving) return false;
    }
    return true;
}
