/*
 * Steps the engine a known number of frames and checks when timers and per-frame updates fire, by
 * the frame numbers or event order that callbacks record in trace or in local counters. A plain
 * step lasts 1/60 s and frames count from 1 in each test, so a 0.5 s timer armed before the first
 * step is due on frame 30. Timers are armed on nodes, so the tests also cover how removal,
 * re-entry and destruction of a node affect them. Callbacks capture locals by reference, so those
 * must outlive every step in which the timer can fire.
 */
#include <cmath>

#include "EngineTestSupport.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouch.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// One way to arm a timer and the frames it must fire on. repeat counts the firings after the
// first, so 2 gives three, and 0 makes a one-shot. The name documents the rule and is printed on
// failure.
struct TimerCase {
    const char* name;
    float interval;
    unsigned repeat;
    float delay;
    int frames;
    std::vector<uint64_t> expected;
};

void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }

// The expectation for a timer that fires in each of the first n frames: 1 up to and including n.
std::vector<uint64_t> everyFrame(int n) {
    std::vector<uint64_t> v;
    for (int i = 1; i <= n; ++i) v.push_back(static_cast<uint64_t>(i));
    return v;
}

class TimerTiming : public EngineTest, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(TimerTiming, FiresOnTheExpectedFrames) {
    const TimerCase& c = GetParam();
    Node* node = addNode();
    // Armed before any step, so frame numbers convert directly to time since arming.
    node->schedule([&](float) { trace.mark("t"); }, c.interval, c.repeat, c.delay, "timer");
    driver.stepFrames(c.frames);
    EXPECT_EQ(trace.framesOf("t"), c.expected) << c.name;
}

// A delay replaces the first interval: delay 1.0 with interval 0.5 fires on frames 60 and 90. The
// 0.1 s case also guards against rounding, as 0.1f is slightly more than 0.1 and must still fire
// on frame 6, not 7. Tests are named by index because the case names contain spaces and dots,
// which GoogleTest does not accept in test names.
INSTANTIATE_TEST_SUITE_P(
    Rules, TimerTiming,
    ::testing::Values(TimerCase{"interval 1.0 first fires 1.0 s after arming", 1.0f, REPEAT_FOREVER, 0, 130, {60, 120}},
                      TimerCase{"one-shot 0.1 s on frame 6", 0, 0, 0.1f, 30, {6}},
                      TimerCase{"one-shot 0.2 s on frame 12", 0, 0, 0.2f, 30, {12}},
                      TimerCase{"one-shot 2.5 s on frame 150", 0, 0, 2.5f, 200, {150}},
                      TimerCase{"one-shot 3.5 s on frame 210", 0, 0, 3.5f, 260, {210}},
                      TimerCase{"repeat 2 gives three firings", 0.5f, 2, 0, 200, {30, 60, 90}},
                      TimerCase{"delay first, then the interval", 0.5f, 1, 1.0f, 200, {60, 90}},
                      TimerCase{"interval 0 fires once every frame", 0, REPEAT_FOREVER, 0, 5, everyFrame(5)},
                      TimerCase{"once with delay 0 fires in the next step only", 0, 0, 0, 5, {1}},
                      TimerCase{"interval below dt still fires once per frame", 0.001f, REPEAT_FOREVER, 0, 4,
                                everyFrame(4)}),
    [](const ::testing::TestParamInfo<TimerCase>& info) { return "case" + std::to_string(info.index); });

using Timers = EngineTest;

TEST_F(Timers, ReArmingAPendingOneShotRestartsIt) {
    Node* node = addNode();
    auto cb = [&](float) { trace.mark("t"); };
    node->scheduleOnce(cb, 0.5f, "once");
    driver.stepFrames(18);  // 0.3 s
    node->scheduleOnce(cb, 0.5f, "once");
    driver.stepFrames(100);
    // The restart on frame 18 adds a full 30 frames, giving 48. A mark on frame 30 would mean that
    // the first arming had survived.
    EXPECT_EQ(trace.framesOf("t"), std::vector<uint64_t>{48});
}

TEST_F(Timers, ReArmingARepeatingTimerRestartsItWithTheNewInterval) {
    Node* node = addNode();
    auto cb = [&](float) { trace.mark("t"); };
    node->schedule(cb, 1.0f, "rep");
    driver.stepFrames(45);
    // The 45 frames already waited are dropped: the next firings are 45 + 30 = 75 and 75 + 30 =
    // 105, the last frame stepped.
    node->schedule(cb, 0.5f, "rep");
    driver.stepFrames(60);
    EXPECT_EQ(trace.framesOf("t"), (std::vector<uint64_t>{75, 105}));
}

