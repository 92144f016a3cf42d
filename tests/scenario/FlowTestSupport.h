// The real game, launched headless in this process, driven through the same input calls as the
// automation script (each touch event followed by one frame), with helpers to reach a screen and
// to play a board by dragging its groups home.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "AudioManager.h"
#include "GameApplication.h"
#include "GameConstants.h"
#include "GroundNode.h"
#include "LevelLayer.h"
#include "LevelManager.h"
#include "LevelNode.h"
#include "MainScene.h"
#include "StringManager.h"
#include "TileNode.h"
#include "TutorialNode.h"
#include "eng/Engine.h"
#include "eng/Log.h"
#include "eng/Random.h"
#include "NotificationNames.h"

namespace flow {

constexpr float kFrame = 1.0f / 60.0f;

class Game {
public:
    explicit Game(int frameWidth = 320, int frameHeight = 480) {
        eng::TestOptions options;
        options.frameWidth = frameWidth;
        options.frameHeight = frameHeight;
        eng::Engine& engine = eng::Engine::createForTests(options);
        eng::setLogToStderr(false);
        engine.platform().setLanguageOverride("en");
        eng::seedRandom(11);
        EXPECT_TRUE(app.onLaunched());
        frames(1);  // the title lands
        eng::clearLog();
        engine.notifications().takePosted();
        engine.audio().clearRecords();
    }
    ~Game() { eng::Engine::destroy(); }

    eng::Engine& engine() const { return eng::Engine::get(); }
    MainScene* findScene() const {
        eng::Scene* running = engine().getRunningScene();
        if (!running) return nullptr;
        for (const auto& child : running->getChildren()) {
            if (auto* controller = dynamic_cast<MainScene*>(child.get())) return controller;
        }
        return nullptr;
    }
    MainScene& scene() const {
        MainScene* controller = findScene();
        if (!controller) {
            ADD_FAILURE() << "the running scene holds no MainScene";
            std::abort();
        }
        return *controller;
    }
    LevelManager& levels() const { return *LevelManager::getInstance(); }

