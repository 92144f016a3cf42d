/*
 * Runs one board from set-up to the end of the level. initialize builds slots and pieces,
 * showTiles flies them in, and the last landing opens play. A touch lifts a group through the
 * drag; its end records the drop, snaps or refuses it, and then asks the path rules for a walk
 * over the tile records. A complete walk leaves its tiles in state.orderedTiles, which startClear
 * turns into the actor's jumps, followed by the flight out and the closing notice. Set-up and drag
 * work on the same BoardState, so a change by one is seen by the other.
 */
#include "GroundNode.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <tuple>
#include <utility>

#include "AudioManager.h"
#include "BoardClearSequence.h"
#include "GridNode.h"
#include "LevelData.h"
#include "LevelManager.h"
#include "TileNode.h"
#include "eng/Actions.h"
#include "eng/Engine.h"
#include "eng/Log.h"
#include "eng/Random.h"
#include "NotificationNames.h"
#include "SnapRule.h"

namespace {

// ---- grid -------------------------------------------------------------------------------------
constexpr int kEvenRowColumns = BoardGeometry::kEvenColumns;
constexpr int kOddRowColumns = BoardGeometry::kOddColumns;
constexpr int kRowPairs = BoardGeometry::kRows / 2;
constexpr int kRowCount = BoardGeometry::kRows;

// ---- drawing order ----------------------------------------------------------------------------
constexpr int kGuideZOrder = 0;
constexpr int kActorZOrder = 10000;

// ---- set-up -----------------------------------------------------------------------------------
constexpr const char* kGuidePicture = "grid_guide.png";
constexpr float kGuideShowTime = 0.5f;
constexpr float kGuideHideTime = 0.3f;
constexpr int kTutorialGroup = 2;
constexpr int kTutorialEndSlotX = 5;
constexpr int kTutorialEndSlotY = 16;
constexpr int kLastLevelWithOutlines = 3;

// ---- level clear ------------------------------------------------------------------------------
constexpr const char* kClearDoneKey = "clearLevelEventDone";

}  // namespace

// =============================================================================================
// set-up
// =============================================================================================

eng::Handle<GroundNode> GroundNode::create() {
    return eng::createObject<GroundNode>();
}

bool GroundNode::init() {
    return eng::Node::init();
}

GroundNode::~GroundNode() {
    clearTileOutlines();
    removeGuideNode();
    removeActorNode();
    clearTiles();
    clearBaseGrids();
}

void GroundNode::describe(eng::Describer& out) const {
    eng::Node::describe(out);
    out.field("level", state.levelNumber());
    out.field("clearedLevel", isClearedLevel());
    out.field("boardLocked", isBoardLocked());
    out.field("hintGroup", state.hintGroup);
    out.field("walkStop", state.walkStop);
    out.field("pickedGroup", state.pickedGroup);
    std::vector<int> order;
    order.reserve(state.orderedTiles.size());
    for (const auto& tile : state.orderedTiles) order.push_back(tile->getIndex());
    out.field("orderedTiles", order);
}

// The order matters: the slots need the geometry that initProperties makes from the content width,
// initContentSize measures those slots, spawnTiles looks them up, and mixTiles needs both the
// pieces and the final height, which bounds reachArea. The caller sets the content width
// beforehand.
void GroundNode::initialize(int level, PlayLayer*) {
    initLevelData(level);
    initProperties();
    createBaseGrids();
    createGuideNode();
    initContentSize();
    spawnTiles(level);
    mixTiles();
}

void GroundNode::initLevelData(int level) {
    state.levelData = LevelManager::getInstance()->getData(level);
}

void GroundNode::initProperties() {
    if (getContentSize().width <= 0.0f) {
        eng::log("GroundNode::initialize: the board has no width; set its content size before initialize");
    }
    state.geometry = BoardGeometry(getContentSize().width);
    state.tileSize = state.geometry.slotSize();
    state.forgetTiles();
    state.outlineTiles.clear();
    state.orderedTiles.clear();
    state.gridNodes.clear();
}

void GroundNode::createBaseGrids() {
    auto addSlot = [this](int slotX, int slotY, int zOrder, float x, float y) {
        eng::Handle<GridNode> slot = GridNode::create();
        slot->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        slot->setContentSize(state.tileSize);
        slot->setPositionX(x);
        slot->setPositionY(y);
        slot->setSlotX(slotX);
        slot->setSlotY(slotY);
        slot->setLocalZOrder(zOrder);
        slot->initialize();
        addChild(slot, zOrder);
        state.gridNodes.push_back(slot);
    };
    for (int c = 0; c < kEvenRowColumns; ++c) {
        // Pair r fills row 2r here and row 2r + 1 in the second loop: r = 3 gives rows 6 and 7,
        // with z-orders kRowCount - 6 and kRowCount - 7, so a higher row number is drawn further
        // back.
        for (int r = 0; r < kRowPairs; ++r) {
            addSlot(c, 2 * r, kRowCount - 2 * r, getGridPosX(c, r, false), getGridPosY(c, r, false));
        }
    }
    for (int c = 0; c < kOddRowColumns; ++c) {
        for (int r = 0; r < kRowPairs; ++r) {
            addSlot(c, 2 * r + 1, kRowCount - 1 - 2 * r, getGridPosX(c, r, true),
                    getGridPosY(c, r, true));
        }
    }
}

