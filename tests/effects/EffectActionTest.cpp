// The effect library: orbits around a point, the fake 3D flips, the shake and rangedRand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "Action_Rotate3D.h"
#include "LayerTestSupport.h"
#include "MoveAroundBy.h"
#include "MoveAroundTo.h"
#include "RotateAroundBy.h"
#include "RotateAroundTo.h"
#include "ShakeTo.h"
#include "eng/Random.h"
#include "eng/Sprite.h"

namespace {

// An engine for tests, with the menus' pictures to draw.
void startEffectsEngine() {
    // Pictures are looked for in the test fixtures' menus folder before the SD resources; the flip
    // tests load their sprite by file name.
    eng::Engine& engine = flowtest::startEngine();
    engine.files().setSearchPaths({std::string(ISOPATH_TEST_FIXTURES) + "/menus", "res/SD"});
}

using namespace KALVENTRIS;

constexpr float kPositionTolerance = 1e-3f;

// ---- orbits ----------------------------------------------------------------------------------

struct OrbitCase {
    const char* name;
    // A function instead of a finished action, so each row can build a different orbit class with
    // its own arguments.
    std::function<eng::Handle<eng::Action>()> make;
    eng::Vec2 start;
    float startRotation;
    // At t = 0.5 and at t = 1.
    eng::Vec2 halfway, end;
    // The expected node rotation, which changes for the rotate-around actions and stays at the
    // start value for the move-around ones.
    float halfwayRotation, endRotation;
};

// Turns p about c, clockwise for positive degrees with y pointing up: (10, 0) turned by 90 about
// the origin becomes (0, -10). The work is done in double and narrowed at the end, so the
// reference adds little error of its own.
eng::Vec2 turned(eng::Vec2 p, eng::Vec2 c, float degrees) {
    const double a = degrees * 0.017453292;
    return {static_cast<float>(std::cos(a) * (p.x - c.x) + std::sin(a) * (p.y - c.y) + c.x),
            static_cast<float>(-std::sin(a) * (p.x - c.x) + std::cos(a) * (p.y - c.y) + c.y)};
}

TEST(EffectOrbit, EndsWhereTheTableSays) {
    startEffectsEngine();
    const eng::Vec2 origin(0, 0);
    // The "to" orbits take the shorter way from the node's rotation, which need not end on the
    // number given: 350 to 10 turns +20 and ends at 370. A start of 380 is first reduced to 20, so
    // reaching 30 takes +10 and passes 25 halfway. MoveAroundTo measures its angle from the node's
    // rotation as well, though it doesn't change it.
    const OrbitCase cases[] = {
        {"a full turn by 360 comes back and adds 360 to the rotation",
         [&] { return RotateAroundBy::create(1, 360, origin); }, {10, 0}, 0, {-10, 0}, {10, 0}, 180, 360},
        {"from 350 to 10 turns +20, not -340",
         [&] { return RotateAroundTo::create(1, 10, origin); }, {10, 0}, 350,
         turned({10, 0}, origin, 10), turned({10, 0}, origin, 20), 360, 370},
        {"from 10 to 350 turns -20",
         [&] { return RotateAroundTo::create(1, 350, origin); }, {0, 10}, 10,
         turned({0, 10}, origin, -10), turned({0, 10}, origin, -20), 0, -10},
        {"a start angle beyond 360 is reduced first",
         [&] { return RotateAroundTo::create(1, 30, origin); }, {10, 0}, 380,
         turned({10, 0}, origin, 5), turned({10, 0}, origin, 10), 25, 30},
        {"move-around by 90 with the centre above ends left of the centre, unturned",
         [] { return MoveAroundBy::create(1, 90, eng::Vec2(0, 10)); }, {0, 0}, 15,
         turned({0, 0}, {0, 10}, 45), {-10, 10}, 15, 15},
        {"move-around to takes the short way and keeps the rotation",
         [] { return MoveAroundTo::create(1, 10, eng::Vec2(5, 5)); }, {15, 5}, 350,
         turned({15, 5}, {5, 5}, 10), turned({15, 5}, {5, 5}, 20), 350, 350},
    };
    for (const OrbitCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Handle<eng::Node> node = eng::Node::create();
        node->setPosition(c.start);
        node->setRotation(c.startRotation);
        eng::Handle<eng::Action> action = c.make();
        ASSERT_TRUE(action);
        action->start(node.get());
        // At fraction 0 the node has to stand exactly where it was, or the orbit would begin with
        // a jump.
        action->update(0.0f);
        EXPECT_NEAR(node->getPositionX(), c.start.x, kPositionTolerance);
        EXPECT_NEAR(node->getPositionY(), c.start.y, kPositionTolerance);
        // Each update sets the place for its fraction from the remembered start, not from the
        // previous update, so the jump from 0 to 0.5 needs no steps between.
        action->update(0.5f);
        EXPECT_NEAR(node->getPositionX(), c.halfway.x, kPositionTolerance);
        EXPECT_NEAR(node->getPositionY(), c.halfway.y, kPositionTolerance);
        EXPECT_NEAR(node->getRotation(), c.halfwayRotation, 1e-3f);
        action->update(1.0f);
        EXPECT_NEAR(node->getPositionX(), c.end.x, kPositionTolerance);
        EXPECT_NEAR(node->getPositionY(), c.end.y, kPositionTolerance);
        EXPECT_NEAR(node->getRotation(), c.endRotation, 1e-3f);
    }
}

TEST(EffectOrbit, RunsToItsEndOnANodeAndClonesItsParameters) {
    startEffectsEngine();
    eng::Handle<eng::Node> node = eng::Node::create();
    node->setPosition(20, 10);
    // The node starts 10 to the right of the centre. A quarter turn clockwise takes it 10 below,
    // to (10, 0).
    eng::Handle<RotateAroundBy> orbit = RotateAroundBy::create(0.5f, 90, {10, 10});
    ASSERT_TRUE(orbit);
    node->runAction(orbit);
    flowtest::run(0.6f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    EXPECT_NEAR(node->getPositionX(), 10, kPositionTolerance);
    EXPECT_NEAR(node->getPositionY(), 0, kPositionTolerance) << "clockwise: from the right to below";

    eng::Handle<eng::Action> copy = orbit->clone();
    ASSERT_TRUE(dynamic_cast<RotateAroundBy*>(copy.get())) << "a clone is an orbit, not a plain turn";
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.5f);
    // The clone takes its start from where the node is now, below the centre, so a second quarter
    // turn ends on the left at (0, 10).
    node->runAction(copy);
    flowtest::run(0.6f);
    EXPECT_NEAR(node->getPositionX(), 0, kPositionTolerance);
    EXPECT_NEAR(node->getPositionY(), 10, kPositionTolerance);
}

TEST(EffectOrbit, FactoriesRefuseNumbersThatAreNotFinite) {
    // Not-a-number and infinity are tried in the duration, the angle and either coordinate of the
    // centre. One of them would otherwise spread through the sine and cosine into the node's
    // position.
    const float nan = std::nanf("");
    const float inf = INFINITY;
    EXPECT_FALSE(RotateAroundTo::create(nan, 10, {0, 0}));
    EXPECT_FALSE(RotateAroundBy::create(1, inf, {0, 0}));
    EXPECT_FALSE(MoveAroundTo::create(1, 10, {nan, 0}));
    EXPECT_FALSE(MoveAroundBy::create(1, 10, {0, inf}));
    EXPECT_TRUE(MoveAroundBy::create(0, 10, {0, 0})) << "a zero duration is a valid instant orbit";
}

// ---- the 3D flips ----------------------------------------------------------------------------

struct Corners { eng::Vec2 tl, bl, tr, br; };

// Takes just the positions from the quad, in the order of the Corners fields; texture coordinates
// and colours are compared separately.
Corners cornersOf(const eng::Sprite& sprite) {
    const eng::Quad q = sprite.getQuad();
    return {q.tl.pos, q.bl.pos, q.tr.pos, q.br.pos};
}

// Pairs each corner with its name, so a failure says which corner is off. The checks are not
// fatal, and one run reports them all.
void expectCorners(const Corners& got, const Corners& want) {
    const std::pair<const char*, std::pair<eng::Vec2, eng::Vec2>> pairs[] = {
        {"top-left", {got.tl, want.tl}}, {"bottom-left", {got.bl, want.bl}},
        {"top-right", {got.tr, want.tr}}, {"bottom-right", {got.br, want.br}}};
    for (const auto& [corner, points] : pairs) {
        EXPECT_NEAR(points.first.x, points.second.x, 1e-3f) << corner;
        EXPECT_NEAR(points.first.y, points.second.y, 1e-3f) << corner;
    }
}

struct FlipCase {
    const char* name;
    bool aboutX;
    // The angles are in degrees, depth divides the perspective offset, and t is the fraction of
    // the flip passed to update().
    float from, to, depth, t;
    Corners want;  // on the 80 x 100 sprite
};

TEST(EffectFlip, CornersFollowTheTable) {
    startEffectsEngine();
    // h = 50 about x (half the height), 40 about y (half the width).
    const FlipCase cases[] = {
        {"about x at 0 degrees: the plain rectangle", true, 0, 90, 2, 0, {{0, 100}, {0, 0}, {80, 100}, {80, 0}}},
        {"about x at 90 degrees: edge-on, the top spreads out and the bottom in by h / d", true, 0, 90, 2, 1,
         {{-25, 50}, {25, 50}, {105, 50}, {55, 50}}},
        {"about x at 180 degrees: mirrored", true, 0, 180, 4, 1, {{0, 0}, {0, 100}, {80, 0}, {80, 100}}},
        {"about x from 350 to 10 passes 0 halfway", true, 350, 10, 2, 0.5f, {{0, 100}, {0, 0}, {80, 100}, {80, 0}}},
        {"about y at 0 degrees: the plain rectangle", false, 0, 90, 2, 0, {{0, 100}, {0, 0}, {80, 100}, {80, 0}}},
        {"about y at 90 degrees: edge-on on the vertical centre line", false, 0, 90, 2, 1,
         {{40, 80}, {40, 20}, {40, 120}, {40, -20}}},
        {"about y, a deeper flip spreads less", false, 0, 90, 8, 1, {{40, 95}, {40, 5}, {40, 105}, {40, -5}}},
    };
    for (const FlipCase& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Handle<eng::Sprite> sprite = eng::Sprite::create("tile_level_base.png");
        ASSERT_TRUE(sprite);
        // The expected corners hold for this size alone, so a different picture stops the test
        // here with a clear reason.
        ASSERT_EQ(sprite->getContentSize(), eng::Size(80, 100));
        // A rotation other than zero lets the last check notice a flip that resets or changes it.
        // The quad's corners are expected without this rotation.
        sprite->setRotation(12);
        // Copied before the flip starts, as the reference for the parts of the quad that must not
        // change.
        const eng::Quad before = sprite->getQuad();
        eng::Handle<Rotate3DBase> flip;
        if (c.aboutX) flip = Rotate3DX::create(1, c.from, c.to, c.depth);
        else flip = Rotate3DY::create(1, c.from, c.to, c.depth);
        ASSERT_TRUE(flip);
        flip->start(sprite.get());
        // The flip is placed straight at the row's fraction after start(), with no engine time
        // involved.
        flip->update(c.t);
        expectCorners(cornersOf(*sprite), c.want);
        const eng::Quad after = sprite->getQuad();
        EXPECT_EQ(after.tl.uv, before.tl.uv) << "only the corners' positions change";
        EXPECT_EQ(after.br.uv, before.br.uv);
        EXPECT_EQ(after.tr.color, before.tr.color);
        EXPECT_FLOAT_EQ(sprite->getRotation(), 12) << "the node's own rotation is left alone";
    }
}

TEST(EffectFlip, OnANodeThatIsNotASpriteDoesNothing) {
    startEffectsEngine();
    eng::Handle<eng::Node> node = eng::Node::create();
    // Size, position and rotation all get values other than the defaults, so an action that wrote
    // to a plain node would be seen.
    node->setContentSize({80, 100});
    node->setPosition(5, 6);
    node->setRotation(30);
    node->runAction(Rotate3DY::create(0.2f, 0, 180, 2));
    EXPECT_EQ(flowtest::countLog("this action can be used only with sprite"), 1);
    flowtest::run(0.3f);
    EXPECT_EQ(node->getPosition(), eng::Vec2(5, 6));
    EXPECT_FLOAT_EQ(node->getRotation(), 30);
    EXPECT_EQ(node->getContentSize(), eng::Size(80, 100));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0) << "it still runs out its time";
}

