// The concrete actions and the table of ease curves.

#include "eng/Actions.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <numbers>

#include "eng/Log.h"
#include "eng/Node.h"

namespace eng {
namespace {

// Changes a node's position, scale, rotation, opacity or colour over time, and combines such
// changes in order, side by side, endlessly or along a curve. A timed action notes the node's
// state in start(), and update(t) then works out the value from that state and the progress t, so
// steps do not pile up rounding errors. The composites drive their children through start(),
// step() and stop(). step() answers true once the action is done, and getOvershoot() then tells
// how much of the step was not used, which Sequence and RepeatForever pass on so that no time is
// lost between children. start() has to come before step(), and clone() gives an action with the
// same settings and children of its own.
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// A repeated action that keeps finishing within one step is cut off after this many rounds.
constexpr int kMaxRepeatsPerStep = 10000;

// At t = 1 the end itself: a + (b - a) can miss b by a rounding step, and a move must end
// exactly where it was sent.
Vec2 lerp(Vec2 a, Vec2 b, float t) { return t == 1.0f ? b : a + (b - a) * t; }
float lerp(float a, float b, float t) { return t == 1.0f ? b : a + (b - a) * t; }

// Rounds instead of cutting off: 0 to 255 at t = 0.5 gives 127.5 and so 128. The clamp is needed
// because an elastic curve can push t past 1: 200 to 250 at t = 1.2 gives 260, and casting a float
// outside the byte's range is undefined.
uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    float v = std::round(lerp(static_cast<float>(a), static_cast<float>(b), t));
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f));
}

// One hop of height 1 over a phase in [0, 1).
float hop(float t, int jumps) {
    // The fraction restarts at 0 for each jump. With 2 jumps, t = 0.25 gives phase 0.5 and the
    // full height 4 * 0.5 * 0.5 = 1, while t = 0.5 gives phase 0 and is back on the ground.
    float frac = std::fmod(t * static_cast<float>(jumps), 1.0f);
    return 4.0f * frac * (1.0f - frac);
}

// The composites call their children without a null check, so nulls have to be gone before the
// list is stored. `owner` is only used in the log line.
std::vector<Handle<Action>> withoutNulls(std::vector<Handle<Action>> actions, const char* owner) {
    size_t before = actions.size();
    std::erase_if(actions, [](const Handle<Action>& a) { return !a; });
    if (actions.size() != before) log("%s: null actions were left out", owner);
    return actions;
}

// Children hold the progress of their run, so a cloned composite needs its own; sharing them would
// let two runs overwrite each other. Expects a list without nulls.
std::vector<Handle<Action>> cloneAll(const std::vector<Handle<Action>>& actions) {
    std::vector<Handle<Action>> copies;
    copies.reserve(actions.size());
    for (const Handle<Action>& a : actions) copies.push_back(a->clone());
    return copies;
}

// Four parabolas of the same steepness, each shifted to its own low point. kStrength is kSpan
// squared, so the pieces meet at height 1: at t = 1 / 2.75 the first gives 1, and the second gives
// 0.25 + 0.75 = 1. The low points rise from 0 through 0.75 and 0.9375 to 0.984375, which makes
// each bounce smaller. Changing one constant alone breaks the joins.
float bounceOutCurve(float t) {
    constexpr float kStrength = 7.5625f;
    constexpr float kSpan = 2.75f;
    if (t < 1.0f / kSpan) return kStrength * t * t;
    if (t < 2.0f / kSpan) {
        t -= 1.5f / kSpan;
        return kStrength * t * t + 0.75f;
    }
    if (t < 2.5f / kSpan) {
        t -= 2.25f / kSpan;
        return kStrength * t * t + 0.9375f;
    }
    t -= 2.625f / kSpan;
    return kStrength * t * t + 0.984375f;
}

}  // namespace

// ---- ease curves ---------------------------------------------------------------------------

