// One slot of the board's isometric grid. Slots carry no picture: they are the references for
// positions and drawing order, and the targets of hit-tests.
#pragma once

#include <array>

#include "eng/Node.h"

class GridNode : public eng::Node {
public:
    static eng::Handle<GridNode> create();

    bool init() override;
    ~GridNode() override = default;
    const char* typeName() const override { return "GridNode"; }
    void describe(eng::Describer& out) const override;

    virtual int getSlotX() const { return slotX; }
    virtual void setSlotX(int x) { slotX = x; }
    virtual int getSlotY() const { return slotY; }
    virtual void setSlotY(int y) { slotY = y; }

    // Computes the diamond from the content size set before.
    void initialize();
    // The diamond of the current content size; later size changes do not reshape it.
    void updateCollide();
    // Whether a point in the board's coordinates lies in the diamond, its front edges and front
    // corner included (see BoardGeometry::isInDiamond). The board finds the slot under a point
    // from the grid's lattice instead, which gives a point on a corner to one slot exactly.
    bool isCollide(const eng::Vec2& point) const;
    // Debugging aid: outlines the diamond and labels the slot. The board never calls it.
    void createGuideNode();

    // Left, back, right and front corner, relative to the slot's box origin.
    const std::array<eng::Vec2, 4>& getCollisionPoints() const { return collisionPoints; }

private:
    int slotX = 0;
    int slotY = 0;
    std::array<eng::Vec2, 4> collisionPoints{};
};
