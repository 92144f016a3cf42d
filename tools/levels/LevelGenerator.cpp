#include "LevelGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <random>
#include <vector>

#include "BoardGeometry.h"
#include "LevelChecker.h"
#include "LevelData.h"
#include "LevelSolver.h"
#include "ModelPlayer.h"
#include "PathWalker.h"
#include "TableRamp.h"
#include "TileKinds.h"

namespace {

using TK = TileKinds;

// ---- the board area a level may use ----------------------------------------------------------
constexpr int kMinX = 0;
constexpr int kMaxX = 8;
constexpr int kMinY = 2;
constexpr int kMaxY = 27;
constexpr int kGridWidth = kMaxX + 1;
constexpr int kGridHeight = kMaxY + 1;
constexpr int kMaxFloor = 3;
constexpr int kFirstGroup = 2;
constexpr int kStaticEndGroup = 6;
// A shuffled group must stay on the board: measured from its lowest tile, at most 2W across
// (4 half slots) either way and 14 rows up.
constexpr int kBandHalfSlots = 4;
constexpr int kBandRows = 14;
constexpr int kSearchBudget = 60000;
// Choosing among candidates: a quick measure of each (games, and a limit of bridges so far
// above the goal that such a candidate is out anyway), then the full one for the nearest few.
constexpr int kScreenGames = 16;
constexpr double kScreenHeadroom = 1.5;
constexpr size_t kFinalists = 3;
constexpr double kScoreWeight = 0.05;
// Piece colours in use; blue belongs to one level only.
constexpr int kColours[] = {TK::COLOR_ORANGE, TK::COLOR_YELLOW, TK::COLOR_LIGHTGREEN, TK::COLOR_PINK};

// ---- random numbers, reproducible on every platform ------------------------------------------
class Dice {
public:
    explicit Dice(uint64_t seed) : engine_(seed) {}
    // Uniform in [low, high].
    int between(int low, int high) { return low + static_cast<int>(engine_() % static_cast<uint64_t>(high - low + 1)); }
    bool chance(double p) { return static_cast<double>(engine_() % 1000000) < p * 1000000.0; }
    template <class T>
    void shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[static_cast<size_t>(between(0, static_cast<int>(i) - 1))]);
    }

private:
    std::mt19937_64 engine_;
};

// ---- the plan of a level ---------------------------------------------------------------------
struct Plan {
    int number = 0;
    int kind = LevelData::LEVEL_NORMAL;
    int targetTiles = 0;
    int endGroup = 0;
    std::vector<int> groupSizes;  // visible pieces of groups 2..E
    std::vector<bool> raised;     // groups built on floors 1..3 with hidden supports
    std::vector<int> checksAfter; // check points after these groups (normal levels)
    int beginPoints = 1;          // multi-begin: the real begin point and decoys
    int hopGroup = 0;             // group whose exit joint lies under one of its pieces
    bool groupTwoDecoy = false;   // a decoy begin point carrying group 2 beside group 2
    int blueGroup = 0;
};

double progress(int number) {
    return static_cast<double>(number - 1) / static_cast<double>(LevelChecker::kLevelCount - 1);
}

int plannedTiles(int number, Dice& dice) {
    if (number == LevelChecker::kLargestLevel) return LevelChecker::kMaxTiles;
    const double base = 13.0 + 27.0 * std::pow(progress(number), 0.85);
    return std::clamp(static_cast<int>(std::lround(base)) + dice.between(-2, 2), 8, LevelChecker::kMaxTiles - 1);
}

int plannedEndGroup(int number, Dice& dice) {
    if (number == LevelChecker::kTenGroupLevel) return 10;
    if (number < 6) return number == 5 ? 4 : 3;
    const double base = 3.0 + 6.0 * std::pow(progress(number), 1.4);
    return std::clamp(static_cast<int>(std::lround(base)) + dice.between(-1, 1), 3, 9);
}

