#include "LevelNode.h"

#include <string>

#include "AudioManager.h"
#include "ChangeColorBy.h"
#include "GameConstants.h"
#include "eng/Actions.h"
#include "eng/Engine.h"

namespace {

constexpr const char* kBasePicture = "tile_level_base.png";
constexpr const char* kPlaceholderPicture = "title_continue.png";

// Hit area, in button heights from the bottom edge: two below, two and a half above.
constexpr float kHitBelowOfHeight = 2.0f;
constexpr float kHitHeightOfHeight = 4.5f;

// The placeholder hangs from three quarters along the bottom edge, 1.75 button heights tall.
constexpr float kPlaceholderHeightOfHeight = 1.75f;
constexpr float kPlaceholderXOfWidth = 0.75f;

constexpr float kNumberFontOfWidth = 0.55f;
constexpr float kNumberLiftOfWidth = 0.25f;
constexpr float kNumberLineSpacing = 9.0f;
constexpr eng::Color4 kCurrentNumberColor{255, 0, 0, 255};
constexpr float kNumberPopSeconds = 0.5f;

constexpr float kActorLiftOfWidth = 0.5f;
constexpr int kActorZOrder = 10000;
constexpr float kJumpSeconds = 0.7f;
constexpr ChangeColorBy::Amount kFlashAmount{0.0f, 0.3f, 1.0f};
constexpr float kFlashSeconds = 0.2f;

constexpr const char* kClearedMark = "icon_confirm.png";
constexpr const char* kLockedMark = "icon_lock.png";
// The mark sits on the block's top face, where the actor stands on the next level's.
constexpr float kMarkWidthOfWidth = 0.6f;
constexpr float kMarkDropOfWidth = 0.22f;
// A locked level's block and number are dimmed.
constexpr eng::Color3 kLockedTint{120, 124, 150};
constexpr uint8_t kLockedNumberOpacity = 150;
// The light tick would vanish on the light block: it is drawn green, dark enough to stand out.
constexpr eng::Color3 kClearedMarkTint{30, 150, 80};

}  // namespace

eng::Handle<LevelNode> LevelNode::create() { return eng::createObject<LevelNode>(); }

// The actor's endless action holds a bare `this`, so the actor has to be detached before the
// button is gone.
LevelNode::~LevelNode() {
    removeActorNode();
    removeLevelNode();
    removeBaseNode();
}

bool LevelNode::init() { return eng::Node::init(); }

void LevelNode::describe(eng::Describer& out) const {
    eng::Node::describe(out);
    out.field("level", level);
    out.field("ready", ready);
    out.field("continued", continued);
    if (!continued) out.field("state", progressName(progress));
}

const char* LevelNode::progressName(Progress value) {
    switch (value) {
        case Progress::Cleared: return "cleared";
        case Progress::Next: return "next";
        case Progress::Locked: return "locked";
    }
    return "next";
}

void LevelNode::setProgress(Progress value) {
    progress = value;
    if (markSprite) markSprite->removeFromParent(true);
    markSprite.reset();
    if (continued || value == Progress::Next) return;
    if (value == Progress::Locked) {
        if (baseSprite) baseSprite->setColor(kLockedTint);
        if (levelLabel) levelLabel->setOpacity(kLockedNumberOpacity);
    }
    markSprite = eng::Sprite::create(value == Progress::Cleared ? kClearedMark : kLockedMark);
    if (!markSprite) return;  // the cache has said why; the block's look still tells locked ones
    const float w = getContentSize().width;
    const float pictureWidth = markSprite->getContentSize().width;
    markSprite->setAnchorPoint({0.5f, 0.5f});
    if (value == Progress::Cleared) markSprite->setColor(kClearedMarkTint);
    if (pictureWidth > 0.0f) markSprite->setScale(kMarkWidthOfWidth * w / pictureWidth);
    markSprite->setPosition(w * 0.5f, getContentSize().height - kMarkDropOfWidth * w);
    addChild(markSprite);
}

// `current` has no effect on a placeholder: the early return leaves it with neither number nor
// actor.
void LevelNode::initialize(int levelNumber, bool current, bool isContinued) {
    setLevel(levelNumber);
    setContinued(isContinued);
    initCollideRect();
    createBaseNode(isContinued);
    if (isContinued) return;
    createLevelNode(levelNumber, current);
    if (current) createActorNode();
}

void LevelNode::select() { AudioManager::getInstance()->playAudio(AudioManager::SOUND_BUTTON); }

void LevelNode::unselect() {}

// For an 80 x 80 button the area starts at y = -160 and is 360 high, so it ends at y = 200,
// measured from the button's bottom edge.
void LevelNode::initCollideRect() {
    const eng::Size& size = getContentSize();
    collideRect = eng::Rect(0.0f, -kHitBelowOfHeight * size.height, size.width,
                            kHitHeightOfHeight * size.height);
}

