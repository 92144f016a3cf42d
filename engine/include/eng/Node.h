// The scene graph node.
//
// A node has a parent (not owned), children (owned through Handles), an anchor point, a content
// size, a position (of its anchor, in the parent's space), a scale (x, y), a rotation in degrees
// (clockwise), a colour, an opacity and a visibility flag, and a local z-order. Children are drawn
// in increasing z-order; equal z-orders keep the order in which they were added. Children with a
// negative z-order are drawn before their parent, all others after it.
//
// Actions and schedules belong to the node they run on: removing a node with clean-up stops them
// (for its whole subtree), and destroying a node forgets them, so no action ever touches a node
// that is gone.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "eng/Describe.h"
#include "eng/Object.h"
// Complete type: every class that constructs a node destroys its Handle<ProgramState> member.
#include "eng/Shader.h"
#include "eng/Types.h"

namespace eng {

class Action;
class ProgramState;
class RenderQueue;

class Node : public Object {
public:
    static Handle<Node> create();
    Node() = default;
    ~Node() override;

    // Set-up hook run by the factory; false makes the factory yield null.
    virtual bool init() { return true; }

    // Class name shown in the automation dump ("Node", "Sprite", "TileNode", ...).
    virtual const char* typeName() const { return "Node"; }
    // Adds the class's own fields to the dump; call the base version first.
    virtual void describe(Describer& out) const;

    // ---- hierarchy -------------------------------------------------------------------------
    void addChild(const Handle<Node>& child);
    void addChild(const Handle<Node>& child, int localZOrder);
    // Removes the child; with clean-up its actions and schedules (and its subtree's) stop.
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    Node* getParent() const { return parent_; }
    // Children in the order they were added (not sorted by z-order).
    const std::vector<Handle<Node>>& getChildren() const { return children_; }
    // Children in drawing order: by z-order, ties in insertion order.
    std::vector<Node*> getChildrenInDrawOrder() const;
    int getLocalZOrder() const { return localZOrder_; }
    void setLocalZOrder(int z);

    // True between entering and leaving a running scene.
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();

    // ---- geometry --------------------------------------------------------------------------
    const Vec2& getPosition() const { return position_; }
    void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }

    const Vec2& getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(const Vec2& a);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& s);

    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Uniform scale; reading it when x and y differ returns x.
    float getScale() const { return scaleX_; }
    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }

    // Degrees, clockwise.
    float getRotation() const { return rotation_; }
    void setRotation(float degrees);

    // Local space (origin at the lower-left corner of the content box) to parent space. Kept
    // until the position, anchor, size, scale or rotation changes.
    const Affine& nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    // The content box in the parent's space (axis-aligned around the transformed box).
    Rect getBoundingBox() const;
    // The content box in scene (world) space.
    Rect getWorldBoundingBox() const;

    // ---- look ------------------------------------------------------------------------------
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    // The node and its subtree are drawn only inside this scene rectangle (none: no limit).
    void setClipArea(std::optional<Rect> sceneArea) { clipArea_ = sceneArea; }
    const std::optional<Rect>& getClipArea() const { return clipArea_; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    const Color3& getColor() const { return color_; }
    virtual void setColor(const Color3& c) { color_ = c; }

    // The program a node draws with; null means the engine's standard program.
    ProgramState* getProgramState() const { return programState_.get(); }
    void setProgramState(const Handle<ProgramState>& state);

    // ---- actions ---------------------------------------------------------------------------
    // Starts the action on this node at once; it is stepped from the next frame on. Returns it.
    Action* runAction(const Handle<Action>& action);
    void stopAllActions();
    void stopAction(Action* action);
    int getNumberOfRunningActions() const;
    // Halts this node's actions and schedules where they are; resume() continues them.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // ---- schedules -------------------------------------------------------------------------
    // Calls update(dt) every frame until unscheduleUpdate or clean-up.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    // Calls fn once, `delay` seconds from now. A second call with the same key replaces the first.
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAll();

    // Stops actions and schedules of this node and its subtree (done by removal with clean-up).
    void cleanup();

    // ---- drawing ---------------------------------------------------------------------------
    // Draws this node's own content; `world` maps local space to scene space. The base node draws
    // nothing.
    virtual void draw(RenderQueue& queue, const Affine& world);
    // Visits the subtree in drawing order (engine internal, used by the renderer).
    void visit(RenderQueue& queue, const Affine& parentWorld);

private:
    void visitInside(RenderQueue& queue, const Affine& parentWorld);
    void detachChild(Node* child, bool cleanup);
    // The children in drawing order, re-sorted only after an add, a removal or a z change.
    const std::vector<Node*>& drawOrder() const;
    void markOrderDirty() { orderDirty_ = true; }
    void markTransformDirty() { transformDirty_ = true; }

    Node* parent_ = nullptr;
    std::vector<Handle<Node>> children_;
    int localZOrder_ = 0;
    bool running_ = false;
    bool paused_ = false;
    bool visible_ = true;
    std::optional<Rect> clipArea_;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    uint8_t opacity_ = 255;
    Color3 color_;
    Handle<ProgramState> programState_;

    mutable std::vector<Node*> drawOrder_;
    mutable bool orderDirty_ = true;
    mutable Affine localTransform_;
    mutable bool transformDirty_ = true;
};

}  // namespace eng
