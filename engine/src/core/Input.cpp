// One touch at a time. Listeners are called on copies so that a handler may add or remove
// listeners (or remove its own node) while a touch is delivered.

#include "eng/Input.h"

#include <algorithm>

#include "eng/Node.h"

namespace eng {
namespace {

// Keeps a listener's node alive while its handler runs, when the node is owned by handles.
Handle<Node> holdOwner(Node* owner) {
    return owner && owner->useCount() > 0 ? Handle<Node>(owner) : Handle<Node>();
}

}  // namespace

void Input::addTouchListener(Node* owner, TouchListener listener) {
    touch_.push_back(TouchEntry{owner, std::move(listener), nextId_++});
}

void Input::addKeyListener(Node* owner, KeyListener listener) {
    keys_.push_back(KeyEntry{owner, std::move(listener), nextId_++});
}

void Input::removeListeners(Node* owner) {
    std::erase_if(touch_, [&](const TouchEntry& e) { return e.owner == owner; });
    std::erase_if(keys_, [&](const KeyEntry& e) { return e.owner == owner; });
    if (claimedBy_ == owner) {
        claimedBy_ = nullptr;
        claimedId_ = 0;
    }
}

void Input::touchDown(const Vec2& scenePoint) {
    if (down_) return;  // a second finger while one is down
    down_ = true;
    current_.location = scenePoint;
    current_.startLocation = scenePoint;
    claimedBy_ = nullptr;
    claimedId_ = 0;

    std::vector<TouchEntry> snapshot = touch_;
    for (const TouchEntry& candidate : snapshot) {
        if (!candidate.l.began) continue;
        bool registered = std::any_of(touch_.begin(), touch_.end(),
                                      [&](const TouchEntry& e) { return e.id == candidate.id; });
        if (!registered) continue;
        Handle<Node> keep = holdOwner(candidate.owner);
        Touch touch = current_;
        if (candidate.l.began(touch)) {
            // The handler may have removed its own listener; then nobody owns the touch.
            bool stillThere = std::any_of(touch_.begin(), touch_.end(),
                                          [&](const TouchEntry& e) { return e.id == candidate.id; });
            if (stillThere && down_) {
                claimedBy_ = candidate.owner;
                claimedId_ = candidate.id;
            }
            return;
        }
        if (!down_) return;  // a handler ended the touch
    }
}

void Input::touchMove(const Vec2& scenePoint) {
    if (!down_) return;
    current_.location = scenePoint;
    auto it = std::find_if(touch_.begin(), touch_.end(),
                           [&](const TouchEntry& e) { return e.id == claimedId_; });
    if (claimedId_ == 0 || it == touch_.end() || !it->l.moved) return;
    auto moved = it->l.moved;
    Handle<Node> keep = holdOwner(it->owner);
    Touch touch = current_;
    moved(touch);
}

void Input::touchUp(const Vec2& scenePoint) {
    if (!down_) return;
    current_.location = scenePoint;
    down_ = false;
    unsigned id = claimedId_;
    claimedBy_ = nullptr;
    claimedId_ = 0;
    auto it = std::find_if(touch_.begin(), touch_.end(), [&](const TouchEntry& e) { return e.id == id; });
    if (id == 0 || it == touch_.end() || !it->l.ended) return;
    auto ended = it->l.ended;
    Handle<Node> keep = holdOwner(it->owner);
    Touch touch = current_;
    ended(touch);
}

void Input::endTouch() {
    if (down_) touchUp(current_.location);
}

void Input::keyReleased(Key key) {
    // Whatever the back key opens must not find a drag still going on underneath.
    if (key == Key::Back) endTouch();
    std::vector<KeyEntry> snapshot = keys_;
    for (const KeyEntry& candidate : snapshot) {
        if (!candidate.l.released) continue;
        bool registered = std::any_of(keys_.begin(), keys_.end(),
                                      [&](const KeyEntry& e) { return e.id == candidate.id; });
        if (!registered) continue;
        Handle<Node> keep = holdOwner(candidate.owner);
        candidate.l.released(key);
    }
}

}  // namespace eng
