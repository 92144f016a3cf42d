// The board under the player's finger: which piece a touch lifts, how far its group may be
// dragged, and whether and where it snaps when it is dropped.
#pragma once

#include <optional>
#include <vector>

#include "BoardState.h"

class GroundNode;

class BoardDrag {
public:
    // Both are the board's own and outlive the drag.
    BoardDrag(GroundNode& board, BoardState& state);

    // Touches come in the board's parent's coordinates. True when a group was picked up; only
    // then are move and end forwarded.
    bool touchBegin(const eng::Vec2& point);
    // The movable piece a touch at a point of the board's space lifts: of those whose hit shape
    // holds the point, the one drawn in front (pieces with a picture before those without).
    TileNode* getTouchedTile(const eng::Vec2& point) const;
    // Moves the lifted group with the touch, but never past the edge of the board's part that is
    // on the screen.
    void touchMove(const eng::Vec2& point);
    // Drops the group: it snaps when a free slot lies under every tile, else it rests where it is.
    void touchEnd(const eng::Vec2& point);
    bool isPossibleSnap(int group) const;
    void snapTiles(int group);
    void snapTilesDone();

    int getPickedGroup() const { return pickedGroup; }
    // A group still shaking from a drop that did not snap stops at once where it rests.
    void settleShake();

private:
    // A point of the parent's space in the board's space.
    eng::Vec2 toBoardSpace(const eng::Vec2& parentPoint) const;
    // The slot each tile of the dragged group would snap into, by position in allTiles.
    std::vector<std::optional<SlotCoord>> snapSlots(int group) const;
    // Gives a group dropped without snapping the drawing order of where it now lies.
    void restTiles(int group);
    // The drawing order (without the base) of the slot row a tile rests over.
    int restingZOrder(const TileNode* tile) const;

    GroundNode& board;
    BoardState& state;
    eng::Vec2 lastTouch;
    int pickedGroup = 0;
    // Where the touch lifted the group, how far the group has moved since, and the offsets that
    // keep it inside the reach area.
    eng::Vec2 liftTouch;
    eng::Vec2 dragOffset;
    eng::Vec2 dragLow;
    eng::Vec2 dragHigh;
    // Shakes a group that could not snap; it ends exactly where it rests.
    void shakeGroup(int group);
    std::vector<std::pair<eng::Handle<TileNode>, eng::Vec2>> shaking;
    // The lifted group as it lay before the lift; it becomes a drop of the board's history.
    BoardState::DropRecord liftedFrom;
};
