/*
 * Moves a node along a circle by a fixed angle, computing each step from the pose recorded in
 * start().
 */
#include "RotateAroundBy.h"

#include "RotateAroundTo.h"
#include "eng/Node.h"

namespace KALVENTRIS {

eng::Handle<RotateAroundBy> RotateAroundBy::create(float duration, float deltaAngle, const eng::Vec2& centre) {
    eng::Handle<RotateAroundBy> action = eng::makeObject<RotateAroundBy>();
    if (!action->initWithDuration(duration, deltaAngle, centre)) return nullptr;
    return action;
}

bool RotateAroundBy::initWithDuration(float duration, float deltaAngle, const eng::Vec2& point) {
    // Arguments are tested before anything is stored, so a refused call changes no member.
    if (!finiteOrbitArguments(duration, deltaAngle, point)) return false;
    duration_ = duration < 0.0f ? 0.0f : duration;
    delta_ = deltaAngle;
    centre = point;
    angleDelta = deltaAngle;
    return true;
}

void RotateAroundBy::start(eng::Node* target) {
    eng::RotateBy::start(target);
    if (!target) return;
    startPosition = target->getPosition();
    startRotation = target->getRotation();
}

void RotateAroundBy::update(float t) {
    if (!target_) return;
    // Working from the start pose avoids accumulated rounding, but overwrites moves made by others
    // meanwhile. With an angle of 90 around (0, 0), a node from (10, 0) ends at (0, -10).
    const float angle = angleDelta * t;
    target_->setPosition(orbitPosition(centre, startPosition, angle));
    if (turnsNode) target_->setRotation(startRotation + angle);
}

eng::Handle<eng::Action> RotateAroundBy::clone() const { return create(duration_, angleDelta, centre); }

}  // namespace KALVENTRIS
