/*
 * Grows a board bridge by bridge in a depth-first search and takes each bridge back on the way
 * out. The constructor splits the home tiles into points and groups and lays those that cannot
 * move on the grid. From there run starts search at the begin points, search asks movesFrom which
 * bridges can go next, puts one down and calls itself with the tiles the walk may go on from. put
 * and lift keep grid_, shift_ and down_ in step, so at and tileOn answer for the board of the
 * moment. Finished boards are rebuilt from the home tiles and judged in accepts.
 */
#include "PlacementSearch.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <numeric>
#include <tuple>

#include "LevelChecker.h"
#include "LevelData.h"
#include "PathWalker.h"
#include "TileKinds.h"

namespace {

using TK = TileKinds;
using Diagonal = BoardGeometry::Diagonal;

// The lattice steps of the walk's four sides, in the order it looks at them.
constexpr Diagonal kSideSteps[] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
// An end group with this number or a higher one stays at home: end group 6 is fixed, end group 5
// moves like the others.
constexpr int kStaticEndGroup = 6;
constexpr int kGridColumns = BoardGeometry::kEvenColumns;

Diagonal step(Diagonal d, int side) {
    return {d.a + kSideSteps[side].a, d.b + kSideSteps[side].b};
}

Diagonal moved(Diagonal d, Shift s) {
    return {d.a + s.a, d.b + s.b};
}

// One side step changes this distance by exactly 1, which is why reachable can compare it with a
// number of steps.
int distance(Diagonal p, Diagonal q) {
    return std::abs(p.a - q.a) + std::abs(p.b - q.b);
}

// Index of an existing slot in the grid, or -1.
int slotIndex(Diagonal d) {
    const SlotCoord s = BoardGeometry::fromDiagonal(d);
    return BoardGeometry::slotExists(s.x, s.y) ? s.y * kGridColumns + s.x : -1;
}

}  // namespace

PlacementSearch::PlacementSearch(const LevelData& level) : level_(level), home_(LevelChecker::homeTiles(level)) {
    severalBegins_ = level.getLevelType() == LevelData::LEVEL_MULTIBEGIN;
    const int endGroup = level.getEndGroup();
    // Group number to index in groups_, given out in order of first appearance, so the numbers
    // need not be consecutive.
    std::map<int, int> groupIndex;
    groupOf_.assign(home_.size(), -1);
    for (size_t i = 0; i < home_.size(); ++i) {
        const BoardTile& t = home_[i];
        homeAt_.push_back(BoardGeometry::toDiagonal({t.slotX, t.slotY}));
        const int tile = static_cast<int>(i);
        if (TK::isPointType(t.type)) {
            // A loop point is listed as a begin, so the walk can start from it.
            if (t.type == TK::TILE_BEGIN || t.type == TK::TILE_LOOP) begins_.push_back(tile);
            if (t.type == TK::TILE_CHECK) checks_.push_back(tile);
            if (TK::isEndType(t.type) && target_ == kNoTile) target_ = tile;
            continue;
        }
        // The size is read before the group is added, so a new entry already holds the index that
        // push_back will give it. A known group keeps its index.
        auto [it, fresh] = groupIndex.emplace(t.group, static_cast<int>(groups_.size()));
        if (fresh) {
            Group g;
            g.number = t.group;
            g.fixed = endGroup >= kStaticEndGroup && t.group == endGroup;
            groups_.push_back(g);
        }
        Group& g = groups_[static_cast<size_t>(it->second)];
        groupOf_[i] = it->second;
        g.tiles.push_back(tile);
        if (t.type == TK::TILE_JOINT) g.joints[g.joints[0] == kNoTile ? 0 : 1] = tile;
    }
    for (size_t gi = 0; gi < groups_.size(); ++gi) {
        Group& g = groups_[gi];
        // A tile is also paired with itself, so a group of one tile has span 0. Moving a group
        // rigidly does not change its span, so it is worked out once.
        for (const int p : g.tiles)
            for (const int q : g.tiles)
                g.span = std::max(g.span, distance(homeAt_[static_cast<size_t>(p)], homeAt_[static_cast<size_t>(q)]));
        if (!g.fixed) {
            g.movable = static_cast<int>(movable_.size());
            movable_.push_back(static_cast<int>(gi));
        }
    }
    grid_.assign(static_cast<size_t>(BoardGeometry::kRows * kGridColumns), kNoTile);
    shift_.assign(groups_.size(), Shift{});
    down_.assign(groups_.size(), false);
    entered_.assign(groups_.size(), false);
    // Only points and the fixed group stand on the grid from the start. Movable groups are left
    // out, so their home slots count as free until put fills them.
    for (size_t i = 0; i < home_.size(); ++i) {
        const bool stays = groupOf_[i] < 0 || groups_[static_cast<size_t>(groupOf_[i])].fixed;
        const int slot = slotIndex(homeAt_[i]);
        if (stays && slot >= 0) grid_[static_cast<size_t>(slot)] = static_cast<int>(i);
    }
    for (size_t gi = 0; gi < groups_.size(); ++gi) down_[gi] = groups_[gi].fixed;
}

