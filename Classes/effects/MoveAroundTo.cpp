/*
 * Creates and copies the orbit to an angle without turning.
 */
#include "MoveAroundTo.h"

namespace KALVENTRIS {

eng::Handle<MoveAroundTo> MoveAroundTo::create(float duration, float angle, const eng::Vec2& centre) {
    eng::Handle<MoveAroundTo> action = eng::makeObject<MoveAroundTo>();
    if (!action->initWithDuration(duration, angle, centre)) return nullptr;
    return action;
}

// Without this override a copy would be a RotateAroundTo, which turns the node.
eng::Handle<eng::Action> MoveAroundTo::clone() const { return create(duration_, destinationAngle, centre); }

}  // namespace KALVENTRIS
