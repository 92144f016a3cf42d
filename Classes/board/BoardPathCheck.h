// The board's path rules, asked in terms of its tiles.
//
// The rules run on plain records of the tiles (BoardTile); a check takes those records once, when
// it is made, and answers every question from them, so a tile moved after that is not seen. A
// position is an index into the board's list of all tiles, in level order.
#pragma once

#include <optional>
#include <vector>

#include "BoardTile.h"
#include "PathWalker.h"
#include "TileNode.h"

class LevelData;

class BoardPathCheck {
public:
    using TileList = std::vector<eng::Handle<TileNode>>;

    // `tiles` is the board's list of all tiles; it and the level must outlive the check. Without
    // a level every check fails.
    BoardPathCheck(const TileList& tiles, const LevelData* level);

    static BoardTile recordOf(const TileNode& tile);
    static std::vector<BoardTile> recordsOf(const TileList& tiles);

    // The walk from the begin point; `ordered` becomes the path walked, complete or not.
    bool writeTileOrder(TileList& ordered);
    // Tries to extend `path` by `candidate` from `current`; `groupCount` counts groups entered.
    bool isSuccessWrite(TileList& path, TileNode*& current, TileNode* candidate, int& groupCount);
    static bool isExistOrderedTile(const TileList& path, const TileNode* tile);
    // Appends the run of the entry tile's group, in walking order from that tile.
    void getOrderedTiles(TileList& out, const TileNode* entry) const;
    bool isConnectBeginPoint() const;
    bool isConnectEndPoint() const;
    bool isConnectCheckPoint(const TileNode* tile) const;
    bool isConnectedOtherGroup(const TileList& path) const;
    bool isAllUsedGroupPoint() const;
    static DIRTYPE getTileDir(const TileNode* from, const TileNode* to);

private:
    int positionOf(const TileNode* tile) const;
    TileNode* tileAtPosition(int position) const;
    std::vector<int> positionsOf(const TileList& list) const;
    TileList tilesAt(const std::vector<int>& positions) const;

    const TileList& tiles;
    std::optional<PathWalker> walker;
};
