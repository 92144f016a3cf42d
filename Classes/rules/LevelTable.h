// The compiled-in level table: for every level, in level order, its kind and its tile codes.
#pragma once

#include <vector>

struct LevelEntry {
    int kind;                // a LevelData::LEVELTYPE value
    std::vector<int> codes;  // eight-digit tile codes, in level order
};

// All levels; entry k is level k + 1.
const std::vector<LevelEntry>& levelTable();
