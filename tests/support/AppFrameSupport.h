// Helpers shared by the tests of the application frame: a fresh engine over a fixture resource
// root, and readers of the log and the voice records.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "eng/Engine.h"
#include "eng/Log.h"

namespace appframe {

// Fixture resource roots under tests/fixtures/game/: "full" has string tables and sounds,
// "broken" a malformed string table, "empty" nothing.
inline eng::Engine& startEngine(const std::string& fixture = "full") {
    eng::TestOptions options;
    options.resourceRoot = std::string(ISOPATH_TEST_FIXTURES) + "/game/" + fixture;
    eng::Engine& engine = eng::Engine::createForTests(options);
    eng::setLogToStderr(false);
    eng::clearLog();
    return engine;
}

inline int countLog(const std::string& line) {
    const auto& lines = eng::logHistory();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

inline bool logMentions(const std::string& part) {
    const auto& lines = eng::logHistory();
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
}

inline std::vector<eng::Audio::Voice> voicesOf(const std::string& path) {
    std::vector<eng::Audio::Voice> found;
    for (const auto& v : eng::Engine::get().audio().voices()) {
        if (v.path == path) found.push_back(v);
    }
    return found;
}

inline int postedCount(std::vector<eng::Notifications::Posted>& posted, const std::string& name) {
    return static_cast<int>(std::count_if(posted.begin(), posted.end(),
                                          [&](const auto& p) { return p.name == name; }));
}

}  // namespace appframe
