// The heads-up display over the board: the level number near the top and, on the levels that
// teach something, a short tutorial title under it. It never takes a touch.
#pragma once

#include <string>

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
    // Always false: every touch goes on to the screens below.
    bool onTouchBegin(const eng::Touch& touch);
    void onTouchEnd(const eng::Touch& touch);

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
};
