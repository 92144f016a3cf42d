/*
 * Builds a dialog out of a popup frame, a message and up to two icon buttons, and turns a
 * completed press into a callback. onInitialize has to run before the box is of use, and it makes
 * the frame first because the buttons are measured from the frame's rectangle. A touch goes from
 * onTouchBegin, which notes the button in pressedButton, to onTouchEnd, which runs the callback if
 * the release is over the same button. Since a callback may take the box off the stage, the box
 * holds a handle to itself while one runs.
 */
#include "MessageBoxLayer.h"

#include "AudioManager.h"
#include "GameConstants.h"

namespace {

constexpr float kFrameHeightOfWidth = 0.5f;
// b, the button height, as a part of the frame's height; buttons are 1.35 b wide.
constexpr float kButtonOfFrameHeight = 0.25f;
constexpr float kButtonAspect = 1.35f;
// The gap between the frame's lower edge and the buttons' lower edge.
constexpr float kButtonLiftOfFrameHeight = 0.1f;
// Counted in button widths from the frame's middle: the two centres are 1.5 widths apart, which
// leaves half a width between the buttons.
constexpr float kTwoButtonOffset = 0.75f;
constexpr float kMessageFontOfBox = 0.12f;

}  // namespace

eng::Handle<MessageBoxLayer> MessageBoxLayer::create() { return eng::createObject<MessageBoxLayer>(); }

MessageBoxLayer::~MessageBoxLayer() {
    removeFrameNode();
    removeMessageNode();
    removeButtonNodes();
}

bool MessageBoxLayer::init() { return LayerBase::init(); }

void MessageBoxLayer::onShowDone() {
    LayerBase::onShowDone();
    AudioManager::getInstance()->playAudio(AudioManager::SOUND_POPUP);
}

void MessageBoxLayer::onHideDone() { LayerBase::onHideDone(); }

// Stays MSGBOX_NONE until setType is called; the buttons are built from the type passed to
// onInitialize, not from this field.
MessageBoxLayer::MESSAGEBOXTYPE MessageBoxLayer::getType() const { return type; }
void MessageBoxLayer::setType(MESSAGEBOXTYPE boxType) { type = boxType; }

void MessageBoxLayer::onInitialize(LAYERTYPE parentType, int boxType, const std::string& text,
                                   Callback callback1, Callback callback2) {
    setLayerType(parentType);
    // The frame must exist before the buttons, since createButton takes size and position from
    // getFrameRect.
    createFrameNode();
    createButtonNodes(boxType);
    createMessageNode(text);
    button1Callback = std::move(callback1);
    button2Callback = std::move(callback2);
}

eng::Rect MessageBoxLayer::getFrameRect() const { return popupFrame.rect(); }

void MessageBoxLayer::createFrameNode() { popupFrame.create(*this, kFrameHeightOfWidth); }
void MessageBoxLayer::removeFrameNode() { popupFrame.remove(); }
void MessageBoxLayer::createMessageNode(const std::string& text) { popupFrame.createMessage(text, kMessageFontOfBox); }
void MessageBoxLayer::removeMessageNode() { popupFrame.removeMessage(); }

void MessageBoxLayer::createButtonNodes(int boxType) {
    // Old buttons go first, so building again leaves no stray nodes and a one-button type leaves
    // button2 empty. A single button is always button1, so even a lone cancel icon runs the first
    // callback.
    removeButtonNodes();
    switch (boxType) {
        case MSGBOX_CANCEL: createSingleButton(IconButtonNode::ICON_CANCEL); break;
        case MSGBOX_CONFIRM: createSingleButton(IconButtonNode::ICON_CONFIRM); break;
        case MSGBOX_CONFIRM_CANCEL:
        case MSGBOX_CONFIRM_CANCEL_2: createTwoButton(); break;
        default: break;
    }
}

void MessageBoxLayer::removeButtonNodes() {
    // Walks over pointers to the two members, so that reset empties the members themselves and not
    // copies.
    for (eng::Handle<IconButtonNode>* button : {&button1, &button2}) {
        if (!*button) continue;
        (*button)->removeFromParent(true);
        button->reset();
    }
}

