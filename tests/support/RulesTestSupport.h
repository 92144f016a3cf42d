// Shared helpers of the rules tests: levels turned into tile snapshots, and a small sketch pad
// for synthetic levels laid out along the board's up and right axes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardGeometry.h"
#include "BoardTile.h"
#include "LevelData.h"
#include "LevelTable.h"
#include "PathWalker.h"

namespace rules_test {

// A decoded level and its tiles standing settled in their home slots, as the board spawns them
// (a tile whose slot does not exist is left out).
struct LoadedLevel {
    eng::Handle<LevelData> data;
    std::vector<BoardTile> tiles;
};

inline LoadedLevel loadLevel(int kind, const std::vector<int>& codes) {
    LoadedLevel level;
    level.data = LevelData::create();
    level.data->setLevelType(static_cast<LevelData::LEVELTYPE>(kind));
    for (int code : codes) EXPECT_TRUE(level.data->addTileCode(code)) << "code " << code;
    for (int i = 0; i < level.data->getCount(); ++i) {
        const int x = level.data->getSlotX(i);
        const int y = level.data->getSlotY(i);
        if (!BoardGeometry::slotExists(x, y)) continue;
        BoardTile tile;
        tile.index = i;
        tile.type = static_cast<TileKinds::TILETYPE>(level.data->getTileType(i));
        tile.group = level.data->getTileGroup(i);
        tile.floor = level.data->getTileFloor(i);
        tile.slotX = x;
        tile.slotY = y;
        tile.groupPoint = level.data->isGroupRoot(i);
        level.tiles.push_back(tile);
    }
    return level;
}

inline LoadedLevel loadTableLevel(int number) {
    const LevelEntry& entry = levelTable().at(static_cast<size_t>(number - 1));
    LoadedLevel level = loadLevel(entry.kind, entry.codes);
    level.data->setLevel(number);
    return level;
}

// Chooser that always takes the n-th candidate from the front (or, when negative, the back).
inline PathWalker::Chooser pickAlways(int n) {
    return [n](int count) { return n >= 0 ? n : count + n; };
}

// Level indexes of a path given as snapshot positions.
inline std::vector<int> indexesOf(const std::vector<BoardTile>& tiles, const std::vector<int>& path) {
    std::vector<int> out;
    for (int position : path) out.push_back(tiles.at(static_cast<size_t>(position)).index);
    return out;
}

// The slot `up` steps along the up axis and `right` steps along the right axis from `origin`
// (negative counts go down and left). The two axes commute on the lattice.
inline SlotCoord offset(SlotCoord origin, int up, int right) {
    SlotCoord s = origin;
    for (int i = 0; i < up; ++i) s = BoardGeometry::upOf(s);
    for (int i = 0; i < -up; ++i) s = BoardGeometry::downOf(s);
    for (int i = 0; i < right; ++i) s = BoardGeometry::rightOf(s);
    for (int i = 0; i < -right; ++i) s = BoardGeometry::leftOf(s);
    return s;
}

// The eight-digit code of a tile.
inline int tileCode(int type, int color, int floor, int group, SlotCoord slot) {
    return type * 10000000 + color * 1000000 + floor * 100000 + (group % 10) * 10000 + slot.x * 100 + slot.y;
}

// Builds a synthetic level's codes tile by tile, on the (up, right) axes around an origin.
class Sketch {
public:
    explicit Sketch(SlotCoord origin) : origin_(origin) {}

    Sketch& add(TileKinds::TILETYPE type, int group, int up, int right, int floor = 0) {
        const int color = TileKinds::isPointType(type) ? 0 : 1 + (group % 5);
        codes_.push_back(tileCode(type, color, floor, group, offset(origin_, up, right)));
        return *this;
    }
    // A tile at an absolute slot.
    Sketch& addAt(TileKinds::TILETYPE type, int group, SlotCoord slot, int floor = 0) {
        const int color = TileKinds::isPointType(type) ? 0 : 1 + (group % 5);
        codes_.push_back(tileCode(type, color, floor, group, slot));
        return *this;
    }
    const std::vector<int>& codes() const { return codes_; }

private:
    SlotCoord origin_;
    std::vector<int> codes_;
};

}  // namespace rules_test
