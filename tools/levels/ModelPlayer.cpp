/*
 * Plays a level by randomised search and turns the counts of bridges put down into a logarithmic
 * difficulty. Each game shuffles the search's choices from its own seed and ends at the first
 * accepted placement or at the limit. Measuring repeats this over consecutive seeds, so equal
 * arguments give equal results.
 */
#include "ModelPlayer.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

#include "PlacementSearch.h"

namespace {

constexpr double kLowQuantile = 0.1;
constexpr double kHighQuantile = 0.9;

// Values below 1 count as 1, so a game without bridges gives 0, not minus infinity.
double log10Of(double value) {
    return std::log10(std::max(1.0, value));
}

// Nearest rank, without interpolation: 24 values at 0.9 give round(20.7), index 21. Needs at least
// one value.
double quantile(std::vector<long long> values, double q) {
    std::sort(values.begin(), values.end());
    const size_t at = static_cast<size_t>(std::lround(q * static_cast<double>(values.size() - 1)));
    return static_cast<double>(values[at]);
}

}  // namespace

ModelGame ModelPlayer::play(const LevelData& level, uint64_t seed, long long limit) {
    std::mt19937_64 dice(seed);
    ModelGame game;
    PlacementSearch search(level);
    PlacementSearch::Visitor visitor;
    visitor.arrange = [&](std::vector<int>& order) {
        // Fisher-Yates with the engine's raw output, so that a seed plays alike everywhere.
        for (size_t i = order.size(); i > 1; --i) std::swap(order[i - 1], order[dice() % i]);
    };
    // A game cut off here counts as `limit` bridges and leaves `placement` unset.
    visitor.putDown = [&] { return ++game.bridges == limit; };
    visitor.accepted = [&](const Placement& placement) {
        game.placement = placement;
        return true;
    };
    search.run(visitor);
    return game;
}

Difficulty ModelPlayer::measure(const LevelData& level, uint64_t seed, int games, long long limit) {
    Difficulty result;
    for (int k = 0; k < games; ++k) result.bridges.push_back(play(level, seed + static_cast<uint64_t>(k), limit).bridges);
    if (result.bridges.empty()) return result;
    const double mean = static_cast<double>(std::accumulate(result.bridges.begin(), result.bridges.end(), 0LL)) /
                        static_cast<double>(result.bridges.size());
    // The logarithm of the mean, not the mean of logarithms, so long games weigh heavily.
    result.d = log10Of(mean);
    result.low = log10Of(quantile(result.bridges, kLowQuantile));
    result.high = log10Of(quantile(result.bridges, kHighQuantile));
    return result;
}
