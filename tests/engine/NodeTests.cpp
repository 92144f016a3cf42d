// Scene graph: drawing order, transforms and bounding boxes, removal and clean-up.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "eng/Actions.h"
#include "eng/Engine.h"
#include "eng/Node.h"
#include "eng/RenderQueue.h"
#include "eng/Shader.h"

using namespace eng;

namespace {

// Builds small scene graphs, puts them through a visit, a transform read, a box query or a step of
// time, and compares the outcome with values worked out by hand. The fixture makes an engine
// before a test body and destroys it afterwards, so the handles local to a body are released while
// the engine still exists. Drawing is observed without a renderer: named nodes log themselves to a
// list the test owns. Order and transform are kept between reads, so some tests read first, change
// a node and read again, which exposes a setter that leaves the old result in place.
class NodeTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::createForTests(); }
    void TearDown() override { Engine::destroy(); }
};

// A node that writes its name into a shared list when drawn.
class NamedNode : public Node {
public:
    // The list is borrowed, so it must outlive any visit that reaches this node. The tests declare
    // it before their handles, which means it is destroyed after them.
    NamedNode(std::string name, std::vector<std::string>* drawn) : name_(std::move(name)), drawn_(drawn) {}
    // A name's place in the list is the node's place in the drawing order. Nothing is sent to the
    // queue, so a queue that drops its quads is enough here.
    void draw(RenderQueue&, const Affine&) override { drawn_->push_back(name_); }

private:
    std::string name_;
    std::vector<std::string>* drawn_;
};

class NullQueue : public RenderQueue {
public:
    void addQuad(const Quad&, Texture*, ProgramState*, Blend) override {}
};

// Comparing the four numbers separately makes a failure name the one that is off. Turned boxes go
// through sine and cosine, so exact equality would be too strict.
void expectRect(const Rect& expected, const Rect& got, float tolerance = 1e-4f) {
    EXPECT_NEAR(expected.origin.x, got.origin.x, tolerance);
    EXPECT_NEAR(expected.origin.y, got.origin.y, tolerance);
    EXPECT_NEAR(expected.size.width, got.size.width, tolerance);
    EXPECT_NEAR(expected.size.height, got.size.height, tolerance);
}

}  // namespace

// The parent takes part in the order: children with a negative z come before it, those at 0 or
// above after it. Equal z keeps insertion order, so e-1 follows b-1 although a0, c2 and d0 were
// added between them.
TEST_F(NodeTest, DrawOrderFollowsZWithTiesInInsertionOrder) {
    std::vector<std::string> drawn;
    Handle<Node> root = makeObject<NamedNode>("root", &drawn);
    struct Child { const char* name; int z; };
    const Child children[] = {{"a0", 0}, {"b-1", -1}, {"c2", 2}, {"d0", 0}, {"e-1", -1}, {"f2", 2}};
    for (const Child& c : children) root->addChild(makeObject<NamedNode>(c.name, &drawn), c.z);

    NullQueue queue;
    root->visit(queue, Affine::identity());
    const std::vector<std::string> expected = {"b-1", "e-1", "root", "a0", "d0", "c2", "f2"};
    EXPECT_EQ(expected, drawn);
}

