/*
 * Empties SDL's event queue and turns events into calls on the engine's input, its view or the
 * application. Mouse and finger positions become frame pixels, then scene coordinates, and feed a
 * single touch. Its holder is noted in mouseDown_ or finger_, and at most one of the two is set.
 * Minimise, focus and app events share one background flag, so overlapping notices reach the app
 * once per change. A quit is only recorded, for the owner of the pump to read after polling.
 */
#include "platform/EventPump.h"

#include <SDL.h>

#include "eng/Application.h"
#include "eng/Engine.h"
#include "eng/Log.h"
#include "render/RenderSystem.h"

namespace eng {

void EventPump::poll() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event);
}

void EventPump::handle(const SDL_Event& e) {
    Size frame = engine_.view().getFrameSize();
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        break;

    case SDL_MOUSEBUTTONDOWN:
        // SDL reports a touch as finger events too, so taking its made-up mouse events as well
        // would press twice.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        // This has to come before mouseDown_ is set, because ending the held touch clears both
        // holder marks.
        endHeldTouch();
        mouseDown_ = true;
        press(windowToFrame(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
        drag(windowToFrame(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        // The touch may have ended already, through a new finger press or the move to the
        // background; this late button release then has nothing to end.
        if (!mouseDown_) break;
        mouseDown_ = false;
        release(windowToFrame(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
        break;

    // Finger positions are fractions of the window.
    case SDL_FINGERDOWN:
        endHeldTouch();
        finger_ = e.tfinger.fingerId;
        // In a 720x1280 frame, a finger at (0.5, 0.25) presses at (360, 320).
        press({e.tfinger.x * frame.width, e.tfinger.y * frame.height});
        break;
    case SDL_FINGERMOTION:
        // An empty finger_ is unequal to every id, so this drops the moves of other fingers as
        // well as those of a touch that has already ended.
        if (finger_ != e.tfinger.fingerId) break;
        drag({e.tfinger.x * frame.width, e.tfinger.y * frame.height});
        break;
    case SDL_FINGERUP:
        if (finger_ != e.tfinger.fingerId) break;
        finger_.reset();
        release({e.tfinger.x * frame.width, e.tfinger.y * frame.height});
        break;

    case SDL_KEYUP:
        if (e.key.repeat) break;
        // F11 is used up here and does not reach the input as a key.
        if (e.key.keysym.scancode == SDL_SCANCODE_F11) {
            toggleFullScreen();
        } else if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
            engine_.input().keyReleased(Key::Back);
        } else {
            engine_.input().keyReleased(Key::Other);
        }
        break;

    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            enterForeground();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            frameResized();
            break;
        default:
            break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        enterBackground();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        enterForeground();
        break;

    default:
        break;
    }
}

void EventPump::press(Vec2 framePoint) {
    engine_.input().touchDown(toScene(framePoint));
}

void EventPump::drag(Vec2 framePoint) {
    engine_.input().touchMove(toScene(framePoint));
}

void EventPump::release(Vec2 framePoint) {
    engine_.input().touchUp(toScene(framePoint));
}

void EventPump::endHeldTouch() {
    // A touch begun by a script sets neither mark, so this leaves it alone, while enterBackground
    // calls endTouch directly and ends that one too.
    if (mouseDown_ || finger_) endTouch();
}

void EventPump::endTouch() {
    mouseDown_ = false;
    finger_.reset();
    engine_.input().endTouch();
}

void EventPump::enterBackground() {
    // Minimising can bring both a minimise and a focus-lost event; the second one stops here. The
    // flag is set before the hook runs, so a nested call returns as well.
    if (background_) return;
    background_ = true;
    // A touch held while the window goes away would never see its end; it ends here, whether a
    // finger, the mouse or a script holds it.
    endTouch();
    app_.onEnteredBackground();
}

void EventPump::enterForeground() {
    if (!background_) return;
    background_ = false;
    app_.onWillEnterForeground();
}

Vec2 EventPump::windowToFrame(float x, float y) const {
    SDL_Window* window = render::window();
    Size frame = engine_.view().getFrameSize();
    int w = 0, h = 0;
    if (window) SDL_GetWindowSize(window, &w, &h);
    // Without a window, or with one of no size, the point is returned unscaled, which also avoids
    // dividing by zero. Otherwise, with a 360x640 window and a 720x1280 frame, (100, 50) becomes
    // (200, 100).
    if (w <= 0 || h <= 0) return {x, y};
    // On high-density screens the frame has more pixels than the window has coordinates.
    return {x * frame.width / static_cast<float>(w), y * frame.height / static_cast<float>(h)};
}

void EventPump::frameResized() {
    SDL_Window* window = render::window();
    int width = 0, height = 0;
    if (window) SDL_GL_GetDrawableSize(window, &width, &height);
    Size frame = engine_.view().getFrameSize();
    // A full-screen switch calls this directly and SDL may send a size event too; whichever comes
    // second finds the size unchanged and the app is not told again.
    if (width <= 0 || height <= 0 || Size(static_cast<float>(width), static_cast<float>(height)) == frame) return;
    // The view is resized before the hook, so the app reads the new size there.
    engine_.view().resizeFrame(width, height);
    app_.onFrameResized();
}

void EventPump::toggleFullScreen() {
    SDL_Window* window = render::window();
    if (!window) return;
    const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Saved only while still windowed and before the switch; afterwards it would be the
    // full-screen size.
    if (!full) SDL_GetWindowSize(window, &windowedWidth_, &windowedHeight_);
    if (SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        log("Could not switch full screen: %s", SDL_GetError());
        return;
    }
    // Without a window manager nothing gives the window its old size back, and no size event
    // may come at all: the window is sized here and the frame read again at once.
    if (full && windowedWidth_ > 0 && windowedHeight_ > 0) SDL_SetWindowSize(window, windowedWidth_, windowedHeight_);
    frameResized();
}

Vec2 EventPump::toScene(Vec2 framePoint) const {
    return engine_.view().frameToScene(framePoint.x, framePoint.y);
}

}  // namespace eng
