/*
 * Builds a button from a frame sprite and an icon sprite scaled to the node's width, and shows its
 * states through their opacity. initialize() adds the frame before the icon, so the icon lies on
 * top. Pressing, releasing and dimming act on whichever sprites the two handles hold at that
 * moment. A type switch empties the icon handle, fades the old sprite out and then builds the new
 * icon from the type recorded by that time.
 */
#include "IconButtonNode.h"

#include "eng/Actions.h"
#include "eng/Engine.h"
#include "eng/Log.h"

namespace {

// A control that cannot act now.
constexpr uint8_t kDimmedOpacity = 90;

constexpr const char* kFramePicture = "button_circle_base.png";
constexpr uint8_t kPressedOpacity = 150;
constexpr float kPressFadeSeconds = 0.1f;
constexpr float kAppearFadeSeconds = 0.2f;
// A type switch takes about 0.3 seconds in all: 0.1 for the old icon to fade out, then 0.2 for the
// new one to appear.
constexpr float kSwitchFadeOutSeconds = 0.1f;
// The home icon is the arrow of the back button drawn the other way round.
constexpr float kExitIconRotation = 180.0f;

}  // namespace

eng::Handle<IconButtonNode> IconButtonNode::create() { return eng::createObject<IconButtonNode>(); }

IconButtonNode::~IconButtonNode() {
    // Both removals accept an absent picture, so a button that was never initialized needs no
    // special case.
    removeIconNode(iconSprite.get());
    removeFrameNode();
}

bool IconButtonNode::init() { return ButtonBase::init(); }

void IconButtonNode::select() {
    ButtonBase::select();
    fadePictures(kPressedOpacity);
}

void IconButtonNode::unselect() {
    ButtonBase::unselect();
    fadePictures(255);
}

void IconButtonNode::setDimmed(bool dimmed) {
    for (eng::Sprite* picture : {frameSprite.get(), iconSprite.get()}) {
        if (!picture) continue;
        // A fade still running, such as the one that makes the picture appear, would overwrite the
        // opacity set below.
        picture->stopAllActions();
        picture->setOpacity(dimmed ? kDimmedOpacity : 255);
    }
}

void IconButtonNode::fadePictures(uint8_t opacity) {
    for (eng::Sprite* picture : {frameSprite.get(), iconSprite.get()}) {
        if (!picture) continue;
        // A quick tap releases the button before the 0.1 second press fade is over; without this
        // stop two fades would pull the opacity in different directions.
        picture->stopAllActions();
        picture->runAction(eng::FadeTo::create(kPressFadeSeconds, opacity));
    }
}

IconButtonNode::BUTTONTYPE IconButtonNode::getButtonType() const { return buttonType; }
void IconButtonNode::setButtonType(BUTTONTYPE type) { buttonType = type; }

void IconButtonNode::initialize(BUTTONTYPE type, bool withFrame) {
    setButtonType(type);
    if (withFrame) createFrameNode();
    createIconNode(type);
}

void IconButtonNode::placePicture(eng::Sprite* picture) const {
    const eng::Size& size = getContentSize();
    float pictureWidth = picture->getContentSize().width;
    picture->setAnchorPoint({0.5f, 0.5f});
    // Scales by width alone, which keeps the picture's proportions: one 200 wide on a button 50
    // wide gets 0.25. A picture without width keeps its scale, as there is nothing to divide by.
    if (pictureWidth > 0.0f) picture->setScale(size.width / pictureWidth);
    picture->setPosition(size.width * 0.5f, size.height * 0.5f);
}

void IconButtonNode::createFrameNode() {
    // A repeated call replaces the frame instead of stacking a second one.
    removeFrameNode();
    frameSprite = eng::Sprite::create(kFramePicture);
    if (!frameSprite) return;
    placePicture(frameSprite.get());
    frameSprite->setOpacity(0);
    addChild(frameSprite);
    frameSprite->runAction(eng::FadeTo::create(kAppearFadeSeconds, 255));
}

void IconButtonNode::removeFrameNode() {
    if (!frameSprite) return;
    frameSprite->removeFromParent(true);
    frameSprite.reset();
}

