/*
 * Jitters a node around the position it had at start, then puts it back there. The strength stays
 * constant for the whole duration and is set separately for each axis.
 */
#include "ShakeTo.h"

#include <cmath>

#include "eng/Node.h"
#include "eng/Random.h"

namespace KALVENTRIS {

// Maps the random fraction linearly onto the range: from -5 to 5, a fraction of 0.25 gives -2.5.
float rangedRand(float a, float b) { return a + (b - a) * eng::random01(); }

eng::Handle<ShakeTo> ShakeTo::create(float duration, float strength) {
    return create(duration, eng::Vec2(strength, strength));
}

eng::Handle<ShakeTo> ShakeTo::create(float duration, const eng::Vec2& strength) {
    eng::Handle<ShakeTo> action = eng::makeObject<ShakeTo>();
    if (!action->initWithDuration(duration, strength)) return nullptr;
    return action;
}

bool ShakeTo::initWithDuration(float duration, const eng::Vec2& shakeStrength) {
    if (!std::isfinite(duration) || !std::isfinite(shakeStrength.x) || !std::isfinite(shakeStrength.y))
        return false;
    duration_ = duration < 0.0f ? 0.0f : duration;
    strength = shakeStrength;
    return true;
}

void ShakeTo::start(eng::Node* target) {
    eng::TimedAction::start(target);
    if (target) startPosition = target->getPosition();
}

void ShakeTo::stop() {
    // The position is restored while target_ is still at hand, before the base class ends the
    // action.
    if (target_) target_->setPosition(startPosition);
    eng::TimedAction::stop();
}

void ShakeTo::update(float t) {
    if (!target_) return;
    // The engine calls stop() only for an early end; a finished shake settles here instead.
    if (t >= 1.0f) {
        target_->setPosition(startPosition);
        return;
    }
    const float dx = rangedRand(-strength.x, strength.x);
    const float dy = rangedRand(-strength.y, strength.y);
    // Offsets are added to the start position, not the current one, so the shake cannot wander
    // off.
    target_->setPosition(startPosition + eng::Vec2(dx, dy));
}

eng::Handle<eng::Action> ShakeTo::clone() const { return create(duration_, strength); }

}  // namespace KALVENTRIS