TEST(EffectFlip, FactoriesRefuseAZeroDepthAndNumbersThatAreNotFinite) {
    // The perspective offset is divided by the depth, so a depth of 0 has no usable result and is
    // refused.
    EXPECT_FALSE(Rotate3DX::create(1, 0, 90, 0));
    EXPECT_FALSE(Rotate3DY::create(1, 0, std::nanf(""), 2));
    EXPECT_FALSE(Rotate3DY::create(INFINITY, 0, 90, 2));
    EXPECT_TRUE(Rotate3DX::create(1, 0, 90, -2)) << "a negative depth only turns the perspective round";
}

// ---- shake -----------------------------------------------------------------------------------

TEST(EffectShake, StaysInItsBoundsAndEndsWhereItStarted) {
    startEffectsEngine();
    // A fixed seed makes the random offsets the same on every run, so a failing frame can be
    // repeated.
    eng::seedRandom(3);
    eng::Handle<eng::Node> node = eng::Node::create();
    node->setPosition(100, 50);
    node->runAction(ShakeTo::create(0.5f, eng::Vec2(5, 0)));
    bool moved = false;
    // Looks at every frame separately, since a single offset beyond the strength could be missed
    // by checking at intervals.
    for (int frame = 0; frame < 29; ++frame) {
        flowtest::frames(1);
        const eng::Vec2 p = node->getPosition();
        ASSERT_LE(std::fabs(p.x - 100), 5.0f) << "frame " << frame;
        ASSERT_FLOAT_EQ(p.y, 50) << "a zero strength along y never moves it along y";
        // A shake that did nothing would satisfy both bounds, so at least one frame has to show a
        // real offset.
        moved = moved || p.x != 100;
    }
    EXPECT_TRUE(moved);
    // Carries the action past its 0.5 s. The position must then equal the start exactly, with no
    // leftover from the last random offset.
    flowtest::run(0.1f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    EXPECT_EQ(node->getPosition(), eng::Vec2(100, 50));
}

TEST(EffectShake, StoppedEarlyPutsTheNodeBack) {
    startEffectsEngine();
    eng::seedRandom(4);
    eng::Handle<eng::Node> node = eng::Node::create();
    node->setPosition(-20, 30);
    // Ten seconds with a strength of 8 both ways, long enough that the five frames below end in
    // the middle of the shake. The returned pointer is what stopAction needs.
    eng::Action* shake = node->runAction(ShakeTo::create(10, 8));
    flowtest::frames(5);
    // Makes sure that the node is displaced at this moment; otherwise the check after stopping
    // would prove nothing.
    ASSERT_NE(node->getPosition(), eng::Vec2(-20, 30));
    node->stopAction(shake);
    // Stopping must restore the start position by itself, because the final update that would end
    // the shake doesn't come.
    EXPECT_EQ(node->getPosition(), eng::Vec2(-20, 30));
}

TEST(EffectShake, OneStrengthShakesBothWays) {
    eng::Handle<ShakeTo> shake = ShakeTo::create(1, 3);
    ASSERT_TRUE(shake);
    // The single number is used for both axes.
    EXPECT_EQ(shake->getStrength(), eng::Vec2(3, 3));
    EXPECT_FALSE(ShakeTo::create(std::nanf(""), 3));
}

TEST(EffectShake, RangedRandStaysBetweenItsBounds) {
    startEffectsEngine();
    eng::seedRandom(5);
    // Each starts beyond the opposite end of the range, so the first draw replaces both.
    float low = 10, high = -10;
    for (int i = 0; i < 2000; ++i) {
        const float r = rangedRand(-4, 6);
        ASSERT_GE(r, -4);
        ASSERT_LE(r, 6);
        low = std::fmin(low, r);
        high = std::fmax(high, r);
    }
    // Guards against draws bunched in the middle. The range is 10 wide, so an even spread puts
    // about 100 of the 2000 draws within half a unit of each end.
    EXPECT_LT(low, -3.5f) << "the draws cover the range";
    EXPECT_GT(high, 5.5f);
    // Equal bounds leave one possible result, which must come back without trouble from the empty
    // range.
    EXPECT_FLOAT_EQ(rangedRand(2, 2), 2);
}

}  // namespace
