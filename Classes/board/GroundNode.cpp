#include "GroundNode.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "AudioManager.h"
#include "BoardClearSequence.h"
#include "BoardDrag.h"
#include "BoardSetUp.h"
#include "BoardPathCheck.h"
#include "GridNode.h"
#include "LevelData.h"
#include "LevelManager.h"
#include "TileNode.h"
#include "eng/Actions.h"
#include "eng/Engine.h"
#include "eng/Log.h"
#include "NotificationNames.h"

namespace {

// ---- grid -------------------------------------------------------------------------------------
constexpr int kEvenRowColumns = BoardGeometry::kEvenColumns;
constexpr int kOddRowColumns = BoardGeometry::kOddColumns;
constexpr int kRowPairs = BoardGeometry::kRows / 2;
constexpr int kRowCount = BoardGeometry::kRows;

// ---- drawing order ----------------------------------------------------------------------------
constexpr int kGuideZOrder = 0;

// ---- set-up -----------------------------------------------------------------------------------
constexpr const char* kGuidePicture = "grid_guide.png";
constexpr float kGuideShowTime = 0.5f;
constexpr float kGuideHideTime = 0.3f;
constexpr int kTutorialGroup = 2;
constexpr int kTutorialEndSlotX = 5;
constexpr int kTutorialEndSlotY = 16;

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
    out.field("clearedLevel", state.clearedLevel);
    out.field("boardLocked", state.boardLocked);
    out.field("hintGroup", state.hintGroup);
    out.field("walkStop", state.walkStop);
    out.field("pickedGroup", drag.getPickedGroup());
    std::vector<int> order;
    order.reserve(state.orderedTiles.size());
    for (const auto& tile : state.orderedTiles) order.push_back(tile->getIndex());
    out.field("orderedTiles", order);
}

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
    state.pointTiles.clear();
    state.movableTiles.clear();
    state.outlineTiles.clear();
    state.allTiles.clear();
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
    for (const auto& tile : state.allTiles) {
        if (tile->getSlotX() == slotX && tile->getSlotY() == slotY) return tile.get();
    }
    return nullptr;
}

