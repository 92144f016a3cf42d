// The automation interface end to end: a tiny app run headless through runApplication, driven by
// a script, checked through what its node saw, the dump and the screenshot.

#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "eng/Application.h"
#include "eng/Engine.h"
#include "eng/Log.h"
#include "eng/Renderer.h"
#include "eng/Scene.h"

using namespace eng;
using namespace platform_test;
using nlohmann::json;

namespace {

// Each test writes a command script into a temporary folder, runs a small app on it and compares
// the exit status with what the app recorded. The app puts one pad node in a scene; its listeners
// append touches and keys to vectors, and its per-frame update counts frames, so a script's cost
// in frames can be checked exactly. Background entries go into the same vector as the touches,
// which makes their order checkable. The log is shared by the whole process, so it is cleared
// before a test, or a case, searches it.
struct TouchRecord {
    char kind;  // 'b'egan, 'm'oved, 'e'nded, or 'g' when the app went to the background
    float x, y;
    // Compares floats exactly. That holds here because the scripts use whole coordinates and the
    // drag divides evenly.
    bool operator==(const TouchRecord&) const = default;
};

// GoogleTest finds this through the record's namespace and prints readable touches when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const TouchRecord& t) {
    return out << t.kind << "(" << t.x << ", " << t.y << ")";
}

// Declared early because the node keeps a pointer to the app, while the app's launch code needs
// the complete node class.
class PadApp;

// Counts the frames that update it.
class PadNode : public Node {
public:
    explicit PadNode(PadApp* app) : app_(app) {}
    const char* typeName() const override { return "PadNode"; }
    // The base class writes its fields first; the label is added to them, so a dump shows both.
    void describe(Describer& out) const override {
        Node::describe(out);
        out.field("label", "pad");
    }
    void update(float dt) override;

private:
    PadApp* app_;
};

// A 100 x 100 touch pad at (50, 50) on a 320 x 480 design, recording every touch it sees.
class PadApp : public Application {
public:
    std::vector<TouchRecord> touches;
    std::vector<Key> keys;
    int updates = 0;
    int backgrounds = 0;
    int foregrounds = 0;
    // The count is raised before it is compared, so it is at least 1 by then and -1 matches no
    // update: the app does not end the run itself.
    long endAfterUpdates = -1;

    // Builds everything before the scene is run, so the first frame already has its update and
    // listeners. A view that cannot be created makes the launch report failure.
    bool onLaunched() override {
        Engine& engine = Engine::get();
        // The same size as the window runScript asks for, so script coordinates, scene units and
        // screenshot pixels agree one to one.
        engine.view().setDesignResolution(320, 480);
        if (!engine.createView("Pad test")) return false;
        Handle<Scene> scene = Scene::create();
        Handle<PadNode> pad = makeObject<PadNode>(this);
        pad->setContentSize({100, 100});
        // The position is the box's corner, not its centre: the pad covers 50 to 150 on both axes,
        // so a tap at (60, 70) hits it.
        pad->setPosition(50, 50);
        scene->addChild(pad);
        pad->scheduleUpdate();
        TouchListener listener;
        // Only this handler tests the bounds; moved and ended record whatever they are given. The
        // pad is captured as a plain pointer, so the lambda owns nothing.
        listener.began = [this, node = pad.get()](const Touch& t) {
            if (!node->getWorldBoundingBox().containsPoint(t.location)) return false;
            touches.push_back({'b', t.location.x, t.location.y});
            return true;
        };
        listener.moved = [this](const Touch& t) { touches.push_back({'m', t.location.x, t.location.y}); };
        listener.ended = [this](const Touch& t) { touches.push_back({'e', t.location.x, t.location.y}); };
        engine.input().addTouchListener(pad.get(), listener);
        KeyListener keyListener;
        keyListener.released = [this](Key k) { keys.push_back(k); };
        engine.input().addKeyListener(pad.get(), keyListener);
        engine.runWithScene(scene);
        return true;
    }
    // The marker's zeros are only filler. Stopping the animation is what keeps background frames
    // out of the update count.
    void onEnteredBackground() override {
        ++backgrounds;
        touches.push_back({'g', 0, 0});
        Engine::get().stopAnimation();
    }
    void onWillEnterForeground() override {
        ++foregrounds;
        Engine::get().startAnimation();
    }
};

// Defined after PadApp because it uses its members. With endAfterUpdates at 3, the third call
// counts itself and then ends the run, leaving updates at 3.
void PadNode::update(float) {
    ++app_->updates;
    if (app_->updates == app_->endAfterUpdates) Engine::get().platform().endRun();
}

