// The placements of a level's bridges that its path check may accept, searched bridge by bridge
// along the path: from a begin point, each bridge is put down with one of its joints beside the
// tile the walk would stand on, until every bridge is down and the end point lies beside the
// last. Rules that only grow stricter as bridges are added (a plain piece touching another
// group, a joint, begin, end or check point touching too many group points, a path too short to
// reach the end or a check point) cut a branch at once; every complete candidate is judged by
// the path check itself. The solver walks the whole tree, the model player a random branch.
// Jump pieces are not modelled: the level rules allow none.
#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <vector>

#include "BoardGeometry.h"
#include "BoardTile.h"

class LevelData;

// A group moved rigidly by so many steps along the lattice's two axes (0, 0 at home).
struct Shift {
    int a = 0;
    int b = 0;
    constexpr auto operator<=>(const Shift&) const = default;
};

// Where each group the player moves stands, in group order.
using Placement = std::vector<Shift>;

class PlacementSearch {
public:
    // What the search reports to its user and asks of it.
    struct Visitor {
        // Puts the bridges that can go down next into the order in which they are tried.
        std::function<void(std::vector<int>& order)> arrange;
        // A bridge was put down; answering true ends the search.
        std::function<bool()> putDown;
        // A complete candidate the path check accepts; answering true ends the search.
        std::function<bool(const Placement&)> accepted;
    };

    // `level` must outlive the search.
    explicit PlacementSearch(const LevelData& level);

    // Groups the player moves (a static end group stays home and is not counted).
    int movableGroupCount() const { return static_cast<int>(movable_.size()); }
    // Every shift that keeps the group's tiles on slots of the board, overlaps aside.
    std::vector<Shift> shiftsOnBoard(int movableGroup) const;
    // Whether every tile stands on a slot of its own.
    bool fits(const Placement& placement) const;
    // Whether the board's path check accepts the placement.
    bool accepts(const Placement& placement) const;
    // Walks the tree of path-shaped placements from every begin point.
    void run(const Visitor& visitor);

private:
    static constexpr int kNoTile = -1;
    static constexpr int kSides = 4;  // left, right, up, down, as the walk takes them

    struct Group {
        int number = 0;
        std::vector<int> tiles;
        int joints[2] = {kNoTile, kNoTile};
        bool fixed = false;
        int span = 0;        // the longest lattice distance between two of its tiles
        int movable = -1;    // index among the movable groups, -1 when fixed
    };
    // A tile the walk may stand on, and the first side it may still look to.
    struct Anchor {
        int tile = kNoTile;
        int fromSide = 0;
    };
    struct Move {
        int group = 0;
        int entry = kNoTile;
        Shift shift;
        std::vector<Anchor> leftOver;  // the sides of the tile it was entered from still to look at
    };

    // ---- the board as placed so far ----------------------------------------------------------
    BoardGeometry::Diagonal at(int tile) const;
    int tileOn(BoardGeometry::Diagonal d) const;
    void put(int group, Shift shift);
    void lift(int group);
    bool putFits(int group, Shift shift) const;
    bool keepsRules(int group) const;
    bool tileKeepsRules(int tile) const;
    bool touchesWrongly(int tile, int other) const;
    bool surelyOnPath(int tile) const;
    int groupPointsAround(int tile, bool countBegins) const;

    // ---- the search --------------------------------------------------------------------------
    void search(std::vector<Anchor> anchors, uint32_t checksPassed);
    std::vector<Move> movesFrom(const std::vector<Anchor>& anchors);
    std::vector<Anchor> exitsOf(int group, int entry) const;
    bool reachable(const std::vector<Anchor>& anchors, uint32_t checksPassed) const;
    bool targetBeside(const std::vector<Anchor>& anchors) const;
    Placement currentPlacement() const;
    std::vector<BoardTile> tilesOf(const Placement& placement) const;

    const LevelData& level_;
    std::vector<BoardTile> home_;
    std::vector<BoardGeometry::Diagonal> homeAt_;
    std::vector<int> groupOf_;        // tile -> index into groups_, -1 for points
    std::vector<Group> groups_;
    std::vector<int> movable_;        // indexes into groups_ of the groups the player moves
    std::vector<int> begins_;
    std::vector<int> checks_;
    int target_ = kNoTile;            // the end point, or the loop point
    bool severalBegins_ = false;

    std::vector<int> grid_;           // slot -> tile standing there
    std::vector<Shift> shift_;        // per group
    std::vector<bool> down_;          // per group: on the board
    std::vector<bool> entered_;       // per group: on the path
    int enteredCount_ = 0;
    const Visitor* visitor_ = nullptr;
    bool stopped_ = false;
};
