// The drop rule of a dragged group: it snaps only when every one of its movable tiles lies over
// a slot that no settled tile holds.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "BoardGeometry.h"
#include "TileRecords.h"

// Maps a tile (its position in the tile list) to the slot under the centre of its box, if any.
using SlotUnderTile = std::function<std::optional<SlotCoord>(int position)>;

// Whether `group` can snap: for each movable tile of the group in list order, some slot lies
// under it, and no settled tile stands at that slot (the dragged tiles themselves are unsettled
// while lifted). `tiles` is the board's list of all tiles in level order; points are never part
// of the dragged group. A group with no movable tile passes.
bool isPossibleSnap(const TileRecords& tiles, int group, const SlotUnderTile& slotUnder);
