#include "ScreenSlot.h"

#include <algorithm>
#include <array>

#include "MainScene.h"

namespace {

// Drawing order; equal values keep the order in which the screens were added. The corner buttons
// draw at 5 and the dimming at 10, between the main screens and the popups.
constexpr int kScreenZOrder = 0;
constexpr int kClearLevelZOrder = 20;
constexpr int kPopupZOrder = 40;

using Touches = ScreenSlot::Touches;

template <class Layer, Layer* (MainScene::*Get)() const, void (MainScene::*Remove)(const eng::NoteObject&)>
constexpr ScreenSlot row(LayerBase::LAYERTYPE type, const char* name, int zOrder, int touchPriority,
                         Touches touches, void (*back)(MainScene&)) {
    ScreenSlot slot{
        type,
        name,
        zOrder,
        touchPriority,
        touches,
        back,
        [](const MainScene& scene) -> LayerBase* { return (scene.*Get)(); },
        [](MainScene& scene) { (scene.*Remove)({}); },
        [](LayerBase& layer, const eng::Touch& touch) { return static_cast<Layer&>(layer).onTouchBegin(touch); },
        nullptr,
        [](LayerBase& layer, const eng::Touch& touch) { static_cast<Layer&>(layer).onTouchEnd(touch); },
    };
    if constexpr (requires(Layer& layer, const eng::Touch& touch) { layer.onTouchMove(touch); })
        slot.touchMove = [](LayerBase& layer, const eng::Touch& touch) { static_cast<Layer&>(layer).onTouchMove(touch); };
    return slot;
}

void closeMessageBox(MainScene& scene) { scene.onCloseMessageBox(); }
void hideMenu(MainScene& scene) { scene.onHideMenu(); }
void exitToLevel(MainScene& scene) { scene.onExitToLevelCallback(); }
void exitToMain(MainScene& scene) { scene.onExitToMainCallback(); }
void askToLeaveLevel(MainScene& scene) { scene.onShowExitMessage(); }

// A question or the options panel keeps every touch from the screens below until it is gone. The
// level-clear popup, the level selection and the board take touches only while they stay: one on
// its way out has already started a level, or must not be cleared any more.
constexpr std::array kSlots{
    row<MessageBoxLayer, &MainScene::getMessageBoxLayer, &MainScene::onRemoveMessageBoxLayer>(
        LayerBase::LAYER_MESSAGEBOX, "message box", kPopupZOrder, 10, Touches::Modal, closeMessageBox),
    row<GameMenuLayer, &MainScene::getGameMenuLayer, &MainScene::onRemoveGameMenuLayer>(
        LayerBase::LAYER_GAMEMENU, "options panel", kPopupZOrder, 20, Touches::Modal, hideMenu),
    row<HudLayer, &MainScene::getHudLayer, &MainScene::onRemoveHudLayer>(
        LayerBase::LAYER_HUD, "HUD", kScreenZOrder, 30, Touches::Always, nullptr),
    row<ClearLevelLayer, &MainScene::getClearLevelLayer, &MainScene::onRemoveClearLevelLayer>(
        LayerBase::LAYER_CLEARLEVEL, "level-clear popup", kClearLevelZOrder, 40, Touches::WhileStaying,
        exitToLevel),
    row<LevelLayer, &MainScene::getLevelLayer, &MainScene::onRemoveLevelLayer>(
        LayerBase::LAYER_LEVEL, "level selection", kScreenZOrder, 60, Touches::WhileStaying, exitToMain),
    row<PlayLayer, &MainScene::getPlayLayer, &MainScene::onRemovePlayLayer>(
        LayerBase::LAYER_PLAY, "play layer", kScreenZOrder, 70, Touches::WhileStaying, askToLeaveLevel),
    row<MainMenuLayer, &MainScene::getMainMenuLayer, &MainScene::onRemoveMainMenuLayer>(
        LayerBase::LAYER_MAINMENU, "title", kScreenZOrder, 80, Touches::WhileStaying, nullptr),
};

// Plain iterator algorithms: the browser build's standard library has no std::ranges ones.
constexpr bool inTouchPriorityOrder() {
    return std::is_sorted(kSlots.begin(), kSlots.end(), [](const ScreenSlot& a, const ScreenSlot& b) {
        return a.touchPriority < b.touchPriority;
    });
}
static_assert(inTouchPriorityOrder(), "rows go in touch-priority order");

}  // namespace

std::span<const ScreenSlot> screenSlots() { return kSlots; }

const ScreenSlot* findScreenSlot(int type) {
    auto found = std::find_if(kSlots.begin(), kSlots.end(), [type](const ScreenSlot& slot) { return slot.type == type; });
    return found == kSlots.end() ? nullptr : &*found;
}
