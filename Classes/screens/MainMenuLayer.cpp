/*
 * Builds the title screen out of hidden sprites and plays them in once the screen has arrived.
 * onInitialize() creates title, pillars and glow in that order, since the glow takes its place
 * from the bridge tile. onShowDone() starts the title and the pillars side by side; the end of the
 * left pillar's rise brings in bridge and glow, and the bridge's arrival starts its endless float.
 * Title pieces, pillars and bridge enter through revealNode(), which takes a node's present
 * position as its goal. The bridge's bounding box doubles as the start button, tested at touch
 * down and again at touch up.
 */
#include "MainMenuLayer.h"

#include <algorithm>
#include <vector>

#include "eng/Actions.h"
#include "eng/Engine.h"
#include "eng/Log.h"
#include "eng/Random.h"
#include "NotificationNames.h"

namespace {

constexpr const char* kTitlePicture = "title.png";
constexpr const char* kBasePicture = "tile_main_base.png";
constexpr const char* kBridgePicture = "tile_bridge_orange.png";
constexpr const char* kGlowPicture = "line_glow.png";

// The letter areas of the title picture, as fractions of its width: left edge and width. Some
// neighbours overlap by a hair; the fractions fit the picture as drawn.
struct PieceSpan { float left, width; };
// Pieces are later joined edge to edge, so `left` decides what is cut from the picture, not where
// a piece stands on the screen.
constexpr PieceSpan kTitlePieces[MainMenuLayer::kTitlePieceCount] = {
    {0.0f, 0.142f}, {0.142f, 0.179f}, {0.32f, 0.158f}, {0.476f, 0.11f},
    {0.59f, 0.15f}, {0.74f, 0.152f},  {0.89f, 0.11f},
};
constexpr float kTitleHeightOfHeight = 0.1f;
// On screens taller than 16:9 a tenth of the height would make the title wider than the screen;
// there it is as wide as this share of the width (16:9 and wider screens stay below it).
constexpr float kTitleMaxWidthOfWidth = 0.9f;

// The widths add up to 1.001 rather than 1: overlaps count twice (0.005 in all) and the 0.004 gap
// between the fourth and fifth piece is left out. That sum is the true width of the joined title.
constexpr float titleWidthOfPicture() {
    float sum = 0.0f;
    for (const PieceSpan& piece : kTitlePieces) sum += piece.width;
    return sum;
}

// The letters' scale: a tenth of the screen's height, but never wider than the cap.
float titleScale(const eng::Size& picture, const eng::Size& screen) {
    // Both divisions below need a picture with an area; an empty one keeps its scale.
    if (picture.height <= 0.0f || picture.width <= 0.0f) return 1.0f;
    // A 1000 x 200 picture on a 1080 x 1920 screen gives 192 / 200 = 0.96 by height and 972 / 1001
    // = 0.971 by width, so the height decides. At 1080 x 2400 the height would allow 1.2 and the
    // width cap of 0.971 wins.
    const float byHeight = kTitleHeightOfHeight * screen.height / picture.height;
    const float byWidth = kTitleMaxWidthOfWidth * screen.width / (titleWidthOfPicture() * picture.width);
    return std::min(byHeight, byWidth);
}
constexpr float kTitleBottomOfHeight = 0.7f;
constexpr int kTitleZOrder = 100;

// The pillars: 0.1 W wide, the left one highest, the right one lowest.
constexpr float kPilarWidthOfWidth = 0.1f;
// Counted in pillar widths, not screen widths: 1.5 x 0.1 W puts the outer pillars at 0.35 W and
// 0.65 W, with half a pillar's width free between neighbours.
constexpr float kPilarSpacingOfWidth = 1.5f;
// These three heights are those of the pillars' top edges, because the sprites are anchored at
// their top middle.
constexpr float kCenterPilarYOfHeight = 0.45f;
constexpr float kLeftPilarYOfHeight = 0.5f;
constexpr float kRightPilarYOfHeight = 0.4f;
// The bridge tile hangs a tenth of its own height above the centre pillar.
constexpr float kBridgeLiftOfHeight = 1.1f;
constexpr int kBridgeZOrder = 10;

constexpr float kGlowWidthOfWidth = 0.35f;
constexpr eng::Vec2 kGlowAnchor(0.5f, 0.25f);
constexpr float kGlowDropOfBridgeHeight = 0.8f;
constexpr float kGlowStartAngle = 50.0f;
// From the start angle of 50 the sway goes 100 back to -50 and then returns, so it is symmetric
// about zero and one round takes 40 s.
constexpr float kGlowSwayAngle = 100.0f;
constexpr float kGlowSwaySeconds = 20.0f;
constexpr float kGlowSwayEaseRate = 2.0f;

constexpr float kPieceStepSeconds = 0.3f;
constexpr float kRevealSeconds = 1.0f;
constexpr float kRevealEaseRate = 3.0f;
constexpr float kFirstPilarDelay = 1.0f;
constexpr float kPilarStepSeconds = 0.2f;
constexpr uint8_t kRightPilarOpacity = 195;
constexpr uint8_t kCenterPilarOpacity = 225;
constexpr uint8_t kLeftPilarOpacity = 255;
constexpr float kBridgeFadeSeconds = 1.5f;
constexpr float kFloatOfBridgeHeight = 0.25f;
constexpr float kFloatSeconds = 2.0f;

}  // namespace

