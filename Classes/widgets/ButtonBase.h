// The base of the button widgets. A widget only draws itself and gives feedback; the screen that
// owns it hit-tests it, calls select() when a finger goes down on it and unselect() when the
// finger is lifted, and runs the button's action itself.
#pragma once

#include "eng/Node.h"

class ButtonBase : public eng::Node {
public:
    static eng::Handle<ButtonBase> create();

    ~ButtonBase() override;
    bool init() override;
    // Plays the button click (silent when sound effects are off). Overrides call this first.
    virtual void select();
    // Does nothing here. Overrides call this first.
    virtual void unselect();

    const char* typeName() const override { return "ButtonBase"; }

    ButtonBase() = default;
};