Plan makePlan(int number, Dice& dice) {
    Plan plan;
    plan.number = number;
    plan.kind = LevelChecker::expectedKind(number);
    plan.targetTiles = plannedTiles(number, dice);
    plan.endGroup = plannedEndGroup(number, dice);
    const int groups = plan.endGroup - 1;
    plan.raised.assign(static_cast<size_t>(groups), false);

    int points = 1;
    if (plan.kind == LevelData::LEVEL_NORMAL) {
        points = 2;
        if (number > LevelChecker::kFirstCheckLevel) {
            const int most = std::min({4, groups - 1, 1 + (number - LevelChecker::kFirstCheckLevel) / 20});
            const int checks = most > 0 ? dice.between(0, most) : 0;
            std::vector<int> gaps;
            for (int g = kFirstGroup; g < plan.endGroup; ++g) gaps.push_back(g);
            dice.shuffle(gaps);
            gaps.resize(static_cast<size_t>(std::min<int>(checks, static_cast<int>(gaps.size()))));
            std::sort(gaps.begin(), gaps.end());
            plan.checksAfter = gaps;
            points += static_cast<int>(gaps.size());
        }
    } else if (plan.kind == LevelData::LEVEL_MULTIBEGIN) {
        const int most = std::min(5, 2 + number / 30);
        plan.beginPoints = dice.between(number >= 75 ? 3 : 2, most);
        points = plan.beginPoints + 1;
        plan.groupTwoDecoy = number == LevelChecker::kDecoyGroupLevel;
    }

    if (number >= LevelChecker::kFirstRaisedLevel) {
        const double p = 0.05 + 0.45 * progress(number);
        for (int g = 0; g < groups; ++g) plan.raised[static_cast<size_t>(g)] = dice.chance(p);
    }
    if (LevelChecker::needsFloorHop(number)) {
        plan.hopGroup = dice.between(kFirstGroup, plan.endGroup - 1);
        plan.raised[static_cast<size_t>(plan.hopGroup - kFirstGroup)] = true;
    }
    if (number == LevelChecker::kBlueLevel) plan.blueGroup = dice.between(kFirstGroup, plan.endGroup);

    // Share the remaining tiles among the groups; about half the pieces of a raised group stand
    // above floor 1 and bring a hidden support along. Bridges grow longer with the level.
    const int longest = number < 20 ? 5 : number < 60 ? 6 : 7;
    plan.groupSizes.assign(static_cast<size_t>(groups), 0);
    for (int g = 0; g < groups; ++g) {
        const bool hop = plan.hopGroup == g + kFirstGroup;
        plan.groupSizes[static_cast<size_t>(g)] = hop ? 5 : plan.raised[static_cast<size_t>(g)] ? 4 : dice.chance(0.15) ? 2 : 3;
    }
    const auto planned = [&] {
        int tiles = points;
        for (int g = 0; g < groups; ++g) {
            const int size = plan.groupSizes[static_cast<size_t>(g)];
            tiles += size + (plan.raised[static_cast<size_t>(g)] ? size / 2 : 0);
        }
        return tiles;
    };
    while (planned() < plan.targetTiles) {
        std::vector<int> open;
        for (int g = 0; g < groups; ++g)
            if (plan.groupSizes[static_cast<size_t>(g)] < longest) open.push_back(g);
        if (open.empty()) break;
        ++plan.groupSizes[static_cast<size_t>(open[static_cast<size_t>(dice.between(0, static_cast<int>(open.size()) - 1))])];
    }
    // The board's lattice is two-coloured, so a loop closes only over an even number of tiles.
    if (plan.kind == LevelData::LEVEL_LOOP &&
        (1 + std::accumulate(plan.groupSizes.begin(), plan.groupSizes.end(), 0)) % 2 != 0) {
        auto smallest = std::min_element(plan.groupSizes.begin(), plan.groupSizes.end());
        ++*smallest;
    }
    return plan;
}

// ---- laying the path out ---------------------------------------------------------------------
struct Tile {
    int type = 0;
    int group = 0;
    int floor = 0;
    SlotCoord slot;
    int cell = -1;  // the path cell it stands for, or supports
    bool support = false;
};

// One step of the path: a point or a visible piece of a group.
struct Role {
    int type = 0;
    int group = 1;
    bool raised = false;
    bool first = false;          // first piece of its group on the path
    bool last = false;           // last piece of its group on the path
    bool nextRaised = false;     // the next role is a piece of a raised group
    bool hopPiece = false;       // stands on the hop group's exit joint
    bool hopJoint = false;       // the hop group's exit joint, under hopPiece
    bool closesLoop = false;     // last piece before the loop point
};

SlotCoord rowsUp(SlotCoord s, int rows) { return {s.x, s.y + rows}; }

bool inArea(SlotCoord s) { return s.x >= kMinX && s.x <= kMaxX && s.y >= kMinY && s.y <= kMaxY && BoardGeometry::slotExists(s.x, s.y); }