// ---- whole placements ---------------------------------------------------------------------

std::vector<Shift> PlacementSearch::shiftsOnBoard(int movableGroup) const {
    // Lays the group's first tile on each slot in turn, which gives each possible shift once, and
    // keeps those that bring the other tiles onto slots too.
    const Group& g = groups_[static_cast<size_t>(movable_[static_cast<size_t>(movableGroup)])];
    const Diagonal first = homeAt_[static_cast<size_t>(g.tiles.front())];
    std::vector<Shift> shifts;
    for (const SlotCoord slot : BoardGeometry::creationOrder()) {
        const Diagonal d = BoardGeometry::toDiagonal(slot);
        const Shift s{d.a - first.a, d.b - first.b};
        const bool onBoard = std::all_of(g.tiles.begin(), g.tiles.end(), [&](int t) {
            return slotIndex(moved(homeAt_[static_cast<size_t>(t)], s)) >= 0;
        });
        if (onBoard) shifts.push_back(s);
    }
    // Ordered by a, then b, so the result does not depend on the order in which the slots were
    // listed.
    std::sort(shifts.begin(), shifts.end());
    return shifts;
}

std::vector<BoardTile> PlacementSearch::tilesOf(const Placement& placement) const {
    // Shifts count from home, not from the last position. A placement shorter than movable_ leaves
    // the remaining groups at home.
    std::vector<BoardTile> tiles = home_;
    for (size_t m = 0; m < movable_.size() && m < placement.size(); ++m) {
        for (const int t : groups_[static_cast<size_t>(movable_[m])].tiles) {
            const SlotCoord s = BoardGeometry::fromDiagonal(moved(homeAt_[static_cast<size_t>(t)], placement[m]));
            tiles[static_cast<size_t>(t)].slotX = s.x;
            tiles[static_cast<size_t>(t)].slotY = s.y;
        }
    }
    return tiles;
}

bool PlacementSearch::fits(const Placement& placement) const {
    std::vector<bool> taken(grid_.size(), false);
    for (const BoardTile& t : tilesOf(placement)) {
        // Has to come before the index is formed, since coordinates off the board could give an
        // index outside `taken` or one that belongs to another slot.
        if (!BoardGeometry::slotExists(t.slotX, t.slotY)) return false;
        const size_t slot = static_cast<size_t>(t.slotY * kGridColumns + t.slotX);
        if (taken[slot]) return false;
        taken[slot] = true;
    }
    return true;
}

// Overlaps are not looked for here. The search gets this far only with bridges that passed
// putFits; for a placement from elsewhere, fits answers that question.
bool PlacementSearch::accepts(const Placement& placement) const {
    // The verdict no longer depends on the way a loop is walked first.
    const std::vector<BoardTile> tiles = tilesOf(placement);
    PathWalker walker(tiles, level_, [](int) { return 0; });
    return walker.isConnected();
}

// ---- the board as placed so far -------------------------------------------------------------

Diagonal PlacementSearch::at(int tile) const {
    // Points have no group and stay at home. A group that is not down has a zero shift, so this
    // returns its home position although the grid does not hold it there.
    const int g = groupOf_[static_cast<size_t>(tile)];
    const Diagonal home = homeAt_[static_cast<size_t>(tile)];
    return g < 0 ? home : moved(home, shift_[static_cast<size_t>(g)]);
}

int PlacementSearch::tileOn(Diagonal d) const {
    const int slot = slotIndex(d);
    return slot < 0 ? kNoTile : grid_[static_cast<size_t>(slot)];
}

// To be asked before put, which writes over whatever stands on its slots. The group must be off
// the board, or its own tiles could count as obstacles.
bool PlacementSearch::putFits(int group, Shift shift) const {
    for (const int t : groups_[static_cast<size_t>(group)].tiles) {
        const int slot = slotIndex(moved(homeAt_[static_cast<size_t>(t)], shift));
        if (slot < 0 || grid_[static_cast<size_t>(slot)] != kNoTile) return false;
    }
    return true;
}