TEST_F(Timers, OneTimerPerNodeAndCallback) {
    // The counter is a member function because a selector, unlike a lambda, can be compared, and
    // so can identify the timer without a key.
    struct Target : Node {
        int hits = 0;
        void tick(float) { ++hits; }
    };
    auto* a = new Target();
    a->init();
    a->autorelease();
    scene->addChild(a);
    Node* b = addNode();
    a->schedule(schedule_selector(&Target::tick), 0);
    a->schedule(schedule_selector(&Target::tick), 0);  // same selector: still one timer
    EXPECT_TRUE(a->isScheduled(schedule_selector(&Target::tick)));
    int keyed = 0;
    a->schedule([&](float) { ++keyed; }, "k");
    a->schedule([&](float) { ++keyed; }, "k");  // same key replaces
    b->schedule([&](float) { ++keyed; }, "k");  // other node: its own timer
    driver.stepFrames(3);
    EXPECT_EQ(a->hits, 3);
    // Two timers remain under "k", one per node, and each fires in all three frames. A key is
    // unique only within its node.
    EXPECT_EQ(keyed, 6);
    a->unschedule(schedule_selector(&Target::tick));
    EXPECT_FALSE(a->isScheduled(schedule_selector(&Target::tick)));
    // Removing the selector timer must leave the keyed timer on the same node alone.
    EXPECT_TRUE(a->isScheduled("k"));
    a->unschedule("no such key");  // no-op
    EXPECT_TRUE(a->isScheduled("k"));
}

TEST_F(Timers, ZeroDelayReArmedFromItsOwnCallbackFiresOncePerFrame) {
    Node* node = addNode();
    // Held in a std::function because the callback has to pass itself on when it re-arms, which a
    // lambda stored in an auto variable cannot do.
    std::function<void(float)> cb = [&](float) {
        trace.mark("t");
        // Were the new timer considered in the same step, this would fire again without end; it
        // has to wait for the next frame.
        node->scheduleOnce(cb, 0, "again");
    };
    node->scheduleOnce(cb, 0, "again");
    driver.stepFrames(9);
    EXPECT_EQ(trace.framesOf("t"), everyFrame(9));
}

TEST_F(Timers, ArmedInsideAStepIsFirstConsideredInTheNextStep) {
    Node* node = addNode();
    // The inner timer has no delay, so frame 2 is the earliest it can fire if a step ignores
    // timers armed while it runs.
    node->scheduleOnce(
        [&](float) {
            trace.mark("outer");
            node->scheduleOnce([&](float) { trace.mark("inner"); }, 0, "inner");
        },
        0, "outer");
    node->scheduleUpdate();  // plain Node::update does nothing: only makes sure updates run too
    driver.stepFrames(3);
    EXPECT_EQ(trace.framesOf("outer"), std::vector<uint64_t>{1});
    EXPECT_EQ(trace.framesOf("inner"), std::vector<uint64_t>{2});
}

TEST_F(Timers, SurplusIsKeptBelowTheIntervalAndDroppedOtherwise) {
    struct Case {
        double longFrame;
        int framesToNext;     // frames of 1/60 after the long frame until the next firing
        double nextArgument;  // time since the long frame's firing: a kept surplus is not counted twice
    };
    // After 1.4 s the surplus 0.4 is below the interval, so the next firing comes 0.6 s later, on
    // the 36th frame. After 2.5 s the surplus 1.5 is a full interval or more and is dropped, so a
    // whole second, 60 frames, must pass. 1.0 leaves no surplus.
    for (Case c : {Case{1.4, 36, 0.6}, Case{2.5, 60, 1.0}, Case{1.0, 60, 1.0}}) {
        Node* node = addNode();
        std::vector<float> args;
        std::vector<uint64_t> frames;
        node->schedule(
            [&](float dt) {
                args.push_back(dt);
                frames.push_back(frame());
            },
            1.0f, "t");
        driver.step(c.longFrame);
        // Stops the test here if the count is wrong, because the next line reads args[0]. One long
        // frame gives one firing even when it spans several intervals.
        ASSERT_EQ(args.size(), 1u) << "no catch-up burst after " << c.longFrame;
        // The callback receives the real time elapsed, not the nominal interval.
        EXPECT_NEAR(args[0], c.longFrame, 1e-5);
        const uint64_t longFrameNumber = frame();
        driver.stepFrames(c.framesToNext - 1);
        // One frame early nothing may have fired yet; together with the next step this pins the
        // exact frame.
        EXPECT_EQ(args.size(), 1u) << c.longFrame;
        driver.step();
        ASSERT_EQ(args.size(), 2u) << c.longFrame;
        EXPECT_EQ(frames[1], longFrameNumber + c.framesToNext);
        EXPECT_NEAR(args[1], c.nextArgument, 1e-4) << c.longFrame;
        // The callback refers to vectors that end with this pass of the loop, so the timer has to
        // go before the next case steps.
        node->removeFromParent();
    }
}

