#include "BoardSetUp.h"

#include <map>
#include <vector>

#include "BandPlacement.h"
#include "GroundNode.h"
#include "LevelManager.h"
#include "NotificationNames.h"
#include "eng/Actions.h"
#include "eng/Engine.h"
#include "eng/Log.h"
#include "eng/Random.h"

namespace {

constexpr int kTileBaseZOrder = 1000;
constexpr int kLastLevelWithOutlines = 3;
constexpr int kFirstMovableGroup = 2;
constexpr float kFlyInMinTime = 1.0f;
constexpr float kFlyInMaxTime = 1.5f;
constexpr float kFlyInEaseRate = 3.0f;

}  // namespace

BoardSetUp::BoardSetUp(GroundNode& owner, BoardState& boardState) : board(owner), state(boardState) {}

void BoardSetUp::spawnTiles(int level) {
    if (!state.levelData) {
        eng::log("could not found level data : %d", level);
        return;
    }
    for (int i = 0; i < state.levelData->getCount(); ++i) {
        GridNode* slot = board.getGridNode(state.levelData->getSlotX(i), state.levelData->getSlotY(i));
        if (!slot) continue;
        eng::Handle<TileNode> tile(spawnTile(slot, i));
        tile->setIndex(i);
        if (TileKinds::isPointType(tile->getTileType())) {
            state.pointTiles.push_back(tile);
        } else {
            state.movableTiles.push_back(tile);
        }
        state.allTiles.push_back(tile);
    }
}

eng::Handle<TileNode> BoardSetUp::makePiece(const GridNode& slot, int index, TileKinds::TILETYPE shownType) const {
    const auto color = static_cast<TileKinds::COLORTYPE>(state.levelData->getColorType(index));
    eng::Handle<TileNode> made = TileNode::create();
    made->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    made->setContentSize(state.tileSize);
    made->setGridX(1);
    made->setGridY(1);
    made->setGroup(state.levelData->getTileGroup(index));
    made->setGroupPoint(state.levelData->isGroupRoot(index));
    made->setSlotX(slot.getSlotX());
    made->setSlotY(slot.getSlotY());
    made->setBaseZorder(kTileBaseZOrder);
    made->setPosition(slot.getPosition());
    made->initialize(shownType, color, state.levelData->getTileFloor(index));
    return made;
}

eng::Handle<TileNode> BoardSetUp::spawnHintOutline(const TileNode& piece) {
    if (!state.levelData) return nullptr;
    const int index = piece.getIndex();
    GridNode* home = board.getGridNode(state.levelData->getSlotX(index), state.levelData->getSlotY(index));
    if (!home) return nullptr;
    eng::Handle<TileNode> outline = makePiece(*home, index, TileKinds::TILE_HINT);
    outline->setMoving(false);
    outline->setIndex(-1);
    board.addChild(outline, kTileBaseZOrder + board.tileZOrder(&piece, home));
    return outline;
}

TileNode* BoardSetUp::spawnTile(GridNode* slot, int index) {
    const auto type = static_cast<TileKinds::TILETYPE>(state.levelData->getTileType(index));
    const int group = state.levelData->getTileGroup(index);
    auto makeTile = [&](TileKinds::TILETYPE shownType) { return makePiece(*slot, index, shownType); };

    eng::Handle<TileNode> tile = makeTile(type);
    tile->setVisible(false);
    if (state.isStaticGroup(group)) tile->setStatic();
    const int z = board.tileZOrder(tile.get(), slot);
    board.addChild(tile, kTileBaseZOrder + z);

    if (TileKinds::isPointType(type)) {
        tile->setMoving(false);
        return tile.get();
    }
    if (LevelManager::getInstance()->getCurLevel() > kLastLevelWithOutlines) return tile.get();

    eng::Handle<TileNode> outline = makeTile(TileKinds::TILE_HINT);
    outline->setMoving(false);
    outline->hideTile(true);
    board.addChild(outline, tile->getLocalZOrder());
    state.outlineTiles.push_back(outline);
    return tile.get();
}

