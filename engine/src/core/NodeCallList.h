// The entries a frame pass calls out for, each on behalf of a node: its running actions, its
// schedules. Engine-internal.
//
// Callbacks run from a pass may remove nodes, stop entries and add new ones. So a pass works on
// the entries present when it began, holds a handle to the node while calling out, removed entries
// are only marked dead, and dead entries are swept when no pass is running.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "eng/Node.h"

namespace eng {

// Entry has a `Node* target` and a `bool alive`.
template <typename Entry>
class NodeCallList {
public:
    // Every entry, the dead ones too (check `alive`).
    std::vector<Entry>& entries() { return entries_; }
    const std::vector<Entry>& entries() const { return entries_; }

    void add(Entry entry) { entries_.push_back(std::move(entry)); }

    // Marks the entry dead; it is dropped at the next sweep.
    void kill(Entry& entry) {
        entry.alive = false;
        dirty_ = true;
    }

    // Calls `call(i)` for each live entry of a node that is not paused, among those present when
    // the pass began. The list may grow meanwhile, so `call` re-reads its entry by index.
    template <typename Call>
    void pass(Call call) {
        ++passDepth_;
        const size_t count = entries_.size();
        for (size_t i = 0; i < count; ++i) {
            if (!entries_[i].alive || entries_[i].target->isPaused()) continue;
            Handle<Node> keepNode = holdNode(entries_[i].target);
            call(i);
        }
        --passDepth_;
        sweep();
    }

    // Drops dead entries, unless a pass is running. Destroying them may destroy nodes, which call
    // back into the list, so the old list is moved out first and destroyed last.
    void sweep() {
        if (passDepth_ > 0 || !dirty_) return;
        dirty_ = false;
        std::vector<Entry> old;
        old.swap(entries_);
        entries_.reserve(old.size());
        for (Entry& entry : old) {
            if (entry.alive) entries_.push_back(std::move(entry));
        }
    }

    // Empties the list and hands its entries to the caller, which destroys them.
    std::vector<Entry> takeAll() {
        std::vector<Entry> all;
        all.swap(entries_);
        return all;
    }

private:
    // Keeps a node alive while a callback runs, when handles own it.
    static Handle<Node> holdNode(Node* node) {
        return node && node->useCount() > 0 ? Handle<Node>(node) : Handle<Node>();
    }

    std::vector<Entry> entries_;
    int passDepth_ = 0;  // > 0 while a pass calls out
    bool dirty_ = false;
};

}  // namespace eng