TileNode* GroundNode::getTileNode(const eng::Vec2& slot) const {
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

TileNode* GroundNode::getGroupDefaultTile(int group) const {
    TileNode* lowest = nullptr;
    for (const auto& tile : state.movableTiles) {
        if (tile->getGroup() != group) continue;
        if (!lowest || tile->getPositionY() < lowest->getPositionY()) lowest = tile.get();
    }
    return lowest;
}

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

int GroundNode::getGroupCount(int group) const {
    return static_cast<int>(std::count_if(state.movableTiles.begin(), state.movableTiles.end(),
                                          [group](const auto& tile) { return tile->getGroup() == group; }));
}

// =============================================================================================
// tiles: spawn, shuffle, reveal
// =============================================================================================




// Raised pieces of floor 2 are drawn with the row of the piece they stand on, so they are not
// hidden behind the pieces in front of that one.
int GroundNode::tileZOrder(const TileNode* tile, const GridNode* slot) const {
    int z = slot->getLocalZOrder();
    if (tile->getTileFloor() == 2) {
        if (const GridNode* below = getGridNode(slot->getSlotX(), slot->getSlotY() - 2)) {
            z = below->getLocalZOrder();
        }
    }
    return z;
}

void GroundNode::spawnTiles(int level) { setUp.spawnTiles(level); }
TileNode* GroundNode::spawnTile(GridNode* slot, int index) { return setUp.spawnTile(slot, index); }
void GroundNode::mixTiles() { setUp.mixTiles(); }

float GroundNode::visibleHeight() const {
    return eng::Engine::get().view().getVisibleSize().height;
}

void GroundNode::showTiles() { setUp.showTiles(); }
void GroundNode::showTilesDone() { setUp.showTilesDone(); }

void GroundNode::createGuideNode() {
    state.guideNode = eng::Sprite::create(kGuidePicture);
    if (!state.guideNode) return;
    state.guideNode->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
    const float pictureWidth = state.guideNode->getContentSize().width;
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
    state.guideNode->stopAllActions();
    state.guideNode->runAction(eng::FadeTo::create(kGuideShowTime, 255));
}

void GroundNode::hideGuideNode() {
    if (!state.guideNode) return;
    state.guideNode->stopAllActions();
    state.guideNode->runAction(eng::FadeTo::create(kGuideHideTime, 0));
}

void GroundNode::clearTiles() {
    while (!state.allTiles.empty()) clearTile(state.allTiles.back().get());
}

void GroundNode::clearTile(TileNode* tile) {
    if (!tile) return;
    // The tile may be the one whose action called us; keep it alive until we are done.
    eng::Handle<TileNode> keep(tile);
    auto forget = [tile](TileList& list) {
        list.erase(std::remove(list.begin(), list.end(), tile), list.end());
    };
    forget(state.allTiles);
    forget(state.pointTiles);
    forget(state.movableTiles);
    tile->removeFromParent(true);
}

eng::Vec2 GroundNode::getTutBeginPos() const {
    int seen = 0;
    for (const auto& tile : state.allTiles) {
        if (tile->getGroup() != kTutorialGroup) continue;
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
    if (!isRunning()) return board;
    const eng::View& view = eng::Engine::get().view();
    const eng::Vec2 origin = view.getVisibleOrigin();
    const eng::Size visible = view.getVisibleSize();
    const eng::Vec2 visibleLow = convertToNodeSpace(origin);
    const eng::Vec2 visibleHigh = convertToNodeSpace(origin + eng::Vec2(visible.width, visible.height));
    const float left = std::max(board.getMinX(), std::min(visibleLow.x, visibleHigh.x));
    const float right = std::min(board.getMaxX(), std::max(visibleLow.x, visibleHigh.x));
    const float bottom = std::max(board.getMinY(), std::min(visibleLow.y, visibleHigh.y));
    const float top = std::min(board.getMaxY(), std::max(visibleLow.y, visibleHigh.y));
    if (right <= left || top <= bottom) return board;
    return eng::Rect(left, bottom, right - left, top - bottom);
}

eng::Rect GroundNode::groupExtent(int group) const {
    bool first = true;
    float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
    for (const auto& tile : state.movableTiles) {
        if (tile->getGroup() != group) continue;
        const eng::Rect box = tile->getBoundingBox();
        left = first ? box.getMinX() : std::min(left, box.getMinX());
        right = first ? box.getMaxX() : std::max(right, box.getMaxX());
        bottom = first ? box.getMinY() : std::min(bottom, box.getMinY());
        top = first ? box.getMaxY() : std::max(top, box.getMaxY());
        first = false;
    }
    return eng::Rect(left, bottom, right - left, top - bottom);
}

TileNode* GroundNode::getTouchedTile(const eng::Vec2& point) const { return drag.getTouchedTile(point); }
bool GroundNode::touchBegin(const eng::Vec2& point) { return drag.touchBegin(point); }
void GroundNode::touchMove(const eng::Vec2& point) { drag.touchMove(point); }
void GroundNode::touchEnd(const eng::Vec2& point) { drag.touchEnd(point); }

// =============================================================================================
// help for a stuck player
// =============================================================================================

namespace {

// How long a hint's outline shows, and its fades.
constexpr float kHintSeconds = 2.0f;
constexpr float kHintFadeSeconds = 0.3f;
constexpr const char* kHintKey = "hideHint";

}  // namespace

int GroundNode::undoableDrops() const { return state.clearedLevel ? 0 : static_cast<int>(state.drops.size()); }

bool GroundNode::undoLastDrop() {
    // A lifted or sliding group finishes first.
    if (undoableDrops() == 0 || state.boardLocked || drag.getPickedGroup() != 0) return false;
    drag.settleShake();
    const BoardState::DropRecord last = std::move(state.drops.back());
    state.drops.pop_back();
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
    if (state.clearedLevel || !state.levelData) return 0;
    int group = 0;
    for (const auto& tile : state.movableTiles) {
        if (state.isStaticGroup(tile->getGroup()) || isGroupHome(tile->getGroup())) continue;
        group = tile->getGroup();
        break;
    }
    clearHint();
    if (group == 0) return 0;
    for (const auto& tile : state.movableTiles) {
        if (tile->getGroup() != group) continue;
        eng::Handle<TileNode> outline = setUp.spawnHintOutline(*tile);
        if (!outline) continue;
        outline->hideTile(true);
        outline->showTile();
        hintOutlines.push_back(outline);
    }
    state.hintGroup = group;
    scheduleOnce([this](float) { clearHint(); }, kHintSeconds, kHintKey);
    return group;
}

void GroundNode::clearHint() {
    unschedule(kHintKey);
    for (const auto& outline : hintOutlines) {
        outline->hideTile(false);
        TileNode* raw = outline.get();
        outline->runAction(eng::Sequence::create({eng::Delay::create(kHintFadeSeconds),
                                                  eng::Call::create([raw] {
                                                      eng::Handle<TileNode> keep(raw);  // its own action ends it
                                                      raw->removeFromParent(true);
                                                  })}));
    }
    hintOutlines.clear();
    state.hintGroup = 0;
}
bool GroundNode::isPossibleSnap(int group) const { return drag.isPossibleSnap(group); }
void GroundNode::snapTiles(int group) { drag.snapTiles(group); }
void GroundNode::snapTilesDone() { drag.snapTilesDone(); }

bool GroundNode::isExistMovingTile() const {
    return std::any_of(state.movableTiles.begin(), state.movableTiles.end(),
                       [](const auto& tile) { return tile->getMoving(); });
}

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

BoardPathCheck GroundNode::pathCheck() const {
    return BoardPathCheck(state.allTiles, state.levelData);
}

bool GroundNode::isConnected() {
    if (writeTileOrder()) return true;
    // Every group lies in slots and still no path: the player is shown where the walk got stuck.
    // A walk taken back to its start stops at the begin point.
    TileNode* stop = state.orderedTiles.empty() ? getBeginTileNode() : state.orderedTiles.back().get();
    if (stop && !isExistMovingTile()) {
        state.walkStop = stop->getIndex();
        stop->setWalkStop();
    }
    while (!state.orderedTiles.empty()) state.orderedTiles.pop_back();
    return false;
}

bool GroundNode::writeTileOrder() { return pathCheck().writeTileOrder(state.orderedTiles); }

bool GroundNode::isSuccessWrite(TileList& path, TileNode*& current, TileNode* candidate, int& groupCount) {
    return pathCheck().isSuccessWrite(path, current, candidate, groupCount);
}

bool GroundNode::isExistOrderedTile(const TileList& path, const TileNode* tile) const {
    return BoardPathCheck::isExistOrderedTile(path, tile);
}

void GroundNode::getOrderedTiles(TileList& out, TileNode* entry) const { pathCheck().getOrderedTiles(out, entry); }
bool GroundNode::isConnectBeginPoint() const { return pathCheck().isConnectBeginPoint(); }
bool GroundNode::isConnectEndPoint() const { return pathCheck().isConnectEndPoint(); }
bool GroundNode::isConnectCheckPoint(const TileNode* tile) const { return pathCheck().isConnectCheckPoint(tile); }
bool GroundNode::isConnectedOtherGroup(const TileList& path) const { return pathCheck().isConnectedOtherGroup(path); }
bool GroundNode::isAllUsedGroupPoint() const { return pathCheck().isAllUsedGroupPoint(); }

DIRTYPE GroundNode::getTileDir(const TileNode* from, const TileNode* to) const {
    return BoardPathCheck::getTileDir(from, to);
}

bool GroundNode::isExistCheckPoint() const {
    return std::any_of(state.pointTiles.begin(), state.pointTiles.end(),
                       [](const auto& tile) { return tile->getTileType() == TileKinds::TILE_CHECK; });
}

// =============================================================================================
// level clear
// =============================================================================================

void GroundNode::createActorNode() { clearSequence.createActorNode(); }
void GroundNode::spawnActor() { clearSequence.spawnActor(); }
void GroundNode::removeActorNode() { clearSequence.removeActorNode(); }
void GroundNode::clearLevel() { clearSequence.clearLevel(); }
void GroundNode::updateActorDir(const TileNode* from, const TileNode* to) { clearSequence.updateActorDir(from, to); }
void GroundNode::jumpActorDone(TileNode* tile) { clearSequence.jumpActorDone(tile); }
void GroundNode::clearActorArrived() { clearSequence.clearActorArrived(); }
void GroundNode::clearLevelEvent() { clearSequence.clearLevelEvent(); }
void GroundNode::clearLevelEventDone(float elapsed) { clearSequence.clearLevelEventDone(elapsed); }
