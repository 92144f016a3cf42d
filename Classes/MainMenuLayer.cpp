/*
 * Forwards the life cycle to LayerBase, records its kind and refuses touches; the scene controller
 * asks it last, so a touch refused here ends up without an owner.
 */
#include "MainMenuLayer.h"

eng::Handle<MainMenuLayer> MainMenuLayer::create() { return eng::createObject<MainMenuLayer>(); }

MainMenuLayer::~MainMenuLayer() = default;

bool MainMenuLayer::init() { return LayerBase::init(); }
void MainMenuLayer::onShowDone() { LayerBase::onShowDone(); }
void MainMenuLayer::onHideDone() { LayerBase::onHideDone(); }

void MainMenuLayer::onInitialize(LAYERTYPE type) { setLayerType(type); }

bool MainMenuLayer::onTouchBegin(const eng::Touch& touch) {
    (void)touch;
    return false;
}

void MainMenuLayer::onTouchEnd(const eng::Touch& touch) { (void)touch; }
