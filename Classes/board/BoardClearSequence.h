// The level clear: the actor that waits on the end point, its walk along the path, the pieces
// lit under its feet, and the fly-out that ends the level. The board runs it when a drop
// completes the path and posts what the screens hear through its own notifications.
#pragma once

#include "BoardState.h"

class GroundNode;

class BoardClearSequence {
public:
    // Both are the board's own and outlive the sequence.
    BoardClearSequence(GroundNode& board, BoardState& state);

    // The actor stands on the end point, at scale 0 until it pops up.
    void createActorNode();
    void spawnActor();
    void removeActorNode();
    // Turns the path around to walk it from the end back to the begin point, and starts the walk.
    void clearLevel();
    void updateActorDir(const TileNode* from, const TileNode* to);
    void jumpActorDone(TileNode* tile);
    void clearActorArrived();
    void clearLevelEvent();
    void clearLevelEventDone(float elapsed);
    // From the clear until "CLEAR_LEVEL_DONE" has gone out.
    bool isRunning() const { return running; }
    // A player who does not want to watch: the walk and the fly-out end at once, the board is
    // empty and the popup is asked for now. The progress was saved at the clear. False when no
    // clear is under way.
    bool skip();

private:
    GroundNode& board;
    BoardState& state;
    bool running = false;
    bool arrived = false;
};