class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        clearLog();
        setLogToStderr(false);
    }
    // The setting outlives the fixture, so it is put back for tests that run later in the same
    // process.
    void TearDown() override { setLogToStderr(true); }

    // Runs `script` headless in a 320 x 480 frame.
    int runScript(PadApp& app, const std::string& script, std::vector<std::string> more = {}) {
        // The same file is rewritten on each call, so a test can run several scripts in turn. They
        // share one data folder.
        writeText(dir / "script.txt", script);
        std::vector<std::string> args = {"--headless", "--window", "320x480", "--data-dir", dir / "data",
                                         "--script", dir / "script.txt"};
        args.insert(args.end(), more.begin(), more.end());
        return runWithArgs(app, args);
    }

    // Parses without exceptions: bad JSON comes back as a discarded value, which callers can test.
    // The line count is an EXPECT because an ASSERT cannot be used in a function that returns a
    // value.
    json readDump(const std::string& name) {
        std::string text = readText(dir / name);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "a dump is one line";
        return json::parse(text, nullptr, false);
    }

    bool logHas(const std::string& part) {
        for (const std::string& line : logHistory()) {
            if (line.find(part) != std::string::npos) return true;
        }
        return false;
    }

    TempFolder dir;
};

TEST_F(ScriptRunnerTest, TapAndDragReachTheNodeInSceneCoordinatesAndTheDumpShowsTheState) {
    PadApp app;
    std::string script =
        "# a tap, then a drag across the pad in four moves\n"
        "tap 60 70\n"
        "\n"
        "drag 60 60 140 140 4   # four moves\n"
        "frames 3\n"
        "dump " + (dir / "state.json") + "\n"
        "screenshot " + (dir / "shot.png") + "\n";
    ASSERT_EQ(runScript(app, script), 0);

    // The drag moves (140 - 60) / 4 = 20 units a step, so the last move already lands on the end
    // point and the release repeats it.
    std::vector<TouchRecord> expected = {
        {'b', 60, 70}, {'e', 60, 70},                                                     // tap
        {'b', 60, 60}, {'m', 80, 80}, {'m', 100, 100}, {'m', 120, 120}, {'m', 140, 140},  // drag
        {'e', 140, 140}};
    EXPECT_EQ(app.touches, expected);

    // tap: 2 frames, drag with 4 moves: 6 frames, then 3.
    EXPECT_EQ(app.updates, 11);
    json dump = readDump("state.json");
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["frame"], 11);
    // The tolerance absorbs rounding in the summed frame times.
    EXPECT_NEAR(dump["time"].get<double>(), 11.0 / 60.0, 1e-5);
    EXPECT_EQ(dump["view"]["designSize"], json::array({320, 480}));
    EXPECT_EQ(dump["view"]["frameSize"], json::array({320, 480}));
    EXPECT_EQ(dump["view"]["contentScale"], 1);
    EXPECT_TRUE(dump["view"]["searchPaths"].is_array());
    EXPECT_EQ(dump["view"]["visibleOrigin"], json::array({0, 0}));
    EXPECT_EQ(dump["view"]["visibleSize"], json::array({320, 480}));
    EXPECT_TRUE(dump["drawCalls"].is_number_integer());
    for (const char* list : {"log", "notifications", "sounds"}) EXPECT_TRUE(dump[list].is_array()) << list;
    EXPECT_TRUE(dump["settings"].is_object());

    const json& scene = dump["scene"];
    EXPECT_EQ(scene["type"], "Scene");
    // Must stop the test on failure: indexing a missing child of a const array is undefined.
    ASSERT_EQ(scene["children"].size(), 1u);
    const json& pad = scene["children"][0];
    EXPECT_EQ(pad["type"], "PadNode");
    EXPECT_EQ(pad["label"], "pad") << "the class's describe hook adds its own fields";
    EXPECT_EQ(pad["pos"], json::array({50, 50}));
    EXPECT_EQ(pad["size"], json::array({100, 100}));
    EXPECT_EQ(pad["box"], json::array({50, 50, 100, 100}));
    EXPECT_EQ(pad["scale"], json::array({1, 1}));
    EXPECT_EQ(pad["visible"], true);
    EXPECT_EQ(pad["opacity"], 255);
    EXPECT_EQ(pad["actions"], 0);
    EXPECT_TRUE(pad["children"].empty());

    int width = 0, height = 0;
    ASSERT_TRUE(pngSize(dir / "shot.png", width, height));
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 480);
}

