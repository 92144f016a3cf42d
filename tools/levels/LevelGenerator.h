// A seeded generator of candidate levels. It plans a level from its number (kind, size, groups,
// raised groups, check and begin points, the floor hop), lays the path out on the board by a
// randomised depth-first search that keeps different groups from touching except joint to
// joint, and keeps only candidates that pass every rule of LevelChecker. Of those it proposes
// the one with few accepted placements whose difficulty lies nearest the goal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "LevelTable.h"

// What a proposed level should be like.
struct GenerationGoal {
    double difficulty = 0;         // the D aimed at
    long long mostSolutions = 3;   // accepted placements, home among them
    int candidates = 24;           // rule-passing candidates to choose among
};

// A proposed level and its measures.
struct GeneratedLevel {
    LevelEntry entry;
    double difficulty = 0;
    long long solutions = 0;
};

class LevelGenerator {
public:
    explicit LevelGenerator(uint64_t seed) : seed_(seed) {}

    // The goal a level of this number has in the table: its place on the ramp.
    static GenerationGoal goalFor(int number);
    // A level for the given number that passes every rule, or nothing within `attempts` tries.
    std::optional<GeneratedLevel> generate(int number, const GenerationGoal& goal, int attempts = 2000) const;

private:
    uint64_t seed_;
};
