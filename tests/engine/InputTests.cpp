// Touch routing: the first listener that takes a touch gets the rest of it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eng/Engine.h"
#include "eng/Node.h"
#include "eng/Shader.h"

using namespace eng;

namespace {

// Feeds touches and keys straight into the engine's Input and compares the calls that come out
// with an exact list. listen() registers a touch listener whose callbacks append a line of text to
// the fixture's shared events, so one vector shows both who was asked and in what order. Listeners
// are asked in the order they were added, until one accepts; the later move and end calls go to
// that one alone. Each test gets a fresh engine, so no listener carries over.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::createForTests(); }
    void TearDown() override { Engine::destroy(); }

    // A listener that records every call under `name` and takes touches when `take` says so.
    void listen(Node* owner, const std::string& name, std::function<bool(const Touch&)> take) {
        TouchListener l;
        // Name and predicate are captured by value because the callback is used long after
        // listen() has returned.
        l.began = [this, name, take](const Touch& t) {
            // Recorded before the predicate decides, so a listener that declines still shows up in
            // the list.
            events.push_back(name + " began");
            return take(t);
        };
        l.moved = [this, name](const Touch& t) { events.push_back(name + " moved " + where(t)); };
        l.ended = [this, name](const Touch& t) { events.push_back(name + " ended " + where(t)); };
        Engine::get().input().addTouchListener(owner, l);
    }
    static std::string where(const Touch& t) {
        // Coordinates are cut to whole numbers. A move to (20, 30) of a touch begun at x = 10
        // reads "20,30 from 10".
        return std::to_string(static_cast<int>(t.location.x)) + "," + std::to_string(static_cast<int>(t.location.y)) +
               " from " + std::to_string(static_cast<int>(t.startLocation.x));
    }
    std::vector<std::string> events;
};

}  // namespace

TEST_F(InputTest, FirstListenerThatTakesTheTouchGetsItAll) {
    Handle<Node> a = Node::create(), b = Node::create(), c = Node::create();
    // Takes a touch only right of x = 100: the one at 10 passes on to b, the later one at 200
    // stays with a. c is never asked.
    listen(a.get(), "a", [](const Touch& t) { return t.location.x > 100; });
    listen(b.get(), "b", [](const Touch&) { return true; });
    listen(c.get(), "c", [](const Touch&) { return true; });
    Input& input = Engine::get().input();

    input.touchDown(Vec2(10, 10));
    input.touchDown(Vec2(500, 500));  // a second finger is ignored
    input.touchMove(Vec2(20, 30));
    input.touchUp(Vec2(25, 35));
    input.touchMove(Vec2(0, 0));  // no touch down: nothing
    const std::vector<std::string> expected = {"a began", "b began", "b moved 20,30 from 10",
                                               "b ended 25,35 from 10"};
    EXPECT_EQ(expected, events);

    events.clear();
    // The earlier touch has ended, so this starts a new one with a choice of its own; nothing
    // still ties it to b.
    input.touchDown(Vec2(200, 0));
    input.touchUp(Vec2(200, 0));
    EXPECT_EQ((std::vector<std::string>{"a began", "a ended 200,0 from 200"}), events);
}

TEST_F(InputTest, UnclaimedTouchGoesNowhere) {
    Handle<Node> a = Node::create();
    listen(a.get(), "a", [](const Touch&) { return false; });
    Input& input = Engine::get().input();
    input.touchDown(Vec2(1, 1));
    input.touchMove(Vec2(2, 2));
    // Nobody took the touch down, so the move and the end are not offered to anyone, not even to
    // the listener that was asked.
    input.touchUp(Vec2(3, 3));
    EXPECT_EQ(std::vector<std::string>{"a began"}, events);
}

TEST_F(InputTest, ListenersRemovedDuringATouch) {
    Handle<Node> parent = Node::create();
    Handle<Node> a = Node::create(), b = Node::create();
    parent->addChild(a);
    parent->addChild(b);
    Input& input = Engine::get().input();
    // a's began removes b (with clean-up, which drops b's listeners) and declines.
    listen(a.get(), "a", [&](const Touch&) {
        // Removes a listener while the touch is still being passed round. b is next in line and
        // would have accepted, so it must be skipped, not called through a stale entry.
        parent->removeChild(b.get());
        b.reset();
        return false;
    });
    listen(b.get(), "b", [](const Touch&) { return true; });
    input.touchDown(Vec2(1, 1));
    input.touchUp(Vec2(1, 1));
    EXPECT_EQ(std::vector<std::string>{"a began"}, events);

    // The owner of a claimed touch leaves mid-touch: the rest of the touch is dropped.
    events.clear();
    Handle<Node> c = Node::create();
    parent->addChild(c);
    listen(c.get(), "c", [](const Touch&) { return true; });
    // a is still listening and declines again, which is why "a began" comes before "c began".
    input.touchDown(Vec2(1, 1));
    // The handle keeps c alive, so it is the removal from the parent, not destruction, that drops
    // its listener.
    c->removeFromParent();
    input.touchMove(Vec2(2, 2));
    input.touchUp(Vec2(2, 2));
    EXPECT_EQ((std::vector<std::string>{"a began", "c began"}), events);
}

TEST_F(InputTest, BackKeyReachesEveryKeyListener) {
    Handle<Node> a = Node::create(), b = Node::create();
    std::vector<std::string> keys;
    Input& input = Engine::get().input();
    KeyListener first;
    first.released = [&](Key k) {
        keys.push_back(k == Key::Back ? "a back" : "a other");
        // Takes effect within the same key event: b is registered second and has not been called
        // yet, so "b" never appears for either key.
        input.removeListeners(b.get());
    };
    KeyListener second;
    second.released = [&](Key) { keys.push_back("b"); };
    input.addKeyListener(a.get(), first);
    input.addKeyListener(b.get(), second);
    input.keyReleased(Key::Back);
    input.keyReleased(Key::Other);
    EXPECT_EQ((std::vector<std::string>{"a back", "a other"}), keys);
}

TEST_F(InputTest, BackKeyEndsAHeldTouchWhereItLastWasBeforeTheKeyListenersHearIt) {
    Handle<Node> a = Node::create();
    listen(a.get(), "a", [](const Touch&) { return true; });
    KeyListener keys;
    keys.released = [this](Key k) { events.push_back(k == Key::Back ? "back" : "other"); };
    Input& input = Engine::get().input();
    input.addKeyListener(a.get(), keys);

    input.touchDown(Vec2(10, 10));
    input.touchMove(Vec2(40, 50));
    input.keyReleased(Key::Other);  // only the back key ends the touch
    // Ends the touch at (40, 50), the last place it moved to, and only then tells the key
    // listeners.
    input.keyReleased(Key::Back);
    input.touchMove(Vec2(60, 60));  // the finger is still on the glass: nothing more arrives
    input.touchUp(Vec2(60, 60));
    // No touch is held any more, so this one adds only "back" and no second end.
    input.keyReleased(Key::Back);
    EXPECT_EQ((std::vector<std::string>{"a began", "a moved 40,50 from 10", "other", "a ended 40,50 from 10",
                                        "back", "back"}),
              events);
}