float ease(EaseKind kind, float t, float param) {
    // t is the linear progress. The result may leave [0, 1] for the elastic kinds, so an eased
    // action must cope with that. `param` is the exponent for In, Out and InOut and the period for
    // the elastic kinds; it divides in Out and in the elastic kinds, so it must not be 0 there.
    switch (kind) {
        case EaseKind::Linear:
            return t;
        case EaseKind::In:
            return std::pow(t, param);
        case EaseKind::Out:
            return std::pow(t, 1.0f / param);
        case EaseKind::InOut:
            // Two mirrored halves that meet at 0.5. With param 2, t = 0.25 gives 0.5 * 0.25 =
            // 0.125 and t = 0.75 gives 1 - 0.125 = 0.875.
            return t < 0.5f ? 0.5f * std::pow(2.0f * t, param)
                            : 1.0f - 0.5f * std::pow(2.0f - 2.0f * t, param);
        case EaseKind::ElasticIn: {
            // The formula leaves about a thousandth at the far end, since 2^-10 is not 0, so both
            // ends are answered exactly.
            if (t == 0.0f || t == 1.0f) return t;
            // A quarter period of shift puts the sine at its extreme where u = 0, so the swing
            // grows into exactly the height 1 at the end.
            float s = param / 4.0f;
            float u = t - 1.0f;
            return -std::pow(2.0f, 10.0f * u) * std::sin((u - s) * kTwoPi / param);
        }
        case EaseKind::ElasticOut: {
            if (t == 0.0f || t == 1.0f) return t;
            float s = param / 4.0f;
            // The same quarter-period shift makes the sine -1 at t = 0, which the added 1 lifts to
            // 0; from there the swing dies away around 1.
            return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / param) + 1.0f;
        }
        case EaseKind::BounceOut:
            return bounceOutCurve(t);
    }
    // Reached only by a value outside the enum, which then acts as Linear.
    return t;
}

// ---- movement ------------------------------------------------------------------------------

Handle<MoveTo> MoveTo::create(float duration, const Vec2& target) {
    return makeObject<MoveTo>(duration, target);
}
MoveTo::MoveTo(float duration, const Vec2& target) : TimedAction(duration), end_(target) {}
// The start position is read here and not at creation, so a move placed later in a Sequence sets
// out from where the earlier children left the node.
void MoveTo::start(Node* target) {
    TimedAction::start(target);
    if (target) start_ = target->getPosition();
}
void MoveTo::update(float t) {
    if (target_) target_->setPosition(lerp(start_, end_, t));
}
Handle<Action> MoveTo::clone() const { return create(duration_, end_); }

Handle<MoveBy> MoveBy::create(float duration, const Vec2& delta) {
    return makeObject<MoveBy>(duration, delta);
}
MoveBy::MoveBy(float duration, const Vec2& delta) : TimedAction(duration), delta_(delta) {}
void MoveBy::start(Node* target) {
    TimedAction::start(target);
    if (target) start_ = target->getPosition();
}
void MoveBy::update(float t) {
    // Writes an absolute position, so when two movers run on the same node at once, the one
    // updated last decides.
    if (target_) target_->setPosition(start_ + delta_ * t);
}
Handle<Action> MoveBy::clone() const { return create(duration_, delta_); }

Handle<JumpTo> JumpTo::create(float duration, const Vec2& target, float height, int jumps) {
    return makeObject<JumpTo>(duration, target, height, jumps);
}
JumpTo::JumpTo(float duration, const Vec2& target, float height, int jumps)
    : TimedAction(duration), end_(target), height_(height), jumps_(jumps) {}
void JumpTo::start(Node* target) {
    TimedAction::start(target);
    if (target) start_ = target->getPosition();
}
void JumpTo::update(float t) {
    if (!target_) return;
    // Lands exactly on the target. It also holds the node there when an easing curve sends t above
    // 1, where the hop would otherwise begin again.
    if (t >= 1.0f) {
        target_->setPosition(end_);
        return;
    }
    // The hop is added to the straight path: with height 50 and 2 jumps, t = 0.25 is a quarter of
    // the way along and 50 up.
    target_->setPosition(lerp(start_, end_, t) + Vec2(0.0f, height_ * hop(t, jumps_)));
}
Handle<Action> JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }

Handle<JumpBy> JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return makeObject<JumpBy>(duration, delta, height, jumps);
}
JumpBy::JumpBy(float duration, const Vec2& delta, float height, int jumps)
    : TimedAction(duration), delta_(delta), height_(height), jumps_(jumps) {}
void JumpBy::start(Node* target) {
    TimedAction::start(target);
    if (target) start_ = target->getPosition();
}
void JumpBy::update(float t) {
    if (!target_) return;
    if (t >= 1.0f) {
        target_->setPosition(start_ + delta_);
        return;
    }
    target_->setPosition(start_ + delta_ * t + Vec2(0.0f, height_ * hop(t, jumps_)));
}
Handle<Action> JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }

// ---- scale and rotation --------------------------------------------------------------------

