/*
 * Checks level entries against a fixed set of rules and gathers every breach as an issue instead
 * of stopping at the first. checkTable looks at the table as a whole, then passes each entry to
 * checkLevel, which first turns away numbers and values that cannot be decoded. Only an entry that
 * passes is decoded into a LevelData record and handed to LevelRules, whose checks share that
 * record and one issue list. The path check rebuilds the home position as BoardTile copies and
 * lets PathWalker walk it without a scene.
 */
#include "LevelChecker.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

#include "BoardGeometry.h"
#include "PathWalker.h"
#include "TileKinds.h"

namespace {

using TK = TileKinds;

constexpr int kMinSlotX = 0;
// Column 8 is the last one that even and odd rows both have, so every slot inside these x and y
// limits exists on the board.
constexpr int kMaxSlotX = 8;
constexpr int kMinSlotY = 2;
constexpr int kMaxSlotY = 27;
constexpr int kMaxFloor = 3;
constexpr int kMaxCheckPoints = 4;
constexpr int kMinBeginPoints = 2;
constexpr int kMaxBeginPoints = 5;
constexpr int kPointGroup = 1;
constexpr int kFirstMovableGroup = 2;
constexpr int kMaxGroup = 10;
// From this end group on, the last group is left out of the shuffle check: with end group 5,
// groups 2 to 5 are tested; with end group 6, still only 2 to 5.
constexpr int kStaticEndGroup = 6;
constexpr int kBlue = TK::COLOR_BLUE;
// checkPath spells out these two numbers in its message, so a change here needs one there as well.
constexpr int kHopLevels[] = {100, 110};
constexpr int kMostLoopChoices = 4;  // one per side of the loop point
constexpr double kMinAverageTiles = 25.0;
constexpr double kMaxAverageTiles = 29.0;

// The shuffle puts a group's lowest tile at x from 2W to 8W and y = 14H. Every tile's centre must
// then lie on the board (x 0 to 10W) and its top face below the board's top edge (21.5H), so
// that the group can be seen and picked up. In half slots, counted from the lowest tile:
constexpr int kBandHalfWidthsFromEdge = 4;   // 2W from either side of the band to the board edge
constexpr int kBandHeadroomHalfHeights = 14; // 21.5H - 14H - H/2 = 7H

// The arguments go through C varargs, so each must match its specifier exactly: strings as
// c_str(), and long long for %lld. Text beyond 255 characters is cut off, not overrun.
std::string format(const char* fmt, auto... args) {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, fmt, args...);
    return buffer;
}

bool isAllowedType(int type) {
    switch (type) {
        case TK::TILE_BRIDGE: case TK::TILE_BEGIN: case TK::TILE_END: case TK::TILE_CHECK:
        case TK::TILE_LOOP: case TK::TILE_JOINT: case TK::TILE_HIDDEN: return true;
        default: return false;
    }
}

// Blue passes here on every level; checkTiles is what confines it to kBlueLevel.
bool isAllowedPieceColour(int colour) {
    return colour == TK::COLOR_ORANGE || colour == TK::COLOR_YELLOW || colour == TK::COLOR_LIGHTGREEN ||
           colour == TK::COLOR_PINK || colour == TK::COLOR_BLUE;
}

// Centre x of a slot in half slot widths.
int halfColumn(int x, int y) {
    // Slot (3, 4) gives 6 and slot (3, 5) gives 7. The half slot that all centres have in common
    // is left out, since only differences between two results are used.
    return 2 * x + (y % 2 != 0 ? 1 : 0);
}

// One pass over one level. The entry must already have passed unreadableValues, because the checks
// take the decoded record at its word.
class LevelRules {
public:
    LevelRules(int number, const LevelEntry& entry) : number_(number), entry_(entry) {
        data_ = LevelChecker::decode(number, entry);
    }

    // The checks do not depend on each other's findings; their order only sets the order of the
    // issues. Call it once per object, since it gives the list away.
    std::vector<LevelIssue> run() {
        checkUnreadCodes();
        checkKind();
        checkSize();
        checkTiles();
        checkCodeOrder();
        checkPoints();
        checkGroups();
        checkFirstOccurrences();
        checkPath();
        checkShuffleBand();
        // A member is not moved implicitly on return, so without std::move the list would be
        // copied.
        return std::move(issues_);
    }

private:
    // Records the breach and returns, so the calling check carries on unless it leaves by itself.
    void fail(const char* rule, std::string detail) {
        issues_.push_back({number_, rule, std::move(detail)});
    }

