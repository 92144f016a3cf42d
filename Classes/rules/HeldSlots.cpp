/*
 * Indexes the slots of settled tiles so that hold and isHeld agree on where a coordinate is
 * stored: a flag array for the grid, a searched list for anything outside it.
 */
#include "HeldSlots.h"

#include <algorithm>

namespace {

bool isOnGrid(SlotCoord slot, int columns) {
    return slot.y >= 0 && slot.y < BoardGeometry::kRows && slot.x >= 0 && slot.x < columns;
}

}  // namespace

HeldSlots::HeldSlots(const TileRecords& tiles) {
    for (size_t i = 0; i < tiles.size(); ++i) {
        if (!tiles[i].moving) hold({tiles[i].slotX, tiles[i].slotY});
    }
}

void HeldSlots::hold(SlotCoord slot) {
    // Row by row: slot (3, 2) sets flag 23.
    if (isOnGrid(slot, kColumns)) grid[static_cast<size_t>(slot.y * kColumns + slot.x)] = true;
    else offGrid.push_back(slot);
}

bool HeldSlots::isHeld(SlotCoord slot) const {
    if (isOnGrid(slot, kColumns)) return grid[static_cast<size_t>(slot.y * kColumns + slot.x)];
    return std::find(offGrid.begin(), offGrid.end(), slot) != offGrid.end();
}
