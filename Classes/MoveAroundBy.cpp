/*
 * Moves a node along an arc, working out each position afresh from the one it held at start, so
 * rounding errors do not pile up between frames. create checks and stores the arguments, start
 * records the position and update sets the new one. Overriding update keeps the base class from
 * turning the node.
 */
#include "MoveAroundBy.h"

#include "RotateAroundTo.h"
#include "eng/Node.h"

namespace KALVENTRIS {

eng::Handle<MoveAroundBy> MoveAroundBy::create(float duration, float deltaAngle, const eng::Vec2& centre) {
    eng::Handle<MoveAroundBy> action = eng::makeObject<MoveAroundBy>();
    if (!action->initWithDuration(duration, deltaAngle, centre)) return nullptr;
    return action;
}

bool MoveAroundBy::initWithDuration(float duration, float deltaAngle, const eng::Vec2& point) {
    if (!finiteOrbitArguments(duration, deltaAngle, point)) return false;
    duration_ = duration < 0.0f ? 0.0f : duration;
    delta_ = deltaAngle;
    centre = point;
    angleDelta = deltaAngle;
    return true;
}

void MoveAroundBy::start(eng::Node* target) {
    eng::RotateBy::start(target);
    if (!target) return;
    startPosition = target->getPosition();
    startRotation = target->getRotation();
}

void MoveAroundBy::update(float t) {
    // An angleDelta of 90 at t = 0.5 asks for the point 45 along.
    if (target_) target_->setPosition(orbitPosition(centre, startPosition, angleDelta * t));
}

eng::Handle<eng::Action> MoveAroundBy::clone() const { return create(duration_, angleDelta, centre); }

}  // namespace KALVENTRIS
