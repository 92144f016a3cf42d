// The engine instance: its life cycle, the frame loop's update order, and the action and
// schedule lists of every node.
//
// Callbacks run from these lists (actions, schedules, queued work) may remove nodes, stop
// actions and add new ones. So a pass works on the entries present when it began, holds a handle
// to the node and the action while calling out, marks removed entries dead instead of erasing
// them, and sweeps dead entries when no pass is running.

#include "eng/Engine.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "eng/Action.h"
#include "eng/Log.h"
#include "eng/Node.h"
#include "platform/Target.h"
#include "render/RenderSystem.h"

#ifndef ISOPATH_TEST_RESOURCE_ROOT
#define ISOPATH_TEST_RESOURCE_ROOT "."
#endif

namespace eng {
namespace {

// Once-calls fire when their time is reached up to float rounding of summed frame steps.
constexpr float kTimeEpsilon = 1e-6f;
constexpr const char* kTestViewTitle = "Isopath test";

std::unique_ptr<Engine>& instance() {
    static std::unique_ptr<Engine> engine;
    return engine;
}

// Keeps a node alive while a callback runs, when handles own it.
Handle<Node> holdNode(Node* node) {
    return node && node->useCount() > 0 ? Handle<Node>(node) : Handle<Node>();
}

std::string makeTemporaryFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "isopath-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        log("Could not create a temporary data folder under %s", base.c_str());
        return {};
    }
    return pattern;
}

}  // namespace

// ---- the lists -----------------------------------------------------------------------------

struct Engine::Impl {
    struct ActionEntry {
        Node* target;
        Handle<Action> action;
        bool alive = true;
    };
    struct ScheduleEntry {
        Node* target;
        bool isUpdate;
        std::string key;
        std::function<void(float)> fn;
        float delay = 0.0f;
        float elapsed = 0.0f;
        bool alive = true;
    };

    std::vector<ActionEntry> actions;
    std::vector<ScheduleEntry> schedules;
    int passDepth = 0;  // > 0 while a pass calls out
    bool actionsDirty = false;
    bool schedulesDirty = false;
    std::string temporaryDataFolder;  // made by createForTests, removed with the engine

    // Drops dead entries. Destroying them may destroy nodes, which calls back into forgetNode, so
    // the old list is moved out first and destroyed last.
    void sweep() {
        if (passDepth > 0) return;
        if (actionsDirty) {
            actionsDirty = false;
            std::vector<ActionEntry> old;
            old.swap(actions);
            actions.reserve(old.size());
            for (ActionEntry& e : old) {
                if (e.alive) actions.push_back(std::move(e));
            }
        }
        if (schedulesDirty) {
            schedulesDirty = false;
            std::vector<ScheduleEntry> old;
            old.swap(schedules);
            schedules.reserve(old.size());
            for (ScheduleEntry& e : old) {
                if (e.alive) schedules.push_back(std::move(e));
            }
        }
    }

    void killAction(ActionEntry& e) {
        e.alive = false;
        actionsDirty = true;
    }
    void killSchedule(ScheduleEntry& e) {
        e.alive = false;
        schedulesDirty = true;
    }

    void runActions(float dt) {
        ++passDepth;
        size_t count = actions.size();  // actions run during the pass wait for the next one
        for (size_t i = 0; i < count; ++i) {
            if (!actions[i].alive || actions[i].target->isPaused()) continue;
            Handle<Node> keepNode = holdNode(actions[i].target);
            Handle<Action> keepAction = actions[i].action;
            bool finished = keepAction->step(dt);
            // The list may have grown meanwhile; re-read the entry by index.
            if (finished && actions[i].alive) killAction(actions[i]);
        }
        --passDepth;
        sweep();
    }

    void runSchedules(float dt) {
        ++passDepth;
        size_t count = schedules.size();
        for (size_t i = 0; i < count; ++i) {
            if (!schedules[i].alive || schedules[i].target->isPaused()) continue;
            Node* target = schedules[i].target;
            Handle<Node> keepNode = holdNode(target);
            if (schedules[i].isUpdate) {
                target->update(dt);
                continue;
            }
            schedules[i].elapsed += dt;
            if (schedules[i].elapsed < schedules[i].delay - kTimeEpsilon) continue;
            float elapsed = schedules[i].elapsed;
            std::function<void(float)> fn = std::move(schedules[i].fn);
            killSchedule(schedules[i]);
            fn(elapsed);
        }
        --passDepth;
        sweep();
    }

    void clearAll() {
        // Moved out first: destroying actions and functions may destroy nodes that call back.
        std::vector<ActionEntry> oldActions;
        oldActions.swap(actions);
        std::vector<ScheduleEntry> oldSchedules;
        oldSchedules.swap(schedules);
        for (ActionEntry& e : oldActions) {
            if (e.alive) {
                e.alive = false;
                e.action->stop();
            }
        }
    }
};

// ---- life cycle ----------------------------------------------------------------------------

Engine::Engine() : impl_(std::make_unique<Impl>()) {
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
    static const bool tuned = (target::tuneAllocator(), true);
    (void)tuned;
    destroy();
    instance() = std::make_unique<Engine>();
    return *instance();
}

Engine* Engine::getIfCreated() {
    return instance().get();
}

Engine& Engine::createForTests(const TestOptions& options) {
    Engine& engine = create();
    engine.platform_.setHeadless(true);
    engine.files_.setResourceRoot(options.resourceRoot.empty() ? ISOPATH_TEST_RESOURCE_ROOT
                                                               : options.resourceRoot);
    std::string folder = options.dataFolder;
    if (folder.empty()) {
        folder = makeTemporaryFolder();
        engine.impl_->temporaryDataFolder = folder;
    }
    if (!folder.empty()) {
        engine.settings_.open(folder);
        engine.services_.initialize(folder);
    }
    engine.audio_.open(true);
    engine.view_.setFrameSize(options.frameWidth, options.frameHeight);
    if (options.withGraphics) engine.createView(kTestViewTitle);
    return engine;
}

