/*
 * Builds the options panel from the frame inwards and turns touches on it into actions. The line
 * sprites divide the frame into bands, and lineBottom() gives the edges from which the title and
 * the buttons take their places and sizes. A touch that begins on a button stores its entry number
 * in pressedEntry; the end of the touch clears that number and runs the matching handler if the
 * finger is still on the button. A part that could not be created stays a null handle, which the
 * layout and the touch code step over.
 */
#include "GameMenuLayer.h"

#include "AudioManager.h"
#include "GameConstants.h"
#include "ServiceManager.h"
#include "StringManager.h"
#include "eng/Engine.h"
#include "NotificationNames.h"

namespace {

constexpr const char* kTitleLinePicture = "line_m.png";
constexpr const char* kDividerPicture = "line_l.png";

constexpr float kFrameHeightOfWidth = 1.1f;

// The lines, by their centre's height in the frame; all are 0.6 of the frame wide.
constexpr float kLineWidthOfFrame = 0.6f;
// Indexed by LINE. In a frame 440 high the centres stand 385, 308 and 88 above its bottom edge.
constexpr float kLineYOfFrame[GameMenuLayer::LINE_COUNT] = {0.875f, 0.7f, 0.2f};

// A share of the band between the title line and the top of the frame, not of the whole frame.
constexpr float kTitleFontOfBand = 0.35f;
constexpr float kLineSpacing = 9.0f;

// Icon buttons are three quarters of the switch row high, 1.5 sides apart.
constexpr float kIconOfSwitchRow = 0.75f;
// Each switch stands this far to its side of the middle, so the two centres are 1.5 sides apart
// with half a side free between the buttons.
constexpr float kSwitchOffsetOfSide = 0.75f;
constexpr float kLinkSpacingOfSide = 1.5f;
// The text entries are a fifth of their band high, feedback below reset.
constexpr float kTextRowsInBand = 5.0f;
constexpr float kFeedbackRow = 1.5f;
constexpr float kResetRow = 2.5f;

}  // namespace

eng::Handle<GameMenuLayer> GameMenuLayer::create() { return eng::createObject<GameMenuLayer>(); }

// Takes the parts down in the reverse of the order in which onInitialize() builds them.
GameMenuLayer::~GameMenuLayer() {
    removeButtonNodes();
    removeTitleNode();
    removeLineNode();
    removeFrameNode();
}

bool GameMenuLayer::init() { return LayerBase::init(); }
void GameMenuLayer::onShowDone() { LayerBase::onShowDone(); }
void GameMenuLayer::onHideDone() { LayerBase::onHideDone(); }

void GameMenuLayer::onInitialize(LAYERTYPE type, bool popup) {
    (void)popup;
    setLayerType(type);
    createFrameNode();
    createLineNode();
    createTitleNode();
    createButtonNodes();
}

// ---- geometry --------------------------------------------------------------------------------

eng::Rect GameMenuLayer::getFrameRect() const { return popupFrame.rect(); }

// `line` indexes the arrays directly, so it must be LINE_TITLE, LINE_UPPER or LINE_LOWER. Without
// its sprite a line counts as having no thickness: the height of its centre serves as its lower
// edge, and the rows can still be laid out.
float GameMenuLayer::lineBottom(int line) const {
    if (lines[line]) return lines[line]->getBoundingBox().getMinY();
    const eng::Rect frame = getFrameRect();
    return frame.getMinY() + kLineYOfFrame[line] * frame.size.height;
}

// ---- building --------------------------------------------------------------------------------

void GameMenuLayer::createFrameNode() { popupFrame.create(*this, kFrameHeightOfWidth); }
void GameMenuLayer::removeFrameNode() { popupFrame.remove(); }