eng::Handle<IconButtonNode> MessageBoxLayer::createButton(IconButtonNode::BUTTONTYPE icon, float x) {
    eng::Rect frame = getFrameRect();
    // With a frame 200 high, b is 50 and the button 67.5 wide; its centre lies 25 + 20 = 45 above
    // the frame's lower edge.
    float b = kButtonOfFrameHeight * frame.size.height;
    eng::Handle<IconButtonNode> button = IconButtonNode::create();
    if (!button) return nullptr;
    button->setAnchorPoint({0.5f, 0.5f});
    button->setContentSize(eng::Size(kButtonAspect * b, b));
    button->setPosition(x, frame.getMinY() + 0.5f * b + kButtonLiftOfFrameHeight * frame.size.height);
    button->initialize(icon, true);
    addChild(button);
    return button;
}

void MessageBoxLayer::createSingleButton(IconButtonNode::BUTTONTYPE icon) {
    button1 = createButton(icon, getFrameRect().getMidX());
}

void MessageBoxLayer::createTwoButton() {
    eng::Rect frame = getFrameRect();
    // With a frame 200 high the offset is 0.75 * 1.35 * 50, about 50.6, to each side of the
    // middle.
    float offset = kTwoButtonOffset * kButtonAspect * kButtonOfFrameHeight * frame.size.height;
    button1 = createButton(IconButtonNode::ICON_CONFIRM, frame.getMidX() - offset);
    button2 = createButton(IconButtonNode::ICON_CANCEL, frame.getMidX() + offset);
}

bool MessageBoxLayer::onTouchBegin(const eng::Touch& touch) {
    eng::Vec2 p = toLocal(touch);
    if (button1 && button1->getBoundingBox().containsPoint(p)) {
        pressedButton = 1;
        button1->select();
        return true;
    }
    if (button2 && button2->getBoundingBox().containsPoint(p)) {
        pressedButton = 2;
        button2->select();
        return true;
    }
    // A touch beside the buttons is still taken while the box is displayed, which keeps it from
    // the screens below. pressedButton stays 0, so its release runs nothing.
    return getDisplay();
}

void MessageBoxLayer::onTouchEnd(const eng::Touch& touch) {
    // The callback may remove this box from the scene; stay alive until it has returned.
    eng::Handle<MessageBoxLayer> keepAlive(this);
    // Both buttons lose their highlight however the touch ends, also when the finger has moved
    // off.
    if (button1) button1->unselect();
    if (button2) button2->unselect();

    eng::Vec2 p = toLocal(touch);
    int pressed = pressedButton;
    // Cleared before the early return and before a callback runs, so a press cannot carry over
    // into the next touch.
    pressedButton = 0;
    // A box sliding out has been answered or closed; a press begun before that runs nothing.
    if (isLeaving()) return;
    // Press and release must meet on one button: pressing the first and letting go over the second
    // runs neither callback.
    if (pressed == 1 && button1 && button1->getBoundingBox().containsPoint(p))
        onExecuteButton1_Callback();
    else if (pressed == 2 && button2 && button2->getBoundingBox().containsPoint(p))
        onExecuteButton2_Callback();
}

void MessageBoxLayer::runCallback(const Callback& callback) {
    // A notice with one button passes an empty second callback, and calling an empty std::function
    // throws.
    if (!callback) return;
    // A copy: the callback may replace the box's own callbacks by removing the box.
    Callback run = callback;
    run();
}

void MessageBoxLayer::onExecuteButton1_Callback() {
    // Held here as well, because this method is public and can be called without going through
    // onTouchEnd.
    eng::Handle<MessageBoxLayer> keepAlive(this);
    runCallback(button1Callback);
}

void MessageBoxLayer::onExecuteButton2_Callback() {
    eng::Handle<MessageBoxLayer> keepAlive(this);
    runCallback(button2Callback);
}
