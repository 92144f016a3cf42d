// Actions checked against numbers: ease curves, arcs, composition, timing and stopping.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "eng/Actions.h"
#include "eng/Engine.h"
#include "eng/Node.h"
#include "eng/Shader.h"

using namespace eng;

namespace {

// Runs actions with chosen frame times and compares the node's resulting state with numbers worked
// out by hand. Most tests follow one path: runAction hands an action to the fixture's node,
// Engine::advance steps it, and the expectations read the node's position, scale, opacity or
// action count. The ease table calls the curve function directly, and the progress test calls
// start and step on a probe itself, with no frame in between. Many frame times are sums of powers
// of two, such as 0.25 and 0.5, which floats hold exactly, so several end states are compared with
// EXPECT_EQ rather than a tolerance.
constexpr float kPi = std::numbers::pi_v<float>;

class ActionTest : public ::testing::Test {
protected:
    // The engine has to exist before the node, because the tests step the node's actions through
    // Engine::get().
    void SetUp() override {
        Engine::createForTests();
        node = Node::create();
    }
    void TearDown() override {
        // The node goes before the engine: destroying a node makes the engine forget its actions,
        // which needs an engine that is still there.
        node.reset();
        Engine::destroy();
    }
    // Several short steps instead of one long one, so progress builds up through repeated
    // additions: frames(2, 0.25f) ends at 0.5 s after two updates.
    void frames(int count, float dt) {
        for (int i = 0; i < count; ++i) Engine::get().advance(dt);
    }
    Handle<Node> node;
};

// Records the progress values an action receives.
class ProgressProbe : public TimedAction {
public:
    explicit ProgressProbe(float duration) : TimedAction(duration) {}
    void update(float t) override { seen.push_back(t); }
    // The copy takes over the duration but not `seen`, so a clone records its own run from an
    // empty list.
    Handle<Action> clone() const override { return makeObject<ProgressProbe>(duration_); }
    std::vector<float> seen;
};

}  // namespace

// The curve function needs no engine, so this is a plain TEST. In raises t to the rate (0.5^3 =
// 0.125), Out to its inverse (0.125^(1/3) = 0.5). InOut joins two halves: at 0.25 it gives 0.5 *
// 0.5^2 = 0.125, and at 0.75 the mirror image, 1 - 0.125 = 0.875.
TEST(EaseCurves, TableOfValues) {
    struct Case { EaseKind kind; float param; float t; float expected; };
    // With period 3 the phase shift is a quarter period, 0.75. At t = 0.25 the decay is 2^(-10 *
    // 0.25) = 2^-2.5, about 0.177, and the sine is about -0.866, so the curve stands near 0.847.
    const float elasticOutAtQuarter =
        std::pow(2.0f, -2.5f) * std::sin((0.25f - 0.75f) * 2 * kPi / 3.0f) + 1.0f;
    // The same wave run backwards from the end: t - 1 = -0.5 takes the place of t, the decay is
    // 2^-5 and the sine is -0.5, which gives 0.015625.
    const float elasticInAtHalf = -std::pow(2.0f, -5.0f) * std::sin((-0.5f - 0.75f) * 2 * kPi / 3.0f);
    // The elastic rows at 0 and 1 pin the ends, where the bare formula would miss by a small
    // remainder. The four bounce samples between the ends fall on four different parabolas, with
    // offsets 0, 1.5, 2.25 and 2.625 over 2.75, so a wrong constant in one piece fails its own
    // row.
    const Case cases[] = {
        {EaseKind::Linear, 0, 0.3f, 0.3f},
        {EaseKind::In, 2, 0.5f, 0.25f},
        {EaseKind::In, 3, 0.5f, 0.125f},
        {EaseKind::Out, 2, 0.25f, 0.5f},
        {EaseKind::Out, 3, 0.125f, 0.5f},
        {EaseKind::InOut, 2, 0.25f, 0.125f},
        {EaseKind::InOut, 2, 0.75f, 0.875f},
        {EaseKind::ElasticIn, 3, 0, 0},
        {EaseKind::ElasticIn, 3, 1, 1},
        {EaseKind::ElasticIn, 3, 0.5f, elasticInAtHalf},
        {EaseKind::ElasticOut, 3, 0, 0},
        {EaseKind::ElasticOut, 3, 1, 1},
        {EaseKind::ElasticOut, 3, 0.25f, elasticOutAtQuarter},
        {EaseKind::BounceOut, 0, 0, 0},
        {EaseKind::BounceOut, 0, 0.2f, 7.5625f * 0.04f},
        {EaseKind::BounceOut, 0, 0.5f, 7.5625f * std::pow(0.5f - 1.5f / 2.75f, 2.0f) + 0.75f},
        {EaseKind::BounceOut, 0, 0.8f, 7.5625f * std::pow(0.8f - 2.25f / 2.75f, 2.0f) + 0.9375f},
        {EaseKind::BounceOut, 0, 0.95f, 7.5625f * std::pow(0.95f - 2.625f / 2.75f, 2.0f) + 0.984375f},
        {EaseKind::BounceOut, 0, 1, 1},
    };
    for (const Case& c : cases) {
        // The rows share one expectation line, so the trace is what tells which curve and which t
        // failed.
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << " t " << c.t);
        EXPECT_NEAR(c.expected, ease(c.kind, c.t, c.param), 1e-5f);
    }
}

