/*
 * Builds the popup shown over a cleared level and turns a tap on one of its buttons into a single
 * notification. onInitialize builds the frame first, because the message and the button positions
 * are taken from it. A touch that begins on a button is remembered in pressedButton, and the
 * release acts only if it ends over that same button. Answering sets a flag that shuts out further
 * touches.
 */
#include "ClearLevelLayer.h"

#include <string>

#include "AudioManager.h"
#include "GameConstants.h"
#include "LevelManager.h"
#include "eng/Engine.h"
#include "NotificationNames.h"

namespace {

// The panel is as wide as the screen and half as high as wide.
constexpr float kFrameHeightOfWidth = 0.5f;
constexpr float kMessageFontOfBox = 0.2f;
constexpr float kButtonOfFrameHeight = 0.3f;
constexpr float kButtonRowOfFrameHeight = 0.35f * 0.5f;
constexpr float kButtonSpacing = 1.1f;

}  // namespace

eng::Handle<ClearLevelLayer> ClearLevelLayer::create() { return eng::createObject<ClearLevelLayer>(); }

ClearLevelLayer::~ClearLevelLayer() {
    removeButtonNodes();
    removeMessageNode();
    removeFrameNode();
}

bool ClearLevelLayer::init() { return LayerBase::init(); }

void ClearLevelLayer::onShowDone() {
    LayerBase::onShowDone();
    AudioManager::getInstance()->playAudio(AudioManager::SOUND_CLEARED);
}

void ClearLevelLayer::onHideDone() { LayerBase::onHideDone(); }

void ClearLevelLayer::onInitialize(LAYERTYPE type) {
    setLayerType(type);
    createFrameNode();
    createMessageNode();
    createButtonNodes();
}

eng::Rect ClearLevelLayer::getFrameRect() const { return popupFrame.rect(); }

void ClearLevelLayer::createFrameNode() { popupFrame.create(*this, kFrameHeightOfWidth); }
void ClearLevelLayer::removeFrameNode() { popupFrame.remove(); }

void ClearLevelLayer::createMessageNode() {
    // Kept beside the text so that getLevel() still matches the label if the current level moves
    // on later.
    level = LevelManager::getInstance()->getCurLevel();
    popupFrame.createMessage("LEVEL " + std::to_string(level) + " SUCCESS!", kMessageFontOfBox);
}

void ClearLevelLayer::removeMessageNode() { popupFrame.removeMessage(); }

eng::Handle<IconButtonNode> ClearLevelLayer::createButton(IconButtonNode::BUTTONTYPE type,
                                                          const eng::Vec2& at, float side) {
    eng::Handle<IconButtonNode> button = IconButtonNode::create();
    // A button that could not be made stays a null member, which the removal and both touch
    // handlers skip.
    if (!button) return nullptr;
    button->setAnchorPoint({0.5f, 0.5f});
    button->setContentSize(eng::Size(side, side));
    button->setPosition(at);
    button->initialize(type, true);
    addChild(button);
    return button;
}

void ClearLevelLayer::createButtonNodes() {
    removeButtonNodes();
    eng::Rect frame = getFrameRect();
    // For a frame 200 high the side is 60 and the row's centre lies 35 above the frame's bottom,
    // so the buttons' lower edges clear it by 5. The outer buttons' centres stand 66 to either
    // side of retry.
    float side = kButtonOfFrameHeight * frame.size.height;
    eng::Vec2 retryAt(frame.getMidX(), frame.getMinY() + kButtonRowOfFrameHeight * frame.size.height);
    retryButton = createButton(IconButtonNode::ICON_REFRESH, retryAt, side);
    nextButton = createButton(IconButtonNode::ICON_LEVEL_NEXT,
                              {retryAt.x + kButtonSpacing * side, retryAt.y}, side);
    homeButton = createButton(IconButtonNode::ICON_EXIT,
                              {retryAt.x - kButtonSpacing * side, retryAt.y}, side);
}

void ClearLevelLayer::removeButtonNodes() {
    // Goes over the addresses of the handles, because a list of copies would leave the members set
    // after the reset.
    for (eng::Handle<IconButtonNode>* button : {&retryButton, &nextButton, &homeButton}) {
        if (!*button) continue;
        (*button)->removeFromParent(true);
        button->reset();
    }
}

bool ClearLevelLayer::onTouchBegin(const eng::Touch& touch) {
    if (answered) return false;
    eng::Vec2 p = toLocal(touch);
    struct Candidate { IconButtonNode* button; PRESSED code; };
    for (const Candidate& c : {Candidate{homeButton.get(), PRESSED_HOME},
                               Candidate{nextButton.get(), PRESSED_NEXT},
                               Candidate{retryButton.get(), PRESSED_RETRY}}) {
        if (!c.button || !c.button->getBoundingBox().containsPoint(p)) continue;
        pressedButton = c.code;
        c.button->select();
        return true;
    }
    return false;
}

void ClearLevelLayer::onTouchEnd(const eng::Touch& touch) {
    // A handler may drop the controller's reference to this popup.
    eng::Handle<ClearLevelLayer> keepAlive(this);
    // Unselects all three, whichever was pressed, and does so ahead of the return below, so a
    // touch that leads to nothing leaves no button highlighted.
    for (IconButtonNode* button : {nextButton.get(), retryButton.get(), homeButton.get()})
        if (button) button->unselect();

    eng::Vec2 p = toLocal(touch);
    auto releasedOver = [&p](const eng::Handle<IconButtonNode>& b) {
        return b && b->getBoundingBox().containsPoint(p);
    };
    int pressed = pressedButton;
    // Cleared before a callback runs, so a later release without a press of its own finds nothing
    // to act on.
    pressedButton = PRESSED_NONE;
    // Sliding out, the popup has been left by some other way (the back key).
    if (answered || isLeaving()) return;
    // A press on next that is released over home matches no branch and does nothing.
    if (pressed == PRESSED_NEXT && releasedOver(nextButton)) callback_next();
    else if (pressed == PRESSED_HOME && releasedOver(homeButton)) callback_home();
    else if (pressed == PRESSED_RETRY && releasedOver(retryButton)) callback_retry();
}

void ClearLevelLayer::answer(const char* notification) {
    // Set before the post, so a handler that runs inside it already finds the popup answered.
    answered = true;
    eng::Engine::get().notifications().post(notification);
}

void ClearLevelLayer::callback_retry() { answer(NotificationNames::kRetryLevel); }
void ClearLevelLayer::callback_next() { answer(NotificationNames::kNextLevel); }
void ClearLevelLayer::callback_home() { answer(NotificationNames::kExitGame); }
