// The state of one tile as the board's rules see it: a plain copy taken from the tiles on the
// board, so the rules can be run and tested without a scene.
#pragma once

#include "TileKinds.h"

struct BoardTile {
    int index = -1;                                // position in the level's tile list
    TileKinds::TILETYPE type = TileKinds::TILE_NONE;
    int group = 0;
    int floor = 0;
    int slotX = 0;                                 // the slot it belongs to (kept while away)
    int slotY = 0;
    bool groupPoint = false;
    bool moving = false;                           // not settled in its slot
};