TEST_F(ActionTest, EasedMoveFollowsTheCurve) {
    // `make` is a plain function pointer, so the lambdas cannot capture and the duration comes in
    // as an argument. Each row builds its own action instead of reusing one that has already run.
    struct Case { const char* what; Handle<Ease> (*make)(float); float expectedAtHalf; };
    const Case cases[] = {
        {"ease in, rate 2", [](float d) { return easeIn(MoveBy::create(d, Vec2(100, 0)), 2.0f); }, 25.0f},
        {"ease out, rate 2", [](float d) { return easeOut(MoveBy::create(d, Vec2(100, 0)), 2.0f); },
         100.0f * std::sqrt(0.5f)},
        {"elastic out, period 3", [](float d) { return elasticOut(MoveBy::create(d, Vec2(100, 0)), 3.0f); },
         100.0f * (std::pow(2.0f, -5.0f) * std::sin((0.5f - 0.75f) * 2 * kPi / 3.0f) + 1.0f)},
        {"elastic in, period 3", [](float d) { return elasticIn(MoveBy::create(d, Vec2(100, 0)), 3.0f); },
         100.0f * -std::pow(2.0f, -5.0f) * std::sin((-0.5f - 0.75f) * 2 * kPi / 3.0f)},
        {"bounce out", [](float d) { return bounceOut(MoveBy::create(d, Vec2(100, 0))); },
         100.0f * (7.5625f * std::pow(0.5f - 1.5f / 2.75f, 2.0f) + 0.75f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // MoveBy adds to the position it starts from, so each row has to begin at the origin for
        // its numbers to hold.
        node->setPosition(0, 0);
        node->runAction(c.make(1.0f));
        // Two frames of 0.25 s put a one-second action at exactly half. Bounce out, for example,
        // then stands at 100 * 0.765625 = 76.5625.
        frames(2, 0.25f);
        EXPECT_NEAR(c.expectedAtHalf, node->getPositionX(), 1e-3f);
        frames(2, 0.25f);
        EXPECT_NEAR(100.0f, node->getPositionX(), 1e-4f);
        // The finished action is already gone from the node after the step that ends it, not one
        // frame later.
        EXPECT_EQ(0, node->getNumberOfRunningActions());
    }
}

TEST_F(ActionTest, JumpArcs) {
    // The last row traced: t * jumps = 0.875 * 3 = 2.625, so f = 0.625 and the arc adds 12 * 4 *
    // 0.625 * 0.375 = 11.25 to the straight line's 17.5, making 28.75. In the "between hops" row f
    // is 0, which leaves the straight line alone.
    struct Case { const char* what; float height; int jumps; float t; float expectedY; };
    // Delta (100, 20) over 1 s; y = 20 t + height * 4 f (1 - f), f = frac(t * jumps).
    const Case cases[] = {
        {"one jump, top of the arc", 30, 1, 0.5f, 10 + 30},
        {"one jump, a quarter in", 30, 1, 0.25f, 5 + 30 * 0.75f},
        {"two jumps, between hops", 30, 2, 0.5f, 10},
        {"two jumps, top of the second", 30, 2, 0.75f, 15 + 30},
        {"three jumps, near the end", 12, 3, 0.875f, 17.5f + 12 * 4 * 0.625f * 0.375f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        node->setPosition(0, 0);
        node->runAction(JumpBy::create(1.0f, Vec2(100, 20), c.height, c.jumps));
        Engine::get().advance(c.t);
        EXPECT_NEAR(100 * c.t, node->getPositionX(), 1e-3f);
        EXPECT_NEAR(c.expectedY, node->getPositionY(), 1e-3f);
        // This step is longer than the time left. The jump has to stop at its end, and exactly
        // there, rather than fly on past it.
        Engine::get().advance(1.0f);
        EXPECT_EQ(Vec2(100, 20), node->getPosition());
    }
    node->setPosition(10, 10);
    // JumpTo takes a destination, not a distance, so the start at (10, 10) must not show in the
    // result. Thirty frames of 1/60 s make up the 0.5 s, and the landing has to be exact in spite
    // of the rounded sum.
    node->runAction(JumpTo::create(0.5f, Vec2(-30, 40), 50, 2));
    frames(30, 1.0f / 60.0f);
    EXPECT_EQ(Vec2(-30, 40), node->getPosition());
}

TEST_F(ActionTest, ZeroLengthActionEndsOnTheNextStep) {
    node->runAction(MoveTo::create(0, Vec2(7, 8)));
    EXPECT_EQ(Vec2(0, 0), node->getPosition());  // started, not yet stepped
    EXPECT_EQ(1, node->getNumberOfRunningActions());
    // Even a frame of no length steps the action, and a duration of zero counts as complete on
    // that step.
    Engine::get().advance(0);
    EXPECT_EQ(Vec2(7, 8), node->getPosition());
    EXPECT_EQ(0, node->getNumberOfRunningActions());
}

TEST_F(ActionTest, MoveEndsExactlyOnItsTarget) {
    // From here, start + (target - start) rounds to a neighbouring float of the target.
    node->setPosition(Vec2(0.0f, 20.808f - 1100.0f));
    // The start lies 1100 below the target, where floats are coarser, so adding the full distance
    // back does not give the target's own bits. The exact comparison passes only if the end
    // position is the target itself.
    node->runAction(easeOut(MoveTo::create(1.0f, Vec2(0.0f, 20.808f)), 3.0f));
    // One frame more than the 60 that make a second, so the action is over whichever way the sum
    // of the steps rounds.
    frames(61, 1.0f / 60.0f);
    EXPECT_EQ(Vec2(0.0f, 20.808f), node->getPosition());
}

TEST_F(ActionTest, TimedActionProgressAndOvershoot) {
    Handle<ProgressProbe> probe = makeObject<ProgressProbe>(0.5f);
    // No engine drives the probe here: start must come before the first step, and step returns
    // true once the action is done.
    probe->start(node.get());
    EXPECT_FALSE(probe->step(0.2f));
    EXPECT_FALSE(probe->step(0.2f));
    // The third step brings the time to 0.6 s of 0.5 s. Progress is held at exactly 1 instead of
    // 1.2, and the 0.1 s too much is reported as the overshoot, which a sequence can pass on.
    EXPECT_TRUE(probe->step(0.2f));
    ASSERT_EQ(3u, probe->seen.size());
    EXPECT_NEAR(0.4f, probe->seen[0], 1e-6f);
    EXPECT_NEAR(0.8f, probe->seen[1], 1e-6f);
    EXPECT_EQ(1.0f, probe->seen[2]);
    EXPECT_NEAR(0.1f, probe->getOvershoot(), 1e-6f);

    // Sixty frames of 1/60 s add up to a hair under one second and still finish the action.
    Handle<ProgressProbe> second = makeObject<ProgressProbe>(1.0f);
    second->start(node.get());
    bool finished = false;
    // `finished` ends up holding the answer of the 60th step, the one that has to complete the
    // action although the float sum falls short of its duration.
    for (int i = 0; i < 60; ++i) finished = second->step(1.0f / 60.0f);
    EXPECT_TRUE(finished);
    EXPECT_EQ(1.0f, second->seen.back());
}

TEST_F(ActionTest, SequenceHandsLeftOverTimeOn) {
    std::vector<std::string> calls;
    // The first call writes down the position it sees. "a:10.000000" therefore proves that the
    // move before it had reached its end before the call ran, even though both happen in one step.
    node->runAction(Sequence::create({
        MoveBy::create(0.5f, Vec2(10, 0)),
        Call::create([&] { calls.push_back("a:" + std::to_string(node->getPositionX())); }),
        Call::create([&] { calls.push_back("b"); }),
        MoveBy::create(0.5f, Vec2(0, 10)),
        Call::create([&] { calls.push_back("c"); }),
    }));
    Engine::get().advance(0.4f);
    EXPECT_TRUE(calls.empty());
    Engine::get().advance(0.2f);  // 0.1 s past the first move: both calls, and 0.1 s of the second
    EXPECT_EQ((std::vector<std::string>{"a:10.000000", "b"}), calls);
    // The steps add up to 0.6 s, of which the first move uses 0.5 s. The 0.1 s left is a fifth of
    // the second move, so y is 10 * 0.2 = 2.
    EXPECT_NEAR(2.0f, node->getPositionY(), 1e-4f);
    // This brings the second move to its full 0.5 s, and the closing call, which takes no time,
    // still runs in the same step.
    Engine::get().advance(0.4f);
    EXPECT_EQ((std::vector<std::string>{"a:10.000000", "b", "c"}), calls);
    EXPECT_EQ(Vec2(10, 10), node->getPosition());
    EXPECT_EQ(0, node->getNumberOfRunningActions());
}

TEST_F(ActionTest, TogetherFinishesWithTheLongest) {
    int done = 0;
    node->runAction(Sequence::create({
        Together::create({MoveBy::create(0.25f, Vec2(8, 0)), FadeTo::create(0.5f, 0),
                          ScaleTo::create(0.0f, 2.0f)}),
        Call::create([&] { ++done; }),
    }));
    // Half of the longest child's time: the move has just ended, the scale without duration is
    // done, and the fade is half way from 255 to 0. The call after the group must still wait.
    Engine::get().advance(0.25f);
    EXPECT_EQ(8.0f, node->getPositionX());
    EXPECT_EQ(2.0f, node->getScale());
    EXPECT_EQ(128, node->getOpacity());  // 127.5 rounds up
    EXPECT_EQ(0, done);
    Engine::get().advance(0.25f);
    EXPECT_EQ(0, node->getOpacity());
    EXPECT_EQ(1, done);
}

TEST_F(ActionTest, RepeatForeverRestartsAndCarriesTime) {
    int rounds = 0;
    node->runAction(RepeatForever::create(
        Sequence::create({RotateBy::create(0.5f, 90), Call::create([&] { ++rounds; })})));
    // One round takes 0.5 s and the remaining 0.25 s goes into the next, so the rotation is 90 +
    // 45 = 135.
    Engine::get().advance(0.75f);
    EXPECT_EQ(1, rounds);
    EXPECT_NEAR(135.0f, node->getRotation(), 1e-3f);
    // The first 0.25 s completes the second round and the remaining 1 s holds two more, hence 1 +
    // 3 = 4 calls. The rotation keeps adding up to 360 and is not wrapped to 0.
    Engine::get().advance(1.25f);  // finishes twice more within one step
    EXPECT_EQ(4, rounds);
    EXPECT_NEAR(360.0f, node->getRotation(), 1e-3f);
    EXPECT_EQ(1, node->getNumberOfRunningActions());

    // A repeated action without duration runs once per step, not endlessly.
    Handle<Node> other = Node::create();
    int instant = 0;
    // The child uses no time, so restarting it for as long as time is left would not end. Three
    // frames must give exactly three calls.
    other->runAction(RepeatForever::create(Call::create([&] { ++instant; })));
    frames(3, 1.0f / 60.0f);
    EXPECT_EQ(3, instant);
}

TEST_F(ActionTest, ValueActionsInterpolateFromTheStart) {
    node->setRotation(350);
    node->setScale(2.0f);
    node->setColor(Color3{0, 100, 200});
    node->runAction(RotateTo::create(1, 10));      // the short way: +20 from -10 (350 mod 360)
    node->runAction(ScaleBy::create(1, 3, 0.5f));  // to 6 x 1
    node->runAction(TintTo::create(1, Color3{255, 0, 100}));
    // Half way, each value lies midway between its start and its target: scale 2 to 6 gives 4 and
    // 2 to 1 gives 1.5. Red runs from 0 to 255, and its 127.5 rounds up to 128.
    Engine::get().advance(0.5f);
    EXPECT_NEAR(360.0f, node->getRotation(), 1e-3f);
    EXPECT_NEAR(4.0f, node->getScaleX(), 1e-4f);
    EXPECT_NEAR(1.5f, node->getScaleY(), 1e-4f);
    EXPECT_EQ((Color3{128, 50, 150}), node->getColor());
    Engine::get().advance(0.5f);
    EXPECT_NEAR(370.0f, node->getRotation(), 1e-3f);

    struct Case { float from, to, expectedDiff; };
    // Each difference is the shorter way round, measured from the start angle reduced by fmod,
    // which keeps the sign. From -450 the start becomes -90; the way to 180 is +270, which is
    // longer than -90, so the node ends at -180.
    const Case turns[] = {{-170, 170, -20}, {10, 350, -20}, {720 + 90, 0, -90}, {-450, 180, -90}};
    for (const Case& c : turns) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        node->setRotation(c.from);
        node->runAction(RotateTo::create(1, c.to));
        Engine::get().advance(1);
        EXPECT_NEAR(std::fmod(c.from, 360.0f) + c.expectedDiff, node->getRotation(), 1e-3f);
    }
}

TEST_F(ActionTest, StoppingActions) {
    // The handle is kept because stopAction picks out one action by its pointer, while the fade on
    // the same node runs on.
    Handle<Action> move = MoveBy::create(1, Vec2(100, 0));
    node->runAction(move);
    node->runAction(FadeTo::create(1, 0));
    Engine::get().advance(0.5f);
    EXPECT_EQ(2, node->getNumberOfRunningActions());
    node->stopAction(move.get());
    EXPECT_EQ(1, node->getNumberOfRunningActions());
    Engine::get().advance(0.25f);
    // A stopped move leaves the node where it was, half way at 50: it neither returns to the start
    // nor jumps to its target.
    EXPECT_EQ(50.0f, node->getPositionX());
    node->stopAllActions();
    EXPECT_EQ(0, node->getNumberOfRunningActions());
    uint8_t opacity = node->getOpacity();
    Engine::get().advance(0.25f);
    EXPECT_EQ(opacity, node->getOpacity());

    // Paused nodes keep their actions where they are.
    node->runAction(MoveBy::create(1, Vec2(0, 10)));
    node->pause();
    Engine::get().advance(0.5f);
    EXPECT_EQ(0.0f, node->getPositionY());
    node->resume();
    // The half second spent paused does not count, so this is the first half of the move: 5 of 10.
    Engine::get().advance(0.5f);
    EXPECT_NEAR(5.0f, node->getPositionY(), 1e-4f);
}

TEST_F(ActionTest, StopReachesTheRunningChildOfComposites) {
    // Counts stop calls. Clones share the counter through the pointer, so the count stays right
    // even where a composite runs copies of its child. The duration of 1 s keeps every probe
    // unfinished at the 0.5 s mark.
    struct StopProbe : TimedAction {
        explicit StopProbe(int* stops) : TimedAction(1), stops_(stops) {}
        void stop() override { ++*stops_; }
        Handle<Action> clone() const override { return makeObject<StopProbe>(stops_); }
        int* stops_;
    };
    int stops = 0;
    // The delay is over after 0.1 s, so at 0.5 s the probe is the running child. In the Together
    // below it is the delay that has ended, while the probe goes on.
    node->runAction(Sequence::create({Delay::create(0.1f), makeObject<StopProbe>(&stops)}));
    node->runAction(Together::create({makeObject<StopProbe>(&stops), Delay::create(0.1f)}));
    node->runAction(RepeatForever::create(makeObject<StopProbe>(&stops)));
    node->runAction(easeIn(makeObject<StopProbe>(&stops), 2));
    Engine::get().advance(0.5f);
    node->stopAllActions();
    // One stop for each of the four wrappers: a wrapper that did not pass the stop on would leave
    // 3, and one that passed it on twice would give 5.
    EXPECT_EQ(4, stops);
}

TEST_F(ActionTest, SequenceOfARemovedNodeStopsCleanly) {
    // Removal with clean-up stops the sequence; removal without it and the node's destruction
    // make the engine forget it. Either way no step touches the node again.
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup ? "with clean-up" : "destroyed without clean-up");
        Handle<Node> parent = Node::create();
        Handle<Node> child = Node::create();
        parent->addChild(child);
        int calls = 0;
        child->runAction(Sequence::create({MoveBy::create(0.5f, Vec2(10, 0)), Call::create([&] { ++calls; })}));
        Engine::get().advance(0.25f);
        child->removeFromParent(cleanup);
        // Without clean-up the sequence stays on the detached node, so its count is still 1 until
        // the node itself is destroyed.
        EXPECT_EQ(cleanup ? 0 : 1, child->getNumberOfRunningActions());
        child.reset();  // destroyed now
        // The move had 0.25 s to go, so the first of these frames would already reach the call if
        // the sequence were still being stepped.
        frames(4, 0.25f);
        EXPECT_EQ(0, calls);
    }
}