void GroundNode::clearBaseGrids() {
    while (!state.gridNodes.empty()) {
        eng::Handle<GridNode> slot = state.gridNodes.back();
        state.gridNodes.pop_back();
        slot->removeFromParent(true);
    }
    state.gridNodes.clear();
}

// Sets the height to the span of the slots' boxes and leaves the width alone, since the geometry
// and the slot size were derived from it. A lowest edge of -10 and a highest of 950 give a height
// of 960. Without slots the size stays as it was.
void GroundNode::initContentSize() {
    if (state.gridNodes.empty()) return;
    float bottom = state.gridNodes.front()->getBoundingBox().getMinY();
    float top = state.gridNodes.front()->getBoundingBox().getMaxY();
    for (const auto& slot : state.gridNodes) {
        const eng::Rect box = slot->getBoundingBox();
        bottom = std::min(bottom, box.getMinY());
        top = std::max(top, box.getMaxY());
    }
    setContentSize(eng::Size(getContentSize().width, top - bottom));
}

// =============================================================================================
// coordinates and neighbours
// =============================================================================================

float GroundNode::getGridPosX(int column, int row, bool odd) const {
    return state.geometry.getGridPosX(column, row, odd);
}

float GroundNode::getGridPosY(int column, int row, bool odd) const {
    return state.geometry.getGridPosY(column, row, odd);
}

eng::Vec2 GroundNode::getGridPos(int slotX, int slotY) const {
    const GridNode* slot = getGridNode(slotX, slotY);
    // An unknown slot gives (0, 0); a caller that must tell the difference asks getGridNode for
    // null instead.
    return slot ? slot->getPosition() : eng::Vec2();
}

eng::Vec2 GroundNode::getLeftGrid(int slotX, int slotY) const { return BoardGeometry::getLeftGrid(slotX, slotY); }
eng::Vec2 GroundNode::getRightGrid(int slotX, int slotY) const { return BoardGeometry::getRightGrid(slotX, slotY); }
eng::Vec2 GroundNode::getUpGrid(int slotX, int slotY) const { return BoardGeometry::getUpGrid(slotX, slotY); }
eng::Vec2 GroundNode::getDownGrid(int slotX, int slotY) const { return BoardGeometry::getDownGrid(slotX, slotY); }
eng::Vec2 GroundNode::getUpLeftGrid(int slotX, int slotY) const { return BoardGeometry::getUpLeftGrid(slotX, slotY); }
eng::Vec2 GroundNode::getUpRightGrid(int slotX, int slotY) const { return BoardGeometry::getUpRightGrid(slotX, slotY); }
eng::Vec2 GroundNode::getDownLeftGrid(int slotX, int slotY) const { return BoardGeometry::getDownLeftGrid(slotX, slotY); }
eng::Vec2 GroundNode::getDownRightGrid(int slotX, int slotY) const { return BoardGeometry::getDownRightGrid(slotX, slotY); }

// =============================================================================================
// lookups
// =============================================================================================

GridNode* GroundNode::getGridNode(int slotX, int slotY) const {
    for (const auto& slot : state.gridNodes) {
        if (slot->getSlotX() == slotX && slot->getSlotY() == slotY) return slot.get();
    }
    return nullptr;
}

// Found from the grid's lattice rather than by asking each slot, so that a point on a border
// belongs to exactly one slot however the arithmetic rounds.
GridNode* GroundNode::getGridNode(const eng::Vec2& point) const {
    const std::optional<SlotCoord> slot = state.geometry.slotAtPoint(point);
    return slot ? getGridNode(slot->x, slot->y) : nullptr;
}

TileNode* GroundNode::getTileNode(int slotX, int slotY) const {
    // Compares the stored slot numbers, not where pieces are drawn. The shuffle moves pieces
    // without touching those numbers, so a match may lie elsewhere with its moving flag set. Of
    // several matches the first in level order wins.
    for (const auto& tile : state.allTiles) {
        if (tile->getSlotX() == slotX && tile->getSlotY() == slotY) return tile.get();
    }
    return nullptr;
}

TileNode* GroundNode::getTileNode(const eng::Vec2& slot) const {
    // The neighbour helpers hand slots out as float vectors. The cast cuts toward zero, so (3, 12)
    // finds column 3, row 12, and a fraction would be dropped, not rounded.
    return getTileNode(static_cast<int>(slot.x), static_cast<int>(slot.y));
}

TileNode* GroundNode::getTileNode(int index) const {
    for (const auto& tile : state.allTiles) {
        if (tile->getIndex() == index) return tile.get();
    }
    return nullptr;
}

TileNode* GroundNode::getTileNode(const GridNode* slot) const {
    if (!slot) return nullptr;
    return getTileNode(slot->getSlotX(), slot->getSlotY());
}

// A loop point serves as the begin point too. The first match in pointTiles wins, and null means
// the list holds neither kind.
TileNode* GroundNode::getBeginTileNode() const {
    for (const auto& tile : state.pointTiles) {
        const int type = tile->getTileType();
        if (type == TileKinds::TILE_BEGIN || type == TileKinds::TILE_LOOP) return tile.get();
    }
    return nullptr;
}

