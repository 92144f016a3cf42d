// The real game launched in the benchmark's process on the offscreen GL surface, with the steps
// the benchmarks share: frames, waiting for a notification, the screens, and a board played home
// with real touches.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GameApplication.h"
#include "GroundNode.h"
#include "LevelManager.h"
#include "MainScene.h"
#include "PlayLayer.h"
#include "TileNode.h"
#include "eng/Engine.h"
#include "eng/Log.h"
#include "eng/Random.h"
#include "eng/Renderer.h"

namespace bench {

constexpr float kFrameStep = 1.0f / 60.0f;

class BenchGame {
public:
    // With `window` the frames are drawn in a shown window (a display is needed) and presented,
    // as the game runs on a desktop; else on the offscreen surface.
    BenchGame(int frameWidth, int frameHeight, unsigned seed = 1, bool window = false) : window_(window) {
        folder_ = (std::filesystem::temp_directory_path() / ("isopath-bench-" + std::to_string(getpid()))).string();
        eng::TestOptions options;
        options.withGraphics = !window;
        options.frameWidth = frameWidth;
        options.frameHeight = frameHeight;
        options.dataFolder = folder_;
        eng::Engine& engine = eng::Engine::createForTests(options);
        if (window) {
            engine.platform().setHeadless(false);
            engine.createView("Isopath", app_.surfaceAttributes());
        }
        eng::setLogToStderr(false);
        engine.platform().setLanguageOverride("en");
        eng::seedRandom(seed);
        launched_ = app_.onLaunched();
        if (!engine.getRunningScene()) engine.runWithScene(MainScene::createScene());
    }
    ~BenchGame() {
        eng::Engine::destroy();
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    BenchGame(const BenchGame&) = delete;
    BenchGame& operator=(const BenchGame&) = delete;

    bool launched() const { return launched_; }
    eng::Engine& engine() const { return eng::Engine::get(); }

    // Frames of game time; with `draw` each is drawn as well (as a window would), and timed into
    // frameTimes when that is set (milliseconds, update and the finished draw).
    void step(int frames, bool draw = false) const {
        for (int i = 0; i < frames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            engine().advance(kFrameStep);
            if (draw) engine().drawFrame();
            if (draw && window_) eng::render::present();
            if (draw && frameTimes)
                frameTimes->push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
    }
    std::vector<double>* frameTimes = nullptr;
    bool waitFor(const std::string& name, int limit, bool draw = false) const {
        for (int i = 0; i < limit; ++i) {
            step(1, draw);
            for (const auto& p : engine().notifications().takePosted())
                if (p.name == name) return true;
        }
        return false;
    }
    MainScene* controller() const {
        eng::Scene* scene = engine().getRunningScene();
        if (!scene) return nullptr;
        for (const auto& child : scene->getChildren())
            if (auto* c = dynamic_cast<MainScene*>(child.get())) return c;
        return nullptr;
    }
    GroundNode* board() const {
        MainScene* c = controller();
        return c && c->getPlayLayer() ? c->getPlayLayer()->getGroundNode() : nullptr;
    }

    // The level selection, risen in.
    bool openLevelList(int savedLevel, bool draw = false) const {
        LevelManager::getInstance()->setSavedLevel(savedLevel);
        LevelManager::getInstance()->setCurLevel(0);
        engine().notifications().post("SHOW_LEVELLIST");
        step(150, draw);  // the slide, the wait and the buttons' rise
        engine().notifications().takePosted();
        return controller() && controller()->getLevelLayer();
    }
    // From the level selection: the board of `level` with its tiles landed and the HUD in.
    bool openBoard(int level, bool draw = false) const {
        engine().notifications().post("START_GAME", level);
        if (!waitFor("NEXT_LEVEL_DONE", 900, draw)) return false;
        step(60, draw);
        return board() != nullptr;
    }

    void drag(eng::Vec2 from, eng::Vec2 to, bool draw) const {
        engine().input().touchDown(from);
        step(1, draw);
        for (int i = 1; i <= 10; ++i) {
            engine().input().touchMove(from + (to - from) * (static_cast<float>(i) / 10.0f));
            step(1, draw);
        }
        engine().input().touchUp(to);
        step(1, draw);
    }
    // Every movable group dragged home, one drag each, grabbed where no other group covers it.
    void solveBoard(bool draw) const {
        GroundNode& ground = *board();
        std::vector<int> groups;
        std::vector<std::pair<TileNode*, std::pair<int, int>>> homes;
        for (const auto& tile : ground.getMovableTiles()) {
            if (std::find(groups.begin(), groups.end(), tile->getGroup()) != groups.end()) continue;
            groups.push_back(tile->getGroup());
            homes.push_back({tile.get(), {tile->getSlotX(), tile->getSlotY()}});
        }
        const float lift = ground.getTileSize().height / 8;  // off the seam between two slots
        for (const auto& [tile, slot] : homes) {
            if (!board() || ground.isClearedLevel()) return;
            std::optional<eng::Vec2> grab = grabPoint(ground, tile);
            if (!grab) continue;
            const eng::Vec2 delta = ground.getGridPos(slot.first, slot.second) + eng::Vec2(0, lift) - tile->getPosition();
            drag(ground.convertToWorldSpace(*grab), ground.convertToWorldSpace(*grab + delta), draw);
            step(24, draw);
        }
    }

private:
    // A point of the target's group where the board's own hit test finds that group: the piece
    // drawn on top is the one a finger takes, so a point under another group is no grab.
    static std::optional<eng::Vec2> grabPoint(const GroundNode& ground, const TileNode* target) {
        const eng::Size slot = ground.getTileSize();
        const float offsets[][2] = {{0, 0.25f}, {-0.2f, 0.1f}, {0.2f, 0.1f}, {0, 0.4f}, {-0.1f, 0.3f}, {0.1f, 0.3f},
                                    {0, 0.1f}, {-0.3f, 0.25f}, {0.3f, 0.25f}, {0, 0.5f}};
        for (const auto& member : ground.getMovableTiles()) {
            if (member->getGroup() != target->getGroup()) continue;
            for (const auto& o : offsets) {
                const eng::Vec2 p = member->getPosition() + eng::Vec2(o[0] * slot.width, o[1] * slot.height);
                const TileNode* touched = ground.getTouchedTile(p);
                if (touched && touched->getGroup() == target->getGroup()) return p;
            }
        }
        return std::nullopt;
    }

    GameApplication app_;
    bool window_ = false;
    std::string folder_;
    bool launched_ = false;
};

}  // namespace bench
