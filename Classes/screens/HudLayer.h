// The heads-up display over the board: the level number near the top and, on the levels that
// teach something, a short tutorial title under it; in the bottom corners, the help for a stuck
// player: undo (left), dimmed while there is no drop to take back, and hint (right). Only those
// two take touches; a tap on one posts "UNDO_DROP" or "SHOW_HINT".
#pragma once

#include <string>

#include "IconButtonNode.h"
#include "LayerBase.h"
#include "eng/Label.h"

class HudLayer : public LayerBase {
public:
    static eng::Handle<HudLayer> create();

    ~HudLayer() override;
    bool init() override;
    void onShowDone() override;
    void onHideDone() override;

    // Records the type and builds the level label, then the title label under it.
    void onInitialize(LAYERTYPE type, int level);
    // True only for a touch on the undo (while it can take a drop back) or the hint control.
    bool onTouchBegin(const eng::Touch& touch);
    void onTouchEnd(const eng::Touch& touch);
    // Lit when the board has a drop to take back, dimmed otherwise.
    void setUndoAvailable(bool available);
    bool isUndoAvailable() const { return undoAvailable; }
    IconButtonNode* getUndoButton() const { return undoButton.get(); }
    IconButtonNode* getHintButton() const { return hintButton.get(); }

    void createLevelNode(int level);
    void removeLevelNode();
    // The argument is not used: the title's text comes with showTutorial().
    void createCommentNode(int level);
    void removeCommentNode();

    // The level has been cleared: the number fades out.
    void clearLevel(int level);
    // A new board is ready: the number shows `level` and fades back in.
    void updateLevel(int level);
    void showTutorial(int level);
    void hideTutorial();
    void setNewTitle(int n);
    static std::string getTitle(int n);

    eng::Label* getLevelLabel() const { return levelLabel.get(); }
    eng::Label* getTitleLabel() const { return titleLabel.get(); }

    const char* typeName() const override { return "HudLayer"; }

    HudLayer() = default;

private:
    eng::Handle<eng::Label> levelLabel;
    eng::Handle<eng::Label> titleLabel;
    void createHelpButtons();
    eng::Handle<IconButtonNode> undoButton;
    eng::Handle<IconButtonNode> hintButton;
    IconButtonNode* pressed = nullptr;
    bool undoAvailable = false;
};
