// The slots that settled tiles hold, indexed once so a drop asks about each slot in constant time
// instead of scanning every tile for every slot the dragged group would take.
#pragma once

#include <array>
#include <vector>

#include "BoardGeometry.h"
#include "TileRecords.h"

class HeldSlots {
public:
    // Indexes every settled tile of `tiles`: any of them holds its slot, even where a tile shuffled
    // away or dropped unsnapped keeps stale coordinates that name the same slot as another.
    explicit HeldSlots(const TileRecords& tiles);

    void hold(SlotCoord slot);
    bool isHeld(SlotCoord slot) const;

private:
    static constexpr int kColumns = BoardGeometry::kEvenColumns;
    std::array<bool, BoardGeometry::kRows * kColumns> grid{};
    // Coordinates outside the grid are rare (a stale record at worst) and kept apart.
    std::vector<SlotCoord> offGrid;
};
