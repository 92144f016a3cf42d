/*
 * Shows the level number and tutorial title by fading two labels, and turns taps on two bottom
 * buttons into notifications. onInitialize() builds the number first, because the title's band is
 * measured from its box. The labels stay in the scene while faded out, so later calls only change
 * their text and opacity. For touches, onTouchBegin() keeps the button hit in `pressed`, and
 * onTouchEnd() posts that button's notification if the finger is still on it.
 */
#include "HudLayer.h"

#include "CornerButtons.h"
#include "GameConstants.h"
#include "NotificationNames.h"
#include "StringManager.h"
#include "eng/Actions.h"
#include "eng/Engine.h"

namespace {

constexpr float kLevelFontOfHeight = 0.15f;
// On a layer 1000 high the number's box runs from 850 to 950, and the title band below it from 800
// to 850.
constexpr float kLevelCentreOfHeight = 0.9f;
constexpr float kLevelBoxOfHeight = 0.1f;
// Both the opacity at the start and the one updateLevel() fades back to.
constexpr uint8_t kLevelOpacity = 200;
constexpr float kTitleBandOfHeight = 0.05f;
constexpr float kTitleFontOfBand = 0.6f;
constexpr float kTitleLineSpacing = 4.5f;

constexpr float kClearFadeSeconds = 3.0f;
constexpr float kUpdateFadeSeconds = 1.5f;
constexpr float kTitleFadeInSeconds = 0.5f;
constexpr float kTitleFadeOutSeconds = 0.5f;
constexpr float kTitleHideSeconds = 0.2f;
// Level 4 needs no lasting hint: its title leaves by itself.
constexpr int kSelfHidingLevel = 4;
constexpr float kSelfHidingHoldSeconds = 4.0f;

}  // namespace

eng::Handle<HudLayer> HudLayer::create() { return eng::createObject<HudLayer>(); }

HudLayer::~HudLayer() {
    removeLevelNode();
    removeCommentNode();
}

bool HudLayer::init() { return LayerBase::init(); }
void HudLayer::onShowDone() { LayerBase::onShowDone(); }
void HudLayer::onHideDone() { LayerBase::onHideDone(); }

void HudLayer::onInitialize(LAYERTYPE type, int level) {
    setLayerType(type);
    createLevelNode(level);
    createCommentNode(level);
    createHelpButtons();
}

// The two controls mirror the corner buttons at the bottom of the screen, where the board keeps
// clear of them (CornerButtons::bandHeight).
void HudLayer::createHelpButtons() {
    const eng::Size& size = getContentSize();
    const float side = CornerButtons::sideFor(size.height);
    const float inset = CornerButtons::centreInsetFor(size.height);
    // Gives an empty handle when the button cannot be created; the touch code and
    // setUndoAvailable() check for that.
    auto make = [&](IconButtonNode::BUTTONTYPE type, float x, const char* role) {
        eng::Handle<IconButtonNode> button = IconButtonNode::create();
        if (!button) return button;
        button->setAnchorPoint({0.5f, 0.5f});
        button->setContentSize(eng::Size(side, side));
        // The inset serves as the height for both, and as the distance from the left edge for undo
        // and from the right edge for hint.
        button->setPosition(x, inset);
        button->initialize(type, true);
        button->setRole(role);
        addChild(button);
        return button;
    };
    undoButton = make(IconButtonNode::ICON_UNDO, inset, "undo");
    hintButton = make(IconButtonNode::ICON_HINT, size.width - inset, "hint");
    // Undo stays dimmed and takes no touch until it is reported available.
    setUndoAvailable(false);
}

void HudLayer::setUndoAvailable(bool available) {
    // Kept even without a button. onTouchBegin() goes by this flag, not by the dimmed look.
    undoAvailable = available;
    if (undoButton) undoButton->setDimmed(!available);
}

bool HudLayer::onTouchBegin(const eng::Touch& touch) {
    const eng::Vec2 local = toLocal(touch);
    // Drops any earlier press, so a touch that misses both buttons cannot finish an old one.
    pressed = nullptr;
    if (undoAvailable && undoButton && undoButton->getBoundingBox().containsPoint(local)) pressed = undoButton.get();
    else if (hintButton && hintButton->getBoundingBox().containsPoint(local)) pressed = hintButton.get();
    if (!pressed) return false;
    pressed->select();
    return true;
}