eng::Handle<MainMenuLayer> MainMenuLayer::create() { return eng::createObject<MainMenuLayer>(); }

MainMenuLayer::~MainMenuLayer() {
    removeLineGlow();
    removePilarNodes();
    removeTitleNode();
}

bool MainMenuLayer::init() { return LayerBase::init(); }

void MainMenuLayer::onShowDone() {
    LayerBase::onShowDone();
    showTitle();
    showPilar();
}

void MainMenuLayer::onHideDone() { LayerBase::onHideDone(); }

// The content size must be set by now, as the builders take their measures from it. The glow has
// to come after the pillars: without a bridge tile it is not created.
void MainMenuLayer::onInitialize(LAYERTYPE type) {
    setLayerType(type);
    createTitleNode();
    createPilarNodes();
    createLineGlow();
}

// ---- building --------------------------------------------------------------------------------

void MainMenuLayer::createTitleNode() {
    removeTitleNode();
    eng::Engine& engine = eng::Engine::get();
    if (!engine.files().exists(kTitlePicture)) {
        eng::log("Could not find title frame file : %s", kTitlePicture);
        return;
    }
    eng::Handle<eng::Texture> texture = engine.textures().get(kTitlePicture);
    if (!texture) return;  // unreadable: the cache has said why
    const eng::Size picture = texture->getContentSize();
    const eng::Size& size = getContentSize();

    titleContainer = eng::Node::create();
    float width = 0.0f;
    float height = 0.0f;
    eng::Sprite* previous = nullptr;
    for (int i = 0; i < kTitlePieceCount; ++i) {
        const eng::Rect rect(kTitlePieces[i].left * picture.width, 0.0f, kTitlePieces[i].width * picture.width,
                             picture.height);
        eng::Handle<eng::Sprite> piece = eng::Sprite::createWithTexture(texture, rect);
        // A piece that cannot be made leaves its entry null, and the next one joins the last piece
        // that exists, so the title closes up instead of showing a hole.
        if (!piece) continue;
        piece->setAnchorPoint({0.0f, 0.0f});
        // The first piece that exists sets the scale and the height for the whole row.
        if (!previous) {
            piece->setScale(titleScale(picture, size));
            piece->setPosition(0.0f, 0.0f);
            height = piece->getBoundingBox().size.height;
        } else {
            // Taking over the neighbour's scale and starting at its right edge keeps the letters
            // flush at every screen size.
            piece->setScale(previous->getScale());
            const eng::Rect box = previous->getBoundingBox();
            piece->setPosition(box.getMaxX(), previous->getPositionY());
        }
        piece->setVisible(false);
        titleContainer->addChild(piece);
        // Sums the scaled widths, which the container needs below to centre the title.
        width += piece->getBoundingBox().size.width;
        titlePieces[i] = piece;
        previous = piece.get();
    }
    titleContainer->setAnchorPoint({0.0f, 0.0f});
    titleContainer->setContentSize(eng::Size(width, height));
    titleContainer->setPosition((size.width - width) * 0.5f, kTitleBottomOfHeight * size.height);
    addChild(titleContainer, kTitleZOrder);
}

