// The colour shift: its strength over time, the program it installs, and what the GPU draws with
// it, compared with the shift's formulas computed here on the CPU.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "ChangeColorBy.h"
#include "ColorShiftShaders.h"
#include "eng/Actions.h"
#include "eng/Engine.h"
#include "eng/Log.h"
#include "eng/Renderer.h"
#include "eng/Scene.h"
#include "eng/Shader.h"
#include "eng/Sprite.h"

namespace {

using Rgba = std::array<float, 4>;  // 0..1 per channel

// ---- the shift's formulas, as the fragment programs state them -------------------------------

float mixf(float a, float b, float t) { return a + (b - a) * t; }
// An x equal to the edge gives 1, and hsvShift depends on that for ties: a grey texel has g == b
// and r == p[0], so both of its steps come out as 1 and the hue starts at 0.
float stepf(float edge, float x) { return x < edge ? 0.0f : 1.0f; }
float clampf(float x) { return std::clamp(x, 0.0f, 1.0f); }
// Rounds down instead of towards zero, so a negative input also lands between 0 and 1: -0.25 gives
// 0.75. hsvShift needs this for hues shifted below zero.
float fractf(float x) { return x - std::floor(x); }

// c = vertex colour x texel; each channel gets its amount, clamped, times alpha.
Rgba rgbShift(const Rgba& c, float ux, float uy, float uz) {
    // The clamp comes before the alpha factor, so a channel can't end up brighter than its alpha.
    // The texel is already premultiplied, which means alpha counts twice for its own colour: a red
    // of 200 at alpha 128 is uploaded as 100, or 0.392, then (0.392 + 0.2) x 0.502 = 0.297, about
    // 76 of 255.
    return {clampf(c[0] + ux) * c[3], clampf(c[1] + uy) * c[3], clampf(c[2] + uz) * c[3], c[3]};
}

Rgba hsvShift(const Rgba& c, float ux, float uy, float uz) {
    const float r = c[0], g = c[1], b = c[2];
    const float K[4] = {0.0f, -1.0f / 3.0f, 2.0f / 3.0f, -1.0f};
    // Sorts g and b: p[0] becomes the larger and p[1] the smaller, while p[2] and p[3] carry the
    // hue offsets that belong to that order.
    const float sp = stepf(b, g);
    const float p[4] = {mixf(b, g, sp), mixf(g, b, sp), mixf(K[3], K[0], sp), mixf(K[2], K[1], sp)};
    // Compares r with the larger of g and b. Afterwards q[0] is the largest channel, q[2] the hue
    // offset of the sector, and the smallest channel is the lesser of q[1] and q[3].
    const float sq = stepf(p[0], r);
    const float q[4] = {mixf(p[0], r, sq), mixf(p[1], p[1], sq), mixf(p[3], p[2], sq), mixf(r, p[0], sq)};
    const float d = q[0] - std::min(q[3], q[1]);
    // Keeps both divisions finite. A grey has d = 0 and black has q[0] = 0 as well; their
    // numerators are then 0 too, so the quotients are 0 and not NaN.
    const float e = 1.0e-10f;
    // Violet (128, 0, 255) has q[2] = 2/3, q[3] = 0.502, q[1] = 0 and d = 1, which gives 0.667 +
    // 0.084 = 0.75. The absolute value serves reds with more blue than green, where the offset is
    // -1: (255, 0, 128) gives -0.916, meaning 0.916.
    float hue = std::fabs(q[2] + (q[3] - q[1]) / (6.0f * d + e));
    float sat = d / (q[0] + e);
    float val = q[0];
    hue += ux;
    // One subtraction is enough for shifts up to 1. A hue below zero is left as it is, because
    // fractf brings it back into range further down.
    if (hue > 1.0f) hue -= 1.0f;
    sat = clampf(sat + uy);
    // Without the clamp a dark texel would turn negative: (60, 20, 10) has the value 0.235, and a
    // shift of -0.3 would leave -0.065.
    val = clampf(val + uz);
    const float K2[4] = {1.0f, 2.0f / 3.0f, 1.0f / 3.0f, 3.0f};
    Rgba out{};
    for (int i = 0; i < 3; ++i) {
        // K2 places red, green and blue a third of the wheel apart, and the distance from the
        // middle of the wheel gives each channel's share. At hue 0.25 the distances are 1.5, 2.5
        // and 0.5; less 1 and clamped, they become 0.5, 1 and 0.
        const float pi = std::fabs(fractf(hue + K2[i]) * 6.0f - K2[3]);
        // Saturation blends from white at 0 to the pure hue at 1, and the value scales the result.
        // Alpha is applied last, as in rgbShift.
        out[static_cast<size_t>(i)] = val * mixf(K2[0], clampf(pi - K2[0]), sat) * c[3];
    }
    out[3] = c[3];
    return out;
}

// Gives the c that both shift formulas take. The vertex colour has to be multiplied in before the
// shift, since adding the amount first would dim it as well.
Rgba times(const Rgba& vertex, const Rgba& texel) {
    return {vertex[0] * texel[0], vertex[1] * texel[1], vertex[2] * texel[2], vertex[3] * texel[3]};
}

// Divides only; colour is not multiplied by alpha here. Texels with transparency need the
// fixture's texel(), which does that first.
Rgba fromBytes(int r, int g, int b, int a = 255) {
    return {float(r) / 255.0f, float(g) / 255.0f, float(b) / 255.0f, float(a) / 255.0f};
}

::testing::AssertionResult rgbNear(const Rgba& expected, const std::array<int, 4>& got, int tolerance = 2) {
    // Compares red, green and blue and leaves alpha out. The expected value stays unrounded, so
    // the default tolerance of 2 has to cover the rounding to bytes on upload and on drawing.
    for (int i = 0; i < 3; ++i) {
        const float want = expected[static_cast<size_t>(i)] * 255.0f;
        if (std::fabs(want - static_cast<float>(got[static_cast<size_t>(i)])) > static_cast<float>(tolerance)) {
            return ::testing::AssertionFailure()
                   << "expected rgb(" << expected[0] * 255 << ", " << expected[1] * 255 << ", " << expected[2] * 255
                   << "), drew rgb(" << got[0] << ", " << got[1] << ", " << got[2] << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

// ---- the action without graphics -------------------------------------------------------------

class ChangeColorByTest : public ::testing::Test {
protected:
    // The engine has to exist before the scene is created and run. Logging to stderr is turned off
    // for the test and back on in TearDown, so the setting doesn't leak into other tests.
    void SetUp() override {
        eng::Engine::createForTests();
        eng::setLogToStderr(false);
        scene = eng::Scene::create();
        eng::Engine::get().runWithScene(scene);
    }
    // Lets go of the fixture's scene before the engine is destroyed, so this handle doesn't
    // outlive it.
    void TearDown() override {
        scene.reset();
        eng::setLogToStderr(true);
        eng::Engine::destroy();
    }
    eng::Handle<eng::Node> makeNode() {
        eng::Handle<eng::Node> node = eng::Node::create();
        scene->addChild(node);
        return node;
    }
    // A node without a program state yields an empty vector, which expectShift reports as a wrong
    // size instead of the test reading through a null pointer.
    static std::vector<float> shiftOf(const eng::Node& node) {
        return node.getProgramState() ? node.getProgramState()->getUniform("u_color") : std::vector<float>{};
    }
    // Advances in whole steps, so the time is rounded up to a multiple of dt. The 1e-4 slack
    // absorbs the error of adding floats: without it, ten steps of 0.05 summing to slightly under
    // 0.5 would be followed by an eleventh.
    void run(float seconds, float dt = 1.0f / 60.0f) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) eng::Engine::get().advance(dt);
    }
    eng::Handle<eng::Scene> scene;
};

void expectShift(const std::vector<float>& got, float x, float y, float z, float tolerance) {
    // The fatal check leaves this helper before the indexing below can run past a short vector. It
    // returns from the helper and not from the calling test, which carries on.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_NEAR(got[0], x, tolerance);
    EXPECT_NEAR(got[1], y, tolerance);
    EXPECT_NEAR(got[2], z, tolerance);
}

TEST_F(ChangeColorByTest, StrengthFollowsTimeOrRisesAndFallsWithPingPong) {
    struct Case { bool pingPong; float at; float strength; };
    // The plain strengths equal the elapsed part of the second and hold at 1 beyond it. The
    // ping-pong ones follow sin(pi x t): 0.7071 at a quarter, 1 at the half and 0 at the end, so
    // the colour is back where it began.
    const Case cases[] = {
        {false, 0.25f, 0.25f}, {false, 0.5f, 0.5f}, {false, 1.0f, 1.0f}, {false, 1.5f, 1.0f},
        {true, 0.25f, 0.7071f}, {true, 0.5f, 1.0f}, {true, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "ping-pong " << c.pingPong << " at " << c.at << " s");
        eng::Handle<eng::Node> node = makeNode();
        // With a duration of one second, c.at is also the fraction of the action that has passed.
        // The three amounts differ in size and sign, so swapped channels or a lost sign would
        // show.
        node->runAction(ChangeColorBy::create(CHANGE_RGB, {0.4f, -0.2f, 1.0f}, c.pingPong, 1.0f));
        run(c.at, 0.05f);
        expectShift(shiftOf(*node), 0.4f * c.strength, -0.2f * c.strength, 1.0f * c.strength, 1e-3f);
    }
}

TEST_F(ChangeColorByTest, StartsFromZeroAndZeroDurationAppliesTheFullAmountAtOnce) {
    eng::Handle<eng::Node> node = makeNode();
    node->runAction(ChangeColorBy::create(CHANGE_RGB, {1.0f, 0.3f, 0.0f}, false, 0.0f));
    // Starting the action already installs a state with a zero shift, before any time has passed.
    // The tolerance of 0 asks for exact values here and after the step.
    expectShift(shiftOf(*node), 0.0f, 0.0f, 0.0f, 0.0f);
    eng::Engine::get().advance(1.0f / 60.0f);
    expectShift(shiftOf(*node), 1.0f, 0.3f, 0.0f, 0.0f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ChangeColorByTest, KindSelectsTheProgramAndEveryStartGivesTheNodeItsOwnState) {
    // The programs are built from the same sources the action is expected to use. The pointer
    // comparison below therefore also requires that equal sources yield one shared program.
    const auto rgb = eng::ShaderProgram::create(LightRgbShaderVert, LightRgbShaderFrag);
    const auto hsv = eng::ShaderProgram::create(LightHsvShaderVert, LightHsvShaderFrag);
    // Built from the engine's own stages, so the renderer batches them with plain sprites.
    ASSERT_TRUE(rgb && hsv);
    EXPECT_EQ(rgb->colorShift(), eng::ColorShift::Rgb);
    EXPECT_EQ(hsv->colorShift(), eng::ColorShift::Hsv);
    struct Case { int kind; const eng::ShaderProgram* program; };
    // The value 7 is cast to the enum to cover a kind other than the two constants; the HSV
    // program is expected for it too.
    const Case cases[] = {{CHANGE_RGB, rgb.get()}, {CHANGE_HSV, hsv.get()}, {7, hsv.get()}};
    for (const Case& c : cases) {
        eng::Handle<eng::Node> node = makeNode();
        const auto kind = static_cast<ChangeColorType>(c.kind);
        node->runAction(ChangeColorBy::create(kind, {0.1f, 0.1f, 0.1f}, false, 1.0f));
        ASSERT_NE(node->getProgramState(), nullptr);
        EXPECT_EQ(node->getProgramState()->program(), c.program) << "kind " << c.kind;
    }

    // Both nodes use the RGB program but need separate states, or the later start would overwrite
    // the other's amount. After 0.5 s the one-second shift is halfway, at 0.5 of 1.0, and the
    // half-second shift is complete at its full 0.5.
    eng::Handle<eng::Node> a = makeNode();
    eng::Handle<eng::Node> b = makeNode();
    a->runAction(ChangeColorBy::create(CHANGE_RGB, {1.0f, 0.0f, 0.0f}, false, 1.0f));
    b->runAction(ChangeColorBy::create(CHANGE_RGB, {0.0f, 0.0f, 0.5f}, false, 0.5f));
    EXPECT_NE(a->getProgramState(), b->getProgramState());
    run(0.5f, 0.05f);
    expectShift(shiftOf(*a), 0.5f, 0.0f, 0.0f, 1e-3f);
    expectShift(shiftOf(*b), 0.0f, 0.0f, 0.5f, 1e-3f);

    // The tint stays after the action; a new shift starts from zero on a state of its own.
    const eng::Handle<eng::ProgramState> first(b->getProgramState());
    b->runAction(ChangeColorBy::create(CHANGE_RGB, {0.0f, 1.0f, 0.0f}, false, 1.0f));
    EXPECT_NE(b->getProgramState(), first);
    expectShift(shiftOf(*b), 0.0f, 0.0f, 0.0f, 0.0f);
    // The handle keeps the replaced state alive, so its last value can still be read and shown to
    // be untouched by the new shift.
    expectShift(first->getUniform("u_color"), 0.0f, 0.0f, 0.5f, 1e-3f);
}

TEST_F(ChangeColorByTest, CloneKeepsEveryParameter) {
    // Every argument is set to something distinguishable, and the amounts are exact in binary, so
    // they can be compared with plain equality after cloning.
    auto original = ChangeColorBy::create(CHANGE_HSV, {0.25f, -0.5f, 1.0f}, true, 0.2f);
    eng::Handle<ChangeColorBy> copy = eng::handleCast<ChangeColorBy>(original->clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getShiftType(), CHANGE_HSV);
    EXPECT_EQ(copy->getShiftAmount().x, 0.25f);
    EXPECT_EQ(copy->getShiftAmount().y, -0.5f);
    EXPECT_EQ(copy->getShiftAmount().z, 1.0f);
    EXPECT_TRUE(copy->isPingPong());
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.2f);
    EXPECT_NE(copy.get(), original.get());
}

TEST_F(ChangeColorByTest, NullTargetIsLeftAlone) {
    auto action = ChangeColorBy::create(CHANGE_RGB, {1.0f, 1.0f, 1.0f}, false, 1.0f);
    // Empties the history first, so the check at the end sees just what the two calls below have
    // logged.
    eng::clearLog();
    action->setShaderWithTarget(nullptr, LightRgbShaderVert, LightRgbShaderFrag);
    action->update(0.5f);  // never started: no target, nothing to set
    EXPECT_EQ(action->getTarget(), nullptr);
    EXPECT_TRUE(eng::logHistory().empty()) << "no program is built, and none fails, for no node";
}

// ---- on the GPU --------------------------------------------------------------------------------

// An offscreen frame of 320 x 480 pixels over the same design area: one pixel per point.
class ChangeColorByGpuTest : public ::testing::Test {
protected:
    // Graphics must be asked for when the engine is created. If there is no surface, the fatal
    // check ends SetUp and googletest skips the test body, though TearDown still runs with an
    // empty scene handle.
    void SetUp() override {
        eng::TestOptions options;
        options.withGraphics = true;
        eng::Engine::createForTests(options);
        eng::setLogToStderr(false);
        eng::clearLog();
        ASSERT_TRUE(eng::render::hasSurface()) << "no offscreen GL surface";
        // Matches the design area to the frame's pixels, which drawnAt relies on when it uses
        // points as pixel indices.
        eng::Engine::get().view().setDesignResolution(320, 480);
        scene = eng::Scene::create();
        eng::Engine::get().runWithScene(scene);
    }
    void TearDown() override {
        scene.reset();
        eng::setLogToStderr(true);
        eng::Engine::destroy();
    }

    // A 32 x 32 sprite of one texel colour (straight alpha given, uploaded premultiplied) with its
    // lower-left corner at (x, y).
    eng::Handle<eng::Sprite> makeSprite(float x, float y, int r, int g, int b, int a = 255) {
        // Sixteen equal texels make a 4 x 4 picture, which the scale of 8 enlarges to 32 x 32.
        // Being uniform, it shows the same colour in its middle however the texture is filtered.
        std::vector<uint8_t> pixels;
        for (int i = 0; i < 16; ++i) {
            // Premultiplies with integer division, which truncates: 200 at alpha 128 becomes 100.
            // texel() repeats the same arithmetic, so the expected colours start from the exact
            // uploaded bytes.
            for (int channel : {r * a / 255, g * a / 255, b * a / 255, a}) pixels.push_back(static_cast<uint8_t>(channel));
        }
        eng::Handle<eng::Texture> texture = eng::Texture::createFromPixels(pixels.data(), 4, 4);
        EXPECT_TRUE(texture);
        eng::Handle<eng::Sprite> sprite = eng::Sprite::createWithTexture(texture);
        // Anchoring at the corner makes the position the lower-left corner, so a test samples the
        // sprite's centre at its position plus 16.
        sprite->setAnchorPoint(eng::Vec2(0.0f, 0.0f));
        sprite->setScale(8.0f);
        sprite->setPosition(x, y);
        scene->addChild(sprite);
        return sprite;
    }

    // The texel as the programs see it (premultiplied), from the bytes makeSprite uploads.
    static Rgba texel(int r, int g, int b, int a = 255) { return fromBytes(r * a / 255, g * a / 255, b * a / 255, a); }

    // Draws a frame without advancing time, then reads one pixel, so repeated calls sample the
    // same moment of the animation. Points count upwards from the bottom while rows are read from
    // the top: y = 56 in a frame 480 high is row 423.
    std::array<int, 4> drawnAt(float x, float y) {
        eng::Engine::get().drawFrame();
        std::vector<uint8_t> rgba;
        int width = 0, height = 0;
        EXPECT_TRUE(eng::render::readPixels(rgba, width, height));
        const int px = static_cast<int>(x);
        const int py = height - 1 - static_cast<int>(y);
        const uint8_t* p = &rgba[(static_cast<size_t>(py) * static_cast<size_t>(width) + static_cast<size_t>(px)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    // The same stepping as in the other fixture, fixed at 60 steps a second: 0.25 s takes 15
    // steps.
    void run(float seconds) {
        const float dt = 1.0f / 60.0f;
        for (float t = 0.0f; t < seconds - 1e-4f; t += dt) eng::Engine::get().advance(dt);
    }

    eng::Handle<eng::Scene> scene;
};

TEST_F(ChangeColorByGpuTest, LitTileTurnsWhiteThenGlowsOrange) {
    // The tile's look: base colour (100, 100, 100) over the picture.
    eng::Handle<eng::Sprite> sprite = makeSprite(40, 40, 60, 150, 220);
    sprite->setColor(eng::Color3{100, 100, 100});
    // The shift acts on the product of vertex colour and texel, here about (0.092, 0.231, 0.338).
    const Rgba c = times(fromBytes(100, 100, 100), texel(60, 150, 220));
    sprite->runAction(eng::Sequence::create({
        ChangeColorBy::create(CHANGE_RGB, {1.0f, 1.0f, 1.0f}, false, 0.0f),
        ChangeColorBy::create(CHANGE_RGB, {1.0f, 0.3f, 0.0f}, false, 0.5f),
    }));
    // The flash alone: a zero-length shift applies in full on the first step.
    auto flash = ChangeColorBy::create(CHANGE_RGB, {1.0f, 1.0f, 1.0f}, false, 0.0f);
    eng::Handle<eng::Sprite> flashed = makeSprite(120, 40, 60, 150, 220);
    flashed->setColor(eng::Color3{100, 100, 100});
    flashed->runAction(flash);
    eng::Engine::get().advance(1.0f / 60.0f);
    EXPECT_TRUE(rgbNear(rgbShift(c, 1.0f, 1.0f, 1.0f), drawnAt(136, 56)));
    // Repeats the check against plain white, independent of the formula: an amount of 1 pushes
    // each channel to the clamp whatever the tile's colour.
    EXPECT_TRUE(rgbNear({1.0f, 1.0f, 1.0f, 1.0f}, drawnAt(136, 56)));

    run(0.25f);
    // Midway through the second shift the strength depends on how the sequence shares out the
    // first steps, so the amount is read from the node. This checks that the GPU draws with the
    // value the action has set.
    const std::vector<float> u = sprite->getProgramState()->getUniform("u_color");
    ASSERT_EQ(u.size(), 3u);
    EXPECT_TRUE(rgbNear(rgbShift(c, u[0], u[1], u[2]), drawnAt(56, 56)));
    // Together with the steps before, this passes the sequence's 0.5 s. Red clamps at 1, green
    // reaches 0.231 + 0.3 = 0.531 and blue keeps its 0.338.
    run(0.3f);
    EXPECT_TRUE(rgbNear(rgbShift(c, 1.0f, 0.3f, 0.0f), drawnAt(56, 56)));
}

TEST_F(ChangeColorByGpuTest, AlphaWeightsTheShiftedChannels) {
    eng::Handle<eng::Sprite> sprite = makeSprite(40, 40, 200, 100, 50, 128);
    sprite->runAction(ChangeColorBy::create(CHANGE_RGB, {0.2f, 0.2f, 0.2f}, false, 0.0f));
    eng::Engine::get().advance(1.0f / 60.0f);
    // Drawn over the black frame: what the program outputs is what is left.
    EXPECT_TRUE(rgbNear(rgbShift(texel(200, 100, 50, 128), 0.2f, 0.2f, 0.2f), drawnAt(56, 56)));
}

TEST_F(ChangeColorByGpuTest, StaticTileLosesAThirdOfValueAndNeverGoesBelowZero) {
    struct Case { int r, g, b; };
    // The 0.3 is subtracted from the value, not taken as a share of it. White drops from 1 to 0.7,
    // about 179 of 255, while (60, 20, 10) has less than 0.3 to give.
    const Case cases[] = {{200, 120, 40}, {60, 20, 10}, {255, 255, 255}};
    float x = 20.0f;
    std::vector<std::pair<eng::Handle<eng::Sprite>, Case>> sprites;
    for (const Case& c : cases) {
        eng::Handle<eng::Sprite> sprite = makeSprite(x, 40, c.r, c.g, c.b);
        sprite->runAction(ChangeColorBy::create(CHANGE_HSV, {0.0f, 0.0f, -0.3f}, false, 2.0f));
        sprites.emplace_back(sprite, c);
        x += 60.0f;
    }
    // The sprites share one timeline, so a single run slightly beyond their two seconds completes
    // all three shifts.
    run(2.05f);
    for (const auto& [sprite, c] : sprites) {
        SCOPED_TRACE(testing::Message() << "texel " << c.r << ", " << c.g << ", " << c.b);
        const Rgba expected = hsvShift(texel(c.r, c.g, c.b), 0.0f, 0.0f, -0.3f);
        EXPECT_TRUE(rgbNear(expected, drawnAt(sprite->getPositionX() + 16, 56)));
    }
    // The darkest case clamps at black.
    EXPECT_TRUE(rgbNear({0.0f, 0.0f, 0.0f, 1.0f}, drawnAt(96, 56)));
}

TEST_F(ChangeColorByGpuTest, HuePastOneWrapsOnce) {
    // Hue 0.75 (violet) shifted by 0.5 is 1.25, which wraps to 0.25 (yellow-green).
    eng::Handle<eng::Sprite> sprite = makeSprite(40, 40, 128, 0, 255);
    // With no duration the whole half turn is applied in the next step, so no intermediate hue is
    // drawn.
    sprite->runAction(ChangeColorBy::create(CHANGE_HSV, {0.5f, 0.0f, 0.0f}, false, 0.0f));
    eng::Engine::get().advance(1.0f / 60.0f);
    const std::array<int, 4> drawn = drawnAt(56, 56);
    EXPECT_TRUE(rgbNear(hsvShift(texel(128, 0, 255), 0.5f, 0.0f, 0.0f), drawn));
    // Checks against a colour worked out by hand as well as the formula. A red byte of 128 isn't
    // exactly half, so the hue is a little off 0.75 and the tolerance is widened to 3.
    EXPECT_TRUE(rgbNear({0.5f, 1.0f, 0.0f, 1.0f}, drawn, 3));
}

TEST_F(ChangeColorByGpuTest, TwoNodesDrawWithTheirOwnValues) {
    // Both sprites have the same colour and program and appear in the same frame, so only their
    // amounts tell them apart. If they were drawn with one shared value, at least one of the two
    // checks would fail: the left needs red at 0.892 and the right needs blue there.
    eng::Handle<eng::Sprite> left = makeSprite(40, 40, 100, 100, 100);
    eng::Handle<eng::Sprite> right = makeSprite(120, 40, 100, 100, 100);
    left->runAction(ChangeColorBy::create(CHANGE_RGB, {0.5f, 0.0f, 0.0f}, false, 0.0f));
    right->runAction(ChangeColorBy::create(CHANGE_RGB, {0.0f, 0.0f, 0.5f}, false, 0.0f));
    eng::Engine::get().advance(1.0f / 60.0f);
    const Rgba grey = texel(100, 100, 100);
    EXPECT_TRUE(rgbNear(rgbShift(grey, 0.5f, 0.0f, 0.0f), drawnAt(56, 56)));
    EXPECT_TRUE(rgbNear(rgbShift(grey, 0.0f, 0.0f, 0.5f), drawnAt(136, 56)));
}

}  // namespace