void PlacementSearch::put(int group, Shift shift) {
    // Set before the loop, which finds the slots through at and so reads this shift.
    shift_[static_cast<size_t>(group)] = shift;
    down_[static_cast<size_t>(group)] = true;
    for (const int t : groups_[static_cast<size_t>(group)].tiles)
        grid_[static_cast<size_t>(slotIndex(at(t)))] = t;
}

void PlacementSearch::lift(int group) {
    // The slots are cleared while shift_ still tells where the group stands. Were it reset first,
    // the home slots would be cleared and the real ones would stay taken.
    for (const int t : groups_[static_cast<size_t>(group)].tiles)
        grid_[static_cast<size_t>(slotIndex(at(t)))] = kNoTile;
    down_[static_cast<size_t>(group)] = false;
    shift_[static_cast<size_t>(group)] = Shift{};
}

// Every usable piece of an accepted board is on its path: all but hidden supports and floor-1
// pieces, which another tile may come to cover. Of the points, all but decoy begin points.
bool PlacementSearch::surelyOnPath(int tile) const {
    const BoardTile& t = home_[static_cast<size_t>(tile)];
    if (t.type == TK::TILE_BEGIN) return !severalBegins_;
    if (TK::isPointType(t.type)) return true;
    return t.type != TK::TILE_HIDDEN && t.type != TK::TILE_JUMP && t.floor != 1;
}

// Contact between two groups is wrong when at least one of the tiles is no group point and at
// least one is sure to be on the path. Two floor-1 pieces of different groups may lie side by
// side, as either may yet be covered.
bool PlacementSearch::touchesWrongly(int tile, int other) const {
    const BoardTile& t = home_[static_cast<size_t>(tile)];
    const BoardTile& n = home_[static_cast<size_t>(other)];
    const auto passesThrough = [](const BoardTile& x) { return x.type == TK::TILE_HIDDEN || x.type == TK::TILE_JUMP; };
    if (t.group == n.group || passesThrough(t) || passesThrough(n) || (t.groupPoint && n.groupPoint)) return false;
    return surelyOnPath(tile) || surelyOnPath(other);
}

// countBegins is false only when a begin point is checked, so that another begin beside it does
// not use up its limit of one.
int PlacementSearch::groupPointsAround(int tile, bool countBegins) const {
    int count = 0;
    for (int side = 0; side < kSides; ++side) {
        const int n = tileOn(step(at(tile), side));
        if (n == kNoTile) continue;
        const BoardTile& t = home_[static_cast<size_t>(n)];
        if (t.groupPoint && t.type != TK::TILE_JUMP && (countBegins || t.type != TK::TILE_BEGIN)) ++count;
    }
    return count;
}

// The limits on group points around a tile, which only more tiles can break.
bool PlacementSearch::tileKeepsRules(int tile) const {
    const BoardTile& t = home_[static_cast<size_t>(tile)];
    switch (t.type) {
        case TK::TILE_JOINT:
            // The count includes points of the joint's own group, so in a group of two tiles the
            // partner may already fill the limit. Groups that small are exempt.
            return groups_[static_cast<size_t>(groupOf_[static_cast<size_t>(tile)])].tiles.size() <= 2 ||
                   groupPointsAround(tile, true) <= 1;
        case TK::TILE_BEGIN: return severalBegins_ || groupPointsAround(tile, false) <= 1;
        case TK::TILE_END: return groupPointsAround(tile, true) <= 1;
        case TK::TILE_CHECK: return groupPointsAround(tile, true) <= 2;
        default: return true;
    }
}

// The group must already be on the board, because neighbours are read from the grid. Neighbours
// are checked as well as the new tiles: an end point that had one group point beside it breaks its
// limit when this group brings a second.
bool PlacementSearch::keepsRules(int group) const {
    for (const int t : groups_[static_cast<size_t>(group)].tiles) {
        if (!tileKeepsRules(t)) return false;
        for (int side = 0; side < kSides; ++side) {
            const int n = tileOn(step(at(t), side));
            if (n == kNoTile || groupOf_[static_cast<size_t>(n)] == group) continue;
            if (touchesWrongly(t, n) || !tileKeepsRules(n)) return false;
        }
    }
    return true;
}

// ---- the search -------------------------------------------------------------------------------