void MainMenuLayer::removeTitleNode() {
    // Entries are tested one by one, because a failed piece leaves a null between valid ones.
    for (auto& piece : titlePieces) {
        if (!piece) continue;
        piece->removeFromParent(true);
        piece.reset();
    }
    if (!titleContainer) return;
    titleContainer->removeFromParent(true);
    titleContainer.reset();
}

void MainMenuLayer::createPilarNodes() {
    removePilarNodes();
    const eng::Size& size = getContentSize();
    const float side = kPilarWidthOfWidth * size.width;
    const eng::Vec2 centre(0.5f * size.width, kCenterPilarYOfHeight * size.height);

    auto makePilar = [](const char* picture) {
        eng::Handle<eng::Sprite> sprite = eng::Sprite::create(picture);
        if (sprite) {
            sprite->setAnchorPoint({0.5f, 1.0f});
            sprite->setVisible(false);
        }
        return sprite;
    };
    auto fitWidth = [side](eng::Sprite& sprite) {
        const float width = sprite.getContentSize().width;
        if (width > 0.0f) sprite.setScale(side / width);
    };

    // The assignment inside the condition stores the sprite and tests it at once; a missing
    // picture leaves this entry null and the remaining pillars are still built.
    if (auto& base = pilarNodes[PILAR_CENTER] = makePilar(kBasePicture)) {
        fitWidth(*base);
        base->setPosition(centre);
        addChild(base, 0);
    }
    if (auto& base = pilarNodes[PILAR_LEFT] = makePilar(kBasePicture)) {
        fitWidth(*base);
        // On a layer 1000 wide `side` is 100, so this pillar stands at 500 - 150 = 350.
        base->setPosition(centre.x - kPilarSpacingOfWidth * side, kLeftPilarYOfHeight * size.height);
        addChild(base, 0);
    }
    if (auto& base = pilarNodes[PILAR_RIGHT] = makePilar(kBasePicture)) {
        fitWidth(*base);
        base->setPosition(centre.x + kPilarSpacingOfWidth * side, kRightPilarYOfHeight * size.height);
        addChild(base, 0);
    }
    if (auto& bridge = pilarNodes[PILAR_BRIDGE] = makePilar(kBridgePicture)) {
        // As wide as the centre pillar; without that picture, fitted to the pillars' width.
        if (pilarNodes[PILAR_CENTER]) bridge->setScale(pilarNodes[PILAR_CENTER]->getScale());
        else fitWidth(*bridge);
        // The bridge is anchored at its top middle, so a top edge 1.1 of its heights above the
        // pillar leaves a gap of 0.1 heights under it.
        bridge->setPosition(centre.x, centre.y + kBridgeLiftOfHeight * bridge->getBoundingBox().size.height);
        addChild(bridge, kBridgeZOrder);
    }
}

void MainMenuLayer::removePilarNodes() {
    for (auto& pilar : pilarNodes) {
        if (!pilar) continue;
        pilar->removeFromParent(true);
        pilar.reset();
    }
}