void HudLayer::onTouchEnd(const eng::Touch& touch) {
    IconButtonNode* button = pressed;
    // Cleared before the notification is posted, so whoever receives it finds no press pending.
    pressed = nullptr;
    if (!button) return;
    button->unselect();
    // Lifting the finger outside the button cancels the tap; the button has already gone back to
    // its idle look.
    if (!button->getBoundingBox().containsPoint(toLocal(touch))) return;
    eng::Engine::get().notifications().post(button == undoButton.get() ? NotificationNames::kUndoDrop
                                                                        : NotificationNames::kShowHint);
}

void HudLayer::createLevelNode(int level) {
    removeLevelNode();
    const eng::Size& size = getContentSize();
    levelLabel = eng::Label::create(std::to_string(level), GameConstants::kFontNumber,
                                    kLevelFontOfHeight * size.height,
                                    eng::Size(size.width, kLevelBoxOfHeight * size.height),
                                    eng::HAlign::Center, eng::VAlign::Center);
    if (!levelLabel) return;
    levelLabel->setSharedText(true);  // drawn with the board's pictures, in the same call
    levelLabel->setAnchorPoint({0.5f, 0.5f});
    levelLabel->setPosition(size.width * 0.5f, kLevelCentreOfHeight * size.height);
    levelLabel->setOpacity(kLevelOpacity);
    addChild(levelLabel);
}

void HudLayer::removeLevelNode() {
    if (!levelLabel) return;
    levelLabel->removeFromParent(true);
    // createCommentNode() measures from the label whenever this handle is set, and from the
    // constants once it is empty.
    levelLabel.reset();
}

void HudLayer::createCommentNode(int level) {
    (void)level;
    removeCommentNode();
    const eng::Size& size = getContentSize();
    float bandHeight = kTitleBandOfHeight * size.height;
    // The band hangs from the level number's box.
    float bandTop = levelLabel ? levelLabel->getBoundingBox().getMinY()
                               : (kLevelCentreOfHeight - 0.5f * kLevelBoxOfHeight) * size.height;
    // `bandTop` is the upper edge and the rectangle starts at its lower one: with a height of
    // 1000, 850 - 50 = 800. The font size is then 0.6 * 50 = 30.
    eng::Rect band(0.0f, bandTop - bandHeight, size.width, bandHeight);

    titleLabel = eng::Label::create("", GameConstants::kFontMain, kTitleFontOfBand * bandHeight,
                                    band.size, eng::HAlign::Center, eng::VAlign::Center);
    if (!titleLabel) return;
    titleLabel->setAnchorPoint({0.5f, 0.5f});
    titleLabel->setPosition(band.center());
    titleLabel->setLineSpacing(kTitleLineSpacing);
    // Empty and invisible until setNewTitle() gives it a text and fades it in.
    titleLabel->setOpacity(0);
    addChild(titleLabel);
}

void HudLayer::removeCommentNode() {
    if (!titleLabel) return;
    titleLabel->removeFromParent(true);
    titleLabel.reset();
}

void HudLayer::clearLevel(int level) {
    (void)level;
    // The label is only faded, not removed, because updateLevel() uses it again for the next
    // number.
    if (levelLabel) levelLabel->runAction(eng::FadeTo::create(kClearFadeSeconds, 0));
}

void HudLayer::updateLevel(int level) {
    if (!levelLabel) return;
    // The text changes at once; only the opacity takes time.
    levelLabel->setString(std::to_string(level));
    levelLabel->runAction(eng::FadeTo::create(kUpdateFadeSeconds, kLevelOpacity));
}

void HudLayer::showTutorial(int level) { setNewTitle(level); }

void HudLayer::hideTutorial() {
    if (!titleLabel) return;
    // Stops a title still fading in or being held; otherwise the rest of its sequence would run
    // against this fade.
    titleLabel->stopAllActions();
    titleLabel->runAction(eng::FadeTo::create(kTitleHideSeconds, 0));
}

void HudLayer::setNewTitle(int n) {
    if (!titleLabel) return;
    titleLabel->setString(getTitle(n));
    if (n == kSelfHidingLevel) {
        // The title is gone after 0.5 + 4 + 0.5 = 5 seconds without a call to hideTutorial(); the
        // titles of other levels stay until that call.
        titleLabel->runAction(eng::Sequence::create({
            eng::FadeTo::create(kTitleFadeInSeconds, 255),
            eng::Delay::create(kSelfHidingHoldSeconds),
            eng::FadeTo::create(kTitleFadeOutSeconds, 0),
        }));
    } else {
        titleLabel->runAction(eng::FadeTo::create(kTitleFadeInSeconds, 255));
    }
}

std::string HudLayer::getTitle(int n) {
    // The number becomes part of the key: 4 looks up "tutorial_title_4".
    return StringManager::getInstance()->getString("tutorial_title_" + std::to_string(n));
}
