/*
 * Checks how touches and keys travel from the driver through the event dispatcher to listeners.
 * Listeners write "name:phase" into the trace, so a test can compare who heard what and in which
 * order. A touch is offered to listeners at its began, and those returning true claim it and get
 * its later phases; swallowing keeps it from the listeners behind. Other cases change the
 * listeners, the node tree or the director's state in the middle of a touch or key, and check that
 * the change takes effect at the right moment.
 */
#include "EngineTestSupport.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouch.h"
#include "tests/support/ParamNames.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

class Touches : public EngineTest {
protected:
    EventDispatcher* dispatcher() const { return director()->getEventDispatcher(); }

    // A listener that records "<name>:<phase>" and claims began when `claim` holds.
    EventListenerTouchOneByOne* listen(const std::string& name, bool claim = true, bool swallow = false) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // name and claim are captured by value because the callbacks run long after listen() has
        // returned. The fixture is captured by pointer and owns the trace.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            trace.add(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { trace.add(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { trace.add(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { trace.add(name + ":cancelled"); };
        return l;
    }
    // Ties the listener to the node's place in the scene graph and returns it, so a test can
    // replace single callbacks or change its settings afterwards.
    EventListenerTouchOneByOne* onNode(Node* node, const std::string& name, bool claim = true, bool swallow = false) {
        auto* l = listen(name, claim, swallow);
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        return l;
    }
    // Names of the listeners that were offered a began, in order, whether or not they claimed it.
    // The suffix ":began" has six characters, so "top:began" gives "top" and other phases are left
    // out.
    std::vector<std::string> began() {
        std::vector<std::string> out;
        for (const auto& e : trace.events)
            if (e.size() > 6 && e.compare(e.size() - 6, 6, ":began") == 0) out.push_back(e.substr(0, e.size() - 6));
        return out;
    }
};

TEST_F(Touches, SceneGraphListenersGoInReverseDrawOrderBetweenFixedPriorities) {
    Node* back = addNode(nullptr, -1);
    Node* middle = addNode(nullptr, 0);
    // With z 0 the child is drawn over its parent and hears the touch before it. Its sibling with
    // z -1 is drawn under the parent and hears it after.
    Node* middleChild = addNode(middle, 0);
    Node* middleUnder = addNode(middle, -1);
    Node* front = addNode(nullptr, 5);
    onNode(middle, "middle");
    onNode(middle, "middle-second");  // one node's listeners in the order added
    onNode(back, "back");
    onNode(front, "front");
    onNode(middleChild, "middle-child");
    onNode(middleUnder, "middle-under");
    // Added out of order on purpose: negative priorities run before the scene graph and positive
    // ones after it, the lowest number first in both groups.
    dispatcher()->addEventListenerWithFixedPriority(listen("fixed+3"), 3);
    dispatcher()->addEventListenerWithFixedPriority(listen("fixed-1"), -1);
    dispatcher()->addEventListenerWithFixedPriority(listen("fixed+1"), 1);
    dispatcher()->addEventListenerWithFixedPriority(listen("fixed-5"), -5);
    driver.tap({1, 1});
    EXPECT_EQ(began(), (std::vector<std::string>{"fixed-5", "fixed-1", "front", "middle-child", "middle",
                                                 "middle-second", "middle-under", "back", "fixed+1", "fixed+3"}));
}

TEST_F(Touches, OrderFollowsLaterTreeAndZChanges) {
    Node* a = addNode();
    Node* b = addNode();
    onNode(a, "a");
    onNode(b, "b");
    driver.tap({0, 0});
    // Equal z puts the later sibling on top, so the first tap went b, a. Raising a turns that
    // round to a, b.
    a->setLocalZOrder(10);
    driver.tap({0, 0});
    // Without cleanup the node keeps its listener through the move. As a child of a it is drawn
    // above it, so the last tap goes b, a.
    b->removeFromParentAndCleanup(false);
    a->addChild(b);
    driver.tap({0, 0});
    EXPECT_EQ(began(), (std::vector<std::string>{"b", "a", "a", "b", "b", "a"}));
}

