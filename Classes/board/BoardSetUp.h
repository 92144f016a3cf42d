// Setting out a level's tiles: the pieces made for their home slots (with a hint outline in the
// first levels), the movable groups shuffled into the band below the grid, and each tile's flight
// in from below the screen. The board adds the pieces and runs the flights.
#pragma once

#include <map>

#include "BoardState.h"
#include "eng/Action.h"

class BoardSetUp {
public:
    // The state is the board's own and outlives the set-up.
    explicit BoardSetUp(BoardState& state);

    // A piece of the level's tile `index` in `slot`, drawn as `shownType`, not yet on the board.
    eng::Handle<TileNode> makePiece(const GridNode& slot, int index, TileKinds::TILETYPE shownType) const;
    // Shuffles the movable groups into the band, each kept inside `reach`.
    void mixTiles(const eng::Rect& reach);
    // Puts the tile `visibleHeight` below where it lies and shows it; the move back up is returned.
    eng::Handle<eng::Action> flyIn(TileNode& tile, float visibleHeight) const;

private:
    // Where the shuffle puts each group's lowest tile (its x in the band), by group, each group
    // kept inside `area`.
    std::map<int, float> placeInBand(const eng::Rect& area) const;

    BoardState& state;
};
