// A seeded generator of candidate levels. It plans a level from its number (kind, size, groups,
// raised groups, check and begin points, the floor hop), lays the path out on the board by a
// randomised depth-first search that keeps different groups from touching except joint to
// joint, and keeps only candidates that pass every rule of LevelChecker.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "LevelTable.h"

class LevelGenerator {
public:
    explicit LevelGenerator(uint64_t seed) : seed_(seed) {}

    // A level for the given number that passes every rule, or nothing within `attempts` tries.
    std::optional<LevelEntry> generate(int number, int attempts = 400) const;

private:
    uint64_t seed_;
};
