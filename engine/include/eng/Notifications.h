// The notification centre: named notifications with an optional integer or string object,
// delivered synchronously inside post(). Observers may add or remove observers (themselves
// included) during a delivery, and the poster may be destroyed by a handler: a delivery works on
// a snapshot of the observer list and skips entries removed meanwhile.
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace eng {

// The object a notification carries: nothing, an integer (a level, a tutorial step) or a text.
using NoteObject = std::variant<std::monostate, int, std::string>;

inline bool hasInt(const NoteObject& o) { return std::holds_alternative<int>(o); }
inline bool hasString(const NoteObject& o) { return std::holds_alternative<std::string>(o); }

using NoteHandler = std::function<void(const NoteObject&)>;

class Notifications {
public:
    // Registers `handler` for `name` on behalf of `observer` (any address that identifies it).
    void addObserver(const void* observer, const std::string& name, NoteHandler handler);
    void removeObserver(const void* observer, const std::string& name);
    void removeAllObservers(const void* observer);
    void post(const std::string& name, const NoteObject& object = {});
    int observerCount(const std::string& name) const;

    // Every notification posted since the last call (the automation dump drains them).
    struct Posted { std::string name; NoteObject object; };
    std::vector<Posted> takePosted();

private:
    struct Entry { unsigned id; const void* observer; std::string name; NoteHandler handler; };
    std::vector<Entry> entries_;
    std::vector<Posted> posted_;
    unsigned nextId_ = 1;
};

}  // namespace eng
