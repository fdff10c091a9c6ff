/*
 * Keeps the registered listeners, works out the order in which they hear input, and calls their
 * handlers. Registration changes only mark the order dirty; the next touch or key rebuilds it. A
 * beginning touch is offered along that order, and the listeners that accept it are stored as its
 * claimers, the only ones to hear its later phases. Since handlers may add or remove listeners or
 * end touches while being called, dispatches loop over retained copies and look up shared state
 * again after callbacks.
 */
#include "engine/input/EventDispatcher.h"

#include <algorithm>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {
// Listeners held for the length of a dispatch: handlers may remove (and so release) any of them.
struct Retained {
    std::vector<EventListener*> list;
    explicit Retained(std::vector<EventListener*> listeners) : list(std::move(listeners)) {
        for (EventListener* l : list) l->retain();
    }
    ~Retained() {
        for (EventListener* l : list) l->release();
    }
};
}  // namespace

// Marks a dispatch; an end() asked for by a handler takes effect when the outermost dispatch returns, so the scene
// is not torn down beneath the handler.
class EventDispatcher::DispatchScope {
public:
    explicit DispatchScope(EventDispatcher& dispatcher) : _dispatcher(dispatcher) { ++_dispatcher._dispatchDepth; }
    ~DispatchScope() {
        // Dispatches nest: a handler that cancels a touch raises the depth from 1 to 2, and the
        // inner scope returns here at 1. Only the scope that reaches 0 goes on to the pending end.
        if (--_dispatcher._dispatchDepth > 0) return;
        Director* director = Director::existingInstance();
        if (director && director->getEventDispatcher() == &_dispatcher && director->isEndPending() &&
            !director->isInFrameStep())
            director->end();
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

private:
    EventDispatcher& _dispatcher;
};

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener has room for one node or one priority, so it can be registered only once at a
    // time.
    if (!listener || !node || listener->_registered || !listener->checkAvailable()) {
        logWithTag(LogLevel::Error, "engine", "addEventListener: invalid or already registered listener");
        return;
    }
    listener->retain();
    listener->_registered = true;
    // The node is stored without a retain, so its listeners must be removed before it is
    // destroyed.
    listener->_node = node;
    listener->_fixedPriority = 0;
    listener->_order = _nextOrder++;
    _listeners.push_back(listener);
    _byNode[node].push_back(listener);
    _orderDirty = true;
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    // Priority 0 is refused because rebuildOrder() picks up only negative and positive values;
    // such a listener would never be called.
    if (!listener || priority == 0 || listener->_registered || !listener->checkAvailable()) {
        logWithTag(LogLevel::Error, "engine", "addEventListener: invalid listener, priority 0 or already registered");
        return;
    }
    listener->retain();
    listener->_registered = true;
    listener->_node = nullptr;
    listener->_fixedPriority = priority;
    listener->_order = _nextOrder++;
    _listeners.push_back(listener);
    _orderDirty = true;
}

void EventDispatcher::unregister(EventListener* listener) {
    // Dispatches in progress hold copies of the list and test this flag, which is how a removed
    // listener is skipped at once. The registration's reference is left for the caller to release.
    listener->_registered = false;
    if (Node* node = listener->_node) {
        auto it = _byNode.find(node);
        if (it != _byNode.end()) {
            auto& list = it->second;
            list.erase(std::remove(list.begin(), list.end(), listener), list.end());
            // rebuildOrder() takes an empty map to mean that no scene walk is needed, so empty
            // lists must not stay behind.
            if (list.empty()) _byNode.erase(it);
        }
    }
    _listeners.erase(std::remove(_listeners.begin(), _listeners.end(), listener), _listeners.end());
    _orderDirty = true;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->_registered) return;
    unregister(listener);
    listener->release();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    auto it = _byNode.find(node);
    if (it != _byNode.end()) {
        // A copy, because each removal edits the node's list and the last one erases the map
        // entry.
        std::vector<EventListener*> list = it->second;
        for (EventListener* l : list) removeEventListener(l);
    }
    if (recursive)
        for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeAllEventListeners() {
    // Must come first: finishTouch() skips unregistered listeners, so after the removal nobody
    // would hear the cancel.
    cancelAllTouches();
    std::vector<EventListener*> all = _listeners;
    for (EventListener* l : all) removeEventListener(l);
}

// Fixed-priority listeners have no node and so need only be registered and enabled.
bool EventDispatcher::isActive(const EventListener* listener) const {
    return listener->_registered && listener->isEnabled() && (!listener->_node || listener->_node->isRunning());
}

