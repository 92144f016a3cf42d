// Decoding of tile codes into level records, and the compiled-in table's fixed levels.
#include <gtest/gtest.h>

#include "LevelData.h"
#include "LevelTable.h"
#include "PathWalker.h"
#include "TileKinds.h"
#include "eng/Log.h"

namespace {

// Checks how eight-digit tile codes unpack into a LevelData record, and what levelTable holds at
// fixed level numbers. The record tests start from a fresh record, append codes with addTileCode
// and read the fields back by tile index, so a tile's index is its place in the order of adding.
// Later tests go past the decoded tiles to pin down growth, refusal and the values that unwritten
// or invalid indexes give. The log is shared state, so the test that counts its entries clears it
// first.
struct Decoded { int type, color, floor, group, x, y; bool root; };

// The record is new, so the one code lands at index 0. The check is an EXPECT because gtest's
// ASSERT macros cannot be used in a function that returns a value.
Decoded decodeOne(int code) {
    auto data = LevelData::create();
    EXPECT_TRUE(data->addTileCode(code));
    return {data->getTileType(0), data->getColorType(0), data->getTileFloor(0), data->getTileGroup(0),
            data->getSlotX(0), data->getSlotY(0), data->isGroupRoot(0)};
}

TEST(LevelData, NewRecordIsEmpty) {
    auto data = LevelData::create();
    EXPECT_EQ(data->getLevel(), 0);
    EXPECT_EQ(data->getCount(), 0);
    EXPECT_EQ(data->getEndGroup(), 0);
    EXPECT_EQ(data->getLevelType(), LevelData::LEVEL_NONE);
    for (int i : {0, 100, LevelData::kCapacity - 1}) {
        EXPECT_EQ(data->getTileType(i), 0);
        EXPECT_EQ(data->getTileGroup(i), 0);
        EXPECT_FALSE(data->isGroupRoot(i));
        EXPECT_EQ(data->getSlotX(i), -1);
        EXPECT_EQ(data->getSlotY(i), -1);
    }
}

TEST(LevelData, DecodesEveryDigitField) {
    struct Case { int code; Decoded want; };
    // The digits read from the left as type, color, floor, group, two for x and two for y:
    // 95230616 splits into 9, 5, 2, 3, 06, 16, giving floor 2, group 3, slot (6, 16). The root
    // flag has no digit of its own; it follows from the type.
    const Case cases[] = {
        {82020515, {TileKinds::TILE_JOINT, TileKinds::COLOR_YELLOW, 0, 2, 5, 15, true}},
        {30010319, {TileKinds::TILE_END, TileKinds::COLOR_NONE, 0, 1, 3, 19, true}},
        {82000311, {TileKinds::TILE_JOINT, TileKinds::COLOR_YELLOW, 0, 10, 3, 11, true}},  // digit 0: group 10
        {95230616, {TileKinds::TILE_HIDDEN, TileKinds::COLOR_PINK, 2, 3, 6, 16, false}},
        {13120217, {TileKinds::TILE_BRIDGE, TileKinds::COLOR_LIGHTGREEN, 1, 2, 2, 17, false}},
        {50010417, {TileKinds::TILE_LOOP, TileKinds::COLOR_NONE, 0, 1, 4, 17, true}},
        {40010512, {TileKinds::TILE_CHECK, TileKinds::COLOR_NONE, 0, 1, 5, 12, true}},
        {61030827, {TileKinds::TILE_JUMP, TileKinds::COLOR_ORANGE, 0, 3, 8, 27, true}},
        {71030827, {TileKinds::TILE_RESERVED, TileKinds::COLOR_ORANGE, 0, 3, 8, 27, false}},
    };
    for (const Case& c : cases) {
        const Decoded got = decodeOne(c.code);
        SCOPED_TRACE(testing::Message() << "code " << c.code);
        EXPECT_EQ(got.type, c.want.type);
        EXPECT_EQ(got.color, c.want.color);
        EXPECT_EQ(got.floor, c.want.floor);
        EXPECT_EQ(got.group, c.want.group);
        EXPECT_EQ(got.x, c.want.x);
        EXPECT_EQ(got.y, c.want.y);
        EXPECT_EQ(got.root, c.want.root);
    }
}

TEST(LevelData, GroupDigitZeroRaisesTheEndGroupToTen) {
    auto data = LevelData::create();
    data->addTileCode(20010614);
    data->addTileCode(82000311);
    // Group 9 arrives after group 10, so the end group must be the highest seen and not the
    // latest.
    data->addTileCode(82090312);
    EXPECT_EQ(data->getEndGroup(), 10);
}

TEST(LevelData, LevelOneInFull) {
    const LevelEntry& entry = levelTable().at(0);
    ASSERT_EQ(entry.kind, LevelData::LEVEL_NORMAL);
    auto data = LevelData::create();
    for (int code : entry.codes) ASSERT_TRUE(data->addTileCode(code));

    struct Tile { int type, group, x, y; bool root; };
    const Tile want[] = {
        {TileKinds::TILE_BEGIN, 1, 6, 14, true},  {TileKinds::TILE_JOINT, 2, 5, 15, true},
        {TileKinds::TILE_BRIDGE, 2, 5, 16, false}, {TileKinds::TILE_BRIDGE, 2, 4, 17, false},
        {TileKinds::TILE_JOINT, 2, 4, 18, true},  {TileKinds::TILE_END, 1, 3, 19, true},
    };
    ASSERT_EQ(data->getCount(), 6);
    EXPECT_EQ(data->getEndGroup(), 2);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(testing::Message() << "tile " << i);
        EXPECT_EQ(data->getTileType(i), want[i].type);
        EXPECT_EQ(data->getTileGroup(i), want[i].group);
        EXPECT_EQ(data->getSlotX(i), want[i].x);
        EXPECT_EQ(data->getSlotY(i), want[i].y);
        EXPECT_EQ(data->isGroupRoot(i), want[i].root);
        EXPECT_EQ(data->getTileFloor(i), 0);
        EXPECT_EQ(data->getColorType(i), want[i].group == 2 ? TileKinds::COLOR_YELLOW : TileKinds::COLOR_NONE);
    }

