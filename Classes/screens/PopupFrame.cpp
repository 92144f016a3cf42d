/*
 * Lays a stretched frame picture across an owning screen and writes a centred text in its upper
 * part. create() comes first, because it records the screen and the height ratio from which rect()
 * and createMessage() work. Frame and label become children of that screen, while the handles kept
 * here allow each to be taken off on its own.
 */
#include "PopupFrame.h"

#include "GameConstants.h"

namespace {

constexpr const char* kPopupFramePicture = "frame_popup.png";
// The middle fifth of the picture stretches; the borders keep their size.
constexpr eng::Rect kPopupFrameCentre(0.4f, 0.4f, 0.2f, 0.2f);
constexpr float kMessageWidthOfFrame = 0.9f;
constexpr float kMessageHeightOfFrame = 0.65f;
constexpr float kMessageLineSpacing = 9.0f;

void removeChild(eng::Node* child) {
    if (child) child->removeFromParent(true);
}

}  // namespace

void PopupFrame::create(eng::Node& screen, float frameHeightOfWidth) {
    remove();
    // Recorded before the picture loads, so that rect() can still work out the box when the load
    // fails.
    owner = &screen;
    heightOfWidth = frameHeightOfWidth;
    frame = eng::Sprite::create(kPopupFramePicture);
    if (!frame) return;
    const eng::Size& size = screen.getContentSize();
    frame->setAnchorPoint({0.5f, 0.5f});
    frame->setContentSize(eng::Size(size.width, heightOfWidth * size.width));
    frame->setCenterRectNormalized(kPopupFrameCentre);
    frame->setPosition(size.width * 0.5f, size.height * 0.5f);
    screen.addChild(frame);
}

void PopupFrame::remove() {
    removeChild(frame.get());
    frame.reset();
}

eng::Rect PopupFrame::rect() const {
    if (frame) return frame->getBoundingBox();
    if (!owner) return {};
    const eng::Size& size = owner->getContentSize();
    const float height = heightOfWidth * size.width;
    // The same box the sprite would fill: on a 400 by 800 screen with a ratio of 0.5 the height is
    // 200 and y runs from 300 to 500.
    return eng::Rect(0.0f, size.height * 0.5f - height * 0.5f, size.width, height);
}

void PopupFrame::createMessage(const std::string& text, float fontOfBox) {
    removeMessage();
    if (!owner) return;
    const eng::Rect area = rect();
    const eng::Size box(kMessageWidthOfFrame * area.size.width, kMessageHeightOfFrame * area.size.height);
    label = eng::Label::create(text, GameConstants::kFontMain, fontOfBox * box.height, box, eng::HAlign::Center,
                               eng::VAlign::Center);
    if (!label) return;
    label->setAnchorPoint({0.5f, 0.5f});
    // Half the box below the top edge brings both tops together. In a 400 by 200 frame whose top
    // is at 500 the box is 360 by 130, so its centre goes to y 435.
    label->setPosition(area.getMidX(), area.getMaxY() - box.height * 0.5f);
    label->setLineSpacing(kMessageLineSpacing);
    owner->addChild(label);
}

void PopupFrame::removeMessage() {
    removeChild(label.get());
    label.reset();
}
