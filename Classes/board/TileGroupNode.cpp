/*
 * Creates the shape group and stores the shape number given to it.
 */
#include "TileGroupNode.h"

#include "TileNode.h"

eng::Handle<TileGroupNode> TileGroupNode::create() {
    return eng::createObject<TileGroupNode>();
}

void TileGroupNode::initialize(int type) {
    shapeType = type;
}
