// Timed actions: the base classes.
//
// An action runs on one node (its target). start(target) is called when the action is run;
// from the next frame on step(dt) advances it by the elapsed time and tells whether it has
// finished. A timed action maps its elapsed time to a progress t in [0, 1] and calls update(t);
// it finishes when the elapsed time reaches its duration, with a last update(1). A zero-length
// action therefore applies its end state on its first step. An instant action does its work in
// update(1) on its first step.
//
// Actions do not own their target. The engine forgets every action of a node when the node is
// removed with clean-up or destroyed, so an action never touches a node that is gone.
#pragma once

#include "eng/Object.h"

namespace eng {

class Node;

class Action : public Object {
public:
    // Called when the action is run on `target`. Overrides call the base first.
    virtual void start(Node* target) { target_ = target; }
    // Advances by dt seconds; returns true when finished (the engine then drops the action).
    virtual bool step(float dt) = 0;
    // Called when the action is stopped before it has finished (not when it finishes).
    virtual void stop() {}
    // Progress hook, t in [0, 1].
    virtual void update(float t) { (void)t; }
    // A fresh action with the same parameters, not started.
    virtual Handle<Action> clone() const = 0;
    // Total duration in seconds (0 for instant actions, a very large value for endless ones).
    virtual float getDuration() const { return 0.0f; }

    Node* getTarget() const { return target_; }
    // Seconds carried past the end by the last step (used by composite actions).
    float getOvershoot() const { return overshoot_; }

protected:
    Node* target_ = nullptr;
    float overshoot_ = 0.0f;
};

// An action with a duration; derived classes override update(t).
class TimedAction : public Action {
public:
    explicit TimedAction(float duration) : duration_(duration < 0.0f ? 0.0f : duration) {}
    void start(Node* target) override;
    bool step(float dt) override;
    float getDuration() const override { return duration_; }
    float getElapsed() const { return elapsed_; }
    bool isDone() const { return done_; }

protected:
    float duration_;
    float elapsed_ = 0.0f;
    bool done_ = false;
};

// An action without duration; does its work once, in update(1), on its first step.
class InstantAction : public Action {
public:
    bool step(float dt) override;
};

}  // namespace eng
