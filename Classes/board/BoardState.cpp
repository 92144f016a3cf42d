#include "BoardState.h"

#include <algorithm>

TileRecords BoardState::records() const {
    auto read = [](const void* list, size_t position) -> const BoardTile& {
        return (*static_cast<const TileList*>(list))[position]->record();
    };
    return TileRecords(&allTiles, allTiles.size(), read);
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
    return eng::Rect(left, bottom, right - left, top - bottom);
}

// The slots' own drawing order is that of their row (BoardGeometry::slotZOrder).
int BoardState::tileZOrder(const TileNode& tile, SlotCoord slot) {
    if (tile.getTileFloor() == 2 && BoardGeometry::slotExists(slot.x, slot.y - 2))
        return BoardGeometry::slotZOrder(slot.y - 2);
    return BoardGeometry::slotZOrder(slot.y);
}
