// Engine-internal: runs an automation script against the frame loop. Game time moves only through
// the commands: wait and frames, and the one frame after every touch, key and life-cycle event.
#pragma once

#include <string>

#include "platform/JsonDescriber.h"
#include "platform/Script.h"

namespace eng {

class Engine;
class EventPump;
class FrameLoop;

class ScriptRunner {
public:
    ScriptRunner(Engine& engine, EventPump& events, FrameLoop& loop, ScriptSource& source)
        : engine_(engine), events_(events), loop_(loop), source_(source) {}

    // Runs to the end of the script, a quit, or the end of the run. Returns the exit status: 0, or
    // 2 after a bad command (logged as "script line N: ...").
    int run();

private:
    enum class Outcome { Continue, Stop, Fail };

    Outcome execute(const ScriptCommand& command, std::string& error);
    // False when the run ended on the way.
    bool runFrames(long count);
    // Writes one line of JSON to `file`, or to standard output when it is empty.
    bool writeLine(const std::string& json, const std::string& file, const char* what, std::string& error);
    // Draws the current state once more, recording its quads, and describes them.
    DumpJson drawAndDescribeQuads();
    bool saveScreenshot(const std::string& file, std::string& error);

    Engine& engine_;
    EventPump& events_;
    FrameLoop& loop_;
    ScriptSource& source_;
};

}  // namespace eng
