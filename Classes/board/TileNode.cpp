/*
 * Builds one tile's two child pictures and its hit shape, then changes its look through actions
 * run on those pictures. The caller sets the content size first; initialize() then stores type,
 * colour and floor and builds everything from them. Either picture may be missing, so each effect
 * checks its sprite handle before use. The setters for type and colour only store a value: the
 * pictures follow when the create methods run again.
 */
#include "TileNode.h"

#include "BoardGeometry.h"
#include "ChangeColorBy.h"
#include "eng/Actions.h"
#include "eng/Engine.h"

namespace {

constexpr const char* kOverlayPicture = "tile_bridge_overlay.png";

constexpr float kShowTime = 0.2f;
constexpr uint8_t kShownBaseOpacity = 150;
constexpr uint8_t kShownOverlayOpacity = 255;
constexpr float kHideTime = 0.2f;
constexpr float kClearEaseRate = 3.0f;

constexpr float kStaticTime = 2.0f;
constexpr ChangeColorBy::Amount kStaticShift{0.0f, 0.0f, -0.3f};

// The lit look: the picture turns white at once, then shifts from its own colours to orange.
constexpr eng::Color3 kLitBaseColor{100, 100, 100};
// Runs with zero duration in setFrizon(), so the kLitGlow shift follows it at once.
constexpr ChangeColorBy::Amount kLitFlash{1.0f, 1.0f, 1.0f};
constexpr ChangeColorBy::Amount kLitGlow{1.0f, 0.3f, 0.0f};
constexpr float kLitGlowTime = 0.5f;
constexpr float kLitOverlayFadeTime = 0.1f;

constexpr ChangeColorBy::Amount kSnapFlash{1.0f, -0.5f, 1.0f};
constexpr float kSnapFlashTime = 0.2f;
constexpr ChangeColorBy::Amount kWalkStopPulse{0.45f, -0.3f, -0.3f};
constexpr float kWalkStopPulseTime = 0.25f;

// These types take their picture from the colour and carry an overlay. A hint is not among them,
// as its picture is the same for every colour; createOverlayNode() tests for it separately.
bool isBridgeType(TileKinds::TILETYPE type) {
    return type == TileKinds::TILE_BRIDGE || type == TileKinds::TILE_JUMP ||
           type == TileKinds::TILE_JOINT;
}

const char* bridgePicture(TileKinds::COLORTYPE color) {
    switch (color) {
        case TileKinds::COLOR_ORANGE: return "tile_bridge_orange.png";
        case TileKinds::COLOR_YELLOW: return "tile_bridge_yellow.png";
        case TileKinds::COLOR_LIGHTGREEN: return "tile_bridge_lightgreen.png";
        case TileKinds::COLOR_GREEN: return "tile_bridge_green.png";
        case TileKinds::COLOR_PINK: return "tile_bridge_pink.png";
        case TileKinds::COLOR_BLUE: return "tile_bridge_blue.png";
        case TileKinds::COLOR_RED: return "tile_bridge_red.png";
        default: return "";
    }
}

const char* typePicture(TileKinds::TILETYPE type) {
    switch (type) {
        case TileKinds::TILE_BEGIN: return "tile_point_begin.png";
        case TileKinds::TILE_END: return "tile_point_end.png";
        case TileKinds::TILE_CHECK: return "tile_point_check.png";
        // A loop point shows the same picture as a begin point; only the stored type tells them
        // apart.
        case TileKinds::TILE_LOOP: return "tile_point_begin.png";
        case TileKinds::TILE_HINT: return "tile_bridge_white.png";
        default: return "";
    }
}

}  // namespace

eng::Handle<TileNode> TileNode::create() {
    return eng::createObject<TileNode>();
}

bool TileNode::init() {
    return eng::Node::init();
}

TileNode::~TileNode() {
    removeOverlayNode();
    removeBaseNode();
}

void TileNode::describe(eng::Describer& out) const {
    eng::Node::describe(out);
    out.field("index", record_.index);
    out.field("tileType", static_cast<int>(record_.type));
    out.field("colorType", static_cast<int>(colorType));
    out.field("group", record_.group);
    out.field("tileFloor", record_.floor);
    out.field("slotX", record_.slotX);
    out.field("slotY", record_.slotY);
    out.field("moving", record_.moving);
    out.field("groupPoint", record_.groupPoint);
}

void TileNode::initialize(TILETYPE type, COLORTYPE color, int floor) {
    record_.type = type;
    colorType = color;
    record_.floor = floor;
    createBaseNode(type, color, floor);
    // Reads record_.type rather than a parameter, so the type must be stored before this call.
    createOverlayNode();
    initCollision();
}

std::string TileNode::getFrameName(TILETYPE type, COLORTYPE color, int) {
    if (isBridgeType(type)) return bridgePicture(color);
    return typePicture(type);
}

