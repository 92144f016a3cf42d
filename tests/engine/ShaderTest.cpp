// Shader programs and program states: sharing, compile errors and per-node uniforms on screen.
#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "eng/Shader.h"
#include "eng/Sprite.h"
#include "render/RenderState.h"

using namespace eng;
using namespace render_test;

namespace {

// What the standard vertex stage hands on, and the fill colour.
#define FILL_INPUTS            \
    "precision mediump float;\n" \
    "varying lowp vec4 v_color;\n" \
    "varying mediump vec2 v_texCoord;\n" \
    "uniform sampler2D u_texture;\n" \
    "uniform vec3 u_color;\n"

// Replaces the picture's colour by u_color, keeping its coverage; after the standard vertex stage.
const char* const kFillFragment = FILL_INPUTS R"(
void main() {
    vec4 c = v_color * texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(u_color * c.a, c.a);
}
)";

// kFillFragment through built-in functions.
const char* const kBuiltInFillFragment = FILL_INPUTS R"(
void main() {
    vec4 c = v_color * texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(clamp(mix(vec3(0.0), u_color, 1.0), 0.0, 1.0) * c.a, c.a);
}
)";

class ShaderTest : public RenderTest {
protected:
    Handle<Sprite> addWhiteSprite(Vec2 position) {
        Handle<Sprite> sprite = Sprite::create(picture("white.png", 20, 20, solid(kWhite)));
        EXPECT_TRUE(sprite);
        if (!sprite) return nullptr;
        sprite->setAnchorPoint({0, 0});
        sprite->setPosition(position);
        scene().addChild(sprite);
        return sprite;
    }

    Handle<ProgramState> fillState(float r, float g, float b) {
        Handle<ProgramState> state =
            ProgramState::create(ShaderProgram::createWithStandardVertex(kFillFragment));
        EXPECT_TRUE(state);
        if (state) state->setUniform("u_color", r, g, b);
        return state;
    }
};

}  // namespace

TEST_F(ShaderTest, ProgramsFromEqualSourcesAreShared) {
    Handle<ShaderProgram> a = ShaderProgram::createWithStandardVertex(kFillFragment);
    Handle<ShaderProgram> b = ShaderProgram::create(kStandardVertexSource, std::string(kFillFragment));
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isLinked());
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(ShaderProgram::standard().get(), ShaderProgram::standard().get());
    EXPECT_NE(a.get(), ShaderProgram::standard().get());
    EXPECT_GE(a->uniformLocation("u_color"), 0);
    EXPECT_EQ(-1, a->uniformLocation("u_nothing"));
}

TEST_F(ShaderTest, CompileAndLinkErrorsAreLoggedAndYieldNull) {
    EXPECT_FALSE(ShaderProgram::createWithStandardVertex("void main() { this is not GLSL }"));
    EXPECT_TRUE(logContains("Could not compile fragment shader"));
    EXPECT_FALSE(ShaderProgram::create("void main() {", kFillFragment));
    EXPECT_TRUE(logContains("Could not compile vertex shader"));
    // Compiles, but the fragment stage reads a varying the vertex stage never writes.
    const char* unmatched = "precision mediump float; varying vec3 v_missing;"
                            "void main() { gl_FragColor = vec4(v_missing, 1.0); }";
    EXPECT_FALSE(ShaderProgram::create("attribute vec4 a_position; void main() { gl_Position = a_position; }",
                                       unmatched));
    EXPECT_TRUE(logContains("Could not link shader program"));
    EXPECT_FALSE(ProgramState::create(nullptr));
}

TEST_F(ShaderTest, UniformsAreKeptAsSet) {
    Handle<ProgramState> state = fillState(0.25f, 0.5f, 1.0f);
    ASSERT_TRUE(state);
    EXPECT_EQ((std::vector<float>{0.25f, 0.5f, 1.0f}), state->getUniform("u_color"));
    state->setUniform("u_color", 1.0f);
    EXPECT_EQ((std::vector<float>{1.0f}), state->getUniform("u_color"));
    EXPECT_TRUE(state->getUniform("u_unset").empty());
}

// Every program after a context's first lets the compiler drop its built-in functions: later
// programs must still find them.
TEST_F(ShaderTest, ProgramsBuiltAfterTheCompilerLetGoStillDraw) {
    ASSERT_TRUE(ShaderProgram::standard());
    ASSERT_TRUE(ShaderProgram::createWithStandardVertex(kFillFragment));
    Handle<ProgramState> state = ProgramState::create(ShaderProgram::createWithStandardVertex(kBuiltInFillFragment));
    ASSERT_TRUE(state);
    state->setUniform("u_color", 0.0f, 1.0f, 0.0f);
    Handle<Sprite> sprite = addWhiteSprite({100, 100});
    ASSERT_TRUE(sprite);
    sprite->setProgramState(state);
    draw();
    EXPECT_TRUE(colorNear(kGreen, pixelAt(110, 110)));
}

