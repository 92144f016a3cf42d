// Orbits a node around a centre point by a fixed angle (clockwise for positive angles), like
// RotateAroundBy, but leaves the node's own rotation alone.
#pragma once

#include "RotateAroundBy.h"

namespace KALVENTRIS {

class MoveAroundBy : public RotateAroundBy {
public:
    // Null when the arguments are not finite numbers.
    static eng::Handle<MoveAroundBy> create(float duration, float deltaAngle, const eng::Vec2& centre);

    MoveAroundBy() : RotateAroundBy(false) {}
    ~MoveAroundBy() override = default;

    eng::Handle<eng::Action> clone() const override;
};

}  // namespace KALVENTRIS
