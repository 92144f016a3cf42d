// The scene controller's touch dispatch and back key, both driven by the screen table.
#include "MainScene.h"

#include "ScreenSlot.h"

bool MainScene::onTouchBegan(const eng::Touch& touch) {
    bool cornersAsked = false;
    for (const ScreenSlot& slot : screenSlots()) {
        if (!cornersAsked && slot.touchPriority > kCornerButtonsTouchPriority) {
            cornersAsked = true;
            if (pressCornerButton(touch.getLocation())) return true;
        }
        eng::Handle<LayerBase> screen(slot.screenOf(*this));
        if (!screen) continue;
        // While a popup slides out its buttons no longer answer, so a quick second tap repeats
        // nothing.
        const bool offered = slot.touches == ScreenSlot::Touches::Always || !screen->isLeaving();
        if (offered && slot.touchBegin(*screen, touch)) {
            touchOwner = slot.type;
            return true;
        }
        if (slot.touches == ScreenSlot::Touches::Modal && screen->getDisplay()) return false;
    }
    return true;
}

bool MainScene::pressCornerButton(eng::Vec2 location) {
    if (cornerButtons.menuButtonHit(location)) {
        touchOwner = TOUCH_MENU_BUTTON;
        cornerButtons.menuButton()->select();
        return true;
    }
    if (cornerButtons.backButtonHit(location)) {
        touchOwner = TOUCH_EXIT_BUTTON;
        cornerButtons.backButton()->select();
        return true;
    }
    return false;
}

void MainScene::onTouchMoved(const eng::Touch& touch) {
    const ScreenSlot* slot = findScreenSlot(touchOwner);
    if (!slot || !slot->touchMove) return;
    if (eng::Handle<LayerBase> screen{slot->screenOf(*this)}) slot->touchMove(*screen, touch);
}

void MainScene::onTouchEnded(const eng::Touch& touch) {
    cornerButtons.unselect();

    eng::Vec2 location = touch.getLocation();
    const int owner = touchOwner;
    if (const ScreenSlot* slot = findScreenSlot(owner)) {
        // The screen is held for the call: its handlers may take it out of its slot.
        if (eng::Handle<LayerBase> screen{slot->screenOf(*this)}) slot->touchEnd(*screen, touch);
    } else if (owner == TOUCH_MENU_BUTTON) {
        if (cornerButtons.menuButtonUnder(location)) onShowMenu();
    } else if (owner == TOUCH_EXIT_BUTTON) {
        if (cornerButtons.backButtonUnder(location)) onExitGame();
    }
    touchOwner = 0;
}

// The back key answers for the screens that stay: a second quick press while one screen slides
// out and the next slides in steps back from the incoming one.
void MainScene::onKeyReleased(eng::Key key) {
    if (key != eng::Key::Back) return;
    if (!stepBack(true)) onShowQuitMessage();
}

bool MainScene::stepBack(bool fromPopups) {
    for (const ScreenSlot& slot : screenSlots()) {
        if (!slot.back || !isStaying(slot.screenOf(*this))) continue;
        if (slot.touches == ScreenSlot::Touches::Modal && !fromPopups) continue;
        slot.back(*this);
        return true;
    }
    return false;
}