TileNode* GroundNode::getEndTileNode() const {
    for (const auto& tile : state.pointTiles) {
        if (TileKinds::isEndType(tile->getTileType())) return tile.get();
    }
    return nullptr;
}

TileNode* GroundNode::getGroupDefaultTile(int group) const { return state.groupDefaultTile(group); }

// Looks for a piece of the group one floor up in the same column; the row is not compared, and the
// first match in level order wins. For a floor 1 tile in column 4 that is the group's first floor
// 2 piece in column 4.
GridNode* GroundNode::getUpFloorGridNode(int group, const TileNode* tile) const {
    if (!tile) return nullptr;
    for (const auto& other : state.movableTiles) {
        if (other->getGroup() == group && other->getSlotX() == tile->getSlotX() &&
            other->getTileFloor() == tile->getTileFloor() + 1) {
            return getGridNode(other->getSlotX(), other->getSlotY());
        }
    }
    return nullptr;
}

GridNode* GroundNode::getDownFloorGridNode(int group, const TileNode* tile) const {
    if (!tile) return nullptr;
    for (const auto& other : state.movableTiles) {
        if (other->getGroup() == group && other->getSlotX() == tile->getSlotX() &&
            other->getTileFloor() == tile->getTileFloor() - 1) {
            return getGridNode(other->getSlotX(), other->getSlotY());
        }
    }
    return nullptr;
}

int GroundNode::getGroupCount(int group) const { return state.groupCount(group); }

// =============================================================================================
// tiles: spawn, shuffle, reveal
// =============================================================================================

void GroundNode::spawnTiles(int level) {
    if (!state.levelData) {
        eng::log("could not found level data : %d", level);
        return;
    }
    for (int i = 0; i < state.levelData->getCount(); ++i) {
        GridNode* slot = getGridNode(state.levelData->getSlotX(i), state.levelData->getSlotY(i));
        // An entry whose slot is not on the grid is skipped, yet the index still counts. If entry
        // 4 alone is skipped, entry 5 sits at position 4 of allTiles with index 5, so index and
        // position must not be mixed up.
        if (!slot) continue;
        // spawnTile has made the piece a child of the board, so the bare pointer it returns is
        // still alive here.
        eng::Handle<TileNode> tile(spawnTile(slot, i));
        tile->setIndex(i);
        state.addTile(tile);
    }
}

TileNode* GroundNode::spawnTile(GridNode* slot, int index) {
    const auto type = static_cast<TileKinds::TILETYPE>(state.levelData->getTileType(index));
    const int group = state.levelData->getTileGroup(index);
    const SlotCoord home{slot->getSlotX(), slot->getSlotY()};

    eng::Handle<TileNode> tile = setUp.makePiece(*slot, index, type);
    tile->setVisible(false);
    if (state.isStaticGroup(group)) tile->setStatic();
    addChild(tile, tile->getBaseZorder() + BoardState::tileZOrder(*tile, home));

    if (TileKinds::isPointType(type)) {
        tile->setMoving(false);
        return tile.get();
    }
    // Outlines belong to levels up to 3, and the current level of LevelManager decides, not the
    // number passed to initialize.
    if (LevelManager::getInstance()->getCurLevel() > kLastLevelWithOutlines) return tile.get();

    eng::Handle<TileNode> outline = setUp.makePiece(*slot, index, TileKinds::TILE_HINT);
    outline->setMoving(false);
    outline->hideTile(true);
    // The outline shares the z-order of its piece and stays at home through the shuffle. It goes
    // into outlineTiles alone, so touches, tile lookups and the path rules do not meet it.
    addChild(outline, tile->getLocalZOrder());
    state.outlineTiles.push_back(outline);
    return tile.get();
}

void GroundNode::mixTiles() { setUp.mixTiles(reachArea()); }

float GroundNode::visibleHeight() const {
    return eng::Engine::get().view().getVisibleSize().height;
}

void GroundNode::showTiles() {
    const float height = visibleHeight();
    // Set in full before the first flight starts, as tileLanded counts it down and opens the board
    // at zero.
    state.tilesInFlight = static_cast<int>(state.allTiles.size());
    for (const auto& tile : state.allTiles) {
        std::vector<eng::Handle<eng::Action>> steps{
            setUp.flyIn(*tile, height),
            eng::Call::create([this] { tileLanded(); }),
        };
        // The actor is made from the end tile, so it waits for that tile's landing. If this tile
        // is the last to land, the board has opened just before.
        if (TileKinds::isEndType(tile->getTileType())) steps.push_back(eng::Call::create([this] { spawnActor(); }));
        tile->runAction(eng::Sequence::create(std::move(steps)));
    }
}

// The board opens when the last tile to land has landed, not the last in level order: the
// flights take random times, and a group lifted while a piece of it still flies would be torn.
void GroundNode::tileLanded() {
    if (--state.tilesInFlight == 0) showTilesDone();
}

