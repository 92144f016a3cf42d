/*
 * Supplies the shared orbit arithmetic and the orbit to an absolute angle. start() turns the
 * destination into a signed turn, and update() applies a fraction of that turn to the recorded
 * start pose.
 */
#include "RotateAroundTo.h"

#include <cmath>

#include "eng/Node.h"

namespace KALVENTRIS {

float shorterTurn(float startAngle, float destinationAngle, float* reducedStart) {
    // Start 370 and destination 350 reduce to 10 and a difference of 340, which becomes -20: a
    // short turn back instead of nearly a full circle.
    const float start = std::fmod(startAngle, 360.0f);
    if (reducedStart) *reducedStart = start;
    float difference = destinationAngle - start;
    if (difference > 180.0f) difference -= 360.0f;
    if (difference < -180.0f) difference += 360.0f;
    return difference;
}

bool finiteOrbitArguments(float duration, float angle, const eng::Vec2& centre) {
    return std::isfinite(duration) && std::isfinite(angle) && std::isfinite(centre.x) &&
           std::isfinite(centre.y);
}

eng::Vec2 orbitPosition(const eng::Vec2& centre, const eng::Vec2& start, float degrees) {
    // The rotation is worked out in double and narrowed once at the end. Turning (0, 10) by 90
    // degrees around (0, 0) gives (10, 0), which is clockwise with y up.
    const double theta = static_cast<double>(degrees) * kRadiansPerDegree;
    const double dx = static_cast<double>(start.x) - centre.x;
    const double dy = static_cast<double>(start.y) - centre.y;
    const double x = std::cos(theta) * dx + std::sin(theta) * dy + centre.x;
    const double y = -std::sin(theta) * dx + std::cos(theta) * dy + centre.y;
    return {static_cast<float>(x), static_cast<float>(y)};
}

eng::Handle<RotateAroundTo> RotateAroundTo::create(float duration, float angle, const eng::Vec2& centre) {
    eng::Handle<RotateAroundTo> action = eng::makeObject<RotateAroundTo>();
    if (!action->initWithDuration(duration, angle, centre)) return nullptr;
    return action;
}

bool RotateAroundTo::initWithDuration(float duration, float angle, const eng::Vec2& point) {
    if (!finiteOrbitArguments(duration, angle, point)) return false;
    duration_ = duration < 0.0f ? 0.0f : duration;
    dstAngle_ = angle;
    centre = point;
    destinationAngle = angle;
    return true;
}

void RotateAroundTo::start(eng::Node* target) {
    eng::RotateTo::start(target);
    if (!target) return;
    startPosition = target->getPosition();
    // The turn depends on the node's rotation at this moment, so it can't be worked out at
    // creation.
    angleDifference = shorterTurn(target->getRotation(), destinationAngle, &startAngle);
}

void RotateAroundTo::update(float t) {
    if (!target_) return;
    const float angle = angleDifference * t;
    target_->setPosition(orbitPosition(centre, startPosition, angle));
    // Counting from the reduced angle keeps the facing: a node at 370 heading for 350 runs from 10
    // to -10.
    if (turnsNode) target_->setRotation(startAngle + angle);
}

eng::Handle<eng::Action> RotateAroundTo::clone() const { return create(duration_, destinationAngle, centre); }

}  // namespace KALVENTRIS