    // ---- time and input, as the automation script runs them --------------------------------
    void frames(int n) const {
        for (int i = 0; i < n; ++i) engine().advance(kFrame);
    }
    void wait(float seconds) const { frames(static_cast<int>(std::ceil(seconds / kFrame - 1e-3f))); }
    void down(eng::Vec2 p) const { engine().input().touchDown(p); frames(1); }
    void move(eng::Vec2 p) const { engine().input().touchMove(p); frames(1); }
    void up(eng::Vec2 p) const { engine().input().touchUp(p); frames(1); }
    void tap(eng::Vec2 p) const { down(p); up(p); }
    void drag(eng::Vec2 from, eng::Vec2 to, int moves = 10) const {
        down(from);
        for (int i = 1; i <= moves; ++i) move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)));
        up(to);
    }
    void back() const { engine().input().keyReleased(eng::Key::Back); frames(1); }
    void post(const std::string& name, const eng::NoteObject& object = {}) const {
        engine().notifications().post(name, object);
    }

    // ---- what happened ------------------------------------------------------------------------
    std::vector<std::string> posted() const {
        std::vector<std::string> names;
        for (const auto& p : engine().notifications().takePosted()) names.push_back(p.name);
        return names;
    }
    // Runs frames until `name` is posted, at most `limit` seconds; false when it never came.
    bool waitFor(const std::string& name, float limit = 10.0f) const {
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            frames(1);
            for (const auto& p : engine().notifications().takePosted())
                if (p.name == name) return true;
        }
        return false;
    }
    int logged(const std::string& line) const {
        const auto& lines = eng::logHistory();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    static std::string text(const std::string& key) { return StringManager::getInstance()->getString(key); }
    // The text of the message box up, or "" without one.
    std::string boxText() const {
        MessageBoxLayer* box = scene().getMessageBoxLayer();
        return box && box->getMessageLabel() ? box->getMessageLabel()->getString() : std::string();
    }
    eng::Vec2 centreOf(const eng::Node* node) const { return node->getWorldBoundingBox().center(); }
    // A corner button is on screen when it is not parked above the screen's top edge.
    bool onScreen(const eng::Node* button) const {
        return button->getPositionY() < engine().view().getVisibleSize().height;
    }
    LevelNode* levelButton(int level) const {
        if (!scene().getLevelLayer()) return nullptr;
        for (const auto& button : scene().getLevelLayer()->getLevelButtons())
            if (button->getLevel() == level) return button.get();
        return nullptr;
    }
    void tapLevel(int level) const {
        LevelNode* button = levelButton(level);
        if (!button) {
            ADD_FAILURE() << "no button of level " << level;
            return;
        }
        tap(centreOf(button->getBaseSprite()));
    }
    // Taps the first (confirm) or second (cancel) button of the box up.
    void answer(int button) const {
        MessageBoxLayer* box = scene().getMessageBoxLayer();
        ASSERT_NE(box, nullptr);
        IconButtonNode* target = button == 1 ? box->getButton1() : box->getButton2();
        ASSERT_NE(target, nullptr);
        tap(centreOf(target));
    }

    // Every rule of the scene controller's consistency check holds; a failure lists the broken ones.
    void expectConsistent() const {
        std::string faults;
        for (const std::string& fault : scene().checkConsistency()) faults += "\n  " + fault;
        EXPECT_TRUE(faults.empty()) << "at " << engine().time() << " s:" << faults;
    }

    // ---- reaching screens -----------------------------------------------------------------------
    void toLevelList() const {
        post(NotificationNames::kShowLevellist);
        wait(0.5f);
    }
    // From the level selection, as a tap on a level button would, with the levels before it
    // cleared; waits for the tiles to land and the HUD to come in.
    void startLevel(int level) const {
        levels().setSavedLevel(level - 1);
        if (!scene().getLevelLayer()) toLevelList();
        post(NotificationNames::kStartGame, level);
        EXPECT_TRUE(waitFor(NotificationNames::kNextLevelDone)) << "level " << level << " was not revealed";
        wait(1.0f);  // the HUD's first entrance
    }

    // ---- playing a board ------------------------------------------------------------------------
    GroundNode& board() const { return *scene().getPlayLayer()->getGroundNode(); }
    // Board space to scene space.
    eng::Vec2 toScene(eng::Vec2 boardPoint) const { return board().convertToWorldSpace(boardPoint); }

    // A point (board space) on a tile's top face that no tile of another group covers.
    std::optional<eng::Vec2> grabPoint(const TileNode* target) const {
        const eng::Size slot = board().getTileSize();
        const float offsets[][2] = {{0, 0.25f}, {-0.2f, 0.1f}, {0.2f, 0.1f}, {0, 0.4f}, {-0.1f, 0.3f}, {0.1f, 0.3f}};
        for (const auto& offset : offsets) {
            const eng::Vec2 p = target->getPosition() + eng::Vec2(offset[0] * slot.width, offset[1] * slot.height);
            bool covered = false;
            for (const auto& tile : board().getMovableTiles()) {
                if (tile->getGroup() != target->getGroup() && tile->isCollide(p)) covered = true;
            }
            if (!covered && target->isCollide(p)) return p;
        }
        return std::nullopt;
    }

    // A free point (as grabPoint) on any piece of the group of `reference`.
    std::optional<eng::Vec2> groupGrabPoint(const TileNode* reference) const {
        for (const auto& tile : board().getMovableTiles()) {
            if (tile->getGroup() != reference->getGroup()) continue;
            if (std::optional<eng::Vec2> p = grabPoint(tile.get())) return p;
        }
        return std::nullopt;
    }

    // One tile of each movable group and the slot it belongs in. Read before the first drop: a
    // drop moves the tiles' slots to where they landed.
    struct Home { eng::Handle<TileNode> tile; int x, y; };
    std::vector<Home> homesOf(const GroundNode& ground) const {
        std::vector<Home> homes;
        std::vector<int> groups;
        for (const auto& tile : ground.getMovableTiles()) {
            if (std::find(groups.begin(), groups.end(), tile->getGroup()) != groups.end()) continue;
            groups.push_back(tile->getGroup());
            homes.push_back({tile, tile->getSlotX(), tile->getSlotY()});
        }
        return homes;
    }
    // Drags the group of `home` into its slots with a real touch; false when no point of the
    // group is free to grab.
    bool dragHome(const Home& home, int moves = 10) const {
        std::optional<eng::Vec2> grab = groupGrabPoint(home.tile.get());
        if (!grab) return false;
        const float lift = board().getTileSize().height / 8;  // off the seam between two slots
        const eng::Vec2 target = board().getGridPos(home.x, home.y) + eng::Vec2(0, lift);
        const eng::Vec2 delta = target - home.tile->getPosition();
        drag(toScene(*grab), toScene(*grab + delta), moves);
        return true;
    }

    // Drags every movable group home with real touches, one drag per group; groups lying over
    // each other are taken in the order in which they come free.
    void solveBoard() const {
        std::vector<Home> homes = homesOf(board());
        while (!homes.empty()) {
            if (!scene().getPlayLayer() || board().isClearedLevel()) return;
            auto free = std::find_if(homes.begin(), homes.end(),
                                     [&](const Home& h) { return groupGrabPoint(h.tile.get()).has_value(); });
            ASSERT_NE(free, homes.end()) << "no group left with a free point";
            const Home home = *free;
            homes.erase(free);
            ASSERT_TRUE(dragHome(home));
            wait(0.4f);
        }
    }

    // Plays `level` from the level selection to its popup.
    void clearLevel(int level) const {
        startLevel(level);
        solveBoard();
        ASSERT_TRUE(waitFor(NotificationNames::kClearLevelDone, 20.0f)) << "level " << level << " was not cleared";
        ASSERT_NE(scene().getClearLevelLayer(), nullptr);
        wait(0.4f);
    }

    GameApplication app;
};

}  // namespace flow