Handle<ScaleTo> ScaleTo::create(float duration, float scale) {
    return makeObject<ScaleTo>(duration, scale, scale);
}
Handle<ScaleTo> ScaleTo::create(float duration, float sx, float sy) {
    return makeObject<ScaleTo>(duration, sx, sy);
}
ScaleTo::ScaleTo(float duration, float sx, float sy) : TimedAction(duration), endX_(sx), endY_(sy) {}
void ScaleTo::start(Node* target) {
    TimedAction::start(target);
    if (!target) return;
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}
Handle<Action> ScaleTo::clone() const { return create(duration_, endX_, endY_); }

Handle<ScaleBy> ScaleBy::create(float duration, float sx, float sy) {
    return makeObject<ScaleBy>(duration, sx, sy);
}
ScaleBy::ScaleBy(float duration, float sx, float sy) : TimedAction(duration), byX_(sx), byY_(sy) {}
void ScaleBy::start(Node* target) {
    TimedAction::start(target);
    if (!target) return;
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleBy::update(float t) {
    // The factors apply to the scale found at start: 2 by 1.5 ends at 3. Starting the action again
    // multiplies again, so a repeat goes on to 4.5.
    if (target_) target_->setScale(lerp(startX_, startX_ * byX_, t), lerp(startY_, startY_ * byY_, t));
}
Handle<Action> ScaleBy::clone() const { return create(duration_, byX_, byY_); }

Handle<RotateTo> RotateTo::create(float duration, float angle) {
    return makeObject<RotateTo>(duration, angle);
}
RotateTo::RotateTo(float duration, float angle) : TimedAction(duration), dstAngle_(angle) {}
void RotateTo::start(Node* target) {
    TimedAction::start(target);
    if (!target) return;
    // Drops whole turns and keeps the sign, so the result lies between -360 and 360.
    startAngle_ = std::fmod(target->getRotation(), 360.0f);
    diffAngle_ = dstAngle_ - startAngle_;
    // Picks the shorter way round. From 350 to 10 the difference is -340, which becomes +20, so
    // the node ends at 370, the same direction as 10. Only one turn is corrected, so a target
    // angle beyond one full turn can still leave a longer way.
    if (diffAngle_ > 180.0f) diffAngle_ -= 360.0f;
    if (diffAngle_ < -180.0f) diffAngle_ += 360.0f;
}
void RotateTo::update(float t) {
    if (target_) target_->setRotation(startAngle_ + diffAngle_ * t);
}
Handle<Action> RotateTo::clone() const { return create(duration_, dstAngle_); }

Handle<RotateBy> RotateBy::create(float duration, float delta) {
    return makeObject<RotateBy>(duration, delta);
}
RotateBy::RotateBy(float duration, float delta) : TimedAction(duration), delta_(delta) {}
void RotateBy::start(Node* target) {
    TimedAction::start(target);
    // Unlike RotateTo, whole turns are kept, so a delta of 720 really spins the node twice.
    if (target) startAngle_ = target->getRotation();
}
void RotateBy::update(float t) {
    if (target_) target_->setRotation(startAngle_ + delta_ * t);
}
Handle<Action> RotateBy::clone() const { return create(duration_, delta_); }

// ---- look ----------------------------------------------------------------------------------

Handle<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return makeObject<FadeTo>(duration, opacity);
}
FadeTo::FadeTo(float duration, uint8_t opacity) : TimedAction(duration), end_(opacity) {}
void FadeTo::start(Node* target) {
    TimedAction::start(target);
    if (target) start_ = target->getOpacity();
}
void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(start_, end_, t));
}
Handle<Action> FadeTo::clone() const { return create(duration_, end_); }

Handle<TintTo> TintTo::create(float duration, const Color3& color) {
    return makeObject<TintTo>(duration, color);
}
TintTo::TintTo(float duration, const Color3& color) : TimedAction(duration), end_(color) {}
void TintTo::start(Node* target) {
    TimedAction::start(target);
    if (target) start_ = target->getColor();
}
void TintTo::update(float t) {
    if (!target_) return;
    // Each colour channel is blended, rounded and clamped on its own.
    target_->setColor(Color3{lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t),
                             lerpByte(start_.b, end_.b, t)});
}
Handle<Action> TintTo::clone() const { return create(duration_, end_); }

// ---- timing and composition ----------------------------------------------------------------

