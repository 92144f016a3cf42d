// A square button that shows an optional circular frame and one icon, both scaled to the
// button's width. Set the anchor, content size and position before initialize(): the pictures
// are sized from the content size.
#pragma once

#include <string>

#include "ButtonBase.h"
#include "eng/Sprite.h"

class IconButtonNode : public ButtonBase {
public:
    enum BUTTONTYPE {
        ICON_NONE = 0,
        ICON_SFX_ON = 1,
        ICON_SFX_OFF = 2,
        ICON_BGM_ON = 3,
        ICON_BGM_OFF = 4,
        ICON_LEVEL_NEXT = 5,
        ICON_LEVEL_PREV = 6,
        ICON_PAGE_NEXT = 7,
        ICON_PAGE_PREV = 8,
        ICON_CONFIRM = 9,
        ICON_CANCEL = 10,
        ICON_REFRESH = 11,
        ICON_FEEDBACK = 12,
        ICON_SHARE = 13,
        ICON_RATE = 14,
        ICON_MORE = 15,
        ICON_EXIT = 16,
        // The HUD's help for a stuck player.
        ICON_UNDO = 17,
        ICON_HINT = 18,
    };

    static eng::Handle<IconButtonNode> create();

    ~IconButtonNode() override;
    bool init() override;
    // Click, then dims frame and icon to opacity 150.
    void select() override;
    // Brings frame and icon back to full opacity.
    void unselect() override;
    virtual BUTTONTYPE getButtonType() const;
    // Records the type only; the shown icon does not change.
    virtual void setButtonType(BUTTONTYPE type);

    // Records the type, builds the frame when `withFrame` is set, then the icon.
    void initialize(BUTTONTYPE type, bool withFrame);
    void createFrameNode();
    void removeFrameNode();
    // Logs "Could not found file : %s" and builds nothing when the picture does not exist.
    void createIconNode(BUTTONTYPE type);
    void removeIconNode(eng::Sprite* icon);
    // Writes the picture name of `type` into `name`; leaves it unchanged for ICON_NONE and any
    // value outside the enumeration.
    static void getFrameName(int type, std::string& name);
    // Switches the shown icon with a short fade. Calls that come while an earlier switch is still
    // fading only record their type; the icon built when that fade ends is the one of the type
    // recorded at that moment, so the icon always ends up showing the latest type.
    void updateType(BUTTONTYPE type);
    // A control that cannot act now is drawn faint; undimmed it is drawn as usual.
    void setDimmed(bool dimmed);

    eng::Sprite* getFrameSprite() const { return frameSprite.get(); }
    eng::Sprite* getIconSprite() const { return iconSprite.get(); }

    const char* typeName() const override { return "IconButtonNode"; }
    void describe(eng::Describer& out) const override;

    IconButtonNode() = default;

private:
    void placePicture(eng::Sprite* picture) const;
    void fadePictures(uint8_t opacity);
    void finishTypeSwitch(eng::Sprite* oldIcon);

    BUTTONTYPE buttonType = ICON_NONE;
    eng::Handle<eng::Sprite> frameSprite;
    eng::Handle<eng::Sprite> iconSprite;
};
