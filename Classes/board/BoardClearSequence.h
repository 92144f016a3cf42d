// The moves of the level clear: the actor that pops up on the end point, its jumps along the
// path and its hops on arrival, and the fly-out of every piece. Each move is made from what it is
// given; the board runs them and says what follows each.
#pragma once

#include "ActorNode.h"
#include "TileNode.h"
#include "eng/Action.h"

class BoardClearSequence {
public:
    // The actor on the end point, of the player's chosen kind, facing down, at scale 0 until it
    // pops up; not yet on the board.
    static eng::Handle<ActorNode> makeActor(const TileNode& endPoint, const eng::Size& tileSize);
    // Grows the actor while it jumps once on the spot.
    static eng::Handle<eng::Action> popUp(const ActorNode& actor, float jumpHeight);
    // One jump of the walk, onto `place`.
    static eng::Handle<eng::Action> jumpTo(const eng::Vec2& place, float jumpHeight);
    // The hops on the last tile of the walk.
    static eng::Handle<eng::Action> arrivalHops(const eng::Vec2& place, float jumpHeight);

    // A node's flight up and off the screen, which takes `duration`.
    struct FlyOut {
        eng::Handle<eng::Action> move;
        float duration = 0.0f;
    };
    static FlyOut flyOut(const eng::Node& node, float visibleHeight);

    // Points off the path fade out over this long once the clear starts.
    static constexpr float kOffPathFadeTime = 1.5f;
    // From the start of the fly-out to the notice that the clear is over.
    static constexpr float kClearDoneDelay = 2.5f;
};