TEST_F(ActionTest, CallThatRemovesItsOwnNode) {
    Handle<Node> parent = Node::create();
    Handle<Node> child = Node::create();
    parent->addChild(child);
    std::vector<std::string> calls;
    child->runAction(Sequence::create({
        Delay::create(0.1f),
        Call::create([&, raw = child.get()] {
            calls.push_back("remove");
            // The capture is a raw pointer because a handle held by the node's own action would
            // keep the node alive. Here the parent lets go of its handle in the middle of the
            // sequence's step, so the rest of that step must not use the node.
            raw->removeFromParent();
        }),
        Call::create([&] { calls.push_back("after"); }),
        MoveBy::create(1, Vec2(5, 5)),
    }));
    child.reset();  // the parent holds the only handle
    // The delay ends at 0.1 s and leaves another 0.1 s, enough to run the second call in this same
    // step if the sequence did not stop after the removal.
    Engine::get().advance(0.2f);
    EXPECT_EQ(std::vector<std::string>{"remove"}, calls);
    EXPECT_TRUE(parent->getChildren().empty());
    Engine::get().advance(1);
    EXPECT_EQ(std::vector<std::string>{"remove"}, calls);
}

TEST_F(ActionTest, CallThatStopsItsOwnActionAndStartsAnother) {
    int second = 0;
    Handle<Action> sequence;
    // The handle is declared first and assigned here so that the lambda can capture it by
    // reference. By the time the call runs it refers to the finished sequence, which could not be
    // named while it was being built.
    sequence = Sequence::create({
        Call::create([&] {
            node->stopAction(sequence.get());
            node->runAction(Call::create([&] { ++second; }));
        }),
        MoveBy::create(1, Vec2(100, 0)),
    });
    node->runAction(sequence);
    // The call takes no time, so the whole 0.5 s would go to the move and put x at 50. Staying at
    // 0 shows that stopping from inside the step also cuts off the children still to come.
    Engine::get().advance(0.5f);
    EXPECT_EQ(0.0f, node->getPositionX());
    EXPECT_EQ(0, second);  // an action run during the pass waits for the next
    Engine::get().advance(0.5f);
    EXPECT_EQ(1, second);
    EXPECT_EQ(0, node->getNumberOfRunningActions());
    sequence.reset();
}

TEST_F(ActionTest, ClonesStartFresh) {
    Handle<Action> original = Sequence::create({MoveBy::create(0.5f, Vec2(10, 0)), JumpBy::create(0.5f, Vec2(10, 0), 5, 1)});
    EXPECT_FLOAT_EQ(1.0f, original->getDuration());
    node->runAction(original);
    Handle<Node> other = Node::create();
    // The original is already running on the first node when it is copied. The clone needs its own
    // children and start values, or the two nodes would disturb each other's progress.
    other->runAction(original->clone());
    // One step covers both halves of each sequence: the move ends at x = 10 and hands 0.5 s to the
    // jump, which adds 10 and lands back at y = 0.
    Engine::get().advance(1);
    EXPECT_EQ(Vec2(20, 0), node->getPosition());
    EXPECT_EQ(Vec2(20, 0), other->getPosition());
}
