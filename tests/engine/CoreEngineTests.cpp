// The engine instance: frame order, schedules, the main-thread queue, scenes and life cycle.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "eng/Actions.h"
#include "eng/Engine.h"
#include "eng/Log.h"
#include "eng/Node.h"
#include "eng/Random.h"
#include "eng/Shader.h"

using namespace eng;

namespace {

// Drives a test engine by hand, one advance() at a time, and checks what ran, in what order and
// what was let go. The fixture makes an engine before each of its tests and destroys it
// afterwards, so everything in between reaches that one instance through Engine::get(). Callbacks
// leave their evidence in local lists and counters captured by reference, which are compared after
// the frames have run. The life-cycle tests use plain TEST because they create and destroy the
// engine themselves, and each ends with none in place. The random number test needs no engine.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::createForTests(); }
    void TearDown() override { Engine::destroy(); }
};

// Counts update calls and records their order in a shared list.
class Ticker : public Node {
public:
    // The list is borrowed, not owned, so it must outlive every update of the node.
    Ticker(std::string name, std::vector<std::string>* out) : name_(std::move(name)), out_(out) {}
    // std::to_string writes six decimals, so a step of 0.5f is recorded as "update:0.500000".
    void update(float dt) override { out_->push_back(name_ + ":" + std::to_string(dt)); }

private:
    std::string name_;
    std::vector<std::string>* out_;
};

}  // namespace

// The work is registered in a different order from the one it must run in: the queued call is
// posted last and has to come first.
TEST_F(EngineTest, FrameRunsQueueThenSchedulesThenActions) {
    std::vector<std::string> order;
    Handle<Node> node = makeObject<Ticker>("update", &order);
    Engine& engine = Engine::get();
    node->scheduleUpdate();
    node->runAction(Call::create([&] { order.push_back("action"); }));
    // A delay of 0 means due in the coming frame. It does not run inside scheduleOnce itself, or
    // "once" would stand at the front of the list.
    node->scheduleOnce([&](float) { order.push_back("once"); }, 0, "now");
    engine.runOnMainThread([&] { order.push_back("queue"); });
    engine.advance(0.5f);
    EXPECT_EQ((std::vector<std::string>{"queue", "update:0.500000", "once", "action"}), order);
    EXPECT_EQ(1, engine.frameCount());
    EXPECT_DOUBLE_EQ(0.5, engine.time());
}

TEST_F(EngineTest, ScheduleOnceFiresAfterItsDelayAndTheSameKeyReplaces) {
    Handle<Node> node = Node::create();
    std::vector<std::string> fired;
    node->scheduleOnce([&](float t) { fired.push_back("first " + std::to_string(t)); }, 0.5f, "k");
    // Takes the place of the call above because the key is the same, so "first" never fires even
    // though its own 0.5 s pass later in the test.
    node->scheduleOnce([&](float t) { fired.push_back("second " + std::to_string(t)); }, 0.25f, "k");
    node->scheduleOnce([&](float) { fired.push_back("other"); }, 1.0f, "other");
    for (int i = 0; i < 15; ++i) Engine::get().advance(1.0f / 60.0f);  // 0.25 s, summed in floats
    // The callback receives the whole time waited, 0.25, and not the length of the last frame,
    // which would print as 0.016667. The float sum may miss 0.25 by a rounding error, yet the call
    // must fire by the fifteenth frame.
    EXPECT_EQ(std::vector<std::string>{"second 0.250000"}, fired);
    node->unschedule("other");
    // Brings the total to 1.25 s, past the 1.0 s delay of "other", so only the unschedule can have
    // kept it silent.
    Engine::get().advance(1.0f);
    EXPECT_EQ(1u, fired.size());

    // A once-call that schedules another with the same key from inside itself.
    int rounds = 0;
    // A named std::function can be captured by reference and so schedule itself again. It has to
    // stay in scope while any of its calls are pending.
    std::function<void(float)> again = [&](float) {
        // Rounds 1 and 2 schedule a successor and round 3 does not. Retiring the call that has
        // just fired must not take the new one under the same key with it.
        if (++rounds < 3) node->scheduleOnce(again, 0.1f, "again");
    };
    node->scheduleOnce(again, 0.1f, "again");
    // Ten frames are more than the three rounds need, so a call that kept repeating would push the
    // count past 3.
    for (int i = 0; i < 10; ++i) Engine::get().advance(0.1f);
    EXPECT_EQ(3, rounds);
}