void PlacementSearch::run(const Visitor& visitor) {
    // Held only for the length of the run. A stopped search still lifts its bridges on the way
    // out, so the board ends as the constructor left it and run can be called again.
    visitor_ = &visitor;
    stopped_ = false;
    std::vector<int> order(begins_.size());
    std::iota(order.begin(), order.end(), 0);
    // The vector holds positions in begins_, so arranging it changes the order of trial and not
    // the list itself.
    if (visitor.arrange) visitor.arrange(order);
    for (const int b : order) {
        if (stopped_) break;
        search({{begins_[static_cast<size_t>(b)], 0}}, 0);
    }
    visitor_ = nullptr;
}

void PlacementSearch::search(std::vector<Anchor> anchors, uint32_t checksPassed) {
    // A check point beside the walk is where it may stand next.
    for (size_t k = 0; k < anchors.size(); ++k) {
        // The outer loop also visits the anchors appended here, so a check point lying behind
        // another check point is found in the same pass. Anchors are read by index because
        // push_back may move them in memory.
        for (int side = anchors[k].fromSide; side < kSides; ++side) {
            const int n = tileOn(step(at(anchors[k].tile), side));
            const auto check = std::find(checks_.begin(), checks_.end(), n);
            if (check == checks_.end()) continue;
            // Bit c stands for checks_[c]. Marking it keeps two neighbouring check points from
            // adding each other without end.
            const uint32_t bit = 1u << (check - checks_.begin());
            if ((checksPassed & bit) != 0) continue;
            checksPassed |= bit;
            anchors.push_back({n, 0});
        }
    }
    // The fixed group counts here too: it is on the board from the start, but the walk still has
    // to enter it.
    if (enteredCount_ == static_cast<int>(groups_.size())) {
        // With two check points this is (1 << 2) - 1 = 3, both bits set; with none it is 0.
        const uint32_t allChecks = (1u << checks_.size()) - 1u;
        if (checksPassed != allChecks || !targetBeside(anchors)) return;
        const Placement placement = currentPlacement();
        // Earlier results are not remembered, so a placement reached along two branches is
        // reported twice.
        if (accepts(placement) && visitor_->accepted) stopped_ = visitor_->accepted(placement);
        return;
    }
    if (!reachable(anchors, checksPassed)) return;

    std::vector<Move> moves = movesFrom(anchors);
    std::vector<int> order(moves.size());
    std::iota(order.begin(), order.end(), 0);
    if (visitor_->arrange) visitor_->arrange(order);
    for (const int i : order) {
        const Move& m = moves[static_cast<size_t>(i)];
        const bool fixed = groups_[static_cast<size_t>(m.group)].fixed;
        // The fixed group is entered where it stands. It is neither put down nor lifted, and
        // putDown is not called for it.
        if (!fixed) {
            put(m.group, m.shift);
            if (visitor_->putDown && visitor_->putDown()) stopped_ = true;
        }
        entered_[static_cast<size_t>(m.group)] = true;
        ++enteredCount_;
        // The walk goes on from the new bridge's exits, and also from the sides not yet looked at
        // on the tile it came from.
        std::vector<Anchor> next = exitsOf(m.group, m.entry);
        next.insert(next.end(), m.leftOver.begin(), m.leftOver.end());
        if (!stopped_) search(std::move(next), checksPassed);
        // Undone even when the search has been stopped, so each level of the recursion leaves the
        // board as it found it. The return comes only after that.
        --enteredCount_;
        entered_[static_cast<size_t>(m.group)] = false;
        if (!fixed) lift(m.group);
        if (stopped_) return;
    }
}

