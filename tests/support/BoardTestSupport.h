// Shared set-up of the board tests: an engine without a window, the level table, a board 720
// points wide placed off the origin (so the parent's and the board's spaces differ) on a screen
// that shows all of it, stand-in pictures from tests/fixtures/board, and helpers that play the
// board through its touch calls.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "AudioManager.h"
#include "BoardGeometry.h"
#include "GridNode.h"
#include "GroundNode.h"
#include "LevelData.h"
#include "LevelManager.h"
#include "LogSupport.h"
#include "TileNode.h"
#include "eng/Engine.h"
#include "eng/Log.h"
#include "eng/Random.h"
#include "eng/Scene.h"

namespace board_test {

constexpr float kBoardWidth = 720.0f;
constexpr float kW = 72.0f;
constexpr float kH = 72.0f * 0.578f;
constexpr float kFrame = 1.0f / 60.0f;
// The visible screen: wider and higher than the board's box (13 to 733 by 152.6 to 1047.4).
constexpr int kScreenWidth = 760;
constexpr int kScreenHeight = 1100;

using test_support::logContains;
using test_support::logLinesEqualTo;

// Collects what a node adds to the dump.
struct FieldRecorder : eng::Describer {
    std::map<std::string, int> ints;
    std::map<std::string, bool> flags;
    std::map<std::string, std::vector<int>> lists;
    void field(const char* name, int v) override { ints[name] = v; }
    void field(const char* name, bool v) override { flags[name] = v; }
    void field(const char*, double) override {}
    void field(const char*, const std::string&) override {}
    void field(const char* name, const std::vector<int>& v) override { lists[name] = v; }
    void field(const char*, const std::vector<double>&) override {}
};

// Slot coordinates of a list of tiles, for readable comparisons.
inline std::vector<SlotCoord> slotsOf(const GroundNode::TileList& tiles) {
    std::vector<SlotCoord> slots;
    for (const auto& tile : tiles) slots.push_back({tile->getSlotX(), tile->getSlotY()});
    return slots;
}

// ---- small levels ---------------------------------------------------------------------------
// Tile codes: type, colour, floor, group (one digit each), then slot x and slot y (two digits).
// The levels below lay their pieces along one line of "up" steps from the begin point at (6, 14):
// (6, 14), (5, 15), (5, 16), (4, 17), (4, 18), (3, 19), (3, 20), (2, 21), (2, 22), (1, 23), ...

// Five groups of two joints and an end group of 6, which is static.
inline const std::vector<int> kStaticSixLevel = {
    20010614, 82020515, 82020516, 83030417, 83030418, 84040319, 84040320,
    85050221, 85050222, 81060123, 81060124, 30010025};
// The same with end group 5: nothing is static.
inline const std::vector<int> kFiveGroupLevel = {
    20010614, 82020515, 82020516, 83030417, 83030418, 84040319, 84040320,
    85050221, 85050222, 30010123};
// Three groups of the same shape (two joints one up step apart).
inline const std::vector<int> kThreePairsLevel = {
    20010614, 82020515, 82020516, 83030417, 83030418, 84040319, 84040320, 30010221};

}  // namespace board_test

inline std::ostream& operator<<(std::ostream& out, const SlotCoord& s) {
    return out << "(" << s.x << ", " << s.y << ")";
}