// `quads` draws the state once more with the recording on and runs no frame; the frames after it
// record nothing.
TEST_F(ScriptRunnerTest, QuadsWritesTheFrameForAYardstickWithoutRunningAFrame) {
    PadApp app;
    std::string script = "frames 2\nquads " + (dir / "quads.json") + "\nframes 1\ndump " + (dir / "state.json") + "\n";
    ASSERT_EQ(runScript(app, script), 0);
    json quads = readDump("quads.json");
    ASSERT_FALSE(quads.is_discarded());
    EXPECT_EQ(quads["frameSize"], json::array({320, 480}));
    EXPECT_TRUE(quads["textures"].is_array());
    EXPECT_TRUE(quads["quads"].is_array());
    // 2 + 1 frames; a fourth would mean that quads had advanced the run.
    EXPECT_EQ(readDump("state.json")["frame"], 3);
    EXPECT_TRUE(render::lastFrameQuads().empty());
}

TEST_F(ScriptRunnerTest, WaitRunsWholeFramesAndTheBackKeyIsReleased) {
    PadApp app;
    ASSERT_EQ(runScript(app, "wait 0.5\nwait 0.01\nkey back\nkey other\nwait 0\n"), 0);
    // At 60 frames a second, 0.5 s is 30 frames and 0.01 s, or 0.6 of a frame, rounds up to 1.
    // Each key takes one frame and a zero wait none.
    EXPECT_EQ(app.updates, 30 + 1 + 1 + 1);
    EXPECT_EQ(app.keys, (std::vector<Key>{Key::Back, Key::Other}));
}

TEST_F(ScriptRunnerTest, FramesInTheBackgroundNeitherUpdateNorCallTheHooksTwice) {
    PadApp app;
    std::string script =
        "frames 2\n"
        "background\nbackground\n"  // the second changes nothing
        "frames 3\n"
        "foreground\nforeground\n"
        "frames 2\n"
        "dump " + (dir / "state.json") + "\n";
    ASSERT_EQ(runScript(app, script), 0);
    EXPECT_EQ(app.backgrounds, 1);
    EXPECT_EQ(app.foregrounds, 1);
    // 2 frames, then 5 stopped ones, then the two foreground frames and 2 more.
    EXPECT_EQ(app.updates, 2 + 2 + 2);
    // The dump's frame number stands still in the background too: 11 frames pass, but only 6
    // count.
    EXPECT_EQ(readDump("state.json")["frame"], 6);
}

