#include "PlayLayer.h"

#include <algorithm>

#include "CornerButtons.h"
#include "GroundNode.h"
#include "LevelManager.h"
#include "TutorialNode.h"
#include "eng/Engine.h"
#include "NotificationNames.h"

namespace {

// The board is as wide as the screen and this much higher than wide.
constexpr float kBoardHeightOfWidth = 1.3f;
// The blocks of the lowest row reach one slot height (0.578 of a tenth of the board's width)
// below the board.
constexpr float kLowestBlockOfWidth = 0.0578f;

// Where the board stands: as wide as the screen and centred, between the corner buttons' band at
// the top and the HUD's help controls in a band as high at the bottom. Where it would reach into
// a band it moves away from it, and where the screen is too short for both (the design's own
// shape, a tablet, a screen on its side) it becomes narrower.
eng::Rect boardPlace(const eng::Size& screen) {
    const float band = CornerButtons::bandHeight(screen.height);
    const float top = screen.height - band;
    const float width = std::min(screen.width, (top - band) / (kBoardHeightOfWidth + kLowestBlockOfWidth));
    const float height = kBoardHeightOfWidth * width;
    const float lowest = band + kLowestBlockOfWidth * width + height * 0.5f;
    const float centreY = std::max(lowest, std::min(screen.height * 0.5f, top - height * 0.5f));
    return eng::Rect(screen.width * 0.5f, centreY, width, height);
}
// Drawn over the board.
constexpr int kTutorialZOrder = 10;

}  // namespace

// Decides on both the tutorial node and the kShowTutorial notice. A level added here also needs a
// text, because TutorialNode looks one up under the level's number.
bool PlayLayer::isTutorialLevel(int level) {
    return level == 1 || level == 2 || level == 3 || level == 4 || level == 31;
}

eng::Handle<PlayLayer> PlayLayer::create() { return eng::createObject<PlayLayer>(); }

PlayLayer::PlayLayer() = default;

PlayLayer::~PlayLayer() {
    // Both nodes were given a pointer to this layer in initialize, so they are taken off before
    // the layer goes.
    removeTutorialNode();
    removeGroundNode();
}

bool PlayLayer::init() { return LayerBase::init(); }

void PlayLayer::onShowDone() {
    LayerBase::onShowDone();
    if (groundNode) groundNode->showTiles();
}

void PlayLayer::onHideDone() { LayerBase::onHideDone(); }

void PlayLayer::onInitialize(LAYERTYPE type) {
    setLayerType(type);
    createGroundNode();
    createTutorialNode(LevelManager::getInstance()->getCurLevel());
}

bool PlayLayer::onTouchBegin(const eng::Touch& touch) {
    if (!groundNode) return false;
    if (groundNode->skipClearSequence()) return true;
    if (!groundNode->touchBegin(toLocal(touch))) return false;
    touchState = kTouchDragging;
    return true;
}

void PlayLayer::onTouchMove(const eng::Touch& touch) {
    if (touchState == kTouchDragging && groundNode) groundNode->touchMove(toLocal(touch));
}

void PlayLayer::onTouchEnd(const eng::Touch& touch) {
    if (touchState == kTouchDragging && groundNode) groundNode->touchEnd(toLocal(touch));
    // Cleared without a condition, so a drag whose board has been removed ends here too.
    touchState = 0;
}

void PlayLayer::createGroundNode() {
    removeGroundNode();
    int level = LevelManager::getInstance()->getCurLevel();
    const eng::Rect place = boardPlace(getContentSize());
    eng::Handle<GroundNode> board = GroundNode::create();
    if (!board) return;
    board->setAnchorPoint({0.5f, 0.5f});
    board->setContentSize(place.size);
    board->setPosition(place.origin);
    board->initialize(level, this);
    groundNode = board;
    addChild(board);
}

void PlayLayer::removeGroundNode() {
    if (!groundNode) return;
    groundNode->removeFromParent(true);
    groundNode.reset();
}

void PlayLayer::createTutorialNode(int level) {
    if (!isTutorialLevel(level)) return;
    removeTutorialNode();
    eng::Handle<TutorialNode> tutorial = TutorialNode::create();
    if (!tutorial) return;
    // Covers the board exactly; without a board it takes the board's intended place.
    const eng::Rect place = boardPlace(getContentSize());
    eng::Size boardSize = place.size;
    eng::Vec2 boardPosition = place.origin;
    if (groundNode) {
        boardSize = groundNode->getContentSize();
        boardPosition = groundNode->getPosition();
    }
    tutorial->setAnchorPoint({0.5f, 0.5f});
    tutorial->setContentSize(boardSize);
    tutorial->setPosition(boardPosition);
    tutorial->initialize(level, this);
    tutorialNode = tutorial;
    addChild(tutorial, kTutorialZOrder);
}

void PlayLayer::removeTutorialNode() {
    if (!tutorialNode) return;
    tutorialNode->removeFromParent(true);
    tutorialNode.reset();
}

// The level is read from LevelManager, so it must be set there before this call; unchanged, it
// gives a retry. onShowDone belongs to the slide-in, so the tiles are started here.
void PlayLayer::nextLevel() {
    removeGroundNode();
    createGroundNode();
    if (groundNode) groundNode->showTiles();
    removeTutorialNode();
    createTutorialNode(LevelManager::getInstance()->getCurLevel());
}

void PlayLayer::readyForTutorial(int level) {
    if (!isTutorialLevel(level)) return;
    if (tutorialNode) tutorialNode->showTutorial();
    // Posted even if the tutorial node could not be made, so listeners do not depend on it.
    eng::Engine::get().notifications().post(NotificationNames::kShowTutorial, level);
}

void PlayLayer::doneForTutorial() {
    if (tutorialNode) tutorialNode->hideTutorial();
    eng::Engine::get().notifications().post(NotificationNames::kHideTutorial);
}

eng::Vec2 PlayLayer::getTutBeginPos() const {
    // The zero point also stands for a missing board; a caller that must tell the two apart can
    // check getGroundNode.
    return groundNode ? groundNode->getTutBeginPos() : eng::Vec2();
}

eng::Vec2 PlayLayer::getTutEndPos() const {
    return groundNode ? groundNode->getTutEndPos() : eng::Vec2();
}

GroundNode* PlayLayer::getGroundNode() const { return groundNode.get(); }
TutorialNode* PlayLayer::getTutorialNode() const { return tutorialNode.get(); }

bool PlayLayer::undoLastDrop() { return groundNode && groundNode->undoLastDrop(); }
int PlayLayer::showHint() { return groundNode ? groundNode->showHint() : 0; }
