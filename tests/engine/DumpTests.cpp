// The automation dump: what it holds, what it drains, and how it writes numbers.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "PlatformTestSupport.h"
#include "eng/Application.h"
#include "eng/Engine.h"
#include "eng/Log.h"
#include "eng/Scene.h"

using namespace eng;
using namespace platform_test;
using nlohmann::json;

namespace {

// Leaves one of everything the dump reports: settings of each type, notifications with each kind
// of object, a log line, a sound, and a small tree with float-valued fields.
class BusyApp : public Application {
public:
    bool onLaunched() override {
        Engine& e = Engine::get();
        // The script runs with a 640x960 window, so the frame size and the design size differ and
        // the dump cannot confuse them unnoticed.
        e.view().setDesignResolution(320, 480);
        if (!e.createView("Dump test")) return false;
        e.settings().setBool("ENABLE_SFX", false);
        e.settings().setInt("VOLUME_MUSIC", 12);
        // The nearest float to 0.1 widens to about 0.1000000015 as a double. The dump must write
        // the short form, 0.1, to equal the parsed expectation.
        e.settings().setFloat("SPEED", 0.1f);
        // The inner quotes have to be escaped in the dump, or the file would not parse.
        e.settings().setString("NAME", "Pat \"the\" player");
        // The three posts cover the three object forms: none, which is dumped as null, then an
        // integer and a string.
        e.notifications().post("NEXT_LEVEL_DONE");
        e.notifications().post("START_GAME", 7);
        e.notifications().post("SHOW_NOTICE", std::string("message_clear_all"));
        e.audio().play("res/sounds/button.wav", false, 1.0f);
        log("launched with %d things", 3);

        Handle<Scene> scene = Scene::create();
        Handle<Node> back = Node::create();
        // Added first but with the higher z, so the dump lists this node second: order -1 comes
        // before order 5.
        back->setLocalZOrder(5);
        Handle<Node> front = Node::create();
        front->setLocalZOrder(-1);
        front->setScale(0.1f);
        front->setRotation(33.3f);
        front->addChild(Node::create());
        scene->addChild(back);
        scene->addChild(front);
        e.runWithScene(scene);
        return true;
    }
};

TEST(Dump, HoldsTheStateAndDrainsLogNotificationsAndSounds) {
    TempFolder dir;
    // The sound is played by a path relative to the resource root, so a real file has to lie under
    // the folder passed as --res-root.
    writeWav(dir / "res/sounds/button.wav", 0.1);
    // One frame lies between the two dumps, so the first reports frame 0 with everything from
    // launch and the second reports frame 1.
    writeText(dir / "script.txt", "dump " + (dir / "first.json") + "\nframes 1\ndump " + (dir / "second.json") + "\n");
    BusyApp app;
    setLogToStderr(false);
    int status = runWithArgs(app, {"--headless", "--window", "640x960", "--res-root", dir.path(), "--data-dir",
                                   dir / "data", "--script", dir / "script.txt"});
    // Restored before the first assertion, since a failing ASSERT leaves the test at once.
    setLogToStderr(true);
    ASSERT_EQ(status, 0);
    // With exceptions switched off, a malformed file gives a discarded value, which the
    // is_object() checks below turn into a plain failure.
    json first = json::parse(readText(dir / "first.json"), nullptr, false);
    json second = json::parse(readText(dir / "second.json"), nullptr, false);
    ASSERT_TRUE(first.is_object());
    ASSERT_TRUE(second.is_object());

    EXPECT_EQ(first["frame"], 0);
    EXPECT_EQ(first["view"]["frameSize"], json::array({640, 960}));
    EXPECT_EQ(first["view"]["designSize"], json::array({320, 480}));
    EXPECT_EQ(first["settings"], json::parse(R"({"ENABLE_SFX": false, "VOLUME_MUSIC": 12, "SPEED": 0.1,
                                                 "NAME": "Pat \"the\" player"})"));
    EXPECT_EQ(first["notifications"], json::parse(R"([{"name": "NEXT_LEVEL_DONE", "object": null},
                                                      {"name": "START_GAME", "object": 7},
                                                      {"name": "SHOW_NOTICE", "object": "message_clear_all"}])"));
    EXPECT_EQ(first["sounds"], json::array({"res/sounds/button.wav"}));
    // Searched for instead of compared as a whole, because the log may hold other lines as well.
    EXPECT_NE(std::find(first["log"].begin(), first["log"].end(), "launched with 3 things"), first["log"].end());

    for (const char* drained : {"log", "notifications", "sounds"}) {
        EXPECT_EQ(second[drained], json::array()) << drained << " holds only what is new since the last dump";
    }
    EXPECT_EQ(second["frame"], 1);
    EXPECT_EQ(second["settings"], first["settings"]) << "settings are the whole store every time";

    // Children in drawing order; floats written as the floats they are.
    const json& children = first["scene"]["children"];
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]["z"], -1);
    EXPECT_EQ(children[1]["z"], 5);
    // setScale with one number sets both axes, hence two equal entries.
    EXPECT_EQ(children[0]["scale"], json::array({0.1, 0.1}));
    // The literal is a double, so this holds only if the float 33.3f is written as 33.3 and not as
    // 33.29999924.
    EXPECT_EQ(children[0]["rotation"], 33.3);
    EXPECT_EQ(children[0]["children"].size(), 1u);
}

}  // namespace
