// The common base of every screen: its type, whether it is on stage, and the eight slide
// transitions that bring it in from a side of the screen or send it out to one.
//
// A screen never deletes itself. When its hide transition ends it posts the removal notification
// of its type (NotificationNames::kRemovePlay and its siblings) and the scene controller takes it out of the scene.
#pragma once

#include <string>

#include "eng/Action.h"
#include "eng/Input.h"
#include "eng/Node.h"
#include "eng/Sprite.h"
#include "eng/Types.h"
#include "NotificationNames.h"

class LayerBase : public eng::Node {
public:
    // Stored and compared as numbers; the scene controller also records the screen that owns the
    // current touch with them. 8 belongs to no screen.
    enum LAYERTYPE {
        LAYER_NONE = 0,
        LAYER_MESSAGEBOX = 1,
        LAYER_GAMEMENU = 2,
        LAYER_MAINMENU = 3,
        LAYER_PLAY = 4,
        LAYER_HUD = 5,
        LAYER_LEVEL = 6,
        LAYER_CLEARLEVEL = 7,
        LAYER_BACKGROUND = 9,
    };

    // The notification a screen of `type` posts when its hide transition ends; empty for types
    // that post none (LAYER_NONE, LAYER_BACKGROUND and unknown values).
    static std::string removalNotificationFor(int type);
    // What a screen is clipped to: the visible area's height, unbounded across. Above and below a
    // layout fitted into a taller frame lie bands where only the background shows, and a screen
    // sliding in or out, or a corner button parked above the top, stays out of them; across, a
    // screen may reach into the bands beside the layout (the title's glow swings out there).
    static eng::Rect visibleRows();

    ~LayerBase() override;

    // Per-frame hook; empty here. A screen that needs one overrides it and schedules it itself.
    void update(float dt) override;
    // Takes the visible area of the screen; fails only when the node's own set-up fails.
    bool init() override;
    // Called when a show transition has ended. Overrides call this first.
    virtual void onShowDone();
    // Called when a hide transition has ended: clears the display flag and posts the removal
    // notification. Overrides call this first and touch no member afterwards, since the
    // notification's handler may drop the last reference to the screen.
    virtual void onHideDone();
    virtual LAYERTYPE getLayerType() const;
    virtual void setLayerType(LAYERTYPE type);
    virtual bool getDisplay() const;
    virtual void setDisplay(bool display);

    // A show on a screen that is already coming in, or in, changes nothing.
    void showLayerFromLeft(float duration);
    void showLayerFromRight(float duration);
    void showLayerFromUp(float duration);
    void showLayerFromDown(float duration);
    void hideLayerToLeft(float duration);
    void hideLayerToRight(float duration);
    void hideLayerToUp(float duration);
    void hideLayerToDown(float duration);

    // True from the start of a hide transition until it ends (or a new show starts): the screen
    // is on its way out.
    bool isLeaving() const { return leaving; }

    // The visible area in design points, taken when the layer was set up.
    const eng::Rect& getVisibleRect() const { return visibleRect; }
    // A touch location in this layer's own coordinates (the layer's position subtracted).
    eng::Vec2 toLocal(const eng::Touch& touch) const;

    const char* typeName() const override { return "LayerBase"; }
    void describe(eng::Describer& out) const override;

    LayerBase() = default;

private:
    void showLayerFrom(const eng::Vec2& start, float duration);
    void hideLayerTo(const eng::Vec2& end, float duration);

    LAYERTYPE layerType = LAYER_NONE;
    bool displayed = false;
    bool leaving = false;
    eng::Rect visibleRect;
    // The slide under way, or the last one.
    eng::Handle<eng::Action> transition;
};
