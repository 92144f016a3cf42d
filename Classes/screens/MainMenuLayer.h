// The title screen: the game's title cut from one picture into seven pieces that drop into place
// in a random order, three pillars rising from below, and above the middle one an orange bridge
// tile floating in front of a swaying glow line. The bridge tile is the start button: a tap on it
// (down and up on the tile) asks for the level selection.
#pragma once

#include <array>

#include "LayerBase.h"
#include "eng/Sprite.h"
#include "NotificationNames.h"

class MainMenuLayer : public LayerBase {
public:
    static constexpr int kTitlePieceCount = 7;
    enum PILAR { PILAR_LEFT = 0, PILAR_CENTER = 1, PILAR_RIGHT = 2, PILAR_BRIDGE = 3, PILAR_COUNT = 4 };

    static eng::Handle<MainMenuLayer> create();

    ~MainMenuLayer() override;
    bool init() override;
    // Starts the reveal of the title and the pillars.
    void onShowDone() override;
    void onHideDone() override;

    // Records the type and builds everything invisible; only the glow's sway runs yet.
    void onInitialize(LAYERTYPE type);
    // True when the touch starts on the start tile, wherever the tile is at that moment.
    bool onTouchBegin(const eng::Touch& touch);
    void onTouchEnd(const eng::Touch& touch);

    void createTitleNode();
    void removeTitleNode();
    void createPilarNodes();
    void removePilarNodes();
    void createLineGlow();
    void removeLineGlow();
    void showTitle();
    void showPilar();
    void showHangPilar();
    void showHangPilarDone();
    // Posts NotificationNames::kShowLevellist.
    void callback_start();

    eng::Node* getTitleContainer() const { return titleContainer.get(); }
    eng::Sprite* getTitlePiece(int i) const { return titlePieces[i].get(); }
    eng::Sprite* getPilarNode(int i) const { return pilarNodes[i].get(); }
    eng::Sprite* getLineGlow() const { return lineGlow.get(); }
    bool isTouched() const { return touched; }

    const char* typeName() const override { return "MainMenuLayer"; }

    MainMenuLayer() = default;

private:
    // Moves `node` by `offset`, makes it visible at opacity 0, and runs: wait `delay`, then fade to
    // `opacity` over `fadeSeconds` while easing back to where it stood in 1 s; `then` (may be
    // null) follows when both are done.
    void revealNode(eng::Sprite* node, const eng::Vec2& offset, float delay, uint8_t opacity,
                    float fadeSeconds, const eng::Handle<eng::Action>& then);
    bool isOnStartTile(const eng::Vec2& local) const;

    bool touched = false;
    std::array<eng::Handle<eng::Sprite>, kTitlePieceCount> titlePieces;
    std::array<eng::Handle<eng::Sprite>, PILAR_COUNT> pilarNodes;
    eng::Handle<eng::Sprite> lineGlow;
    // Holds the title pieces; part of the title, not a field of its own on the screen.
    eng::Handle<eng::Node> titleContainer;
};