    // Counts decoded tiles, not raw codes: the number is smaller than the code list when decode
    // stopped early.
    int count() const { return data_->getCount(); }
    int type(int i) const { return data_->getTileType(i); }
    int group(int i) const { return data_->getTileGroup(i); }
    bool isPoint(int i) const { return TK::isPointType(type(i)); }
    int countType(int t) const {
        int n = 0;
        for (int i = 0; i < count(); ++i) n += type(i) == t ? 1 : 0;
        return n;
    }

    // The game stops reading at a 0: whatever follows it is no part of the level.
    void checkUnreadCodes() {
        const size_t read = LevelChecker::readCodeCount(entry_);
        // The ending 0 itself is not counted as unread. Five codes with a 0 at index 2 give 5 - 2
        // - 1 = 2; a list that has no 0, or only one as its last code, gives 0 and raises no
        // issue.
        const size_t unread = entry_.codes.size() - read - (read < entry_.codes.size() ? 1 : 0);
        if (unread > 0)
            fail("codes", format("code %d is 0, which ends the level: the %d codes after it are never read",
                                 static_cast<int>(read), static_cast<int>(unread)));
    }

    void checkKind() {
        const int want = LevelChecker::expectedKind(number_);
        if (entry_.kind != want) fail("kind", format("kind %d where the table's pattern has %d", entry_.kind, want));
    }

    void checkSize() {
        const int codes = static_cast<int>(LevelChecker::readCodeCount(entry_));
        // Tests the raw code count because decode stops at the first code the record refuses, so
        // count() alone could not show the excess.
        if (codes > LevelData::kCapacity) fail("size", format("%d codes, more than a record holds", codes));
        if (count() < LevelChecker::kMinTiles || count() > LevelChecker::kMaxTiles)
            fail("size", format("%d tiles, outside %d to %d", count(), LevelChecker::kMinTiles, LevelChecker::kMaxTiles));
        // The general limit above would accept fewer tiles; this level has to reach the maximum
        // exactly.
        if (number_ == LevelChecker::kLargestLevel && count() != LevelChecker::kMaxTiles)
            fail("size", format("%d tiles; this level has the most, %d", count(), LevelChecker::kMaxTiles));
    }

    void checkTiles() {
        // Maps each slot to the first tile found in it.
        std::map<std::pair<int, int>, int> taken;
        for (int i = 0; i < count(); ++i) {
            const int x = data_->getSlotX(i);
            const int y = data_->getSlotY(i);
            if (x < kMinSlotX || x > kMaxSlotX || y < kMinSlotY || y > kMaxSlotY)
                fail("slots", format("tile %d at (%d, %d), outside x %d-%d, y %d-%d", i, x, y, kMinSlotX,
                                     kMaxSlotX, kMinSlotY, kMaxSlotY));
            // emplace leaves an existing entry alone, so later tiles are all reported against the
            // first: if tiles 4, 7 and 9 share a slot, the issues name 4 and 7, then 4 and 9.
            const auto [it, fresh] = taken.emplace(std::make_pair(x, y), i);
            if (!fresh) fail("slots", format("tiles %d and %d share slot (%d, %d)", it->second, i, x, y));
            if (!isAllowedType(type(i))) fail("types", format("tile %d has type %d", i, type(i)));

            const int colour = data_->getColorType(i);
            if (isPoint(i) && colour != TK::COLOR_NONE) fail("colours", format("point %d has colour %d", i, colour));
            if (!isPoint(i) && !isAllowedPieceColour(colour)) fail("colours", format("piece %d has colour %d", i, colour));
            // Independent of the two colour tests above, so a blue point outside this level yields
            // two issues.
            if (colour == kBlue && number_ != LevelChecker::kBlueLevel)
                fail("colours", format("piece %d has colour %d, kept for level %d", i, colour, LevelChecker::kBlueLevel));

            const int floor = data_->getTileFloor(i);
            if (floor < 0 || floor > kMaxFloor) fail("floors", format("tile %d on floor %d", i, floor));
            if (isPoint(i) && floor != 0) fail("floors", format("point %d on floor %d", i, floor));
        }
        // Blue is not just permitted on this level but required at least once.
        if (number_ == LevelChecker::kBlueLevel) {
            bool blue = false;
            for (int i = 0; i < count(); ++i) blue = blue || data_->getColorType(i) == kBlue;
            if (!blue) fail("colours", format("no piece of colour %d", kBlue));
        }
    }