Handle<Delay> Delay::create(float duration) { return makeObject<Delay>(duration); }
Handle<Action> Delay::clone() const { return create(duration_); }

Handle<Call> Call::create(std::function<void()> fn) { return makeObject<Call>(std::move(fn)); }
void Call::update(float t) {
    (void)t;
    // A copy: the function may end this action's life (by removing its node).
    std::function<void()> fn = fn_;
    // An empty std::function would throw when called, so it is skipped.
    if (fn) fn();
}
// The clone copies the function with its captures; whatever was captured by pointer or reference
// is shared by both.
Handle<Action> Call::clone() const { return create(fn_); }

// A composite's stop() clears its target; a child that stopped its parent mid-step is seen by
// that, and the parent then goes no further.

Handle<Sequence> Sequence::create(std::vector<Handle<Action>> actions) {
    return makeObject<Sequence>(std::move(actions));
}
Sequence::Sequence(std::vector<Handle<Action>> actions)
    : actions_(withoutNulls(std::move(actions), "Sequence")) {}
// Resets all progress, so a finished sequence can be started again, as RepeatForever does. Only
// the first child starts here; the others wait for their turn in step().
void Sequence::start(Node* target) {
    Action::start(target);
    overshoot_ = 0.0f;
    current_ = 0;
    started_ = true;
    if (!actions_.empty()) actions_[0]->start(target);
}
// Runs as many children as fit into dt. If the current child needs 0.3 of a 0.4 second step, the
// next one starts at once and gets the remaining 0.1. An empty sequence finishes immediately and
// leaves all of dt over.
bool Sequence::step(float dt) {
    if (!started_ || !target_) return true;
    float remaining = dt;
    while (current_ < actions_.size()) {
        Handle<Action> child = actions_[current_];
        // current_ stays put, so the next step continues with the same child.
        if (!child->step(remaining)) return false;
        if (!started_) return true;  // stopped by the child
        remaining = child->getOvershoot();
        // The next child is started only now, after the one before has made its last change,
        // because start() reads the node's state.
        if (++current_ < actions_.size()) actions_[current_]->start(target_);
    }
    // From here on step() answers true at once and stop() does nothing, until the next start().
    started_ = false;
    overshoot_ = remaining;
    return true;
}
// Only the current child needs stopping: those before it are done and those after it were never
// started. The flag is cleared first, so a step() in progress notices the stop, and a nested
// stop() returns at once.
void Sequence::stop() {
    if (!started_) return;
    started_ = false;
    if (current_ < actions_.size()) actions_[current_]->stop();
}
Handle<Action> Sequence::clone() const { return create(cloneAll(actions_)); }
float Sequence::getDuration() const {
    float total = 0.0f;
    for (const Handle<Action>& a : actions_) total += a->getDuration();
    return total;
}

Handle<Together> Together::create(std::vector<Handle<Action>> actions) {
    return makeObject<Together>(std::move(actions));
}
// finished_ takes its size from the member actions_, since the parameter has been moved from by
// then. That needs actions_ to be declared before finished_ in the class.
Together::Together(std::vector<Handle<Action>> actions)
    : actions_(withoutNulls(std::move(actions), "Together")), finished_(actions_.size(), false) {}
void Together::start(Node* target) {
    Action::start(target);
    overshoot_ = 0.0f;
    finished_.assign(actions_.size(), false);
    for (const Handle<Action>& a : actions_) a->start(target);
}
// Each unfinished child gets the whole dt, because they run side by side. With a step of 0.5,
// children that leave 0.1 and 0.3 over give an overshoot of 0.1. Children that finished in earlier
// steps do not count.
bool Together::step(float dt) {
    if (!target_) return true;
    bool allDone = true;
    float overshoot = dt;  // the last to finish leaves the least time over
    for (size_t i = 0; i < actions_.size(); ++i) {
        // A finished child must not be stepped again, or its last change would be applied a second
        // time.
        if (finished_[i]) continue;
        Handle<Action> child = actions_[i];
        if (child->step(dt)) {
            finished_[i] = true;
            overshoot = std::min(overshoot, child->getOvershoot());
        } else {
            allDone = false;
        }
        if (!target_) return true;  // stopped by the child
    }
    if (allDone) overshoot_ = std::max(0.0f, overshoot);
    return allDone;
}
// The target is cleared and each child marked finished before that child's stop() runs, so a
// nested call cannot stop a child twice and a step() in progress sees that it has to leave.
void Together::stop() {
    if (!target_) return;
    target_ = nullptr;
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) {
            finished_[i] = true;
            actions_[i]->stop();
        }
    }
}
Handle<Action> Together::clone() const { return create(cloneAll(actions_)); }
float Together::getDuration() const {
    float longest = 0.0f;
    for (const Handle<Action>& a : actions_) longest = std::max(longest, a->getDuration());
    return longest;
}

