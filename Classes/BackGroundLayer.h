// The background behind every screen. Its pictures and star field are not built yet: the layer
// shows nothing and takes no touch.
#pragma once

#include "LayerBase.h"

class BackGroundLayer : public LayerBase {
public:
    static eng::Handle<BackGroundLayer> create();

    ~BackGroundLayer() override;
    bool init() override;
    void onShowDone() override;
    void onHideDone() override;

    void onInitialize(LAYERTYPE type);
    // Moves on to the next background picture of the cycle.
    void updateBackground();

    const char* typeName() const override { return "BackGroundLayer"; }

    BackGroundLayer() = default;
};
