// What the board holds, as data: its slots, its tiles in the lists the board's jobs read, the
// path found, the lifted group, the actor and the guide, and the few questions about the tiles
// that more than one job asks. The board node owns it and hands it to the set-up and the drag;
// what the board is doing (its phase) it keeps itself.
#pragma once

#include <vector>

#include "ActorNode.h"
#include "BoardGeometry.h"
#include "GridNode.h"
#include "LevelData.h"
#include "TileNode.h"
#include "TileRecords.h"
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

    // Adds a level tile to allTiles and to the list of its kind; forgetTile takes it out of them.
    // The tile lists change only through these, so the rules' view stays in step with allTiles.
    void addTile(const eng::Handle<TileNode>& tile);
    void forgetTile(const TileNode* tile);
    void forgetTiles();
    // The rules' view of allTiles: the records the pieces keep, read where they are.
    TileRecords records() const { return TileRecords(allRecords.data(), allRecords.size()); }
    // The lowest movable tile of a group on the screen; the earlier one on a tie.
    TileNode* groupDefaultTile(int group) const;
    int groupCount(int group) const;
    // The box around the top faces of a group's movable tiles.
    eng::Rect groupExtent(int group) const;
    // The drawing order (without the base) of a tile settled in `slot`: raised pieces of floor 2
    // are drawn with the row of the piece they stand on, so they are not hidden behind the
    // pieces in front of that one.
    static int tileZOrder(const TileNode& tile, SlotCoord slot);

    BoardGeometry geometry{0.0f};
    eng::Size tileSize;
    int tilesInFlight = 0;
    GridList gridNodes;
    TileList pointTiles;
    TileList movableTiles;
    TileList outlineTiles;
    TileList allTiles;
    // Where the record of each tile of allTiles is, in the same order.
    std::vector<const BoardTile*> allRecords;
    TileList orderedTiles;
    // The lifted group (0 while none is) and the last point of its drag, in the board's space.
    int pickedGroup = 0;
    eng::Vec2 lastTouch;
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
