/*
 * Measures each level of a table and sums up how evenly difficulty rises. measure decodes each
 * entry, lets the model player play it and the solver count its placements; figures then works on
 * those results alone, so it can be called again without playing anything. ranks and median are
 * the statistics beneath the correlation and the spike test.
 */
#include "TableRamp.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "LevelChecker.h"
#include "LevelSolver.h"

namespace {

std::vector<double> ranks(const std::vector<double>& values) {
    std::vector<size_t> order(values.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return values[a] < values[b]; });
    std::vector<double> rank(values.size());
    // Equal values share the mean of the ranks they cover: 5, 3, 5 gives 2.5, 1, 2.5. i jumps past
    // the whole run of equals.
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j + 1 < order.size() && values[order[j + 1]] == values[order[i]]) ++j;
        const double mean = (static_cast<double>(i) + static_cast<double>(j)) / 2.0 + 1.0;
        for (size_t k = i; k <= j; ++k) rank[order[k]] = mean;
        i = j + 1;
    }
    return rank;
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

}  // namespace

bool TableRamp::isGiven(int number) {
    return std::find(std::begin(kGivenLevels), std::end(kGivenLevels), number) != std::end(kGivenLevels);
}

// A straight line from 1.1 at level 1 to 3.0 at kRampEnd, then a jump: the first level after it
// aims at 3.7, the next at 3.8.
double TableRamp::targetDifficulty(int number) {
    constexpr double kFirst = 1.1, kRampTop = 3.0, kStepTop = 3.7, kStepRise = 0.1;
    constexpr int kRampEnd = LevelChecker::kLevelCount - kLastLevels;
    if (number <= kRampEnd) return kFirst + (kRampTop - kFirst) * (number - 1) / (kRampEnd - 1);
    return kStepTop + kStepRise * (number - kRampEnd - 1);
}

std::vector<LevelRamp> TableRamp::measure(const std::vector<LevelEntry>& table, uint64_t seed) {
    std::vector<LevelRamp> levels;
    for (size_t i = 0; i < table.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const auto data = LevelChecker::decode(number, table[i]);
        LevelRamp level;
        level.number = number;
        level.kind = table[i].kind;
        // The same seed for each level, so a level's result does not depend on its place in the
        // table.
        level.difficulty = ModelPlayer::measure(*data, seed);
        level.solutions = static_cast<long long>(LevelSolver::solve(*data).size());
        levels.push_back(std::move(level));
    }
    return levels;
}

// Correlates ranks and not values, so any steady rise gives 1, however curved. y must be as long
// as x.
double TableRamp::rankCorrelation(const std::vector<double>& x, const std::vector<double>& y) {
    const std::vector<double> rx = ranks(x), ry = ranks(y);
    const double n = static_cast<double>(x.size());
    if (x.size() < 2) return 0;
    const double mx = std::accumulate(rx.begin(), rx.end(), 0.0) / n;
    const double my = std::accumulate(ry.begin(), ry.end(), 0.0) / n;
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sxy += (rx[i] - mx) * (ry[i] - my);
        sxx += (rx[i] - mx) * (rx[i] - mx);
        syy += (ry[i] - my) * (ry[i] - my);
    }
    // When all values on one side are equal there is no spread to divide by, and the answer is 0.
    return sxx > 0 && syy > 0 ? sxy / std::sqrt(sxx * syy) : 0;
}

double TableRamp::neighbourMedian(const std::vector<LevelRamp>& levels, size_t index) {
    // The nearest ones first, the earlier level before the later at equal distance.
    std::vector<double> near;
    // The level itself is left out. At either end of the table the neighbours come from one side
    // only, and a short table yields fewer of them.
    for (size_t step = 1; near.size() < static_cast<size_t>(kNeighbours) && step < levels.size(); ++step) {
        if (index >= step && near.size() < static_cast<size_t>(kNeighbours)) near.push_back(levels[index - step].difficulty.d);
        if (index + step < levels.size() && near.size() < static_cast<size_t>(kNeighbours))
            near.push_back(levels[index + step].difficulty.d);
    }
    return median(near);
}

RampFigures TableRamp::figures(const std::vector<LevelRamp>& levels) {
    RampFigures f;
    std::vector<double> numbers, d;
    for (const LevelRamp& level : levels) {
        numbers.push_back(level.number);
        d.push_back(level.difficulty.d);
    }
    f.rankCorrelation = rankCorrelation(numbers, d);
    for (size_t i = 0; i < levels.size(); ++i) {
        const int number = levels[i].number;
        // Given levels are never reported as spikes, but they still count as neighbours of others.
        if (!isGiven(number) && std::abs(d[i] - neighbourMedian(levels, i)) > kSpikeDistance) f.spikes.push_back(number);
        // Compares with the level just before, so a slow decline in small steps is not counted.
        if (i > 0 && d[i - 1] - d[i] > kBigDrop) ++f.bigDrops;
        if (levels[i].solutions > kFewSolutions) f.manySolutions.push_back(number);
    }
    std::vector<size_t> byD(levels.size());
    std::iota(byD.begin(), byD.end(), 0);
    std::sort(byD.begin(), byD.end(), [&](size_t a, size_t b) { return d[a] > d[b]; });
    // Index of the first of the last levels. In a table shorter than kLastLevels it is 0, so each
    // level counts among the last.
    const size_t last = levels.size() >= static_cast<size_t>(kLastLevels) ? levels.size() - kLastLevels : 0;
    for (size_t k = 0; k < byD.size() && k < static_cast<size_t>(kLastLevels); ++k)
        f.lastTenAmongHardest += byD[k] >= last ? 1 : 0;
    return f;
}
