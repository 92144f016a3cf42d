/*
 * Turns level entries into pieces and moves them about before play: the shuffle and the flight in.
 * makePiece combines the level's data at an index with a slot's position and hands back a piece
 * that has no parent yet. mixTiles first lets placeInBand choose an x for the groups from the
 * layout as it stands, then shifts the pieces, so it needs them in state.movableTiles at their
 * home positions. flyIn takes the position the shuffle left as its target, so it comes after
 * mixTiles.
 */
#include "BoardSetUp.h"

#include <map>
#include <vector>

#include "BandPlacement.h"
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
    // Slot numbers and position both come from the slot; mixTiles later changes the position
    // alone, so the numbers still name the home slot.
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
    // Chosen for the groups together before a piece moves, because the shapes are measured from
    // the current positions.
    const std::map<int, float> bandXs = placeInBand(reach);
    for (int group = kFirstMovableGroup; group <= lastGroup; ++group) {
        if (state.isStaticGroup(group)) continue;
        const TileNode* lowest = state.groupDefaultTile(group);
        if (!lowest) {
            eng::log("could not found default tile : %d", group);
            return;
        }
        const eng::Vec2 target(bandXs.at(group), bandY);
        // Taken once per group: lowest is itself moved in the loop below, and an offset read again
        // after that would be zero. With lowest at (100, 400) and target (250, 80), the group's
        // pieces shift by (150, -320) and keep their shape.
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
std::map<int, float> BoardSetUp::placeInBand(const eng::Rect& area) const {
    std::vector<int> groups;
    std::vector<std::vector<eng::Vec2>> shapes;
    for (int group = kFirstMovableGroup; group <= state.endGroup(); ++group) {
        if (state.isStaticGroup(group)) continue;
        const TileNode* lowest = state.groupDefaultTile(group);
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
    const BandPlacement::Band band{state.geometry.getGridPosX(1, 0, true), state.geometry.getGridPosX(7, 0, true),
                                   state.geometry.getGridPosY(0, 13, true), area.getMinX(), area.getMaxX()};
    const std::vector<float> xs = BandPlacement(state.tileSize, band).place(shapes, staying, eng::randomReal);
    std::map<int, float> placed;
    // xs answers in the order of shapes, which grew together with groups, so g names the same
    // group in both.
    for (size_t g = 0; g < groups.size(); ++g) placed[groups[g]] = xs[g];
    return placed;
}

eng::Handle<eng::Action> BoardSetUp::flyIn(TileNode& tile, float visibleHeight) const {
    // Saved before the tile is lowered, since the flight must end there.
    const eng::Vec2 target = tile.getPosition();
    tile.setPosition(target.x, target.y - visibleHeight);
    tile.setVisible(true);
    const float duration = eng::randomReal(kFlyInMinTime, kFlyInMaxTime);
    return eng::easeOut(eng::MoveTo::create(duration, target), kFlyInEaseRate);
}