    void checkCodeOrder() {
        // An empty level has no tile 0 and no last tile to ask about; checkSize deals with the
        // count.
        if (count() == 0) return;
        const int kind = entry_.kind;
        const int firstWanted = kind == LevelData::LEVEL_LOOP ? TK::TILE_LOOP : TK::TILE_BEGIN;
        if (type(0) != firstWanted) fail("first code", format("tile 0 has type %d, not %d", type(0), firstWanted));
        // Loop levels are exempt because checkPoints allows them no end point.
        if (kind != LevelData::LEVEL_LOOP && type(count() - 1) != TK::TILE_END)
            fail("last code", format("the last tile has type %d, not the end point", type(count() - 1)));
    }

    void checkPoints() {
        const int begins = countType(TK::TILE_BEGIN);
        const int ends = countType(TK::TILE_END);
        const int checks = countType(TK::TILE_CHECK);
        const int loops = countType(TK::TILE_LOOP);
        switch (entry_.kind) {
            case LevelData::LEVEL_NORMAL:
                if (begins != 1 || ends != 1 || loops != 0 || checks > kMaxCheckPoints)
                    fail("points", format("%d begin, %d end, %d loop and %d check points; a normal level has one "
                                          "begin, one end and up to %d check points",
                                          begins, ends, loops, checks, kMaxCheckPoints));
                break;
            case LevelData::LEVEL_MULTIBEGIN:
                if (begins < kMinBeginPoints || begins > kMaxBeginPoints || ends != 1 || loops != 0 || checks != 0)
                    fail("points", format("%d begin, %d end, %d loop and %d check points; a multi-begin level has "
                                          "%d to %d begin points and one end",
                                          begins, ends, loops, checks, kMinBeginPoints, kMaxBeginPoints));
                break;
            case LevelData::LEVEL_LOOP:
                if (loops != 1 || begins != 0 || ends != 0 || checks != 0)
                    fail("points", format("%d loop, %d begin, %d end and %d check points; a loop level has one "
                                          "loop point only",
                                          loops, begins, ends, checks));
                break;
            // Any other kind needs no issue here: expectedKind returns only the three kinds above,
            // so checkKind has already reported it.
            default: break;
        }

        int decoys = 0;
        for (int i = 0; i < count(); ++i) {
            if (!isPoint(i) || group(i) == kPointGroup) continue;
            // On one level a single begin point is meant to carry the first movable group instead
            // of the point group. It is counted rather than failed here, and the count is tested
            // after the loop, so both none and two are caught.
            const bool decoy = number_ == LevelChecker::kDecoyGroupLevel && type(i) == TK::TILE_BEGIN &&
                               group(i) == kFirstMovableGroup;
            if (decoy)
                ++decoys;
            else
                fail("point groups", format("point %d carries group %d, not %d", i, group(i), kPointGroup));
        }
        if (number_ == LevelChecker::kDecoyGroupLevel && decoys != 1)
            fail("point groups", format("%d begin points carry group %d; exactly one does here", decoys,
                                        kFirstMovableGroup));
    }