void Engine::destroy() {
    std::unique_ptr<Engine>& engine = instance();
    if (!engine) return;
    engine->shutdown();
    // Reset while the instance is still reachable: nodes destroyed by the members call back.
    engine.reset();
}

void Engine::shutdown() {
    if (scene_) {
        Handle<Scene> scene = std::move(scene_);
        if (scene->isRunning()) scene->onExit();
        scene->cleanup();
    }
    impl_->clearAll();
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        queue_.clear();
    }
    textures_.clear();
    if (viewCreated_) {
        render::closeSurface();
        viewCreated_ = false;
    }
    audio_.close();
    if (!impl_->temporaryDataFolder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(impl_->temporaryDataFolder, ec);
        impl_->temporaryDataFolder.clear();
    }
}

// ---- the drawing view ----------------------------------------------------------------------

bool Engine::createView(const std::string& title) {
    return createView(title, SurfaceAttributes{});
}

bool Engine::createView(const std::string& title, const SurfaceAttributes& attributes) {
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
    Handle<Scene> old = scene_;
    scene_ = scene;
    if (old) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    if (scene_) scene_->onEnter();
}

void Engine::stepFrame(float dt) {
    if (!animating_) return;
    advance(dt);
    drawFrame();
}

void Engine::advance(float dt) {
    if (!(dt >= 0.0f)) dt = 0.0f;  // also catches NaN
    drainMainThreadQueue();
    services_.deliverAnswers();
    audio_.tick(dt);
    impl_->runSchedules(dt);
    impl_->runActions(dt);
    time_ += dt;
    ++frames_;
}

int Engine::drawFrame() {
    lastDrawCalls_ = viewCreated_ ? render::drawScene(scene_.get(), view_) : 0;
    return lastDrawCalls_;
}

// ---- actions -------------------------------------------------------------------------------

void Engine::addAction(Node* target, const Handle<Action>& action) {
    if (!target || !action) return;
    for (const Impl::ActionEntry& e : impl_->actions) {
        if (e.alive && e.action == action) {
            log("Engine::addAction: the action already runs; run a clone() instead");
            return;
        }
    }
    Handle<Action> keep = action;
    action->start(target);
    impl_->actions.push_back(Impl::ActionEntry{target, keep});
}

void Engine::removeAction(Node* target, Action* action) {
    for (size_t i = 0; i < impl_->actions.size(); ++i) {
        Impl::ActionEntry& e = impl_->actions[i];
        if (!e.alive || e.target != target || e.action.get() != action) continue;
        Handle<Action> keep = e.action;
        impl_->killAction(e);
        keep->stop();
        break;
    }
    impl_->sweep();
}

void Engine::removeAllActions(Node* target) {
    std::vector<Handle<Action>> stopped;
    for (Impl::ActionEntry& e : impl_->actions) {
        if (e.alive && e.target == target) {
            impl_->killAction(e);
            stopped.push_back(e.action);
        }
    }
    for (const Handle<Action>& a : stopped) a->stop();
    impl_->sweep();
}

int Engine::runningActionCount(Node* target) const {
    int count = 0;
    for (const Impl::ActionEntry& e : impl_->actions) {
        if (e.alive && e.target == target) ++count;
    }
    return count;
}

// ---- schedules -----------------------------------------------------------------------------

void Engine::scheduleUpdate(Node* target) {
    if (!target) return;
    for (const Impl::ScheduleEntry& e : impl_->schedules) {
        if (e.alive && e.isUpdate && e.target == target) return;
    }
    impl_->schedules.push_back(Impl::ScheduleEntry{target, true, {}, {}});
}

void Engine::unscheduleUpdate(Node* target) {
    for (Impl::ScheduleEntry& e : impl_->schedules) {
        if (e.alive && e.isUpdate && e.target == target) impl_->killSchedule(e);
    }
    impl_->sweep();
}

void Engine::scheduleOnce(Node* target, std::function<void(float)> fn, float delay,
                          const std::string& key) {
    if (!target || !fn) return;
    unschedule(target, key);
    impl_->schedules.push_back(Impl::ScheduleEntry{target, false, key, std::move(fn), delay});
}

void Engine::unschedule(Node* target, const std::string& key) {
    for (Impl::ScheduleEntry& e : impl_->schedules) {
        if (e.alive && !e.isUpdate && e.target == target && e.key == key) impl_->killSchedule(e);
    }
    impl_->sweep();
}

void Engine::unscheduleAll(Node* target) {
    for (Impl::ScheduleEntry& e : impl_->schedules) {
        if (e.alive && e.target == target) impl_->killSchedule(e);
    }
    impl_->sweep();
}

void Engine::forgetNode(Node* node) {
    // No stop() calls: the node is being destroyed and its actions must not touch it.
    for (Impl::ActionEntry& e : impl_->actions) {
        if (e.alive && e.target == node) impl_->killAction(e);
    }
    for (Impl::ScheduleEntry& e : impl_->schedules) {
        if (e.alive && e.target == node) impl_->killSchedule(e);
    }
    input_.removeListeners(node);
    impl_->sweep();
}

// ---- threads -------------------------------------------------------------------------------

void Engine::runOnMainThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(queueMutex_);
    queue_.push_back(std::move(fn));
}

void Engine::drainMainThreadQueue() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(queueMutex_);
        work.swap(queue_);
    }
    for (std::function<void()>& fn : work) fn();
}

}  // namespace eng
