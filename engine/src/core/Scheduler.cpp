/*
 * Keeps frame updates and delayed one-time calls in one list, told apart by isUpdate, and runs
 * both from step. Stopping an entry marks it dead, then asks for a sweep, which does nothing
 * during a pass, so the indexes step uses stay valid when a callback unschedules something.
 */
#include "core/Scheduler.h"

#include <utility>
#include <vector>

#include "eng/Node.h"

namespace eng {
namespace {

// Once-calls fire when their time is reached up to float rounding of summed frame steps.
constexpr float kTimeEpsilon = 1e-6f;

}  // namespace

void Scheduler::scheduleUpdate(Node* target) {
    if (!target) return;
    // Dead entries are passed over, so a node can be scheduled again within the pass that stopped
    // it.
    for (const Entry& e : list_.entries()) {
        if (e.alive && e.isUpdate && e.target == target) return;
    }
    list_.add(Entry{target, true, {}, {}});
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (Entry& e : list_.entries()) {
        if (e.alive && e.isUpdate && e.target == target) list_.kill(e);
    }
    list_.sweep();
}

void Scheduler::scheduleOnce(Node* target, std::function<void(float)> fn, float delay,
                             const std::string& key) {
    if (!target || !fn) return;
    unschedule(target, key);
    list_.add(Entry{target, false, key, std::move(fn), delay});
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (Entry& e : list_.entries()) {
        if (e.alive && !e.isUpdate && e.target == target && e.key == key) list_.kill(e);
    }
    list_.sweep();
}

void Scheduler::unscheduleAll(Node* target) {
    for (Entry& e : list_.entries()) {
        if (e.alive && e.target == target) list_.kill(e);
    }
    list_.sweep();
}

void Scheduler::step(float dt) {
    std::vector<Entry>& entries = list_.entries();
    list_.pass([&](size_t i) {
        if (entries[i].isUpdate) {
            entries[i].target->update(dt);
            return;
        }
        entries[i].elapsed += dt;
        // With a delay of 0.5, a sum of 0.4999995 already fires.
        if (entries[i].elapsed < entries[i].delay - kTimeEpsilon) return;
        float elapsed = entries[i].elapsed;
        // The function is moved out and its entry killed before the call, because the call may
        // grow the list or schedule the same key again.
        std::function<void(float)> fn = std::move(entries[i].fn);
        list_.kill(entries[i]);
        fn(elapsed);
    });
}

void Scheduler::clear() {
    // Destroying the functions may destroy nodes that call back, so the list is emptied first.
    std::vector<Entry> old = list_.takeAll();
}

}  // namespace eng
