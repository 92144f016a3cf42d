// The path check as the board runs it: every level of the table solved in its home slots, the tile
// order of the levels with a known path, and small levels that break one rule each.
#include <algorithm>
#include <set>

#include "BoardTestSupport.h"

namespace board_test {
namespace {

constexpr const char* kForeignContact = "connected another group bridge tile.";
constexpr const char* kUnusedGroupPoint = "you must all connected group point.";

class BoardPathTest : public BoardTest {
protected:
    // Builds the level with every piece in its home slot and runs the check.
    bool solvedAtHome(int level) {
        makeBoard(level);
        putHome();
        eng::clearLog();
        return board->isConnected();
    }

    bool inPath(SlotCoord slot) const {
        const auto slots = slotsOf(board->getOrderedTileList());
        return std::find(slots.begin(), slots.end(), slot) != slots.end();
    }
};

TEST_F(BoardPathTest, EveryLevelIsSolvedWithItsPiecesAtHomeWhicheverWayALoopIsWalked) {
    const int count = LevelManager::getInstance()->getCount();
    ASSERT_EQ(count, 113);
    for (int level = 1; level <= count; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        const bool loop = LevelManager::getInstance()->getData(level)->getLevelType() == LevelData::LEVEL_LOOP;
        std::set<int> firstSteps;
        for (unsigned seed = 1; seed <= (loop ? 12u : 1u); ++seed) {
            eng::seedRandom(seed);
            ASSERT_TRUE(solvedAtHome(level)) << "seed " << seed << "; log: "
                                             << (eng::logHistory().empty() ? "" : eng::logHistory().back());
            if (loop) firstSteps.insert(board->getOrderedTileList()[1]->getIndex());
        }
        if (loop) {
            EXPECT_EQ(firstSteps.size(), 2u) << "both ways round the loop should have been walked";
        }
    }
}

TEST_F(BoardPathTest, LevelOneWalksUpFromTheBeginPointToTheEnd) {
    ASSERT_TRUE(solvedAtHome(1));
    const std::vector<SlotCoord> expected = {{6, 14}, {5, 15}, {5, 16}, {4, 17}, {4, 18}, {3, 19}};
    EXPECT_EQ(slotsOf(board->getOrderedTileList()), expected);
}

TEST_F(BoardPathTest, LoopLevelStartsAndEndsOnTheLoopPointEitherWay) {
    std::set<SlotCoord, bool (*)(const SlotCoord&, const SlotCoord&)> seconds(
        [](const SlotCoord& a, const SlotCoord& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    for (unsigned seed = 1; seed <= 12; ++seed) {
        eng::seedRandom(seed);
        ASSERT_TRUE(solvedAtHome(2));
        const auto slots = slotsOf(board->getOrderedTileList());
        ASSERT_EQ(slots.size(), 17u);  // all 16 tiles, the loop point twice
        EXPECT_EQ(slots.front(), (SlotCoord{4, 17}));
        EXPECT_EQ(slots.back(), (SlotCoord{4, 17}));
        seconds.insert(slots[1]);
    }
    EXPECT_EQ(seconds.size(), 2u);
    EXPECT_TRUE(seconds.count({4, 16}));
    EXPECT_TRUE(seconds.count({5, 18}));
}

TEST_F(BoardPathTest, SeveralBeginPointsKeepOnlyTheOneThatLeadsToTheEnd) {
    ASSERT_TRUE(solvedAtHome(3));
    const auto slots = slotsOf(board->getOrderedTileList());
    EXPECT_EQ(slots.front(), (SlotCoord{2, 16}));
    EXPECT_EQ(slots.back(), (SlotCoord{7, 15}));
    EXPECT_FALSE(inPath({1, 17}));
    EXPECT_FALSE(inPath({2, 17}));
    EXPECT_EQ(slots.size(), 12u);  // one begin point, ten pieces, the end point
}

TEST_F(BoardPathTest, RaisedPieceHopsDownAndTheCoveredJointStaysOutOfThePath) {
    ASSERT_TRUE(solvedAtHome(100));
    const auto slots = slotsOf(board->getOrderedTileList());
    EXPECT_EQ(slots.front(), (SlotCoord{3, 8}));
    EXPECT_EQ(slots.back(), (SlotCoord{7, 18}));
    EXPECT_FALSE(inPath({4, 19}));
    const std::vector<SlotCoord> groupFour = {{3, 22}, {3, 23}, {4, 22}, {4, 21}};
    auto at = std::search(slots.begin(), slots.end(), groupFour.begin(), groupFour.end());
    ASSERT_NE(at, slots.end()) << "group 4 is not walked backwards from (3, 22)";
    const TileNode* afterHop = board->getTileNode(at[4].x, at[4].y);
    ASSERT_NE(afterHop, nullptr);
    EXPECT_EQ(afterHop->getGroup(), 5) << "the walk should go on to group 5 after the hop";
    // Every tile but the three covered floor-1 pieces, (2, 13), (2, 19) and (4, 19).
    EXPECT_EQ(slots.size(), 29u);
    EXPECT_FALSE(inPath({2, 13}));
    EXPECT_FALSE(inPath({2, 19}));
}

// One small level per rule, each with its pieces at home. Lines of "up" steps as in the support
// header; the comment says what breaks.
struct RuleCase {
    const char* name;
    LevelData::LEVELTYPE kind;
    std::vector<int> codes;
    bool connected;
    const char* message;  // the fixed log line, or nullptr for a silent failure
};

const RuleCase kRuleCases[] = {
    {"plain piece touching the begin point beside which the path bends", LevelData::LEVEL_NORMAL,
     {20010614, 82020515, 12020616, 12020615, 82020716, 30010717}, false, kForeignContact},
    {"joint of a group of three touching the begin point and a check point", LevelData::LEVEL_NORMAL,
     {20010614, 82020515, 12020516, 82020417, 40010514, 30010418}, false, kUnusedGroupPoint},
    // Groups 2 and 3 are two joints each, in a ring: the first joint of group 2 touches the check
    // point, its partner and the last joint of group 3.
    {"joint of a group of two touching three group points is fine", LevelData::LEVEL_NORMAL,
     {20010612, 40010513, 82020514, 82020515, 83030516, 83030415, 30010416}, true, nullptr},
    {"check point between two groups", LevelData::LEVEL_NORMAL,
     {20010614, 82020515, 12020516, 82020417, 40010418, 83030319, 13030320, 83030221, 30010222}, true, nullptr},
    {"check point with a third group point beside it", LevelData::LEVEL_NORMAL,
     {20010614, 82020515, 12020516, 82020417, 40010418, 83030319, 13030320, 83030221, 40010419, 30010222},
     false, nullptr},
    {"check point with one group point beside it", LevelData::LEVEL_NORMAL,
     {20010614, 82020515, 12020516, 82020417, 40010418, 83030725, 13030726, 83030627, 30010628}, false, nullptr},
    {"begin point with two group points beside it", LevelData::LEVEL_NORMAL,
     {20010614, 82020515, 12020516, 82020417, 40010615, 30010418}, false, nullptr},
    {"end reached while group 3 was never entered", LevelData::LEVEL_NORMAL,
     {20010614, 82020515, 12020516, 82020417, 83030728, 83030629, 30010418}, false, nullptr},
    // The entry joint is a covered floor-1 piece and the rest of its run is hidden or covered:
    // entering the group appends nothing, which must not count as getting anywhere.
    {"group run that comes out empty", LevelData::LEVEL_NORMAL,
     {20010614, 82120515, 92220517, 82120418, 92220420, 30010319}, false, nullptr},
    // The run ends on a floor-2 piece above a floor-1 piece of the same column; neither is a
    // group point nor has anywhere to go, so the walk would hop between them for ever.
    {"floor hops between two pieces", LevelData::LEVEL_NORMAL,
     {20010614, 82020515, 82020728, 12120516, 12220517, 30010729}, false, nullptr},
};

TEST_F(BoardPathTest, EachRuleDecidesItsSmallLevel) {
    for (const RuleCase& c : kRuleCases) {
        SCOPED_TRACE(c.name);
        const bool connected = solvedAtHome(addLevel(c.kind, c.codes));
        EXPECT_EQ(connected, c.connected);
        if (!connected) {
            EXPECT_TRUE(board->getOrderedTileList().empty());
        }
        EXPECT_EQ(logLinesEqualTo(kForeignContact), c.message == kForeignContact ? 1 : 0);
        EXPECT_EQ(logLinesEqualTo(kUnusedGroupPoint), c.message == kUnusedGroupPoint ? 1 : 0);
    }
}

TEST_F(BoardPathTest, CheckPointNeedsExactlyTwoGroupPointsBesideIt) {
    struct Case { size_t rule; bool passes; };
    const Case cases[] = {{3, true}, {4, false}, {5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(kRuleCases[c.rule].name);
        makeBoard(addLevel(kRuleCases[c.rule].kind, kRuleCases[c.rule].codes));
        putHome();
        EXPECT_TRUE(board->isExistCheckPoint());
        EXPECT_EQ(board->isConnectCheckPoint(tileAt(4, 18)), c.passes);
    }
}

TEST_F(BoardPathTest, BeginPointWithTwoGroupPointsFailsButALoopPointWithTwoPasses) {
    makeBoard(addLevel(LevelData::LEVEL_NORMAL, kRuleCases[6].codes));
    putHome();
    EXPECT_FALSE(board->isConnectBeginPoint());
    EXPECT_TRUE(board->isConnectEndPoint());

    makeBoard(2);
    putHome();
    EXPECT_TRUE(board->isConnectBeginPoint());
    EXPECT_TRUE(board->isConnectEndPoint());
}

TEST_F(BoardPathTest, UnsettledTileFailsAPathThatLooksComplete) {
    makeBoard(1);
    putHome();
    tileAt(4, 17)->setMoving(true);
    EXPECT_TRUE(board->isExistMovingTile());
    EXPECT_FALSE(board->isConnected());
    EXPECT_TRUE(board->getOrderedTileList().empty());

    // Group 3 still in the band, groups 2 and 4 at home.
    makeBoard(3);
    putHome(2);
    putHome(4);
    EXPECT_FALSE(board->isConnected());
}

TEST_F(BoardPathTest, StepDirections) {
    makeBoard(1);
    putHome();
    auto tileWithSlot = [&](int x, int y) {
        eng::Handle<TileNode> tile = TileNode::create();
        tile->setSlotX(x);
        tile->setSlotY(y);
        return tile;
    };
    struct Case { SlotCoord from, to; DIRTYPE dir; };
    const Case cases[] = {
        {{6, 14}, {5, 15}, DIR_UP},   {{5, 15}, {6, 14}, DIR_DOWN}, {{4, 12}, {4, 9}, DIR_DOWN},
        {{4, 18}, {4, 17}, DIR_DOWN}, {{5, 16}, {4, 15}, DIR_LEFT}, {{5, 15}, {6, 16}, DIR_RIGHT},
        {{6, 14}, {6, 18}, DIR_NONE},
    };
    for (const Case& c : cases) {
        const auto from = tileWithSlot(c.from.x, c.from.y);
        const auto to = tileWithSlot(c.to.x, c.to.y);
        EXPECT_EQ(board->getTileDir(from.get(), to.get()), c.dir) << c.from << " -> " << c.to;
    }
    EXPECT_EQ(board->getTileDir(nullptr, tileAt(6, 14)), DIR_NONE);
}

TEST_F(BoardPathTest, SingleStepsOfTheWalkOnLevelOne) {
    makeBoard(1);
    putHome();
    TileNode* begin = tileAt(6, 14);
    GroundNode::TileList path{eng::Handle<TileNode>(begin)};
    TileNode* current = begin;
    int groups = 0;
    // The begin point is never taken again; the joint brings its whole group.
    EXPECT_FALSE(board->isSuccessWrite(path, current, begin, groups));
    ASSERT_TRUE(board->isSuccessWrite(path, current, tileAt(5, 15), groups));
    EXPECT_EQ(groups, 1);
    EXPECT_EQ(current, tileAt(4, 18));
    EXPECT_EQ(slotsOf(path), (std::vector<SlotCoord>{{6, 14}, {5, 15}, {5, 16}, {4, 17}, {4, 18}}));
    EXPECT_TRUE(board->isExistOrderedTile(path, tileAt(4, 17)));
    // A plain piece is no way in.
    EXPECT_FALSE(board->isSuccessWrite(path, current, tileAt(5, 16), groups));
    ASSERT_TRUE(board->isSuccessWrite(path, current, tileAt(3, 19), groups));
    EXPECT_EQ(groups, 2);
    EXPECT_FALSE(board->isConnectedOtherGroup(path));
    EXPECT_TRUE(board->isAllUsedGroupPoint());

    GroundNode::TileList run;
    board->getOrderedTiles(run, tileAt(4, 18));
    EXPECT_EQ(slotsOf(run), (std::vector<SlotCoord>{{4, 18}, {4, 17}, {5, 16}, {5, 15}})) << "read backwards from the last joint";
}

}  // namespace
}  // namespace board_test
