// The scene controller's two corner buttons: menu at the top right, back at the top left. A hidden
// button waits above the screen, where no touch reaches it. The controller decides where each
// should be; this moves them there and remembers where each was last sent.
#pragma once

#include <string>
#include <vector>

#include "IconButtonNode.h"
#include "MenuButtonNode.h"
#include "eng/Node.h"

class CornerButtons {
public:
    struct Wanted { bool menu; bool back; };

    // The height of the band at the top of a screen of `screenHeight` that the shown buttons
    // take, so that what must not lie under them can keep below it.
    static float bandHeight(float screenHeight);
    // The side of a corner button on a screen of `screenHeight`, and how far its centre stands in
    // from the two edges of its corner; the HUD's help controls take the same in the bottom corners.
    static float sideFor(float screenHeight);
    static float centreInsetFor(float screenHeight);
    // Builds both on `parent` for the visible area, at `zOrder`; the back button starts hidden.
    void create(eng::Node& parent, int zOrder);
    // Takes both out of the scene; create() builds them again.
    void remove();

    void showMenuButton();
    void hideMenuButton();
    void showBackButton();
    // `immediately` places the button above the screen at once instead of moving it there.
    void hideBackButton(bool immediately);
    // Sends each button where wanted; one already on its way keeps its move.
    void settle(Wanted wanted);

    // A button on its way off the screen is still within reach for a moment, but no longer stands
    // for anything the screen offers: only a shown button is hit.
    bool menuButtonHit(eng::Vec2 location) const { return menu && menuShown && contains(menu.get(), location); }
    bool backButtonHit(eng::Vec2 location) const { return back && backShown && contains(back.get(), location); }
    // Where a touch ends, shown or not.
    bool menuButtonUnder(eng::Vec2 location) const { return menu && contains(menu.get(), location); }
    bool backButtonUnder(eng::Vec2 location) const { return back && contains(back.get(), location); }
    // Both buttons back to their idle look.
    void unselect();

    // One line per button sent elsewhere than wanted, or resting off its place.
    void check(Wanted wanted, std::vector<std::string>& faults) const;

    MenuButtonNode* menuButton() const { return menu.get(); }
    IconButtonNode* backButton() const { return back.get(); }

private:
    static bool contains(const eng::Node* button, eng::Vec2 location) {
        return button->getBoundingBox().containsPoint(location);
    }

    eng::Handle<MenuButtonNode> menu;
    eng::Handle<IconButtonNode> back;
    bool menuShown = true;
    bool backShown = false;
};