TEST_F(Touches, InvisibleNodesAreDispatchedNonRunningAndDisabledAreSkipped) {
    Node* hidden = addNode();
    hidden->setVisible(false);
    Node* detached = addNode();
    // Keeps the node alive while it has no parent; the release() at the end balances this.
    detached->retain();
    onNode(hidden, "hidden");
    onNode(detached, "detached");
    auto* disabled = onNode(addNode(), "disabled");
    disabled->setEnabled(false);
    // The listener stays registered, but its node no longer runs, so the dispatcher passes it over
    // until the node is added again.
    detached->removeFromParentAndCleanup(false);
    driver.tap({0, 0});
    EXPECT_EQ(began(), std::vector<std::string>{"hidden"});
    scene->addChild(detached);
    disabled->setEnabled(true);
    trace.events.clear();
    driver.tap({0, 0});
    EXPECT_EQ(began(), (std::vector<std::string>{"detached", "disabled", "hidden"}));  // re-added on top
    detached->release();
}

// One row of the swallowing table. expected is the complete trace, so an event too many fails just
// like a missing one.
struct SwallowCase {
    const char* name;
    bool topClaims, topSwallows;
    std::vector<std::string> expected;
};

void PrintTo(const SwallowCase& c, std::ostream* os) { *os << c.name; }

class Swallowing : public Touches, public ::testing::WithParamInterface<SwallowCase> {};

TEST_P(Swallowing, DecidesWhetherLowerListenersSeeTheTouch) {
    const SwallowCase& c = GetParam();
    Node* lower = addNode();
    Node* top = addNode();
    onNode(lower, "lower");
    // Added after lower with the same z, so top is drawn over it and is offered the touch first.
    onNode(top, "top", c.topClaims, c.topSwallows);
    driver.touchBegin(0, {0, 0});
    driver.touchMove(0, {5, 5});
    driver.touchEnd(0, {5, 5});
    EXPECT_EQ(trace.events, c.expected);
}

// Swallowing counts only together with a claim: in the third row top declines, so lower still gets
// the touch although top is set to swallow. After the began, moved and ended reach claimers only,
// in the order of their began.
INSTANTIATE_TEST_SUITE_P(
    Rules, Swallowing,
    ::testing::Values(
        SwallowCase{"a swallowing claim stops the began", true, true, {"top:began", "top:moved", "top:ended"}},
        SwallowCase{"a claim without swallowing shares",
                    true,
                    false,
                    {"top:began", "lower:began", "top:moved", "lower:moved", "top:ended", "lower:ended"}},
        SwallowCase{
            "a declined began falls through", false, true, {"top:began", "lower:began", "lower:moved", "lower:ended"}},
        SwallowCase{
            "declined and not swallowing", false, false, {"top:began", "lower:began", "lower:moved", "lower:ended"}}),
    paramnames::Printed());

TEST_F(Touches, SwallowingChangedAtRunTimeAppliesFromTheNextBegan) {
    Node* lower = addNode();
    Node* top = addNode();
    onNode(lower, "lower");
    auto* l = onNode(top, "top", true, false);
    // Turns swallowing on while both listeners already hold the touch. The running touch goes on,
    // and the next tap stops at top.
    l->onTouchMoved = [&](Touch*, Event*) { l->setSwallowTouches(true); };
    driver.touchBegin(0, {0, 0});
    driver.touchMove(0, {1, 1});
    driver.touchEnd(0, {1, 1});
    EXPECT_EQ(began(), (std::vector<std::string>{"top", "lower"}));
    trace.events.clear();
    driver.tap({0, 0});
    EXPECT_EQ(began(), std::vector<std::string>{"top"});
}