// The drawing order is kept between frames: every change that can reorder the children must show
// in the next visit.
TEST_F(NodeTest, DrawOrderFollowsChangesMadeBetweenVisits) {
    std::vector<std::string> drawn;
    Handle<Node> root = makeObject<NamedNode>("root", &drawn);
    Handle<Node> a = makeObject<NamedNode>("a", &drawn);
    Handle<Node> b = makeObject<NamedNode>("b", &drawn);
    root->addChild(a, 1);
    root->addChild(b, 2);
    NullQueue queue;
    // Clears the list first, so a result holds one frame alone, and returns a copy that the next
    // visit cannot change.
    auto visit = [&] {
        drawn.clear();
        root->visit(queue, Affine::identity());
        return drawn;
    };
    EXPECT_EQ((std::vector<std::string>{"root", "a", "b"}), visit());
    // 3 passes b's 2, so the siblings swap with no child added or removed.
    a->setLocalZOrder(3);
    EXPECT_EQ((std::vector<std::string>{"root", "b", "a"}), visit());
    // Going from 2 to -1 carries b across the parent as well as across its sibling.
    b->setLocalZOrder(-1);
    EXPECT_EQ((std::vector<std::string>{"b", "root", "a"}), visit());
    // A z of 0 still draws after the parent, and before a, whose z is now 3.
    root->addChild(makeObject<NamedNode>("c", &drawn), 0);
    EXPECT_EQ((std::vector<std::string>{"b", "root", "c", "a"}), visit());
    // The local handle keeps b alive after its removal, which the later z change on it relies on.
    root->removeChild(b.get());
    EXPECT_EQ((std::vector<std::string>{"root", "c", "a"}), visit());
    // A z change of a node that is not a child any more must not touch its old parent's order.
    b->setLocalZOrder(5);
    EXPECT_EQ((std::vector<std::string>{"root", "c", "a"}), visit());
    root->removeAllChildren();
    EXPECT_EQ((std::vector<std::string>{"root"}), visit());
}

// The local transform is kept between reads; each setter must make the next read see it.
TEST_F(NodeTest, TransformFollowsEveryGeometrySetter) {
    Handle<Node> n = Node::create();
    n->setContentSize(Size(10, 20));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    const Vec2 probe(10, 20);
    struct Case {
        const char* name;
        std::function<void(Node&)> change;
        Vec2 expected;  // where the content box's top-right corner lands afterwards
    };
    // The changes pile up on one node, so the order of the rows matters. The offset from anchor to
    // probe starts as (5, 10), giving (105, 60) once moved. The larger size puts the anchor at
    // (10, 20), right on the probe: (100, 50). A zero anchor makes the offset (10, 20), the scale
    // (20, 40), and the clockwise quarter turn (40, -20), hence (140, 30).
    const Case cases[] = {
        {"position", [](Node& x) { x.setPosition(100, 50); }, {105, 60}},
        {"content size", [](Node& x) { x.setContentSize(Size(20, 40)); }, {100, 50}},
        {"anchor", [](Node& x) { x.setAnchorPoint(Vec2(0, 0)); }, {110, 70}},
        {"scale", [](Node& x) { x.setScale(2.0f); }, {120, 90}},
        {"rotation", [](Node& x) { x.setRotation(90); }, {140, 30}},
    };
    for (const Case& c : cases) {
        (void)n->nodeToParentTransform().apply(probe);  // read, so a stale copy would be kept
        c.change(*n);
        const Vec2 got = n->nodeToParentTransform().apply(probe);
        EXPECT_NEAR(c.expected.x, got.x, 1e-3f) << c.name;
        EXPECT_NEAR(c.expected.y, got.y, 1e-3f) << c.name;
    }
}