void GroundNode::showTilesDone() {
    phase = Phase::Playing;
    for (const auto& outline : state.outlineTiles) outline->showTile();
    eng::Engine::get().notifications().post(NotificationNames::kNextLevelDone);
}

void GroundNode::createGuideNode() {
    state.guideNode = eng::Sprite::create(kGuidePicture);
    if (!state.guideNode) return;
    state.guideNode->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    const float pictureWidth = state.guideNode->getContentSize().width;
    // Stretches the guide to the board's width: a picture 320 wide on a board 640 wide is scaled
    // by 2, in height as well.
    if (pictureWidth > 0.0f) state.guideNode->setScale(getContentSize().width / pictureWidth);
    state.guideNode->setPosition(0.0f, 0.0f);
    state.guideNode->setOpacity(0);
    addChild(state.guideNode, kGuideZOrder);
}

void GroundNode::removeGuideNode() {
    if (!state.guideNode) return;
    state.guideNode->removeFromParent(true);
    state.guideNode.reset();
}

void GroundNode::showGuideNode() {
    if (!state.guideNode) return;
    // A fade out may still be running from the last drop; two fades at once would fight over the
    // opacity.
    state.guideNode->stopAllActions();
    state.guideNode->runAction(eng::FadeTo::create(kGuideShowTime, 255));
}

void GroundNode::hideGuideNode() {
    if (!state.guideNode) return;
    state.guideNode->stopAllActions();
    state.guideNode->runAction(eng::FadeTo::create(kGuideHideTime, 0));
}

// Works from the back until the list is empty, because clearTile takes the tile out of allTiles
// itself.
void GroundNode::clearTiles() {
    while (!state.allTiles.empty()) clearTile(state.allTiles.back().get());
}

void GroundNode::clearTile(TileNode* tile) {
    if (!tile) return;
    // The tile may be the one whose action called us; keep it alive until we are done.
    eng::Handle<TileNode> keep(tile);
    // Forgotten before it leaves the board, so lookups and the path rules no longer find a piece
    // that is gone.
    state.forgetTile(tile);
    tile->removeFromParent(true);
}

eng::Vec2 GroundNode::getTutBeginPos() const {
    int seen = 0;
    for (const auto& tile : state.allTiles) {
        if (tile->getGroup() != kTutorialGroup) continue;
        // The second tile of the group in level order; a group with fewer gives (0, 0).
        if (++seen == 2) return tile->getPosition();
    }
    return eng::Vec2();
}

eng::Vec2 GroundNode::getTutEndPos() const {
    return getGridPos(kTutorialEndSlotX, kTutorialEndSlotY);
}

// =============================================================================================
// dragging
// =============================================================================================

eng::Rect GroundNode::reachArea() const {
    const eng::Size& size = getContentSize();
    const eng::Rect board(0.0f, 0.0f, size.width, size.height);
    // Off the scene the board has no place on the screen to convert from, so the whole board
    // counts.
    if (!isRunning()) return board;
    const eng::View& view = eng::Engine::get().view();
    const eng::Vec2 origin = view.getVisibleOrigin();
    const eng::Size visible = view.getVisibleSize();
    const eng::Vec2 visibleLow = convertToNodeSpace(origin);
    const eng::Vec2 visibleHigh = convertToNodeSpace(origin + eng::Vec2(visible.width, visible.height));
    // The overlap of the board and the visible screen, with min and max guarding against corners
    // that swap in the conversion. A 640 by 960 board seen from (-20, 100) to (660, 1000) gives
    // left 0, bottom 100, width 640 and height 860.
    const float left = std::max(board.getMinX(), std::min(visibleLow.x, visibleHigh.x));
    const float right = std::min(board.getMaxX(), std::max(visibleLow.x, visibleHigh.x));
    const float bottom = std::max(board.getMinY(), std::min(visibleLow.y, visibleHigh.y));
    const float top = std::min(board.getMaxY(), std::max(visibleLow.y, visibleHigh.y));
    // No overlap would give an empty or negative area, so the whole board is used instead.
    if (right <= left || top <= bottom) return board;
    return eng::Rect(left, bottom, right - left, top - bottom);
}

eng::Vec2 GroundNode::toBoardSpace(const eng::Vec2& parentPoint) const {
    // Takes off the lower left corner of the board in its parent: with the corner at (40, 100),
    // the parent point (100, 250) becomes (60, 150). Scale and rotation are not undone, so this
    // holds for a board with neither.
    return parentPoint - getBoundingBox().origin;
}

TileNode* GroundNode::getTouchedTile(const eng::Vec2& point) const {
    std::vector<TileNode*> hits;
    for (const auto& tile : state.movableTiles) {
        // Static groups are passed over here, so a touch on one finds a movable piece at the same
        // point or nothing.
        if (!state.isStaticGroup(tile->getGroup()) && tile->isCollide(point)) hits.push_back(tile.get());
    }
    if (hits.size() < 2) return hits.empty() ? nullptr : hits.front();
    // The piece the player sees there is the one drawn last: the highest z-order, and of equal
    // ones the child added last. A piece without a picture (a hidden support) only takes the
    // touch when no drawn piece is under the finger.
    const auto& children = getChildren();
    // Ranks compare from left to right: (true, 1010, 4) beats (true, 1010, 2) by child order, and
    // both beat (false, 1030, 9), which has no picture.
    auto drawRank = [&children](const TileNode* tile) {
        const auto child = std::find_if(children.begin(), children.end(),
                                        [tile](const auto& c) { return c.get() == tile; });
        return std::make_tuple(tile->hasPicture(), tile->getLocalZOrder(), child - children.begin());
    };
    return *std::max_element(hits.begin(), hits.end(),
                             [&](const TileNode* a, const TileNode* b) { return drawRank(a) < drawRank(b); });
}