void EventDispatcher::collect(Node* node, std::vector<EventListener*>& out) {
    // Draw order, ignoring visibility: children with z < 0, the node, the rest.
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // Relies on children being sorted by z, as the loop stops at the first one that is not
    // negative. For a node with listeners p1, p2 and children A (z -1) and B (z 0), each with one
    // listener, the output is A, p2, p1, B; reversed by rebuildOrder() it becomes B, p1, p2, A.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) collect(children[i], out);
    auto it = _byNode.find(node);
    if (it != _byNode.end()) {
        // Reversed at the end, so add this node's listeners last-first to keep them in the order added.
        for (auto l = it->second.rbegin(); l != it->second.rend(); ++l) out.push_back(*l);
    }
    for (; i < children.size(); ++i) collect(children[i], out);
}

void EventDispatcher::rebuildOrder() {
    _sorted.clear();
    std::vector<EventListener*> fixed;
    for (EventListener* l : _listeners)
        if (!l->_node) fixed.push_back(l);
    // The input is in registration order and the sort is stable, so equal priorities stay in the
    // order added. Priorities 5, -2, 5, -7 give -7, -2, then the scene-graph listeners, then both
    // 5s.
    std::stable_sort(fixed.begin(), fixed.end(), [](const EventListener* a, const EventListener* b) {
        return a->_fixedPriority < b->_fixedPriority;
    });
    for (EventListener* l : fixed)
        if (l->_fixedPriority < 0) _sorted.push_back(l);
    if (!_byNode.empty()) {
        std::vector<EventListener*> graph;
        // Listeners on nodes outside the running scene are not reached by this walk and stay out
        // of the order until a later rebuild finds them.
        if (Scene* scene = Director::getInstance()->getRunningScene()) collect(scene, graph);
        _sorted.insert(_sorted.end(), graph.rbegin(), graph.rend());
    }
    for (EventListener* l : fixed)
        if (l->_fixedPriority > 0) _sorted.push_back(l);
    _orderDirty = false;
}

const std::vector<EventListener*>& EventDispatcher::sortedListeners() {
    // The result refers to the cache, which a later rebuild overwrites, so callers copy it before
    // running handlers.
    if (_orderDirty) rebuildOrder();
    return _sorted;
}

void EventDispatcher::touchBegan(int id, const Vec2& location) {
    if (!_enabled) return;
    DispatchScope scope(*this);
    if (_touches.count(id)) touchCancelled(id, location);  // a lost end: the old claims must not leak
    Touch* touch = Touch::create(id, location);
    // This reference belongs to the claim. It is released below if nobody claims the touch,
    // otherwise when the claim ends.
    touch->retain();
    ActiveTouch active{touch, {}};
    // A snapshot, retained: handlers may add (seen from the next event) or remove (skipped at once) listeners.
    Retained snapshot(sortedListeners());
    EventTouch event(EventTouch::EventCode::BEGAN);
    for (EventListener* l : snapshot.list) {
        if (l->getType() != EventListener::Type::TOUCH_ONE_BY_ONE || !isActive(l)) continue;
        auto* t = static_cast<EventListenerTouchOneByOne*>(l);
        event.setCurrentTarget(l->_node);
        // Read before the callback, so a handler that changes the flag does not affect the touch
        // it is handling.
        const bool swallow = t->isSwallowTouches();
        if (!t->onTouchBegan || !t->onTouchBegan(touch, &event)) continue;
        // A listener removed during its own callback gets no claim and swallows nothing, even if
        // it accepted; the touch goes on to the next one.
        if (!l->_registered) continue;
        // A second reference beside the snapshot's, because the claim outlives this call.
        l->retain();
        active.claimers.push_back(l);
        if (swallow) break;
    }
    if (active.claimers.empty()) {
        touch->release();
        return;
    }
    _touches[id] = active;
}

void EventDispatcher::finishTouch(int id, const Vec2& location, Phase phase) {
    // Cancels pass even while disabled, so that claims can still be ended and their references
    // released.
    if (!_enabled && phase != Phase::CANCELLED) return;
    auto it = _touches.find(id);
    if (it == _touches.end()) return;
    DispatchScope scope(*this);
    // A copy, since handlers may change the map and invalidate the iterator.
    ActiveTouch active = it->second;
    // Erased before the callbacks, so a handler that ends or cancels the same id again finds
    // nothing and no listener is told twice.
    if (phase != Phase::MOVED) _touches.erase(it);
    Touch* touch = active.touch;
    // Held for this call alone: during a move, a handler may cancel the touch and so drop the
    // claim's reference.
    touch->retain();
    Retained claimers(active.claimers);
    touch->moveTo(location);
    EventTouch event(phase == Phase::MOVED   ? EventTouch::EventCode::MOVED
                     : phase == Phase::ENDED ? EventTouch::EventCode::ENDED
                                             : EventTouch::EventCode::CANCELLED);
    for (EventListener* l : active.claimers) {
        // Unlike isActive(), this does not ask whether the listener is enabled, so one disabled
        // after claiming a touch still hears how it ends.
        if (!l->_registered || (l->_node && !l->_node->isRunning())) continue;
        // The claim may have ended meanwhile (the touch was cancelled from a handler).
        if (phase == Phase::MOVED) {
            auto now = _touches.find(id);
            // The pointer is compared as well as the id, because the id may already belong to a
            // new touch begun from a handler.
            if (now == _touches.end() || now->second.touch != touch) break;
        }
        auto* t = static_cast<EventListenerTouchOneByOne*>(l);
        event.setCurrentTarget(l->_node);
        const auto& handler = phase == Phase::MOVED   ? t->onTouchMoved
                              : phase == Phase::ENDED ? t->onTouchEnded
                                                      : t->onTouchCancelled;
        if (handler) handler(touch, &event);
    }
    // After a move the claim lives on and keeps its references.
    if (phase != Phase::MOVED) {
        // Drop the references the claim held.
        for (EventListener* l : active.claimers) l->release();
        touch->release();
    }
    touch->release();
}

