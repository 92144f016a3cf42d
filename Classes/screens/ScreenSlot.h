// The screens the scene controller makes and removes, one row each: the slot that holds it, where
// it draws, in which turn it is offered a touch and what the back key does while it stays. A new
// screen is a new row here and a slot with its creation and removal methods in MainScene; the
// touch dispatch, the back key and the removal notices follow from the row.
#pragma once

#include <span>

#include "LayerBase.h"
#include "eng/Input.h"

class MainScene;

struct ScreenSlot {
    // When a screen is offered a touch.
    enum class Touches {
        // While it stays; while it is on stage at all it keeps every touch from the rows below.
        Modal,
        // Whenever it exists, even while sliding out.
        Always,
        // While it stays: a screen sliding out has been left.
        WhileStaying,
    };

    LayerBase::LAYERTYPE type;
    // As the consistency check names it.
    const char* name;
    int zOrder;
    // Lower is asked first; the corner buttons are asked at kCornerButtonsTouchPriority.
    int touchPriority;
    Touches touches;
    // What the back key does while the screen stays; null: it passes to the next row. Rows that
    // are not modal also say where the back button and the popup's home button lead.
    void (*back)(MainScene&);

    LayerBase* (*screenOf)(const MainScene&);
    void (*remove)(MainScene&);
    bool (*touchBegin)(LayerBase&, const eng::Touch&);
    // Null for a screen that ignores moves.
    void (*touchMove)(LayerBase&, const eng::Touch&);
    void (*touchEnd)(LayerBase&, const eng::Touch&);
};

// Between the popups and the screens beneath them: a corner button is reached over a main screen,
// never through a popup.
constexpr int kCornerButtonsTouchPriority = 50;

// Every row, in touch-priority order.
std::span<const ScreenSlot> screenSlots();
// The row of a screen type; null for types without one (the background, none, unknown values).
const ScreenSlot* findScreenSlot(int type);
