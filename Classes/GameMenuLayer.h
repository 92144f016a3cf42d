// The options popup. Its switches, links and entries are not built yet: the popup shows nothing
// and, having no entry to hit, takes no touch.
#pragma once

#include "LayerBase.h"

class GameMenuLayer : public LayerBase {
public:
    static eng::Handle<GameMenuLayer> create();

    ~GameMenuLayer() override;
    bool init() override;
    void onShowDone() override;
    void onHideDone() override;

    // `popup` is set when the panel is opened over another screen, as the scene controller does.
    void onInitialize(LAYERTYPE type, bool popup);
    // True when the touch began on one of the entries.
    bool onTouchBegin(const eng::Touch& touch);
    void onTouchEnd(const eng::Touch& touch);

    const char* typeName() const override { return "GameMenuLayer"; }

    GameMenuLayer() = default;
};