// Lattice distance between slots, counting steps along the up and right axes.
int latticeDistance(SlotCoord a, SlotCoord b) {
    const auto uv = [](SlotCoord s) {
        const int half = 2 * s.x + (s.y % 2);
        return std::pair<int, int>{(s.y - half), (s.y + half)};  // twice (u, v)
    };
    const auto [au, av] = uv(a);
    const auto [bu, bv] = uv(b);
    return (std::abs(au - bu) + std::abs(av - bv)) / 2;
}

// The ground slot under a raised piece: floor 1 stands on the ground, each floor above one slot
// height (two rows) higher.
SlotCoord footprint(SlotCoord s, int floor) {
    return floor >= 2 ? rowsUp(s, -2 * (floor - 1)) : s;
}

std::array<SlotCoord, 4> flatNeighbours(SlotCoord s) {
    return {BoardGeometry::leftOf(s), BoardGeometry::rightOf(s), BoardGeometry::upOf(s), BoardGeometry::downOf(s)};
}

class Layout {
public:
    Layout(const Plan& plan, Dice& dice) : plan_(plan), dice_(dice) {
        for (auto& column : grid_) column.fill(-1);
        buildRoles();
    }

    bool run() {
        budget_ = kSearchBudget;
        const SlotCoord start{dice_.between(1, 7), dice_.between(4, 22)};
        if (!placeCell(0, start, 0)) return false;
        if (!extend(1)) return false;
        return placeDecoys();
    }

    std::vector<int> codes() const;

private:
    void buildRoles();
    bool extend(size_t i);
    bool tryCell(size_t i, SlotCoord slot, int floor, bool flatFromPrevious);
    bool placeCell(size_t i, SlotCoord slot, int floor);
    void removeLastTiles(size_t keep);
    bool cellFits(size_t i, SlotCoord slot, int floor, bool flatFromPrevious) const;
    bool supportFits(SlotCoord slot) const;
    bool coversFloorOnePiece(SlotCoord slot) const;
    bool groupFitsBand(int group) const;
    bool placeDecoys();
    int at(SlotCoord s) const { return inArea(s) ? grid_[static_cast<size_t>(s.x)][static_cast<size_t>(s.y)] : -1; }
    bool visibleAt(SlotCoord s) const { const int t = at(s); return t >= 0 && !tiles_[static_cast<size_t>(t)].support; }

    const Plan& plan_;
    Dice& dice_;
    std::vector<Role> roles_;
    std::vector<Tile> tiles_;
    std::vector<int> cellTile_;  // path cell -> tile
    std::vector<int> decoys_;
    std::array<std::array<int, kGridHeight>, kGridWidth> grid_{};
    int budget_ = 0;
};

void Layout::buildRoles() {
    const bool loop = plan_.kind == LevelData::LEVEL_LOOP;
    roles_.push_back({loop ? TK::TILE_LOOP : TK::TILE_BEGIN});
    for (int g = kFirstGroup; g <= plan_.endGroup; ++g) {
        const int size = plan_.groupSizes[static_cast<size_t>(g - kFirstGroup)];
        const bool raised = plan_.raised[static_cast<size_t>(g - kFirstGroup)];
        const bool nextRaised = g < plan_.endGroup && plan_.raised[static_cast<size_t>(g + 1 - kFirstGroup)] &&
                                std::find(plan_.checksAfter.begin(), plan_.checksAfter.end(), g) == plan_.checksAfter.end();
        for (int k = 0; k < size; ++k) {
            Role role;
            role.type = (k == 0 || k == size - 1) ? TK::TILE_JOINT : TK::TILE_BRIDGE;
            role.group = g;
            role.raised = raised;
            role.first = k == 0;
            role.last = k == size - 1;
            role.nextRaised = role.last && nextRaised;
            role.hopPiece = g == plan_.hopGroup && k == size - 2;
            role.hopJoint = g == plan_.hopGroup && k == size - 1;
            role.closesLoop = loop && g == plan_.endGroup && role.last;
            roles_.push_back(role);
        }
        if (std::find(plan_.checksAfter.begin(), plan_.checksAfter.end(), g) != plan_.checksAfter.end())
            roles_.push_back({TK::TILE_CHECK});
    }
    if (!loop) roles_.push_back({TK::TILE_END});
}

