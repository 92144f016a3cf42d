// Engine-internal: the automation dump, the engine's state as one line of JSON.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace eng {

class Engine;

// frame, time, view, settings, drawCalls, the log, notifications and sounds since the previous
// dump (taking them drains them), and the running scene's node tree (null without a scene).
nlohmann::json buildDump(Engine& engine);

// One line, invalid UTF-8 replaced rather than thrown on.
std::string formatDump(const nlohmann::json& dump);

}  // namespace eng