// The renderer's own programs are all built on the launch's first frames: a board that darkens
// its static tiles and flashes a snapped group long after links none, so the compiler never
// makes its built-in functions again with a board's pictures loaded.
TEST_F(ShaderTest, TheRenderersProgramsAreBuiltOnTheLaunchsFirstFrames) {
    Handle<Sprite> background = Sprite::create(picture("ground.png", 8, 8, solid(kBlue)));
    ASSERT_TRUE(background);
    background->setAnchorPoint({0, 0});
    background->setScale(100.0f);
    scene().addChild(background);
    for (int frame = 0; frame < 4; ++frame) draw();
    const int linked = render::state().shaders.linkedPrograms();

    Handle<Sprite> darkened = addWhiteSprite({10, 10});
    Handle<Sprite> flashed = addWhiteSprite({40, 10});
    ASSERT_TRUE(darkened && flashed);
    Handle<ProgramState> value = ProgramState::create(ShaderProgram::createWithStandardVertex(kHsvShiftFragmentSource));
    value->setUniform(kColorShiftUniform, 0.0f, 0.0f, -0.5f);
    darkened->setProgramState(value);
    for (int frame = 0; frame < 3; ++frame) draw();
    Handle<ProgramState> rgb = ProgramState::create(ShaderProgram::createWithStandardVertex(kRgbShiftFragmentSource));
    rgb->setUniform(kColorShiftUniform, 0.0f, -1.0f, -1.0f);
    flashed->setProgramState(rgb);
    draw();
    EXPECT_EQ(linked, render::state().shaders.linkedPrograms());
    EXPECT_TRUE(colorNear(Color4{128, 128, 128, 255}, pixelAt(20, 20)));
    EXPECT_TRUE(colorNear(kRed, pixelAt(50, 20)));
}

TEST_F(ShaderTest, UniformChangesTheOutput) {
    Handle<Sprite> sprite = addWhiteSprite({100, 100});
    ASSERT_TRUE(sprite);
    Handle<ProgramState> state = fillState(1, 0, 0);
    sprite->setProgramState(state);
    draw();
    EXPECT_TRUE(colorNear(kRed, pixelAt(110, 110)));

    state->setUniform("u_color", 0.0f, 0.0f, 1.0f);
    draw();
    EXPECT_TRUE(colorNear(kBlue, pixelAt(110, 110)));
}

TEST_F(ShaderTest, TwoNodesKeepTheirOwnUniformInOneFrame) {
    Handle<Sprite> left = addWhiteSprite({50, 100});
    Handle<Sprite> right = addWhiteSprite({150, 100});
    Handle<Sprite> plain = addWhiteSprite({250, 100});
    ASSERT_TRUE(left && right && plain);
    left->setProgramState(fillState(1, 0, 0));
    right->setProgramState(fillState(0, 1, 0));
    EXPECT_EQ(left->getProgramState()->program(), right->getProgramState()->program());
    EXPECT_EQ(3, draw());
    EXPECT_TRUE(colorNear(kRed, pixelAt(60, 110)));
    EXPECT_TRUE(colorNear(kGreen, pixelAt(160, 110)));
    EXPECT_TRUE(colorNear(kWhite, pixelAt(260, 110)));
}

TEST_F(ShaderTest, NodesSharingOneStateBatch) {
    Handle<ProgramState> shared = fillState(0, 0, 1);
    for (int i = 0; i < 5; ++i) {
        Handle<Sprite> sprite = addWhiteSprite({float(10 + i * 30), 10});
        ASSERT_TRUE(sprite);
        sprite->setProgramState(shared);
    }
    EXPECT_EQ(1, draw());
    EXPECT_TRUE(colorNear(kBlue, pixelAt(135, 20)));
}