bool Layout::extend(size_t i) {
    if (i == roles_.size()) return true;
    if (--budget_ <= 0) return false;
    const Role& role = roles_[i];
    const Tile& previous = tiles_[static_cast<size_t>(cellTile_[i - 1])];
    const Role& previousRole = roles_[i - 1];

    if (role.hopJoint) return tryCell(i, rowsUp(previous.slot, -2), 1, false);

    struct Move { SlotCoord slot; int floor; bool flat; };
    std::vector<Move> moves;
    const bool sameGroup = !role.first && role.group == previousRole.group && role.type != TK::TILE_CHECK &&
                           !TK::isPointType(role.type);
    int floor = 0;
    if (!TK::isPointType(role.type)) {
        if (role.first)
            floor = role.raised ? std::max(1, previousRole.raised ? previous.floor : 1) : 0;
        else
            floor = previous.floor;
    }
    for (const SlotCoord s : flatNeighbours(previous.slot)) moves.push_back({s, floor, true});
    if (sameGroup && role.raised && !role.hopPiece) {
        if (previous.floor < kMaxFloor) {
            moves.push_back({BoardGeometry::upLeftOf(previous.slot), previous.floor + 1, false});
            moves.push_back({BoardGeometry::upRightOf(previous.slot), previous.floor + 1, false});
        }
        if (previous.floor > 1) {
            moves.push_back({BoardGeometry::downLeftOf(previous.slot), previous.floor - 1, false});
            moves.push_back({BoardGeometry::downRightOf(previous.slot), previous.floor - 1, false});
        }
    }
    dice_.shuffle(moves);
    for (const Move& m : moves)
        if (tryCell(i, m.slot, m.floor, m.flat)) return true;
    return false;
}

bool Layout::tryCell(size_t i, SlotCoord slot, int floor, bool flatFromPrevious) {
    if (!cellFits(i, slot, floor, flatFromPrevious)) return false;
    const size_t keep = tiles_.size();
    if (placeCell(i, slot, floor)) {
        if (extend(i + 1)) return true;
    }
    removeLastTiles(keep);
    cellTile_.resize(i);
    return false;
}

bool Layout::cellFits(size_t i, SlotCoord slot, int floor, bool flatFromPrevious) const {
    const Role& role = roles_[i];
    if (!inArea(slot) || at(slot) >= 0) return false;
    const SlotCoord previous = tiles_[static_cast<size_t>(cellTile_[i - 1])].slot;
    const SlotCoord loopPoint = tiles_[static_cast<size_t>(cellTile_[0])].slot;

    // Different parts of the path touch only where they follow each other.
    bool touchesLoopPoint = false;
    for (const SlotCoord n : flatNeighbours(slot)) {
        if (!visibleAt(n)) continue;
        if (flatFromPrevious && n == previous) continue;
        if (role.closesLoop && n == loopPoint) {
            touchesLoopPoint = true;
            continue;
        }
        return false;
    }
    if (role.closesLoop && !touchesLoopPoint) return false;

    // A floor-1 piece with anything two rows above it is covered and left out of the path, so
    // nothing may cover one, except where the hop group's last piece stands on its exit joint.
    if (floor == 1 && !role.hopJoint && at(rowsUp(slot, 2)) >= 0) return false;
    if (coversFloorOnePiece(slot)) return false;
    if (floor >= 2 && !role.hopPiece && !supportFits(rowsUp(slot, -2))) return false;
    if (role.hopPiece && (floor != 2 || !inArea(rowsUp(slot, -2)) || at(rowsUp(slot, -2)) >= 0 ||
                          coversFloorOnePiece(rowsUp(slot, -2))))
        return false;

    // A raised group climbs above floor 1 and comes back down before a flat neighbour.
    if (role.raised && role.last && !role.nextRaised && floor != 1) return false;

    // A loop must still be able to come back: raised pieces count from the ground below them.
    if (plan_.kind == LevelData::LEVEL_LOOP && !role.closesLoop) {
        const int remaining = static_cast<int>(roles_.size() - i);
        if (remaining < latticeDistance(footprint(slot, floor), loopPoint)) return false;
    }
    return true;
}

bool Layout::supportFits(SlotCoord slot) const {
    return inArea(slot) && at(slot) < 0 && !coversFloorOnePiece(slot);
}

bool Layout::coversFloorOnePiece(SlotCoord slot) const {
    const int below = at(rowsUp(slot, -2));
    return below >= 0 && !tiles_[static_cast<size_t>(below)].support && tiles_[static_cast<size_t>(below)].floor == 1;
}