void BoardSetUp::mixTiles() {
    const int lastGroup = state.endGroup();
    const float bandY = board.getGridPosY(0, 13, true);
    const std::map<int, float> bandXs = placeInBand();
    for (int group = kFirstMovableGroup; group <= lastGroup; ++group) {
        if (state.isStaticGroup(group)) continue;
        const TileNode* lowest = board.getGroupDefaultTile(group);
        if (!lowest) {
            eng::log("could not found default tile : %d", group);
            return;
        }
        const eng::Vec2 target(bandXs.at(group), bandY);
        const eng::Vec2 offset = target - lowest->getPosition();
        for (const auto& tile : state.movableTiles) {
            if (tile->getGroup() != group) continue;
            tile->setPosition(tile->getPosition() + offset);
            tile->setMoving(true);
        }
    }
}

// The x in the band of each shuffled group's lowest tile: random, the group inside the reach
// area's width, and clear of the other groups and of the pieces that stay home where the band
// has room. The shuffle stops at a group without pieces, so the placement does too.
std::map<int, float> BoardSetUp::placeInBand() const {
    std::vector<int> groups;
    std::vector<std::vector<eng::Vec2>> shapes;
    for (int group = kFirstMovableGroup; group <= state.endGroup(); ++group) {
        if (state.isStaticGroup(group)) continue;
        const TileNode* lowest = board.getGroupDefaultTile(group);
        if (!lowest) break;
        groups.push_back(group);
        shapes.emplace_back();
        for (const auto& tile : state.movableTiles)
            if (tile->getGroup() == group) shapes.back().push_back(tile->getPosition() - lowest->getPosition());
    }
    std::vector<eng::Vec2> staying;
    for (const auto& tile : state.allTiles)
        if (TileKinds::isPointType(tile->getTileType()) || state.isStaticGroup(tile->getGroup()))
            staying.push_back(tile->getPosition());
    const eng::Rect area = board.reachArea();
    const BandPlacement::Band band{board.getGridPosX(1, 0, true), board.getGridPosX(7, 0, true),
                                   board.getGridPosY(0, 13, true), area.getMinX(), area.getMaxX()};
    const std::vector<float> xs = BandPlacement(state.tileSize, band).place(shapes, staying, eng::randomReal);
    std::map<int, float> placed;
    for (size_t g = 0; g < groups.size(); ++g) placed[groups[g]] = xs[g];
    return placed;
}

void BoardSetUp::showTiles() {
    const float height = board.visibleHeight();
    state.tilesInFlight = static_cast<int>(state.allTiles.size());
    for (const auto& tile : state.allTiles) {
        const eng::Vec2 target = tile->getPosition();
        tile->setPosition(target.x, target.y - height);
        tile->setVisible(true);
        const float duration = eng::randomReal(kFlyInMinTime, kFlyInMaxTime);
        std::vector<eng::Handle<eng::Action>> steps{
            eng::easeOut(eng::MoveTo::create(duration, target), kFlyInEaseRate),
            eng::Call::create([this] { tileLanded(); }),
        };
        if (TileKinds::isEndType(tile->getTileType())) steps.push_back(eng::Call::create([this] { board.spawnActor(); }));
        tile->runAction(eng::Sequence::create(std::move(steps)));
    }
}

// The board opens when the last tile to land has landed, not the last in level order: the
// flights take random times, and a group lifted while a piece of it still flies would be torn.
void BoardSetUp::tileLanded() {
    if (--state.tilesInFlight == 0) showTilesDone();
}

void BoardSetUp::showTilesDone() {
    state.clearedLevel = false;
    eng::Engine::get().notifications().post(NotificationNames::kNextLevelDone);
    for (const auto& outline : state.outlineTiles) outline->showTile();
    state.boardLocked = false;
}

