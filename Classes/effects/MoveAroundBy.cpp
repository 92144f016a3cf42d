/*
 * Creates and copies the orbit that leaves rotation alone.
 */
#include "MoveAroundBy.h"

namespace KALVENTRIS {

eng::Handle<MoveAroundBy> MoveAroundBy::create(float duration, float deltaAngle, const eng::Vec2& centre) {
    eng::Handle<MoveAroundBy> action = eng::makeObject<MoveAroundBy>();
    if (!action->initWithDuration(duration, deltaAngle, centre)) return nullptr;
    return action;
}

// Without this override a copy would be a RotateAroundBy, which turns the node.
eng::Handle<eng::Action> MoveAroundBy::clone() const { return create(duration_, angleDelta, centre); }

}  // namespace KALVENTRIS