bool Layout::placeCell(size_t i, SlotCoord slot, int floor) {
    const Role& role = roles_[i];
    const auto add = [&](const Tile& t) {
        grid_[static_cast<size_t>(t.slot.x)][static_cast<size_t>(t.slot.y)] = static_cast<int>(tiles_.size());
        tiles_.push_back(t);
    };
    if (floor >= 2 && !role.hopPiece) add({TK::TILE_HIDDEN, role.group, floor - 1, rowsUp(slot, -2), static_cast<int>(i), true});
    cellTile_.resize(i + 1);
    cellTile_[i] = static_cast<int>(tiles_.size());
    add({role.type, role.group, floor, slot, static_cast<int>(i), false});

    if (role.last && !groupFitsBand(role.group)) return false;
    if (role.last && role.raised) {
        int highest = 0;
        for (const Tile& t : tiles_)
            if (t.group == role.group) highest = std::max(highest, t.floor);
        if (highest < 2) return false;
    }
    return true;
}

void Layout::removeLastTiles(size_t keep) {
    while (tiles_.size() > keep) {
        const Tile& t = tiles_.back();
        grid_[static_cast<size_t>(t.slot.x)][static_cast<size_t>(t.slot.y)] = -1;
        tiles_.pop_back();
    }
}

bool Layout::groupFitsBand(int group) const {
    if (plan_.endGroup >= kStaticEndGroup && group == plan_.endGroup) return true;
    int lowestRow = kGridHeight;
    for (const Tile& t : tiles_)
        if (t.group == group && !TK::isPointType(t.type)) lowestRow = std::min(lowestRow, t.slot.y);
    // Any tile of the lowest row may come first in the codes, so each must do as the anchor.
    for (const Tile& anchor : tiles_) {
        if (anchor.group != group || TK::isPointType(anchor.type) || anchor.slot.y != lowestRow) continue;
        const int baseHalf = 2 * anchor.slot.x + anchor.slot.y % 2;
        for (const Tile& t : tiles_) {
            if (t.group != group || TK::isPointType(t.type)) continue;
            const int dx = 2 * t.slot.x + t.slot.y % 2 - baseHalf;
            if (std::abs(dx) > kBandHalfSlots || t.slot.y - lowestRow > kBandRows) return false;
        }
    }
    return true;
}

// Decoy begin points sit beside the real one (or each other) and touch nothing but begin points;
// the decoy of group 2 sits beside a plain piece of its group instead.
bool Layout::placeDecoys() {
    if (plan_.kind != LevelData::LEVEL_MULTIBEGIN) return true;
    const int begin = cellTile_[0];
    const auto onlyBeginsAround = [&](SlotCoord s, bool allowGroupTwoPieces) {
        for (const SlotCoord n : flatNeighbours(s)) {
            if (!visibleAt(n)) continue;
            const Tile& t = tiles_[static_cast<size_t>(at(n))];
            if (t.type == TK::TILE_BEGIN) continue;
            if (allowGroupTwoPieces && t.type == TK::TILE_BRIDGE && t.group == kFirstGroup) continue;
            return false;
        }
        return !coversFloorOnePiece(s);
    };
    const auto place = [&](SlotCoord s, int group) {
        grid_[static_cast<size_t>(s.x)][static_cast<size_t>(s.y)] = static_cast<int>(tiles_.size());
        decoys_.push_back(static_cast<int>(tiles_.size()));
        tiles_.push_back({TK::TILE_BEGIN, group, 0, s, -1, false});
    };

    int wanted = plan_.beginPoints - 1;
    if (plan_.groupTwoDecoy) {
        std::vector<SlotCoord> spots;
        for (const Tile& t : tiles_) {
            if (t.type != TK::TILE_BRIDGE || t.group != kFirstGroup) continue;
            for (const SlotCoord n : flatNeighbours(t.slot))
                if (inArea(n) && at(n) < 0 && onlyBeginsAround(n, true)) spots.push_back(n);
        }
        if (spots.empty()) return false;
        place(spots[static_cast<size_t>(dice_.between(0, static_cast<int>(spots.size()) - 1))], kFirstGroup);
        --wanted;
    }
    std::vector<int> cluster = {begin};
    while (wanted > 0) {
        std::vector<SlotCoord> spots;
        for (const int c : cluster)
            for (const SlotCoord n : flatNeighbours(tiles_[static_cast<size_t>(c)].slot))
                if (inArea(n) && at(n) < 0 && onlyBeginsAround(n, false)) spots.push_back(n);
        if (spots.empty()) return false;
        place(spots[static_cast<size_t>(dice_.between(0, static_cast<int>(spots.size()) - 1))], 1);
        cluster.push_back(decoys_.back());
        --wanted;
    }
    return true;
}

