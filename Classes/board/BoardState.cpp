/*
 * Keeps the board's tile lists in step and answers questions about groups from them. addTile files
 * a tile under its kind, then in allTiles and allRecords at the same position; the removals clear
 * it from these lists again. The group questions read movableTiles, so point tiles have no part in
 * their answers.
 */
#include "BoardState.h"

#include <algorithm>

void BoardState::addTile(const eng::Handle<TileNode>& tile) {
    if (TileKinds::isPointType(tile->getTileType())) {
        pointTiles.push_back(tile);
    } else {
        movableTiles.push_back(tile);
    }
    allTiles.push_back(tile);
    allRecords.push_back(&tile->record());
}

void BoardState::forgetTile(const TileNode* tile) {
    auto forget = [tile](TileList& list) {
        list.erase(std::remove(list.begin(), list.end(), tile), list.end());
    };
    forget(allTiles);
    forget(pointTiles);
    forget(movableTiles);
    // Reads the tile after the lists have dropped their handles, so the caller keeps one of its
    // own through the call, as GroundNode::clearTile does.
    allRecords.erase(std::remove(allRecords.begin(), allRecords.end(), &tile->record()), allRecords.end());
}

void BoardState::forgetTiles() {
    pointTiles.clear();
    movableTiles.clear();
    allTiles.clear();
    allRecords.clear();
}

TileNode* BoardState::groupDefaultTile(int group) const {
    TileNode* lowest = nullptr;
    for (const auto& tile : movableTiles) {
        if (tile->getGroup() != group) continue;
        if (!lowest || tile->getPositionY() < lowest->getPositionY()) lowest = tile.get();
    }
    return lowest;
}

int BoardState::groupCount(int group) const {
    return static_cast<int>(std::count_if(movableTiles.begin(), movableTiles.end(),
                                          [group](const auto& tile) { return tile->getGroup() == group; }));
}

eng::Rect BoardState::groupExtent(int group) const {
    bool first = true;
    float left = 0.0f, right = 0.0f, bottom = 0.0f, top = 0.0f;
    for (const auto& tile : movableTiles) {
        if (tile->getGroup() != group) continue;
        const eng::Rect box = tile->getBoundingBox();
        left = first ? box.getMinX() : std::min(left, box.getMinX());
        right = first ? box.getMaxX() : std::max(right, box.getMaxX());
        bottom = first ? box.getMinY() : std::min(bottom, box.getMinY());
        top = first ? box.getMaxY() : std::max(top, box.getMaxY());
        first = false;
    }
    // A group without movable tiles gives a box of zero size at the origin.
    return eng::Rect(left, bottom, right - left, top - bottom);
}

// The slots' own drawing order is that of their row (BoardGeometry::slotZOrder).
int BoardState::tileZOrder(const TileNode& tile, SlotCoord slot) {
    // A floor 2 tile in row 10 takes the order of row 8; without a slot at row 8 it keeps that of
    // its own row.
    if (tile.getTileFloor() == 2 && BoardGeometry::slotExists(slot.x, slot.y - 2))
        return BoardGeometry::slotZOrder(slot.y - 2);
    return BoardGeometry::slotZOrder(slot.y);
}
