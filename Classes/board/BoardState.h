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
    // A piece as it lay before it was lifted.
    struct PieceState {
        eng::Handle<TileNode> tile;
        eng::Vec2 position;
        int slotX = 0, slotY = 0;
        bool moving = false;
        int zOrder = 0;
    };
    using DropRecord = std::vector<PieceState>;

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
    // Every drop of this board, the last one last, as its group lay before the lift.
    std::vector<DropRecord> drops;
    // The group whose home outline shows, 0 while none does.
    int hintGroup = 0;
    // With every group in slots but no path: the level index of the piece the walk ended on; -1
    // otherwise. A new lift clears it.
    int walkStop = -1;
    LevelData* levelData = nullptr;
    eng::Handle<ActorNode> actorNode;
    eng::Handle<eng::Sprite> guideNode;
};