// Subtracting the bounding box's origin turns the parent-space point into one relative to the
// button's lower-left corner, whatever the anchor. The box is read at every call, so the test
// follows a button that scrolls.
bool LevelNode::isCollide(const eng::Vec2& point) const {
    return collideRect.containsPoint(point - getBoundingBox().origin);
}

void LevelNode::createBaseNode(bool isContinued) {
    removeBaseNode();
    const eng::Size& size = getContentSize();
    baseSprite = eng::Sprite::create(isContinued ? kPlaceholderPicture : kBasePicture);
    if (!baseSprite) return;
    const eng::Size picture = baseSprite->getContentSize();
    if (isContinued) {
        // The picture's top right corner is pinned to the button's bottom edge, so it reaches 1.75
        // button heights down and stays within the two heights the hit area covers there.
        baseSprite->setAnchorPoint({1.0f, 1.0f});
        // A picture without height keeps its scale; the guard avoids a division by zero.
        if (picture.height > 0.0f) baseSprite->setScale(kPlaceholderHeightOfHeight * size.height / picture.height);
        baseSprite->setPosition(kPlaceholderXOfWidth * size.width, 0.0f);
    } else {
        // Hung by its top middle from the button's top edge and scaled to the button's width; a
        // picture taller than it is wide reaches below a square button.
        baseSprite->setAnchorPoint({0.5f, 1.0f});
        if (picture.width > 0.0f) baseSprite->setScale(size.width / picture.width);
        baseSprite->setPosition(size.width * 0.5f, size.height);
    }
    addChild(baseSprite);
}

void LevelNode::removeBaseNode() {
    if (!baseSprite) return;
    baseSprite->removeFromParent(true);
    baseSprite.reset();
}

void LevelNode::createLevelNode(int levelNumber, bool current) {
    removeLevelNode();
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    // The number's box is as high as its font and as wide as its own text: three digits fill the
    // whole button width, and at some pixel sizes they measure a hair wider than it, which would
    // otherwise wrap "113" onto two lines. Centred on the button, it looks the same either way.
    levelLabel = eng::Label::create(std::to_string(levelNumber), GameConstants::kFontNumber,
                                    kNumberFontOfWidth * w, eng::Size(0.0f, kNumberFontOfWidth * w),
                                    eng::HAlign::Center, eng::VAlign::Center);
    if (!levelLabel) return;
    // Numbers come back as the row scrolls to and fro: rasterised once, drawn from a shared page.
    levelLabel->setSharedText(true);
    levelLabel->setAnchorPoint({0.5f, 0.5f});
    // On a button 80 wide the text box is 44 high and its centre lies 20 above the top edge, so
    // the box spans from 2 below that edge to 42 above it.
    levelLabel->setPosition(w * 0.5f, h + kNumberLiftOfWidth * w);
    levelLabel->setLineSpacing(kNumberLineSpacing);
    levelLabel->setVisible(false);
    if (current) levelLabel->setTextColor(kCurrentNumberColor);
    addChild(levelLabel);
}

void LevelNode::removeLevelNode() {
    if (!levelLabel) return;
    levelLabel->removeFromParent(true);
    levelLabel.reset();
}

void LevelNode::showLevelNode() {
    if (!levelLabel) return;
    // Shrunk to nothing before it becomes visible, so the number does not flash up at full size
    // ahead of the pop.
    levelLabel->setScale(0.0f);
    levelLabel->setVisible(true);
    levelLabel->runAction(eng::bounceOut(eng::ScaleTo::create(kNumberPopSeconds, 1.0f)));
}

void LevelNode::createActorNode() {
    removeActorNode();
    const float w = getContentSize().width;
    const float h = getContentSize().height;
    const int actorType = eng::Engine::get().settings().getInt(GameConstants::kKeyActorType,
                                                               GameConstants::kDefaultActorType);
    const eng::Vec2 spot(w * 0.5f, h + kActorLiftOfWidth * w);

    actorNode = ActorNode::create();
    if (!actorNode) return;
    actorNode->setAnchorPoint({0.5f, 1.0f});
    actorNode->setContentSize(eng::Size(w, w));
    actorNode->setPosition(spot);
    actorNode->initialize(static_cast<ActorNode::ACTORTYPE>(actorType), DIR_LEFT);
    addChild(actorNode, kActorZOrder);
    // The jump ends on the spot where it began, so repeating it never shifts the actor. The call
    // comes second in the sequence and therefore runs at the landing, every 0.7 s.
    actorNode->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::JumpTo::create(kJumpSeconds, spot, w, 1),
        eng::Call::create([this] { jumpdone(); }),
    })));
}

void LevelNode::removeActorNode() {
    if (!actorNode) return;
    actorNode->removeFromParent(true);
    actorNode.reset();
}

void LevelNode::jumpdone() {
    if (actorNode) actorNode->bounce();
    // A button whose base picture failed to load still has its actor jumping, just without the
    // flash.
    if (baseSprite) {
        if (auto flash = ChangeColorBy::create(CHANGE_RGB, kFlashAmount, true, kFlashSeconds))
            baseSprite->runAction(flash);
    }
}
