/*
 * Shows an actor as one child sprite cut from a texture holding four direction frames side by
 * side. initialize builds the sprite; updateDir then selects a frame, bounce squashes it and
 * clearEvent fades it, each doing nothing while there is no sprite. The scale comes from the
 * node's content size, so that must be set before initialize.
 */
#include "ActorNode.h"

#include "eng/Actions.h"
#include "eng/Engine.h"
#include "eng/Log.h"

namespace {

// Sheet widths are divided by this, so frameOfDirection must stay below it.
constexpr int kFrameCount = 4;
constexpr float kSquashTime = 0.05f;
constexpr float kSquashScaleX = 1.1f;
constexpr float kSquashScaleY = 0.75f;
constexpr float kRecoverTime = 0.2f;
constexpr float kFadeEaseRate = 3.0f;

// Frame of each direction, counted from the left; -1 keeps the current frame.
int frameOfDirection(DIRTYPE dir) {
    switch (dir) {
        case DIR_DOWN: return 0;
        case DIR_UP: return 1;
        case DIR_RIGHT: return 2;
        case DIR_LEFT: return 3;
        default: return -1;
    }
}

}  // namespace

eng::Handle<ActorNode> ActorNode::create() {
    return eng::createObject<ActorNode>();
}

bool ActorNode::init() {
    return eng::Node::init();
}

ActorNode::~ActorNode() {
    removeBaseNode();
}

void ActorNode::describe(eng::Describer& out) const {
    eng::Node::describe(out);
    out.field("slotX", slotX);
    out.field("slotY", slotY);
    out.field("dirType", static_cast<int>(dirType));
}

void ActorNode::initialize(ACTORTYPE type, DIRTYPE dir) {
    actorType = type;
    dirType = dir;
    createBaseNode(type, dir);
}

// The direction is ignored because one sheet holds them all; type 3 gives "actor_03.png".
std::string ActorNode::getFrameName(ACTORTYPE type, DIRTYPE) {
    return "actor_0" + std::to_string(static_cast<int>(type)) + ".png";
}

bool ActorNode::hasPicture(ACTORTYPE type, DIRTYPE dir) {
    const std::string name = getFrameName(type, dir);
    if (eng::Engine::get().files().exists(name)) return true;
    eng::log("could not found frame file : %s", name.c_str());
    return false;
}

void ActorNode::createBaseNode(ACTORTYPE type, DIRTYPE dir) {
    // Removing first makes a repeated call replace the sprite instead of stacking a second one.
    removeBaseNode();
    if (!hasPicture(type, dir)) {
        // The type comes from the settings file, which a player or an older version may have
        // left with a type the game has no picture for: show the default character instead of
        // none at all.
        if (type == ACTOR_DEFAULT) return;
        eng::log("Actor type %d has no picture: showing the default actor", static_cast<int>(type));
        type = ACTOR_DEFAULT;
        if (!hasPicture(type, dir)) return;
    }
    const std::string name = getFrameName(type, dir);
    eng::Handle<eng::Texture> texture = eng::Engine::get().textures().get(name);
    if (!texture) return;  // unreadable: the cache has said why
    const eng::Size textureSize = texture->getContentSize();
    const float width = textureSize.width / static_cast<float>(kFrameCount);
    baseSprite = eng::Sprite::createWithTexture(texture, eng::Rect(0, 0, width, textureSize.height));
    if (!baseSprite) return;
    // Anchored at the bottom centre, so the feet stay put while bounce changes the height.
    baseSprite->setAnchorPoint(eng::Vec2(0.5f, 0.0f));
    // A 256 pixel sheet has frames 64 wide; a node 32 wide then scales them by 0.5.
    baseSprite->setScale(getContentSize().width / width);
    baseSprite->setPosition(getContentSize().width * 0.5f, 0.0f);
    addChild(baseSprite);
}

void ActorNode::removeBaseNode() {
    if (!baseSprite) return;
    baseSprite->removeFromParent();
    baseSprite.reset();
}

// Measures the whole texture, not the sprite's current rectangle, which is already one frame wide.
float ActorNode::frameWidth() const {
    if (!baseSprite || !baseSprite->getTexture()) return 0.0f;
    return baseSprite->getTexture()->getContentSize().width / static_cast<float>(kFrameCount);
}

float ActorNode::fitScale() const {
    const float width = frameWidth();
    return width > 0.0f ? getContentSize().width / width : 0.0f;
}

void ActorNode::updateDir(DIRTYPE dir) {
    if (!baseSprite) return;
    const int frame = frameOfDirection(dir);
    if (frame < 0) return;
    eng::Rect rect = baseSprite->getTextureRect();
    // Only the origin moves and the size is kept: on a 256 pixel sheet, DIR_RIGHT starts at 2 * 64
    // = 128.
    rect.origin = eng::Vec2(frameWidth() * static_cast<float>(frame), 0.0f);
    baseSprite->setTextureRect(rect);
}

void ActorNode::bounce() {
    if (!baseSprite) return;
    // ScaleTo takes absolute scales, so the squash is multiplied by the fitted one: 0.5 goes to
    // 0.55 by 0.375, then back to 0.5.
    const float s = fitScale();
    baseSprite->runAction(eng::Sequence::create({
        eng::ScaleTo::create(kSquashTime, kSquashScaleX * s, kSquashScaleY * s),
        eng::ScaleTo::create(kRecoverTime, s),
    }));
}

void ActorNode::clearEvent(float duration) {
    if (!baseSprite) return;
    // Fades the sprite but leaves it attached; removeBaseNode is what detaches it.
    baseSprite->runAction(eng::easeIn(eng::FadeTo::create(duration, 0), kFadeEaseRate));
}
