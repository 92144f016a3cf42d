#include "LayerBase.h"

#include "eng/Actions.h"
#include "eng/Engine.h"
#include "NotificationNames.h"

namespace {

// The slides swing past their end and back; a period this long keeps the swing to one soft
// overshoot instead of the usual rapid wobble.
constexpr float kSlideElasticPeriod = 3.0f;

}  // namespace

std::string LayerBase::removalNotificationFor(int type) {
    switch (type) {
        case LAYER_MESSAGEBOX: return NotificationNames::kRemoveMessagebox;
        case LAYER_GAMEMENU: return NotificationNames::kRemoveGamemenu;
        case LAYER_MAINMENU: return NotificationNames::kRemoveMainmenu;
        case LAYER_PLAY: return NotificationNames::kRemovePlay;
        case LAYER_HUD: return NotificationNames::kRemoveHud;
        case LAYER_LEVEL: return NotificationNames::kRemoveLevel;
        case LAYER_CLEARLEVEL: return NotificationNames::kRemoveClearlevel;
        default: return {};
    }
}

LayerBase::~LayerBase() = default;

eng::Rect LayerBase::visibleRows() {
    constexpr float kUnbounded = 100000.0f;
    const eng::Rect visible = eng::Engine::get().view().getVisibleArea();
    return eng::Rect(-kUnbounded, visible.getMinY(), 2.0f * kUnbounded, visible.size.height);
}

void LayerBase::update(float dt) { (void)dt; }

bool LayerBase::init() {
    if (!eng::Node::init()) return false;
    eng::View& view = eng::Engine::get().view();
    eng::Vec2 origin = view.getVisibleOrigin();
    eng::Size size = view.getVisibleSize();
    visibleRect = eng::Rect(origin.x, origin.y, size.width, size.height);
    return true;
}

void LayerBase::onShowDone() {}

void LayerBase::onHideDone() {
    displayed = false;
    leaving = false;
    std::string name = removalNotificationFor(layerType);
    if (!name.empty()) eng::Engine::get().notifications().post(name);
}

LayerBase::LAYERTYPE LayerBase::getLayerType() const { return layerType; }
void LayerBase::setLayerType(LAYERTYPE type) { layerType = type; }
bool LayerBase::getDisplay() const { return displayed; }
void LayerBase::setDisplay(bool display) { displayed = display; }

// The off-screen coordinates are the visible width and height themselves, not offsets from the
// visible origin.
void LayerBase::showLayerFromLeft(float d) { showLayerFrom({-visibleRect.size.width, visibleRect.origin.y}, d); }
void LayerBase::showLayerFromRight(float d) { showLayerFrom({visibleRect.size.width, visibleRect.origin.y}, d); }
void LayerBase::showLayerFromUp(float d) { showLayerFrom({visibleRect.origin.x, visibleRect.size.height}, d); }
void LayerBase::showLayerFromDown(float d) { showLayerFrom({visibleRect.origin.x, -visibleRect.size.height}, d); }
void LayerBase::hideLayerToLeft(float d) { hideLayerTo({-visibleRect.size.width, visibleRect.origin.y}, d); }
void LayerBase::hideLayerToRight(float d) { hideLayerTo({visibleRect.size.width, visibleRect.origin.y}, d); }
void LayerBase::hideLayerToUp(float d) { hideLayerTo({visibleRect.origin.x, visibleRect.size.height}, d); }
void LayerBase::hideLayerToDown(float d) { hideLayerTo({visibleRect.origin.x, -visibleRect.size.height}, d); }

void LayerBase::showLayerFrom(const eng::Vec2& start, float duration) {
    // A screen already coming in (or in) keeps its slide: a second request would send it back to
    // its start. One sliding out turns back, and its removal never comes.
    if (displayed && !leaving) return;
    if (leaving) stopAction(transition.get());
    setPosition(start);
    transition = eng::Handle<eng::Action>(runAction(eng::Sequence::create({
        eng::elasticOut(eng::MoveTo::create(duration, visibleRect.origin), kSlideElasticPeriod),
        eng::Call::create([this] {
            eng::Handle<LayerBase> keepAlive(this);
            onShowDone();
        }),
    })));
    displayed = true;
    leaving = false;
}

void LayerBase::hideLayerTo(const eng::Vec2& end, float duration) {
    // A screen already sliding out keeps its slide: starting again from the visible origin would
    // make it jump back on screen (a second tap or back press during the slide), and it would
    // report its removal twice.
    if (leaving) return;
    leaving = true;
    // A slide-in still under way stops here, so its end never runs on a screen that is leaving.
    stopAction(transition.get());
    setPosition(visibleRect.origin);
    transition = eng::Handle<eng::Action>(runAction(eng::Sequence::create({
        eng::elasticIn(eng::MoveTo::create(duration, end), kSlideElasticPeriod),
        // The removal handler drops the controller's reference inside onHideDone; this one keeps
        // the screen alive until the call has returned.
        eng::Call::create([this] {
            eng::Handle<LayerBase> keepAlive(this);
            onHideDone();
        }),
    })));
}

eng::Vec2 LayerBase::toLocal(const eng::Touch& touch) const {
    return touch.getLocation() - getPosition();
}

void LayerBase::describe(eng::Describer& out) const {
    eng::Node::describe(out);
    out.field("layerType", static_cast<int>(layerType));
    out.field("displayed", displayed);
}
