// The base of the button widgets. A widget only draws itself and gives feedback; the screen that
// owns it hit-tests it, calls select() when a finger goes down on it and unselect() when the
// finger is lifted, and runs the button's action itself.
#pragma once

#include <string>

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

    // What the button is for, as scripts and tests look for it in the dump ("undo", "hint"); empty
    // for the buttons the screens know by their type.
    void setRole(std::string value) { role = std::move(value); }
    const std::string& getRole() const { return role; }

    const char* typeName() const override { return "ButtonBase"; }
    void describe(eng::Describer& out) const override;

    ButtonBase() = default;

private:
    std::string role;
};
