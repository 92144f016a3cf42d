// The solver and the model player against a brute force: every placement of up to two groups,
// judged by the path check one by one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "LevelChecker.h"
#include "LevelSolver.h"
#include "LevelTable.h"
#include "ModelPlayer.h"
#include "PlacementSearch.h"
#include "TableRamp.h"
#include "RulesTestSupport.h"

namespace {

using namespace rules_test;
using TK = TileKinds;

eng::Handle<LevelData> decoded(int kind, const std::vector<int>& codes) {
    return LevelChecker::decode(1, LevelEntry{kind, codes});
}

eng::Handle<LevelData> tableLevel(int number) {
    return LevelChecker::decode(number, levelTable().at(static_cast<size_t>(number - 1)));
}

// Every accepted placement in which the groups `moving` (movable group indexes, at most two)
// take every shift on the board and the others stand as in `base` (home when it is empty).
std::set<Placement> bruteForce(const LevelData& level, Placement base, std::vector<int> moving) {
    const PlacementSearch search(level);
    base.resize(static_cast<size_t>(search.movableGroupCount()));
    std::set<Placement> accepted;
    while (moving.size() < 2) moving.push_back(-1);
    const auto shiftsOf = [&](int g) { return g < 0 ? std::vector<Shift>{Shift{}} : search.shiftsOnBoard(g); };
    for (const Shift first : shiftsOf(moving[0])) {
        for (const Shift second : shiftsOf(moving[1])) {
            Placement p = base;
            if (moving[0] >= 0) p[static_cast<size_t>(moving[0])] = first;
            if (moving[1] >= 0) p[static_cast<size_t>(moving[1])] = second;
            if (search.fits(p) && search.accepts(p)) accepted.insert(p);
        }
    }
    return accepted;
}

// The solver's placements in which only the groups `moving` stand otherwise than in `base`.
std::set<Placement> solvedAround(const LevelData& level, Placement base, const std::vector<int>& moving) {
    std::set<Placement> out;
    for (const Placement& p : LevelSolver::solve(level)) {
        base.resize(p.size());
        bool othersStay = true;
        for (size_t g = 0; g < p.size(); ++g) {
            const bool moves = std::find(moving.begin(), moving.end(), static_cast<int>(g)) != moving.end();
            othersStay = othersStay && (moves || p[g] == base[g]);
        }
        if (othersStay) out.insert(p);
    }
    return out;
}

// Begin point, group 2, check point, group 3 and end point in a line up the board.
std::vector<int> lineWithACheckPoint() {
    Sketch s({6, 10});
    s.add(TK::TILE_BEGIN, 1, 0, 0)
        .add(TK::TILE_JOINT, 2, 1, 0).add(TK::TILE_BRIDGE, 2, 2, 0).add(TK::TILE_JOINT, 2, 3, 0)
        .add(TK::TILE_CHECK, 1, 4, 0)
        .add(TK::TILE_JOINT, 3, 5, 0).add(TK::TILE_BRIDGE, 3, 6, 0).add(TK::TILE_JOINT, 3, 6, 1)
        .add(TK::TILE_END, 1, 7, 1);
    return s.codes();
}

// A loop point with two bent bridges round it.
std::vector<int> ringOfTwo() {
    Sketch s({5, 14});
    s.add(TK::TILE_LOOP, 1, 0, 0)
        .add(TK::TILE_JOINT, 2, 0, 1).add(TK::TILE_BRIDGE, 2, 1, 1).add(TK::TILE_JOINT, 2, 2, 1)
        .add(TK::TILE_JOINT, 3, 2, 0).add(TK::TILE_BRIDGE, 3, 2, -1).add(TK::TILE_BRIDGE, 3, 1, -1)
        .add(TK::TILE_JOINT, 3, 0, -1);
    return s.codes();
}

// Two begin points side by side; the second leads through groups 2 and 3 to the end.
std::vector<int> decoyBeside() {
    Sketch s({5, 12});
    s.add(TK::TILE_BEGIN, 1, 0, -1).add(TK::TILE_BEGIN, 1, 0, 0)
        .add(TK::TILE_JOINT, 2, 1, 0).add(TK::TILE_BRIDGE, 2, 2, 0).add(TK::TILE_JOINT, 2, 2, 1)
        .add(TK::TILE_JOINT, 3, 3, 1).add(TK::TILE_BRIDGE, 3, 4, 1).add(TK::TILE_JOINT, 3, 5, 1)
        .add(TK::TILE_END, 1, 6, 1);
    return s.codes();
}

// Group 2 is two joints; from its far joint group 3, two joints as well, leads off to the right
// and ends there, and group 4, entered from the far joint's next side, leads on to the end.
std::vector<int> spurBesideThePath() {
    Sketch s({3, 12});
    s.add(TK::TILE_BEGIN, 1, 0, 0)
        .add(TK::TILE_JOINT, 2, 0, 1).add(TK::TILE_JOINT, 2, 0, 2)
        .add(TK::TILE_JOINT, 3, 0, 3).add(TK::TILE_JOINT, 3, 0, 4)
        .add(TK::TILE_JOINT, 4, 1, 2).add(TK::TILE_BRIDGE, 4, 2, 2).add(TK::TILE_JOINT, 4, 3, 2)
        .add(TK::TILE_END, 1, 4, 2);
    return s.codes();
}

TEST(LevelSearch, SolverFindsWhatABruteForceFinds) {
    struct Case {
        const char* name;
        eng::Handle<LevelData> level;
        std::vector<int> moving;  // movable group indexes (0 is group 2)
        Placement base = {};      // where the others stand; home when empty
    };
    const Case cases[] = {
        {"level 1", tableLevel(1), {0}},
        {"a check point between two groups", decoded(LevelData::LEVEL_NORMAL, lineWithACheckPoint()), {0, 1}},
        {"a ring of two round a loop point", decoded(LevelData::LEVEL_LOOP, ringOfTwo()), {0, 1}},
        {"a decoy begin point", decoded(LevelData::LEVEL_MULTIBEGIN, decoyBeside()), {0, 1}},
        {"a spur off the path", decoded(LevelData::LEVEL_NORMAL, spurBesideThePath()), {1, 2}},
        // The given levels with all groups but two at home: a loop, several begin points, raised
        // groups, a check point, a floor hop.
        {"level 2, groups 2 and 3", tableLevel(2), {0, 1}},
        {"level 3, groups 3 and 4", tableLevel(3), {1, 2}},
        {"level 6, groups 2 and 3", tableLevel(6), {0, 1}},
        {"level 31, groups 4 and 5", tableLevel(31), {2, 3}},
        {"level 100, groups 4 and 5", tableLevel(100), {2, 3}},
    };
    for (const Case& c : cases) {
        const std::set<Placement> brute = bruteForce(*c.level, c.base, c.moving);
        EXPECT_FALSE(brute.empty()) << c.name;
        EXPECT_EQ(solvedAround(*c.level, c.base, c.moving), brute) << c.name;
    }
}

TEST(LevelSearch, SolverCountsEveryAcceptedPlacementOnce) {
    const auto level = decoded(LevelData::LEVEL_NORMAL, lineWithACheckPoint());
    const std::set<Placement> two = LevelSolver::solve(*level);
    const PlacementSearch search(*level);
    EXPECT_TRUE(two.count(Placement(2)) == 1) << "home";
    for (const Placement& p : two) EXPECT_TRUE(search.fits(p) && search.accepts(p));
}

TEST(LevelSearch, ModelPlayerIsSeededAndEndsOnAnAcceptedPlacement) {
    for (const int number : {1, 2, 3, 31}) {
        const auto level = tableLevel(number);
        const std::set<Placement> solutions = LevelSolver::solve(*level);
        for (const uint64_t seed : {1u, 2u, 3u}) {
            const ModelGame game = ModelPlayer::play(*level, seed);
            EXPECT_GE(game.bridges, PlacementSearch(*level).movableGroupCount()) << "level " << number;
            EXPECT_EQ(solutions.count(game.placement), 1u) << "level " << number << ", seed " << seed;
            EXPECT_EQ(ModelPlayer::play(*level, seed).bridges, game.bridges) << "level " << number;
        }
    }
}

TEST(LevelSearch, DifficultyIsTheLogOfTheMeanGameWithItsSpread) {
    const Difficulty d = ModelPlayer::measure(*tableLevel(31), 7, 16);
    ASSERT_EQ(d.bridges.size(), 16u);
    double mean = 0;
    for (const long long b : d.bridges) mean += static_cast<double>(b) / 16.0;
    EXPECT_DOUBLE_EQ(d.d, std::log10(mean));
    EXPECT_LE(d.low, d.high);
    // A single bridge put down beside the begin point is easier than level 31.
    EXPECT_LT(ModelPlayer::measure(*tableLevel(1), 7, 16).d, d.d);
}

}  // namespace

