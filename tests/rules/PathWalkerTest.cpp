// The path check: the fixed levels with their pieces home, the tile order it yields, each rule
// that makes it fail, and the two walks that must end instead of going round for ever.
#include <gtest/gtest.h>


#include "PathWalker.h"
#include "RulesTestSupport.h"

namespace {

using namespace rules_test;
using TK = TileKinds;

PathWalker walkerFor(const LoadedLevel& level, int choice = 0) {
    return PathWalker(level.tiles, *level.data, pickAlways(choice));
}

std::vector<int> range(int first, int last, int step = 1) {
    std::vector<int> out;
    for (int i = first; step > 0 ? i <= last : i >= last; i += step) out.push_back(i);
    return out;
}

std::vector<int> concat(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

LoadedLevel withExtraCode(const LevelEntry& entry, int code) {
    std::vector<int> codes = entry.codes;
    codes.insert(codes.end() - 1, code);  // the end point stays last
    return loadLevel(entry.kind, codes);
}

// ---- the fixed levels -------------------------------------------------------------------

TEST(PathWalker, FixedLevelsPassWithPiecesHomeWhateverTheLoopChoice) {
    for (int number : {1, 2, 3, 6, 31, 100}) {
        for (int choice : {0, -1}) {
            const LoadedLevel level = loadTableLevel(number);
            PathWalker walker = walkerFor(level, choice);
            EXPECT_TRUE(walker.isConnected()) << "level " << number << ", choice " << choice;
            EXPECT_EQ(walker.failure(), PathWalker::Failure::None);
        }
    }
}

TEST(PathWalker, TileOrderOfTheFixedLevels) {
    struct Case { const char* name; int number; int choice; std::vector<int> order; };
    const Case cases[] = {
        {"level 1 runs forwards through group 2", 1, 0, range(0, 5)},
        // The loop point sits between group 2 and group 4; either way round ends on it again.
        {"level 2 starting into group 2", 2, 0, concat({range(0, 15), {0}})},
        {"level 2 starting into group 4", 2, -1, concat({{0}, range(15, 1, -1), {0}})},
        // (1, 17) only touches another begin point and is taken out again; (2, 17) is never added.
        {"level 3 from its second begin point", 3, 0, concat({{1}, range(3, 13)})},
        // Covered floor-1 pieces stay out of the path: (2, 13) and (2, 19) in groups 2 and 3, and
        // (4, 19) in group 4, which is entered at its last joint and read backwards; the walk
        // hops down from the raised (4, 21) onto (4, 19) to reach group 5.
        {"level 100 hops down", 100, 0,
         concat({range(0, 4), range(6, 9), {11}, range(16, 13, -1), range(17, 31)})},
    };
    for (const Case& c : cases) {
        const LoadedLevel level = loadTableLevel(c.number);
        PathWalker walker = walkerFor(level, c.choice);
        ASSERT_TRUE(walker.isConnected()) << c.name;
        EXPECT_EQ(indexesOf(level.tiles, walker.ordered()), c.order) << c.name;
    }
}

TEST(PathWalker, PreChecksOfTheFixedLevels) {
    const LoadedLevel loop = loadTableLevel(2);
    EXPECT_TRUE(walkerFor(loop).isConnectBeginPoint()) << "a loop point may touch two group points";
    EXPECT_TRUE(walkerFor(loop).isConnectEndPoint());
    EXPECT_TRUE(walkerFor(loadTableLevel(31)).isExistCheckPoint());
    EXPECT_FALSE(walkerFor(loadTableLevel(1)).isExistCheckPoint());
}

// Group points placed beside a point at the origin: a lone joint of its own group on each side.
struct Beside { int up, right; TK::TILETYPE type = TK::TILE_JOINT; };

std::vector<int> pointWith(TK::TILETYPE point, std::initializer_list<Beside> around) {
    Sketch sketch({4, 14});
    sketch.add(point, 1, 0, 0);
    int group = 2;
    for (const Beside& b : around) sketch.add(b.type, TK::isPointType(b.type) ? 1 : group++, b.up, b.right);
    return sketch.codes();
}

constexpr Beside kLeft{0, -1}, kRight{0, 1}, kUp{1, 0}, kDown{-1, 0};

TEST(PathWalker, BeginPointPreCheckCountsItsGroupPointsInNeighbourOrder) {
    // A second begin point four slots to the right, with one joint on its left or right; the
    // flag carries over from the first begin point to the next.
    const auto withSecondBegin = [](int jointRight) {
        Sketch s({4, 14});
        s.add(TK::TILE_BEGIN, 1, 0, 4).add(TK::TILE_JOINT, 9, 0, jointRight);
        return concat({pointWith(TK::TILE_BEGIN, {kLeft}), s.codes()});
    };
    struct Case { const char* name; int kind; std::vector<int> codes; bool passes; };
    const int N = LevelData::LEVEL_NORMAL, M = LevelData::LEVEL_MULTIBEGIN, L = LevelData::LEVEL_LOOP;
    const Case cases[] = {
        {"nothing beside", N, pointWith(TK::TILE_BEGIN, {}), false},
        {"one on the left", N, pointWith(TK::TILE_BEGIN, {kLeft}), true},
        {"one on the right", N, pointWith(TK::TILE_BEGIN, {kRight}), true},
        {"one above", N, pointWith(TK::TILE_BEGIN, {kUp}), true},
        {"one below", N, pointWith(TK::TILE_BEGIN, {kDown}), true},
        {"left and below", N, pointWith(TK::TILE_BEGIN, {kLeft, kDown}), false},
        {"right and above", N, pointWith(TK::TILE_BEGIN, {kRight, kUp}), false},
        {"another begin point does not count", M,
         pointWith(TK::TILE_BEGIN, {kLeft, {0, 1, TK::TILE_BEGIN}}), true},
        {"a loop point with two", L, pointWith(TK::TILE_LOOP, {kLeft, kUp}), true},
        {"a loop point with four", L, pointWith(TK::TILE_LOOP, {kLeft, kRight, kUp, kDown}), true},
        {"a loop point with none", L, pointWith(TK::TILE_LOOP, {}), false},
        {"second begin point touching on its left", M, withSecondBegin(3), true},
        {"second begin point touching on its right", M, withSecondBegin(5), false},
    };
    for (const Case& c : cases) {
        const LoadedLevel level = loadLevel(c.kind, c.codes);
        EXPECT_EQ(walkerFor(level).isConnectBeginPoint(), c.passes) << c.name;
    }
}

TEST(PathWalker, EndPointPreCheckWantsExactlyOneGroupPointUnlessItIsTheLoopPoint) {
    struct Case { const char* name; std::vector<int> codes; bool passes; };
    const Case cases[] = {
        {"nothing beside", pointWith(TK::TILE_END, {}), false},
        {"one below", pointWith(TK::TILE_END, {kDown}), true},
        {"a begin point counts", pointWith(TK::TILE_END, {{0, 1, TK::TILE_BEGIN}}), true},
        {"left and above", pointWith(TK::TILE_END, {kLeft, kUp}), false},
        {"right and below", pointWith(TK::TILE_END, {kRight, kDown}), false},
        {"a loop point with three", pointWith(TK::TILE_LOOP, {kRight, kUp, kDown}), true},
    };
    for (const Case& c : cases) {
        const LoadedLevel level = loadLevel(LevelData::LEVEL_NORMAL, c.codes);
        EXPECT_EQ(walkerFor(level).isConnectEndPoint(), c.passes) << c.name;
    }
}

TEST(PathWalker, JumpPieceSearchesDownThenUpThenLeftThenRight) {
    // The begin point, then group 2: a joint and a jump piece in a row to the right (so the
    // search to the left meets that joint at once). Jump pieces of other groups lie further
    // along the straight lines from the jump piece.
    const auto level = [](std::initializer_list<std::pair<int, int>> partners, bool blockDown) {
        Sketch s({4, 14});
        s.add(TK::TILE_BEGIN, 1, 2, -2).add(TK::TILE_JOINT, 2, 2, -1).add(TK::TILE_JUMP, 2, 2, 0);
        int group = 3;
        for (const auto& [up, right] : partners) {
            s.add(TK::TILE_JUMP, group, up, right).add(TK::TILE_JOINT, group, up + (up > 2) - (up < 2),
                                                       right + (right > 0) - (right < 0));
            ++group;
        }
        if (blockDown) s.add(TK::TILE_BRIDGE, group, 1, 0);
        return loadLevel(LevelData::LEVEL_NORMAL, s.codes());
    };
    struct Case { const char* name; LoadedLevel level; std::vector<int> path; };
    const Case cases[] = {
        {"down before up", level({{0, 0}, {4, 0}}, false), range(0, 4)},
        {"up before right", level({{5, 0}, {2, 3}}, false), range(0, 4)},
        {"a tile in the way ends that direction", level({{0, 0}, {4, 0}}, true), {0, 1, 2, 5, 6}},
        {"right when nothing lies elsewhere", level({{2, 3}}, false), range(0, 4)},
        {"no partner", level({}, false), {0, 1, 2}},
    };
    for (const Case& c : cases) {
        PathWalker walker = walkerFor(c.level);
        std::vector<int> path = {walker.beginTile()};
        int current = path.front();
        int groups = 0;
        const bool found = c.path.size() > 3;
        EXPECT_EQ(walker.isSuccessWrite(path, current, walker.tileWithIndex(1), groups), found) << c.name;
        EXPECT_EQ(indexesOf(c.level.tiles, path), c.path) << c.name;
        EXPECT_EQ(groups, found ? 2 : 1) << c.name;
        EXPECT_EQ(c.level.tiles[static_cast<size_t>(current)].index, c.path.back()) << c.name;
    }
}

// ---- one unbroken path through every bridge and check point ---------------------------------

// Level 1 with a check point far from its path.
LoadedLevel checkPointAside() {
    return withExtraCode(levelTable().at(0), 40010210);
}

// A decoy begin point leads into groups 2 and 3, two joints each, which close a ring beside it;
// the other begin point leads through group 4 to the end.
LoadedLevel ringBesideThePath() {
    Sketch s({8, 10});
    s.add(TK::TILE_BEGIN, 1, 0, -1)
        .add(TK::TILE_JOINT, 2, 0, 0).add(TK::TILE_JOINT, 2, 0, 1)
        .add(TK::TILE_JOINT, 3, 1, 1).add(TK::TILE_JOINT, 3, 1, 0)
        .add(TK::TILE_BEGIN, 1, 5, 0)
        .add(TK::TILE_JOINT, 4, 5, -1).add(TK::TILE_BRIDGE, 4, 5, -2).add(TK::TILE_JOINT, 4, 5, -3)
        .add(TK::TILE_END, 1, 5, -4);
    return loadLevel(LevelData::LEVEL_MULTIBEGIN, s.codes());
}

// Group 2 is two joints, the second on floor 1 under a tile of group 3. The run of group 2 leaves
// that joint out, so the joint is a second way into group 2, from which the end lies beside the
// first joint; group 3 stands apart.
LoadedLevel groupEnteredTwice() {
    Sketch s({4, 14});
    s.add(TK::TILE_BEGIN, 1, 0, 0)
        .add(TK::TILE_JOINT, 2, 0, 1).add(TK::TILE_JOINT, 2, 0, 2, 1)
        .add(TK::TILE_JOINT, 3, 1, 3).add(TK::TILE_JOINT, 3, 2, 3)
        .add(TK::TILE_END, 1, 1, 1);
    return loadLevel(LevelData::LEVEL_NORMAL, s.codes());
}

TEST(PathWalker, TheEndIsReachedOnlyThroughEveryBridgeAndCheckPoint) {
    struct Case { const char* name; LoadedLevel level; };
    const Case cases[] = {
        {"a check point off the path", checkPointAside()},
        {"bridges in a ring beside the path of another begin point", ringBesideThePath()},
        {"a bridge entered twice while another is never entered", groupEnteredTwice()},
    };
    for (const Case& c : cases) {
        PathWalker walker = walkerFor(c.level);
        ASSERT_TRUE(walker.isConnectBeginPoint()) << c.name;
        ASSERT_TRUE(walker.isConnectEndPoint()) << c.name;
        EXPECT_FALSE(walker.isConnected()) << c.name;
        EXPECT_EQ(walker.failure(), PathWalker::Failure::None) << c.name << ": fails silently";
    }
}

TEST(PathWalker, StuckBeginPointIsTakenBackWithTheGroupsItEntered) {
    // From the first begin point group 3 runs off towards nothing; the second leads through group
    // 2 to the end.
    Sketch s({4, 14});
    s.add(TK::TILE_BEGIN, 1, 0, 0)
        .add(TK::TILE_JOINT, 2, 3, -1).add(TK::TILE_BRIDGE, 2, 3, -2).add(TK::TILE_JOINT, 2, 3, -3)
        .add(TK::TILE_BEGIN, 1, 3, 0)
        .add(TK::TILE_JOINT, 3, 0, -1).add(TK::TILE_BRIDGE, 3, 0, -2).add(TK::TILE_JOINT, 3, 0, -3)
        .add(TK::TILE_END, 1, 3, -4);
    const LoadedLevel level = loadLevel(LevelData::LEVEL_MULTIBEGIN, s.codes());
    PathWalker walker = walkerFor(level);
    ASSERT_TRUE(walker.isConnectBeginPoint());
    ASSERT_TRUE(walker.isConnectEndPoint());
    EXPECT_FALSE(walker.writeTileOrder()) << "group 3 lies beside the path";
    EXPECT_EQ(walker.failure(), PathWalker::Failure::None);
    EXPECT_EQ(indexesOf(level.tiles, walker.ordered()), concat({{4}, range(1, 3), {8}})) << "the second walk only";
}

// A loop through groups 2, 3 and 4. The first joint of group 3 lies on floor 1 under the group's
// third piece, so the run leaves it out: entered there the walk goes on from the next piece,
// but walked the other way round it ends beside that joint with no way on.
LoadedLevel loopThroughACoveredJoint() {
    Sketch s({4, 10});
    s.add(TK::TILE_LOOP, 1, 0, 0)
        .add(TK::TILE_JOINT, 2, 0, 1).add(TK::TILE_BRIDGE, 2, 0, 2).add(TK::TILE_JOINT, 2, 0, 3)
        .add(TK::TILE_JOINT, 3, 0, 4, 1).add(TK::TILE_BRIDGE, 3, 1, 4).add(TK::TILE_BRIDGE, 3, 1, 5)
        .add(TK::TILE_JOINT, 3, 2, 5)
        .add(TK::TILE_JOINT, 4, 3, 5);
    for (int right = 4; right >= 0; --right) s.add(TK::TILE_BRIDGE, 4, 3, right);
    s.add(TK::TILE_BRIDGE, 4, 2, 0).add(TK::TILE_JOINT, 4, 1, 0);
    return loadLevel(LevelData::LEVEL_LOOP, s.codes());
}

TEST(PathWalker, ALoopGetsOneVerdictWhicheverWayItIsDrawn) {
    const LoadedLevel level = loopThroughACoveredJoint();
    for (const int choice : {0, 1}) {
        PathWalker walker = walkerFor(level, choice);
        EXPECT_TRUE(walker.isConnected()) << "way " << choice;
        // Either draw ends up walking through the covered joint first.
        EXPECT_EQ(indexesOf(level.tiles, walker.ordered()), concat({range(0, 3), range(5, 15), {0}}))
            << "way " << choice;
    }
}

// ---- failures ---------------------------------------------------------------------------

// Begin point, group 2 (three tiles), check point, group 3 (three tiles), end point, in a
// straight line along the up axis.
Sketch straightLevel(int groupThreeShift) {
    Sketch s({6, 10});
    s.add(TK::TILE_BEGIN, 1, 0, 0)
        .add(TK::TILE_JOINT, 2, 1, 0).add(TK::TILE_BRIDGE, 2, 2, 0).add(TK::TILE_JOINT, 2, 3, 0)
        .add(TK::TILE_CHECK, 1, 4, 0)
        .add(TK::TILE_JOINT, 3, 5, groupThreeShift).add(TK::TILE_BRIDGE, 3, 6, groupThreeShift)
        .add(TK::TILE_JOINT, 3, 7, groupThreeShift)
        .add(TK::TILE_END, 1, 8, groupThreeShift);
    return s;
}

TEST(PathWalker, CheckPointNeedsExactlyTwoGroupPoints) {
    struct Case { const char* name; std::vector<int> codes; int neighbours; };
    Sketch three = straightLevel(0);
    three.add(TK::TILE_CHECK, 1, 4, 1);  // a second check point beside the first
    const Case cases[] = {
        {"one: group 3 lies aside", straightLevel(2).codes(), 1},
        {"two", straightLevel(0).codes(), 2},
        {"three", three.codes(), 3},
    };
    for (const Case& c : cases) {
        const LoadedLevel level = loadLevel(LevelData::LEVEL_NORMAL, c.codes);
        PathWalker walker = walkerFor(level);
        const int check = walker.tileAt(offset({6, 10}, 4, 0));
        ASSERT_GE(check, 0);
        EXPECT_EQ(walker.isConnectCheckPoint(check), c.neighbours == 2) << c.name;
        EXPECT_EQ(walker.isConnected(), c.neighbours == 2) << c.name;
        EXPECT_EQ(walker.failure(), PathWalker::Failure::None) << c.name << ": fails silently";
    }
}

TEST(PathWalker, FailureRules) {
    const LevelEntry& one = levelTable().at(0);
    // Group 2 runs up from the begin point; group 3 turns right and comes back beside it.
    Sketch alongside({6, 10});
    alongside.add(TK::TILE_BEGIN, 1, 0, 0)
        .add(TK::TILE_JOINT, 2, 1, 0).add(TK::TILE_BRIDGE, 2, 2, 0).add(TK::TILE_BRIDGE, 2, 3, 0)
        .add(TK::TILE_JOINT, 2, 4, 0)
        .add(TK::TILE_JOINT, 3, 4, 1).add(TK::TILE_BRIDGE, 3, 3, 1).add(TK::TILE_JOINT, 3, 2, 1)
        .add(TK::TILE_END, 1, 2, 2);
    // A group of two joints between begin and end: each touches the other and a point.
    const std::vector<int> twoJoints = {20010614, 82020515, 82020516, 30010417};
    // Level 1 with a group 3 that the path never enters.
    std::vector<int> unentered = one.codes;
    unentered.insert(unentered.end() - 1, {82030210, 82030211});

    struct Case {
        const char* name;
        LoadedLevel level;
        bool connected;
        PathWalker::Failure failure;
    };
    const Case cases[] = {
        {"plain piece beside a piece of another group", loadLevel(LevelData::LEVEL_NORMAL, alongside.codes()),
         false, PathWalker::Failure::ForeignContact},
        {"plain piece beside a check point the path passes", withExtraCode(one, 40010517), false,
         PathWalker::Failure::ForeignContact},
        {"joint of a group of four touching two points", withExtraCode(one, 40010514), false,
         PathWalker::Failure::UnusedGroupPoint},
        {"joint of a group of two touching two points", loadLevel(LevelData::LEVEL_NORMAL, twoJoints), true,
         PathWalker::Failure::None},
        {"begin point touching two group points", withExtraCode(one, 40010513), false,
         PathWalker::Failure::None},
        {"end reached while group 3 was never entered", loadLevel(LevelData::LEVEL_NORMAL, unentered), false,
         PathWalker::Failure::None},
    };
    for (const Case& c : cases) {
        PathWalker walker = walkerFor(c.level);
        EXPECT_EQ(walker.isConnected(), c.connected) << c.name;
        EXPECT_EQ(walker.failure(), c.failure) << c.name;
        if (!c.connected) {
            EXPECT_TRUE(walker.ordered().empty()) << c.name << ": a failed path is emptied";
        }
    }
}

TEST(PathWalker, FailureMessagesAreTheFixedLogLines) {
    EXPECT_STREQ(PathWalker::messageOf(PathWalker::Failure::ForeignContact), "connected another group bridge tile.");
    EXPECT_STREQ(PathWalker::messageOf(PathWalker::Failure::UnusedGroupPoint), "you must all connected group point.");
    EXPECT_EQ(PathWalker::messageOf(PathWalker::Failure::None), nullptr);
}

TEST(PathWalker, BeginPointMayTouchOnlyOneGroupPoint) {
    const LoadedLevel level = withExtraCode(levelTable().at(0), 40010513);
    EXPECT_FALSE(walkerFor(level).isConnectBeginPoint());
    EXPECT_TRUE(walkerFor(loadTableLevel(1)).isConnectBeginPoint());
}

TEST(PathWalker, UnsettledPiecesNeverConnect) {
    {
        LoadedLevel level = loadTableLevel(1);
        level.tiles[2].moving = true;  // one piece still lifted, though in its home slot
        PathWalker walker = walkerFor(level);
        EXPECT_TRUE(walker.isExistMovingTile());
        EXPECT_FALSE(walker.isConnected());
    }
    {
        LoadedLevel level = loadTableLevel(1);
        for (BoardTile& tile : level.tiles) {  // group 2 settled one slot to the right
            if (tile.group != 2) continue;
            const SlotCoord moved = BoardGeometry::rightOf({tile.slotX, tile.slotY});
            tile.slotX = moved.x;
            tile.slotY = moved.y;
        }
        PathWalker walker = walkerFor(level);
        EXPECT_FALSE(walker.isExistMovingTile());
        EXPECT_FALSE(walker.isConnected());
    }
}

// ---- walks that would repeat themselves ---------------------------------------------------

TEST(PathWalker, EntryIntoAGroupWithNoUsableTileIsNoAdvance) {
    // Both joints of group 2 lie on floor 1 under hidden supports, so its run comes out empty.
    const std::vector<int> codes = {20010410, 82120311, 92220313, 82120611, 92220613, 30010612};
    const LoadedLevel level = loadLevel(LevelData::LEVEL_NORMAL, codes);
    PathWalker walker = walkerFor(level);

    std::vector<int> run;
    walker.getOrderedTiles(run, walker.tileAt({3, 11}));
    EXPECT_TRUE(run.empty());

    std::vector<int> path = {walker.beginTile()};
    int current = walker.beginTile();
    int groups = 0;
    EXPECT_FALSE(walker.isSuccessWrite(path, current, walker.tileAt({3, 11}), groups));
    EXPECT_EQ(path.size(), 1u);
    EXPECT_EQ(current, walker.beginTile());
    EXPECT_EQ(groups, 0);

    EXPECT_FALSE(walker.isConnected());
}

TEST(PathWalker, FloorHopsBetweenTwoTilesEndTheWalk) {
    // The run of group 2 ends on a raised piece at (3, 9) whose only neighbour is the begin point;
    // one floor down in its column lies (3, 12), whose only neighbour is already on the path.
    const std::vector<int> codes = {20010410, 82020311, 12120312, 12220309, 82120611, 92220613, 30010612};
    const LoadedLevel level = loadLevel(LevelData::LEVEL_NORMAL, codes);
    PathWalker walker = walkerFor(level);
    EXPECT_TRUE(walker.isConnectBeginPoint());
    EXPECT_TRUE(walker.isConnectEndPoint());
    EXPECT_EQ(walker.downFloorSlot(2, walker.tileAt({3, 9})), (SlotCoord{3, 12}));
    EXPECT_EQ(walker.upFloorSlot(2, walker.tileAt({3, 12})), (SlotCoord{3, 9}));
    EXPECT_FALSE(walker.isConnected());
    EXPECT_TRUE(walker.ordered().empty());
}

// ---- directions -------------------------------------------------------------------------

TEST(PathWalker, DirectionOfAStep) {
    struct Case { SlotCoord from, to; DIRTYPE dir; };
    const Case cases[] = {
        {{6, 14}, {5, 15}, DIR_UP},     {{4, 12}, {4, 9}, DIR_DOWN},    {{4, 12}, {3, 11}, DIR_LEFT},
        {{4, 12}, {4, 13}, DIR_RIGHT},  {{4, 12}, {4, 11}, DIR_DOWN},   {{4, 12}, {3, 9}, DIR_LEFT},
        {{3, 13}, {4, 16}, DIR_RIGHT},  {{3, 13}, {3, 16}, DIR_UP},     {{4, 12}, {4, 14}, DIR_NONE},
        {{4, 12}, {4, 12}, DIR_NONE},   {{6, 14}, {1, 30}, DIR_NONE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PathWalker::getTileDir(c.from, c.to), c.dir)
            << "(" << c.from.x << ", " << c.from.y << ") to (" << c.to.x << ", " << c.to.y << ")";
}

}  // namespace
