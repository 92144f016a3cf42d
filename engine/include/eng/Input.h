// One touch at a time (the mouse or a touch screen) and the back key, in the engine's own types.
#pragma once

#include <functional>
#include <vector>

#include "eng/Types.h"

namespace eng {

class Node;

struct Touch {
    Vec2 location;       // scene coordinates, design points
    Vec2 startLocation;  // where the touch went down
    Vec2 getLocation() const { return location; }
};

enum class Key { Back, Other };

// A touch listener belongs to a node; the first listener whose began() answers true receives the
// moved and ended calls of that touch. Listeners of nodes that are gone are dropped.
struct TouchListener {
    std::function<bool(const Touch&)> began;
    std::function<void(const Touch&)> moved;
    std::function<void(const Touch&)> ended;
};

struct KeyListener {
    std::function<void(Key)> released;
};

class Input {
public:
    void addTouchListener(Node* owner, TouchListener listener);
    void addKeyListener(Node* owner, KeyListener listener);
    void removeListeners(Node* owner);

    // Called by the platform backends (and the script runner).
    void touchDown(const Vec2& scenePoint);
    void touchMove(const Vec2& scenePoint);
    void touchUp(const Vec2& scenePoint);
    // Ends a touch that is down as a release where it last was; nothing when none is down. The
    // back key and going to the background end a held touch this way before they act.
    void endTouch();
    void keyReleased(Key key);

private:
    // Ids let a delivery that works on a copy of the list skip listeners removed meanwhile.
    struct TouchEntry { Node* owner; TouchListener l; unsigned id = 0; };
    struct KeyEntry { Node* owner; KeyListener l; unsigned id = 0; };
    std::vector<TouchEntry> touch_;
    std::vector<KeyEntry> keys_;
    Node* claimedBy_ = nullptr;
    bool down_ = false;
    Touch current_;
    unsigned claimedId_ = 0;
    unsigned nextId_ = 1;
};

}  // namespace eng
