// The running actions of every node, stepped once a frame. Engine-internal: nodes reach it
// through Node::runAction and its kin.
#pragma once

#include "core/NodeCallList.h"
#include "eng/Action.h"
#include "eng/Object.h"

namespace eng {

class Node;

class ActionRunner {
public:
    // Starts the action on the target. An action already running is refused (logged): one action
    // object keeps the state of one run.
    void add(Node* target, const Handle<Action>& action);
    // Stops one action of the target.
    void remove(Node* target, Action* action);
    // Stops every action of the target.
    void removeAll(Node* target);
    // Drops the target's actions without stopping them: the target is being destroyed, and its
    // actions must not touch it.
    void forget(Node* target);
    int runningCount(const Node* target) const;
    // Steps each action of a node that is not paused; a finished action is dropped.
    void step(float dt);
    // Stops and drops every action (the engine shuts down).
    void clear();

private:
    struct Entry {
        Node* target;
        Handle<Action> action;
        bool alive = true;
    };
    NodeCallList<Entry> list_;
};

}  // namespace eng