// True means a group is now lifted and the caller owes touchMove and touchEnd; on false there is
// nothing to end. A cleared or locked board is turned away before the shake or the marked stop is
// touched.
bool GroundNode::touchBegin(const eng::Vec2& parentPoint) {
    if (isClearedLevel() || isBoardLocked()) return false;
    const eng::Vec2 point = toBoardSpace(parentPoint);
    // The piece the player sees under the finger, shaking or not; the shake then ends at once.
    const TileNode* touched = getTouchedTile(point);
    drag.settleShake();
    if (!touched) return false;
    state.walkStop = -1;
    drag.lift(touched->getGroup(), point, reachArea());
    showGuideNode();
    return true;
}

void GroundNode::touchMove(const eng::Vec2& parentPoint) {
    if (isClearedLevel()) return;
    drag.follow(toBoardSpace(parentPoint));
}

// The notice of a clear goes out last: its handlers save the progress and may replace the board.
void GroundNode::touchEnd(const eng::Vec2&) {
    // Read before release ends the lift, because the snap and the refusal below still need the
    // number.
    const int group = state.pickedGroup;
    if (group == 0) {
        eng::log("GroundNode::touchEnd: no group is picked up; forward the end only after touchBegin answered true");
        return;
    }
    // Recorded before it is known whether the group snaps, so undo also takes back a drop that was
    // refused.
    state.drops.push_back(drag.release());
    if (isPossibleSnap(group)) {
        snapTiles(group);
        AudioManager::getInstance()->playAudio(AudioManager::SOUND_DROP);
    } else {
        drag.refuseDrop(group);
        snapTilesDone();
        AudioManager::getInstance()->playAudio(AudioManager::SOUND_NOSNAP);
    }
    // The walk can be judged at once although the pieces may still be sliding: snapTiles has
    // already settled them in their slots.
    const bool cleared = isConnected();
    if (cleared) {
        // Works from the orderedTiles that isConnected has just filled; after a failed walk that
        // list is empty again.
        startClear();
        hideTileOutline();
        AudioManager::getInstance()->playAudio(AudioManager::SOUND_PATHSUCCESS);
    }
    hideGuideNode();
    if (cleared) announceClear();
}

// =============================================================================================
// help for a stuck player
// =============================================================================================

namespace {

// How long a hint's outline shows, and its fades.
constexpr float kHintSeconds = 2.0f;
constexpr float kHintFadeSeconds = 0.3f;
constexpr const char* kHintKey = "hideHint";

}  // namespace

int GroundNode::undoableDrops() const { return isClearedLevel() ? 0 : static_cast<int>(state.drops.size()); }

bool GroundNode::undoLastDrop() {
    // A lifted or sliding group finishes first.
    if (undoableDrops() == 0 || isBoardLocked() || state.pickedGroup != 0) return false;
    // A shake ends by putting its group where it rests, which would overwrite the restored
    // positions if it ended later.
    drag.settleShake();
    const BoardState::DropRecord last = std::move(state.drops.back());
    state.drops.pop_back();
    // Slot numbers, moving flag and z-order go back together with the position: the rules read the
    // first two and the screen shows the others, and a mix of old and new would let them disagree.
    for (const BoardState::PieceState& piece : last) {
        piece.tile->setPosition(piece.position);
        piece.tile->setSlotX(piece.slotX);
        piece.tile->setSlotY(piece.slotY);
        piece.tile->setMoving(piece.moving);
        piece.tile->setLocalZOrder(piece.zOrder);
    }
    AudioManager::getInstance()->playAudio(AudioManager::SOUND_DROP);
    return true;
}

// Home means the exact slots of the level data, found by tile index, with no piece moving; a group
// that fits in other slots is not home. A group without movable pieces counts as home.
bool GroundNode::isGroupHome(int group) const {
    if (!state.levelData) return false;
    for (const auto& tile : state.movableTiles) {
        if (tile->getGroup() != group) continue;
        const int index = tile->getIndex();
        if (tile->getMoving() || tile->getSlotX() != state.levelData->getSlotX(index) ||
            tile->getSlotY() != state.levelData->getSlotY(index))
            return false;
    }
    return true;
}

