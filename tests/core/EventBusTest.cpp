// The event bus: order, duplicates, nested firings, and removal of handlers while an event is being fired.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BaseView.h"
#include "core/EventManager.h"
#include "data/EventEconomyChanged.h"
#include "engine/base/Ref.h"
#include "engine/testing/Driver.h"

namespace {

// Handlers are kept per event class. The last two classes exist for a single test that asks
// whether the bus has an entry for them, so registering a handler for either elsewhere would spoil
// its result.
class EventPing : public EventBase {};
class EventPong : public EventBase {};
class EventNeverRegistered : public EventBase {};
class EventOnlyUnregistered : public EventBase {};

struct Listener {
    std::string name;
    std::vector<std::string>* journal;
    std::function<void()> onPing;

    void Ping(EventPing*) {
        journal->push_back(name + ".ping");
        // The journal entry is written before the hook runs, so whatever the hook fires or removes
        // shows up after this listener's own ping.
        if (onPing) onPing();
    }
    void Pong(EventPong*) { journal->push_back(name + ".pong"); }
    void Only(EventOnlyUnregistered*) { journal->push_back(name + ".only"); }
};

// The members are public because the removal cases reach them through an EventBusTest reference
// from inside a derived test class, where protected access would not compile.
class EventBusTest : public ::testing::Test {
public:
    // The bus outlives the fixture, while the listeners are its members. Every registration has to
    // go before they are destroyed, or a later firing would call into dead objects.
    void TearDown() override {
        for (Listener* listener : {&a, &b, &c}) {
            // One removal takes away only one registration, so it is repeated for a listener that
            // registered twice. It ends when a call no longer lowers the count, meaning this
            // listener has none left.
            while (EventManager::HandlerCount<EventPing>() > 0 && unregisterAll(listener)) {
            }
            EventManager::UnRegisterForEvent(listener, &Listener::Pong);
        }
    }
    static bool unregisterAll(Listener* listener) {
        std::size_t before = EventManager::HandlerCount<EventPing>();
        EventManager::UnRegisterForEvent(listener, &Listener::Ping);
        return EventManager::HandlerCount<EventPing>() < before;
    }
    void fire() {
        EventPing ping;
        EventManager::FireEvent(ping);
    }

