/*
 * Layers a base picture, a hover picture and an icon at the button's centre, and shows a press by
 * fading the hover picture in and out. initialize() derives three file names from the type and
 * passes each to createPicture(), which checks, centres and attaches it. The content size must be
 * set beforehand, since positions and sizes are taken from it.
 */
#include "MessageButtonNode.h"

#include "eng/Actions.h"
#include "eng/Engine.h"
#include "eng/Log.h"

namespace {

constexpr eng::Color3 kBaseColor{239, 239, 239};
constexpr eng::Color3 kHoverColor{220, 221, 224};
constexpr float kHoverFadeSeconds = 0.2f;

// Types in this range share the same base and hover pictures; only the icon differs between them.
bool hasPictures(int type) { return type >= 1 && type <= 5; }

// Outside the range the stem is empty and the name is just ".png", which createPicture() checks
// like any other name.
std::string baseName(int type) { return std::string(hasPictures(type) ? "button_01_n" : "") + ".png"; }
std::string hoverName(int type) { return std::string(hasPictures(type) ? "button_01_h" : "") + ".png"; }
std::string iconName(int type) {
    const char* stem = "";
    if (type == 1 || type == 3) stem = "icon_ok";
    else if (type == 2 || type == 4 || type == 5) stem = "icon_close";
    return std::string(stem) + ".png";
}

}  // namespace

eng::Handle<MessageButtonNode> MessageButtonNode::create() {
    return eng::createObject<MessageButtonNode>();
}

MessageButtonNode::~MessageButtonNode() = default;

bool MessageButtonNode::init() { return ButtonBase::init(); }

void MessageButtonNode::select() {
    ButtonBase::select();
    if (!hoverSprite) return;
    // Drops an unfinished fade, so a quick press and release leaves only the latest one running.
    hoverSprite->stopAllActions();
    hoverSprite->runAction(eng::FadeTo::create(kHoverFadeSeconds, 255));
}

void MessageButtonNode::unselect() {
    ButtonBase::unselect();
    if (!hoverSprite) return;
    hoverSprite->stopAllActions();
    hoverSprite->runAction(eng::FadeTo::create(kHoverFadeSeconds, 0));
}

int MessageButtonNode::getButtonType() const { return buttonType; }
void MessageButtonNode::setButtonType(int type) { buttonType = type; }

eng::Handle<eng::Sprite> MessageButtonNode::createPicture(const std::string& name) {
    if (!eng::Engine::get().files().exists(name)) {
        eng::log("Could not found file : %s", name.c_str());
        return nullptr;
    }
    eng::Handle<eng::Sprite> picture = eng::Sprite::create(name);
    if (!picture) return nullptr;
    const eng::Size& size = getContentSize();
    picture->setAnchorPoint({0.5f, 0.5f});
    picture->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(picture);
    return picture;
}

void MessageButtonNode::initialize(int type) {
    setButtonType(type);
    const eng::Size& size = getContentSize();

    baseSprite = createPicture(baseName(type));
    if (baseSprite) {
        // Base and hover take the button's full width and height, whatever their own proportions.
        baseSprite->setContentSize(size);
        baseSprite->setColor(kBaseColor);
    }
    hoverSprite = createPicture(hoverName(type));
    if (hoverSprite) {
        hoverSprite->setContentSize(size);
        hoverSprite->setColor(kHoverColor);
        // Starts hidden, matching the state unselect() returns to.
        hoverSprite->setOpacity(0);
    }
    iconSprite = createPicture(iconName(type));
    if (iconSprite) {
        float width = iconSprite->getContentSize().width;
        // The icon is scaled evenly by width instead: 200 wide on a button 100 wide gives 0.5.
        if (width > 0.0f) iconSprite->setScale(size.width / width);
        iconSprite->setColor(eng::Color3::black());
    }
}
