// The rules every level of the table obeys, checked with the board's own path walk: the kind
// pattern, sizes, slots, codes order, groups and joints, where features first occur, the home
// path (every choice at a loop point), the floor hops, and that every movable group fits the
// shuffle band. The level tool and the tests use it; a failing rule is reported by name.
#pragma once

#include <string>
#include <vector>

#include "BoardTile.h"
#include "LevelData.h"
#include "LevelTable.h"

// One broken rule: the level (0 for the table as a whole), the rule's name and what is wrong.
struct LevelIssue {
    int level = 0;
    std::string rule;
    std::string detail;
};

// The home path of a level: every piece in its home slot, walked once.
struct HomeWalk {
    bool connected = false;
    int hops = 0;
    std::vector<int> order;  // level indexes, in walking order (as far as a failed walk got)
    std::string message;     // the walk's log line when it failed with one
};

class LevelChecker {
public:
    static constexpr int kLevelCount = 113;
    static constexpr int kMinTiles = 6;
    static constexpr int kMaxTiles = 42;
    static constexpr int kLargestLevel = 105;      // the one level with kMaxTiles
    static constexpr int kLastPatternLevel = 105;  // kinds repeat normal, loop, multi-begin up to here
    static constexpr int kFirstRaisedLevel = 6;    // floors above 0 and hidden pieces
    static constexpr int kFirstCheckLevel = 31;
    static constexpr int kDecoyGroupLevel = 30;    // one begin point carries group 2
    static constexpr int kBlueLevel = 97;          // the only level with colour 6
    static constexpr int kTenGroupLevel = 113;
    // A tile code has eight decimal digits; a kind is a LEVELTYPE value.
    static constexpr long long kMaxTileCode = 99'999'999;
    static constexpr long long kMaxLevelKind = LevelData::LEVEL_LOOP;

    static constexpr bool isTileCode(long long code) { return code >= 0 && code <= kMaxTileCode; }
    static constexpr bool isLevelKind(long long kind) { return kind >= LevelData::LEVEL_NONE && kind <= kMaxLevelKind; }
    // The codes the game reads of an entry: those before the first 0, which ends the list.
    static size_t readCodeCount(const LevelEntry& entry);

    // Decodes an entry into a record carrying the level number, reading the codes as the game
    // does: up to the first 0 and the record's capacity. Codes that are no tile code are left
    // out (checkLevel names them).
    static eng::Handle<LevelData> decode(int number, const LevelEntry& entry);
    // The level's tiles settled in their home slots, as the board spawns them.
    static std::vector<BoardTile> homeTiles(const LevelData& data);
    // Walks the home path; at a loop point `choice` n >= 0 takes the n-th candidate (the last one
    // when there are fewer), -1 the last.
    static HomeWalk walkHome(const LevelData& data, int choice);

    // Every rule of one level with the given number. An entry whose kind is no level kind or
    // which holds a code that is no tile code is reported as that alone.
    static std::vector<LevelIssue> checkLevel(int number, const LevelEntry& entry);
    // The rules of the whole table, then every level's.
    static std::vector<LevelIssue> checkTable(const std::vector<LevelEntry>& table);
    // The kind a level of this number has in the table.
    static int expectedKind(int number);
    // Whether the level's home path needs a floor hop.
    static bool needsFloorHop(int number);
};