    std::vector<std::string> journal;
    Listener a{"a", &journal, {}}, b{"b", &journal, {}}, c{"c", &journal, {}};
};

TEST_F(EventBusTest, HandlersRunInRegistrationOrderAndRemovingOneKeepsTheOthers) {
    EventManager::RegisterForEvent(&a, &Listener::Ping);
    EventManager::RegisterForEvent(&b, &Listener::Ping);
    fire();
    EventManager::UnRegisterForEvent(&a, &Listener::Ping);
    fire();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.ping", "b.ping", "b.ping"}));
}

TEST_F(EventBusTest, DuplicateRegistrationRunsTwiceAndOneRemovalTakesOnlyOne) {
    EventManager::RegisterForEvent(&a, &Listener::Ping);
    EventManager::RegisterForEvent(&a, &Listener::Ping);
    fire();
    EventManager::UnRegisterForEvent(&a, &Listener::Ping);
    fire();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.ping", "a.ping", "a.ping"}));
}

TEST_F(EventBusTest, NestedFiringCompletesBeforeTheNextHandler) {
    a.onPing = [] {
        EventPong pong;
        EventManager::FireEvent(pong);
    };
    EventManager::RegisterForEvent(&a, &Listener::Ping);
    EventManager::RegisterForEvent(&b, &Listener::Ping);
    EventManager::RegisterForEvent(&c, &Listener::Pong);
    fire();
    // c.pong stands between the two pings: firing is a direct call and nothing is queued until the
    // outer event is done.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.ping", "c.pong", "b.ping"}));
}

TEST_F(EventBusTest, UnregisteredOrNeverRegisteredClassesCallNothing) {
    EventNeverRegistered never;
    EventManager::FireEvent(never);
    // Firing alone must not create an entry for the class, whereas the removal attempt below does
    // create one, though still without a handler.
    EXPECT_FALSE(EventManager::HasEntry<EventNeverRegistered>());
    EventManager::UnRegisterForEvent(&a, &Listener::Only);
    EXPECT_TRUE(EventManager::HasEntry<EventOnlyUnregistered>());
    EventOnlyUnregistered only;
    EventManager::FireEvent(only);
    EXPECT_TRUE(journal.empty());
}

// A handler that removes itself, or one that removes the next handler, during a firing: no handler is skipped
// or called after its removal, and nothing is freed while it runs.
TEST_F(EventBusTest, RemovalDuringAFiringIsSafe) {
    // onA runs inside the handler of a, the first in order. The two lists give the journal of that
    // firing and of a second one without the hook.
    struct Case {
        const char* name;
        std::function<void(EventBusTest&)> onA;
        std::vector<std::string> firstFiring, secondFiring;
    };
    const std::vector<Case> cases = {
        {"self", [](EventBusTest& t) { EventManager::UnRegisterForEvent(&t.a, &Listener::Ping); },
         {"a.ping", "b.ping", "c.ping"}, {"b.ping", "c.ping"}},
        {"next", [](EventBusTest& t) { EventManager::UnRegisterForEvent(&t.b, &Listener::Ping); },
         {"a.ping", "c.ping"}, {"a.ping", "c.ping"}},
        {"self and next", [](EventBusTest& t) {
             // Both removals happen while a is still running. The first firing therefore skips b
             // yet reaches c, and the second finds only c.
             EventManager::UnRegisterForEvent(&t.a, &Listener::Ping);
             EventManager::UnRegisterForEvent(&t.b, &Listener::Ping);
         },
         {"a.ping", "c.ping"}, {"c.ping"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops what the previous case left registered; after "self", for example, b and c are
        // still on the bus.
        TearDown();
        journal.clear();
        a.onPing = [this, &c] { c.onA(*this); };
        EventManager::RegisterForEvent(&a, &Listener::Ping);
        EventManager::RegisterForEvent(&b, &Listener::Ping);
        // The loop variable c hides the fixture's listener of the same name, hence this->c.
        EventManager::RegisterForEvent(&this->c, &Listener::Ping);
        fire();
        EXPECT_EQ(journal, c.firstFiring);
        journal.clear();
        // With the hook gone, the second firing shows only what the first one left registered. The
        // hook also refers to the loop's case, so it must not outlive it.
        a.onPing = nullptr;
        fire();
        EXPECT_EQ(journal, c.secondFiring);
    }
}

// A screen's constructor creates its controller (which registers first), then registers itself; components it
// builds in init register after it. On a shared event: controller, screen, components.
class OrderController {
public:
    explicit OrderController(std::vector<std::string>& journal) : _journal(journal) {
        EventManager::RegisterForEvent(this, &OrderController::OnEconomyChanged);
    }
    ~OrderController() { EventManager::UnRegisterForEvent(this, &OrderController::OnEconomyChanged); }
    void OnEconomyChanged(EventEconomyChanged*) { _journal.push_back("controller"); }

private:
    std::vector<std::string>& _journal;
};

class OrderComponent : public engine::Node {
public:
    explicit OrderComponent(std::vector<std::string>& journal) : _journal(journal) {
        EventManager::RegisterForEvent(this, &OrderComponent::OnEconomyChanged);
    }
    ~OrderComponent() override { EventManager::UnRegisterForEvent(this, &OrderComponent::OnEconomyChanged); }
    void OnEconomyChanged(EventEconomyChanged*) { _journal.push_back("component"); }

private:
    std::vector<std::string>& _journal;
};

class OrderScreen : public BaseView {
public:
    // The controller is built in the initializer list, before the constructor body registers the
    // screen. Registering order is calling order, so this is what puts the controller first.
    explicit OrderScreen(std::vector<std::string>& journal)
        : _journal(journal), _controller(std::make_unique<OrderController>(journal)) {
        _hasBackground = false;
        EventManager::RegisterForEvent(this, &OrderScreen::OnEconomyChanged);
    }
    ~OrderScreen() override { EventManager::UnRegisterForEvent(this, &OrderScreen::OnEconomyChanged); }
    bool init() override {
        if (!BaseView::init()) return false;
        auto* component = new OrderComponent(_journal);
        addChild(component);
        // Gives up the reference that came with new, leaving the screen as the component's owner.
        // Otherwise the component and its handler would outlive the screen.
        component->release();
        return true;
    }
    void OnEconomyChanged(EventEconomyChanged*) { _journal.push_back("screen"); }

private:
    std::vector<std::string>& _journal;
    std::unique_ptr<OrderController> _controller;
};

TEST(EventOrder, ControllerThenScreenThenComponents) {
    engine::testing::Driver driver;
    std::vector<std::string> journal;
    auto* screen = new OrderScreen(journal);
    ASSERT_TRUE(screen->init());
    EventEconomyChanged changed(ECONOMY_CHANGED_GRANT, "t", "m");
    EventManager::FireEvent(changed);
    EXPECT_EQ(journal, (std::vector<std::string>{"controller", "screen", "component"}));
    screen->release();
    // Releasing the screen must also take down its controller and component, each of which
    // unregisters in its destructor.
    EXPECT_EQ(EventManager::HandlerCount<EventEconomyChanged>(), 0u);
}

}  // namespace
