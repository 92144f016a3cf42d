// The puzzle board of one level.
//
// The board holds the 399 slots of the isometric grid, the level's tiles, the hint outlines of
// the first levels, the grid guide and the actor. Its owner sets anchor (0.5, 0.5), content size
// and position, calls initialize(level, owner), adds it, calls showTiles() when its own entrance
// ends, and forwards touches in its own coordinates through touchBegin/Move/End.
//
// The board posts NotificationNames::kNextLevelDone when the tiles have flown in,
// NotificationNames::kClearLevel (level) when a drop completes the path and
// NotificationNames::kClearLevelDone (level) when the clear sequence is over. Each notice is the
// last thing the call that posts it does, so a handler may let go of the board, or replace it.
//
// The board runs its own calls: a drop is the drag's, then the snap, the path check and the clear
// in turn. The jobs it hands out (BoardSetUp, BoardDrag, BoardClearSequence) get what they need
// as arguments and never call the board back; the path rule is PathWalker's, over the records the
// tiles keep.
//
// All positions of the board's children are in the board's own space: origin at the lower-left
// corner of its box, y up.
#pragma once

#include <optional>
#include <vector>

#include "BoardDrag.h"
#include "BoardGeometry.h"
#include "BoardSetUp.h"
#include "BoardState.h"
#include "PathWalker.h"
#include "TileKinds.h"
#include "eng/Node.h"
#include "eng/Sprite.h"

class ActorNode;
class GridNode;
class LevelData;
class PlayLayer;
class TileNode;

class GroundNode : public eng::Node {
public:
    using TileList = BoardState::TileList;
    using GridList = BoardState::GridList;
    // What the board is doing. It takes a lift only while Playing, and not while a snapped group
    // slides into its slots (the drag's own business, which may outlast the start of a clear).
    enum class Phase {
        SettingUp,  // from construction until the last tile has flown in
        Playing,
        Walking,    // the level is cleared; the actor walks the path back from the end point
        Arrived,    // the actor has arrived: its hops, then the fly-out
        Finished,   // the clear is over and has been announced
    };

    static eng::Handle<GroundNode> create();

    bool init() override;
    ~GroundNode() override;
    const char* typeName() const override { return "GroundNode"; }
    void describe(eng::Describer& out) const override;

    // ---- set-up -----------------------------------------------------------------------------
    // Builds the board of a level. The owner is named for the caller's sake; the board keeps
    // nothing of it, since everything it tells its owner goes out as a notification.
    void initialize(int level, PlayLayer* playLayer);
    void initLevelData(int level);
    void initProperties();
    void createBaseGrids();
    void clearBaseGrids();
    void initContentSize();
    Phase getPhase() const { return phase; }
    // True until the tiles have flown in, and again from the moment the level is cleared.
    bool isClearedLevel() const { return phase != Phase::Playing; }
    // True until the tiles have flown in, and while a snapped group slides into its slots.
    bool isBoardLocked() const { return phase == Phase::SettingUp || drag.isSliding(); }

    // ---- coordinates and neighbours ---------------------------------------------------------
    float getGridPosX(int column, int row, bool odd) const;
    float getGridPosY(int column, int row, bool odd) const;
    // Centre of slot (slotX, slotY), or (0, 0) when there is no such slot.
    eng::Vec2 getGridPos(int slotX, int slotY) const;
    // Slot coordinates of a neighbour, carried in a point; the slot may not exist.
    eng::Vec2 getLeftGrid(int slotX, int slotY) const;
    eng::Vec2 getRightGrid(int slotX, int slotY) const;
    eng::Vec2 getUpGrid(int slotX, int slotY) const;
    eng::Vec2 getDownGrid(int slotX, int slotY) const;
    eng::Vec2 getUpLeftGrid(int slotX, int slotY) const;
    eng::Vec2 getUpRightGrid(int slotX, int slotY) const;
    eng::Vec2 getDownLeftGrid(int slotX, int slotY) const;
    eng::Vec2 getDownRightGrid(int slotX, int slotY) const;

    // ---- lookups: linear scans, first match, null when none ---------------------------------
    GridNode* getGridNode(int slotX, int slotY) const;
    // The slot whose diamond holds a point of the board's space.
    GridNode* getGridNode(const eng::Vec2& point) const;
    // The first tile in level order whose slot is (slotX, slotY), settled or not.
    TileNode* getTileNode(int slotX, int slotY) const;
    // As above, with the point's coordinates truncated to slot coordinates.
    TileNode* getTileNode(const eng::Vec2& slot) const;
    TileNode* getTileNode(int index) const;
    TileNode* getTileNode(const GridNode* slot) const;
    TileNode* getBeginTileNode() const;
    TileNode* getEndTileNode() const;
    // The lowest movable tile of a group on the screen; the earlier one on a tie.
    TileNode* getGroupDefaultTile(int group) const;
    // The slot of the group's tile one floor above / below `tile` in the same column.
    GridNode* getUpFloorGridNode(int group, const TileNode* tile) const;
    GridNode* getDownFloorGridNode(int group, const TileNode* tile) const;
    int getGroupCount(int group) const;

    // ---- tiles: spawn, shuffle, reveal ------------------------------------------------------
    void spawnTiles(int level);
    TileNode* spawnTile(GridNode* slot, int index);
    void mixTiles();
    // Lets every tile fly in from below the screen; the board opens when all have landed.
    void showTiles();
    void showTilesDone();
    void createGuideNode();
    void removeGuideNode();
    void showGuideNode();
    void hideGuideNode();
    void clearTiles();
    void clearTile(TileNode* tile);
    // Where the tutorial's finger starts (the second piece of group 2) and ends (slot (5, 16)).
    eng::Vec2 getTutBeginPos() const;
    eng::Vec2 getTutEndPos() const;

