/*
 * Forwards the life cycle to LayerBase and records the layer's kind at set-up, while a request for
 * a new background changes nothing.
 */
#include "BackGroundLayer.h"

eng::Handle<BackGroundLayer> BackGroundLayer::create() { return eng::createObject<BackGroundLayer>(); }

BackGroundLayer::~BackGroundLayer() = default;

bool BackGroundLayer::init() { return LayerBase::init(); }
void BackGroundLayer::onShowDone() { LayerBase::onShowDone(); }
void BackGroundLayer::onHideDone() { LayerBase::onHideDone(); }

void BackGroundLayer::onInitialize(LAYERTYPE type) { setLayerType(type); }

void BackGroundLayer::updateBackground() {}