int GroundNode::showHint() {
    if (isClearedLevel() || !state.levelData) return 0;
    int group = 0;
    for (const auto& tile : state.movableTiles) {
        // Takes the group of the first piece in level order that is not home: with group 2 home
        // and group 3 still shuffled, a piece of group 3 decides.
        if (state.isStaticGroup(tile->getGroup()) || isGroupHome(tile->getGroup())) continue;
        group = tile->getGroup();
        break;
    }
    // Ends an earlier hint together with its timer, which would otherwise cut the new one short.
    clearHint();
    if (group == 0) return 0;
    for (const auto& tile : state.movableTiles) {
        if (tile->getGroup() != group) continue;
        eng::Handle<TileNode> outline = spawnHintOutline(*tile);
        if (!outline) continue;
        outline->hideTile(true);
        outline->showTile();
        hintOutlines.push_back(outline);
    }
    state.hintGroup = group;
    scheduleOnce([this](float) { clearHint(); }, kHintSeconds, kHintKey);
    return group;
}

eng::Handle<TileNode> GroundNode::spawnHintOutline(const TileNode& piece) {
    if (!state.levelData) return nullptr;
    const int index = piece.getIndex();
    GridNode* home = getGridNode(state.levelData->getSlotX(index), state.levelData->getSlotY(index));
    if (!home) return nullptr;
    eng::Handle<TileNode> outline = setUp.makePiece(*home, index, TileKinds::TILE_HINT);
    outline->setMoving(false);
    outline->setIndex(-1);
    // Uses the real piece for the order, so the floor rule of tileZOrder applies as it does when
    // that piece is settled at home.
    addChild(outline, outline->getBaseZorder() + BoardState::tileZOrder(piece, {home->getSlotX(), home->getSlotY()}));
    return outline;
}

void GroundNode::clearHint() {
    unschedule(kHintKey);
    for (const auto& outline : hintOutlines) {
        outline->hideTile(false);
        // A bare pointer, because a handle held by the outline's own action would have node and
        // action keep each other alive. The action runs on a living node, so the pointer is good
        // when the call comes.
        TileNode* raw = outline.get();
        outline->runAction(eng::Sequence::create({eng::Delay::create(kHintFadeSeconds),
                                                  eng::Call::create([raw] {
                                                      eng::Handle<TileNode> keep(raw);  // its own action ends it
                                                      raw->removeFromParent(true);
                                                  })}));
    }
    // Emptied now, while the fades still run, so the next clearHint does not fade the same
    // outlines again.
    hintOutlines.clear();
    state.hintGroup = 0;
}

// =============================================================================================
// the drop
// =============================================================================================

bool GroundNode::isPossibleSnap(int group) const {
    const std::vector<std::optional<SlotCoord>> slots = drag.snapSlots(group);
    auto slotUnder = [&slots](int position) { return slots[static_cast<size_t>(position)]; };
    // The leading colons call the free rule, not this method again. snapSlots and records share
    // the positions of allTiles, so the rule can look up a slot by a record's position.
    return ::isPossibleSnap(state.records(), group, slotUnder);
}

void GroundNode::snapTiles(int group) { drag.snapTiles(group); }
void GroundNode::snapTilesDone() { drag.snapTilesDone(); }

void GroundNode::hideTileOutline() {
    for (const auto& outline : state.outlineTiles) outline->hideTile(false);
}

void GroundNode::clearTileOutlines() {
    while (!state.outlineTiles.empty()) {
        eng::Handle<TileNode> outline = state.outlineTiles.back();
        state.outlineTiles.pop_back();
        outline->removeFromParent(true);
    }
    state.outlineTiles.clear();
}

// =============================================================================================
// the path check
// =============================================================================================

std::optional<PathWalker> GroundNode::walker() const {
    // Built anew for each question, so it reads the records as they are now. No level gives no
    // walker, and the callers below turn that into false or leave their output alone.
    if (!state.levelData) return std::nullopt;
    // The choice at a loop point between joints not yet walked.
    auto chooseUniformly = [](int count) { return eng::randomInt(0, count - 1); };
    return std::optional<PathWalker>(std::in_place, state.records(), *state.levelData, chooseUniformly);
}

// Leaves traces of its result besides the answer: a complete walk stays in orderedTiles for
// startClear, while an incomplete one leaves the list empty and may mark the tile where it ended.
bool GroundNode::isConnected() {
    if (writeTileOrder()) return true;
    // Every group lies in slots and still no path: the player is shown where the walk got stuck.
    // A walk taken back to its start stops at the begin point.
    TileNode* stop = state.orderedTiles.empty() ? getBeginTileNode() : state.orderedTiles.back().get();
    // A group still out of its slots explains the missing path by itself, so no stop is marked
    // then.
    if (stop && !isExistMovingTile()) {
        state.walkStop = stop->getIndex();
        stop->setWalkStop();
    }
    while (!state.orderedTiles.empty()) state.orderedTiles.pop_back();
    return false;
}

bool GroundNode::writeTileOrder() {
    std::optional<PathWalker> rule = walker();
    if (!rule) return false;
    const bool complete = rule->writeTileOrder();
    if (const char* message = rule->failureMessage()) eng::log("%s", message);
    // Stored for an incomplete walk too, since isConnected takes the last tile as the place where
    // it stopped.
    state.orderedTiles = tilesAt(rule->ordered());
    return complete;
}

