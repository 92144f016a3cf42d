/*
 * Builds the held slots once, then refuses the drop at the first movable tile of the group that
 * has no free slot under it.
 */
#include "SnapRule.h"

#include "HeldSlots.h"

bool isPossibleSnap(const TileRecords& tiles, int group, const SlotUnderTile& slotUnder) {
    const HeldSlots held(tiles);
    for (size_t i = 0; i < tiles.size(); ++i) {
        const BoardTile& tile = tiles[i];
        if (TileKinds::isPointType(tile.type) || tile.group != group) continue;
        const std::optional<SlotCoord> slot = slotUnder(static_cast<int>(i));
        if (!slot || held.isHeld(*slot)) return false;
    }
    return true;
}