TEST_F(ShaderTest, StatesOfOneProgramWithEqualUniformsShareABatch) {
    for (int i = 0; i < 4; ++i) {
        Handle<Sprite> sprite = addWhiteSprite({float(10 + i * 30), 10});
        ASSERT_TRUE(sprite);
        sprite->setProgramState(fillState(0, 0, 1));  // a state of its own, as a colour shift gives
    }
    EXPECT_EQ(1, draw());
    EXPECT_TRUE(colorNear(kBlue, pixelAt(105, 20)));
    // One of them moves on to another value: the run is split around it, and each keeps its look.
    scene().getChildren()[2]->getProgramState()->setUniform("u_color", 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(3, draw());
    EXPECT_TRUE(colorNear(kRed, pixelAt(75, 20)));
    EXPECT_TRUE(colorNear(kBlue, pixelAt(105, 20)));
}

// The engine's own colour shifts draw in the plain sprites' run: each stretch of shifted quads
// takes a call with the shift program, each stretch of plain quads around and between them one
// with the standard program. A shift of hue keeps a call of its own.
TEST_F(ShaderTest, EngineColorShiftsJoinThePlainRunAndKeepTheirLook) {
    auto shifted = [](ColorShift kind, float x, float y, float z) {
        Handle<ProgramState> state = ProgramState::create(ShaderProgram::createWithStandardVertex(
            kind == ColorShift::Rgb ? kRgbShiftFragmentSource : kHsvShiftFragmentSource));
        EXPECT_EQ(kind, state->program()->colorShift());
        state->setUniform(kColorShiftUniform, x, y, z);
        return state;
    };
    std::vector<Handle<Sprite>> row;
    for (int i = 0; i < 5; ++i) {
        row.push_back(addWhiteSprite({float(10 + 30 * i), 10}));
        ASSERT_TRUE(row.back());
    }
    row[1]->setProgramState(shifted(ColorShift::Rgb, 0.0f, -1.0f, -1.0f));
    row[3]->setProgramState(shifted(ColorShift::Hsv, 0.0f, 0.0f, -0.5f));
    EXPECT_EQ(5, draw());
    EXPECT_TRUE(colorNear(kWhite, pixelAt(20, 20)));
    EXPECT_TRUE(colorNear(kRed, pixelAt(50, 20)));
    EXPECT_TRUE(colorNear(kWhite, pixelAt(80, 20)));
    EXPECT_TRUE(colorNear(Color4{128, 128, 128, 255}, pixelAt(110, 20)));
    EXPECT_TRUE(colorNear(kWhite, pixelAt(140, 20)));
    // A hue shift (of a red picture, to green) needs the full HSV program.
    Handle<Sprite> hue = Sprite::create(picture("red.png", 20, 20, solid(kRed)));
    ASSERT_TRUE(hue);
    hue->setAnchorPoint({0, 0});
    hue->setPosition(160, 10);
    scene().addChild(hue);
    hue->setProgramState(shifted(ColorShift::Hsv, 1.0f / 3.0f, 0.0f, 0.0f));
    EXPECT_EQ(6, draw());
    EXPECT_TRUE(colorNear(kGreen, pixelAt(170, 20)));
}

// A span whose shifts all darken by value (the board at rest) takes the branch-free program: the
// shifted quads darken, and a half-transparent plain quad between them keeps its look (drawn by
// the standard program between the two shifted calls).
TEST_F(ShaderTest, ValueOnlyShiftsDarkenAndLeaveThePlainQuadsBetweenThem) {
    auto darkened = [] {
        Handle<ProgramState> state =
            ProgramState::create(ShaderProgram::createWithStandardVertex(kHsvShiftFragmentSource));
        state->setUniform(kColorShiftUniform, 0.0f, 0.0f, -0.5f);
        return state;
    };
    std::vector<Handle<Sprite>> row;
    for (int i = 0; i < 3; ++i) {
        row.push_back(addWhiteSprite({float(10 + 30 * i), 10}));
        ASSERT_TRUE(row.back());
    }
    row[0]->setProgramState(darkened());
    row[1]->setOpacity(128);
    row[2]->setProgramState(darkened());
    EXPECT_EQ(3, draw());
    EXPECT_TRUE(colorNear(Color4{128, 128, 128, 255}, pixelAt(20, 20)));
    EXPECT_TRUE(colorNear(Color4{128, 128, 128, 255}, pixelAt(50, 20)));
    EXPECT_TRUE(colorNear(Color4{128, 128, 128, 255}, pixelAt(80, 20)));
    // The same quads with an RGB shift in the span: the general program, the same look.
    Handle<Sprite> red = addWhiteSprite({100, 10});
    ASSERT_TRUE(red);
    Handle<ProgramState> rgb = ProgramState::create(ShaderProgram::createWithStandardVertex(kRgbShiftFragmentSource));
    rgb->setUniform(kColorShiftUniform, 0.0f, -1.0f, -1.0f);
    red->setProgramState(rgb);
    EXPECT_EQ(3, draw());
    EXPECT_TRUE(colorNear(Color4{128, 128, 128, 255}, pixelAt(50, 20)));
    EXPECT_TRUE(colorNear(Color4{128, 128, 128, 255}, pixelAt(80, 20)));
    EXPECT_TRUE(colorNear(kRed, pixelAt(110, 20)));
}

// Game code installs programs in tests that have no GL: the state must still carry its uniforms.
TEST(ShaderWithoutGraphicsTest, ProgramStatesWorkWithoutASurface) {
    Engine::createForTests();
    ASSERT_FALSE(render::hasSurface());
    Handle<ShaderProgram> program = ShaderProgram::createWithStandardVertex(kFillFragment);
    ASSERT_TRUE(program);
    EXPECT_FALSE(program->isLinked());
    EXPECT_EQ(-1, program->uniformLocation("u_color"));
    Handle<ProgramState> state = ProgramState::create(program);
    ASSERT_TRUE(state);
    state->setUniform("u_color", 0.1f, 0.2f, 0.3f);
    EXPECT_EQ((std::vector<float>{0.1f, 0.2f, 0.3f}), state->getUniform("u_color"));
    Engine::destroy();
}
