#pragma once
// Delivers touches and keys to listeners.
//
// Order: fixed priority < 0 (ascending), scene-graph listeners in reverse draw order of the running scene (top-most
// first, ignoring visibility; one node's listeners in the order added), fixed priority > 0. Listeners of nodes that
// are not running and disabled listeners are skipped; visibility is never checked. The order is cached and rebuilt
// after tree, z-order or listener changes. Listeners added during a dispatch see the next event; removed ones are
// skipped at once.
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/input/KeyCode.h"

namespace engine {

class EventListener;
class Node;
class Touch;

class EventDispatcher : public Ref {
public:
    ~EventDispatcher() override;
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority != 0
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    // Scene-graph changes (tree, z) invalidate the cached order.
    void markOrderDirty() { _orderDirty = true; }
    std::size_t listenerCount() const { return _listeners.size(); }

    // --- input from the backend / test driver (world coordinates) ---
    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id, const Vec2& location);
    // Ends every claimed touch with cancelled (e.g. going to the background).
    void cancelAllTouches();
    // Ends as cancelled the claims that listeners of `node` (with `recursive`, of its subtree too) hold on
    // active touches: those listeners get their cancelled callback and see nothing more of the touch; other
    // claimers keep it.
    void cancelTouchesForTarget(Node* node, bool recursive = true);
    bool isTouchActive(int id) const { return _touches.count(id) != 0; }
    // A press of a key already down (key repeat) is ignored.
    void keyPressed(KeyCode key);
    void keyReleased(KeyCode key);
    // Input is dropped while disabled (animation stopped).
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    // True while a handler runs; Director::end() waits for the dispatch to return.
    bool isDispatching() const { return _dispatchDepth > 0; }

private:
    class DispatchScope;
    struct ActiveTouch {
        Touch* touch;                          // retained
        std::vector<EventListener*> claimers;  // retained
    };
    enum class Phase { MOVED, ENDED, CANCELLED };
    const std::vector<EventListener*>& sortedListeners();
    void rebuildOrder();
    void collect(Node* node, std::vector<EventListener*>& out);
    void finishTouch(int id, const Vec2& location, Phase phase);
    void unregister(EventListener* listener);
    void dispatchKey(KeyCode key, bool pressed);
    bool isActive(const EventListener* listener) const;

    std::vector<EventListener*> _listeners;  // retained, registration order
    std::unordered_map<const Node*, std::vector<EventListener*>> _byNode;
    std::vector<EventListener*> _sorted;
    bool _orderDirty = true;
    uint64_t _nextOrder = 1;
    std::map<int, ActiveTouch> _touches;
    std::set<int> _keysDown;
    bool _enabled = true;
    int _dispatchDepth = 0;
};

}  // namespace engine
