// Engine-internal: the automation dump, the engine's state as one line of JSON.
#pragma once

#include <string>

#include "platform/JsonDescriber.h"

namespace eng {

class Engine;

// frame, time, view, settings, drawCalls, the log, notifications and sounds since the previous
// dump (taking them drains them), and the running scene's node tree (null without a scene).
DumpJson buildDump(Engine& engine);

// The quads of the last frame drawn while render::recordFrameQuads was on, with the textures they
// sample: what a yardstick program needs to draw the same frame (docs/automation.md, `quads`).
DumpJson buildFrameQuads(Engine& engine);

// One line, invalid UTF-8 replaced rather than thrown on.
std::string formatDump(const DumpJson& dump);

}  // namespace eng