    void checkGroups() {
        // Runs of movable tiles in code order; points may stand only between runs.
        struct Run { int group, first, last, joints; };
        // Each run is a stretch of neighbouring indices with the same group. With tiles 1-3 in
        // group 2, a check point at 4 and tiles 5-6 in group 2 again, the result is two runs, 1-3
        // and 5-6, and the second is reported as separated.
        std::vector<Run> runs;
        for (int i = 0; i < count(); ++i) {
            if (isPoint(i)) continue;
            // The index test is what makes a point split a group: points are skipped, so the next
            // piece no longer follows directly on the run's last tile.
            const bool continues = !runs.empty() && runs.back().group == group(i) && runs.back().last == i - 1;
            if (!continues) runs.push_back({group(i), i, i, 0});
            runs.back().last = i;
            runs.back().joints += type(i) == TK::TILE_JOINT ? 1 : 0;
        }
        std::set<int> seen;
        int expected = kFirstMovableGroup;
        for (const Run& run : runs) {
            // A repeated group is reported once for each extra run and then skipped, so that the
            // fragment neither shifts the expected number nor adds joint issues of its own.
            if (seen.count(run.group) != 0) {
                fail("groups", format("the pieces of group %d do not stand together (again at tile %d)", run.group,
                                      run.first));
                continue;
            }
            seen.insert(run.group);
            if (run.group != expected)
                fail("groups", format("group %d follows where group %d was due", run.group, expected));
            // Continues from the group actually found, so a gap is reported once: for groups 2, 4,
            // 5 only 4 is out of turn, while counting up from 3 would blame 5 too.
            expected = run.group + 1;
            if (type(run.first) != TK::TILE_JOINT || type(run.last) != TK::TILE_JOINT)
                fail("joints", format("the run of group %d (tiles %d-%d) does not begin and end with a joint",
                                      run.group, run.first, run.last));
            // Together with the test of both ends, this leaves no joint inside a run. It also
            // rules out a group of one tile, whose single joint is both first and last but counts
            // as 1.
            if (run.joints != 2) fail("joints", format("group %d has %d joints, not 2", run.group, run.joints));
        }
        const int endGroup = data_->getEndGroup();
        if (runs.empty() || endGroup < kFirstMovableGroup || endGroup > kMaxGroup)
            fail("end group", format("end group %d; a level has groups 2 up to at most %d", endGroup, kMaxGroup));
        // The range test above accepts smaller end groups; this level must have all of them.
        if (number_ == LevelChecker::kTenGroupLevel && endGroup != kMaxGroup)
            fail("end group", format("end group %d, not %d", endGroup, kMaxGroup));
    }

    // Each feature has three phases: forbidden before its first level, required on that level, and
    // optional afterwards.
    void checkFirstOccurrences() {
        bool raised = false;
        for (int i = 0; i < count(); ++i) raised = raised || data_->getTileFloor(i) > 0;
        const bool hidden = countType(TK::TILE_HIDDEN) > 0;
        const bool checks = countType(TK::TILE_CHECK) > 0;
        if (number_ < LevelChecker::kFirstRaisedLevel && (raised || hidden))
            fail("first occurrence", format("raised or hidden pieces before level %d", LevelChecker::kFirstRaisedLevel));
        // Both are required here, so a level with raised pieces but no hidden ones still fails,
        // whereas before this level either one alone is enough to fail.
        if (number_ == LevelChecker::kFirstRaisedLevel && !(raised && hidden))
            fail("first occurrence", "the first level with raised and hidden pieces lacks them");
        if (number_ < LevelChecker::kFirstCheckLevel && checks)
            fail("first occurrence", format("a check point before level %d", LevelChecker::kFirstCheckLevel));
        if (number_ == LevelChecker::kFirstCheckLevel && !checks)
            fail("first occurrence", "the first level with a check point lacks one");
    }

    // A loop point picks at random among up to four open neighbours, so every pick must lead
    // home; a choice beyond the candidates there takes the last one. Other kinds have no choice
    // to make and are walked once.
    void checkPath() {
        const bool wantHop = LevelChecker::needsFloorHop(number_);
        const bool loop = entry_.kind == LevelData::LEVEL_LOOP;
        // With two candidates, choices 0 to 3 pick 0, 1, 1, 1. Some walks therefore repeat, and a
        // fault on the last candidate can be reported more than once.
        for (int choice = 0; choice < (loop ? kMostLoopChoices : 1); ++choice) {
            const HomeWalk walk = LevelChecker::walkHome(*data_, choice);
            const std::string which = loop ? format(" (choice %d at a loop point)", choice + 1) : "";
            if (!walk.connected) {
                fail("path", format("the home position does not connect%s%s%s", which.c_str(),
                                    walk.message.empty() ? "" : ": ", walk.message.c_str()));
                // The hop count of a broken walk covers only part of the path, so the hop rules
                // are not applied to it.
                continue;
            }
            if (wantHop && walk.hops == 0) fail("floor hop", format("the home path makes no floor hop%s", which.c_str()));
            if (!wantHop && walk.hops > 0)
                fail("floor hop", format("the home path makes %d floor hops; only levels 100 and 110 do", walk.hops));
        }
    }

