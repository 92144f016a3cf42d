// The level selection: a row of level buttons on a diagonal staircase that climbs from the lower
// right to the upper left, one button per eighth of the screen width, level numbers growing to
// the left. The player drags the row sideways; only the buttons near the screen exist, created at
// the ends as they scroll into reach and removed once far enough out, every frame. Beyond the last
// level stands one placeholder. A tap posts NotificationNames::kStartGame; whether the level may be played is the
// scene controller's decision.
#pragma once

#include <vector>

#include "LayerBase.h"
#include "LevelNode.h"
#include "NotificationNames.h"

class LevelLayer : public LayerBase {
public:
    static eng::Handle<LevelLayer> create();

    ~LevelLayer() override;
    // Keeps the row on its staircase and filled, every frame.
    void update(float dt) override;
    // The base's set-up, then the per-frame update is scheduled.
    bool init() override;
    // The buttons rise in 0.3 s after the slide-in has ended.
    void onShowDone() override;
    void onHideDone() override;

    // Records the type and builds the first eight buttons (invisible until they rise).
    void onInitialize(LAYERTYPE type);
    // Always true: the level selection takes every touch that reaches it.
    bool onTouchBegin(const eng::Touch& touch);
    void onTouchMove(const eng::Touch& touch);
    void onTouchEnd(const eng::Touch& touch);

    void initLevelButtons();
    void unInitLevelButtons();
    // `placeNow` puts the button beside the row (before the first with `atFront`, else after the
    // last) and shows it at once; `continued` makes the placeholder.
    void createLevelButton(int index, int level, bool placeNow, bool atFront, bool continued);
    void removeLevelButton(LevelNode* button);
    void showLevelButtons(float dt);
    void showLevelButton(LevelNode* button, float delay);
    void showLevelButtonDone(LevelNode* button);
    void updateLevelButtons();
    // Posts NotificationNames::kStartGame with the level.
    void callback_start(int level);

    // The staircase: the height of a ready button's top edge at horizontal position x.
    float stairY(float x) const;
    // The row, left to right on screen: from the highest level to the lowest.
    const std::vector<eng::Handle<LevelNode>>& getLevelButtons() const { return levelButtons; }
    int getSelectedLevel() const { return selectedLevel; }
    // The row's speed while it glides on after a flick (points per second, + to the right); 0 at rest.
    float getFlingSpeed() const { return flingSpeed; }

    const char* typeName() const override { return "LevelLayer"; }

    LevelLayer() = default;

private:
    // Side of a button: one eighth of the screen width.
    float buttonSide() const;
    int levelCount() const;
    // Moves the row sideways; false, and nothing moved, when it is at the end that way.
    bool scrollBy(float dx);
    // A frame of the glide after a flick.
    void glide(float dt);

    int selectedLevel = 0;
    float stairHeight = 0.0f;
    float lastTouchX = 0.0f;
    float lastMoveTime = 0.0f;
    float dragSpeed = 0.0f;
    float flingSpeed = 0.0f;
    std::vector<eng::Handle<LevelNode>> levelButtons;
};
