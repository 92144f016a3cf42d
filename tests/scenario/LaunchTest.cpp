// The real start-up, headless: the view choice for a table of frame sizes, what launch leaves
// behind, and the whole program run through its command line with a script and a dump.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>
#include <nlohmann/json.hpp>

#include "GameApplication.h"
#include "LevelManager.h"
#include "ServiceManager.h"
#include "TempFolder.h"
#include "eng/Engine.h"
#include "eng/Log.h"

namespace {

namespace fs = std::filesystem;

// Starts the game in two ways and checks the state it comes up in. Most tests create an engine for
// tests, let a GameApplication launch on it and read the engine directly. The LaunchProgram tests
// go through runApplication() with command-line flags instead; the view test there also passes a
// script, whose dump is a JSON file that is read back. In both ways the settings that must come
// before the launch, such as headless mode and flags, are given first, because launching is what
// picks the view and builds the scene.
struct FrameCase {
    int width, height;
    const char* folder;
    float contentScale;
};

// The rows sit on both sides of each limit: width 320 is the last to get SD and 321 the first to
// get HD; 640 is the last to get HD and 641 the first to get HDR. A change of a limit by one pixel
// makes a row fail.
const FrameCase kFrameCases[] = {
    {320, 480, "res/SD", 1.0f},
    {321, 480, "res/HD", 2.0f},
    {360, 640, "res/HD", 2.0f},
    {640, 1136, "res/HD", 2.0f},
    {641, 1136, "res/HDR", 4.8f},
    {1536, 2048, "res/HDR", 4.8f},
    // Landscape frames are judged by their width alone.
    {480, 320, "res/HD", 2.0f},
    {1136, 640, "res/HDR", 4.8f},
};

// Creates the engine, then sets the platform up, then launches, in that order: onLaunched() works
// on the engine that exists by then, and the language must be fixed before it runs. A failed
// launch is reported with EXPECT because the ASSERT macros need a function that returns void.
eng::Engine& launch(GameApplication& app, int width, int height) {
    eng::TestOptions options;
    options.withGraphics = true;
    options.frameWidth = width;
    options.frameHeight = height;
    eng::Engine& engine = eng::Engine::createForTests(options);
    eng::setLogToStderr(false);
    engine.platform().setHeadless(true);
    engine.platform().setLanguageOverride("en");
    EXPECT_TRUE(app.onLaunched());
    return engine;
}

// The length is compared first, since the subtraction would wrap around for a tail longer than the
// string. Only the end counts, so a path ending in "res/HDR" does not pass for "res/HD".
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(Launch, FrameSizeChoosesFolderAndContentScale) {
    for (const auto& c : kFrameCases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        GameApplication app;
        // The view is chosen during the launch, so each row needs an app and an engine of its own.
        eng::Engine& engine = launch(app, c.width, c.height);
        EXPECT_FLOAT_EQ(engine.view().getContentScaleFactor(), c.contentScale);
        EXPECT_FLOAT_EQ(engine.view().getDesignSize().width, 320.0f);
        EXPECT_FLOAT_EQ(engine.view().getDesignSize().height, 480.0f);
        const auto paths = engine.files().searchPaths();
        ASSERT_EQ(paths.size(), 2u) << "the chosen folder, then the resource root";
        // Normalising removes "." and ".." parts and generic_string() writes forward slashes, so
        // the comparison does not depend on how the path was put together.
        EXPECT_TRUE(endsWith(fs::path(paths[0]).lexically_normal().generic_string(), c.folder))
            << paths[0];
    }
}

TEST(Launch, SetsUpLoopManagersAndSceneWithoutWritingSettings) {
    GameApplication app;
    eng::Engine& engine = launch(app, 360, 640);
    EXPECT_TRUE(engine.hasView());
    EXPECT_DOUBLE_EQ(engine.getAnimationInterval(), 1.0 / 60.0);
    ASSERT_NE(engine.getRunningScene(), nullptr);
    const auto& top = engine.getRunningScene()->getChildren();
    // An ASSERT, because top[0] is read next; the controller must be the only child of the running
    // scene.
    ASSERT_EQ(top.size(), 1u);
    EXPECT_STREQ(top[0]->typeName(), "MainScene") << "the scene controller drives the game";
    EXPECT_EQ(LevelManager::getInstance()->getCount(), 113);
    EXPECT_TRUE(engine.settings().all().empty()) << "nothing is written at start-up";
    // The seven backgrounds are in the texture cache, where the build made them.
    for (int i = 1; i <= 7; ++i) {
        const std::string path = engine.files().fullPathFor("bg_" + std::to_string(i) + ".jpg");
        // An image for which no path comes back is passed over, so the test also runs where the
        // backgrounds have not been built.
        if (!path.empty()) {
            EXPECT_TRUE(engine.textures().contains(path)) << path;
        }
    }
    // Nothing is checked after this; it shows that the launched game gets through a first frame.
    engine.stepFrame(1.0f / 60.0f);
}

TEST(Launch, OfflineFlagMakesSignInFail) {
    GameApplication app;
    // Given before the launch, as a flag from the command line would be.
    app.onExtraFlag("--offline");
    eng::Engine& engine = launch(app, 320, 480);
    // The launch may have logged lines of its own; from here on the log belongs to the sign-in
    // attempt. The search below needs an entry equal to the whole text, not one that merely
    // contains it.
    eng::clearLog();
    ServiceManager::getInstance()->connectGame();
    engine.services().flush();
    EXPECT_FALSE(engine.services().isSignedIn());
    const auto& log = eng::logHistory();
    EXPECT_NE(std::find(log.begin(), log.end(), "Game Service Connection Error!"), log.end());
}

// The game's application, noting when its drawing-surface attributes are asked for.
class SurfaceProbeApp : public GameApplication {
public:
    // Counts the call and hands on the game's own values, so the launch goes on as it would
    // without the probe.
    eng::SurfaceAttributes surfaceAttributes() override {
        ++asked;
        return GameApplication::surfaceAttributes();
    }
    int asked = 0;
};

TEST(Launch, ViewIsMadeWithTheGamesSurfaceAttributes) {
    const eng::SurfaceAttributes surface = GameApplication().surfaceAttributes();
    EXPECT_EQ(std::vector<int>({surface.red, surface.green, surface.blue, surface.alpha}),
              std::vector<int>({8, 8, 8, 8}));
    EXPECT_EQ(surface.depth, 24);
    EXPECT_EQ(surface.stencil, 8);

    // No view before launch, as on a desktop: the game makes it, and with its own attributes.
    eng::TestOptions options;
    // launch() cannot be used here: it creates the engine and launches in one go, which leaves no
    // moment to see that there is no view yet. It also asks for graphics, which these options
    // leave at their default.
    eng::Engine& engine = eng::Engine::createForTests(options);
    eng::setLogToStderr(false);
    engine.platform().setHeadless(true);
    engine.platform().setLanguageOverride("en");
    ASSERT_FALSE(engine.hasView());
    SurfaceProbeApp app;
    ASSERT_TRUE(app.onLaunched());
    EXPECT_TRUE(engine.hasView());
    // Exactly one request: 0 would mean that the view was made without asking the application.
    EXPECT_EQ(app.asked, 1);
}

// Gives each test a temporary folder of its own, where script, data directory and dumps are kept
// together; googletest builds a new fixture for each test.
class LaunchProgram : public ::testing::Test {
protected:
    void SetUp() override { folder = dir.path(); }