std::vector<int> Layout::codes() const {
    // Group colours: neighbours on the path differ; blue only where the plan puts it.
    std::vector<int> colour(static_cast<size_t>(plan_.endGroup + 1), 0);
    for (int g = kFirstGroup; g <= plan_.endGroup; ++g) {
        int c;
        do c = kColours[dice_.between(0, 3)];
        while (g > kFirstGroup && c == colour[static_cast<size_t>(g - 1)]);
        colour[static_cast<size_t>(g)] = c;
    }
    if (plan_.blueGroup > 0) colour[static_cast<size_t>(plan_.blueGroup)] = TK::COLOR_BLUE;

    const auto code = [&](const Tile& t) {
        const int c = TK::isPointType(t.type) ? 0 : colour[static_cast<size_t>(t.group)];
        return t.type * 10000000 + c * 1000000 + t.floor * 100000 + (t.group % 10) * 10000 + t.slot.x * 100 + t.slot.y;
    };

    // Each group in path order: a support before its piece, except under the group's first piece.
    std::vector<std::vector<int>> runs(static_cast<size_t>(plan_.endGroup + 1));
    for (size_t cell = 0; cell < roles_.size(); ++cell) {
        const Role& role = roles_[cell];
        if (TK::isPointType(role.type)) continue;
        const int piece = cellTile_[cell];
        int support = -1;
        for (size_t t = 0; t < tiles_.size(); ++t)
            if (tiles_[t].support && tiles_[t].cell == static_cast<int>(cell)) support = static_cast<int>(t);
        auto& run = runs[static_cast<size_t>(role.group)];
        if (support >= 0 && !role.first) run.push_back(code(tiles_[static_cast<size_t>(support)]));
        run.push_back(code(tiles_[static_cast<size_t>(piece)]));
        if (support >= 0 && role.first) run.push_back(code(tiles_[static_cast<size_t>(support)]));
    }

    std::vector<int> out;
    std::vector<int> laterBegins;
    for (const int d : decoys_) laterBegins.push_back(code(tiles_[static_cast<size_t>(d)]));
    laterBegins.push_back(code(tiles_[static_cast<size_t>(cellTile_[0])]));
    dice_.shuffle(laterBegins);
    // The first code is a begin point; the others stand between groups.
    out.push_back(laterBegins.back());
    laterBegins.pop_back();

    for (int g = kFirstGroup; g <= plan_.endGroup; ++g) {
        auto run = runs[static_cast<size_t>(g)];
        // The walk reads a group from whichever end it enters, so either listing works.
        if (g != plan_.hopGroup && dice_.chance(0.3)) std::reverse(run.begin(), run.end());
        out.insert(out.end(), run.begin(), run.end());
        if (std::find(plan_.checksAfter.begin(), plan_.checksAfter.end(), g) != plan_.checksAfter.end()) {
            for (size_t c = 1; c < roles_.size(); ++c) {
                if (roles_[c].type != TK::TILE_CHECK) continue;
                // The check point that follows this group on the path.
                if (roles_[c - 1].group == g && !TK::isPointType(roles_[c - 1].type))
                    out.push_back(code(tiles_[static_cast<size_t>(cellTile_[c])]));
            }
        }
        if (!laterBegins.empty() && g < plan_.endGroup && dice_.chance(0.5)) {
            out.push_back(laterBegins.back());
            laterBegins.pop_back();
        }
    }
    if (plan_.kind != LevelData::LEVEL_LOOP) {
        while (!laterBegins.empty()) {
            out.push_back(laterBegins.back());
            laterBegins.pop_back();
        }
        out.push_back(code(tiles_[static_cast<size_t>(cellTile_.back())]));
    }
    return out;
}



