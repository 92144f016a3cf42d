/*
 * Places a menu button and a back button in the top corners of the visible screen and slides them
 * in from above the top edge or out over it. Two flags hold where each button was last sent, not
 * where it stands. settle compares a screen's wishes with those flags and starts only the slides
 * that are needed, while check reports a flag or a resting position that disagrees.
 */
#include "CornerButtons.h"

#include "LayerBase.h"

#include "eng/Actions.h"
#include "eng/Engine.h"

namespace {

// In parts of the visible height.
constexpr float kCornerSideOfHeight = 0.07f;
constexpr float kMenuButtonOfSide = 0.95f;
constexpr float kCornerInset = 0.8f;
constexpr float kCornerHiddenLift = 0.5f;
constexpr float kCornerMoveSeconds = 0.3f;
constexpr float kCornerEaseRate = 3.0f;
// How far a resting button may stand off its place, in points.
constexpr float kRestTolerance = 0.01f;

float screenTop() {
    eng::View& view = eng::Engine::get().view();
    return view.getVisibleOrigin().y + view.getVisibleSize().height;
}

float shownY(const eng::Node* button) { return screenTop() - kCornerInset * button->getContentSize().height; }
// Half a height above the top puts the lower edge exactly on it: 70 high and a top of 1000 give a
// centre at 1035. A smaller lift would leave a strip in view.
float hiddenY(const eng::Node* button) { return screenTop() + kCornerHiddenLift * button->getContentSize().height; }

void moveTo(eng::Node* button, float y, bool easeOutCurve) {
    // A slide still running is dropped first, so two moves never pull at the same button; the new
    // one starts from wherever the button is.
    button->stopAllActions();
    auto move = eng::MoveTo::create(kCornerMoveSeconds, {button->getPositionX(), y});
    if (easeOutCurve) button->runAction(eng::easeOut(move, kCornerEaseRate));
    else button->runAction(eng::easeIn(move, kCornerEaseRate));
}

const char* side(bool shown) { return shown ? "on screen" : "away"; }

void checkButton(const eng::Node* button, const char* name, bool shown, bool wanted,
                 std::vector<std::string>& faults) {
    // Tested before the null check, so a flag that differs is reported even for a button that was
    // never made.
    if (shown != wanted)
        faults.push_back(std::string("the ") + name + " is going " + side(shown) + ", the screen wants it " +
                         side(wanted));
    if (!button || button->getNumberOfRunningActions() > 0) return;
    // At rest a shown button lies wholly on the screen, a hidden one wholly above it.
    const float top = screenTop();
    const eng::Rect box = button->getBoundingBox();
    // A hidden button's lower edge lies right on the screen top, so without the tolerance float
    // rounding alone could count as a fault.
    const bool placed = shown ? box.getMaxY() <= top + kRestTolerance : box.getMinY() >= top - kRestTolerance;
    if (!placed)
        faults.push_back(std::string("the ") + name + " rests at y " + std::to_string(button->getPositionY()) +
                         ", not " + side(shown));
}

}  // namespace

float CornerButtons::sideFor(float screenHeight) { return kCornerSideOfHeight * screenHeight; }

float CornerButtons::centreInsetFor(float screenHeight) { return kCornerInset * sideFor(screenHeight); }

// For a height of 1000 the side is 70 and the band 91: 56 down to the centre and 35 more to the
// lower edge.
float CornerButtons::bandHeight(float screenHeight) {
    // A shown button's centre stands kCornerInset sides below the top; its box reaches half a side
    // further down.
    return (kCornerInset + 0.5f) * kCornerSideOfHeight * screenHeight;
}

void CornerButtons::create(eng::Node& parent, int zOrder) {
    eng::View& view = eng::Engine::get().view();
    eng::Vec2 origin = view.getVisibleOrigin();
    eng::Size size = view.getVisibleSize();
    float side = kCornerSideOfHeight * size.height;
    float y = origin.y + size.height - kCornerInset * side;

    menu = MenuButtonNode::create();
    if (menu) {
        menu->setAnchorPoint({0.5f, 0.5f});
        menu->setContentSize(eng::Size(kMenuButtonOfSide * side, kMenuButtonOfSide * side));
        menu->setPosition(origin.x + size.width - kCornerInset * side, y);
        menu->initialize();
        menu->setClipArea(LayerBase::visibleRows());
        parent.addChild(menu, zOrder);
    }

    back = IconButtonNode::create();
    if (back) {
        back->setAnchorPoint({0.5f, 0.5f});
        back->setContentSize(eng::Size(side, side));
        back->setPosition(origin.x + kCornerInset * side, y);
        back->initialize(IconButtonNode::ICON_LEVEL_PREV, true);
        back->setClipArea(LayerBase::visibleRows());
        parent.addChild(back, zOrder);
        // Starts above the screen without a slide. The content size must be set by now, since the
        // hidden height is worked out from it.
        hideBackButton(true);
    }
}

void CornerButtons::remove() {
    if (menu) menu->removeFromParent(true);
    if (back) back->removeFromParent(true);
}

void CornerButtons::showMenuButton() {
    menuShown = true;
    if (menu) moveTo(menu.get(), shownY(menu.get()), true);
}

void CornerButtons::hideMenuButton() {
    menuShown = false;
    if (menu) moveTo(menu.get(), hiddenY(menu.get()), false);
}

void CornerButtons::showBackButton() {
    backShown = true;
    if (back) moveTo(back.get(), shownY(back.get()), true);
}

void CornerButtons::hideBackButton(bool immediately) {
    backShown = false;
    if (!back) return;
    if (immediately) {
        back->stopAllActions();
        back->setPositionY(hiddenY(back.get()));
        return;
    }
    // Leaves with the ease-out curve, unlike the menu button.
    moveTo(back.get(), hiddenY(back.get()), true);
}

// Calling this again with the same wishes leaves a running slide alone, because the flags change
// when a slide starts, not when it ends.
void CornerButtons::settle(Wanted wanted) {
    if (wanted.menu != menuShown) {
        if (wanted.menu) showMenuButton();
        else hideMenuButton();
    }
    if (wanted.back != backShown) {
        if (wanted.back) showBackButton();
        else hideBackButton(false);
    }
}

void CornerButtons::unselect() {
    if (menu) menu->unselect();
    if (back) back->unselect();
}

void CornerButtons::check(Wanted wanted, std::vector<std::string>& faults) const {
    checkButton(menu.get(), "menu button", menuShown, wanted.menu, faults);
    checkButton(back.get(), "back button", backShown, wanted.back, faults);
}
