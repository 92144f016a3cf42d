// The two bases of every action: timed (progress from elapsed time) and instant.

#include "eng/Action.h"

#include <algorithm>

namespace eng {
namespace {

// Float sums of frame steps land a hair short of a duration they reach exactly.
constexpr float kTimeEpsilon = 1e-6f;

}  // namespace

void TimedAction::start(Node* target) {
    Action::start(target);
    elapsed_ = 0.0f;
    done_ = false;
    overshoot_ = 0.0f;
}

bool TimedAction::step(float dt) {
    if (done_) return true;
    elapsed_ += std::max(0.0f, dt);
    float t = duration_ > 0.0f ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    if (elapsed_ >= duration_ - kTimeEpsilon) {
        done_ = true;
        overshoot_ = std::max(0.0f, elapsed_ - duration_);
        t = 1.0f;
    }
    update(t);
    return done_;
}

bool InstantAction::step(float dt) {
    overshoot_ = std::max(0.0f, dt);
    update(1.0f);
    return true;
}

}  // namespace eng
