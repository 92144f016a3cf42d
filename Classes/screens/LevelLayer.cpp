/*
 * Builds a sideways-scrolling row of level buttons, raises it into place once the screen has slid
 * in, and turns touches into a level start or a drag. The row vector runs left to right with
 * descending levels, and the placing, scrolling and trimming code all rely on that order.
 * onInitialize fills it; each update then moves a gliding row, derives the height of ready buttons
 * from their x, and adds or trims buttons at the ends. The touch handlers share selectedLevel for
 * taps and dragSpeed for drags, which becomes flingSpeed on release.
 */
#include "LevelLayer.h"

#include <algorithm>
#include <cmath>

#include "LevelManager.h"
#include "eng/Actions.h"
#include "eng/Engine.h"
#include "NotificationNames.h"

namespace {

constexpr int kButtonsPerScreen = 8;
// The row shows this many levels besides the first: the first eight buttons.
constexpr int kShownAfterFirst = kButtonsPerScreen - 1;

// The staircase climbs from 0.45 H at the right edge to 0.85 H at the left edge.
constexpr float kStairHeightOfHeight = 0.8f;
constexpr float kStairFloorOfHeight = 0.05f;

constexpr float kRiseStartDelay = 0.3f;
constexpr float kRiseStepSeconds = 0.1f;
constexpr int kRiseFirstStep = 8;
constexpr float kRiseSeconds = 0.5f;
constexpr float kRiseEaseRate = 3.0f;

// A finger that moves less than this sideways still taps.
constexpr float kDragThreshold = 10.0f;

// A row let go while the finger still moved glides on and slows down: the speed falls by this
// factor every second, and the glide ends below the slowest speed (points per second).
constexpr float kFlingFriction = 4.0f;
constexpr float kFlingSlowest = 20.0f;
constexpr float kFlingFastest = 3000.0f;
// A finger that rested this long before it lifted leaves the row where it is.
constexpr float kFlingRestSeconds = 0.1f;
// Each move's speed counts this much against the speed before it.
constexpr float kFlingSmoothing = 0.5f;

float now() { return static_cast<float>(eng::Engine::get().time()); }

constexpr const char* kShowButtonsKey = "showLevelButtons";

}  // namespace

eng::Handle<LevelLayer> LevelLayer::create() { return eng::createObject<LevelLayer>(); }

LevelLayer::~LevelLayer() { unInitLevelButtons(); }

bool LevelLayer::init() {
    if (!LayerBase::init()) return false;
    scheduleUpdate();
    return true;
}

void LevelLayer::onShowDone() {
    LayerBase::onShowDone();
    scheduleOnce([this](float dt) { showLevelButtons(dt); }, kRiseStartDelay, kShowButtonsKey);
}

void LevelLayer::onHideDone() { LayerBase::onHideDone(); }

// The content size must be set before this call: the stair height is computed from it once, here,
// and the buttons take their side from its width.
void LevelLayer::onInitialize(LAYERTYPE type) {
    setLayerType(type);
    stairHeight = kStairHeightOfHeight * getContentSize().height;
    initLevelButtons();
}

float LevelLayer::buttonSide() const { return getContentSize().width / kButtonsPerScreen; }

int LevelLayer::levelCount() const { return LevelManager::getInstance()->getCount(); }

// A straight line in x that also holds off screen. With W = 800 and H = 600, x = 0 gives 480 + 30
// = 510, x = 400 gives 390 and x = 800 gives 270.
float LevelLayer::stairY(float x) const {
    const eng::Size& size = getContentSize();
    if (size.width <= 0.0f) return 0.0f;
    return stairHeight * (1.0f - x / (2.0f * size.width)) + kStairFloorOfHeight * size.height;
}

// ---- the row ---------------------------------------------------------------------------------

void LevelLayer::initLevelButtons() {
    LevelManager* levels = LevelManager::getInstance();
    const int n = levels->getCount();
    int first = levels->getCurLevel();
    if (first < 1) first = levels->getSavedLevel();
    if (first < 1) first = 1;
    // Eight real levels are shown, so the last ones start further back. (Compared as n - 7, so
    // that no current level, however large, overflows.)
    if (first > n - kShownAfterFirst) first = n - kShownAfterFirst;
    // Index 7 is the leftmost slot and holds the highest level, so counting down while appending
    // gives the left-to-right order. With 50 levels and current level 48, first becomes 43 and the
    // row holds 50 down to 43.
    for (int index = kShownAfterFirst; index >= 0; --index) {
        const int level = first + index;
        createLevelButton(index, level, false, false, level > n);
    }
}

void LevelLayer::unInitLevelButtons() {
    while (!levelButtons.empty()) removeLevelButton(levelButtons.back().get());
}

