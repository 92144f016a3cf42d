// The scene graph node: hierarchy, transform, and the hooks into the engine's action and
// schedule lists.

#include "eng/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "actions/ActionRunner.h"
#include "core/Scheduler.h"
#include "eng/Action.h"
#include "eng/RenderQueue.h"
#include "eng/Engine.h"
#include "eng/Log.h"
#include "eng/Shader.h"

namespace eng {

Handle<Node> Node::create() {
    return createObject<Node>();
}

// Children may outlive this node through other handles, so their plain parent pointers are cleared
// here. The engine is only looked up, since a node may be destroyed when there is none.
Node::~Node() {
    if (Engine* engine = Engine::getIfCreated()) engine->forgetNode(this);
    for (const Handle<Node>& child : children_) child->parent_ = nullptr;
}

void Node::describe(Describer& out) const {
    (void)out;  // the common fields are written by the dump itself
}

// ---- hierarchy -----------------------------------------------------------------------------

void Node::addChild(const Handle<Node>& child) {
    if (child) addChild(child, child->localZOrder_);
}

void Node::addChild(const Handle<Node>& child, int localZOrder) {
    if (!child) {
        log("Node::addChild: the child is null; nothing added");
        return;
    }
    if (child.get() == this) {
        log("Node::addChild: a node cannot be its own child");
        return;
    }
    if (child->parent_) {
        log("Node::addChild: the %s already has a parent; remove it first", child->typeName());
        return;
    }
    // The child is linked completely before onEnter() runs, so its hook already sees its parent
    // and its place among the children. Under a parent that is not running, onEnter() waits until
    // the parent enters.
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    children_.push_back(child);
    markOrderDirty();
    if (running_) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    std::vector<Handle<Node>> leaving;
    // The list is emptied before any hook runs, so a hook that adds or removes children of this
    // node cannot disturb the loop. The local handles keep the leaving children alive until the
    // end, and each still has its parent during onExit() and cleanup().
    leaving.swap(children_);
    markOrderDirty();
    for (const Handle<Node>& child : leaving) {
        if (child->running_) child->onExit();
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
    }
}

void Node::detachChild(Node* child, bool cleanup) {
    Handle<Node> keep(child);  // the child may lose its last owner below
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    // Searched only now because the hooks above may have changed children_, which would have made
    // an earlier iterator invalid.
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const Handle<Node>& c) { return c.get() == child; });
    if (it != children_.end()) children_.erase(it);
    markOrderDirty();
}

// The sorted list is rebuilt only after a child came, left or changed its z order. It holds plain
// pointers, so whatever changes children_ must call markOrderDirty(), or the list could point at
// destroyed nodes. Children arriving with z 1, 0, 1 are listed second, first, third.
const std::vector<Node*>& Node::drawOrder() const {
    if (!orderDirty_) return drawOrder_;
    drawOrder_.clear();
    for (const Handle<Node>& c : children_) drawOrder_.push_back(c.get());
    // Children are kept in the order they arrived, so a stable sort keeps ties in that order.
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                     [](const Node* a, const Node* b) { return a->localZOrder_ < b->localZOrder_; });
    orderDirty_ = false;
    return drawOrder_;
}

// Returns a copy, so the caller can change the tree while walking it; the pointers do not keep the
// nodes alive.
std::vector<Node*> Node::getChildrenInDrawOrder() const { return drawOrder(); }

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;
    localZOrder_ = z;
    // Only marks the parent's list, so many changes in a row cost one sort at the next
    // drawOrder().
    if (parent_) parent_->markOrderDirty();
}

void Node::onEnter() {
    // Set before the children are visited, so a child added by a hook during the loop is entered
    // by addChild() itself. It is not in the snapshot, and so is not entered twice.
    running_ = true;
    std::vector<Handle<Node>> snapshot = children_;
    for (const Handle<Node>& child : snapshot) {
        // Checked anew for each child, because an earlier child's hook may have removed this one
        // or already started it.
        if (child->parent_ == this && !child->running_) child->onEnter();
    }
}

void Node::onExit() {
    // Cleared first, so that a child added by a hook during the loop is not entered under a node
    // that is leaving.
    running_ = false;
    std::vector<Handle<Node>> snapshot = children_;
    for (const Handle<Node>& child : snapshot) {
        if (child->parent_ == this && child->running_) child->onExit();
    }
}

// ---- geometry ------------------------------------------------------------------------------

void Node::setPosition(const Vec2& p) {
    position_ = p;
    markTransformDirty();
}
void Node::setAnchorPoint(const Vec2& a) {
    anchor_ = a;
    markTransformDirty();
}
void Node::setContentSize(const Size& s) {
    contentSize_ = s;
    // The anchor is a fraction of the size, so a new size moves the content relative to the
    // position and the matrix must be rebuilt.
    markTransformDirty();
}
void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

