// The title screen. Its title, pillars and start tile are not built yet: the screen shows
// nothing and takes no touch.
#pragma once

#include "LayerBase.h"

class MainMenuLayer : public LayerBase {
public:
    static eng::Handle<MainMenuLayer> create();

    ~MainMenuLayer() override;
    bool init() override;
    void onShowDone() override;
    void onHideDone() override;

    void onInitialize(LAYERTYPE type);
    // True when the touch starts on the start tile; there is none yet.
    bool onTouchBegin(const eng::Touch& touch);
    void onTouchEnd(const eng::Touch& touch);

    const char* typeName() const override { return "MainMenuLayer"; }

    MainMenuLayer() = default;
};
