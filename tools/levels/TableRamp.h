// How well a table of levels ramps up: each level's difficulty D (the model player's measure)
// and number of accepted placements, and the figures that say whether D follows a smooth ramp
// to the end.
#pragma once

#include <cstdint>
#include <vector>

#include "LevelTable.h"
#include "ModelPlayer.h"

struct LevelRamp {
    int number = 0;
    int kind = 0;
    Difficulty difficulty;
    long long solutions = 0;
};

struct RampFigures {
    double rankCorrelation = 0;       // Spearman's, of D with the level number
    std::vector<int> spikes;          // levels other than the given ones far from their neighbours' median
    int bigDrops = 0;                 // steps from one level to the next that fall by more than kBigDrop
    int lastTenAmongHardest = 0;      // how many of the ten highest D the last ten levels hold
    std::vector<int> manySolutions;   // levels with more than kFewSolutions accepted placements
};

class TableRamp {
public:
    static constexpr double kSpikeDistance = 0.6;
    static constexpr int kNeighbours = 10;
    static constexpr double kBigDrop = 0.5;
    static constexpr int kLastLevels = 10;
    static constexpr long long kFewSolutions = 3;
    // The levels whose tiles are given in full and stay as they are.
    static constexpr int kGivenLevels[] = {1, 2, 3, 6, 31, 100};

    static bool isGiven(int number);
    // The D a level of this number aims at: a straight ramp to level 103, and the last ten a
    // step above it, so that they are the hardest.
    static double targetDifficulty(int number);
    // D and the solutions of every level of the table, the model player seeded with `seed`.
    static std::vector<LevelRamp> measure(const std::vector<LevelEntry>& table, uint64_t seed);
    static RampFigures figures(const std::vector<LevelRamp>& levels);
    // The median D of the (up to) ten levels nearest to level `index` (0-based), itself left out.
    static double neighbourMedian(const std::vector<LevelRamp>& levels, size_t index);
    // Spearman's rank correlation of two equally long series (ties take their mean rank).
    static double rankCorrelation(const std::vector<double>& x, const std::vector<double>& y);
};
