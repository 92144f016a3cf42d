/*
 * Shows two centred pictures and keeps them turning against each other, with a press freezing the
 * motion. initialize() creates both sprites first and then starts their endless actions; select()
 * and unselect() merely pause and resume those sprites. Each picture is optional, so a failed load
 * leaves the other one working.
 */
#include "MenuButtonNode.h"

#include "eng/Actions.h"

namespace {

constexpr const char* kFrontPicture = "icon_menu_front.png";
constexpr const char* kBackPicture = "icon_menu_back.png";
constexpr uint8_t kPictureOpacity = 200;
constexpr int kPictureZOrder = 1000;
// One turn in 20 seconds is 18 degrees per second; the back picture's 15 seconds give 24 the other
// way.
constexpr float kFrontTurnSeconds = 20.0f;
constexpr float kBackTurnSeconds = 15.0f;

}  // namespace

eng::Handle<MenuButtonNode> MenuButtonNode::create() { return eng::createObject<MenuButtonNode>(); }

MenuButtonNode::~MenuButtonNode() {
    removeBackNode();
    removeFrontNode();
}

bool MenuButtonNode::init() { return ButtonBase::init(); }

void MenuButtonNode::select() {
    ButtonBase::select();
    selected = true;
    // Pausing keeps the rotation action and its progress; stopping it would leave unselect()
    // nothing to resume.
    if (frontSprite) frontSprite->pause();
    if (backSprite) backSprite->pause();
}

void MenuButtonNode::unselect() {
    ButtonBase::unselect();
    selected = false;
    if (frontSprite) frontSprite->resume();
    if (backSprite) backSprite->resume();
}

void MenuButtonNode::initialize() {
    createBackNode();
    createFrontNode();
    // Comes last because it skips a picture that does not exist yet. A picture made later by
    // createFrontNode() or createBackNode() stands still until playAnimation() runs.
    playAnimation();
}

eng::Handle<eng::Sprite> MenuButtonNode::createPicture(const char* name) {
    eng::Handle<eng::Sprite> picture = eng::Sprite::create(name);
    if (!picture) return nullptr;
    const eng::Size& size = getContentSize();
    float pictureWidth = picture->getContentSize().width;
    picture->setAnchorPoint({0.5f, 0.5f});
    if (pictureWidth > 0.0f) picture->setScale(size.width / pictureWidth);
    picture->setPosition(size.width * 0.5f, size.height * 0.5f);
    picture->setOpacity(kPictureOpacity);
    addChild(picture, kPictureZOrder);
    return picture;
}

void MenuButtonNode::createFrontNode() {
    // The old sprite goes first, so a repeated call replaces the picture instead of adding a
    // second one.
    removeFrontNode();
    frontSprite = createPicture(kFrontPicture);
}

void MenuButtonNode::removeFrontNode() {
    if (!frontSprite) return;
    frontSprite->removeFromParent(true);
    frontSprite.reset();
}

void MenuButtonNode::createBackNode() {
    removeBackNode();
    backSprite = createPicture(kBackPicture);
}

void MenuButtonNode::removeBackNode() {
    if (!backSprite) return;
    backSprite->removeFromParent(true);
    backSprite.reset();
}

void MenuButtonNode::playAnimation() {
    if (frontSprite)
        frontSprite->runAction(eng::RepeatForever::create(eng::RotateBy::create(kFrontTurnSeconds, 360.0f)));
    if (backSprite)
        backSprite->runAction(eng::RepeatForever::create(eng::RotateBy::create(kBackTurnSeconds, -360.0f)));
}