TEST_F(Touches, RemovalDuringDispatchSkipsAtOnceAndAClaimerRemovedGetsNothingMore) {
    Node* lower = addNode();
    Node* top = addNode();
    auto* lowerListener = onNode(lower, "lower");
    auto* topListener = onNode(top, "top");
    // Removes the lower listener while the same began is still on its way to it, so its turn must
    // be skipped.
    topListener->onTouchBegan = [&](Touch*, Event*) {
        trace.add("top:began");
        dispatcher()->removeEventListener(lowerListener);
        return true;
    };
    driver.touchBegin(0, {0, 0});
    EXPECT_EQ(began(), std::vector<std::string>{"top"});
    auto* third = onNode(addNode(), "third");  // added mid-touch: sees the next event only
    (void)third;
    // The claimer goes in mid-touch, and the third listener never had this touch's began, so the
    // move and the end reach nobody.
    dispatcher()->removeEventListener(topListener);
    driver.touchMove(0, {1, 1});
    driver.touchEnd(0, {1, 1});
    EXPECT_EQ(trace.events, std::vector<std::string>{"top:began"});
    driver.tap({0, 0});
    EXPECT_EQ(trace.events.back(), "third:ended");
}

TEST_F(Touches, ListenersAddedDuringADispatchSeeTheNextEvent) {
    Node* lower = addNode();
    Node* top = addNode();
    bool added = false;
    auto* l = onNode(top, "top", false);
    l->onTouchBegan = [&](Touch*, Event*) {
        trace.add("top:began");
        // Registers once, guarded by the flag. The new listener lies below top, which declines the
        // touch, so only the rule about additions during a dispatch keeps it out of the first tap.
        if (!added) onNode(lower, "late");
        added = true;
        return false;
    };
    driver.tap({0, 0});
    EXPECT_EQ(began(), std::vector<std::string>{"top"});
    driver.tap({0, 0});
    // Both taps together: top from the first, then top and late from the second.
    EXPECT_EQ(began(), (std::vector<std::string>{"top", "top", "late"}));
}

TEST_F(Touches, EachFingerHasItsOwnClaims) {
    Node* node = addNode();
    auto* l = onNode(node, "n");
    int claimed = 0;
    // Claims finger 2 only. For another finger the && stops before the increment; for finger 2 the
    // count becomes 1, which converts to true.
    l->onTouchBegan = [&](Touch* t, Event*) { return t->getID() == 2 && ++claimed; };
    std::vector<int> endedIds;
    l->onTouchEnded = [&](Touch* t, Event*) { endedIds.push_back(t->getID()); };
    driver.touchBegin(1, {0, 0});
    driver.touchBegin(2, {10, 10});
    driver.touchEnd(1, {0, 0});
    driver.touchEnd(2, {12, 14});
    // Finger 1 was declined, so its end is not reported even though finger 2 is claimed by the
    // same listener at that time.
    EXPECT_EQ(endedIds, std::vector<int>{2});
}

TEST_F(Touches, TouchCarriesStartPreviousLocationAndDelta) {
    Node* node = addNode();
    auto* l = onNode(node, "n");
    Vec2 start, previous, location, delta;
    l->onTouchEnded = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        previous = t->getPreviousLocation();
        location = t->getLocation();
        delta = t->getDelta();
    };
    driver.touchBegin(0, {1, 2});
    driver.touchMove(0, {4, 6});
    driver.touchEnd(0, {5, 8});
    EXPECT_EQ(start, Vec2(1, 2));
    // The previous location is that of the last move, not the start.
    EXPECT_EQ(previous, Vec2(4, 6));
    EXPECT_EQ(location, Vec2(5, 8));
    // Delta is measured from the previous location: (5 - 4, 8 - 6) = (1, 2). That it equals the
    // start point is chance.
    EXPECT_EQ(delta, Vec2(1, 2));
}