TEST_F(EngineTest, UpdateCallbacksMayRemoveNodesAndSchedules) {
    std::vector<std::string> order;
    Handle<Node> parent = Node::create();
    Handle<Node> a = makeObject<Ticker>("a", &order);
    Handle<Node> b = makeObject<Ticker>("b", &order);
    // The parent holds each child as well as the local handle does, so destroying b takes both
    // removeFromParent() and the reset of the handle.
    parent->addChild(a);
    parent->addChild(b);
    a->scheduleUpdate();
    b->scheduleUpdate();
    // The once-call runs after a's and b's updates; it destroys b before the next frame.
    a->scheduleOnce([&](float) { b->removeFromParent(); b.reset(); }, 0, "kill");
    Engine::get().advance(0.1f);
    Engine::get().advance(0.1f);
    // Frame one gives a, b and then the kill; frame two gives a alone. The list would have a
    // fourth entry if b's update had survived it.
    EXPECT_EQ((std::vector<std::string>{"a:0.100000", "b:0.100000", "a:0.100000"}), order);
    a->unscheduleUpdate();
    Engine::get().advance(0.1f);
    EXPECT_EQ(3u, order.size());
}

TEST_F(EngineTest, DestroyedNodeIsForgotten) {
    int calls = 0;
    {
        // This handle is the node's only owner, so the closing brace destroys it with an action, a
        // once-call and a touch listener still pending.
        Handle<Node> node = Node::create();
        node->runAction(Sequence::create({Delay::create(0.1f), Call::create([&] { ++calls; })}));
        node->scheduleOnce([&](float) { ++calls; }, 0.1f, "k");
        TouchListener listener;
        listener.began = [&](const Touch&) { ++calls; return true; };
        Engine::get().input().addTouchListener(node.get(), listener);
    }
    // One second is well past both 0.1 s delays, and the touch that follows would reach the
    // listener. Any of the three left behind would raise the count.
    Engine::get().advance(1);
    Engine::get().input().touchDown(Vec2(1, 1));
    EXPECT_EQ(0, calls);
}

TEST_F(EngineTest, MainThreadQueueTakesWorkFromOtherThreads) {
    std::atomic<int> sum{0};
    std::vector<std::thread> workers;
    // Four threads each queue 100 calls that add their own number: 100 * (1 + 2 + 3 + 4) = 1000. A
    // call lost or run twice changes the sum.
    for (int i = 1; i <= 4; ++i) {
        workers.emplace_back([i, &sum] {
            for (int k = 0; k < 100; ++k) Engine::get().runOnMainThread([i, &sum] { sum += i; });
        });
    }
    // Joining first guarantees that all 400 calls are queued before the frame that drains them.
    for (std::thread& t : workers) t.join();
    EXPECT_EQ(0, sum.load());  // nothing runs before the frame drains the queue
    // A step of zero still counts as a frame and drains the queue.
    Engine::get().advance(0);
    EXPECT_EQ(1000, sum.load());

    // Work queued by queued work waits for the next frame.
    int nested = 0;
    // The outer call runs in the first advance and only then queues the inner one, which the
    // second advance runs. Draining until empty would run both at once.
    Engine::get().runOnMainThread([&] { Engine::get().runOnMainThread([&] { ++nested; }); });
    Engine::get().advance(0);
    EXPECT_EQ(0, nested);
    Engine::get().advance(0);
    EXPECT_EQ(1, nested);
}

TEST_F(EngineTest, RunningSceneEntersAndLeavesItsTree) {
    Handle<Scene> first = Scene::create();
    Handle<Node> child = Node::create();
    first->addChild(child);
    EXPECT_FALSE(child->isRunning());
    Engine::get().runWithScene(first);
    EXPECT_TRUE(child->isRunning());
    Handle<Node> late = Node::create();
    // Joining a parent that is already running starts the node at once; no frame is needed.
    child->addChild(late);
    EXPECT_TRUE(late->isRunning());
    child->removeChild(late.get());
    EXPECT_FALSE(late->isRunning());

    // No frame is advanced after this, so the one-second action cannot finish by itself. A count
    // of 0 below can only come from clean-up.
    child->runAction(MoveBy::create(1, Vec2(1, 1)));
    // The switch takes effect within the call. The test's own handles keep the old scene and child
    // alive so they can be inspected afterwards.
    Engine::get().runWithScene(Scene::create());
    EXPECT_FALSE(child->isRunning());
    EXPECT_FALSE(first->isRunning());
    EXPECT_EQ(0, child->getNumberOfRunningActions());  // the replaced scene was cleaned up
}

