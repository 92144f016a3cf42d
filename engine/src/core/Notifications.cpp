// Synchronous delivery that survives handlers which change the observer list or destroy the
// poster: each post works on copies (of the object and of the handlers) and re-checks, before
// every call, that the entry is still registered.

#include "eng/Notifications.h"

#include <algorithm>

namespace eng {
namespace {

// The automation dump drains this list; without it a long run keeps only the latest posts.
constexpr size_t kMaxKeptPosts = 4096;

}  // namespace

void Notifications::addObserver(const void* observer, const std::string& name, NoteHandler handler) {
    if (!handler) return;
    entries_.push_back(Entry{nextId_++, observer, name, std::move(handler)});
}

void Notifications::removeObserver(const void* observer, const std::string& name) {
    std::erase_if(entries_, [&](const Entry& e) { return e.observer == observer && e.name == name; });
}

void Notifications::removeAllObservers(const void* observer) {
    std::erase_if(entries_, [&](const Entry& e) { return e.observer == observer; });
}

void Notifications::post(const std::string& name, const NoteObject& object) {
    // Both may live in an object that a handler destroys.
    const std::string noteName = name;
    const NoteObject noteObject = object;

    if (posted_.size() >= kMaxKeptPosts) {
        posted_.erase(posted_.begin(), posted_.begin() + kMaxKeptPosts / 2);
    }
    posted_.push_back(Posted{noteName, noteObject});

    struct Target { unsigned id; NoteHandler handler; };
    std::vector<Target> targets;
    for (const Entry& e : entries_) {
        if (e.name == noteName) targets.push_back(Target{e.id, e.handler});
    }
    for (const Target& t : targets) {
        bool stillRegistered = std::any_of(entries_.begin(), entries_.end(),
                                           [&](const Entry& e) { return e.id == t.id; });
        if (stillRegistered) t.handler(noteObject);
    }
}

int Notifications::observerCount(const std::string& name) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const Entry& e) { return e.name == name; }));
}

std::vector<Notifications::Posted> Notifications::takePosted() {
    std::vector<Posted> taken;
    taken.swap(posted_);
    return taken;
}

}  // namespace eng