namespace {

std::vector<LevelRamp> rampOf(const std::vector<double>& d) {
    std::vector<LevelRamp> levels;
    for (size_t i = 0; i < d.size(); ++i) {
        LevelRamp level;
        level.number = static_cast<int>(i) + 1;
        level.difficulty.d = d[i];
        level.solutions = static_cast<long long>(i % 5);
        levels.push_back(level);
    }
    return levels;
}

TEST(TableRamp, RankCorrelationTakesTiesAtTheirMeanRank) {
    struct Case { std::vector<double> x, y; double r; };
    const Case cases[] = {
        {{1, 2, 3, 4}, {0.1, 0.5, 2, 9}, 1.0},
        {{1, 2, 3, 4}, {4, 3, 2, 1}, -1.0},
        {{1, 2, 3, 4}, {1, 1, 2, 2}, 0.894427191},
    };
    for (const Case& c : cases) EXPECT_NEAR(TableRamp::rankCorrelation(c.x, c.y), c.r, 1e-6);
}

TEST(TableRamp, FiguresOfASmoothRampWithOneSpike) {
    std::vector<double> d;
    for (int i = 0; i < 40; ++i) d.push_back(1.0 + 0.05 * i);
    d[20] += 1.0;  // level 21 stands out
    d[1] += 1.0;   // level 2 is one of the given levels and is let be
    const std::vector<LevelRamp> levels = rampOf(d);
    EXPECT_NEAR(TableRamp::neighbourMedian(levels, 0), 1.325, 1e-9) << "the ten after the first";
    const RampFigures f = TableRamp::figures(levels);
    EXPECT_EQ(f.spikes, std::vector<int>{21});
    EXPECT_EQ(f.bigDrops, 2);
    EXPECT_EQ(f.lastTenAmongHardest, 9) << "level 21 is among the ten hardest";
    EXPECT_EQ(f.manySolutions, (std::vector<int>{5, 10, 15, 20, 25, 30, 35, 40}));
    EXPECT_GT(f.rankCorrelation, 0.9);
}

}  // namespace
