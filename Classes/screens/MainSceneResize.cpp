// The scene controller's answer to a new frame size: the screens are built again for it once the
// game is at rest.
#include "MainScene.h"

#include "eng/Engine.h"

namespace {

// A window being dragged resizes the frame many times; the screens are built again once it rests.
constexpr float kResizeRestSeconds = 0.25f;

}  // namespace

// The only per-frame work: a layout that waits for a new frame size.
void MainScene::update(float dt) {
    if (!layoutPending) return;
    secondsSinceResize += dt;
    if (secondsSinceResize >= kResizeRestSeconds && isAtRest()) layOutAgain();
}

// Until then the view keeps the old layout fitted into the new frame, so a board in play keeps
// every tile where the player left it.
void MainScene::onFrameResized(const eng::NoteObject&) {
    layoutPending = true;
    secondsSinceResize = 0.0f;
}

bool MainScene::isAtRest() const {
    if (playLayer || hudLayer || clearLevelLayer || messageBoxLayer || gameMenuLayer) return false;
    if (bool(mainMenuLayer) == bool(levelLayer)) return false;
    const LayerBase* screen = mainMenuLayer ? static_cast<const LayerBase*>(mainMenuLayer.get())
                                            : static_cast<const LayerBase*>(levelLayer.get());
    return screen->getDisplay() && !screen->isLeaving() && touchOwner == 0;
}

void MainScene::layOutAgain() {
    layoutPending = false;
    eng::Engine::get().view().adoptFrameLayout();
    const bool onLevelList = bool(levelLayer);
    if (backGroundLayer) backGroundLayer->removeFromParent(true);
    dimming.remove();
    cornerButtons.remove();
    onRemoveMainMenuLayer();
    onRemoveLevelLayer();
    onCreateBackground();
    onCreateOverlay();
    if (onLevelList) {
        onCreateLevelLayer();
        if (levelLayer) levelLayer->showLayerFromDown(0.0f);
    } else {
        onCreateMainMenuLayer();
        if (mainMenuLayer) mainMenuLayer->showLayerFromLeft(0.0f);
    }
    onCreateMenuButton();
    if (onLevelList) onShowExitButton();
}
