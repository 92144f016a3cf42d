/*
 * Keeps one full-frame colour layer and fades its opacity between clear and dimmed. dim() and
 * clear() record the direction before they start a fade; settle() compares that record with the
 * caller's wish, and check() reports a record or a resting opacity that disagrees. The record is
 * kept even while there is no layer.
 */
#include "DimmingOverlay.h"

#include "eng/Actions.h"
#include "eng/Engine.h"

namespace {

constexpr eng::Color4 kOverlayColor{50, 50, 50, 255};
constexpr uint8_t kDimmedOpacity = 150;
constexpr float kFadeSeconds = 0.3f;

}  // namespace

void DimmingOverlay::create(eng::Node& parent, int zOrder) {
    overlay = eng::ColorLayer::create(kOverlayColor);
    if (!overlay) return;
    overlay->setAnchorPoint({0.0f, 0.0f});
    overlay->setOpacity(0);
    fitToFrame();
    parent.addChild(overlay, zOrder);
}

void DimmingOverlay::fitToFrame() {
    if (!overlay) return;
    const eng::Rect frame = eng::Engine::get().view().getFrameArea();
    overlay->setContentSize(frame.size);
    overlay->setPosition(frame.origin);
}

void DimmingOverlay::remove() {
    if (overlay) overlay->removeFromParent(true);
}

void DimmingOverlay::dim() {
    dimmed = true;
    if (!overlay) return;
    // A fade still running would keep pulling the opacity towards its own target.
    overlay->stopAllActions();
    overlay->runAction(eng::FadeTo::create(kFadeSeconds, kDimmedOpacity));
}

void DimmingOverlay::clear() {
    dimmed = false;
    if (!overlay) return;
    overlay->stopAllActions();
    overlay->runAction(eng::FadeTo::create(kFadeSeconds, 0));
}

void DimmingOverlay::settle(bool wanted) {
    // A repeated wish ends here, so a fade under way is not restarted.
    if (wanted == dimmed) return;
    if (wanted) dim();
    else clear();
}

void DimmingOverlay::check(bool wanted, std::vector<std::string>& faults) const {
    if (dimmed != wanted)
        faults.push_back(std::string("the overlay is ") + (dimmed ? "dimming" : "clear") + " while " +
                         (wanted ? "a popup or question is up" : "no popup or question is up"));
    // A fade passes through the values between 0 and 150, so the opacity is judged only at rest.
    if (overlay && overlay->getNumberOfRunningActions() == 0 && overlay->getOpacity() != (dimmed ? kDimmedOpacity : 0))
        faults.push_back("the overlay rests at opacity " + std::to_string(overlay->getOpacity()));
}