void LevelLayer::createLevelButton(int index, int level, bool placeNow, bool atFront, bool continued) {
    LevelManager* levels = LevelManager::getInstance();
    const int saved = levels->getSavedLevel();
    // With 12 of 50 levels saved this is 13. With all 50 saved it stays 50, and since Next is
    // tested before Cleared, the last level then keeps the actor instead of a tick.
    const int nextToPlay = saved < levels->getCount() ? saved + 1 : levels->getCount();
    const float side = buttonSide();

    eng::Handle<LevelNode> button = LevelNode::create();
    if (!button) return;
    button->setAnchorPoint({0.5f, 1.0f});
    // The size comes before initialize, which derives the hit area, pictures and number from it;
    // setProgress comes after, because it tints the block and number that initialize creates.
    button->setContentSize(eng::Size(side, side));
    button->setPosition(side * 0.5f + static_cast<float>(kShownAfterFirst - index) * side, 0.0f);
    button->initialize(level, level == nextToPlay, continued);
    button->setProgress(level == nextToPlay ? LevelNode::Progress::Next
                        : level <= saved    ? LevelNode::Progress::Cleared
                                            : LevelNode::Progress::Locked);
    button->setVisible(false);
    addChild(button);

    if (placeNow) {
        const float width = button->getContentSize().width;
        // The neighbour's x replaces the one computed from index, so a button added to a scrolled
        // row joins it without a gap. The new button enters the vector only afterwards, so front
        // and back still mean its neighbours here.
        if (atFront && !levelButtons.empty()) {
            button->setPositionX(levelButtons.front()->getPositionX() - width);
        } else if (!atFront && !levelButtons.empty()) {
            button->setPositionX(levelButtons.back()->getPositionX() + width);
        }
        showLevelButtonDone(button.get());
    }
    if (atFront) levelButtons.insert(levelButtons.begin(), button);
    else levelButtons.push_back(button);
}

void LevelLayer::removeLevelButton(LevelNode* button) {
    if (!button) return;
    // Erasing the row's handle could otherwise release the button before removeFromParent is
    // called on it.
    eng::Handle<LevelNode> keepAlive(button);
    auto found = std::find(levelButtons.begin(), levelButtons.end(), button);
    if (found != levelButtons.end()) levelButtons.erase(found);
    button->removeFromParent(true);
}

void LevelLayer::update(float dt) {
    // The glide moves the row first, so the heights below are taken from this frame's x. Buttons
    // that are not ready are skipped because their rise action is still moving them.
    glide(dt);
    if (levelButtons.size() <= static_cast<size_t>(kShownAfterFirst)) return;
    for (const auto& button : levelButtons) {
        if (button->getReady()) button->setPositionY(stairY(button->getPositionX()));
    }
    updateLevelButtons();
}

void LevelLayer::updateLevelButtons() {
    if (levelButtons.empty()) return;
    const int n = levelCount();
    const float screenWidth = getContentSize().width;
    eng::Handle<LevelNode> first = levelButtons.front();
    eng::Handle<LevelNode> last = levelButtons.back();

    const eng::Rect firstBox = first->getBoundingBox();
    // With W = 800 and side 100, a first button at left edge 0 gets a neighbour at -100, and that
    // one, its right edge at 0, gets none. At most one button is added per end and call.
    if (firstBox.getMinX() + firstBox.size.width > 0.0f) {
        const int level = first->getLevel() + 1;
        // One placeholder after the last level, and nothing beyond it.
        if (level > n + 1) return;
        createLevelButton(0, level, true, true, level > n);
    }

    const eng::Rect lastBox = last->getBoundingBox();
    if (lastBox.getMinX() - lastBox.size.width < screenWidth) {
        const int level = last->getLevel() - 1;
        if (level < 1) return;
        createLevelButton(static_cast<int>(levelButtons.size()) + 1, level, true, false, false);
    }

    // The trimming limits lie beyond where new buttons appear. In the same example the right end
    // grows only while its left edge is below 900, so a new button lands below 1000, and only one
    // past 1000 is removed. A button is therefore not created and dropped in turn while the row
    // rests.
    if (lastBox.getMinX() > 2.0f * lastBox.size.width + screenWidth) removeLevelButton(last.get());
    if (firstBox.getMinX() < -2.0f * firstBox.size.width) removeLevelButton(first.get());
}

// ---- the entrance ----------------------------------------------------------------------------

void LevelLayer::showLevelButtons(float dt) {
    (void)dt;
    int step = kRiseFirstStep;
    // A copy: a button removed by a frame's trimming must not disturb the walk.
    const std::vector<eng::Handle<LevelNode>> row = levelButtons;
    for (const auto& button : row) {
        // The walk starts at the left, so the rise spreads from right to left: the first button
        // waits 0.8 s, the next 0.7 s. A ninth gets 0 and later ones a negative delay, which
        // showLevelButton treats as no delay.
        showLevelButton(button.get(), kRiseStepSeconds * static_cast<float>(step));
        --step;
    }
}

