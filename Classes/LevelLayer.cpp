/*
 * Forwards the life cycle to LayerBase and claims a touch at its beginning, which keeps the scene
 * controller from offering it to the play layer or the title screen.
 */
#include "LevelLayer.h"

eng::Handle<LevelLayer> LevelLayer::create() { return eng::createObject<LevelLayer>(); }

LevelLayer::~LevelLayer() = default;

bool LevelLayer::init() { return LayerBase::init(); }
void LevelLayer::onShowDone() { LayerBase::onShowDone(); }
void LevelLayer::onHideDone() { LayerBase::onHideDone(); }

void LevelLayer::onInitialize(LAYERTYPE type) { setLayerType(type); }

bool LevelLayer::onTouchBegin(const eng::Touch& touch) {
    (void)touch;
    return true;
}

void LevelLayer::onTouchMove(const eng::Touch& touch) { (void)touch; }
void LevelLayer::onTouchEnd(const eng::Touch& touch) { (void)touch; }