// Scales the picture to the tile's width and hangs it from the top edge of the tile's box. With a
// 100 by 50 tile and a 200 by 200 picture the scale is 0.5, so the picture is drawn 100 high, from
// y 50 down to y -50. Returns null when the sprite cannot be created, which leaves the caller's
// handle empty.
eng::Handle<eng::Sprite> TileNode::createBlockSprite(const std::string& fileName) {
    eng::Handle<eng::Sprite> sprite = eng::Sprite::create(fileName);
    if (!sprite) return nullptr;
    const eng::Size& size = getContentSize();
    const float pictureWidth = sprite->getContentSize().width;
    sprite->setAnchorPoint(eng::Vec2(0.5f, 1.0f));
    if (pictureWidth > 0.0f) sprite->setScale(size.width / pictureWidth);
    sprite->setPosition(size.width * 0.5f, size.height);
    addChild(sprite);
    return sprite;
}

void TileNode::createBaseNode(TILETYPE type, COLORTYPE color, int floor) {
    // Removing the old picture first lets this run again on a built tile without leaving two base
    // sprites, and a change to a type with no picture leaves none.
    removeBaseNode();
    const std::string name = getFrameName(type, color, floor);
    // Types without a picture are silent by design: hidden supports, reserved pieces.
    if (name.empty() || !eng::Engine::get().files().exists(name)) return;
    baseSprite = createBlockSprite(name);
}

void TileNode::removeBaseNode() {
    if (!baseSprite) return;
    baseSprite->removeFromParent();
    baseSprite.reset();
}

void TileNode::createOverlayNode() {
    removeOverlayNode();
    if (!isBridgeType(record_.type) && record_.type != TILE_HINT) return;
    overlaySprite = createBlockSprite(kOverlayPicture);
}

void TileNode::removeOverlayNode() {
    if (!overlaySprite) return;
    overlaySprite->removeFromParent();
    overlaySprite.reset();
}

// The shape is a snapshot of the content size. After a size change this has to run again, or
// isCollide() keeps testing the old block.
void TileNode::initCollision() {
    collisionPoints = BoardGeometry::tileHitShape(getContentSize());
}

bool TileNode::isCollide(const eng::Vec2& point) const {
    // Subtracting the box's origin turns the board point into the tile's own coordinates, in which
    // the hit shape is stored: with the origin at (200, 100), the point (230, 110) is tested as
    // (30, 10).
    return BoardGeometry::isOnTileBlock(collisionPoints, point - getBoundingBox().origin);
}

void TileNode::showTile() {
    if (baseSprite) baseSprite->runAction(eng::FadeTo::create(kShowTime, kShownBaseOpacity));
    if (overlaySprite) overlaySprite->runAction(eng::FadeTo::create(kShowTime, kShownOverlayOpacity));
}

// Only the opacity changes: the sprites stay attached, so hasPicture() stays true and showTile()
// can fade them back in.
void TileNode::hideTile(bool immediately) {
    for (eng::Sprite* sprite : {baseSprite.get(), overlaySprite.get()}) {
        if (!sprite) continue;
        if (immediately) {
            sprite->setOpacity(0);
        } else {
            sprite->runAction(eng::FadeTo::create(kHideTime, 0));
        }
    }
}

void TileNode::clearEvent(float duration) {
    if (!baseSprite) return;
    baseSprite->runAction(eng::easeIn(eng::FadeTo::create(duration, 0), kClearEaseRate));
}

void TileNode::setStatic() {
    if (!baseSprite) return;
    baseSprite->runAction(ChangeColorBy::create(CHANGE_HSV, kStaticShift, false, kStaticTime));
}

void TileNode::setFrizon() {
    if (baseSprite) {
        baseSprite->setColor(kLitBaseColor);
        // Earlier actions are stopped before the new sequence starts; stopping them afterwards
        // would cancel the sequence as well.
        baseSprite->stopAllActions();
        baseSprite->runAction(eng::Sequence::create({
            ChangeColorBy::create(CHANGE_RGB, kLitFlash, false, 0.0f),
            ChangeColorBy::create(CHANGE_RGB, kLitGlow, false, kLitGlowTime),
        }));
    }
    if (overlaySprite) {
        overlaySprite->stopAllActions();
        overlaySprite->runAction(eng::FadeTo::create(kLitOverlayFadeTime, 0));
    }
}

void TileNode::setWalkStop() {
    if (!baseSprite) return;
    // The two pulses run one after the other, 0.25 s each, so the signal lasts 0.5 s.
    baseSprite->runAction(eng::Sequence::create({
        ChangeColorBy::create(CHANGE_RGB, kWalkStopPulse, true, kWalkStopPulseTime),
        ChangeColorBy::create(CHANGE_RGB, kWalkStopPulse, true, kWalkStopPulseTime),
    }));
}

void TileNode::setSnap(float delay) {
    if (!baseSprite) return;
    // The sequence holds the flash back until the delay is over. Actions already running on the
    // picture are not stopped, unlike in setFrizon().
    baseSprite->runAction(eng::Sequence::create({
        eng::Delay::create(delay),
        ChangeColorBy::create(CHANGE_HSV, kSnapFlash, true, kSnapFlashTime),
    }));
}
