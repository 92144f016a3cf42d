/*
 * Holds the authored levels and spreads them over a table with one entry per level number.
 * levelTable builds that table on its first call and hands out the same one from then on, so
 * callers share it and may keep the reference.
 */
#include "LevelTable.h"

#include "LevelData.h"

namespace {

// Must be no smaller than the highest number listed below, because buildTable uses number - 1 as
// an index.
constexpr int kLevelCount = 113;

// A level as the table lists it: its number, its kind and its codes.
struct NumberedLevel {
    // Counted from 1, while the table's index counts from 0.
    int number;
    LevelEntry entry;
};

const std::vector<NumberedLevel>& authoredLevels() {
    // The first entry has a second role: buildTable uses it as the filler, so putting another
    // level in front changes what the unlisted numbers play.
    static const std::vector<NumberedLevel> levels = {
        {1, {LevelData::LEVEL_NORMAL,
             {20010614, 82020515, 12020516, 12020417, 82020418, 30010319}}},
        {2, {LevelData::LEVEL_LOOP,
             {50010417, 82020416, 12020315, 12020314, 12020313, 12020412, 12020411, 82020510,
              81030511, 11030612, 11030613, 81030714, 83040615, 13040616, 13040517, 83040518}}},
        {3, {LevelData::LEVEL_MULTIBEGIN,
             {20010117, 20010216, 20010217, 82020215, 12020314, 82020313, 81030412, 11030411,
              11030510, 81030511, 83040612, 13040613, 83040714, 30010715}}},
        {6, {LevelData::LEVEL_MULTIBEGIN,
             {20010110, 20010111, 20010212, 83020213, 13020314, 13020315, 13020414, 83020413,
              85130512, 95130513, 15230515, 95230616, 85330618, 85140711, 95140712, 15240714,
              95240615, 85340617, 30010810}}},
        {31, {LevelData::LEVEL_NORMAL,
              {20010213, 83020214, 13020115, 13020216, 13120217, 83220219, 82030320, 12030321,
               12030420, 82030419, 83040413, 13040414, 13040415, 13140516, 83240518, 40010512,
               81050511, 11050610, 11050611, 81050712, 30010713}}},
        {100, {LevelData::LEVEL_NORMAL,
               {20010308, 83020309, 13020310, 13020211, 13020212, 13120213, 83220215, 82030316,
                12030217, 12030218, 12130219, 82230221, 81140419, 11240421, 11040422, 11040323,
                81040322, 82050518, 12050517, 12050516, 82050415, 40010414, 83060413, 13060512,
                13060513, 13060614, 83060613, 82070714, 12070715, 12070816, 82070717, 30010718}}},
    };
    return levels;
}

std::vector<LevelEntry> buildTable() {
    const auto& authored = authoredLevels();
    // Numbers without a level of their own yet repeat the first level.
    std::vector<LevelEntry> table(kLevelCount, authored.front().entry);
    // Level 31 lands at index 30. If a number were listed twice, the later entry would win.
    for (const auto& level : authored) table[static_cast<size_t>(level.number - 1)] = level.entry;
    return table;
}

}  // namespace

const std::vector<LevelEntry>& levelTable() {
    static const std::vector<LevelEntry> table = buildTable();
    return table;
}