void GameMenuLayer::createLineNode() {
    removeLineNode();
    const eng::Rect frame = getFrameRect();
    const float centreX = frame.getMidX();
    // The title line must come first, because the dividers after it copy its scale.
    for (int line = 0; line < LINE_COUNT; ++line) {
        eng::Handle<eng::Sprite> sprite = eng::Sprite::create(line == LINE_TITLE ? kTitleLinePicture : kDividerPicture);
        // The slot stays empty, and lineBottom() then works from the frame alone.
        if (!sprite) continue;
        sprite->setAnchorPoint({0.5f, 0.5f});
        const float width = sprite->getContentSize().width;
        // The dividers share the title line's scale; each fits itself only when that is missing.
        if (line == LINE_TITLE || !lines[LINE_TITLE]) {
            // A picture 300 wide in a frame 400 wide gets the scale 0.6 * 400 / 300 = 0.8. A
            // picture without width keeps its scale, as there is nothing to divide by.
            if (width > 0.0f) sprite->setScale(kLineWidthOfFrame * frame.size.width / width);
        } else {
            sprite->setScale(lines[LINE_TITLE]->getScale());
        }
        sprite->setPosition(centreX, frame.getMinY() + kLineYOfFrame[line] * frame.size.height);
        // The title line only marks where the title band begins.
        if (line == LINE_TITLE) sprite->setVisible(false);
        addChild(sprite);
        lines[line] = sprite;
    }
}

void GameMenuLayer::removeLineNode() {
    for (auto& line : lines) {
        if (!line) continue;
        line->removeFromParent(true);
        // The handle must be emptied too: lineBottom() and the sharing of the title line's scale
        // both take a filled slot for a line that stands in the panel.
        line.reset();
    }
}

void GameMenuLayer::createTitleNode() {
    removeTitleNode();
    const eng::Rect frame = getFrameRect();
    const float bandY = lineBottom(LINE_TITLE);
    // From the title line up to the frame's top. With a frame 440 high and no line sprite that is
    // 440 - 385 = 55, which gives a font size of 0.35 * 55 = 19.25.
    const eng::Size band(frame.size.width, frame.getMaxY() - bandY);
    titleLabel = eng::Label::create(StringManager::getInstance()->getString("text_option"),
                                    GameConstants::kFontMain, kTitleFontOfBand * band.height, band,
                                    eng::HAlign::Center, eng::VAlign::Center);
    if (!titleLabel) return;
    // Anchored at its lower left corner, the label takes the band's corner as its position and
    // covers the band.
    titleLabel->setAnchorPoint({0.0f, 0.0f});
    titleLabel->setPosition(frame.getMinX(), bandY);
    titleLabel->setLineSpacing(kLineSpacing);
    addChild(titleLabel);
}

void GameMenuLayer::removeTitleNode() {
    if (!titleLabel) return;
    titleLabel->removeFromParent(true);
    titleLabel.reset();
}

namespace {

// Gives null when the button cannot be created; the caller stores that as it is, and the entry is
// then neither hit nor run.
eng::Handle<IconButtonNode> makeIconButton(eng::Node& parent, IconButtonNode::BUTTONTYPE type,
                                           const eng::Vec2& centre, float side, bool withFrame) {
    eng::Handle<IconButtonNode> button = IconButtonNode::create();
    if (!button) return nullptr;
    button->setAnchorPoint({0.5f, 0.5f});
    button->setContentSize(eng::Size(side, side));
    button->setPosition(centre);
    button->initialize(type, withFrame);
    parent.addChild(button);
    return button;
}

eng::Handle<TextButtonNode> makeTextButton(eng::Node& parent, TextButtonNode::BUTTONTYPE type,
                                           const eng::Vec2& bottomCentre, const eng::Size& size) {
    eng::Handle<TextButtonNode> button = TextButtonNode::create();
    if (!button) return nullptr;
    // Anchored at the bottom centre, unlike the icons: the position is the foot of the entry's
    // row, and the button extends upwards from it.
    button->setAnchorPoint({0.5f, 0.0f});
    button->setContentSize(size);
    button->setPosition(bottomCentre);
    button->initialize(type);
    parent.addChild(button);
    return button;
}

}  // namespace

