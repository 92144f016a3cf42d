// The engine instance: its life cycle, and the frame loop's update order over the parts it owns.

#include "eng/Engine.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "actions/ActionRunner.h"
#include "core/MainThreadQueue.h"
#include "core/Scheduler.h"
#include "core/TestEngineSetUp.h"
#include "platform/Target.h"
#include "render/RenderSystem.h"

#ifndef ISOPATH_TEST_RESOURCE_ROOT
#define ISOPATH_TEST_RESOURCE_ROOT "."
#endif

namespace eng {
namespace {

std::unique_ptr<Engine>& instance() {
    static std::unique_ptr<Engine> engine;
    return engine;
}

}  // namespace

// ---- life cycle ----------------------------------------------------------------------------

Engine::Engine()
    : actions_(std::make_unique<ActionRunner>()),
      scheduler_(std::make_unique<Scheduler>()),
      mainThread_(std::make_unique<MainThreadQueue>()) {
    files_.setResourceRoot(ISOPATH_TEST_RESOURCE_ROOT);
    // A build may leave out the loose copies of the pictures on its atlas pages (the web's does).
    files_.setListing(
        [this](const std::string& folder, const std::string& name) { return textures_.holds(folder, name); });
}

Engine::~Engine() = default;

Engine& Engine::get() {
    Engine* engine = instance().get();
    // Checked in every build type: a silently made engine would run without its set-up.
    if (!engine) {
        std::fputs("Engine::get() called with no engine: start one with runApplication() (or "
                   "Engine::createForTests() in a test or tool) and do not use it after "
                   "Engine::destroy()\n",
                   stderr);
        std::abort();
    }
    return *engine;
}

Engine& Engine::create() {
    // The static initializer runs once per process, so the allocator is tuned before the first
    // engine and not again for later ones.
    static const bool tuned = (target::tuneAllocator(), true);
    (void)tuned;
    // The old engine goes first; otherwise the new one would be built while the old still exists.
    destroy();
    instance() = std::make_unique<Engine>();
    return *instance();
}

Engine* Engine::getIfCreated() {
    return instance().get();
}

Engine& Engine::createForTests(const TestOptions& options) {
    Engine& engine = create();
    engine.testSetUp_ = std::make_unique<TestEngineSetUp>();
    engine.testSetUp_->apply(engine, options);
    return engine;
}

void Engine::destroy() {
    std::unique_ptr<Engine>& engine = instance();
    if (!engine) return;
    engine->shutdown();
    // Reset while the instance is still reachable: nodes destroyed by the members call back.
    engine.reset();
}

// Ends the scene first, while actions, scheduler, textures and view are still up for its onExit
// and cleanup. Work still waiting for the main thread is dropped, not run. Textures are cleared
// before the surface closes.
void Engine::shutdown() {
    if (scene_) {
        Handle<Scene> scene = std::move(scene_);
        if (scene->isRunning()) scene->onExit();
        scene->cleanup();
    }
    actions_->clear();
    scheduler_->clear();
    mainThread_->clear();
    textures_.clear();
    if (viewCreated_) {
        render::closeSurface();
        viewCreated_ = false;
    }
    audio_.close();
    testSetUp_.reset();
}

// ---- the drawing view ----------------------------------------------------------------------

bool Engine::createView(const std::string& title) {
    return createView(title, SurfaceAttributes{});
}

bool Engine::createView(const std::string& title, const SurfaceAttributes& attributes) {
    // A second call keeps the open view and ignores the new title and attributes. After a failed
    // opening the flag stays false, so a later call tries again.
    if (viewCreated_) return true;
    render::SurfaceConfig config;
    config.title = title;
    config.width = static_cast<int>(view_.getFrameSize().width);
    config.height = static_cast<int>(view_.getFrameSize().height);
    config.headless = platform_.isHeadless();
    config.attributes = attributes;
    viewCreated_ = render::openSurface(config);
    return viewCreated_;
}

// ---- scene and frames ----------------------------------------------------------------------

void Engine::runWithScene(const Handle<Scene>& scene) {
    if (scene == scene_) return;
    // This handle keeps the old scene alive through onExit and cleanup. scene_ already names the
    // new scene by then, but the new scene enters after the old one has left.
    Handle<Scene> old = scene_;
    scene_ = scene;
    if (old) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    if (scene_) scene_->onEnter();
}

void Engine::stepFrame(float dt) {
    // While animating_ is false the frame is skipped whole: time_ stands still and nothing is
    // drawn.
    if (!animating_) return;
    advance(dt);
    drawFrame();
}

void Engine::advance(float dt) {
    if (!(dt >= 0.0f)) dt = 0.0f;  // also catches NaN
    // Posted work and service answers come first, so that scheduled calls and actions of the same
    // frame see their effects. time_ and frames_ move on last, so callbacks run before this frame
    // is counted.
    mainThread_->drain();
    services_.deliverAnswers();
    audio_.tick(dt);
    scheduler_->step(dt);
    actions_->step(dt);
    time_ += dt;
    ++frames_;
}

int Engine::drawFrame() {
    lastDrawCalls_ = viewCreated_ ? render::drawScene(scene_.get(), view_) : 0;
    return lastDrawCalls_;
}

// ---- the parts ----------------------------------------------------------------------------

void Engine::forgetNode(Node* node) {
    // The parts get a plain pointer, which keeps nothing alive, so they must forget the node
    // before its memory goes.
    actions_->forget(node);
    scheduler_->unscheduleAll(node);
    input_.removeListeners(node);
}

void Engine::runOnMainThread(std::function<void()> fn) {
    // fn does not run here but when advance() next drains the queue, at the start of a frame.
    mainThread_->post(std::move(fn));
}

}  // namespace eng
