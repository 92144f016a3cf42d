// The play screen: holds the board of the current level and, on the levels that teach
// something, the tutorial comment over it. Passes touches on to the board and rebuilds it for a
// retry or the next level.
#pragma once

#include "LayerBase.h"
#include "eng/Types.h"
#include "NotificationNames.h"

class GroundNode;
class TutorialNode;

class PlayLayer : public LayerBase {
public:
    // The board is dragging a group while the touch state holds this.
    static constexpr int kTouchDragging = 2;
    // The levels that get a tutorial comment and title.
    static bool isTutorialLevel(int level);

    static eng::Handle<PlayLayer> create();

    ~PlayLayer() override;
    bool init() override;
    // Starts the tiles' flight in once the slide-in has ended.
    void onShowDone() override;
    void onHideDone() override;

    // Records the type and builds the board and the tutorial of the current level.
    void onInitialize(LAYERTYPE type);
    // True when the board picked up a group; the touch is then the board's until it ends.
    bool onTouchBegin(const eng::Touch& touch);
    void onTouchMove(const eng::Touch& touch);
    void onTouchEnd(const eng::Touch& touch);

    void createGroundNode();
    void removeGroundNode();
    void createTutorialNode(int level);
    void removeTutorialNode();

    // Replaces board and tutorial with those of the current level and starts the reveal at once.
    void nextLevel();
    // The HUD's help, passed to the board: false / 0 when there is no board or it refuses.
    bool undoLastDrop();
    int showHint();
    // The board of `level` has been revealed: on a tutorial level, shows the comment and posts
    // NotificationNames::kShowTutorial with the level.
    void readyForTutorial(int level);
    // The level is cleared: hides the comment and posts NotificationNames::kHideTutorial, on every level.
    void doneForTutorial();
    // The board's tutorial positions, or the zero point without a board.
    eng::Vec2 getTutBeginPos() const;
    eng::Vec2 getTutEndPos() const;

    int getTouchState() const { return touchState; }
    GroundNode* getGroundNode() const;
    TutorialNode* getTutorialNode() const;

    const char* typeName() const override { return "PlayLayer"; }

    PlayLayer();

private:
    int touchState = 0;
    eng::Handle<GroundNode> groundNode;
    eng::Handle<TutorialNode> tutorialNode;
};
