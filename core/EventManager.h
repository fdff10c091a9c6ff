#pragma once
// The one event bus: handlers are member functions of listener objects, called synchronously in registration
// order for the exact class of the fired event. Main thread only; the bus owns its handler objects.
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

class EventBase {
public:
    virtual ~EventBase() = default;
};

class HandlerFunctionBase {
public:
    virtual ~HandlerFunctionBase() = default;
    virtual void call(EventBase* event) = 0;
};

template <class T, class E>
class MemberFunctionHandler : public HandlerFunctionBase {
public:
    using Member = void (T::*)(E*);
    MemberFunctionHandler(T* listener, Member member) : listener(listener), member(member) {}
    void call(EventBase* event) override { (listener->*member)(static_cast<E*>(event)); }

    T* listener;
    Member member;
};

class EventManager {
public:
    static EventManager* eventManager;

    template <class T, class E>
    static void RegisterForEvent(T* listener, void (T::*member)(E*)) {
        bus()._handlers[typeid(E)].emplace_back(new MemberFunctionHandler<T, E>(listener, member));
    }

    // Removes and destroys the first handler bound to the same listener and member function. During a firing
    // the slot is only emptied (the handler may be the one running); the list is compacted when firing ends.
    template <class T, class E>
    static void UnRegisterForEvent(T* listener, void (T::*member)(E*)) {
        EventManager& self = bus();
        auto& list = self._handlers[typeid(E)];
        for (auto it = list.begin(); it != list.end(); ++it) {
            auto* handler = dynamic_cast<MemberFunctionHandler<T, E>*>(it->get());
            if (handler && handler->listener == listener && handler->member == member) {
                if (self._firingDepth > 0) {
                    self._retired.push_back(std::move(*it));
                    self._compactPending = true;
                } else {
                    list.erase(it);
                }
                return;
            }
        }
    }

    template <class E>
    static void FireEvent(E& event) {
        EventManager& self = bus();
        auto entry = self._handlers.find(typeid(E));
        if (entry == self._handlers.end()) return;
        ++self._firingDepth;
        // A handler may fire other events or register new handlers; the list's end is read again after every call.
        auto& list = entry->second;
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (list[i]) list[i]->call(&event);
        }
        if (--self._firingDepth == 0 && self._compactPending) self.compact();
    }

    // Number of live handlers registered for E.
    template <class E>
    static std::size_t HandlerCount() {
        auto& handlers = bus()._handlers;
        auto entry = handlers.find(typeid(E));
        if (entry == handlers.end()) return 0;
        std::size_t count = 0;
        for (const auto& handler : entry->second) count += handler ? 1 : 0;
        return count;
    }

    // Whether E has an entry (created by any registration or unregistration).
    template <class E>
    static bool HasEntry() {
        return bus()._handlers.count(typeid(E)) > 0;
    }

private:
    static EventManager& bus();
    void compact();

    std::map<std::type_index, std::vector<std::unique_ptr<HandlerFunctionBase>>> _handlers;
    std::vector<std::unique_ptr<HandlerFunctionBase>> _retired;
    int _firingDepth = 0;
    bool _compactPending = false;
};
