// Engine-internal: the frame loop and its two backends.
//
// A frame handles events, then, unless the engine's animation is stopped (the app is in the
// background), updates and draws the running scene and shows it. The windowed backend uses the
// real elapsed time and presents with vsync; the headless backend takes fixed 1/60 s steps as fast
// as the machine goes and shows nothing. A script fixes the steps in a window too, so a run is the
// same wherever it is watched.
#pragma once

#include <memory>
#include <optional>

namespace eng {

class Engine;
class EventPump;

class FrameBackend {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;

    virtual ~FrameBackend() = default;
    // The step of the coming frame, in seconds.
    virtual float nextStep() = 0;
    // Shows the frame just drawn.
    virtual void showFrame() = 0;
    // A frame in which nothing was updated: the windowed backend rests instead of spinning.
    virtual void rest() = 0;
};

std::unique_ptr<FrameBackend> makeWindowedBackend(Engine& engine, bool fixedSteps);
std::unique_ptr<FrameBackend> makeHeadlessBackend();

class FrameLoop {
public:
    FrameLoop(Engine& engine, EventPump& events, FrameBackend& backend, std::optional<long> frameLimit)
        : engine_(engine), events_(events), backend_(backend), frameLimit_(frameLimit) {}

    // Runs one frame; false once the run is to end (quit, endRun, or the frame limit reached).
    bool runFrame();
    // Runs frames until the run is to end.
    void runUntilEnd();
    bool ended() const;
    long framesRun() const { return frames_; }
    // Once the first frame has been drawn and shown, a line is written to `fd` and it is closed:
    // how a program outside measures the launch up to the first frame.
    void signalFirstFrameTo(int fd) { firstFrameFd_ = fd; }

private:
    Engine& engine_;
    EventPump& events_;
    FrameBackend& backend_;
    std::optional<long> frameLimit_;
    long frames_ = 0;
    std::optional<int> firstFrameFd_;
};

}  // namespace eng