void LevelLayer::showLevelButton(LevelNode* button, float delay) {
    if (!button) return;
    const eng::Vec2 target(button->getPositionX(), stairY(button->getPositionX()));
    button->setPositionY(0.0f);
    button->setVisible(true);
    std::vector<eng::Handle<eng::Action>> steps;
    if (delay > 0.0f) steps.push_back(eng::Delay::create(delay));
    steps.push_back(eng::easeOut(eng::MoveTo::create(kRiseSeconds, target), kRiseEaseRate));
    steps.push_back(eng::Call::create([this, button] { showLevelButtonDone(button); }));
    button->runAction(eng::Sequence::create(std::move(steps)));
}

void LevelLayer::showLevelButtonDone(LevelNode* button) {
    if (!button) return;
    if (!button->isVisible()) button->setVisible(true);
    button->showLevelNode();
    // From here on update owns the button's height and keeps it on the stairs as the row scrolls.
    button->setReady(true);
}

void LevelLayer::callback_start(int level) {
    eng::Engine::get().notifications().post(NotificationNames::kStartGame, level);
}

// ---- touches ---------------------------------------------------------------------------------

bool LevelLayer::onTouchBegin(const eng::Touch& touch) {
    const eng::Vec2 local = toLocal(touch);
    lastTouchX = local.x;
    // A finger on a gliding row catches it.
    flingSpeed = 0.0f;
    dragSpeed = 0.0f;
    lastMoveTime = now();
    for (const auto& button : levelButtons) {
        // The placeholder stands for no playable level, so it can never become the selected one.
        if (button->getContinued()) continue;
        if (!button->isCollide(local)) continue;
        button->select();
        selectedLevel = button->getLevel();
        break;
    }
    return true;
}

void LevelLayer::onTouchMove(const eng::Touch& touch) {
    if (levelButtons.empty()) return;
    const eng::Vec2 local = toLocal(touch);
    const float dx = local.x - lastTouchX;
    // Returning before lastTouchX and lastMoveTime change lets small moves add up: three moves of
    // 4 points are ignored twice, then scroll the row by 12, with the speed taken over the whole
    // time.
    if (std::fabs(dx) < kDragThreshold) return;
    // A real drag cancels the tap, so lifting the finger over a button no longer starts its level.
    selectedLevel = 0;
    const float time = now();
    const float elapsed = time - lastMoveTime;
    // Steady moves of 20 points in 0.02 s (1000 points per second) give 500, then 750, closing in
    // on 1000. The check avoids dividing by zero when two moves share a time.
    if (elapsed > 0.0f) dragSpeed = kFlingSmoothing * dragSpeed + (1.0f - kFlingSmoothing) * dx / elapsed;
    lastMoveTime = time;
    scrollBy(dx);
    lastTouchX = local.x;
}

bool LevelLayer::scrollBy(float dx) {
    if (levelButtons.empty()) return false;
    const float middle = getContentSize().width * 0.5f;
    // An end button may travel just past the middle of the screen; the test precedes the move, so
    // the last step can overshoot by up to dx.
    if (dx > 0.0f && levelButtons.front()->getPositionX() > middle) return false;
    if (dx < 0.0f && levelButtons.back()->getPositionX() < middle) return false;

    LevelNode* previous = nullptr;
    for (const auto& button : levelButtons) {
        if (!previous) button->setPositionX(button->getPositionX() + dx);
        else button->setPositionX(previous->getPositionX() + previous->getContentSize().width);
        previous = button.get();
    }
    return true;
}

void LevelLayer::glide(float dt) {
    if (flingSpeed == 0.0f || dt <= 0.0f) return;
    if (!scrollBy(flingSpeed * dt)) {
        flingSpeed = 0.0f;
        return;
    }
    // Exponential decay makes the slowdown independent of the frame rate. About 1.8 % of the speed
    // is left after one second, so even a fling at the top speed of 3000 falls below 20 in roughly
    // 1.25 s.
    flingSpeed *= std::exp(-kFlingFriction * dt);
    if (std::fabs(flingSpeed) < kFlingSlowest) flingSpeed = 0.0f;
}

void LevelLayer::onTouchEnd(const eng::Touch& touch) {
    // The start handler may take this screen out of the controller's slot.
    eng::Handle<LevelLayer> keepAlive(this);
    for (const auto& button : levelButtons) button->unselect();

    const eng::Vec2 local = toLocal(touch);
    int levelToStart = 0;
    for (const auto& button : levelButtons) {
        // A tap counts only when the finger lifts over the same button it went down on.
        if (button->getLevel() == selectedLevel && button->isCollide(local)) levelToStart = selectedLevel;
    }
    selectedLevel = 0;
    const bool stillMoving = now() - lastMoveTime < kFlingRestSeconds;
    // A touch that never dragged leaves dragSpeed at 0, so a quick tap on empty space starts no
    // glide.
    if (levelToStart == 0 && stillMoving) flingSpeed = std::clamp(dragSpeed, -kFlingFastest, kFlingFastest);
    if (levelToStart > 0) callback_start(levelToStart);
}