    // Measures each shuffled group from its lowest tile, the one the shuffle places, and checks
    // that the rest stays within the board wherever in the band that tile lands.
    void checkShuffleBand() {
        const int endGroup = data_->getEndGroup();
        for (int g = kFirstMovableGroup; g <= endGroup; ++g) {
            if (endGroup >= kStaticEndGroup && g == endGroup) continue;  // the static group stays home
            int lowest = -1;
            for (int i = 0; i < count(); ++i) {
                if (isPoint(i) || group(i) != g) continue;
                // The strict comparison keeps the earliest tile in code order when several share
                // the lowest row.
                if (lowest < 0 || data_->getSlotY(i) < data_->getSlotY(lowest)) lowest = i;
            }
            // A group number below the end group may have no pieces; checkGroups reports such a
            // gap.
            if (lowest < 0) continue;
            const int baseX = halfColumn(data_->getSlotX(lowest), data_->getSlotY(lowest));
            const int baseY = data_->getSlotY(lowest);
            for (int i = 0; i < count(); ++i) {
                if (isPoint(i) || group(i) != g) continue;
                const int dx = halfColumn(data_->getSlotX(i), data_->getSlotY(i)) - baseX;
                const int dy = data_->getSlotY(i) - baseY;
                // If the lowest tile is at (3, 4), its base column is 6: a tile at (1, 6) has dx 2
                // - 6 = -4 and just fits, while one at (5, 7) has 11 - 6 = 5 and fails. dy is in
                // rows, each half a slot high, and needs no lower limit because it is never
                // negative.
                if (dx < -kBandHalfWidthsFromEdge || dx > kBandHalfWidthsFromEdge || dy > kBandHeadroomHalfHeights) {
                    fail("shuffle band", format("tile %d of group %d leaves the board when the group is shuffled "
                                                "(%+d half slots across, %d rows up from its lowest tile)",
                                                i, g, dx, dy));
                    // One issue per group is enough; the loop over groups goes on.
                    break;
                }
            }
        }
    }

    int number_;
    // A reference, not a copy: the entry must outlive this object.
    const LevelEntry& entry_;
    eng::Handle<LevelData> data_;
    std::vector<LevelIssue> issues_;
};

}  // namespace

// Works on any entry, but takes the kind over by a plain cast, so a caller that needs a meaningful
// level type has to test it with isLevelKind first, as checkLevel does through unreadableValues.
eng::Handle<LevelData> LevelChecker::decode(int number, const LevelEntry& entry) {
    auto data = LevelData::create();
    data->setLevel(number);
    data->setLevelType(static_cast<LevelData::LEVELTYPE>(entry.kind));
    const size_t read = readCodeCount(entry);
    for (size_t i = 0; i < read; ++i) {
        // A skipped code leaves no tile behind, so from there on tile indices run lower than code
        // indices. Entries that come through checkLevel have no such codes.
        if (!isTileCode(entry.codes[i])) continue;
        if (!data->addTileCode(entry.codes[i])) break;
    }
    return data;
}

// The index of the first 0, or the full length if there is none: codes 5, 7, 0, 9 give 2.
size_t LevelChecker::readCodeCount(const LevelEntry& entry) {
    return static_cast<size_t>(std::find(entry.codes.begin(), entry.codes.end(), 0) - entry.codes.begin());
}

namespace {

// Issues for values the decoder cannot stand for: the other rules would read nonsense.
std::vector<LevelIssue> unreadableValues(int number, const LevelEntry& entry) {
    std::vector<LevelIssue> issues;
    if (!LevelChecker::isLevelKind(entry.kind))
        issues.push_back({number, "kind", format("kind %d is no level kind (%d to %lld)", entry.kind,
                                                 static_cast<int>(LevelData::LEVEL_NONE), LevelChecker::kMaxLevelKind)});
    const size_t read = LevelChecker::readCodeCount(entry);
    // Codes behind the ending 0 are not judged, since they are never decoded; checkUnreadCodes
    // reports that they are there.
    for (size_t i = 0; i < read; ++i) {
        if (LevelChecker::isTileCode(entry.codes[i])) continue;
        issues.push_back({number, "codes", format("code %d, %d, is no tile code (0 to %lld)", static_cast<int>(i),
                                                  entry.codes[i], LevelChecker::kMaxTileCode)});
    }
    return issues;
}

}  // namespace