bool GroundNode::isSuccessWrite(TileList& path, TileNode*& current, TileNode* candidate, int& groupCount) {
    std::optional<PathWalker> rule = walker();
    if (!rule) return false;
    // The rule speaks in positions in allTiles. Path and current are translated, changed by the
    // rule and translated back, while groupCount goes through directly.
    std::vector<int> positions = positionsOf(path);
    int currentPosition = positionOf(current);
    const bool accepted = rule->isSuccessWrite(positions, currentPosition, positionOf(candidate), groupCount);
    path = tilesAt(positions);
    current = currentPosition >= 0 ? state.allTiles[static_cast<size_t>(currentPosition)].get() : nullptr;
    return accepted;
}

bool GroundNode::isExistOrderedTile(const TileList& path, const TileNode* tile) const {
    return std::any_of(path.begin(), path.end(), [tile](const auto& entry) { return entry.get() == tile; });
}

void GroundNode::getOrderedTiles(TileList& out, TileNode* entry) const {
    std::optional<PathWalker> rule = walker();
    if (!rule) return;
    std::vector<int> run;
    rule->getOrderedTiles(run, positionOf(entry));
    for (const auto& tile : tilesAt(run)) out.push_back(tile);
}

bool GroundNode::isConnectBeginPoint() const {
    const std::optional<PathWalker> rule = walker();
    return rule && rule->isConnectBeginPoint();
}

bool GroundNode::isConnectEndPoint() const {
    const std::optional<PathWalker> rule = walker();
    return rule && rule->isConnectEndPoint();
}

bool GroundNode::isConnectCheckPoint(const TileNode* tile) const {
    const std::optional<PathWalker> rule = walker();
    return rule && rule->isConnectCheckPoint(positionOf(tile));
}

bool GroundNode::isExistMovingTile() const {
    const std::optional<PathWalker> rule = walker();
    return rule && rule->isExistMovingTile();
}

bool GroundNode::isConnectedOtherGroup(const TileList& path) const {
    const std::optional<PathWalker> rule = walker();
    return rule && rule->isConnectedOtherGroup(positionsOf(path));
}

bool GroundNode::isAllUsedGroupPoint() const {
    const std::optional<PathWalker> rule = walker();
    return rule && rule->isAllUsedGroupPoint();
}

DIRTYPE GroundNode::getTileDir(const TileNode* from, const TileNode* to) const {
    if (!from || !to) return DIR_NONE;
    return PathWalker::getTileDir({from->getSlotX(), from->getSlotY()}, {to->getSlotX(), to->getSlotY()});
}

bool GroundNode::isExistCheckPoint() const {
    const std::optional<PathWalker> rule = walker();
    return rule && rule->isExistCheckPoint();
}

// The index of the tile in allTiles, which is also its place in the records; -1 for null and for a
// tile the board no longer holds.
int GroundNode::positionOf(const TileNode* tile) const {
    if (!tile) return -1;
    const auto found = std::find_if(state.allTiles.begin(), state.allTiles.end(),
                                    [tile](const auto& entry) { return entry.get() == tile; });
    return found == state.allTiles.end() ? -1 : static_cast<int>(found - state.allTiles.begin());
}

std::vector<int> GroundNode::positionsOf(const TileList& list) const {
    std::vector<int> positions;
    positions.reserve(list.size());
    // Unknown tiles stay in as -1, so the list keeps its length; tilesAt drops them on the way
    // back. With ten tiles on the board, positions 5, -1, 2 give two tiles, in that order.
    for (const auto& tile : list) positions.push_back(positionOf(tile.get()));
    return positions;
}

GroundNode::TileList GroundNode::tilesAt(const std::vector<int>& positions) const {
    TileList list;
    list.reserve(positions.size());
    for (const int position : positions) {
        if (position >= 0 && position < static_cast<int>(state.allTiles.size()))
            list.push_back(state.allTiles[static_cast<size_t>(position)]);
    }
    return list;
}

// =============================================================================================
// level clear
// =============================================================================================

void GroundNode::createActorNode() {
    const TileNode* end = getEndTileNode();
    if (!end) return;
    state.actorNode = BoardClearSequence::makeActor(*end, state.tileSize);
    addChild(state.actorNode, kActorZOrder);
}

void GroundNode::spawnActor() {
    createActorNode();
    if (!state.actorNode) return;
    state.actorNode->runAction(BoardClearSequence::popUp(*state.actorNode, state.tileSize.height));
}

void GroundNode::removeActorNode() {
    if (!state.actorNode) return;
    // The handle keeps the actor alive to the end of the call, which may come from the actor's own
    // action.
    eng::Handle<ActorNode> actor = std::move(state.actorNode);
    actor->removeFromParent(true);
}

// Clears the level without a path check. With no tiles in orderedTiles the phase changes and the
// notice goes out, but the actor does not walk.
void GroundNode::clearLevel() {
    startClear();
    announceClear();
}

