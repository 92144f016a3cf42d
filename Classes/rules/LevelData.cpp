/*
 * Unpacks eight-digit tile codes into parallel arrays, so one tile has the same index in each of
 * them. addTileCode fills the entry at count, raises endGroup if needed and then moves count on;
 * the per-tile setters change neither total. The per-tile accessors go through isValidIndex, which
 * checks against the capacity and not the count, so an index past the last decoded tile quietly
 * reads the initial values.
 */
#include "LevelData.h"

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

// The range test relies on the enumerators from TILE_BEGIN (2) to TILE_JUMP (6) staying
// consecutive.
bool isGroupRootType(int type) {
    return (type >= TileKinds::TILE_BEGIN && type <= TileKinds::TILE_JUMP) || type == TileKinds::TILE_JOINT;
}

}  // namespace

eng::Handle<LevelData> LevelData::create() {
    return eng::makeObject<LevelData>();
}

LevelData::LevelData() {
    // 0 is a slot coordinate a code can carry, so -1 marks an entry that has no slot yet.
    slotX.fill(-1);
    slotY.fill(-1);
}

bool LevelData::isValidIndex(int index) const {
    if (index >= 0 && index < kCapacity) return true;
    eng::log("level %d: tile index %d is outside 0..%d", level, index, kCapacity - 1);
    return false;
}

int LevelData::getTileType(int index) const { return isValidIndex(index) ? tileType[index] : 0; }
void LevelData::setTileType(int index, int type) { if (isValidIndex(index)) tileType[index] = type; }
int LevelData::getColorType(int index) const { return isValidIndex(index) ? colorType[index] : 0; }
void LevelData::setColorType(int index, int color) { if (isValidIndex(index)) colorType[index] = color; }
int LevelData::getTileFloor(int index) const { return isValidIndex(index) ? tileFloor[index] : 0; }
void LevelData::setTileFloor(int index, int floor) { if (isValidIndex(index)) tileFloor[index] = floor; }
int LevelData::getTileGroup(int index) const { return isValidIndex(index) ? tileGroup[index] : 0; }
void LevelData::setTileGroup(int index, int group) { if (isValidIndex(index)) tileGroup[index] = group; }
bool LevelData::isGroupRoot(int index) const { return isValidIndex(index) && groupRoot[index]; }
void LevelData::setGroupRoot(int index, bool root) { if (isValidIndex(index)) groupRoot[index] = root; }
int LevelData::getSlotX(int index) const { return isValidIndex(index) ? slotX[index] : -1; }
void LevelData::setSlotX(int index, int x) { if (isValidIndex(index)) slotX[index] = x; }
int LevelData::getSlotY(int index) const { return isValidIndex(index) ? slotY[index] : -1; }
void LevelData::setSlotY(int index, int y) { if (isValidIndex(index)) slotY[index] = y; }

bool LevelData::addTileCode(int code) {
    if (count >= kCapacity) return false;
    const int index = count;
    // % drops the digits left of a field and / those right of it. 81203045 gives type 8, colour 1,
    // floor 2, group digit 0, slot x 30 and slot y 45.
    const int type = code / kTypeDivisor;
    const int color = (code % kTypeDivisor) / kColorDivisor;
    const int floor = (code % kColorDivisor) / kFloorDivisor;
    int group = (code % kFloorDivisor) / kGroupDivisor;
    // Has to precede the endGroup comparison, so that a digit of 0 raises the end group to 10.
    if (group == kGroupDigitForTen) group = kTenthGroup;

    tileType[index] = type;
    colorType[index] = color;
    tileFloor[index] = floor;
    tileGroup[index] = group;
    slotX[index] = (code % kGroupDivisor) / kSlotXDivisor;
    slotY[index] = code % kSlotXDivisor;
    if (group > endGroup) endGroup = group;
    if (isGroupRootType(type)) groupRoot[index] = true;
    increaseCount();
    return true;
}
