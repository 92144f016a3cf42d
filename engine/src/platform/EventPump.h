// Engine-internal: SDL's events turned into the engine's own touches, keys and life-cycle hooks.
// The only place of the engine that sees SDL_Event.
//
// Implements: one touch at a time from the left mouse button or a touch screen (the mouse events
// SDL makes up from touches are ignored; a new press ends the held touch where it last was, so an
// end that the browser or the system never delivered cannot lock out every later touch), the back key (Escape, Android's AC_BACK) and other key
// releases, background and foreground from minimise/restore and focus, a new frame size when
// the window is resized, full screen on F11, and quit.
// Lacks: multi-touch, text input.
#pragma once

#include <cstdint>
#include <optional>

#include "eng/Types.h"

union SDL_Event;

namespace eng {

class Application;
class Engine;

class EventPump {
public:
    EventPump(Engine& engine, Application& app) : engine_(engine), app_(app) {}

    // Handles every pending event.
    void poll();
    void handle(const SDL_Event& event);
    bool quitRequested() const { return quit_; }
    bool inBackground() const { return background_; }
    // The app's life-cycle hooks, each called once per change (scripts call these directly).
    void enterBackground();
    void enterForeground();

private:
    void press(Vec2 framePoint);
    void drag(Vec2 framePoint);
    void release(Vec2 framePoint);
    // The touch a finger or the mouse holds, if any, ends at its last point.
    void endHeldTouch();
    // The touch ends at its last point whoever holds it (a finger, the mouse or a script), and the
    // pump forgets the finger or button. The input delivers an end only while its touch is down,
    // so this and the back key (which the input answers itself) end one touch once between them.
    void endTouch();
    // Window coordinates (as mouse events give them) to frame pixels.
    Vec2 windowToFrame(float x, float y) const;
    Vec2 toScene(Vec2 framePoint) const;
    // The window's drawable size became the frame's: the view and the app hear of it.
    void frameResized();
    void toggleFullScreen();

    Engine& engine_;
    Application& app_;
    bool mouseDown_ = false;
    std::optional<int64_t> finger_;  // the finger that owns the touch
    bool background_ = false;
    bool quit_ = false;
    // The window's size before it went full screen, given back when it leaves.
    int windowedWidth_ = 0, windowedHeight_ = 0;
};

}  // namespace eng