TEST_F(NodeTest, BoundingBoxUnderAnchorScaleAndRotation) {
    // The anchor lands on the position, and scaling and turning happen around it. For the turn
    // about the corner, x 0..40 and y 0..20 become x 0..20 and y -40..0, so the box starts at
    // (100, 10) and measures 20x40. Mirroring spans x -40..0, yet the box keeps a positive width
    // and starts at 60.
    struct Case { const char* what; Vec2 anchor; float sx, sy, rotation; Rect expected; };
    // A 40x20 box placed at (100, 50).
    const Case cases[] = {
        {"lower-left anchor", {0, 0}, 1, 1, 0, {100, 50, 40, 20}},
        {"centre anchor", {0.5f, 0.5f}, 1, 1, 0, {80, 40, 40, 20}},
        {"scaled about the centre", {0.5f, 0.5f}, 2, 0.5f, 0, {60, 45, 80, 10}},
        {"quarter turn about the centre", {0.5f, 0.5f}, 1, 1, 90, {90, 30, 20, 40}},
        {"quarter turn about the corner", {0, 0}, 1, 1, 90, {100, 10, 20, 40}},
        {"mirrored", {0, 0}, -1, 1, 0, {60, 50, 40, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Handle<Node> n = Node::create();
        n->setContentSize(Size(40, 20));
        n->setPosition(100, 50);
        n->setAnchorPoint(c.anchor);
        n->setScale(c.sx, c.sy);
        n->setRotation(c.rotation);
        expectRect(c.expected, n->getBoundingBox());
    }
}

TEST_F(NodeTest, ClockwiseRotationTurnsRightToDown) {
    Handle<Node> n = Node::create();
    n->setRotation(90);
    // Y points up in the scene, so a clockwise quarter turn sends (1, 0) to (0, -1).
    Vec2 p = n->nodeToParentTransform().apply(Vec2(1, 0));
    EXPECT_NEAR(0.0f, p.x, 1e-6f);
    EXPECT_NEAR(-1.0f, p.y, 1e-6f);
}

TEST_F(NodeTest, WorldAndLocalConversionsAreInverse) {
    Handle<Node> parent = Node::create();
    parent->setPosition(10, 20);
    parent->setScale(2);
    Handle<Node> child = Node::create();
    child->setContentSize(Size(10, 10));
    child->setAnchorPoint(Vec2(0.5f, 0.5f));
    child->setPosition(5, 5);
    child->setRotation(30);
    parent->addChild(child);

    // The centre is also the anchor, so the child's rotation drops out: (5, 5) doubled is (10,
    // 10), plus the parent's (10, 20) gives (20, 30).
    Vec2 world = child->convertToWorldSpace(Vec2(5, 5));  // the child's centre
    EXPECT_NEAR(20.0f, world.x, 1e-4f);
    EXPECT_NEAR(30.0f, world.y, 1e-4f);
    // These points do feel the 30 degree turn and the scale, so the two conversions must undo the
    // whole parent chain, not just the child's own transform.
    for (Vec2 w : {Vec2(0, 0), Vec2(13, -7), Vec2(100, 42)}) {
        Vec2 back = child->convertToWorldSpace(child->convertToNodeSpace(w));
        EXPECT_NEAR(w.x, back.x, 1e-3f);
        EXPECT_NEAR(w.y, back.y, 1e-3f);
    }
    // The turned 10x10 square spans 10 (cos 30 + sin 30) points, doubled by the parent's scale.
    float span = 2.0f * 10.0f * (std::cos(0.5235988f) + std::sin(0.5235988f));
    // The span is about 27.32, centred on (20, 30), so the lower-left corner is near (6.34,
    // 16.34).
    expectRect(Rect(20 - span / 2, 30 - span / 2, span, span), child->getWorldBoundingBox(), 1e-3f);
}

// Only the middle node is removed, so the grandchild shows whether clean-up goes down the subtree.
// The local handles keep both nodes readable afterwards.
TEST_F(NodeTest, RemovalWithCleanupStopsTheSubtreesActionsAndSchedules) {
    Handle<Node> parent = Node::create();
    Handle<Node> child = Node::create();
    Handle<Node> grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    child->runAction(MoveBy::create(1, Vec2(10, 0)));
    grandchild->runAction(MoveBy::create(1, Vec2(10, 0)));
    int calls = 0;
    grandchild->scheduleOnce([&](float) { ++calls; }, 0.1f, "later");

    parent->removeChild(child.get());
    // Half a second is past the 0.1 s delay but inside the one-second moves, so a surviving
    // callback would have fired and a surviving move would still be counted.
    Engine::get().advance(0.5f);
    EXPECT_EQ(0, child->getNumberOfRunningActions());
    EXPECT_EQ(0, grandchild->getNumberOfRunningActions());
    EXPECT_EQ(0.0f, grandchild->getPositionX());
    EXPECT_EQ(0, calls);
    EXPECT_EQ(nullptr, child->getParent());
}