// The scripted background and back key end a held touch where it last was, once between them.
TEST_F(ScriptRunnerTest, GoingToTheBackgroundEndsAScriptedTouchWhereItLastWas) {
    struct Case {
        const char* script;
        std::vector<TouchRecord> expected;
    };
    // In the first case the touch ends at (70, 80), its last move, and the later up at (90, 90)
    // adds nothing. In the last case no touch is held, so nothing ends.
    const Case cases[] = {
        {"down 60 60\nmove 70 80\nbackground\nup 90 90\nforeground\n",
         {{'b', 60, 60}, {'m', 70, 80}, {'e', 70, 80}, {'g', 0, 0}}},
        {"down 60 60\nkey back\nbackground\nup 90 90\n", {{'b', 60, 60}, {'e', 60, 60}, {'g', 0, 0}}},
        {"down 60 60\nbackground\nkey back\nforeground\nup 90 90\n",
         {{'b', 60, 60}, {'e', 60, 60}, {'g', 0, 0}}},
        {"key back\nbackground\n", {{'g', 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        PadApp app;
        ASSERT_EQ(runScript(app, c.script), 0);
        EXPECT_EQ(app.touches, c.expected);
    }
}

TEST_F(ScriptRunnerTest, QuitAndEndRunStopTheScript) {
    PadApp quitting;
    ASSERT_EQ(runScript(quitting, "frames 2\nquit\nframes 50\n"), 0);
    EXPECT_EQ(quitting.updates, 2);

    PadApp ending;
    ending.endAfterUpdates = 3;
    // The end comes inside the first command, so its other 47 frames and the whole second command
    // are dropped.
    ASSERT_EQ(runScript(ending, "frames 50\nframes 50\n"), 0);
    EXPECT_EQ(ending.updates, 3) << "endRun ends the run after the current frame";
}

TEST_F(ScriptRunnerTest, WithoutAScriptTheRunStopsAtTheFrameLimitOrAtEndRun) {
    PadApp limited;
    ASSERT_EQ(runWithArgs(limited, {"--headless", "--frames", "7", "--data-dir", dir / "data"}), 0);
    EXPECT_EQ(limited.updates, 7);

    PadApp ending;
    ending.endAfterUpdates = 4;
    // No script and no frame limit are given, so the fourth update's endRun is what stops this
    // run.
    ASSERT_EQ(runWithArgs(ending, {"--headless", "--data-dir", dir / "data"}), 0);
    EXPECT_EQ(ending.updates, 4);
}

TEST_F(ScriptRunnerTest, ABadLineStopsTheRunWithStatusTwoAndNamesTheLine) {
    struct Case {
        const char* script;
        int line;
        const char* says;
    } cases[] = {
        {"frames 1\njump 3 4\n", 2, "unknown command 'jump'"},
        {"# comment\n\ntap 1\n", 3, "tap X Y"},
        {"tap 1 two\n", 1, "numbers"},
        {"wait -1\n", 1, "wait"},
        {"wait soon\n", 1, "wait"},
        {"frames 2.5\n", 1, "frames"},
        {"drag 1 2 3\n", 1, "drag X1 Y1 X2 Y2"},
        {"drag 1 2 3 4 0\n", 1, "moves"},
        {"key up\n", 1, "unknown key 'up'"},
        {"screenshot\n", 1, "screenshot FILE"},
        {"frames 1\nquit now\n", 2, "quit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Several cases expect the same line prefix; without this, an earlier case's message could
        // satisfy a later one.
        clearLog();
        PadApp app;
        EXPECT_EQ(runScript(app, c.script), 2);
        std::string prefix = "script line " + std::to_string(c.line) + ": ";
        EXPECT_TRUE(logHas(prefix)) << "expected a line starting " << prefix;
        EXPECT_TRUE(logHas(c.says)) << "expected the message to say " << c.says;
        EXPECT_EQ(app.updates, 0) << "a script file is checked before the run starts";
    }
}

TEST_F(ScriptRunnerTest, AnUnreadableScriptIsStatusTwo) {
    for (std::string path : {dir / "missing.txt", dir.path(), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        clearLog();
        PadApp app;
        // Calls runWithArgs directly, since runScript would write a readable script of its own.
        EXPECT_EQ(runWithArgs(app, {"--headless", "--data-dir", dir / "data", "--script", path}), 2);
        EXPECT_TRUE(logHas("could not read script"));
        EXPECT_EQ(app.updates, 0);
    }
}

TEST_F(ScriptRunnerTest, AnUnwritableScreenshotOrDumpFailsTheRun) {
    for (std::string command : {"screenshot " + (dir / "no/such/folder/shot.png"),
                                "dump " + (dir / "no/such/folder/state.json")}) {
        SCOPED_TRACE(command);
        clearLog();
        PadApp app;
        EXPECT_EQ(runScript(app, "frames 1\n" + command + "\nframes 5\n"), 2);
        EXPECT_TRUE(logHas("script line 2: could not"));
        // Unlike a malformed line, this fails only when the command is carried out: the first
        // frame has run, and the five after it do not.
        EXPECT_EQ(app.updates, 1);
    }
}

// A driver writes commands to standard input and reads one dump line per "dump" back.
TEST_F(ScriptRunnerTest, CommandsFromStandardInputAnswerEachDumpOnStandardOutput) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    std::string commands = "tap 60 70\ndump\nframes 2\ndump\nbogus\nframes 9\n";
    // Written before anything reads the pipe. The text is far smaller than a pipe's buffer, so the
    // write does not block.
    ASSERT_EQ(write(pipeFds[1], commands.data(), commands.size()), ssize_t(commands.size()));
    // With the write end closed, the reader meets the end of input after the last command instead
    // of waiting for more.
    close(pipeFds[1]);
    int savedStdin = dup(STDIN_FILENO);
    dup2(pipeFds[0], STDIN_FILENO);
    close(pipeFds[0]);
    // An end-of-file mark left on the stream would survive the change of descriptor, so it is
    // cleared here and again after the restore.
    clearerr(stdin);

    PadApp app;
    testing::internal::CaptureStdout();
    int status = runWithArgs(app, {"--headless", "--data-dir", dir / "data", "--script", "-"});
    std::string out = testing::internal::GetCapturedStdout();
    // Restored before the checks, so a failing ASSERT below cannot leave the pipe in place of
    // standard input.
    dup2(savedStdin, STDIN_FILENO);
    close(savedStdin);
    clearerr(stdin);

    EXPECT_EQ(status, 2) << "the bad line read from standard input still fails the run";
    EXPECT_TRUE(logHas("script line 5: unknown command 'bogus'"));
    // Tap takes 2 frames and the next command 2 more. Lines from standard input run as they
    // arrive, so those before the bad one take effect, unlike in a script file.
    EXPECT_EQ(app.updates, 4) << "commands after the bad line do not run";
    std::istringstream lines(out);
    std::vector<json> dumps;
    for (std::string line; std::getline(lines, line);) dumps.push_back(json::parse(line, nullptr, false));
    // Every output line was collected, so a stray line on standard output would also break this
    // count.
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["frame"], 2);
    EXPECT_EQ(dumps[1]["frame"], 4);
}

}  // namespace