    // ---- dragging, in the parent's coordinates (see BoardDrag) --------------------------------
    bool touchBegin(const eng::Vec2& point);
    TileNode* getTouchedTile(const eng::Vec2& point) const;
    void touchMove(const eng::Vec2& point);
    // The drop: the group snaps when a free slot lies under every tile, else it rests where it
    // is; then the path is checked, and a complete one starts the clear.
    void touchEnd(const eng::Vec2& point);
    bool isPossibleSnap(int group) const;
    void snapTiles(int group);
    void snapTilesDone();
    bool isExistMovingTile() const;
    void hideTileOutline();
    void clearTileOutlines();

    // ---- the path check ---------------------------------------------------------------------
    // Each asks PathWalker about the tiles as they lie now. Walks the path from the begin point;
    // on success orderedTiles holds it, else it is empty.
    bool isConnected();
    bool writeTileOrder();
    // Tries to extend `path` by `candidate` from `current`; `groupCount` counts groups entered.
    bool isSuccessWrite(TileList& path, TileNode*& current, TileNode* candidate, int& groupCount);
    bool isExistOrderedTile(const TileList& path, const TileNode* tile) const;
    // Appends the run of the entry tile's group, in walking order from that tile.
    void getOrderedTiles(TileList& out, TileNode* entry) const;
    bool isConnectBeginPoint() const;
    bool isConnectEndPoint() const;
    bool isConnectCheckPoint(const TileNode* tile) const;
    bool isConnectedOtherGroup(const TileList& path) const;
    bool isAllUsedGroupPoint() const;
    DIRTYPE getTileDir(const TileNode* from, const TileNode* to) const;
    bool isExistCheckPoint() const;

    // ---- level clear ------------------------------------------------------------------------
    void createActorNode();
    // The actor pops up on the end point.
    void spawnActor();
    void removeActorNode();
    // Starts the clear and announces it. Turns the path around to walk it from the end back to
    // the begin point, and starts the walk.
    void clearLevel();
    void updateActorDir(const TileNode* from, const TileNode* to);
    void jumpActorDone(TileNode* tile);
    void clearActorArrived();
    void clearLevelEvent();
    void clearLevelEventDone(float elapsed);
    // ---- help for a stuck player ----------------------------------------------------------------
    // Takes back the last drop of this board: its group lies again where it lay before it was
    // lifted (position, slots, settled or not, drawing order). False, and nothing changes, while a
    // group is lifted or sliding, once the level is cleared, or when no drop is left.
    bool undoLastDrop();
    // The drops of this level that can still be taken back (none once it is cleared).
    int undoableDrops() const;
    // Shows, for a moment, the home outline of the first group in level order (the order of the
    // path) that is not home; its number, or 0 when every group is home or the board is not in play.
    int showHint();
    int getHintGroup() const { return state.hintGroup; }
    // The piece where the last walk got stuck with every group in slots (level index), or -1.
    int getWalkStop() const { return state.walkStop; }
    // Whether every piece of the group lies settled in its own home slot.
    bool isGroupHome(int group) const;

    // A tap during the clear walk or the fly-out: the walk and the fly-out end at once, the board
    // is empty and the popup is asked for now (the progress was saved at the clear). False when
    // no clear runs.
    bool skipClearSequence();
    // From the clear until NotificationNames::kClearLevelDone has gone out.
    bool isClearSequenceRunning() const { return phase == Phase::Walking || phase == Phase::Arrived; }

    // The part of the board, in its own space, that is on the screen: where every piece must
    // stay. The whole board while it is not on a running scene.
    eng::Rect reachArea() const;
    // The height of the screen's visible part: the tiles fly in and out across it.
    float visibleHeight() const;

    // ---- state, for the owner, the dump and tests -------------------------------------------
    const eng::Size& getTileSize() const { return state.tileSize; }
    int getPickedGroup() const { return state.pickedGroup; }
    LevelData* getLevelData() const { return state.levelData; }
    ActorNode* getActorNode() const { return state.actorNode.get(); }
    eng::Sprite* getGuideNode() const { return state.guideNode.get(); }
    const GridList& getGridNodes() const { return state.gridNodes; }
    const TileList& getPointTiles() const { return state.pointTiles; }
    const TileList& getMovableTiles() const { return state.movableTiles; }
    const TileList& getOutlineTiles() const { return state.outlineTiles; }
    const TileList& getAllTiles() const { return state.allTiles; }
    // The path found by the last successful check (reversed once the clear has started).
    const TileList& getOrderedTileList() const { return state.orderedTiles; }

private:
    // A point of the parent's space in the board's space.
    eng::Vec2 toBoardSpace(const eng::Vec2& parentPoint) const;
    // Counts the tiles that have flown in; the last one opens the board.
    void tileLanded();
    // A white outline of `piece` in its home slot, added to the board and shown at once.
    eng::Handle<TileNode> spawnHintOutline(const TileNode& piece);
    void clearHint();

    // The clear without its notice, and the notice; a drop finishes its own work in between.
    void startClear();
    void announceClear();

    // The path rule over the tiles as they lie; none without a level. Tiles are named to it by
    // their position in allTiles.
    std::optional<PathWalker> walker() const;
    int positionOf(const TileNode* tile) const;
    std::vector<int> positionsOf(const TileList& list) const;
    TileList tilesAt(const std::vector<int>& positions) const;

    BoardState::TileList hintOutlines;

    BoardState state;
    Phase phase = Phase::SettingUp;
    BoardDrag drag{state};
    BoardSetUp setUp{state};
};
