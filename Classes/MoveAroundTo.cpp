/*
 * Moves a node along an arc whose length is known only once it starts. create stores the
 * destination angle, start turns it into a signed difference from the node's current rotation, and
 * update applies the elapsed share of that difference to the recorded starting position.
 */
#include "MoveAroundTo.h"

#include "RotateAroundTo.h"
#include "eng/Node.h"

namespace KALVENTRIS {

eng::Handle<MoveAroundTo> MoveAroundTo::create(float duration, float angle, const eng::Vec2& centre) {
    eng::Handle<MoveAroundTo> action = eng::makeObject<MoveAroundTo>();
    if (!action->initWithDuration(duration, angle, centre)) return nullptr;
    return action;
}

bool MoveAroundTo::initWithDuration(float duration, float angle, const eng::Vec2& point) {
    if (!finiteOrbitArguments(duration, angle, point)) return false;
    duration_ = duration < 0.0f ? 0.0f : duration;
    dstAngle_ = angle;
    centre = point;
    destinationAngle = angle;
    return true;
}

void MoveAroundTo::start(eng::Node* target) {
    eng::RotateTo::start(target);
    if (!target) return;
    startPosition = target->getPosition();
    angleDifference = shorterTurn(target->getRotation(), destinationAngle, &startAngle);
}

void MoveAroundTo::update(float t) {
    if (target_) target_->setPosition(orbitPosition(centre, startPosition, angleDifference * t));
}

// Passes the destination rather than angleDifference, so the copy measures its own turn when it
// starts.
eng::Handle<eng::Action> MoveAroundTo::clone() const { return create(duration_, destinationAngle, centre); }

}  // namespace KALVENTRIS
