// The level selection. Its level buttons are not built yet: the screen shows nothing, and like
// the finished screen it takes every touch that reaches it.
#pragma once

#include "LayerBase.h"

class LevelLayer : public LayerBase {
public:
    static eng::Handle<LevelLayer> create();

    ~LevelLayer() override;
    bool init() override;
    void onShowDone() override;
    void onHideDone() override;

    void onInitialize(LAYERTYPE type);
    // Always true: the level selection takes every touch that reaches it.
    bool onTouchBegin(const eng::Touch& touch);
    void onTouchMove(const eng::Touch& touch);
    void onTouchEnd(const eng::Touch& touch);

    const char* typeName() const override { return "LevelLayer"; }

    LevelLayer() = default;
};
