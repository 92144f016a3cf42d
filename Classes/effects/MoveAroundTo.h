// Orbits a node around a centre point to an absolute angle, the short way round, like
// RotateAroundTo, but leaves the node's own rotation alone: the node travels without turning.
// The angle is measured from the node's rotation when the action starts.
#pragma once

#include "RotateAroundTo.h"

namespace KALVENTRIS {

class MoveAroundTo : public RotateAroundTo {
public:
    // Null when the arguments are not finite numbers.
    static eng::Handle<MoveAroundTo> create(float duration, float angle, const eng::Vec2& centre);

    MoveAroundTo() : RotateAroundTo(false) {}
    ~MoveAroundTo() override = default;

    eng::Handle<eng::Action> clone() const override;
};

}  // namespace KALVENTRIS
