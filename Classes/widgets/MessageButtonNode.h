// A framed button with a hover picture and an OK or close icon. No screen places it (the message
// boxes use icon buttons); it is kept for boxes that want the flat look.
#pragma once

#include <string>

#include "ButtonBase.h"
#include "eng/Sprite.h"

class MessageButtonNode : public ButtonBase {
public:
    static eng::Handle<MessageButtonNode> create();

    ~MessageButtonNode() override;
    bool init() override;
    // Click, then fades the hover picture in.
    void select() override;
    // Fades the hover picture out.
    void unselect() override;
    virtual int getButtonType() const;
    virtual void setButtonType(int type);

    // Types 1 to 5 have pictures: OK for 1 and 3, close for 2, 4 and 5.
    void initialize(int type);

    eng::Sprite* getBaseSprite() const { return baseSprite.get(); }
    eng::Sprite* getHoverSprite() const { return hoverSprite.get(); }
    eng::Sprite* getIconSprite() const { return iconSprite.get(); }

    const char* typeName() const override { return "MessageButtonNode"; }

    MessageButtonNode() = default;

private:
    // Null, with "Could not found file : %s" logged, when the picture does not exist.
    eng::Handle<eng::Sprite> createPicture(const std::string& name);

    int buttonType = 0;
    eng::Handle<eng::Sprite> baseSprite;
    eng::Handle<eng::Sprite> hoverSprite;
    eng::Handle<eng::Sprite> iconSprite;
};
