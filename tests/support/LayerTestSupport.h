// Helpers of the screen and widget tests: a fresh engine over the small picture set in
// tests/fixtures/flow (no string table, so every text is its key), game time in frames, touches,
// and readers of the log, the notifications and the sounds.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "StringManager.h"
#include "eng/Engine.h"
#include "eng/Input.h"
#include "eng/Log.h"

namespace flowtest {

constexpr float kFrame = 1.0f / 60.0f;

// 320 x 480 makes the visible area the design area; 360 x 640 moves the visible origin to x = 25.
inline eng::Engine& startEngine(int frameWidth = 320, int frameHeight = 480) {
    eng::TestOptions options;
    options.resourceRoot = std::string(ISOPATH_TEST_FIXTURES) + "/flow";
    options.frameWidth = frameWidth;
    options.frameHeight = frameHeight;
    eng::Engine& engine = eng::Engine::createForTests(options);
    engine.files().setSearchPaths({"res/SD"});
    eng::setLogToStderr(false);
    eng::clearLog();
    StringManager::getInstance()->initManager();
    engine.notifications().takePosted();
    engine.audio().clearRecords();
    return engine;
}

// Runs whole frames until `seconds` of game time have passed.
inline void run(float seconds) {
    int frames = static_cast<int>(std::ceil(seconds / kFrame - 1e-3f));
    for (int i = 0; i < frames; ++i) eng::Engine::get().advance(kFrame);
}

inline void frames(int n) {
    for (int i = 0; i < n; ++i) eng::Engine::get().advance(kFrame);
}

inline eng::Touch touchAt(eng::Vec2 p) { return eng::Touch{p, p}; }

inline int countLog(const std::string& line) {
    const auto& lines = eng::logHistory();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// Names posted since the last call.
inline std::vector<std::string> takePostedNames() {
    std::vector<std::string> names;
    for (const auto& p : eng::Engine::get().notifications().takePosted()) names.push_back(p.name);
    return names;
}

inline int soundsStarted(const std::string& path) {
    const auto& voices = eng::Engine::get().audio().voices();
    return static_cast<int>(std::count_if(voices.begin(), voices.end(),
                                          [&](const auto& v) { return v.path == path; }));
}

}  // namespace flowtest
