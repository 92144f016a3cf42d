#include "LevelRender.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "BoardGeometry.h"
#include "GameConstants.h"
#include "GroundNode.h"
#include "LevelManager.h"
#include "TileNode.h"
#include "eng/ColorLayer.h"
#include "eng/Engine.h"
#include "eng/Label.h"
#include "eng/Log.h"
#include "eng/Random.h"
#include "eng/Scene.h"
#include "eng/Screenshot.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
// Pictures at twice their size in points, as on a phone 640 pixels wide.
constexpr float kContentScale = 2.0f;
constexpr const char* kPictureFolder = "res/HD";
constexpr float kFrame = 1.0f / 60.0f;
// Long enough for every tile to fly in, and for the static group to darken afterwards.
constexpr float kRevealTime = 1.6f;
constexpr float kSettleTime = 2.2f;
constexpr float kBoardHeightRatio = 1.3f;  // as the play layer sizes the board

constexpr float kSingleBoardWidth = 320.0f;
constexpr float kSheetBoardWidth = 120.0f;
constexpr int kSheetColumns = 8;
constexpr float kSheetGap = 6.0f;
constexpr float kSheetLabelHeight = 16.0f;
constexpr float kSheetLabelSize = 12.0f;
constexpr float kSheetHomeRows = 15.5f;  // slot heights from the board's bottom to above row 27
const eng::Color4 kBackground{24, 28, 48, 255};

// An offscreen engine drawing a design area of the given size.
bool startEngine(float designWidth, float designHeight) {
    eng::TestOptions options;
    options.withGraphics = true;
    options.frameWidth = static_cast<int>(std::lround(designWidth * kContentScale));
    options.frameHeight = static_cast<int>(std::lround(designHeight * kContentScale));
    eng::Engine& engine = eng::Engine::createForTests(options);
    if (!engine.hasView()) {
        std::fprintf(stderr, "isopath-levels: no offscreen drawing surface\n");
        return false;
    }
    engine.view().setDesignResolution(designWidth, designHeight);
    engine.view().setContentScaleFactor(kContentScale);
    engine.files().setSearchPaths({kPictureFolder});
    eng::seedRandom(1);
    LevelManager::getInstance()->initManager();
    return true;
}

void runFor(float seconds) {
    const int frames = static_cast<int>(std::ceil(seconds / kFrame));
    for (int i = 0; i < frames; ++i) eng::Engine::get().advance(kFrame);
}

// A board of the given width centred at `centre`, as the play layer builds it.
eng::Handle<GroundNode> addBoard(eng::Node& parent, int level, float width, eng::Vec2 centre) {
    LevelManager::getInstance()->setCurLevel(level);
    auto board = GroundNode::create();
    board->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    board->setContentSize(eng::Size(width, kBoardHeightRatio * width));
    board->setPosition(centre);
    board->initialize(level, nullptr);
    parent.addChild(board);
    board->showTiles();
    return board;
}

// Every movable tile back in its home slot, settled, as a solved level stands.
void putHome(GroundNode& board) {
    for (const auto& tile : board.getMovableTiles()) {
        tile->setPosition(board.getGridPos(tile->getSlotX(), tile->getSlotY()));
        tile->setMoving(false);
    }
}

int drawAndSave(const char* path) {
    eng::Engine::get().drawFrame();
    const bool saved = eng::saveScreenshot(path);
    eng::Engine::destroy();
    if (!saved) {
        std::fprintf(stderr, "isopath-levels: could not write %s\n", path);
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace

int renderLevel(int number, const char* path) {
    const float width = kSingleBoardWidth;
    const float height = std::ceil(kBoardHeightRatio * width);
    if (!startEngine(width, height)) return kExitFailed;
    auto scene = eng::Scene::create();
    eng::Engine::get().runWithScene(scene);
    scene->addChild(eng::ColorLayer::create(kBackground));
    auto board = addBoard(*scene, number, width, {width / 2, height / 2});
    runFor(kRevealTime);
    putHome(*board);
    runFor(kSettleTime);
    return drawAndSave(path);
}

int renderSheet(int first, int last, const char* path) {
    const int count = last - first + 1;
    const int rows = (count + kSheetColumns - 1) / kSheetColumns;
    // In its home position a level uses the board's lower part only (rows 2 to 27); the band
    // above it stays empty, so a cell shows that part and lets the rest run under the label.
    const float slotHeight = kSheetBoardWidth / BoardGeometry::kSlotsAcross * BoardGeometry::kHeightRatio;
    const float boardHeight = BoardGeometry(kSheetBoardWidth).boardHeight();
    const float homeHeight = kSheetHomeRows * slotHeight;
    const float cellWidth = kSheetBoardWidth + kSheetGap;
    const float cellHeight = homeHeight + kSheetLabelHeight + kSheetGap;
    const float width = cellWidth * kSheetColumns + kSheetGap;
    const float height = cellHeight * static_cast<float>(rows) + kSheetGap;
    if (!startEngine(width, height)) return kExitFailed;

    auto scene = eng::Scene::create();
    eng::Engine::get().runWithScene(scene);
    scene->addChild(eng::ColorLayer::create(kBackground));
    std::vector<eng::Handle<GroundNode>> boards;
    for (int level = first; level <= last; ++level) {
        const int k = level - first;
        const float left = kSheetGap + cellWidth * static_cast<float>(k % kSheetColumns);
        const float top = height - kSheetGap - cellHeight * static_cast<float>(k / kSheetColumns);
        const float bottom = top - cellHeight + kSheetGap;
        // The board keeps its centre when it takes its own height, so place it by that height.
        boards.push_back(addBoard(*scene, level, kSheetBoardWidth, {left + kSheetBoardWidth / 2, bottom + boardHeight / 2}));
        auto label = eng::Label::create(std::to_string(level), GameConstants::kFontNumber, kSheetLabelSize,
                                        eng::Size(kSheetBoardWidth, kSheetLabelHeight), eng::HAlign::Center,
                                        eng::VAlign::Center);
        label->setAnchorPoint(eng::Vec2(0.0f, 1.0f));
        label->setPosition(left, top);
        scene->addChild(label);
    }
    runFor(kRevealTime);
    for (const auto& board : boards) putHome(*board);
    runFor(kSettleTime);
    return drawAndSave(path);
}
