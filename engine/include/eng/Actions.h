// The engine's concrete actions and ease curves.
//
// Every factory returns a Handle<Action> (or the concrete type) ready for Node::runAction.
// Positions are in the target's parent space, angles in degrees (clockwise), durations in seconds.
#pragma once

#include <functional>
#include <vector>

#include "eng/Action.h"
#include "eng/Types.h"

namespace eng {

// ---- ease curves ---------------------------------------------------------------------------
// The whole table of curves in one place; `param` is the rate (In/Out) or the period (Elastic).
enum class EaseKind { Linear, In, Out, InOut, ElasticIn, ElasticOut, BounceOut };
float ease(EaseKind kind, float t, float param);

// ---- movement ------------------------------------------------------------------------------
class MoveTo : public TimedAction {
public:
    static Handle<MoveTo> create(float duration, const Vec2& target);
    MoveTo(float duration, const Vec2& target);
    void start(Node* target) override;
    void update(float t) override;
    Handle<Action> clone() const override;

protected:
    Vec2 end_, start_;
};

class MoveBy : public TimedAction {
public:
    static Handle<MoveBy> create(float duration, const Vec2& delta);
    MoveBy(float duration, const Vec2& delta);
    void start(Node* target) override;
    void update(float t) override;
    Handle<Action> clone() const override;

protected:
    Vec2 delta_, start_;
};

// Parabolic hops: `jumps` arcs of `height` while moving to / by the given point.
class JumpTo : public TimedAction {
public:
    static Handle<JumpTo> create(float duration, const Vec2& target, float height, int jumps);
    JumpTo(float duration, const Vec2& target, float height, int jumps);
    void start(Node* target) override;
    void update(float t) override;
    Handle<Action> clone() const override;

protected:
    Vec2 end_, start_;
    float height_;
    int jumps_;
};

class JumpBy : public TimedAction {
public:
    static Handle<JumpBy> create(float duration, const Vec2& delta, float height, int jumps);
    JumpBy(float duration, const Vec2& delta, float height, int jumps);
    void start(Node* target) override;
    void update(float t) override;
    Handle<Action> clone() const override;

protected:
    Vec2 delta_, start_;
    float height_;
    int jumps_;
};

// ---- scale and rotation --------------------------------------------------------------------
class ScaleTo : public TimedAction {
public:
    static Handle<ScaleTo> create(float duration, float scale);
    static Handle<ScaleTo> create(float duration, float sx, float sy);
    ScaleTo(float duration, float sx, float sy);
    void start(Node* target) override;
    void update(float t) override;
    Handle<Action> clone() const override;

protected:
    float endX_, endY_, startX_ = 1, startY_ = 1;
};

class ScaleBy : public TimedAction {
public:
    static Handle<ScaleBy> create(float duration, float sx, float sy);
    ScaleBy(float duration, float sx, float sy);
    void start(Node* target) override;
    void update(float t) override;
    Handle<Action> clone() const override;

protected:
    float byX_, byY_, startX_ = 1, startY_ = 1;
};

// Turns to an absolute angle the short way round (the difference is brought into [-180, 180]).
class RotateTo : public TimedAction {
public:
    static Handle<RotateTo> create(float duration, float angle);
    RotateTo(float duration, float angle);
    void start(Node* target) override;
    void update(float t) override;
    Handle<Action> clone() const override;

protected:
    float dstAngle_, startAngle_ = 0, diffAngle_ = 0;
};

class RotateBy : public TimedAction {
public:
    static Handle<RotateBy> create(float duration, float delta);
    RotateBy(float duration, float delta);
    void start(Node* target) override;
    void update(float t) override;
    Handle<Action> clone() const override;

protected:
    float delta_, startAngle_ = 0;
};

// ---- look ----------------------------------------------------------------------------------
class FadeTo : public TimedAction {
public:
    static Handle<FadeTo> create(float duration, uint8_t opacity);
    FadeTo(float duration, uint8_t opacity);
    void start(Node* target) override;
    void update(float t) override;
    Handle<Action> clone() const override;

protected:
    uint8_t end_, start_ = 255;
};

class TintTo : public TimedAction {
public:
    static Handle<TintTo> create(float duration, const Color3& color);
    TintTo(float duration, const Color3& color);
    void start(Node* target) override;
    void update(float t) override;
    Handle<Action> clone() const override;

protected:
    Color3 end_, start_;
};

// ---- timing and composition ----------------------------------------------------------------
class Delay : public TimedAction {
public:
    static Handle<Delay> create(float duration);
    explicit Delay(float duration) : TimedAction(duration) {}
    Handle<Action> clone() const override;
};

// Calls a function once. The function may remove the target (or stop this very action).
class Call : public InstantAction {
public:
    static Handle<Call> create(std::function<void()> fn);
    explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}
    void update(float t) override;
    Handle<Action> clone() const override;

private:
    std::function<void()> fn_;
};

// Runs its actions one after another; time left over by one is handed to the next in the same
// step, so instant actions that follow a finished one run at once.
class Sequence : public Action {
public:
    static Handle<Sequence> create(std::vector<Handle<Action>> actions);
    explicit Sequence(std::vector<Handle<Action>> actions);
    void start(Node* target) override;
    bool step(float dt) override;
    void stop() override;
    Handle<Action> clone() const override;
    float getDuration() const override;

private:
    std::vector<Handle<Action>> actions_;
    size_t current_ = 0;
    bool started_ = false;
};

// Runs its actions at the same time; finishes when the last of them has.
class Together : public Action {
public:
    static Handle<Together> create(std::vector<Handle<Action>> actions);
    explicit Together(std::vector<Handle<Action>> actions);
    void start(Node* target) override;
    bool step(float dt) override;
    void stop() override;
    Handle<Action> clone() const override;
    float getDuration() const override;

private:
    std::vector<Handle<Action>> actions_;
    std::vector<bool> finished_;
};

// Runs its action again and again, without end.
class RepeatForever : public Action {
public:
    static Handle<RepeatForever> create(const Handle<Action>& action);
    explicit RepeatForever(const Handle<Action>& action);
    void start(Node* target) override;
    bool step(float dt) override;
    void stop() override;
    Handle<Action> clone() const override;
    float getDuration() const override;

private:
    Handle<Action> inner_;
};

// Wraps a timed action and maps its progress through an ease curve.
class Ease : public TimedAction {
public:
    static Handle<Ease> create(const Handle<TimedAction>& inner, EaseKind kind, float param);
    Ease(const Handle<TimedAction>& inner, EaseKind kind, float param);
    void start(Node* target) override;
    void update(float t) override;
    void stop() override;
    Handle<Action> clone() const override;

private:
    Handle<TimedAction> inner_;
    EaseKind kind_;
    float param_;
};

// Shorthands for the curves the game uses.
Handle<Ease> easeIn(const Handle<TimedAction>& a, float rate);
Handle<Ease> easeOut(const Handle<TimedAction>& a, float rate);
Handle<Ease> elasticIn(const Handle<TimedAction>& a, float period);
Handle<Ease> elasticOut(const Handle<TimedAction>& a, float period);
Handle<Ease> bounceOut(const Handle<TimedAction>& a);

}  // namespace eng
