/*
 * Keeps one list of target and action pairs for all nodes: add() starts an action before listing
 * it, step() advances the listed ones and drops those that finish, and the other calls take
 * entries out early. Starting, stepping or stopping an action may call back into the runner.
 * Entries are therefore marked dead before stop() runs, and a local handle keeps the action alive
 * meanwhile.
 */
#include "actions/ActionRunner.h"

#include <vector>

#include "eng/Log.h"
#include "eng/Node.h"

namespace eng {

void ActionRunner::add(Node* target, const Handle<Action>& action) {
    if (!target || !action) return;
    for (const Entry& e : list_.entries()) {
        // The target is not compared, so an action running on one node is refused for another as
        // well.
        if (e.alive && e.action == action) {
            log("Node::runAction: the action already runs; run a clone() instead");
            return;
        }
    }
    Handle<Action> keep = action;
    action->start(target);
    list_.add(Entry{target, keep});
}

void ActionRunner::remove(Node* target, Action* action) {
    for (Entry& e : list_.entries()) {
        if (!e.alive || e.target != target || e.action.get() != action) continue;
        Handle<Action> keep = e.action;
        list_.kill(e);
        keep->stop();
        break;
    }
    list_.sweep();
}

void ActionRunner::removeAll(Node* target) {
    std::vector<Handle<Action>> stopped;
    for (Entry& e : list_.entries()) {
        if (e.alive && e.target == target) {
            list_.kill(e);
            stopped.push_back(e.action);
        }
    }
    for (const Handle<Action>& a : stopped) a->stop();
    list_.sweep();
}

void ActionRunner::forget(Node* target) {
    for (Entry& e : list_.entries()) {
        if (e.alive && e.target == target) list_.kill(e);
    }
    list_.sweep();
}

int ActionRunner::runningCount(const Node* target) const {
    int count = 0;
    for (const Entry& e : list_.entries()) {
        if (e.alive && e.target == target) ++count;
    }
    return count;
}

void ActionRunner::step(float dt) {
    std::vector<Entry>& entries = list_.entries();
    list_.pass([&](size_t i) {
        Handle<Action> keepAction = entries[i].action;
        bool finished = keepAction->step(dt);
        // Indexed afresh because the step may have added entries and moved the vector's storage;
        // an action removed during its own step is no longer alive and is not killed twice.
        if (finished && entries[i].alive) list_.kill(entries[i]);
    });
}

void ActionRunner::clear() {
    // Destroying the actions may destroy nodes that call back, so the list is emptied first.
    std::vector<Entry> old = list_.takeAll();
    for (Entry& e : old) {
        if (e.alive) {
            e.alive = false;
            e.action->stop();
        }
    }
}

}  // namespace eng