void MainMenuLayer::createLineGlow() {
    removeLineGlow();
    eng::Sprite* bridge = pilarNodes[PILAR_BRIDGE].get();
    if (!bridge) return;
    lineGlow = eng::Sprite::create(kGlowPicture);
    if (!lineGlow) return;
    const float width = lineGlow->getContentSize().width;
    lineGlow->setAnchorPoint(kGlowAnchor);
    if (width > 0.0f) lineGlow->setScale(kGlowWidthOfWidth * getContentSize().width / width);
    // 0.8 heights below the bridge's top is 0.2 above its bottom edge. The position is read while
    // the bridge still stands at its resting place; once its reveal or float has begun, the value
    // would be off. As a child of the layer, the glow does not float with the bridge.
    lineGlow->setPosition(bridge->getPositionX(),
                          bridge->getPositionY() - kGlowDropOfBridgeHeight * bridge->getBoundingBox().size.height);
    lineGlow->setRotation(kGlowStartAngle);
    lineGlow->setVisible(false);
    // One below the bridge's order of 10, hence behind the bridge but in front of the pillars at
    // 0.
    addChild(lineGlow, bridge->getLocalZOrder() - 1);
    lineGlow->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::easeIn(eng::RotateBy::create(kGlowSwaySeconds, -kGlowSwayAngle), kGlowSwayEaseRate),
        eng::easeIn(eng::RotateBy::create(kGlowSwaySeconds, kGlowSwayAngle), kGlowSwayEaseRate),
    })));
}

void MainMenuLayer::removeLineGlow() {
    if (!lineGlow) return;
    lineGlow->removeFromParent(true);
    lineGlow.reset();
}

// ---- the reveal ------------------------------------------------------------------------------

void MainMenuLayer::revealNode(eng::Sprite* node, const eng::Vec2& offset, float delay, uint8_t opacity,
                               float fadeSeconds, const eng::Handle<eng::Action>& then) {
    // The goal has to be read before the node is displaced. For the same reason a node must be at
    // rest when it is revealed: a second call in mid-move would take the passing position for its
    // home.
    const eng::Vec2 target = node->getPosition();
    // Opacity and position are set before the node turns visible, so it is not seen for a frame at
    // its goal.
    node->setOpacity(0);
    node->setPosition(target + offset);
    node->setVisible(true);
    std::vector<eng::Handle<eng::Action>> steps;
    if (delay > 0.0f) steps.push_back(eng::Delay::create(delay));
    // Fade and move run at the same time and the longer one decides when `then` follows: 1 s for
    // title and pillars, but 1.5 s for the bridge with its slower fade.
    steps.push_back(eng::Together::create({
        eng::FadeTo::create(fadeSeconds, opacity),
        eng::easeOut(eng::MoveTo::create(kRevealSeconds, target), kRevealEaseRate),
    }));
    if (then) steps.push_back(then);
    node->runAction(eng::Sequence::create(std::move(steps)));
}

void MainMenuLayer::showTitle() {
    int existing = 0;
    // The loop below ends on this count, so it must cover existing pieces only; waiting for all
    // seven with one missing would never finish.
    for (const auto& piece : titlePieces) existing += piece ? 1 : 0;
    if (existing == 0) return;

    // Pieces are drawn at random until every one has been started; each starts 0.3 s after the
    // one before it.
    int started = 0;
    int visible = 0;
    // Visible pieces count as started, so a repeated call does not reveal them again.
    for (const auto& piece : titlePieces) visible += piece && piece->isVisible() ? 1 : 0;
    while (visible < existing) {
        eng::Sprite* piece = titlePieces[eng::randomInt(0, kTitlePieceCount - 1)].get();
        // Draws that hit a missing or already started piece are simply repeated. revealNode()
        // makes its node visible at once, so no piece can be chosen twice.
        if (!piece || piece->isVisible()) continue;
        revealNode(piece, {0.0f, piece->getBoundingBox().size.height}, kPieceStepSeconds * static_cast<float>(started), 255,
                   kRevealSeconds, nullptr);
        ++started;
        ++visible;
    }
}

