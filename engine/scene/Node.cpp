/*
 * Implements the scene tree and what hangs on it: cached transforms, cascaded tint, drawing, and
 * per-node timers and actions. Attaching a child to a running node starts its subtree through
 * onEnter; detaching runs onExit and, on request, cleanup. Tree changes also mark the event
 * dispatcher's order dirty. Drawing walks down from a visited node and hands each child its
 * parent's world transform, while coordinate conversions walk up the parent chain instead. Timers
 * and actions live in the director's scheduler and action manager, keyed by the node, so the
 * destructor and cleanup must withdraw them there.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/DrawList.h"

namespace engine {
namespace {
uint64_t nextArrival() {
    static uint64_t arrival = 0;
    return ++arrival;
}

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actions() { return Director::getInstance()->getActionManager(); }

void orderChanged() { Director::getInstance()->getEventDispatcher()->markOrderDirty(); }

// The product is computed as int, so it cannot overflow, and the division rounds down: 128 with
// 128 gives 16384 / 255 = 64. A parent value of 255 leaves the own value unchanged.
uint8_t mul8(uint8_t own, uint8_t parent) { return static_cast<uint8_t>(own * parent / 255); }
}  // namespace

Node::Node() = default;

Node::~Node() {
    // A child retained elsewhere can outlive this node, so its back pointer is cleared.
    for (Node* child : _children) child->_parent = nullptr;
    if (_userObject) _userObject->release();
    if (Director* director = Director::existingInstance()) {
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getScheduler()->unscheduleUpdate(this);
        director->getActionManager()->removeAllActionsFromTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

Node* Node::create() { return createAndInit<Node>(); }

bool Node::init() { return true; }

// Keeps the z order the child already has; a null child is passed on so that the next overload
// logs it.
void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder) {
    if (!child) {
        logWithTag(LogLevel::Error, "engine", "addChild: the child is null");
        return;
    }
    if (child->_parent) {
        logWithTag(LogLevel::Error, "engine", "addChild: the child already has a parent");
        return;
    }
    if (child == this) {
        logWithTag(LogLevel::Error, "engine", "addChild: a node cannot be its own child");
        return;
    }
    insertChild(child, localZOrder);
    child->_parent = this;
    orderChanged();
    // Comes last so that the child's onEnter already finds its parent set and itself in the child
    // list. Under a parent that is not running, the child waits for the parent's onEnter.
    if (_running) child->onEnter();
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // A child that already has a parent keeps its old tag, since the add is going to be refused.
    if (child && !child->_parent) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child && !child->_parent) child->setName(name);
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    child->_localZOrder = z;
    child->_arrival = nextArrival();
    // Every sibling has a smaller arrival number, so the child goes after all siblings of z <= its own.
    const auto& raw = _children.raw();
    // Finds the first sibling with a greater z: among z values 0, 0, 1 a new child of z 0 goes to
    // index 2. Binary search needs the list to stay sorted by z, which is why z changes of
    // attached nodes go through reorderChild.
    auto it =
        std::upper_bound(raw.begin(), raw.end(), z, [](int value, const Node* n) { return value < n->_localZOrder; });
    _children.insert(static_cast<std::size_t>(it - raw.begin()), child);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    long index = _children.getIndex(child);
    if (index >= 0) detachChild(child, static_cast<std::size_t>(index), cleanup);
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    // The list may hold the last reference, and the child is still needed for the calls after the
    // erase. Its parent is cleared first, so onExit and cleanup run with getParent() already null.
    child->retain();
    _children.erase(index);
    child->_parent = nullptr;
    if (child->_running) child->onExit();
    if (cleanup) child->cleanup();
    orderChanged();
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    Vector<Node*> old;
    // Emptying the member list first means callbacks that add or remove children here do not
    // disturb this loop. The local list keeps the old children alive until the function returns.
    old.swap(_children);
    for (Node* child : old) {
        child->_parent = nullptr;
        if (child->_running) child->onExit();
        if (cleanup) child->cleanup();
    }
    if (!old.empty()) orderChanged();
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children)
        if (child->_tag == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children)
        if (child->_name == name) return child;
    return nullptr;
}

void Node::reorderChild(Node* child, int localZOrder) {
    long index = _children.getIndex(child);
    if (index < 0) return;
    child->retain();
    _children.erase(static_cast<std::size_t>(index));
    // Gives the child a new arrival number, so reordering to its current z still moves it behind
    // its equal-z siblings. The child stays attached throughout; neither onExit nor onEnter runs.
    insertChild(child, localZOrder);
    child->release();
    orderChanged();
}

void Node::setLocalZOrder(int z) {
    if (_parent)
        _parent->reorderChild(this, z);
    else
        _localZOrder = z;
}

void Node::setPosition(const Vec2& position) {
    _position = position;
    _transformDirty = true;
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    _transformDirty = true;
}

void Node::ignoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchor = ignore;
    _transformDirty = true;
}

void Node::setContentSize(const Size& size) {
    _contentSize = size;
    _transformDirty = true;
}

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    _transformDirty = true;
}

void Node::setRotation(float degrees) {
    _rotation = degrees;
    _transformDirty = true;
}

const AffineTransform& Node::getNodeToParentTransform() const {
    if (_transformDirty) {
        const Vec2 anchor = getAnchorPointInPoints();
        // The translation below places the anchor point at pos. With size 100 x 50, anchor (0.5,
        // 0.5), position (200, 100), scale 2 and no rotation, the anchor is (50, 25) and the
        // origin lands at (100, 50). With the anchor ignored, pos becomes (250, 125) and the
        // origin (150, 75).
        const Vec2 pos = _ignoreAnchor ? _position + anchor : _position;
        // Clockwise for positive degrees in a y-up world.
        const double radians = -static_cast<double>(_rotation) * M_PI / 180.0;
        const float cosine = static_cast<float>(std::cos(radians)), sine = static_cast<float>(std::sin(radians));
        AffineTransform t;
        t.a = cosine * _scaleX;
        t.b = sine * _scaleX;
        t.c = -sine * _scaleY;
        t.d = cosine * _scaleY;
        t.tx = pos.x - (t.a * anchor.x + t.c * anchor.y);
        t.ty = pos.y - (t.b * anchor.x + t.d * anchor.y);
        _transform = t;
        _transformDirty = false;
    }
    return _transform;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor's transform is applied after the ones below it, up to the root. Only the local
    // matrices are cached, so the chain is multiplied again on each call.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(Rect(0, 0, _contentSize.width, _contentSize.height));
}

uint8_t Node::getDisplayedOpacity() const {
    // The recursion climbs only while the parent cascades; a parent that does not cascade cuts off
    // the tint of everything above it.
    if (_parent && _parent->_cascadeOpacity) return mul8(_opacity, _parent->getDisplayedOpacity());
    return _opacity;
}

Color3B Node::getDisplayedColor() const {
    if (_parent && _parent->_cascadeColor) {
        Color3B p = _parent->getDisplayedColor();
        return {mul8(_color.r, p.r), mul8(_color.g, p.g), mul8(_color.b, p.b)};
    }
    return _color;
}

void Node::setUserObject(Ref* object) {
    // Retaining before releasing keeps the object alive when the same one is set again.
    if (object) object->retain();
    if (_userObject) _userObject->release();
    _userObject = object;
}

void Node::onEnter() {
    // Set before the children are entered, so a child added from a callback during the loop is
    // started by addChild.
    _running = true;
    orderChanged();
    // Iterates over a copy because a child's onEnter may change the list. The test in the loop
    // skips children that were removed meanwhile or are already running.
    Vector<Node*> children(_children);
    for (Node* child : children)
        if (child->_parent == this && !child->_running) child->onEnter();
}

void Node::onExit() {
    // Cleared first, so a child added while the subtree is exiting is not started.
    _running = false;
    orderChanged();
    Vector<Node*> children(_children);
    for (Node* child : children)
        if (child->_parent == this && child->_running) child->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    Vector<Node*> children(_children);
    for (Node* child : children) child->cleanup();
}

void Node::visit(DrawList& list, const AffineTransform& parentTransform) {
    if (!_visible) return;
    const AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    // Index loops: drawing code may change the tree; nothing dangles, at worst a child is skipped this frame.
    std::size_t i = 0;
    // Children are sorted by z, so this loop stops at the first one with z >= 0 and the later loop
    // continues from the same index. For z values -1, 0, 2 one child is drawn behind the node and
    // two in front.
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) _children[i]->visit(list, world);
    list.addNode({this, world, world.applyRect(Rect(0, 0, _contentSize.width, _contentSize.height)),
                  getDisplayedColor(), getDisplayedOpacity()});
    draw(list, world);
    for (; i < _children.size(); ++i) _children[i]->visit(list, world);
}

void Node::visit() {
    // Starting from identity leaves the ancestors' transforms out; without a current target
    // nothing is drawn.
    if (DrawList* target = DrawList::currentTarget()) visit(*target, AffineTransform::identity());
}

// --- timers ---
void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned repeat, float delay) {
    // The key derived from the selector identifies the timer, and unschedule and isScheduled
    // derive it the same way to find it again. The selector is called on this node, so it must
    // belong to the node's own class or a base of it.
    scheduler()->schedule([this, selector](float dt) { (this->*selector)(dt); }, this, Scheduler::selectorKey(selector),
                          interval, repeat, delay, this);
}

void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0, 0, delay); }

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    scheduler()->schedule(callback, this, key, interval, repeat, delay, this);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key) {
    schedule(callback, 0, 0, delay, key);
}

void Node::unschedule(SEL_SCHEDULE selector) { scheduler()->unschedule(this, Scheduler::selectorKey(selector)); }

void Node::unschedule(const std::string& key) { scheduler()->unschedule(this, key); }

bool Node::isScheduled(SEL_SCHEDULE selector) const {
    return scheduler()->isScheduled(this, Scheduler::selectorKey(selector));
}

bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(this, key); }

void Node::unscheduleAllCallbacks() {
    // Keyed timers and the per-frame update are registered separately, so both need removing.
    scheduler()->unscheduleAllForTarget(this);
    scheduler()->unscheduleUpdate(this);
}

void Node::scheduleUpdateWithPriority(int priority) {
    // The lambda calls the virtual update, so a subclass override is reached.
    scheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, priority, this);
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

// --- actions ---
Action* Node::runAction(Action* action) {
    actions()->addAction(action, this);
    // The action is returned even if it was refused, so the result does not show whether it runs.
    return action;
}

TaskMark Node::markTasks() {
    // Timers and actions are numbered by separate counters, so a mark needs one value from each.
    return {scheduler()->nextSequence(), actions()->nextSequence()};
}

void Node::stopTasksSince(const TaskMark& mark, bool recursive) {
    scheduler()->unscheduleArmedSince(this, mark.timers);
    actions()->removeActionsAddedSince(this, mark.actions);
    if (!recursive) return;
    Vector<Node*> children(_children);
    // Reaches the nodes attached now; one detached since the mark keeps its tasks unless its
    // removal cleaned them up.
    for (Node* child : children) child->stopTasksSince(mark, true);
}

void Node::stopAllActions() { actions()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    // An action whose target is another node is left running.
    if (action && action->getTarget() == this) actions()->removeAction(action);
}

void Node::stopActionByTag(int tag) { actions()->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { actions()->removeAllActionsByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actions()->getActionByTag(tag, this); }

std::size_t Node::getNumberOfRunningActions() const { return actions()->getNumberOfRunningActionsInTarget(this); }

}  // namespace engine
