/*
 * Runs the game frame by frame: the loop asks a backend for the time step, polls events, steps the
 * engine and lets the backend show the result. The windowed backend measures real time or uses
 * fixed steps, and waits between frames where the target asks for it. The headless one returns a
 * fixed step and neither shows nor waits. The loop ends on quit, at the platform's request or at
 * the frame limit.
 */
#include "platform/FrameLoop.h"

#include <SDL.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "eng/Engine.h"
#include "eng/Log.h"
#include "platform/EventPump.h"
#include "platform/Target.h"
#include "render/RenderSystem.h"

namespace eng {

namespace {

// A frame that took longer (a breakpoint, a dragged window) must not make the game leap.
constexpr double kMaxRealStep = 0.1;
// Resting frames poll for events this often.
constexpr Uint32 kRestMilliseconds = 16;
// Without vsync a frame that ends early waits out the rest of its interval; vsync waits alone
// when it finishes within this much of the interval.
constexpr double kPacingSlack = 0.002;

class WindowedBackend final : public FrameBackend {
public:
    WindowedBackend(Engine& engine, bool fixedSteps) : engine_(engine), fixedSteps_(fixedSteps) {}

    float nextStep() override {
        Uint64 now = SDL_GetPerformanceCounter();
        // The first call has no earlier time to subtract, so it uses the animation interval.
        // Later, a pause of 0.5 s is returned as 0.1.
        double elapsed = last_ ? double(now - last_) / double(SDL_GetPerformanceFrequency())
                               : engine_.getAnimationInterval();
        last_ = now;
        frameStart_ = now;
        if (fixedSteps_) return kFixedStep;
        return static_cast<float>(elapsed < kMaxRealStep ? elapsed : kMaxRealStep);
    }

    void showFrame() override {
        render::present();
        double spent = double(SDL_GetPerformanceCounter() - frameStart_) / double(SDL_GetPerformanceFrequency());
        double left = engine_.getAnimationInterval() - spent;
        // With an interval of 1/60 s and 5 ms spent, about 11.7 ms are left and the delay is cut
        // to 11 whole milliseconds.
        if (left > kPacingSlack && target::pacesFrames()) SDL_Delay(static_cast<Uint32>(left * 1000.0));
    }

    void rest() override {
        if (target::pacesFrames()) SDL_Delay(kRestMilliseconds);
    }

private:
    Engine& engine_;
    bool fixedSteps_;
    Uint64 last_ = 0;
    Uint64 frameStart_ = 0;
};

class HeadlessBackend final : public FrameBackend {
public:
    float nextStep() override { return kFixedStep; }
    void showFrame() override {}
    void rest() override {}
};

constexpr char kFirstFrameLine[] = "first frame\n";

void writeFirstFrameLine(int fd) {
    // The size less one leaves out the string's terminating zero.
    if (::write(fd, kFirstFrameLine, sizeof kFirstFrameLine - 1) < 0) {
        log("Could not tell descriptor %d of the first frame: %s", fd, std::strerror(errno));
    }
    ::close(fd);
}

}  // namespace

std::unique_ptr<FrameBackend> makeWindowedBackend(Engine& engine, bool fixedSteps) {
    return std::make_unique<WindowedBackend>(engine, fixedSteps);
}

std::unique_ptr<FrameBackend> makeHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

bool FrameLoop::ended() const {
    return events_.quitRequested() || engine_.platform().endRequested() ||
           (frameLimit_ && frames_ >= *frameLimit_);
}

bool FrameLoop::runFrame() {
    if (ended()) return false;
    // Taken on resting frames too, so the clock keeps up and the game does not leap when it
    // animates again.
    float step = backend_.nextStep();
    events_.poll();
    if (!events_.quitRequested()) {
        if (engine_.isAnimating()) {
            engine_.stepFrame(step);
            backend_.showFrame();
            if (firstFrameFd_) {
                writeFirstFrameLine(*firstFrameFd_);
                // The descriptor was closed by the call above, so it is forgotten here and the
                // line is written once.
                firstFrameFd_.reset();
            }
        } else {
            backend_.rest();
        }
    }
    // Resting frames count as well, so a frame limit is reached even when nothing animates.
    ++frames_;
    return !ended();
}

void FrameLoop::runUntilEnd() {
    while (runFrame()) {
    }
}

}  // namespace eng