void GroundNode::startClear() {
    // Set ahead of the returns below, so the phase moves on even without a path or an actor.
    phase = Phase::Walking;
    if (state.orderedTiles.empty()) return;
    // The walk was found from the begin point, but the actor stands on the end tile. Begin, 4, 7,
    // end becomes end, 7, 4, begin.
    std::reverse(state.orderedTiles.begin(), state.orderedTiles.end());
    if (!state.actorNode) return;

    const float jumpHeight = state.tileSize.height;
    // Jump to the slot, not to where the tile is drawn: the drop that completed the path may still
    // be sliding its group home.
    auto restingPlace = [this](const TileNode* tile) { return getGridPos(tile->getSlotX(), tile->getSlotY()); };
    std::vector<eng::Handle<eng::Action>> walk;
    for (size_t i = 0; i < state.orderedTiles.size(); ++i) {
        eng::Handle<TileNode> tile = state.orderedTiles[i];
        // The actor already stands on the first tile, so that one gets no jump. Five tiles make
        // four jumps of three steps, and with the three closing steps 15 in all.
        if (i == 0) {
            tile->setFrizon();
            continue;
        }
        eng::Handle<TileNode> previous = state.orderedTiles[i - 1];
        walk.push_back(eng::Call::create([this, previous, tile] { updateActorDir(previous.get(), tile.get()); }));
        walk.push_back(BoardClearSequence::jumpTo(restingPlace(tile.get()), jumpHeight));
        walk.push_back(eng::Call::create([this, tile] { jumpActorDone(tile.get()); }));
    }
    walk.push_back(eng::Call::create([this] { clearActorArrived(); }));
    walk.push_back(BoardClearSequence::arrivalHops(restingPlace(state.orderedTiles.back().get()), jumpHeight));
    walk.push_back(eng::Call::create([this] { clearLevelEvent(); }));
    state.actorNode->runAction(eng::Sequence::create(std::move(walk)));

    for (const auto& point : state.pointTiles) {
        if (!isExistOrderedTile(state.orderedTiles, point.get())) point->clearEvent(BoardClearSequence::kOffPathFadeTime);
    }
}

void GroundNode::announceClear() {
    eng::Engine::get().notifications().post(NotificationNames::kClearLevel, eng::NoteObject{state.levelNumber()});
}

void GroundNode::updateActorDir(const TileNode* from, const TileNode* to) {
    if (!state.actorNode) return;
    state.actorNode->updateDir(getTileDir(from, to));
}

void GroundNode::jumpActorDone(TileNode* tile) {
    if (!state.actorNode || !tile) return;
    state.actorNode->setSlotX(tile->getSlotX());
    state.actorNode->setSlotY(tile->getSlotY());
    state.actorNode->bounce();
    tile->setFrizon();
    if (tile->getTileFloor() >= 2) {
        // A raised piece stands on the one two rows lower in number: floor 2 in slot (3, 10) rests
        // on slot (3, 8), the same step as in tileZOrder. An empty slot there is passed over.
        if (TileNode* below = getTileNode(tile->getSlotX(), tile->getSlotY() - 2)) below->setFrizon();
    }
    AudioManager::getInstance()->playAudio(eng::randomInt(AudioManager::SOUND_JUMP1, AudioManager::SOUND_JUMP3));
}

void GroundNode::clearActorArrived() {
    if (phase == Phase::Walking) phase = Phase::Arrived;
    if (state.actorNode) state.actorNode->updateDir(DIR_DOWN);
    AudioManager::getInstance()->playAudio(AudioManager::SOUND_ARRIVED);
}

void GroundNode::clearLevelEvent() {
    const float height = visibleHeight();
    // A copy, because clearTile takes tiles out of allTiles as their flights end.
    const TileList tiles = state.allTiles;
    for (const auto& tile : tiles) {
        const BoardClearSequence::FlyOut flight = BoardClearSequence::flyOut(*tile, height);
        TileNode* raw = tile.get();
        // The tile removes itself at the end of its own action; clearTile holds a handle
        // meanwhile.
        tile->runAction(eng::Sequence::create({flight.move, eng::Call::create([this, raw] { clearTile(raw); })}));
        tile->clearEvent(flight.duration);
    }
    if (state.actorNode) {
        const BoardClearSequence::FlyOut flight = BoardClearSequence::flyOut(*state.actorNode, height);
        state.actorNode->runAction(eng::Sequence::create({flight.move, eng::Call::create([this] { removeActorNode(); })}));
        state.actorNode->clearEvent(flight.duration);
    }
    // The end is announced after a fixed delay, not by the last flight to finish; the key lets
    // skipClearSequence call it off.
    scheduleOnce([this](float elapsed) { clearLevelEventDone(elapsed); }, BoardClearSequence::kClearDoneDelay,
                 kClearDoneKey);
}

void GroundNode::clearLevelEventDone(float) {
    // Reached by the timer and by a skip; once the sequence is over, a further call posts no
    // second notice.
    if (!isClearSequenceRunning()) return;
    phase = Phase::Finished;
    eng::Engine::get().notifications().post(NotificationNames::kClearLevelDone, eng::NoteObject{state.levelNumber()});
}

bool GroundNode::skipClearSequence() {
    if (!isClearSequenceRunning()) return false;
    // The walk's end has its sound; a skip before it still closes the level with it.
    if (phase == Phase::Walking) clearActorArrived();
    // With the timer off, the closing notice comes from the direct call below. Actor and tiles
    // leave first, so its handlers find the board empty of them.
    unschedule(kClearDoneKey);
    removeActorNode();
    clearTiles();
    clearLevelEventDone(0.0f);
    return true;
}
