#include "BackGroundLayer.h"

#include <algorithm>

#include "eng/Actions.h"
#include "eng/Engine.h"
#include "eng/Log.h"

namespace {

constexpr float kCrossFadeSeconds = 3.0f;
constexpr int kStarFieldZOrder = 1000;
// From a step to its picture coming in: the picture decodes on a worker meanwhile, so the frame
// that shows it never waits, and it need not be held beside the shown one ahead of the step.
constexpr float kDecodeLeadSeconds = 0.25f;
constexpr const char* kNextPictureKey = "next_background_";

}  // namespace

eng::Handle<BackGroundLayer> BackGroundLayer::create() { return eng::createObject<BackGroundLayer>(); }

BackGroundLayer::~BackGroundLayer() {
    removeStarNode();
    basePictures.clear();
}

bool BackGroundLayer::init() {
    if (!LayerBase::init()) return false;
    scheduleUpdate();
    return true;
}

void BackGroundLayer::update(float dt) {
    if (starNode) starNode->updateStars(dt);
}

void BackGroundLayer::onShowDone() { LayerBase::onShowDone(); }
void BackGroundLayer::onHideDone() { LayerBase::onHideDone(); }

void BackGroundLayer::onInitialize(LAYERTYPE type) {
    setLayerType(type);
    basePictures.clear();
    createBaseNode(currentIndex);
    createStarNode();
}

float BackGroundLayer::coverScale(const eng::Size& picture, const eng::Size& screen) {
    if (picture.width <= 0.0f || picture.height <= 0.0f) return 1.0f;
    // The picture fills the screen's height; on a screen wider than the picture's aspect (a
    // tablet, a landscape window) it fills the width too, so no bare bands show at the sides.
    return std::max(screen.height / picture.height, screen.width / picture.width);
}

std::string BackGroundLayer::pictureName(int index) { return "bg_" + std::to_string(index + 1) + ".jpg"; }

void BackGroundLayer::createBaseNode(int index) {
    const std::string name = pictureName(index);
    if (!eng::Engine::get().files().exists(name)) {
        eng::log("could not found background file : %s", name.c_str());
        return;
    }
    eng::Handle<eng::Sprite> picture = eng::Sprite::create(name);
    if (!picture) return;  // unreadable: the cache has said why
    picture->setAnchorPoint({0.5f, 0.5f});
    placePicture(*picture);
    picture->setOpacity(0);
    addChild(picture);
    basePictures.push_back(picture);

    // The first picture is there at once; every later one fades in over the ones before.
    if (basePictures.size() == 1) picture->setOpacity(255);
    else showBase();
}

void BackGroundLayer::placePicture(eng::Sprite& picture) const {
    const eng::Size& size = getContentSize();
    picture.setScale(coverScale(picture.getContentSize(), size));
    picture.setPosition(size.width * 0.5f, size.height * 0.5f);
}

void BackGroundLayer::fitToFrame(const eng::Rect& area) {
    setAnchorPoint({0.0f, 0.0f});
    setPosition(area.origin);
    setContentSize(area.size);
    for (const auto& picture : basePictures) placePicture(*picture);
    if (starNode) starNode->resize(area.size);
}

void BackGroundLayer::createStarNode() {
    removeStarNode();
    starNode = RandomStarNode::create();
    if (!starNode) return;
    starNode->setAnchorPoint({0.0f, 0.0f});
    starNode->setContentSize(getContentSize());
    starNode->setPosition(0.0f, 0.0f);
    starNode->initialize();
    addChild(starNode, kStarFieldZOrder);
}

void BackGroundLayer::removeStarNode() {
    if (!starNode) return;
    starNode->removeFromParent(true);
    starNode.reset();
}

void BackGroundLayer::updateBackground() {
    currentIndex = (currentIndex + 1) % kPictureCount;
    const int index = currentIndex;
    const std::string name = pictureName(index);
    if (eng::Engine::get().files().exists(name)) eng::Engine::get().textures().prefetch(name);
    scheduleOnce([this, index](float) { createBaseNode(index); }, kDecodeLeadSeconds,
                 kNextPictureKey + std::to_string(index));
}

void BackGroundLayer::showBase() {
    if (basePictures.empty()) return;
    eng::Sprite* newest = basePictures.back().get();
    newest->runAction(eng::Sequence::create({
        eng::FadeTo::create(kCrossFadeSeconds, 255),
        eng::Call::create([this, newest] { showBaseDone(newest); }),
    }));
}

void BackGroundLayer::showBaseDone(eng::Sprite* picture) {
    // Only pictures under this one go; a later fade still running keeps its own.
    if (std::find(basePictures.begin(), basePictures.end(), picture) == basePictures.end()) return;
    eng::TextureCache& textures = eng::Engine::get().textures();
    while (!basePictures.empty() && basePictures.front() != picture) {
        eng::Handle<eng::Sprite> oldest = basePictures.front();
        if (oldest->getTexture()) textures.remove(oldest->getTexture()->getPath());
        basePictures.erase(basePictures.begin());
        oldest->removeFromParent(true);
    }
}
