// A node that names a shape of tiles and keeps a list of them. Kept for level tooling; the board
// does not use it.
#pragma once

#include <vector>

#include "eng/Node.h"

class TileNode;

class TileGroupNode : public eng::Node {
public:
    static eng::Handle<TileGroupNode> create();

    ~TileGroupNode() override = default;
    const char* typeName() const override { return "TileGroupNode"; }

    void initialize(int shapeType);
    void createTileNode() {}
    void removeTileNode() {}

    int getShapeType() const { return shapeType; }
    void setShapeType(int type) { shapeType = type; }
    const std::vector<eng::Handle<TileNode>>& getTileNodes() const { return tileNodes; }

private:
    int shapeType = 0;
    std::vector<eng::Handle<TileNode>> tileNodes;
};
