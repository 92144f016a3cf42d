/*
 * Forwards the life cycle to LayerBase, records its kind and refuses touches, so the scene
 * controller goes on to its getDisplay check to decide whether the touch stops here.
 */
#include "GameMenuLayer.h"

eng::Handle<GameMenuLayer> GameMenuLayer::create() { return eng::createObject<GameMenuLayer>(); }

GameMenuLayer::~GameMenuLayer() = default;

bool GameMenuLayer::init() { return LayerBase::init(); }
void GameMenuLayer::onShowDone() { LayerBase::onShowDone(); }
void GameMenuLayer::onHideDone() { LayerBase::onHideDone(); }

void GameMenuLayer::onInitialize(LAYERTYPE type, bool popup) {
    (void)popup;
    setLayerType(type);
}

bool GameMenuLayer::onTouchBegin(const eng::Touch& touch) {
    (void)touch;
    return false;
}

void GameMenuLayer::onTouchEnd(const eng::Touch& touch) { (void)touch; }
