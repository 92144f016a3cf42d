// The framed panel that the level-clear popup, the message box and the options share: the
// nine-slice frame across the screen's width, centred, and the message written in its upper
// part. A screen holds one as a member and builds it in its own set-up.
#pragma once

#include <string>

#include "eng/Label.h"
#include "eng/Node.h"
#include "eng/Sprite.h"

class PopupFrame {
public:
    // The frame on `screen`, as wide as the screen and `heightOfWidth` of that high, centred.
    // A missing picture leaves no frame; rect() still says where it would stand.
    void create(eng::Node& screen, float heightOfWidth);
    void remove();
    // The frame's box in the screen's space.
    eng::Rect rect() const;

    // The message: a box 0.9 of the frame wide and 0.65 of it high at the frame's top, its text
    // `fontOfBox` of the box high, centred both ways.
    void createMessage(const std::string& text, float fontOfBox);
    void removeMessage();

    eng::Sprite* sprite() const { return frame.get(); }
    eng::Label* message() const { return label.get(); }

private:
    eng::Node* owner = nullptr;  // the screen that holds this as a member
    float heightOfWidth = 0.0f;
    eng::Handle<eng::Sprite> frame;
    eng::Handle<eng::Label> label;
};
