/*
 * Keeps a small population of fading star sprites in the upper part of a node. updateStars() picks
 * a random spot, addStarNode() builds the sprite there, and the end of the sprite's own fade calls
 * removeStarNode(), which frees a place for another. updateStars() adds nothing until resize(),
 * directly or through initialize(), has set an area.
 */
#include "RandomStarNode.h"

#include <algorithm>

#include "eng/Actions.h"
#include "eng/Log.h"
#include "eng/Random.h"

namespace {

constexpr const char* kStarPicture = "bg_star.png";
// Stars keep to the upper 60 % of the field.
constexpr float kAreaBottomOfHeight = 0.4f;
// A star is 0.1 of the field's height wide at size factor 1.
constexpr float kStarWidthOfHeight = 0.1f;
constexpr float kMinSizeFactor = 0.5f;
constexpr float kMaxSizeFactor = 1.5f;
// Large stars are fainter.
constexpr float kLargeStarFactor = 0.8f;
constexpr int kSmallStarMinOpacity = 50;
constexpr int kSmallStarMaxOpacity = 100;
constexpr int kLargeStarMinOpacity = 30;
constexpr int kLargeStarMaxOpacity = 60;
constexpr float kMinFadeSeconds = 1.0f;
constexpr float kMaxFadeSeconds = 5.0f;

}  // namespace

eng::Handle<RandomStarNode> RandomStarNode::create() { return eng::createObject<RandomStarNode>(); }

// The fade call-backs hold a bare `this`, so the stars have to leave together with the node.
RandomStarNode::~RandomStarNode() { clearStarNodes(); }

bool RandomStarNode::init() { return eng::Node::init(); }

void RandomStarNode::initialize() {
    stars.clear();
    resize(getContentSize());
}

void RandomStarNode::resize(const eng::Size& size) {
    setContentSize(size);
    const float bottom = kAreaBottomOfHeight * size.height;
    // For a field 1000 high the area starts at 400 and is 600 high.
    area = eng::Rect(0.0f, bottom, size.width, size.height - bottom);
}

void RandomStarNode::updateStars(float dt) {
    (void)dt;
    // The cap is tested only here; a direct call of addStarNode() is not held to it.
    if (stars.size() >= kMaxStars) return;
    // The missing-picture flag is never cleared, so one failed load ends the attempts made from
    // here.
    if (area.isZero() || starPictureMissing) return;
    const float x = eng::randomReal(0.0f, area.size.width);
    const float y = eng::randomReal(0.0f, area.size.height);
    addStarNode({x, y});
}

void RandomStarNode::addStarNode(const eng::Vec2& point) {
    const eng::Vec2 position = area.origin + point;
    const float sizeFactor = eng::randomReal(kMinSizeFactor, kMaxSizeFactor);
    // A factor of 1.2 draws from 30 to 60 and one of 0.6 from 50 to 100; exactly 0.8 still counts
    // as small.
    const int opacity = sizeFactor > kLargeStarFactor ? eng::randomInt(kLargeStarMinOpacity, kLargeStarMaxOpacity)
                                                      : eng::randomInt(kSmallStarMinOpacity, kSmallStarMaxOpacity);
    eng::Handle<eng::Sprite> star = eng::Sprite::create(kStarPicture);
    if (!star) {
        if (!starPictureMissing) eng::log("The star field stays empty without %s", kStarPicture);
        starPictureMissing = true;
        return;
    }
    star->setAnchorPoint({0.5f, 0.5f});
    const float pictureWidth = star->getContentSize().width;
    // Guards the division. With a field 1000 high, a factor of 1.5 and a picture 300 wide the
    // scale is 0.5, which makes the star 150 wide.
    if (pictureWidth > 0.0f)
        star->setScale(kStarWidthOfHeight * getContentSize().height * sizeFactor / pictureWidth);
    star->setPosition(position);
    star->setOpacity(static_cast<uint8_t>(opacity));
    star->setRotation(eng::randomReal(0.0f, 360.0f));
    addChild(star);
    stars.push_back(star);

    // The call-back gets a bare pointer, because a handle inside the star's own action would make
    // the star keep itself alive.
    eng::Sprite* raw = star.get();
    star->runAction(eng::Sequence::create({
        eng::FadeTo::create(eng::randomReal(kMinFadeSeconds, kMaxFadeSeconds), 0),
        eng::Call::create([this, raw] { removeStarNode(raw); }),
    }));
}

void RandomStarNode::removeStarNode(eng::Sprite* star) {
    if (!star) return;
    // The star's own call-back may be what removes it.
    eng::Handle<eng::Sprite> keepAlive(star);
    auto found = std::find(stars.begin(), stars.end(), star);
    // clearStarNodes() relies on this erase: its loop takes the last star until the list is empty.
    if (found != stars.end()) stars.erase(found);
    star->removeFromParent(true);
}

void RandomStarNode::clearStarNodes() {
    while (!stars.empty()) removeStarNode(stars.back().get());
    stars.clear();
}