void EventDispatcher::touchMoved(int id, const Vec2& location) { finishTouch(id, location, Phase::MOVED); }
void EventDispatcher::touchEnded(int id, const Vec2& location) { finishTouch(id, location, Phase::ENDED); }
void EventDispatcher::touchCancelled(int id, const Vec2& location) { finishTouch(id, location, Phase::CANCELLED); }

void EventDispatcher::cancelAllTouches() {
    // Starts from the beginning on each pass because handlers may alter the map; finishTouch()
    // erases the entry before calling them, so the loop advances.
    while (!_touches.empty()) {
        auto it = _touches.begin();
        finishTouch(it->first, it->second.touch->getLocation(), Phase::CANCELLED);
    }
}

void EventDispatcher::cancelTouchesForTarget(Node* node, bool recursive) {
    if (!node || _touches.empty()) return;
    // With recursive set, climbs from the listener's node through its parents, so the node itself
    // and any depth below it match.
    auto within = [node, recursive](const Node* n) {
        if (!recursive) return n == node;
        for (; n; n = n->getParent())
            if (n == node) return true;
        return false;
    };
    std::vector<int> ids;
    // Ids are collected first and looked up again one by one, as a callback may end other touches
    // meanwhile.
    for (const auto& entry : _touches) ids.push_back(entry.first);
    DispatchScope scope(*this);
    for (int id : ids) {
        auto it = _touches.find(id);
        if (it == _touches.end()) continue;
        ActiveTouch& active = it->second;
        std::vector<EventListener*> ended;
        auto& claimers = active.claimers;
        // All matching claims are taken out before the first callback runs, so a move sent from a
        // handler no longer finds these listeners among the claimers.
        for (auto l = claimers.begin(); l != claimers.end();) {
            if ((*l)->_node && within((*l)->_node)) {
                ended.push_back(*l);  // keeps the claim's reference until its callback returned
                l = claimers.erase(l);
            } else {
                ++l;
            }
        }
        if (ended.empty()) continue;
        Touch* touch = active.touch;
        touch->retain();
        // With no claimer left the touch is over and its entry goes; otherwise it stays active for
        // the others. The retain above keeps the touch valid for the callbacks either way.
        if (claimers.empty()) {
            _touches.erase(it);
            touch->release();  // the claim's own reference
        }
        EventTouch event(EventTouch::EventCode::CANCELLED);
        for (EventListener* l : ended) {
            if (l->_registered && l->_node->isRunning()) {
                auto* t = static_cast<EventListenerTouchOneByOne*>(l);
                event.setCurrentTarget(l->_node);
                if (t->onTouchCancelled) t->onTouchCancelled(touch, &event);
            }
            l->release();
        }
        touch->release();
    }
}

void EventDispatcher::keyPressed(KeyCode key) {
    // The enabled test comes first, so a press while disabled is not recorded as down, and a
    // repeat arriving after enabling counts as a fresh press.
    if (_enabled && _keysDown.insert(static_cast<int>(key)).second) dispatchKey(key, true);  // repeats ignored
}

void EventDispatcher::keyReleased(KeyCode key) {
    // Also while disabled: a key released then is up, and its next press is a press, not a repeat.
    _keysDown.erase(static_cast<int>(key));
    if (!_enabled) return;
    // Sent whether or not a press was recorded, so listeners may get a release without having seen
    // its press.
    dispatchKey(key, false);
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    DispatchScope scope(*this);
    Retained snapshot(sortedListeners());
    // One event object is shared by all listeners of this dispatch, which lets a stop set by one
    // handler be seen by the loop.
    EventKeyboard event(key, pressed);
    for (EventListener* l : snapshot.list) {
        if (l->getType() != EventListener::Type::KEYBOARD || !isActive(l)) continue;
        auto* k = static_cast<EventListenerKeyboard*>(l);
        event.setCurrentTarget(l->_node);
        const auto& handler = pressed ? k->onKeyPressed : k->onKeyReleased;
        if (handler) handler(key, &event);
        // Tested after the callback: the listener that stops the event is the last to receive it.
        if (event.isStopped()) break;
    }
}

}  // namespace engine