void MainMenuLayer::showPilar() {
    float delay = kFirstPilarDelay;
    // `delay` is captured by reference: each call uses the value reached by then, 1.0 s for the
    // right pillar, 1.2 s for the centre and 1.4 s for the left.
    auto rise = [this, &delay](eng::Sprite* pilar, uint8_t opacity, const eng::Handle<eng::Action>& then) {
        revealNode(pilar, {0.0f, -pilar->getContentSize().height}, delay, opacity, kRevealSeconds, then);
    };
    if (eng::Sprite* right = pilarNodes[PILAR_RIGHT].get()) rise(right, kRightPilarOpacity, nullptr);
    // Raised whether or not the right pillar exists, so a missing picture does not shift the
    // others in time.
    delay += kPilarStepSeconds;
    if (eng::Sprite* centre = pilarNodes[PILAR_CENTER].get()) rise(centre, kCenterPilarOpacity, nullptr);
    delay += kPilarStepSeconds;
    eng::Handle<eng::Action> hang = eng::Call::create([this] { showHangPilar(); });
    if (eng::Sprite* left = pilarNodes[PILAR_LEFT].get()) {
        rise(left, kLeftPilarOpacity, hang);
    } else {
        // Without the left pillar the bridge tile still comes when the left pillar would have risen.
        scheduleOnce([this](float) { showHangPilar(); }, delay + kRevealSeconds, "showHangPilar");
    }
}

void MainMenuLayer::showHangPilar() {
    if (eng::Sprite* bridge = pilarNodes[PILAR_BRIDGE].get()) {
        revealNode(bridge, {0.0f, bridge->getContentSize().height}, 0.0f, 255, kBridgeFadeSeconds,
                   eng::Call::create([this] { showHangPilarDone(); }));
    }
    // Tested apart from the bridge. The fade runs beside the sway that has been going since the
    // glow was created, so the glow does not appear at its start angle.
    if (lineGlow) {
        lineGlow->setOpacity(0);
        lineGlow->setVisible(true);
        lineGlow->runAction(eng::FadeTo::create(kBridgeFadeSeconds, 255));
    }
}

// Runs when the bridge's reveal has ended, so the float starts from its resting place. Up and down
// are equal and opposite moves, which keeps the tile from drifting; it goes up a quarter of its
// height and back in 4 s.
void MainMenuLayer::showHangPilarDone() {
    eng::Sprite* bridge = pilarNodes[PILAR_BRIDGE].get();
    if (!bridge) return;
    const float lift = kFloatOfBridgeHeight * bridge->getBoundingBox().size.height;
    bridge->runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::MoveBy::create(kFloatSeconds, {0.0f, lift}),
        eng::MoveBy::create(kFloatSeconds, {0.0f, -lift}),
    })));
}

// ---- touches ---------------------------------------------------------------------------------

bool MainMenuLayer::isOnStartTile(const eng::Vec2& local) const {
    const eng::Sprite* bridge = pilarNodes[PILAR_BRIDGE].get();
    // The bridge is a direct child, so its box is in the layer's space and the touch must be
    // converted with toLocal() first. The box moves with the float, and with it the area that can
    // be tapped.
    return bridge && bridge->getBoundingBox().containsPoint(local);
}

bool MainMenuLayer::onTouchBegin(const eng::Touch& touch) {
    if (!isOnStartTile(toLocal(touch))) return false;
    touched = true;
    return true;
}

void MainMenuLayer::onTouchEnd(const eng::Touch& touch) {
    // The handler slides this screen out; it must outlive the call.
    eng::Handle<MainMenuLayer> keepAlive(this);
    // Down and up are each checked against where the tile is at that moment, so a finger near the
    // edge can miss at the end although it has not moved.
    const bool start = touched && isOnStartTile(toLocal(touch));
    // Cleared before the callback, so the press is over by the time the notification goes out.
    touched = false;
    if (start) callback_start();
}

// Just a request: the scene controller ignores it unless the title screen is staying, so a second
// tap during the slide-out has no effect.
void MainMenuLayer::callback_start() { eng::Engine::get().notifications().post(NotificationNames::kShowLevellist); }