void GameMenuLayer::createButtonNodes() {
    removeButtonNodes();
    AudioManager* audio = AudioManager::getInstance();
    const eng::Rect frame = getFrameRect();
    const float cx = frame.getMidX();
    const float titleBottom = lineBottom(LINE_TITLE);
    const float upperBottom = lineBottom(LINE_UPPER);
    const float lowerBottom = lineBottom(LINE_LOWER);

    // In a frame 400 by 440 without line sprites this row is 385 - 308 = 77 high, so `side` is
    // 57.75 and the switches are centred at 346.5. The links and the close button use the same
    // side, so a change to this band resizes them as well.
    const float switchRow = titleBottom - upperBottom;
    const float side = kIconOfSwitchRow * switchRow;
    const float switchY = upperBottom + switchRow * 0.5f;
    musicButton = makeIconButton(*this,
                                 audio->isEnableMusic() ? IconButtonNode::ICON_BGM_ON : IconButtonNode::ICON_BGM_OFF,
                                 {cx - kSwitchOffsetOfSide * side, switchY}, side, true);
    soundButton = makeIconButton(*this,
                                 audio->isEnableAudio() ? IconButtonNode::ICON_SFX_ON : IconButtonNode::ICON_SFX_OFF,
                                 {cx + kSwitchOffsetOfSide * side, switchY}, side, true);

    // Halfway between the frame's bottom and the lower line: at 44 when that line is at 88.
    const float linkY = frame.getMinY() + (lowerBottom - frame.getMinY()) * 0.5f;
    shareButton = makeIconButton(*this, IconButtonNode::ICON_SHARE, {cx - kLinkSpacingOfSide * side, linkY}, side, true);
    rateButton = makeIconButton(*this, IconButtonNode::ICON_RATE, {cx, linkY}, side, true);
    moreButton = makeIconButton(*this, IconButtonNode::ICON_MORE, {cx + kLinkSpacingOfSide * side, linkY}, side, true);

    // Half a side in from both edges, the button's corner meets the frame's corner.
    closeButton = makeIconButton(*this, IconButtonNode::ICON_CANCEL,
                                 {frame.getMaxX() - 0.5f * side, frame.getMaxY() - 0.5f * side}, side, false);

    // With the lines at 308 and 88 a row is 220 / 5 = 44 high; feedback then stands on 88 + 66 =
    // 154 and reset on 88 + 110 = 198, exactly where feedback ends.
    const float rowHeight = (upperBottom - lowerBottom) / kTextRowsInBand;
    const eng::Size textSize(frame.size.width, rowHeight);
    feedbackButton = makeTextButton(*this, TextButtonNode::TEXT_FEEDBACK,
                                    {cx, lowerBottom + kFeedbackRow * rowHeight}, textSize);
    resetButton = makeTextButton(*this, TextButtonNode::TEXT_RESET, {cx, lowerBottom + kResetRow * rowHeight},
                                 textSize);
}

void GameMenuLayer::removeButtonNodes() {
    // Generic because the handles are of two types, icon and text buttons.
    auto remove = [](auto& button) {
        if (!button) return;
        button->removeFromParent(true);
        button.reset();
    };
    remove(musicButton);
    remove(soundButton);
    remove(shareButton);
    remove(rateButton);
    remove(moreButton);
    remove(closeButton);
    remove(resetButton);
    remove(feedbackButton);
}

// ---- touches ---------------------------------------------------------------------------------

ButtonBase* GameMenuLayer::buttonOf(int entry) const {
    // PRESSED_NONE and unknown numbers give null, so a touch that began on no entry runs nothing
    // when it ends.
    switch (entry) {
        case PRESSED_MUSIC: return musicButton.get();
        case PRESSED_SOUND: return soundButton.get();
        case PRESSED_SHARE: return shareButton.get();
        case PRESSED_RATE: return rateButton.get();
        case PRESSED_MORE: return moreButton.get();
        case PRESSED_RESET: return resetButton.get();
        case PRESSED_FEEDBACK: return feedbackButton.get();
        case PRESSED_CLOSE: return closeButton.get();
        default: return nullptr;
    }
}

