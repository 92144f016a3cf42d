// The engine's one instance: the subsystems every part of the game reaches, and the frame loop's
// state. Created by runApplication (or by tests through Engine::createForTests).
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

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
#include "eng/Texture.h"
#include "eng/View.h"

namespace eng {

class Action;
class Node;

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

    // ---- actions and schedules (used by Node) ---------------------------------------------
    void addAction(Node* target, const Handle<Action>& action);
    void removeAction(Node* target, Action* action);
    void removeAllActions(Node* target);
    int runningActionCount(Node* target) const;
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    void scheduleOnce(Node* target, std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    void forgetNode(Node* node);

    // ---- threads ---------------------------------------------------------------------------
    // Queues work for the main thread; safe from any thread. Drained once a frame.
    void runOnMainThread(std::function<void()> fn);
    void drainMainThreadQueue();

    Engine();
    ~Engine();

private:
    struct Impl;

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
    std::unique_ptr<Impl> impl_;
    Handle<Scene> scene_;
    bool viewCreated_ = false;
    bool animating_ = true;
    double animationInterval_ = 1.0 / 60.0;
    int lastDrawCalls_ = 0;
    long frames_ = 0;
    double time_ = 0.0;
    std::mutex queueMutex_;
    std::vector<std::function<void()>> queue_;
};

}  // namespace eng
