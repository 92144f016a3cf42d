/*
 * Gives a grid slot its hit-test: initialize takes the diamond from the content size, and
 * isCollide then tests points against that stored shape, so a slot sized but not initialized has
 * only zero corners.
 */
#include "GridNode.h"

#include "BoardGeometry.h"
#include "GameConstants.h"
#include "eng/Label.h"

eng::Handle<GridNode> GridNode::create() {
    return eng::createObject<GridNode>();
}

bool GridNode::init() {
    return eng::Node::init();
}

void GridNode::describe(eng::Describer& out) const {
    eng::Node::describe(out);
    out.field("slotX", slotX);
    out.field("slotY", slotY);
}

void GridNode::initialize() {
    updateCollide();
}

void GridNode::updateCollide() {
    collisionPoints = BoardGeometry::slotDiamond(getContentSize());
}

bool GridNode::isCollide(const eng::Vec2& point) const {
    // The point comes in the parent's coordinates while the corners count from the box origin:
    // with the box at (100, 50), point (130, 70) is tested as (30, 20).
    return BoardGeometry::isInDiamond(collisionPoints, point - getBoundingBox().origin);
}

void GridNode::createGuideNode() {
    // The engine draws no lines, so the aid is the slot's coordinates at its centre.
    constexpr float kGuideFontSize = 8.0f;
    const std::string text = std::to_string(slotX) + ", " + std::to_string(slotY);
    auto label = eng::Label::create(text, GameConstants::kFontMain, kGuideFontSize);
    if (!label) return;
    label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    label->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    addChild(label);
}
