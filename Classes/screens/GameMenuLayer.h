// The options popup: music and sound switches, share, rate and more-games links, feedback and
// reset entries, and a close button in the panel's top-right corner. The switches act at once,
// the links call the platform services, and reset and close are requests to the scene controller.
// The panel is as wide as the screen and a tenth higher than wide, centred; every row follows it.
#pragma once

#include <array>

#include "IconButtonNode.h"
#include "LayerBase.h"
#include "PopupFrame.h"
#include "TextButtonNode.h"
#include "eng/Label.h"
#include "eng/Sprite.h"
#include "NotificationNames.h"

class GameMenuLayer : public LayerBase {
public:
    enum PRESSED {
        PRESSED_NONE = 0,
        PRESSED_MUSIC,
        PRESSED_SOUND,
        PRESSED_SHARE,
        PRESSED_RATE,
        PRESSED_MORE,
        PRESSED_RESET,
        PRESSED_FEEDBACK,
        PRESSED_CLOSE,
    };
    enum LINE { LINE_TITLE = 0, LINE_UPPER = 1, LINE_LOWER = 2, LINE_COUNT = 3 };

    static eng::Handle<GameMenuLayer> create();

    ~GameMenuLayer() override;
    bool init() override;
    void onShowDone() override;
    void onHideDone() override;

    // Records the type and builds frame, lines, title and buttons, in that order: the title and
    // the buttons are placed from the frame and the lines. The switches show the stored settings.
    // `popup` is set when the panel is opened over another screen, as the scene controller
    // always does; the panel looks and behaves the same either way.
    void onInitialize(LAYERTYPE type, bool popup);
    // True when the touch began on one of the entries.
    bool onTouchBegin(const eng::Touch& touch);
    // Runs the entry's handler when the touch ends on the entry it began on.
    void onTouchEnd(const eng::Touch& touch);

    void createFrameNode();
    void removeFrameNode();
    void createLineNode();
    void removeLineNode();
    void createTitleNode();
    void removeTitleNode();
    void createButtonNodes();
    void removeButtonNodes();

    void callback_music();
    void callback_sound();
    void callback_share();
    void callback_rate();
    void callback_more();
    void callback_feedback();
    // Posts NotificationNames::kShowResetconfirm.
    void callback_reset();
    // Posts NotificationNames::kHideMenu.
    void callback_close();

    // The panel's box in the layer, whether or not its picture could be loaded.
    eng::Rect getFrameRect() const;
    int getPressedEntry() const { return pressedEntry; }
    eng::Sprite* getFrameSprite() const { return popupFrame.sprite(); }
    eng::Label* getTitleLabel() const { return titleLabel.get(); }
    eng::Sprite* getLine(int line) const { return lines[line].get(); }
    IconButtonNode* getMusicButton() const { return musicButton.get(); }
    IconButtonNode* getSoundButton() const { return soundButton.get(); }
    IconButtonNode* getShareButton() const { return shareButton.get(); }
    IconButtonNode* getRateButton() const { return rateButton.get(); }
    IconButtonNode* getMoreButton() const { return moreButton.get(); }
    IconButtonNode* getCloseButton() const { return closeButton.get(); }
    TextButtonNode* getResetButton() const { return resetButton.get(); }
    TextButtonNode* getFeedbackButton() const { return feedbackButton.get(); }

    const char* typeName() const override { return "GameMenuLayer"; }

    GameMenuLayer() = default;

private:
    // The entry's button, or null when it is missing.
    ButtonBase* buttonOf(int entry) const;
    void runHandler(int entry);
    // Where a line's lower edge lies: its box when it exists, else where it would stand.
    float lineBottom(int line) const;

    int pressedEntry = PRESSED_NONE;
    PopupFrame popupFrame;
    eng::Handle<eng::Label> titleLabel;
    eng::Handle<IconButtonNode> musicButton;
    eng::Handle<IconButtonNode> soundButton;
    eng::Handle<IconButtonNode> shareButton;
    eng::Handle<IconButtonNode> rateButton;
    eng::Handle<IconButtonNode> moreButton;
    eng::Handle<IconButtonNode> closeButton;
    eng::Handle<TextButtonNode> resetButton;
    eng::Handle<TextButtonNode> feedbackButton;
    std::array<eng::Handle<eng::Sprite>, LINE_COUNT> lines;
};