void IconButtonNode::createIconNode(BUTTONTYPE type) {
    std::string name;
    getFrameName(type, name);
    // ICON_NONE and unknown values leave the name empty and end here too. Any icon still in the
    // handle stays, since nothing has been removed yet.
    if (name.empty() || !eng::Engine::get().files().exists(name)) {
        eng::log("Could not found file : %s", name.c_str());
        return;
    }
    eng::Handle<eng::Sprite> icon = eng::Sprite::create(name);
    if (!icon) return;
    // The previous icon goes only after its successor has loaded.
    removeIconNode(iconSprite.get());
    iconSprite = icon;
    placePicture(icon.get());
    icon->setOpacity(0);
    addChild(icon);
    if (type == ICON_EXIT) icon->setRotation(kExitIconRotation);
    icon->runAction(eng::FadeTo::create(kAppearFadeSeconds, 255));
}

void IconButtonNode::removeIconNode(eng::Sprite* icon) {
    if (!icon) return;
    // The handle is emptied only when it holds this very icon. During a type switch the icon being
    // removed has already left it, and whatever the handle holds by then must survive.
    if (icon == iconSprite.get()) iconSprite.reset();
    if (icon->getParent() == this) removeChild(icon, true);
}

void IconButtonNode::getFrameName(int type, std::string& name) {
    switch (type) {
        case ICON_SFX_ON: name = "icon_sfx_on.png"; break;
        case ICON_SFX_OFF: name = "icon_sfx_off.png"; break;
        case ICON_BGM_ON: name = "icon_bgm_on.png"; break;
        case ICON_BGM_OFF: name = "icon_bgm_off.png"; break;
        case ICON_LEVEL_NEXT: name = "icon_level_next.png"; break;
        case ICON_LEVEL_PREV: name = "icon_level_prev.png"; break;
        case ICON_PAGE_NEXT: name = "icon_page_next.png"; break;
        case ICON_PAGE_PREV: name = "icon_page_prev.png"; break;
        case ICON_CONFIRM: name = "icon_confirm.png"; break;
        case ICON_CANCEL: name = "icon_cancel.png"; break;
        case ICON_REFRESH: name = "icon_refresh.png"; break;
        case ICON_FEEDBACK: name = "icon_feedback.png"; break;
        case ICON_SHARE: name = "icon_share.png"; break;
        case ICON_RATE: name = "icon_rate.png"; break;
        case ICON_MORE: name = "icon_more.png"; break;
        case ICON_EXIT: name = "icon_exit.png"; break;
        case ICON_UNDO: name = "icon_undo.png"; break;
        case ICON_HINT: name = "icon_hint.png"; break;
        default: break;
    }
}

void IconButtonNode::updateType(BUTTONTYPE type) {
    // Compares with the recorded type, not with the icon on screen. Going from ICON_SFX_ON to
    // ICON_SFX_OFF and back within the fade passes this test twice: the first call starts the
    // fade, the second only records, and the icon built at the end is ICON_SFX_ON again.
    if (type == buttonType) return;
    setButtonType(type);
    // Without an icon in the handle there is nothing to fade: either none was built, or an earlier
    // switch is under way and will pick up the type just recorded.
    if (!iconSprite) return;

    // Out of the field at once, so select() and unselect() leave the fading icon alone and a
    // second switch during the fade finds no icon.
    eng::Handle<eng::Sprite> oldIcon = iconSprite;
    iconSprite.reset();
    oldIcon->runAction(eng::Sequence::create({
        eng::FadeTo::create(kSwitchFadeOutSeconds, 0),
        eng::Call::create([this, icon = oldIcon.get()] { finishTypeSwitch(icon); }),
    }));
}

void IconButtonNode::finishTypeSwitch(eng::Sprite* oldIcon) {
    // Removing the old icon ends the action that called us; keep both alive until we return.
    eng::Handle<IconButtonNode> keepSelf(this);
    eng::Handle<eng::Sprite> keepIcon(oldIcon);
    removeIconNode(oldIcon);
    // Reads the field rather than a type captured when the fade began, so that switches requested
    // meanwhile count.
    createIconNode(buttonType);
}

void IconButtonNode::describe(eng::Describer& out) const {
    ButtonBase::describe(out);
    // Written as the enumeration's number, so renumbering the types changes the dump.
    out.field("buttonType", static_cast<int>(buttonType));
}