// A null result may be passed on to Sequence or Together, which drop it with a log line.
Handle<RepeatForever> RepeatForever::create(const Handle<Action>& action) {
    if (!action) {
        log("RepeatForever: the action is null");
        return nullptr;
    }
    return makeObject<RepeatForever>(action);
}
RepeatForever::RepeatForever(const Handle<Action>& action) : inner_(action) {
    assert(inner_ && "RepeatForever needs an action; use RepeatForever::create, which checks");
}
void RepeatForever::start(Node* target) {
    Action::start(target);
    inner_->start(target);
}
// Finishes only when stopped. With an inner action of 0.25 seconds and a step of 0.6, the first
// round leaves 0.35, the second 0.1, and the third uses that up and stays unfinished.
bool RepeatForever::step(float dt) {
    if (!target_) return true;
    // A zero-length inner action runs once per step, or it would repeat without end.
    bool instantInner = inner_->getDuration() <= 0.0f;
    float remaining = dt;
    for (int round = 0; round < kMaxRepeatsPerStep; ++round) {
        if (!inner_->step(remaining)) return false;
        if (!target_) return true;  // stopped by the inner action
        // Read before the restart, because start() can reset the overshoot to 0, as it does in
        // Sequence and Together.
        remaining = inner_->getOvershoot();
        inner_->start(target_);
        // The inner action has already been restarted, so the next step begins a new round.
        if (instantInner || remaining <= 0.0f) return false;
    }
    // The round limit was reached; the time still left in this step is dropped.
    return false;
}
void RepeatForever::stop() {
    if (!target_) return;
    target_ = nullptr;
    inner_->stop();
}
Handle<Action> RepeatForever::clone() const { return create(inner_->clone()); }
// Never ends by itself, so it reports the largest float. Together then reports the same for the
// whole group.
float RepeatForever::getDuration() const { return std::numeric_limits<float>::max(); }

Handle<Ease> Ease::create(const Handle<TimedAction>& inner, EaseKind kind, float param) {
    if (!inner) {
        log("Ease: the action to ease is null");
        return nullptr;
    }
    return makeObject<Ease>(inner, kind, param);
}
// Takes over the inner action's length. The initializers run before the assert in the body, so the
// null test is needed here as well.
Ease::Ease(const Handle<TimedAction>& inner, EaseKind kind, float param)
    : TimedAction(inner ? inner->getDuration() : 0.0f), inner_(inner), kind_(kind), param_(param) {
    assert(inner_ && "Ease needs an action; use Ease::create, which checks");
}
// Both are started: this action for its own clock, the inner one to note the node's state it will
// change from.
void Ease::start(Node* target) {
    TimedAction::start(target);
    inner_->start(target);
}
// The inner action's step() is not used; this action's progress is bent by the curve and handed
// straight to the inner update().
void Ease::update(float t) { inner_->update(ease(kind_, t, param_)); }
void Ease::stop() { inner_->stop(); }
Handle<Action> Ease::clone() const {
    // clone() returns a plain Action handle, while create() takes a TimedAction, hence the cast.
    return create(handleCast<TimedAction>(inner_->clone()), kind_, param_);
}

// A rate above 1 starts slowly and ends fast: with rate 2, half the time covers a quarter of the
// way. easeOut is the reverse curve.
Handle<Ease> easeIn(const Handle<TimedAction>& a, float rate) { return Ease::create(a, EaseKind::In, rate); }
Handle<Ease> easeOut(const Handle<TimedAction>& a, float rate) { return Ease::create(a, EaseKind::Out, rate); }
Handle<Ease> elasticIn(const Handle<TimedAction>& a, float period) {
    return Ease::create(a, EaseKind::ElasticIn, period);
}
Handle<Ease> elasticOut(const Handle<TimedAction>& a, float period) {
    return Ease::create(a, EaseKind::ElasticOut, period);
}
// The bounce curve has a fixed shape and ignores the parameter.
Handle<Ease> bounceOut(const Handle<TimedAction>& a) { return Ease::create(a, EaseKind::BounceOut, 0.0f); }

}  // namespace eng