TEST_F(Timers, DueTimersFireInArmingOrderAndAReArmedOneCountsAsNew) {
    Node* node = addNode();
    node->scheduleOnce([&](float) { trace.add("a"); }, 0.1f, "a");
    node->scheduleOnce([&](float) { trace.add("b"); }, 0.1f, "b");
    node->scheduleOnce([&](float) { trace.add("c"); }, 0.1f, "c");
    node->scheduleOnce([&](float) { trace.add("a"); }, 0.1f, "a");  // re-armed: now after c
    driver.stepFrames(6);
    // All three are due on frame 6. Re-arming moved "a" to the back, although it was the first one
    // armed.
    EXPECT_EQ(trace.events, (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(Timers, ArgumentIsTheTimeSinceArmingOrThePreviousFiring) {
    Node* node = addNode();
    std::vector<float> args;
    // The first firing comes after the 0.25 s delay and the second 0.5 s later, on frames 15 and
    // 45; each argument covers only its own wait.
    node->schedule([&](float dt) { args.push_back(dt); }, 0.5f, 1, 0.25f, "t");
    driver.stepFrames(60);
    ASSERT_EQ(args.size(), 2u);
    EXPECT_NEAR(args[0], 0.25, 1e-4);
    EXPECT_NEAR(args[1], 0.5, 1e-4);
}

TEST_F(Timers, UnscheduleInsideItsOwnCallbackStopsAtOnce) {
    Node* node = addNode();
    int hits = 0;
    node->schedule(
        [&](float) {
            // The timer is removed while its own callback is on the stack; the seven frames left
            // must add no hits.
            if (++hits == 3) node->unschedule("t");
        },
        0, "t");
    driver.stepFrames(10);
    EXPECT_EQ(hits, 3);
    EXPECT_FALSE(node->isScheduled("t"));
}

TEST_F(Timers, OneShotEndsAfterItsCallbackUnlessReArmedThere) {
    Node* node = addNode();
    int hits = 0;
    node->scheduleOnce([&](float) { ++hits; }, 0.1f, "t");
    driver.stepFrames(6);
    EXPECT_EQ(hits, 1);
    EXPECT_FALSE(node->isScheduled("t"));
    std::function<void(float)> again = [&](float) {
        // Hits 2 and 3 re-arm under the same key and hit 4 does not. Ending the finished one-shot
        // must not take the newly armed timer with it.
        if (++hits < 4) node->scheduleOnce(again, 0.1f, "t");
    };
    node->scheduleOnce(again, 0.1f, "t");
    driver.stepFrames(100);
    EXPECT_EQ(hits, 4);
}

TEST_F(Timers, RunOnInvisibleNodesPauseOutsideTheSceneAndResumeOnEntering) {
    Node* hidden = addNode();
    hidden->setVisible(false);
    int hiddenHits = 0;
    hidden->schedule([&](float) { ++hiddenHits; }, 0, "t");

    Node* detached = Node::create();
    // Without a parent, the pool's reference would be the only one left; this one keeps the node
    // alive until it enters the scene.
    detached->retain();
    detached->scheduleOnce([&](float) { trace.mark("detached"); }, 0.5f, "t");  // armed before entering
    driver.stepFrames(100);
    EXPECT_EQ(hiddenHits, 100);
    EXPECT_TRUE(trace.framesOf("detached").empty());
    scene->addChild(detached);  // counts from here: 30 frames
    driver.stepFrames(29);
    EXPECT_TRUE(trace.framesOf("detached").empty());
    driver.step();
    // The 100 frames outside the scene count for nothing: 100 + 30 = 130.
    EXPECT_EQ(trace.framesOf("detached"), std::vector<uint64_t>{130});
    detached->release();
}

TEST_F(Timers, RemovalWithoutCleanupPausesAndWithCleanupCancels) {
    Node* paused = addNode();
    // Removed later and added again after 100 frames, so it needs an owner in between. The child
    // is retained for a similar reason: it is still queried after its parent has been removed.
    paused->retain();
    Node* cancelled = addNode();
    Node* child = addNode(cancelled);
    child->retain();
    paused->scheduleOnce([&](float) { trace.mark("paused"); }, 0.5f, "t");
    child->scheduleOnce([&](float) { trace.mark("child"); }, 0.5f, "t");
    child->scheduleUpdate();
    driver.stepFrames(10);
    paused->removeFromParentAndCleanup(false);
    // Removes with cleanup, in contrast to the line above, and the cleanup has to reach the
    // child's timer through the parent.
    cancelled->removeFromParent();
    EXPECT_FALSE(child->isScheduled("t"));
    driver.stepFrames(100);
    EXPECT_TRUE(trace.events.empty());
    scene->addChild(paused);
    driver.stepFrames(20);
    // 10 of the 30 frames had passed before the removal, so 20 are left when the node returns
    // after frame 110. A paused timer keeps its progress.
    EXPECT_EQ(trace.framesOf("paused"), std::vector<uint64_t>{130});
    paused->release();
    child->release();
}

TEST_F(Timers, CancelledTimerDueInTheSameFrameNeverFires) {
    Node* remover = addNode();
    Node* victim = addNode();
    // Armed first, so it runs first on frame 6, when the victim's timer is already due as well.
    // Being due must not save a cancelled timer from removal.
    remover->scheduleOnce([&](float) { victim->removeFromParent(); }, 0.1f, "r");
    victim->scheduleOnce([&](float) { trace.mark("victim"); }, 0.1f, "v");
    driver.stepFrames(10);
    EXPECT_TRUE(trace.events.empty());
}

TEST_F(Timers, UpdatesRunByPriorityThenRegistrationAndPauseWhenNotRunning) {
    struct Updater : Node {
        // A local struct cannot reach the fixture's members, so make hands the pointer in; it has
        // no default and must be set before the first update.
        enginetest::Trace* trace;
        std::string name;
        void update(float) override { trace->add(name); }
    };
    auto make = [&](const std::string& name, int priority) {
        auto* u = new Updater();
        u->init();
        u->autorelease();
        u->trace = &trace;
        u->name = name;
        scene->addChild(u);
        u->scheduleUpdateWithPriority(priority);
        return u;
    };
    make("b0", 0);
    Updater* first = make("a-5", -5);
    make("c0", 0);
    make("d3", 3);
    driver.step();
    // Lower priorities run first. b0 and c0 share priority 0 and keep the order in which they were
    // registered.
    EXPECT_EQ(trace.events, (std::vector<std::string>{"a-5", "b0", "c0", "d3"}));
    trace.events.clear();
    // Removed without cleanup, so it is leaving the running scene, not a cleanup, that silences
    // this update.
    first->removeFromParentAndCleanup(false);
    driver.step();
    EXPECT_EQ(trace.events, (std::vector<std::string>{"b0", "c0", "d3"}));
}

TEST_F(Timers, UnscheduleAllCallbacksAlsoStopsTheUpdate) {
    struct Updater : Node {
        int n = 0;
        void update(float) override { ++n; }
    };
    auto* u = new Updater();
    u->init();
    u->autorelease();
    scene->addChild(u);
    u->scheduleUpdate();
    u->schedule([](float) {}, "t");
    driver.step();
    u->unscheduleAllCallbacks();
    driver.stepFrames(3);
    // The single update comes from the step before the call; the three later steps must add none.
    EXPECT_EQ(u->n, 1);
    EXPECT_FALSE(u->isScheduled("t"));
}

}  // namespace

namespace {

TEST_F(Timers, AFreedNodeLeavesNoTimersUpdateOrListenersBehind) {
    Scheduler* scheduler = director()->getScheduler();
    // Taken as a baseline, so listeners that were there before do not affect the comparison.
    const std::size_t listeners = director()->getEventDispatcher()->listenerCount();
    Node* node = Node::create();  // held by the pool only
    // Keeps the address for lookups after the node is gone; from the drain on it is only a key and
    // must not be dereferenced.
    const void* key = node;
    node->scheduleUpdate();
    node->schedule([](float) {}, "t");
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [](Touch*, Event*) { return true; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    // Releases the pool's reference, the node's only one, so the node is destroyed here without
    // ever having entered the scene or been removed from a parent.
    PoolManager::drain();
    EXPECT_FALSE(scheduler->isUpdateScheduled(key));
    EXPECT_FALSE(scheduler->isScheduled(key, "t"));
    EXPECT_EQ(director()->getEventDispatcher()->listenerCount(), listeners);
    // Runs a whole frame after the node's death, so any leftover entry would be visited here.
    driver.step();
}

}  // namespace
