// What the board holds, as data: its slots, its tiles in the lists the board's jobs read, the
// path found, the actor and the guide, and the flags that open and close it. The board node owns
// it; the set-up, the drag and the clear sequence work on it through the board.
#pragma once

#include <vector>

#include "ActorNode.h"
#include "BoardGeometry.h"
#include "GridNode.h"
#include "LevelData.h"
#include "TileNode.h"
#include "eng/Sprite.h"

struct BoardState {
    using TileList = std::vector<eng::Handle<TileNode>>;
    using GridList = std::vector<eng::Handle<GridNode>>;

    // Groups from this number on may be static: the end group of such a level never moves.
    static constexpr int kStaticEndGroup = 6;

    int levelNumber() const { return levelData ? levelData->getLevel() : 0; }
    int endGroup() const { return levelData ? levelData->getEndGroup() : 0; }
    bool isStaticGroup(int group) const { return endGroup() >= kStaticEndGroup && group == endGroup(); }

    BoardGeometry geometry{0.0f};
    eng::Size tileSize;
    int tilesInFlight = 0;
    bool clearedLevel = true;
    bool boardLocked = true;
    GridList gridNodes;
    TileList pointTiles;
    TileList movableTiles;
    TileList outlineTiles;
    TileList allTiles;
    TileList orderedTiles;
    LevelData* levelData = nullptr;
    eng::Handle<ActorNode> actorNode;
    eng::Handle<eng::Sprite> guideNode;
};
