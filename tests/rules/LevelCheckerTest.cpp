// The table's rules: the compiled-in table obeys every one, and levels broken on purpose fail
// with the rule they break named.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "LevelChecker.h"
#include "LevelTable.h"

namespace {

// Every issue begins with a line break, so the list can follow a failure message directly. Without
// issues the text is empty.
std::string describe(const std::vector<LevelIssue>& issues) {
    std::string out;
    for (const LevelIssue& i : issues) out += "\n  level " + std::to_string(i.level) + ": " + i.rule + ": " + i.detail;
    return out;
}

// True as soon as one issue carries exactly this rule name. Further issues do not matter, as one
// wrong code can break several rules together.
bool names(const std::vector<LevelIssue>& issues, const std::string& rule) {
    return std::any_of(issues.begin(), issues.end(), [&](const LevelIssue& i) { return i.rule == rule; });
}

// The whole table must pass without a single issue; on failure the message lists each broken level
// with its rule.
TEST(LevelChecker, TheTableFollowsEveryRule) {
    const auto issues = LevelChecker::checkTable(levelTable());
    EXPECT_TRUE(issues.empty()) << describe(issues);
}

// Pins kind and codes of six levels, so an edit that still obeys all the rules is noticed here
// too.
TEST(LevelChecker, TheSixGivenLevelsStandVerbatim) {
    struct Case { int number; int kind; std::vector<int> codes; };
    const Case cases[] = {
        {1, LevelData::LEVEL_NORMAL, {20010614, 82020515, 12020516, 12020417, 82020418, 30010319}},
        {2, LevelData::LEVEL_LOOP,
         {50010417, 82020416, 12020315, 12020314, 12020313, 12020412, 12020411, 82020510, 81030511, 11030612,
          11030613, 81030714, 83040615, 13040616, 13040517, 83040518}},
        {3, LevelData::LEVEL_MULTIBEGIN,
         {20010117, 20010216, 20010217, 82020215, 12020314, 82020313, 81030412, 11030411, 11030510, 81030511,
          83040612, 13040613, 83040714, 30010715}},
        {6, LevelData::LEVEL_MULTIBEGIN,
         {20010110, 20010111, 20010212, 83020213, 13020314, 13020315, 13020414, 83020413, 85130512, 95130513,
          15230515, 95230616, 85330618, 85140711, 95140712, 15240714, 95240615, 85340617, 30010810}},
        {31, LevelData::LEVEL_NORMAL,
         {20010213, 83020214, 13020115, 13020216, 13120217, 83220219, 82030320, 12030321, 12030420, 82030419,
          83040413, 13040414, 13040415, 13140516, 83240518, 40010512, 81050511, 11050610, 11050611, 81050712,
          30010713}},
        {100, LevelData::LEVEL_NORMAL,
         {20010308, 83020309, 13020310, 13020211, 13020212, 13120213, 83220215, 82030316, 12030217, 12030218,
          12130219, 82230221, 81140419, 11240421, 11040422, 11040323, 81040322, 82050518, 12050517, 12050516,
          82050415, 40010414, 83060413, 13060512, 13060513, 13060614, 83060613, 82070714, 12070715, 12070816,
          82070717, 30010718}},
    };
    for (const Case& c : cases) {
        // Levels count from 1 and the table from 0, so level 100 is entry 99. With at(), a table
        // that is too short throws instead of reading past its end.
        const LevelEntry& entry = levelTable().at(static_cast<size_t>(c.number - 1));
        EXPECT_EQ(entry.kind, c.kind) << "level " << c.number;
        EXPECT_EQ(entry.codes, c.codes) << "level " << c.number;
    }
}

TEST(LevelChecker, BrokenLevelsNameTheRuleTheyBreak) {
    using Codes = std::vector<int>;
    // A sound level 1, from which the broken ones are made. As the cases show, the first digit of
    // a code is the type, the second the colour, the third the height, the fourth the group, and
    // the last four the slot: 82020515 is a joint, type 8, of colour 2 on the ground in group 2 at
    // slot (5, 15).
    const Codes one = {20010614, 82020515, 12020516, 12020417, 82020418, 30010319};
    // Returns a copy with one code replaced, so the case differs from the sound level in that
    // place alone. with(4, 12020418), for example, turns the second joint into a plain piece.
    const auto with = [&](size_t index, int code) {
        Codes c = one;
        c[index] = code;
        return c;
    };
    constexpr int N = LevelData::LEVEL_NORMAL;
    struct Case { const char* name; int number; int kind; Codes codes; const char* rule; };
    // The level number selects which rules apply, so unchanged codes can fail too: the sound level
    // 1 is too small as level 105, lacks a hop as 110, lacks ten groups as 113, and has no place
    // in the table as 114.
    const Case cases[] = {
        {"a group without its second joint", 1, N, with(4, 12020418), "joints"},
        {"a point of the wrong group", 1, N, with(0, 20020614), "point groups"},
        {"a home position that does not connect", 1, N, with(5, 30010320), "path"},
        {"a kind out of the pattern", 1, LevelData::LEVEL_LOOP, one, "kind"},
        {"a number the table lacks", 114, N, one, "kind"},
        {"a slot beyond the rows in use", 1, N, with(5, 30010328), "slots"},
        {"two tiles in one slot", 1, N, {20010614, 82020515, 12020516, 12020417, 82020418, 12020418, 30010319}, "slots"},
        {"an unused tile type", 1, N, with(2, 72020516), "types"},
        {"the end point first", 1, N, {30010319, 82020515, 12020516, 12020417, 82020418, 20010614}, "first code"},
        {"the end point not last", 1, N, {20010614, 82020515, 12020516, 12020417, 82020418, 30010319, 40010513}, "last code"},
        {"a group split by a point", 1, N, {20010614, 82020515, 12020516, 30010319, 12020417, 82020418}, "groups"},
        {"groups out of order", 1, N, {20010614, 82030515, 12030516, 12030417, 82030418, 30010319}, "groups"},
        {"two end points", 4, N, {20010614, 82020515, 12020516, 12020417, 82020418, 30010720, 30010319}, "points"},
        {"a raised piece too early", 4, N, with(2, 12120516), "first occurrence"},
        {"a check point too early", 4, N, {20010614, 82020515, 12020516, 12020417, 82020418, 40010720, 30010319},
         "first occurrence"},
        {"blue outside its level", 4, N, with(2, 16020516), "colours"},
        {"a point with a colour", 4, N, with(0, 21010614), "colours"},
        {"the largest level too small", 105, N, one, "size"},
        {"the last level without ten groups", 113, N, one, "end group"},
        {"a hop where none belongs", 103, N, levelTable().at(99).codes, "floor hop"},
        {"no hop where one belongs", 110, N, one, "floor hop"},
        // Group 2 climbs seven steps up: shuffled, its top tile would leave the board.
        {"a group wider than the band allows", 1, N,
         {20010614, 82020515, 12020516, 12020417, 12020418, 12020319, 82020320, 30010221}, "shuffle band"},
    };
    for (const Case& c : cases) {
        const auto issues = LevelChecker::checkLevel(c.number, LevelEntry{c.kind, c.codes});
        // Only the expected rule has to be among the issues; the others that a change brings along
        // are allowed.
        EXPECT_TRUE(names(issues, c.rule)) << c.name << ": expected the rule \"" << c.rule << "\", got" << describe(issues);
    }
    // If the base level had an issue of its own, the cases above could pass without their change
    // having any effect.
    EXPECT_TRUE(LevelChecker::checkLevel(1, LevelEntry{N, one}).empty()) << "the fixture itself is sound";
}

// A kind or code the decoder has no value for would reach the path walk as nonsense (and as
// enumerations out of their range), so it is named and nothing else is checked.
TEST(LevelChecker, AKindOrCodeOutOfRangeIsRefusedAlone) {
    const std::vector<int> one = {20010614, 82020515, 12020516, 12020417, 82020418, 30010319};
    constexpr int kIntMax = std::numeric_limits<int>::max();
    constexpr int kIntMin = std::numeric_limits<int>::min();
    // A badIndex of -1 leaves the codes alone and tests the kind; otherwise badCode replaces the
    // code at that index. The text in says is matched as a part of the detail, so some rows give
    // only its common wording.
    struct Case { int kind; int badIndex; int badCode; const char* says; };
    const Case cases[] = {
        {4, -1, 0, "kind 4 is no level kind (0 to 3)"},
        {-1, -1, 0, "kind -1 is no level kind (0 to 3)"},
        {kIntMax, -1, 0, "is no level kind"},
        {1, 2, 100000000, "code 2, 100000000, is no tile code (0 to 99999999)"},
        {1, 0, -20010614, "code 0, -20010614, is no tile code"},
        {1, 5, kIntMax, "is no tile code"},
        {1, 3, kIntMin, "is no tile code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        std::vector<int> codes = one;
        if (c.badIndex >= 0) codes[static_cast<size_t>(c.badIndex)] = c.badCode;
        const auto issues = LevelChecker::checkLevel(1, LevelEntry{c.kind, codes});
        // Exactly one issue shows that the check stops here: later rules would add their own
        // complaints about the same value.
        ASSERT_EQ(issues.size(), 1u) << describe(issues);
        EXPECT_EQ(issues[0].rule, c.badIndex < 0 ? "kind" : "codes");
        EXPECT_NE(issues[0].detail.find(c.says), std::string::npos) << issues[0].detail;
        const auto decoded = LevelChecker::decode(1, LevelEntry{c.kind, codes});
        // A wrong kind leaves all six tiles in place, while a wrong code is dropped and five
        // remain.
        EXPECT_EQ(decoded->getCount(), c.badIndex < 0 ? 6 : 5) << "a code that is none is left out";
        // The walk reads the kind and every tile type back (the sanitizer build checks the loads).
        LevelChecker::walkHome(*decoded, 0);
    }
}

// The game reads a level's codes up to a 0: the checker judges the level the game plays.
TEST(LevelChecker, AZeroEndsTheCodesAsInTheGame) {
    using Codes = std::vector<int>;
    // Here tiles is the number of codes before the first 0, and rules lists names that have to
    // appear. An empty list is stricter and demands no issue whatsoever.
    struct Case { const char* name; Codes codes; int tiles; std::vector<std::string> rules; };
    const Case cases[] = {
        {"a closing 0", {20010614, 82020515, 12020516, 12020417, 82020418, 30010319, 0}, 6, {}},
        {"a 0 before a stray code", {20010614, 82020515, 12020516, 12020417, 82020418, 30010319, 0, 40010720}, 6,
         {"codes"}},
        {"a 0 before the end point", {20010614, 82020515, 12020516, 12020417, 82020418, 0, 30010319}, 5,
         {"codes", "size", "last code", "points", "path"}},
        {"only a 0", {0, 20010614}, 0, {"codes", "size"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LevelEntry entry{LevelData::LEVEL_NORMAL, c.codes};
        EXPECT_EQ(LevelChecker::decode(1, entry)->getCount(), c.tiles);
        const auto issues = LevelChecker::checkLevel(1, entry);
        // The case with the 0 before the end point shows why several rules are listed: the level
        // loses its last tile, so its size, last code, points and path suffer along with the
        // codes.
        for (const std::string& rule : c.rules) EXPECT_TRUE(names(issues, rule)) << rule << describe(issues);
        if (c.rules.empty()) {
            EXPECT_TRUE(issues.empty()) << describe(issues);
        }
        EXPECT_FALSE(names(issues, "slots")) << "the 0 is no tile at slot (0, 0)" << describe(issues);
    }
    // Nine codes with the 0 at index 6 leave 9 - 7 = 2 that are never read. The second of them, 1,
    // would be an odd tile code, yet the message only counts it.
    const auto issues = LevelChecker::checkLevel(
        1, {LevelData::LEVEL_NORMAL, {20010614, 82020515, 12020516, 12020417, 82020418, 30010319, 0, 40010720, 1}});
    ASSERT_TRUE(names(issues, "codes"));
    EXPECT_EQ(issues[0].detail, "code 6 is 0, which ends the level: the 2 codes after it are never read");
}

// A level without a loop point is walked once, so a broken path is one issue; a loop level is
// walked every way out of its loop point.
TEST(LevelChecker, ABrokenPathIsReportedOncePerWayItCanBeWalked) {
    // The number of issues is exact and counts the "path" rule alone; says is the full text of the
    // first of them.
    struct Case { const char* name; int number; LevelEntry entry; size_t issues; const char* says; };
    const Case cases[] = {
        {"normal", 1, {LevelData::LEVEL_NORMAL, {20010614, 82020515, 12020516, 12020417, 82020418, 30010320}}, 1,
         "the home position does not connect"},
        // Level 2 with its last joint moved off the loop point.
        {"loop", 2, {LevelData::LEVEL_LOOP, [] {
             // The lambda is called on the spot, so that a copy of level 2 can be changed inside
             // the initializer. Its last code goes from slot (5, 18) to (5, 19), which breaks the
             // way home for each of the four choices and gives four issues.
             std::vector<int> codes = levelTable().at(1).codes;
             codes.back() = 83040519;
             return codes;
         }()}, 4, "the home position does not connect (choice 1 at a loop point)"},
    };
    for (const Case& c : cases) {
        std::vector<LevelIssue> path;
        // Other rules may object to the moved tile as well, so only the path issues are collected
        // and counted.
        for (const LevelIssue& issue : LevelChecker::checkLevel(c.number, c.entry))
            if (issue.rule == "path") path.push_back(issue);
        ASSERT_EQ(path.size(), c.issues) << c.name << describe(path);
        EXPECT_EQ(path[0].detail, c.says) << c.name;
    }
}

// Without its last entry the table still holds levels that are unchanged one by one, so only a
// check across the whole table can notice the loss.
TEST(LevelChecker, TableWideRules) {
    std::vector<LevelEntry> table = levelTable();
    table.pop_back();
    EXPECT_TRUE(names(LevelChecker::checkTable(table), "table"));
}

TEST(LevelChecker, HomeWalkReportsHopsAndTheFailureLine) {
    // Level 100 contains one floor hop, the same that makes its codes fail as level 103 in the
    // cases above.
    const auto hundred = LevelChecker::decode(100, levelTable().at(99));
    EXPECT_EQ(LevelChecker::walkHome(*hundred, 0).hops, 1);
    // Level 1 with a check point beside a plain piece of its bridge.
    const auto touching = LevelChecker::decode(
        1, {LevelData::LEVEL_NORMAL, {20010614, 82020515, 12020516, 12020417, 82020418, 40010517, 30010319}});
    // The order lists tiles by their index in the codes. It goes from 4 to 6 because index 5 is
    // the check point, which the walk never enters; reaching the end point at 6 is not enough, and
    // the walk still counts as not connected because of that neighbour.
    const HomeWalk walk = LevelChecker::walkHome(*touching, 0);
    EXPECT_FALSE(walk.connected);
    EXPECT_EQ(walk.message, "connected another group bridge tile.");
    EXPECT_EQ(walk.order, (std::vector<int>{0, 1, 2, 3, 4, 6})) << "the walk reached the end point first";
}

}  // namespace
