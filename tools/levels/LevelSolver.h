// The exact number of placements of a level's bridges that the path check accepts, found by an
// exhaustive search of the path-shaped placements (PlacementSearch).
#pragma once

#include <set>

#include "PlacementSearch.h"

class LevelData;

class LevelSolver {
public:
    // Every accepted placement of the level, home among them.
    static std::set<Placement> solve(const LevelData& level);
};