std::vector<BoardTile> LevelChecker::homeTiles(const LevelData& data) {
    std::vector<BoardTile> tiles;
    for (int i = 0; i < data.getCount(); ++i) {
        const int x = data.getSlotX(i);
        const int y = data.getSlotY(i);
        // Tiles whose slot is not on the board are left out, so a position in the result can
        // differ from the tile's index in the level. That is why the index is stored with each
        // tile.
        if (!BoardGeometry::slotExists(x, y)) continue;
        BoardTile tile;
        tile.index = i;
        tile.type = static_cast<TileKinds::TILETYPE>(data.getTileType(i));
        tile.group = data.getTileGroup(i);
        tile.floor = data.getTileFloor(i);
        tile.slotX = x;
        tile.slotY = y;
        // The moving flag keeps its default of false, so all tiles count as settled at home.
        tile.groupPoint = data.isGroupRoot(i);
        tiles.push_back(tile);
    }
    return tiles;
}

HomeWalk LevelChecker::walkHome(const LevelData& data, int choice) {
    std::vector<BoardTile> tiles = homeTiles(data);
    // A choice of 0 or more is capped at the last candidate; a negative one counts from the end,
    // so with 3 candidates -1 picks 2 and -3 picks 0. A negative choice must not reach further
    // back than the number of candidates.
    PathWalker walker(tiles, data, [choice](int count) { return choice >= 0 ? std::min(choice, count - 1) : count + choice; });
    HomeWalk walk;
    // Unlike the board, keep the path of a failed walk: it shows how far the walk got.
    walk.connected = walker.writeTileOrder();
    walk.hops = walker.hopCount();
    // The walker speaks of positions in the tiles list; they are turned back into level tile
    // indices for the caller.
    for (const int position : walker.ordered()) walk.order.push_back(tiles[static_cast<size_t>(position)].index);
    // The pointer is tested because a std::string must not be assigned from null.
    if (const char* message = walker.failureMessage()) walk.message = message;
    return walk;
}

std::vector<LevelIssue> LevelChecker::checkLevel(int number, const LevelEntry& entry) {
    if (number < 1 || number > kLevelCount)
        return {{number, "kind", format("no level has number %d", number)}};
    std::vector<LevelIssue> unreadable = unreadableValues(number, entry);
    // Returns these issues alone, because decode would drop the bad codes and the remaining rules
    // would then judge a different level.
    if (!unreadable.empty()) return unreadable;
    return LevelRules(number, entry).run();
}

std::vector<LevelIssue> LevelChecker::checkTable(const std::vector<LevelEntry>& table) {
    std::vector<LevelIssue> issues;
    // Number 0 marks issues of the table as a whole, as levels count from 1. A wrong size does not
    // end the check: surplus entries still go to checkLevel, which reports that their number does
    // not exist.
    if (static_cast<int>(table.size()) != kLevelCount)
        issues.push_back({0, "table", format("%d levels, not %d", static_cast<int>(table.size()), kLevelCount)});
    // Guards the division below against an empty table.
    if (!table.empty()) {
        double tiles = 0;
        for (const LevelEntry& entry : table) tiles += static_cast<double>(entry.codes.size());
        const double average = tiles / static_cast<double>(table.size());
        if (average < kMinAverageTiles || average > kMaxAverageTiles)
            issues.push_back({0, "size", format("%.1f tiles per level on average, outside %.0f to %.0f", average,
                                                kMinAverageTiles, kMaxAverageTiles)});
    }
    for (size_t i = 0; i < table.size(); ++i) {
        auto level = checkLevel(static_cast<int>(i) + 1, table[i]);
        issues.insert(issues.end(), level.begin(), level.end());
    }
    return issues;
}

int LevelChecker::expectedKind(int number) {
    static constexpr int kPattern[] = {LevelData::LEVEL_NORMAL, LevelData::LEVEL_LOOP, LevelData::LEVEL_MULTIBEGIN};
    if (number > kLastPatternLevel) return LevelData::LEVEL_NORMAL;
    // Levels 1, 2, 3 are normal, loop and multi-begin, and 4 is normal again. The number must be
    // at least 1, since 0 would give index -1; checkLevel ensures this before the rules run.
    return kPattern[(number - 1) % 3];
}

bool LevelChecker::needsFloorHop(int number) {
    return std::find(std::begin(kHopLevels), std::end(kHopLevels), number) != std::end(kHopLevels);
}