    // The last tile of a run reads its group backwards; the first reads it forwards.
    EXPECT_FALSE(PathWalker::needReverse(*data, 1));
    // Tile 4 is in group 2 and tile 5 in group 1, so the group changes after tile 4; tiles 1 and 2
    // share group 2, hence the opposite answer above.
    EXPECT_TRUE(PathWalker::needReverse(*data, 4));
    EXPECT_TRUE(PathWalker::needReverse(*data, 5)) << "after the last tile comes group 0";
}

TEST(LevelData, RefusesCodesBeyondItsCapacity) {
    auto data = LevelData::create();
    // The same code is added each time, so repeated codes and slots are accepted and only the
    // count limits the record.
    for (int i = 0; i < LevelData::kCapacity; ++i) ASSERT_TRUE(data->addTileCode(12020516));
    // This code is of group 10, so raising the end group before checking for room would show up as
    // 10 instead of 2 below.
    EXPECT_FALSE(data->addTileCode(82000311));
    EXPECT_EQ(data->getCount(), LevelData::kCapacity);
    EXPECT_EQ(data->getEndGroup(), 2) << "a refused code must not touch the record";
    EXPECT_TRUE(PathWalker::needReverse(*data, LevelData::kCapacity - 1));
}

TEST(LevelData, WriteBeyondTheDecodedTilesLeavesTheOnesBetweenUnwritten) {
    auto data = LevelData::create();
    ASSERT_TRUE(data->addTileCode(82020515));
    // A setter may write past the decoded tiles, up to the last index, but only addTileCode raises
    // the count, which stays 1.
    data->setSlotX(LevelData::kCapacity - 1, 7);
    data->setGroupRoot(40, true);
    EXPECT_EQ(data->getSlotX(LevelData::kCapacity - 1), 7);
    EXPECT_EQ(data->getSlotY(LevelData::kCapacity - 1), -1);
    EXPECT_TRUE(data->isGroupRoot(40));
    EXPECT_EQ(data->getSlotX(39), -1);
    EXPECT_EQ(data->getTileType(39), 0);
    EXPECT_EQ(data->getSlotX(0), 5) << "growing the record must keep the decoded tile";
    EXPECT_EQ(data->getCount(), 1);
}

TEST(LevelData, IndexOutsideTheRecordIsLoggedAndIgnored) {
    eng::setLogToStderr(false);
    eng::clearLog();
    auto data = LevelData::create();
    data->setTileGroup(LevelData::kCapacity, 4);
    data->setSlotX(-1, 3);
    EXPECT_EQ(data->getTileGroup(-1), 0);
    EXPECT_EQ(data->getSlotY(LevelData::kCapacity), -1);
    EXPECT_FALSE(data->isGroupRoot(500));
    // Two setters and three getters were called with a bad index, and each call logs exactly one
    // entry.
    EXPECT_EQ(eng::logHistory().size(), 5u);
    eng::setLogToStderr(true);
}

TEST(LevelTable, HoldsEveryLevelWithTheFixedOnesAtTheirNumbers) {
    const auto& table = levelTable();
    ASSERT_EQ(table.size(), 113u);
    struct Case { int number; int kind; size_t size; int first; int last; };
    const Case cases[] = {
        {1, LevelData::LEVEL_NORMAL, 6, 20010614, 30010319},
        {2, LevelData::LEVEL_LOOP, 16, 50010417, 83040518},
        {3, LevelData::LEVEL_MULTIBEGIN, 14, 20010117, 30010715},
        {6, LevelData::LEVEL_MULTIBEGIN, 19, 20010110, 30010810},
        {31, LevelData::LEVEL_NORMAL, 21, 20010213, 30010713},
        {100, LevelData::LEVEL_NORMAL, 32, 20010308, 30010718},
    };
    for (const Case& c : cases) {
        // Level numbers start at 1 and table indexes at 0, so level 100 is entry 99.
        const LevelEntry& entry = table.at(static_cast<size_t>(c.number - 1));
        SCOPED_TRACE(testing::Message() << "level " << c.number);
        EXPECT_EQ(entry.kind, c.kind);
        // Fatal on a mismatch, because front() and back() on an empty vector are undefined.
        ASSERT_EQ(entry.codes.size(), c.size);
        EXPECT_EQ(entry.codes.front(), c.first);
        EXPECT_EQ(entry.codes.back(), c.last);
    }
}

}  // namespace
