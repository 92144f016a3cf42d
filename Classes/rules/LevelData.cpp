/*
 * Decodes eight-digit tile codes into per-tile records and gives checked access to them.
 * addTileCode appends at the current count, splits the code by division and remainder, and keeps
 * the highest group seen. The getters and setters go through isValidIndex before tileAt, which
 * itself checks no range. Setters can grow the storage but leave the count alone, so storage size
 * and count may differ.
 */
#include "LevelData.h"

#include <cstddef>

#include "TileKinds.h"
#include "eng/Log.h"

namespace {

// Digit fields of an eight-digit tile code, read from the left.
constexpr int kTypeDivisor = 10000000;
constexpr int kColorDivisor = 1000000;
constexpr int kFloorDivisor = 100000;
constexpr int kGroupDivisor = 10000;
constexpr int kSlotXDivisor = 100;
// The group digit has room for 0..9; 0 stands for the tenth group.
constexpr int kGroupDigitForTen = 0;
constexpr int kTenthGroup = 10;

// The range test relies on the kinds from TILE_BEGIN to TILE_JUMP having consecutive values.
bool isGroupRootType(int type) {
    return (type >= TileKinds::TILE_BEGIN && type <= TileKinds::TILE_JUMP) || type == TileKinds::TILE_JOINT;
}

}  // namespace

eng::Handle<LevelData> LevelData::create() {
    return eng::makeObject<LevelData>();
}

LevelData::LevelData() = default;

// Growing may move the storage, so a returned reference holds only until the next write to a
// higher index.
LevelData::Tile& LevelData::tileAt(int index) {
    if (static_cast<size_t>(index) >= tiles.size()) tiles.resize(static_cast<size_t>(index) + 1);
    return tiles[static_cast<size_t>(index)];
}

// PathWalker::needReverse reads one index past the last tile and relies on the default group 0
// there to end a run; no decoded tile has group 0, as that digit becomes 10.
const LevelData::Tile& LevelData::tileAt(int index) const {
    static const Tile kUnwritten;
    return static_cast<size_t>(index) < tiles.size() ? tiles[static_cast<size_t>(index)] : kUnwritten;
}

bool LevelData::isValidIndex(int index) const {
    if (index >= 0 && index < kCapacity) return true;
    eng::log("level %d: tile index %d is outside 0..%d", level, index, kCapacity - 1);
    return false;
}

int LevelData::getTileType(int index) const { return isValidIndex(index) ? tileAt(index).type : 0; }
void LevelData::setTileType(int index, int type) { if (isValidIndex(index)) tileAt(index).type = type; }
int LevelData::getColorType(int index) const { return isValidIndex(index) ? tileAt(index).color : 0; }
void LevelData::setColorType(int index, int color) { if (isValidIndex(index)) tileAt(index).color = color; }
int LevelData::getTileFloor(int index) const { return isValidIndex(index) ? tileAt(index).floor : 0; }
void LevelData::setTileFloor(int index, int floor) { if (isValidIndex(index)) tileAt(index).floor = floor; }
int LevelData::getTileGroup(int index) const { return isValidIndex(index) ? tileAt(index).group : 0; }
void LevelData::setTileGroup(int index, int group) { if (isValidIndex(index)) tileAt(index).group = group; }
bool LevelData::isGroupRoot(int index) const { return isValidIndex(index) && tileAt(index).root; }
void LevelData::setGroupRoot(int index, bool root) { if (isValidIndex(index)) tileAt(index).root = root; }
// The fallback is -1 because 0 is a slot number a code can hold.
int LevelData::getSlotX(int index) const { return isValidIndex(index) ? tileAt(index).slotX : -1; }
void LevelData::setSlotX(int index, int x) { if (isValidIndex(index)) tileAt(index).slotX = x; }
int LevelData::getSlotY(int index) const { return isValidIndex(index) ? tileAt(index).slotY : -1; }
void LevelData::setSlotY(int index, int y) { if (isValidIndex(index)) tileAt(index).slotY = y; }

bool LevelData::addTileCode(int code) {
    if (count >= kCapacity) return false;
    const int index = count;
    // For example, 31025007 gives type 3, colour 1, floor 0, group 2, slot x 50 and slot y 7.
    const int type = code / kTypeDivisor;
    const int color = (code % kTypeDivisor) / kColorDivisor;
    const int floor = (code % kColorDivisor) / kFloorDivisor;
    int group = (code % kFloorDivisor) / kGroupDivisor;
    // Must come before the end group is raised, since PathWalker walks until its group count
    // equals that number.
    if (group == kGroupDigitForTen) group = kTenthGroup;

    Tile& tile = tileAt(index);
    tile.type = type;
    tile.color = color;
    tile.floor = floor;
    tile.group = group;
    tile.slotX = (code % kGroupDivisor) / kSlotXDivisor;
    tile.slotY = code % kSlotXDivisor;
    if (group > endGroup) endGroup = group;
    if (isGroupRootType(type)) tile.root = true;
    increaseCount();
    return true;
}
