#pragma once
// The scene-graph node: tree, transform, colour, timers and actions.
//
// Drawing: Director::mainLoop visits the running scene once per frame. Node::visit(list, parentTransform) skips
// invisible subtrees, visits children with z < 0, records the node in the DrawList, calls draw(list, transform),
// then visits children with z >= 0. A drawing subclass overrides
//     void draw(DrawList& list, const AffineTransform& transform) override;
// and appends its commands to `list` (transform = node to world; getDisplayedColor()/getDisplayedOpacity() give the
// cascaded tint). Override visit itself only to wrap the children (clipping, lazy layout before drawing).
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/base/Vector.h"

namespace engine {

class Action;
class DrawList;
class Node;

using SEL_SCHEDULE = void (Ref::*)(float);

// A point in the arming order of timers and actions (Node::markTasks): what was armed after it can be stopped
// without touching what was armed before.
struct TaskMark {
    uint64_t timers = 0;
    uint64_t actions = 0;
};
template <class T>
SEL_SCHEDULE schedule_selector(void (T::*selector)(float)) {
    return static_cast<SEL_SCHEDULE>(selector);
}
constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;

class Node : public Ref {
public:
    static Node* create();
    virtual bool init();

    // --- tree ---
    // Logs an error and does nothing for a null child or one that already has a parent.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    // First match in child order (z, then arrival).
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Sorted by (local z, arrival): equal z keeps insertion order; a reordered child goes after its equal-z siblings.
    const Vector<Node*>& getChildren() const { return _children; }
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getParent() const { return _parent; }
    virtual void reorderChild(Node* child, int localZOrder);
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }

    // --- geometry (design units, y up) ---
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const {
        return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height};
    }
    // With the anchor ignored, position is the lower-left origin; scale and rotation still pivot on the anchor.
    virtual void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchor; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }
    virtual void setScale(float scale) { setScale(scale, scale); }
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX) { setScale(scaleX, _scaleY); }
    virtual void setScaleY(float scaleY) { setScale(_scaleX, scaleY); }
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Degrees, positive = clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }
    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Content rect (0, 0, w, h) through the node-to-parent transform, axis aligned, in parent space.
    Rect getBoundingBox() const;

    // --- colour (multiplicative tint) ---
    virtual void setOpacity(uint8_t opacity) { _opacity = opacity; }
    uint8_t getOpacity() const { return _opacity; }
    virtual void setColor(const Color3B& color) { _color = color; }
    const Color3B& getColor() const { return _color; }
    // Own value times the parent's displayed value / 255 when the parent cascades, else own.
    uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool enabled) { _cascadeOpacity = enabled; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    void setCascadeColorEnabled(bool enabled) { _cascadeColor = enabled; }
    bool isCascadeColorEnabled() const { return _cascadeColor; }

    // --- user data ---
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    void setUserObject(Ref* object);  // retained
    Ref* getUserObject() const { return _userObject; }

    // --- life cycle ---
    // True while attached to the running scene.
    bool isRunning() const { return _running; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish() {}
    virtual void onExit();
    // Cancels actions, timers, the update and listeners of this node and its subtree.
    virtual void cleanup();
    virtual void visit(DrawList& list, const AffineTransform& parentTransform);
    // Draws the subtree into DrawList::currentTarget() with this node's own transform (render textures).
    void visit();
    virtual void draw(DrawList& list, const AffineTransform& transform) {}
    virtual void update(float dt) {}
    // The text the node shows (a label's string, a text widget's, a button's title); "" for nodes without one.
    // Read by tools that query the tree, such as the test driver.
    virtual std::string getShownText() const { return ""; }

    // --- timers (paused while the node is not running) ---
    void schedule(SEL_SCHEDULE selector, float interval = 0, unsigned repeat = REPEAT_FOREVER, float delay = 0);
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, const std::string& key) {
        schedule(callback, interval, REPEAT_FOREVER, 0, key);
    }
    void schedule(const std::function<void(float)>& callback, const std::string& key) {
        schedule(callback, 0, REPEAT_FOREVER, 0, key);
    }
    void scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key);
    void unschedule(SEL_SCHEDULE selector);
    void unschedule(const std::string& key);
    bool isScheduled(SEL_SCHEDULE selector) const;
    bool isScheduled(const std::string& key) const;
    // Also switches off the update.
    void unscheduleAllCallbacks();
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();

    // --- actions (paused while the node is not running) ---
    // Refused with a log when the action already runs on a node; the node steps it from the next frame step.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- both ---
    static TaskMark markTasks();
    // Stops the timers (not the per-frame update) and the actions of this node, and with `recursive` of its
    // whole subtree, that were armed or run after `mark`.
    void stopTasksSince(const TaskMark& mark, bool recursive = true);

    // Public for createAndInit; use create() (objects are reference counted).
    Node();
    ~Node() override;

protected:
    // Recomputes the cached node-to-parent transform on next use.
    void markTransformDirty() { _transformDirty = true; }

private:
    void insertChild(Node* child, int z);
    void detachChild(Node* child, std::size_t index, bool cleanup);

    Node* _parent = nullptr;
    Vector<Node*> _children;
    int _localZOrder = 0;
    uint64_t _arrival = 0;
    int _tag = -1;
    std::string _name;
    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1, _rotation = 0;
    bool _ignoreAnchor = false;
    bool _visible = true;
    bool _running = false;
    bool _cascadeOpacity = false, _cascadeColor = false;
    mutable bool _transformDirty = true;
    mutable AffineTransform _transform;
    uint8_t _opacity = 255;
    Color3B _color;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;
};

}  // namespace engine