namespace board_test {

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Engine::createForTests(testOptions());
        eng::Engine::get().view().setFrameSize(kScreenWidth, kScreenHeight);
        eng::Engine::get().view().setDesignResolution(kScreenWidth, kScreenHeight);
        eng::setLogToStderr(false);
        eng::clearLog();
        eng::seedRandom(7);
        eng::Engine::get().files().setSearchPaths({ISOPATH_TEST_FIXTURES "/board"});
        LevelManager::getInstance()->initManager();
        scene = eng::Scene::create();
        eng::Engine::get().runWithScene(scene);
    }

    void TearDown() override {
        board.reset();
        scene.reset();
        eng::setLogToStderr(true);
        eng::Engine::destroy();
    }

    virtual eng::TestOptions testOptions() const { return {}; }

    // Appends a level to the table and answers its number.
    int addLevel(LevelData::LEVELTYPE kind, const std::vector<int>& codes) {
        LevelManager::getInstance()->addLevel(kind, codes);
        return LevelManager::getInstance()->getCount();
    }

    // A board as the play layer builds it: anchor, size, position, initialize, added.
    GroundNode& makeBoard(int level) {
        LevelManager::getInstance()->setCurLevel(level);
        board = GroundNode::create();
        board->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        board->setContentSize(eng::Size(kBoardWidth, 1.3f * kBoardWidth));
        board->setPosition(kBoardWidth / 2 + 13.0f, 600.0f);
        board->initialize(level, nullptr);
        scene->addChild(board);
        return *board;
    }

    void run(float seconds, float dt = kFrame) {
        const int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
        for (int i = 0; i < frames; ++i) eng::Engine::get().advance(dt);
    }

    // Builds the board, lets the tiles fly in and forgets what set-up posted and played.
    GroundNode& playableBoard(int level) {
        makeBoard(level);
        board->showTiles();
        run(1.6f);
        EXPECT_FALSE(board->isBoardLocked()) << "the reveal did not end";
        forgetRecords();
        return *board;
    }

    void forgetRecords() {
        eng::Engine::get().notifications().takePosted();
        eng::Engine::get().audio().clearRecords();
        eng::clearLog();
    }

    eng::Vec2 toParent(eng::Vec2 boardPoint) const { return boardPoint + board->getBoundingBox().origin; }

    TileNode* tileAt(int x, int y) const { return board->getTileNode(x, y); }

    eng::Vec2 slotCentre(int x, int y) const { return board->getGridPos(x, y); }

    // The movable tiles of a group, in level order.
    std::vector<TileNode*> groupTiles(int group) const {
        std::vector<TileNode*> tiles;
        for (const auto& tile : board->getMovableTiles()) {
            if (tile->getGroup() == group) tiles.push_back(tile.get());
        }
        return tiles;
    }

    // Every movable tile back in its home slot and settled, as if the player had solved the level.
    void putHome() {
        for (const auto& tile : board->getMovableTiles()) putTileHome(*tile);
    }

    // One group in its home slots, settled, as if it had been dropped there.
    void putHome(int group) {
        for (TileNode* tile : groupTiles(group)) putTileHome(*tile);
    }

    void putTileHome(TileNode& tile) {
        tile.setPosition(slotCentre(tile.getSlotX(), tile.getSlotY()));
        tile.setMoving(false);
    }

    // A point (board space) on a tile's top face that no piece of another group covers, so
    // touching it lifts that tile's group whichever piece takes a touch where pieces overlap.
    std::optional<eng::Vec2> grabPoint(const TileNode* target) const {
        const float offsets[][2] = {{0, 0.25f},  {-0.2f, 0.1f}, {0.2f, 0.1f},  {0, 0.4f},    {-0.1f, 0.3f},
                                    {0.1f, 0.3f}, {0, -0.25f},  {-0.2f, -0.1f}, {0.2f, -0.1f}, {0, -0.4f}};
        for (const auto& offset : offsets) {
            const eng::Vec2 point = target->getPosition() + eng::Vec2(offset[0] * kW, offset[1] * kH);
            bool covered = false;
            for (const auto& tile : board->getMovableTiles()) {
                if (tile->getGroup() != target->getGroup() && tile->isCollide(point)) covered = true;
            }
            if (!covered && target->isCollide(point)) return point;
        }
        return std::nullopt;
    }

    // A free point (as grabPoint) on the tile or, failing that, on another piece of its group.
    std::optional<eng::Vec2> groupGrabPoint(const TileNode* reference) const {
        if (std::optional<eng::Vec2> point = grabPoint(reference)) return point;
        for (const auto& tile : board->getMovableTiles()) {
            if (tile->getGroup() != reference->getGroup()) continue;
            if (std::optional<eng::Vec2> point = grabPoint(tile.get())) return point;
        }
        return std::nullopt;
    }

    // Drags the group of `reference` so that the reference tile's centre ends at `target` (board
    // space); true when the lift succeeded.
    bool dragTileTo(TileNode* reference, eng::Vec2 target, int moves = 3) {
        const std::optional<eng::Vec2> grab = groupGrabPoint(reference);
        if (!grab) {
            ADD_FAILURE() << "no free point on the group of tile " << reference->getIndex();
            return false;
        }
        if (!board->touchBegin(toParent(*grab))) return false;
        const eng::Vec2 delta = target - reference->getPosition();
        for (int i = 1; i <= moves; ++i) {
            board->touchMove(toParent(*grab + delta * (static_cast<float>(i) / static_cast<float>(moves))));
        }
        board->touchEnd(toParent(*grab + delta));
        return true;
    }

    // Drags so that the reference tile lands a little above the centre of slot (x, y): the exact
    // centre lies on the seam between the diamond's two halves, which belongs to no slot.
    bool dragTileToSlot(TileNode* reference, int x, int y) {
        return dragTileTo(reference, slotCentre(x, y) + eng::Vec2(0.0f, kH / 8));
    }

    int soundCount(int kind) const {
        const std::string path = AudioManager::pathForSound(kind);
        int count = 0;
        for (const auto& voice : eng::Engine::get().audio().voices()) count += voice.path == path;
        return count;
    }

    std::vector<std::string> soundsPlayed() const {
        std::vector<std::string> paths;
        for (const auto& voice : eng::Engine::get().audio().voices()) paths.push_back(voice.path);
        return paths;
    }

    // Notifications posted since the last call, as name and integer (or -1 without one).
    std::vector<std::pair<std::string, int>> posted() {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& note : eng::Engine::get().notifications().takePosted()) {
            out.emplace_back(note.name, eng::hasInt(note.object) ? std::get<int>(note.object) : -1);
        }
        return out;
    }

    eng::Handle<eng::Scene> scene;
    eng::Handle<GroundNode> board;
};

}  // namespace board_test
