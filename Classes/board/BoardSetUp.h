// Setting out a level's tiles: each spawned in its home slot (with a hint outline in the first
// levels), the movable groups shuffled into the band below the grid, and the fly-in from below
// the screen that opens the board once every tile has landed.
#pragma once

#include <map>

#include "BoardState.h"

class GroundNode;

class BoardSetUp {
public:
    // Both are the board's own and outlive the set-up.
    BoardSetUp(GroundNode& board, BoardState& state);

    void spawnTiles(int level);
    TileNode* spawnTile(GridNode* slot, int index);
    // A white outline of `piece` in its home slot, added to the board and shown at once.
    eng::Handle<TileNode> spawnHintOutline(const TileNode& piece);
    void mixTiles();
    // Lets every tile fly in from below the screen; the board opens when all have landed.
    void showTiles();
    void showTilesDone();

private:
    // A piece of the level's tile `index` in `slot`, drawn as `shownType`, not yet on the board.
    eng::Handle<TileNode> makePiece(const GridNode& slot, int index, TileKinds::TILETYPE shownType) const;
    // Counts the tiles that have flown in; the last one opens the board.
    void tileLanded();
    // Where the shuffle puts each group's lowest tile (its x in the band), by group.
    std::map<int, float> placeInBand() const;

    GroundNode& board;
    BoardState& state;
};
