#include "LevelSolver.h"

std::set<Placement> LevelSolver::solve(const LevelData& level) {
    std::set<Placement> accepted;
    PlacementSearch search(level);
    PlacementSearch::Visitor visitor;
    // The same placement can be built along several orders of its bridges.
    visitor.accepted = [&](const Placement& placement) {
        accepted.insert(placement);
        return false;
    };
    search.run(visitor);
    return accepted;
}