    // Runs the program in-process through its command line with a script; returns the status.
    int run(const std::vector<std::string>& flags, const std::string& script) {
        const fs::path scriptFile = folder / "run.script";
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before the program opens it.
        std::ofstream(scriptFile) << script;
        std::vector<std::string> args = {"isopath", "--res-root", ISOPATH_BUILD_DIR, "--headless", "--data-dir",
                                         (folder / "data").string(), "--script",
                                         scriptFile.string()};
        args.insert(args.end(), flags.begin(), flags.end());
        // The pointers lead into the strings of args, so they are collected only after the last
        // insert, which could move the strings, and args has to live until runApplication()
        // returns.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        GameApplication app;
        return eng::runApplication(app, static_cast<int>(argv.size()), argv.data(), "1.0.0");
    }
    nlohmann::json readDump(const std::string& name) {
        std::ifstream in(folder / name);
        std::string line;
        // Only the first line is read, so a dump must be a single line of JSON.
        std::getline(in, line);
        // With exceptions switched off, bad text gives a discarded value instead of a throw. A
        // missing file leaves the line empty and ends the same way, so callers check is_object()
        // before they use the result.
        return nlohmann::json::parse(line, nullptr, false);
    }
    test_support::TempFolder dir{"launch"};
    fs::path folder;
};

TEST_F(LaunchProgram, DumpShowsTheViewChoice) {
    struct Case { const char* window; const char* folder; double scale; };
    const Case cases[] = {
        {"320x480", "res/SD", 1.0},
        {"640x1136", "res/HD", 2.0},
        {"641x1136", "res/HDR", 4.8},
        {"1536x2048", "res/HDR", 4.8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        // Named after the window, so that a run that writes no dump cannot be mistaken for a good
        // one by reading the file of the case before.
        const std::string dumpFile = std::string("view-") + c.window + ".json";
        ASSERT_EQ(run({"--window", c.window},
                      "frames 2\ndump " + (folder / dumpFile).string() + "\nquit\n"),
                  0);
        const nlohmann::json dump = readDump(dumpFile);
        ASSERT_TRUE(dump.is_object());
        const auto& view = dump.at("view");
        // Compared with a tolerance because 4.8 held as a float is about 4.8000002, which differs
        // from the double in the table.
        EXPECT_NEAR(view.at("contentScale").get<double>(), c.scale, 1e-5);
        EXPECT_EQ(view.at("designSize"), nlohmann::json::parse("[320, 480]"));
        const auto paths = view.at("searchPaths");
        ASSERT_FALSE(paths.empty());
        const std::string first =
            fs::path(paths[0].get<std::string>()).lexically_normal().generic_string();
        EXPECT_TRUE(endsWith(first, c.folder)) << first;
        EXPECT_TRUE(dump.at("settings").empty()) << "nothing is written at start-up";
    }
}

TEST_F(LaunchProgram, HelpListsTheOfflineFlag) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    GameApplication app;
    std::string a0 = "isopath", a1 = "--help";
    char* argv[] = {a0.data(), a1.data()};
    const int status = eng::runApplication(app, 2, argv, "1.0.0");
    // Both streams are joined, so the help text may go to either; fetching the text also ends the
    // capture, which lets the messages of the checks below through.
    const std::string out = testing::internal::GetCapturedStdout() +
                            testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("--offline"), std::string::npos) << out;
}

}  // namespace