bool GameMenuLayer::onTouchBegin(const eng::Touch& touch) {
    // The buttons are direct children of this layer, so their boxes can be compared with the touch
    // once it is in the layer's space.
    const eng::Vec2 local = toLocal(touch);
    // The order in which overlapping entries win.
    for (int entry : {PRESSED_MUSIC, PRESSED_SOUND, PRESSED_SHARE, PRESSED_RATE, PRESSED_MORE, PRESSED_RESET,
                      PRESSED_FEEDBACK, PRESSED_CLOSE}) {
        ButtonBase* button = buttonOf(entry);
        if (!button || !button->getBoundingBox().containsPoint(local)) continue;
        pressedEntry = entry;
        button->select();
        return true;
    }
    return false;
}

void GameMenuLayer::onTouchEnd(const eng::Touch& touch) {
    // Close and reset make the controller hide this panel; it must outlive the call.
    eng::Handle<GameMenuLayer> keepAlive(this);
    // Relies on the entries being numbered without gaps from PRESSED_MUSIC to PRESSED_CLOSE. A new
    // entry belongs between them, and also in buttonOf(), runHandler() and the list in
    // onTouchBegin().
    for (int entry = PRESSED_MUSIC; entry <= PRESSED_CLOSE; ++entry) {
        if (ButtonBase* button = buttonOf(entry)) button->unselect();
    }
    const eng::Vec2 local = toLocal(touch);
    const int entry = pressedEntry;
    // Cleared before the handler runs, so no press is pending while the handler's notifications go
    // out.
    pressedEntry = PRESSED_NONE;
    ButtonBase* button = buttonOf(entry);
    // Sliding off the button before lifting the finger cancels the press, even when it ends on
    // another entry.
    if (button && button->getBoundingBox().containsPoint(local)) runHandler(entry);
}

void GameMenuLayer::runHandler(int entry) {
    switch (entry) {
        case PRESSED_MUSIC: callback_music(); break;
        case PRESSED_SOUND: callback_sound(); break;
        case PRESSED_SHARE: callback_share(); break;
        case PRESSED_RATE: callback_rate(); break;
        case PRESSED_MORE: callback_more(); break;
        case PRESSED_RESET: callback_reset(); break;
        case PRESSED_FEEDBACK: callback_feedback(); break;
        case PRESSED_CLOSE: callback_close(); break;
        default: break;
    }
}

// ---- handlers --------------------------------------------------------------------------------

void GameMenuLayer::callback_music() {
    AudioManager* audio = AudioManager::getInstance();
    // Read before the switch is flipped, since the playback and the icon below both follow from
    // the old state: if the music was on, it is disabled and stopped, and the icon turns to off.
    const bool wasOn = audio->isEnableMusic();
    audio->enableMusic(!wasOn);
    if (wasOn) audio->stopMusic();
    else audio->playMusic();
    if (musicButton) musicButton->updateType(wasOn ? IconButtonNode::ICON_BGM_OFF : IconButtonNode::ICON_BGM_ON);
}

void GameMenuLayer::callback_sound() {
    AudioManager* audio = AudioManager::getInstance();
    const bool wasOn = audio->isEnableAudio();
    // Only the setting and the icon change; unlike the music, nothing is started or stopped here.
    audio->enableAudio(!wasOn);
    if (soundButton) soundButton->updateType(wasOn ? IconButtonNode::ICON_SFX_OFF : IconButtonNode::ICON_SFX_ON);
}

void GameMenuLayer::callback_share() { ServiceManager::getInstance()->shareApp(); }
void GameMenuLayer::callback_rate() { ServiceManager::getInstance()->openStore(); }
void GameMenuLayer::callback_more() { ServiceManager::getInstance()->moreApps(); }
void GameMenuLayer::callback_feedback() { ServiceManager::getInstance()->openContact(); }
// Only asks for the confirmation; the panel itself resets nothing.
void GameMenuLayer::callback_reset() { eng::Engine::get().notifications().post(NotificationNames::kShowResetconfirm); }
void GameMenuLayer::callback_close() { eng::Engine::get().notifications().post(NotificationNames::kHideMenu); }