// Computed on the first request after a setter marked it dirty, then served from the cache. Code
// that changes position, anchor, size, scale or rotation must mark it dirty, or the old matrix
// stays in use.
const Affine& Node::nodeToParentTransform() const {
    if (!transformDirty_) return localTransform_;
    transformDirty_ = false;
    float radians = rotation_ * std::numbers::pi_v<float> / 180.0f;
    float cosA = std::cos(radians);
    float sinA = std::sin(radians);
    // rotate(clockwise) * scale; with y up, clockwise maps (1, 0) to (cos, -sin).
    Affine t;
    t.a = cosA * scaleX_;
    t.b = -sinA * scaleX_;
    t.c = sinA * scaleY_;
    t.d = cosA * scaleY_;
    Vec2 anchorInPoints(anchor_.x * contentSize_.width, anchor_.y * contentSize_.height);
    // Shifts the origin so that the anchor point lands on position_. With position (100, 50),
    // anchor (0.5, 0.5), size 40x20, scale 2 and no rotation, tx = 100 - 2 * 20 = 60 and ty = 50 -
    // 2 * 10 = 30, so the local centre (20, 10) maps to (100, 50).
    t.tx = position_.x - (t.a * anchorInPoints.x + t.c * anchorInPoints.y);
    t.ty = position_.y - (t.b * anchorInPoints.x + t.d * anchorInPoints.y);
    localTransform_ = t;
    return localTransform_;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    // Each ancestor is multiplied on the left, so a point passes through the node's own transform
    // first and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const {
    return worldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(const Vec2& local) const {
    return nodeToWorldTransform().apply(local);
}

// Built from this node's content size alone; children reaching beyond it do not widen the box.
Rect Node::getBoundingBox() const {
    return transformRect(Rect(0, 0, contentSize_.width, contentSize_.height), nodeToParentTransform());
}

Rect Node::getWorldBoundingBox() const {
    return transformRect(Rect(0, 0, contentSize_.width, contentSize_.height), nodeToWorldTransform());
}

// ---- look ----------------------------------------------------------------------------------

void Node::setProgramState(const Handle<ProgramState>& state) {
    programState_ = state;
}

// ---- actions -------------------------------------------------------------------------------

Action* Node::runAction(const Handle<Action>& action) {
    if (!action) {
        log("Node::runAction: the action is null; nothing run on the %s", typeName());
        return nullptr;
    }
    Engine::get().actions().add(this, action);
    return action.get();
}

// Stopping without an engine does nothing, while runAction() needs one and uses Engine::get(). The
// schedule calls below are split in the same way.
void Node::stopAllActions() {
    if (Engine* engine = Engine::getIfCreated()) engine->actions().removeAll(this);
}

void Node::stopAction(Action* action) {
    if (!action) return;
    if (Engine* engine = Engine::getIfCreated()) engine->actions().remove(this, action);
}

int Node::getNumberOfRunningActions() const {
    Engine* engine = Engine::getIfCreated();
    return engine ? engine->actions().runningCount(this) : 0;
}

// Sets the flag of this node alone; the children keep theirs.
void Node::pause() { paused_ = true; }
void Node::resume() { paused_ = false; }

// ---- schedules -----------------------------------------------------------------------------

void Node::scheduleUpdate() {
    Engine::get().scheduler().scheduleUpdate(this);
}

void Node::unscheduleUpdate() {
    if (Engine* engine = Engine::getIfCreated()) engine->scheduler().unscheduleUpdate(this);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    // Refused here, where the key can still be logged; calling an empty std::function later would
    // throw.
    if (!fn) {
        log("Node::scheduleOnce: no function given for \"%s\"", key.c_str());
        return;
    }
    Engine::get().scheduler().scheduleOnce(this, std::move(fn), delay, key);
}

void Node::unschedule(const std::string& key) {
    if (Engine* engine = Engine::getIfCreated()) engine->scheduler().unschedule(this, key);
}

void Node::unscheduleAll() {
    if (Engine* engine = Engine::getIfCreated()) engine->scheduler().unscheduleAll(this);
}

void Node::cleanup() {
    // Dropping actions, schedules and listeners may release the last handle to this node, so one
    // is held until the end. At a use count of zero none is taken, since its release would then
    // end a node that no handle owns.
    Handle<Node> keep = useCount() > 0 ? Handle<Node>(this) : Handle<Node>();
    if (Engine* engine = Engine::getIfCreated()) {
        engine->actions().removeAll(this);
        engine->scheduler().unscheduleAll(this);
        engine->input().removeListeners(this);
    }
    // Cleans the whole subtree but detaches nothing; the copied handles keep the loop valid if the
    // children change meanwhile.
    std::vector<Handle<Node>> snapshot = children_;
    for (const Handle<Node>& child : snapshot) child->cleanup();
}

// ---- drawing -------------------------------------------------------------------------------

void Node::draw(RenderQueue& queue, const Affine& world) {
    (void)queue;
    (void)world;
}

void Node::visit(RenderQueue& queue, const Affine& parentWorld) {
    // Hides the whole subtree, as the children are reached only from here.
    if (!visible_) return;
    if (clipArea_) {
        // The clip stays pushed while the children draw too, and is popped before returning so
        // that siblings are not clipped.
        queue.pushClip(*clipArea_);
        visitInside(queue, parentWorld);
        queue.popClip();
        return;
    }
    visitInside(queue, parentWorld);
}

void Node::visitInside(RenderQueue& queue, const Affine& parentWorld) {
    Affine world = parentWorld * nodeToParentTransform();
    if (children_.empty()) {
        draw(queue, world);
        return;
    }
    // Visited in place: draw hooks only add quads, they never change the tree.
    const std::vector<Node*>& order = drawOrder();
    size_t i = 0;
    // Children with negative z draw behind this node, the rest in front: z values -1, 0 and 2 give
    // -1, the node itself, 0, 2. The second loop goes on from the same index, so no child is
    // visited twice.
    for (; i < order.size() && order[i]->localZOrder_ < 0; ++i) order[i]->visit(queue, world);
    draw(queue, world);
    for (; i < order.size(); ++i) order[i]->visit(queue, world);
}

}  // namespace eng
