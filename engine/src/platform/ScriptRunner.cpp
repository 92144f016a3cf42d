/*
 * Plays a script by pulling one command at a time from the source and turning it into touches,
 * keys, life-cycle events, frames or output. The run loop hands each command to execute, whose
 * outcome decides whether to go on, finish quietly or report a failure. Input is handed over first
 * and a frame run after it, while dumps, quads and screenshots show the state the earlier frames
 * left and run none. The error string is shared along the whole path, and whether it is empty at
 * the end picks the exit status.
 */
#include "platform/ScriptRunner.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include "eng/Engine.h"
#include "eng/Log.h"
#include "platform/Dump.h"
#include "platform/EventPump.h"
#include "platform/FrameLoop.h"
#include "render/RenderSystem.h"

namespace eng {

namespace {

// `wait 0.5` is 30 frames even though 0.5 * 60 is not exact in floating point.
constexpr double kWaitRounding = 1e-6;

long framesFor(double seconds) {
    return static_cast<long>(std::ceil(seconds / FrameBackend::kFixedStep - kWaitRounding));
}

Vec2 lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }

}  // namespace

int ScriptRunner::run() {
    ScriptCommand command;
    std::string error;
    // The loop is asked first, so once the run has ended no further line is read from a stream
    // that might block.
    while (!loop_.ended() && source_.next(command, error)) {
        Outcome outcome = execute(command, error);
        if (outcome == Outcome::Stop) return 0;
        if (outcome == Outcome::Fail) {
            // Only failures from execute get the line number here; messages from the source
            // already carry it.
            error = "script line " + std::to_string(command.line) + ": " + error;
            break;
        }
    }
    // The source returns false both at its end and on a bad line; only the error text tells them
    // apart.
    if (error.empty()) return 0;
    log("%s", error.c_str());
    return 2;
}

bool ScriptRunner::runFrames(long count) {
    for (long i = 0; i < count; ++i) {
        if (!loop_.runFrame()) return false;
    }
    return true;
}

ScriptRunner::Outcome ScriptRunner::execute(const ScriptCommand& c, std::string& error) {
    using Kind = ScriptCommand::Kind;
    Input& input = engine_.input();
    bool running = true;
    switch (c.kind) {
    case Kind::Wait:
        running = runFrames(framesFor(c.seconds));
        break;
    case Kind::Frames:
        running = runFrames(c.count);
        break;
    case Kind::Down:
        input.touchDown(c.from);
        running = runFrames(1);
        break;
    case Kind::Move:
        input.touchMove(c.from);
        running = runFrames(1);
        break;
    case Kind::Up:
        input.touchUp(c.from);
        running = runFrames(1);
        break;
    case Kind::Tap:
        input.touchDown(c.from);
        running = runFrames(1);
        // Press and release go into separate frames, and the release is dropped if the run ends
        // between them.
        if (!running) break;
        input.touchUp(c.from);
        running = runFrames(1);
        break;
    case Kind::Drag:
        input.touchDown(c.from);
        running = runFrames(1);
        // Starts at 1 because the press already sits at the start point. With 4 moves from x 0 to
        // 100 the touch goes to 25, 50, 75 and 100, six frames with press and release. The parser
        // refuses a count below 1, so the division is by at least 1.
        for (long i = 1; running && i <= c.count; ++i) {
            input.touchMove(lerp(c.from, c.to, static_cast<float>(i) / static_cast<float>(c.count)));
            running = runFrames(1);
        }
        if (!running) break;
        input.touchUp(c.to);
        running = runFrames(1);
        break;
    case Kind::Key:
        input.keyReleased(c.key);
        running = runFrames(1);
        break;
    case Kind::Background:
        events_.enterBackground();
        running = runFrames(1);
        break;
    case Kind::Foreground:
        events_.enterForeground();
        running = runFrames(1);
        break;
    case Kind::Dump:
        if (!writeLine(formatDump(buildDump(engine_)), c.file, "dump", error)) return Outcome::Fail;
        break;
    case Kind::Quads:
        if (!writeLine(formatDump(drawAndDescribeQuads()), c.file, "quads", error)) return Outcome::Fail;
        break;
    case Kind::Screenshot:
        if (!saveScreenshot(c.file, error)) return Outcome::Fail;
        break;
    case Kind::Quit:
        return Outcome::Stop;
    }
    // A run that ends in the middle of a command is a normal stop, not a failure.
    return running ? Outcome::Continue : Outcome::Stop;
}

bool ScriptRunner::writeLine(const std::string& json, const std::string& file, const char* what,
                             std::string& error) {
    const std::string line = json + "\n";
    if (file.empty()) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        // A driver on the other end of a pipe waits for this line.
        std::fflush(stdout);
        return true;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << line;
    // Closing flushes the buffered text, so a write that fails only then still shows in the check
    // below.
    out.close();
    if (out) return true;
    error = std::string("could not write the ") + what + " to " + shownInMessage(file, kShownPathCharacters);
    return false;
}

DumpJson ScriptRunner::drawAndDescribeQuads() {
    // Drawn anew, as a screenshot is, with the recording on for this one frame only: the game's
    // own frames never pay for it.
    render::recordFrameQuads(true);
    engine_.drawFrame();
    render::recordFrameQuads(false);
    return buildFrameQuads(engine_);
}

bool ScriptRunner::saveScreenshot(const std::string& file, std::string& error) {
    // The frame is drawn anew: after a present the back buffer holds nothing reliable.
    engine_.drawFrame();
    if (render::savePng(file)) return true;
    error = "could not save a screenshot to " + shownInMessage(file, kShownPathCharacters);
    return false;
}

}  // namespace eng