TEST(EngineLifeCycle, TestEngineGetsATemporaryDataFolderThatGoesAway) {
    Engine& engine = Engine::createForTests();
    // Copied into a string because the settings object goes away with the engine, while the path
    // is checked after that.
    std::string path = engine.settings().filePath();
    ASSERT_FALSE(path.empty());
    // Storing a value is enough to put the file on disk; the test makes no separate save call.
    engine.settings().setInt("X", 1);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(engine.hasView());
    EXPECT_TRUE(engine.platform().isHeadless());
    Engine::destroy();
    EXPECT_EQ(nullptr, Engine::getIfCreated());
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(path).parent_path()));

    // Nodes that outlive the engine are destroyed safely.
    Engine::createForTests();
    Handle<Node> survivor = Node::create();
    survivor->runAction(MoveBy::create(1, Vec2(1, 0)));
    Engine::destroy();
    survivor.reset();
}

// No engine is made behind the caller's back: one used before start-up or after shut-down stops
// the program and names the calls that make one.
TEST(EngineLifeCycleDeathTest, UseWithoutAnEngineSaysWhatToCall) {
    // The threadsafe style runs the test program afresh for the dying statement, instead of
    // carrying on in a plain fork of this process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // EXPECT_DEATH treats this as a regular expression matched against the error output, hence the
    // escaped parentheses.
    const char* kAdvice = "start one with runApplication\\(\\) \\(or Engine::createForTests\\(\\)";
    Engine::destroy();
    EXPECT_DEATH(Engine::get(), kAdvice) << "before start-up";
    Engine::createForTests();
    Engine::destroy();
    EXPECT_DEATH(Engine::get(), kAdvice) << "after shut-down";
}

TEST(EngineLifeCycle, GivenDataFolderIsKept) {
    // Declared before any engine, so the folder outlasts both of them and the second can find what
    // the first wrote.
    const test_support::TempFolder dir("engine");
    TestOptions options;
    options.dataFolder = dir.path();
    options.frameWidth = 720;
    options.frameHeight = 1280;
    Engine::createForTests(options).settings().setBool("KEPT", true);
    EXPECT_EQ(Size(720, 1280), Engine::get().view().getFrameSize());
    Engine::destroy();
    Engine::createForTests(options);
    // The default is false, so true can only have come from the file left by the first engine.
    EXPECT_TRUE(Engine::get().settings().getBool("KEPT", false));
    Engine::destroy();
}

TEST(EngineLifeCycle, SceneWithPendingCallsIsReleasedOnDestroy) {
    Engine::createForTests();
    Handle<Scene> scene = Scene::create();
    Handle<Node> node = Node::create();
    scene->addChild(node);
    // The call holds the scene: destroying the engine must break the cycle without running it.
    int calls = 0;
    // Closes a ring of owners: the scene holds the node, the node its action, the action its
    // callback, and the callback the scene.
    node->runAction(Sequence::create({Delay::create(1), Call::create([scene, &calls] { ++calls; })}));
    Engine::get().runWithScene(scene);
    // From here the scene is held only by the engine and by the callback. The node keeps a handle
    // of its own so it can be checked at the end.
    scene.reset();
    Engine::destroy();
    EXPECT_EQ(0, calls);
    EXPECT_FALSE(node->isRunning());
}

TEST(Random, SeededRunsRepeatAndStayInRange) {
    seedRandom(99);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) first.push_back(randomInt(1, 6));
    // The same seed must replay the same 50 values, so the generator may keep no state that
    // reseeding leaves untouched.
    seedRandom(99);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(first[i], randomInt(1, 6));
    bool sawLow = false, sawHigh = false;
    // With five possible values, 2000 draws leave practically no chance of missing an end.
    for (int i = 0; i < 2000; ++i) {
        int n = randomInt(-2, 2);
        ASSERT_GE(n, -2);
        ASSERT_LE(n, 2);
        sawLow |= n == -2;
        sawHigh |= n == 2;
        // The real-valued functions exclude their upper bound, whereas randomInt includes its own.
        float f = random01();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        float r = randomReal(5.0f, 5.5f);
        ASSERT_GE(r, 5.0f);
        ASSERT_LT(r, 5.5f);
    }
    EXPECT_TRUE(sawLow && sawHigh) << "both ends of randomInt's range are included";
}
