// The board under the player's finger: lifting a group, dragging it no further than the reach
// area, and what a drop does to the pieces: the slide into the slots under them, or the rest and
// the shake where it cannot snap. The board decides when each happens; points are in its space.
#pragma once

#include <optional>
#include <vector>

#include "BoardState.h"

class BoardDrag {
public:
    // The state is the board's own and outlives the drag.
    explicit BoardDrag(BoardState& state);

    // Lifts `group` by a touch at `point`; the group may then move as far as stays inside `reach`.
    void lift(int group, const eng::Vec2& point, const eng::Rect& reach);
    // Moves the lifted group with the touch, but never past the edge of the reach area.
    void follow(const eng::Vec2& point);
    // Ends the drag: the group as it lay before the lift, for the board's history.
    BoardState::DropRecord release();

    // The slot each tile of the group would snap into, by position in allTiles.
    std::vector<std::optional<SlotCoord>> snapSlots(int group) const;
    // Settles every tile of the group in its slot at once and slides the pieces in; the board
    // takes no lift until the slide is over.
    void snapTiles(int group);
    void snapTilesDone() { sliding = false; }
    bool isSliding() const { return sliding; }
    // Gives a group dropped without snapping the drawing order of where it now lies, and shakes it.
    void refuseDrop(int group);
    // A group still shaking from a drop that did not snap stops at once where it rests.
    void settleShake();

private:
    void restTiles(int group);
    // The drawing order (without the base) of the slot row a tile rests over.
    int restingZOrder(const TileNode* tile) const;
    void shakeGroup(int group);

    BoardState& state;
    // Where the touch lifted the group, how far the group has moved since, and the offsets that
    // keep it inside the reach area.
    eng::Vec2 liftTouch;
    eng::Vec2 dragOffset;
    eng::Vec2 dragLow;
    eng::Vec2 dragHigh;
    // A snapped group is sliding into its slots.
    bool sliding = false;
    // A group that could not snap shakes; it ends exactly where it rests.
    std::vector<std::pair<eng::Handle<TileNode>, eng::Vec2>> shaking;
    // The lifted group as it lay before the lift; it becomes a drop of the board's history.
    BoardState::DropRecord liftedFrom;
};
