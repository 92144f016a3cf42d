// The board's per-touch costs on the largest level of the table: the whole path check with every
// piece at home (it runs after every drop), the pick-up hit scan of touchBegin over every movable
// piece (a touch on empty board, so the scan runs to the end), and the drop's snap test.
#include <benchmark/benchmark.h>

#include "GroundNode.h"
#include "LevelData.h"
#include "LevelManager.h"
#include "TileNode.h"
#include "eng/Engine.h"
#include "eng/Log.h"
#include "eng/Scene.h"

namespace {

constexpr float kBoardWidth = 320.0f;

// A board of the level with the most tiles, built as the play layer builds it and solved in place.
class LargestLevelBoard {
public:
    LargestLevelBoard() {
        eng::Engine::createForTests();
        eng::setLogToStderr(false);
        LevelManager* levels = LevelManager::getInstance();
        levels->initManager();
        for (int level = 1; level <= levels->getCount(); ++level) {
            if (levels->getData(level)->getCount() > tileCount) {
                tileCount = levels->getData(level)->getCount();
                levelNumber = level;
            }
        }
        levels->setCurLevel(levelNumber);
        scene = eng::Scene::create();
        eng::Engine::get().runWithScene(scene);
        board = GroundNode::create();
        board->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        board->setContentSize(eng::Size(kBoardWidth, 1.3f * kBoardWidth));
        board->setPosition(kBoardWidth / 2, 240.0f);
        board->initialize(levelNumber, nullptr);
        scene->addChild(board);
        board->showTiles();
        for (int frame = 0; frame < 120; ++frame) eng::Engine::get().advance(1.0f / 60.0f);
        for (const auto& tile : board->getMovableTiles()) {
            tile->setPosition(board->getGridPos(tile->getSlotX(), tile->getSlotY()));
            tile->setMoving(false);
        }
    }
    ~LargestLevelBoard() {
        board.reset();
        scene.reset();
        eng::Engine::destroy();
    }

    int levelNumber = 0;
    int tileCount = 0;
    eng::Handle<eng::Scene> scene;
    eng::Handle<GroundNode> board;
};

void BM_PathCheckLargestLevel(benchmark::State& state) {
    LargestLevelBoard world;
    if (!world.board->isConnected()) {
        state.SkipWithError("the largest level does not pass at home");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(world.board->isConnected());
    state.SetLabel("level " + std::to_string(world.levelNumber) + ", " + std::to_string(world.tileCount) + " tiles");
}
BENCHMARK(BM_PathCheckLargestLevel)->Unit(benchmark::kMicrosecond);

void BM_TouchBeginHitScan(benchmark::State& state) {
    LargestLevelBoard world;
    // The board's lower-left corner, where no piece lies: every movable piece is tested.
    const eng::Vec2 emptyCorner = world.board->getBoundingBox().origin + eng::Vec2(1.0f, 1.0f);
    for (auto _ : state) benchmark::DoNotOptimize(world.board->touchBegin(emptyCorner));
    state.SetLabel(std::to_string(world.board->getMovableTiles().size()) + " movable pieces");
}
BENCHMARK(BM_TouchBeginHitScan)->Unit(benchmark::kMicrosecond);

void BM_SnapTestLargestGroup(benchmark::State& state) {
    LargestLevelBoard world;
    int group = 2;
    for (int g = 2; g <= world.board->getLevelData()->getEndGroup(); ++g) {
        if (world.board->getGroupCount(g) > world.board->getGroupCount(group)) group = g;
    }
    // Lifted and held a little above its own slots (their exact centres lie on the seam that
    // belongs to no slot), as at the end of a drag home: every piece passes, so all are tested.
    const float nudge = world.board->getTileSize().height / 8;
    for (const auto& tile : world.board->getMovableTiles()) {
        if (tile->getGroup() != group) continue;
        tile->setMoving(true);
        tile->setPositionY(tile->getPositionY() + nudge);
    }
    if (!world.board->isPossibleSnap(group)) {
        state.SkipWithError("the group does not fit its own slots");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(world.board->isPossibleSnap(group));
    state.SetLabel("group of " + std::to_string(world.board->getGroupCount(group)));
}
BENCHMARK(BM_SnapTestLargestGroup)->Unit(benchmark::kMicrosecond);

}  // namespace
