// The modal dialog: a framed, wrapped message with one or two round buttons under it. The box
// decides nothing itself: releasing a button over itself runs the callback given for it. While
// the box is displayed it takes every touch.
#pragma once

#include <functional>
#include <string>

#include "IconButtonNode.h"
#include "LayerBase.h"
#include "PopupFrame.h"
#include "eng/Label.h"
#include "eng/Sprite.h"

class MessageBoxLayer : public LayerBase {
public:
    enum MESSAGEBOXTYPE {
        MSGBOX_NONE = 0,
        MSGBOX_CANCEL = 1,
        MSGBOX_CONFIRM = 2,
        MSGBOX_CONFIRM_CANCEL = 3,
        MSGBOX_CONFIRM_CANCEL_2 = 4,
    };
    using Callback = std::function<void()>;

    static eng::Handle<MessageBoxLayer> create();

    ~MessageBoxLayer() override;
    bool init() override;
    // Plays the popup sound once the slide-in has ended.
    void onShowDone() override;
    void onHideDone() override;
    virtual MESSAGEBOXTYPE getType() const;
    virtual void setType(MESSAGEBOXTYPE boxType);

    // Records the layer type, builds frame, buttons (for `boxType`) and message, and keeps the
    // callbacks. Does not record the box type.
    void onInitialize(LAYERTYPE layerType, int boxType, const std::string& text,
                      Callback button1, Callback button2);
    // Takes a touch on a button, and any touch at all while the box is displayed.
    bool onTouchBegin(const eng::Touch& touch);
    void onTouchEnd(const eng::Touch& touch);
    // Run the stored callback; an empty one is skipped. The callback may remove this very box.
    void onExecuteButton1_Callback();
    void onExecuteButton2_Callback();

    void createFrameNode();
    void removeFrameNode();
    void createMessageNode(const std::string& text);
    void removeMessageNode();
    // A type outside MSGBOX_NONE..MSGBOX_CONFIRM_CANCEL_2 builds no button.
    void createButtonNodes(int boxType);
    void removeButtonNodes();
    void createSingleButton(IconButtonNode::BUTTONTYPE icon);
    void createTwoButton();

    // The frame's box in the layer, whether or not its picture could be loaded.
    eng::Rect getFrameRect() const;
    int getPressedButton() const { return pressedButton; }
    IconButtonNode* getButton1() const { return button1.get(); }
    IconButtonNode* getButton2() const { return button2.get(); }
    eng::Label* getMessageLabel() const { return popupFrame.message(); }

    const char* typeName() const override { return "MessageBoxLayer"; }

    MessageBoxLayer() = default;

private:
    eng::Handle<IconButtonNode> createButton(IconButtonNode::BUTTONTYPE icon, float x);
    static void runCallback(const Callback& callback);

    MESSAGEBOXTYPE type = MSGBOX_NONE;
    Callback button1Callback;
    Callback button2Callback;
    int pressedButton = 0;
    PopupFrame popupFrame;
    eng::Handle<IconButtonNode> button1;
    eng::Handle<IconButtonNode> button2;
};
