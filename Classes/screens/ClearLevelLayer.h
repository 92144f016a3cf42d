// The popup over a cleared board: a framed panel naming the level and three round buttons,
// home, retry and next. Each button only posts a notification; the scene controller decides.
#pragma once

#include "IconButtonNode.h"
#include "LayerBase.h"
#include "PopupFrame.h"
#include "eng/Label.h"
#include "eng/Sprite.h"
#include "NotificationNames.h"

class ClearLevelLayer : public LayerBase {
public:
    enum PRESSED { PRESSED_NONE = 0, PRESSED_RETRY = 1, PRESSED_NEXT = 2, PRESSED_HOME = 3 };

    static eng::Handle<ClearLevelLayer> create();

    ~ClearLevelLayer() override;
    bool init() override;
    // Plays the "cleared" sound once the slide-in has ended.
    void onShowDone() override;
    void onHideDone() override;

    // Records the type, then builds frame, message and buttons (the latter two from the frame).
    void onInitialize(LAYERTYPE type);
    // True when the touch began on a button. Once a button has posted, the popup takes no
    // further touch: it keeps receiving them while it slides out, and a second NotificationNames::kNextLevel
    // would skip a level.
    bool onTouchBegin(const eng::Touch& touch);
    void onTouchEnd(const eng::Touch& touch);

    void createFrameNode();
    void removeFrameNode();
    void createMessageNode();
    void removeMessageNode();
    void createButtonNodes();
    void removeButtonNodes();
    void callback_retry();
    void callback_next();
    void callback_home();

    // The frame's box in the layer, whether or not its picture could be loaded.
    eng::Rect getFrameRect() const;
    bool hasAnswered() const { return answered; }
    // The level the popup names: the current level when its message was built.
    int getLevel() const { return level; }
    IconButtonNode* getHomeButton() const { return homeButton.get(); }
    IconButtonNode* getRetryButton() const { return retryButton.get(); }
    IconButtonNode* getNextButton() const { return nextButton.get(); }
    eng::Label* getMessageLabel() const { return popupFrame.message(); }

    const char* typeName() const override { return "ClearLevelLayer"; }

    ClearLevelLayer() = default;

private:
    eng::Handle<IconButtonNode> createButton(IconButtonNode::BUTTONTYPE type, const eng::Vec2& at,
                                             float side);
    void answer(const char* notification);

    int pressedButton = PRESSED_NONE;
    // Set when a button has posted its notification.
    bool answered = false;
    int level = 0;
    PopupFrame popupFrame;
    eng::Handle<IconButtonNode> homeButton;
    eng::Handle<IconButtonNode> retryButton;
    eng::Handle<IconButtonNode> nextButton;
};
