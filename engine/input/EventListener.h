#pragma once
// Listeners are Refs retained by the dispatcher while registered.
#include <cstdint>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TOUCH_ONE_BY_ONE, KEYBOARD };
    Type getType() const { return _type; }
    // A disabled listener is skipped.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    virtual bool checkAvailable() const = 0;
    virtual EventListener* clone() const = 0;

    // --- dispatcher bookkeeping ---
    bool isRegistered() const { return _registered; }
    Node* getSceneGraphNode() const { return _node; }
    int getFixedPriority() const { return _fixedPriority; }

protected:
    explicit EventListener(Type type) : _type(type) {}

private:
    friend class EventDispatcher;
    Type _type;
    bool _enabled = true;
    bool _registered = false;
    Node* _node = nullptr;   // scene-graph listeners
    int _fixedPriority = 0;  // fixed listeners (never 0)
    uint64_t _order = 0;     // registration order
};

}  // namespace engine
