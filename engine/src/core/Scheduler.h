// The schedules of every node: update calls every frame, and calls once after a delay.
// Engine-internal: nodes reach it through Node::scheduleUpdate and its kin.
#pragma once

#include <functional>
#include <string>

#include "core/NodeCallList.h"

namespace eng {

class Node;

class Scheduler {
public:
    // Calls target->update(dt) every frame; a second call adds nothing.
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    // Calls fn once, with the time passed, when `delay` seconds have passed; replaces the
    // target's call of the same key.
    void scheduleOnce(Node* target, std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(Node* target, const std::string& key);
    // Drops every schedule of the target, update and once-calls alike.
    void unscheduleAll(Node* target);
    // Runs the schedules of the nodes that are not paused.
    void step(float dt);
    // Drops every schedule (the engine shuts down).
    void clear();

private:
    struct Entry {
        Node* target;
        bool isUpdate;
        std::string key;
        std::function<void(float)> fn;
        float delay = 0.0f;
        float elapsed = 0.0f;
        bool alive = true;
    };
    NodeCallList<Entry> list_;
};

}  // namespace eng