TEST_F(Touches, CleanupRemovesTheSubtreesListenersAndCancelReachesClaimers) {
    Node* parent = addNode();
    Node* child = addNode(parent);
    onNode(child, "child");
    // Counted with the child's listener but without the other one. Adding other makes it one more,
    // and removing the parent's subtree takes the child's away, which brings the count back here.
    const std::size_t before = dispatcher()->listenerCount();
    Node* other = addNode();
    onNode(other, "other");
    driver.touchBegin(0, {0, 0});
    driver.touchCancel(0, {0, 0});
    EXPECT_EQ(trace.events,
              (std::vector<std::string>{"other:began", "child:began", "other:cancelled", "child:cancelled"}));
    parent->removeFromParent();
    EXPECT_EQ(dispatcher()->listenerCount(), before);
}

// Cancelling a subtree's claims: its claimers get cancelled and nothing more of the touch, other claimers keep
// it to its end, and a touch no one claims any more is over (a new began with its id is a fresh touch).
TEST_F(Touches, CancellingASubtreesClaimsEndsOnlyThoseClaims) {
    Node* view = addNode();
    Node* inside = addNode(view);
    Node* other = addNode();
    onNode(inside, "inside");
    onNode(view, "view");
    onNode(other, "other");
    // Two fingers, each claimed by three listeners, so that the cancel calls below have to go
    // through more than one touch.
    driver.touchBegin(0, {0, 0});
    driver.touchBegin(1, {0, 0});
    trace.events.clear();
    // false limits the call to the view's own listener, which is cancelled once per finger.
    dispatcher()->cancelTouchesForTarget(view, false);
    EXPECT_EQ(trace.events, (std::vector<std::string>{"view:cancelled", "view:cancelled"}));
    trace.events.clear();
    // true takes in the descendants. The view is not told again, because its claims ended with the
    // call before.
    dispatcher()->cancelTouchesForTarget(view, true);
    EXPECT_EQ(trace.events, (std::vector<std::string>{"inside:cancelled", "inside:cancelled"}));
    trace.events.clear();
    driver.touchMove(0, {1, 1});
    driver.touchEnd(0, {1, 1});
    EXPECT_EQ(trace.events, (std::vector<std::string>{"other:moved", "other:ended"}));
    EXPECT_TRUE(dispatcher()->isTouchActive(1));
    // other held the last claim on finger 1, so giving it up ends the touch as a whole.
    dispatcher()->cancelTouchesForTarget(other, true);
    EXPECT_FALSE(dispatcher()->isTouchActive(1));
    trace.events.clear();
    // The finger lifts after its touch is already over, and no listener may hear of it.
    driver.touchEnd(1, {1, 1});
    EXPECT_TRUE(trace.events.empty());
    dispatcher()->cancelTouchesForTarget(nullptr, true);  // nothing to do, no fault
}

enum class Phase { Began, Moved, Ended, KeyReleased };

// Indexed by the enum value, so the names must stay in the order in which Phase declares them.
void PrintTo(Phase phase, std::ostream* out) {
    const char* names[] = {"Began", "Moved", "Ended", "KeyReleased"};
    *out << names[static_cast<int>(phase)];
}

class EndFromAHandler : public Touches, public ::testing::WithParamInterface<Phase> {};

