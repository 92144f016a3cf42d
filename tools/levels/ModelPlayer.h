// A model player that measures how hard a level is: it builds out from a begin point, putting
// bridges down one after another wherever one may go next, in random order, and takes the last
// one back when the board leads nowhere, until the path check accepts the board. The number of
// bridges it puts down, over many seeded games, is the measure: D = log10 of their mean.
#pragma once

#include <cstdint>
#include <vector>

#include "PlacementSearch.h"

class LevelData;

struct Difficulty {
    double d = 0;             // log10 of the mean number of bridges put down
    double low = 0;           // log10 of the games' 10th and 90th percentiles: the spread
    double high = 0;
    std::vector<long long> bridges;  // per game
};

// One game: the bridges put down, and the placement accepted at last (empty when the game was
// given up at its limit).
struct ModelGame {
    long long bridges = 0;
    Placement placement;
};

class ModelPlayer {
public:
    static constexpr int kDefaultGames = 64;

    static constexpr uint64_t kDefaultSeed = 1;
    static constexpr long long kNoLimit = 0;

    // `games` seeded games, game k with seed `seed` + k; a game that reaches `limit` bridges
    // (when there is one) counts as that many.
    static Difficulty measure(const LevelData& level, uint64_t seed, int games = kDefaultGames,
                              long long limit = kNoLimit);
    // One game, until the board is accepted or `limit` bridges are down.
    static ModelGame play(const LevelData& level, uint64_t seed, long long limit = kNoLimit);
};
