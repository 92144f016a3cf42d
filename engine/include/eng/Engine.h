// The engine's one instance: its life cycle, the subsystems every part of the game reaches, and
// the frame loop's state. Created by runApplication (or by tests through Engine::createForTests).
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "eng/Application.h"
#include "eng/Audio.h"
#include "eng/Files.h"
#include "eng/GameServices.h"
#include "eng/Input.h"
#include "eng/Notifications.h"
#include "eng/Object.h"
#include "eng/Platform.h"
#include "eng/Scene.h"
#include "eng/Settings.h"
#include "eng/TextureCache.h"
#include "eng/View.h"

namespace eng {

class ActionRunner;
class MainThreadQueue;
class Node;
class Scheduler;
class TestEngineSetUp;

struct TestOptions {
    bool withGraphics = false;     // an offscreen GL context, for renderer tests
    int frameWidth = 320, frameHeight = 480;
    std::string dataFolder;        // empty: a fresh temporary folder
    std::string resourceRoot;      // empty: the build's resource folder
};

class Engine {
public:
    // The running engine. Calling it before runApplication() or Engine::createForTests() made
    // one, or after Engine::destroy(), stops the program with a message that says so.
    static Engine& get();
    // Makes a fresh engine, replacing any earlier one (runApplication's own start-up).
    static Engine& create();
    // The engine if one exists, else null (never creates one; for destructors and clean-up).
    static Engine* getIfCreated();
    // Sets up a fresh engine for a test (replacing any earlier one): silent audio, fixed steps.
    static Engine& createForTests(const TestOptions& options = {});
    static void destroy();

    Files& files() { return files_; }
    Settings& settings() { return settings_; }
    Notifications& notifications() { return notifications_; }
    TextureCache& textures() { return textures_; }
    View& view() { return view_; }
    Input& input() { return input_; }
    Audio& audio() { return audio_; }
    GameServices& services() { return services_; }
    Platform& platform() { return platform_; }

    // ---- the drawing view ------------------------------------------------------------------
    bool hasView() const { return viewCreated_; }
    // True when the engine has its view or will make one at launch (every run does); an engine
    // made for tests has one only when asked for it.
    bool expectsView() const { return viewCreated_ || !testSetUp_; }
    // Creates the window (or the offscreen surface in headless mode) with this title.
    bool createView(const std::string& title);
    bool createView(const std::string& title, const SurfaceAttributes& attributes);
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // Background and foreground: a stopped loop neither updates nor draws.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // ---- scene and frames ------------------------------------------------------------------
    void runWithScene(const Handle<Scene>& scene);
    Scene* getRunningScene() const { return scene_.get(); }
    // One frame: input already delivered; runs the main-thread queue, the game-services answers,
    // schedules, actions, draw. Does nothing while the animation is stopped. Does not present;
    // the loop does that.
    void stepFrame(float dt);
    // Update only (no draw), for tests without graphics.
    void advance(float dt);
    // Draws the running scene; returns the number of draw calls.
    int drawFrame();
    int lastDrawCalls() const { return lastDrawCalls_; }
    long frameCount() const { return frames_; }
    double time() const { return time_; }

    // ---- the parts nodes use (engine-internal types) ---------------------------------------
    ActionRunner& actions() { return *actions_; }
    Scheduler& scheduler() { return *scheduler_; }
    // A node is being destroyed: its actions, schedules and touch listeners go, unrun.
    void forgetNode(Node* node);

    // ---- threads ---------------------------------------------------------------------------
    // Queues work for the main thread; safe from any thread. Run at the start of the next frame.
    void runOnMainThread(std::function<void()> fn);

    Engine();
    ~Engine();

private:
    // Releases the scene, stops every action and schedule, closes the surface and the audio.
    void shutdown();

    Files files_;
    Settings settings_;
    Notifications notifications_;
    TextureCache textures_;
    View view_;
    Input input_;
    Audio audio_;
    GameServices services_;
    Platform platform_;
    std::unique_ptr<ActionRunner> actions_;
    std::unique_ptr<Scheduler> scheduler_;
    Handle<Scene> scene_;
    bool viewCreated_ = false;
    bool animating_ = true;
    double animationInterval_ = 1.0 / 60.0;
    int lastDrawCalls_ = 0;
    long frames_ = 0;
    double time_ = 0.0;
    std::unique_ptr<MainThreadQueue> mainThread_;
    std::unique_ptr<TestEngineSetUp> testSetUp_;  // only in an engine made for tests
};

}  // namespace eng
