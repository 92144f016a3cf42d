#include "BoardSetUp.h"

#include <algorithm>
#include <vector>

#include "eng/Actions.h"
#include "eng/Log.h"
#include "eng/Random.h"

namespace {

constexpr int kTileBaseZOrder = 1000;
constexpr int kFirstMovableGroup = 2;
constexpr float kFlyInMinTime = 1.0f;
constexpr float kFlyInMaxTime = 1.5f;
constexpr float kFlyInEaseRate = 3.0f;

}  // namespace

BoardSetUp::BoardSetUp(BoardState& boardState) : state(boardState) {}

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

void BoardSetUp::mixTiles(const eng::Rect& reach) {
    const int lastGroup = state.endGroup();
    const float bandY = state.geometry.getGridPosY(0, 13, true);
    for (int group = kFirstMovableGroup; group <= lastGroup; ++group) {
        if (state.isStaticGroup(group)) continue;
        const TileNode* lowest = state.groupDefaultTile(group);
        if (!lowest) {
            eng::log("could not found default tile : %d", group);
            return;
        }
        const eng::Vec2 target(randomBandX(group, lowest->getPositionX(), reach), bandY);
        const eng::Vec2 offset = target - lowest->getPosition();
        for (const auto& tile : state.movableTiles) {
            if (tile->getGroup() != group) continue;
            tile->setPosition(tile->getPosition() + offset);
            tile->setMoving(true);
        }
    }
}

// A random x in the band for the group's lowest tile, at `lowestX` now, such that the whole
// group stays inside the reach area's width. A group too wide for that keeps to the width; one
// wider than the width is centred.
float BoardSetUp::randomBandX(int group, float lowestX, const eng::Rect& area) const {
    const float bandLeft = state.geometry.getGridPosX(1, 0, true);
    const float bandRight = state.geometry.getGridPosX(7, 0, true);
    const eng::Rect extent = state.groupExtent(group);
    const float fitLeft = area.getMinX() + (lowestX - extent.getMinX());
    const float fitRight = area.getMaxX() - (extent.getMaxX() - lowestX);
    float low = std::max(bandLeft, fitLeft);
    float high = std::min(bandRight, fitRight);
    if (low > high) {
        low = fitLeft;
        high = fitRight;
    }
    if (low > high) low = high = (fitLeft + fitRight) / 2.0f;
    return eng::randomReal(low, high);
}

eng::Handle<eng::Action> BoardSetUp::flyIn(TileNode& tile, float visibleHeight) const {
    const eng::Vec2 target = tile.getPosition();
    tile.setPosition(target.x, target.y - visibleHeight);
    tile.setVisible(true);
    const float duration = eng::randomReal(kFlyInMinTime, kFlyInMaxTime);
    return eng::easeOut(eng::MoveTo::create(duration, target), kFlyInEaseRate);
}