// Runs the same input sequence for each phase and calls end() from the handler of the one under
// test. The scene must stay until that handler has returned and be gone by the end of the
// sequence.
TEST_P(EndFromAHandler, TakesEffectOnceTheDispatchReturns) {
    Node* node = addNode();
    driver.step();  // only the scene holds the node now
    // Set only inside the matching handler, so a true value also proves that the handler ran.
    bool sceneKeptInHandler = false;
    // Acts in the phase under test and returns at once in the others. It checks right after end()
    // that the scene is still the running one and that the node still runs.
    auto endHere = [&](Phase phase) {
        if (phase != GetParam()) return;
        director()->end();
        sceneKeptInHandler = director()->getRunningScene() == scene && node->isRunning();
        node->setPosition(1, 1);  // the handler may still use its node
    };
    auto* touch = onNode(node, "n");
    // Must return true in each case, otherwise the moved and ended handlers would not be called.
    touch->onTouchBegan = [&](Touch*, Event*) {
        endHere(Phase::Began);
        return true;
    };
    touch->onTouchMoved = [&](Touch*, Event*) { endHere(Phase::Moved); };
    touch->onTouchEnded = [&](Touch*, Event*) { endHere(Phase::Ended); };
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode, Event*) { endHere(Phase::KeyReleased); };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, node);
    // The sequence is always sent in full. When an early phase ends the run, the rest of the input
    // arrives after the end and has to do no harm.
    driver.touchBegin(0, {0, 0});
    driver.touchMove(0, {1, 1});
    driver.touchEnd(0, {1, 1});
    driver.back();
    EXPECT_TRUE(sceneKeptInHandler);
    EXPECT_TRUE(driver.ended());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Handlers, EndFromAHandler,
                         ::testing::Values(Phase::Began, Phase::Moved, Phase::Ended, Phase::KeyReleased),
                         paramnames::Printed());

class Keys : public EngineTest {
protected:
    // Writes the phase and the numeric key code, so the back key gives "name:down6" and
    // "name:up6".
    EventListenerKeyboard* listen(const std::string& name) {
        auto* l = EventListenerKeyboard::create();
        l->onKeyPressed = [this, name](KeyCode k, Event*) { trace.add(name + ":down" + std::to_string(int(k))); };
        l->onKeyReleased = [this, name](KeyCode k, Event*) { trace.add(name + ":up" + std::to_string(int(k))); };
        return l;
    }
};

TEST_F(Keys, BackIsCodeSixActingOnReleaseAndReachesEveryListenerInOrder) {
    static_assert(static_cast<int>(KeyCode::BACK) == 6 && KeyCode::ESCAPE == KeyCode::BACK, "back key code");
    auto* dispatcher = director()->getEventDispatcher();
    dispatcher->addEventListenerWithFixedPriority(listen("game"), 1);
    dispatcher->addEventListenerWithSceneGraphPriority(listen("node"), addNode());
    // One call sends a press and a release. Neither listener stops the event, so both hear both
    // halves, the node's before the fixed priority of 1.
    driver.back();
    EXPECT_EQ(trace.events, (std::vector<std::string>{"node:down6", "game:down6", "node:up6", "game:up6"}));
}

TEST_F(Keys, StopPropagationEndsTheKeyAndRepeatsAddNoPresses) {
    auto* dispatcher = director()->getEventDispatcher();
    auto* first = listen("first");
    // Stops the release but not the press, so second hears "down35" and no "up35".
    first->onKeyReleased = [this](KeyCode, Event* e) {
        trace.add("first:up");
        e->stopPropagation();
    };
    dispatcher->addEventListenerWithFixedPriority(first, -1);
    dispatcher->addEventListenerWithFixedPriority(listen("second"), 1);
    driver.keyPress(KeyCode::ENTER);
    driver.keyPress(KeyCode::ENTER);  // auto-repeat
    driver.keyRelease(KeyCode::ENTER);
    // The second press of a key still held adds nothing, which leaves one "down35" per listener.
    EXPECT_EQ(trace.events, (std::vector<std::string>{"first:down35", "second:down35", "first:up"}));
}

TEST_F(Keys, AKeyReleasedWhileStoppedIsUpAgain) {
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(listen("game"), 1);
    driver.keyPress(KeyCode::BACK);
    director()->stopAnimation();  // e.g. the app went to the background with the key held
    // The listener does not hear this release, but the key must still be noted as up. If it
    // counted as held, the press made by back() would pass as a repeat and the second "down6"
    // would be missing.
    driver.keyRelease(KeyCode::BACK);
    director()->startAnimation();
    driver.back();
    EXPECT_EQ(trace.events, (std::vector<std::string>{"game:down6", "game:down6", "game:up6"}));
}

}  // namespace