// The bridges that can be entered from a tile beside the walk: a joint of a group not yet on the
// path, on a free slot beside it (or, for the static group, where it stands).
std::vector<PlacementSearch::Move> PlacementSearch::movesFrom(const std::vector<Anchor>& anchors) {
    std::vector<Move> moves;
    std::map<std::tuple<int, int, Shift>, size_t> seen;
    const auto add = [&](int group, int entry, Shift shift, Anchor from, int side) {
        // The same bridge in the same place may be in reach from several anchors. It becomes one
        // move, so it is tried once, and the sides left over from each anchor are gathered in it.
        // Entered from side 1 it leaves side 2 onwards; from side 3 it leaves nothing.
        const auto [it, fresh] = seen.emplace(std::make_tuple(group, entry, shift), moves.size());
        if (fresh) moves.push_back({group, entry, shift, {}});
        // The walk still looks to the sides after this one of the tile it stood on.
        if (side + 1 < kSides) moves[it->second].leftOver.push_back({from.tile, side + 1});
    };
    for (const Anchor& anchor : anchors) {
        for (int side = anchor.fromSide; side < kSides; ++side) {
            const Diagonal beside = step(at(anchor.tile), side);
            if (slotIndex(beside) < 0) continue;
            const int there = tileOn(beside);
            // A taken slot offers a move only if a joint of the fixed group stands there and that
            // group has not been entered yet.
            if (there != kNoTile) {
                const int g = groupOf_[static_cast<size_t>(there)];
                if (g >= 0 && groups_[static_cast<size_t>(g)].fixed && !entered_[static_cast<size_t>(g)] &&
                    home_[static_cast<size_t>(there)].type == TK::TILE_JOINT)
                    add(g, there, Shift{}, anchor, side);
                continue;
            }
            for (const int g : movable_) {
                if (down_[static_cast<size_t>(g)]) continue;
                for (const int joint : groups_[static_cast<size_t>(g)].joints) {
                    if (joint == kNoTile) continue;
                    const Diagonal home = homeAt_[static_cast<size_t>(joint)];
                    // Brings the joint exactly onto the free slot: from home (2, 3) to a slot at
                    // (5, 1) the shift is (3, -2).
                    const Shift shift{beside.a - home.a, beside.b - home.b};
                    if (!putFits(g, shift)) continue;
                    // Tried on the board, and lifted again.
                    put(g, shift);
                    // keepsRules reads the grid, so the group has to be down while it is asked.
                    // lift follows at once, or later candidates would find these slots taken.
                    const bool keeps = keepsRules(g);
                    lift(g);
                    if (keeps) add(g, joint, shift, anchor, side);
                }
            }
        }
    }
    return moves;
}

// Where the walk may stand once it has entered a group: its far joint, read last. A far joint on
// floor 1 may be covered and left out, and the walk may then hop between floors, so any of the
// group's visible tiles.
std::vector<PlacementSearch::Anchor> PlacementSearch::exitsOf(int group, int entry) const {
    // A group with a single joint has no far one, so it too offers its visible tiles.
    const Group& g = groups_[static_cast<size_t>(group)];
    const int far = g.joints[0] == entry ? g.joints[1] : g.joints[0];
    if (far != kNoTile && home_[static_cast<size_t>(far)].floor != 1) return {{far, 0}};
    std::vector<Anchor> exits;
    for (const int t : g.tiles)
        if (home_[static_cast<size_t>(t)].type != TK::TILE_HIDDEN) exits.push_back({t, 0});
    return exits;
}

// Each bridge still to come takes the walk at most its span and one step further; each check
// point still to pass one step more.
bool PlacementSearch::reachable(const std::vector<Anchor>& anchors, uint32_t checksPassed) const {
    // Starts at 1 for the last step onto the target. Two bridges to come with spans 3 and 2 and
    // one open check point give 1 + 4 + 3 + 1 = 9. Obstacles are ignored, so the bound errs
    // towards going on.
    int budget = 1;
    for (size_t g = 0; g < groups_.size(); ++g)
        if (!entered_[g]) budget += groups_[g].span + 1;
    for (size_t c = 0; c < checks_.size(); ++c)
        if ((checksPassed & (1u << c)) == 0) ++budget;
    const auto nearest = [&](int tile) {
        // Already out of reach, so with no anchors the answer is no.
        int best = budget + 1;
        for (const Anchor& a : anchors) best = std::min(best, distance(at(a.tile), at(tile)));
        return best;
    };
    if (target_ != kNoTile && nearest(target_) > budget) return false;
    for (size_t c = 0; c < checks_.size(); ++c)
        if ((checksPassed & (1u << c)) == 0 && nearest(checks_[c]) > budget) return false;
    return true;
}

// Sides before fromSide are left out, because the walk has already passed them.
bool PlacementSearch::targetBeside(const std::vector<Anchor>& anchors) const {
    for (const Anchor& a : anchors)
        for (int side = a.fromSide; side < kSides; ++side)
            if (tileOn(step(at(a.tile), side)) == target_) return true;
    return false;
}

// In the order of movable_, the order tilesOf expects. It describes a full board only when each
// movable group is down, since a lifted one reads as a zero shift.
Placement PlacementSearch::currentPlacement() const {
    Placement placement;
    for (const int g : movable_) placement.push_back(shift_[static_cast<size_t>(g)]);
    return placement;
}