// How well a candidate reads and plays: later levels wind more, every level spreads over the
// board's home area rather than hugging an edge.
double score(int number, const LevelEntry& entry) {
    const auto data = LevelChecker::decode(number, entry);
    const HomeWalk walk = LevelChecker::walkHome(*data, 0);
    int turns = 0;
    DIRTYPE last = DIR_NONE;
    for (size_t k = 1; k < walk.order.size(); ++k) {
        const int a = walk.order[k - 1];
        const int b = walk.order[k];
        const DIRTYPE dir = PathWalker::getTileDir({data->getSlotX(a), data->getSlotY(a)}, {data->getSlotX(b), data->getSlotY(b)});
        if (k > 1 && dir != last) ++turns;
        last = dir;
    }
    int lowY = kMaxY, highY = kMinY;
    double meanX = 0, meanY = 0;
    for (int i = 0; i < data->getCount(); ++i) {
        lowY = std::min(lowY, data->getSlotY(i));
        highY = std::max(highY, data->getSlotY(i));
        meanX += data->getSlotX(i);
        meanY += data->getSlotY(i);
    }
    meanX /= data->getCount();
    meanY /= data->getCount();
    const double winding = static_cast<double>(turns) / static_cast<double>(std::max<size_t>(1, walk.order.size()));
    const double spread = static_cast<double>(highY - lowY) / (kMaxY - kMinY);
    const double offCentre = std::abs(meanX - 4.0) / 4.0 + std::abs(meanY - 14.5) / 12.5;
    return (0.5 + 1.5 * progress(number)) * winding + 0.5 * spread - 0.5 * offCentre;
}

}  // namespace

GenerationGoal LevelGenerator::goalFor(int number) {
    GenerationGoal goal;
    goal.difficulty = TableRamp::targetDifficulty(number);
    return goal;
}

std::optional<GeneratedLevel> LevelGenerator::generate(int number, const GenerationGoal& goal, int attempts) const {
    Dice dice(seed_ * 1000003u + static_cast<uint64_t>(number));
    struct Candidate {
        GeneratedLevel level;
        double score = 0;
        eng::Handle<LevelData> data;
    };
    std::vector<Candidate> pool;
    for (int attempt = 0; attempt < attempts && static_cast<int>(pool.size()) < goal.candidates; ++attempt) {
        const Plan plan = makePlan(number, dice);
        Layout layout(plan, dice);
        if (!layout.run()) continue;
        LevelEntry entry{plan.kind, layout.codes()};
        const int tiles = static_cast<int>(entry.codes.size());
        if (std::abs(tiles - plan.targetTiles) > 3) continue;
        if (number == LevelChecker::kLargestLevel && tiles != LevelChecker::kMaxTiles) continue;
        if (tiles >= LevelChecker::kMaxTiles && number != LevelChecker::kLargestLevel) continue;
        if (!LevelChecker::checkLevel(number, entry).empty()) continue;
        Candidate c;
        c.data = LevelChecker::decode(number, entry);
        c.level.solutions = static_cast<long long>(LevelSolver::solve(*c.data).size());
        c.score = score(number, entry);
        c.level.entry = std::move(entry);
        pool.push_back(std::move(c));
    }
    if (pool.empty()) return std::nullopt;

    // Few solutions first: those within the goal, or else the fewest there are.
    long long fewest = pool.front().level.solutions;
    for (const Candidate& c : pool) fewest = std::min(fewest, c.level.solutions);
    const long long allowed = std::max(goal.mostSolutions, fewest);
    std::vector<Candidate*> few;
    for (Candidate& c : pool)
        if (c.level.solutions <= allowed) few.push_back(&c);

    // A quick look at each, then the table's own measure for the nearest few.
    const long long limit = static_cast<long long>(std::pow(10.0, goal.difficulty + kScreenHeadroom));
    for (Candidate* c : few)
        c->level.difficulty = ModelPlayer::measure(*c->data, ModelPlayer::kDefaultSeed, kScreenGames, limit).d;
    const auto distance = [&](const Candidate* c) {
        // Of two about as near, the one that winds and spreads more reads better.
        return std::abs(c->level.difficulty - goal.difficulty) - kScoreWeight * c->score;
    };
    std::sort(few.begin(), few.end(), [&](const Candidate* a, const Candidate* b) { return distance(a) < distance(b); });
    few.resize(std::min<size_t>(few.size(), kFinalists));
    for (Candidate* c : few) c->level.difficulty = ModelPlayer::measure(*c->data, ModelPlayer::kDefaultSeed).d;
    const Candidate* best = *std::min_element(few.begin(), few.end(),
                                              [&](const Candidate* a, const Candidate* b) { return distance(a) < distance(b); });
    return best->level;
}
