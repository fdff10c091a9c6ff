/*
 * Pins down what one frame step does and in which order, by recording named events in a trace and
 * comparing them with the expected list. Tests put nodes, timers and actions on the fixture's
 * running scene, let the driver step, then read the trace. Later groups cover nodes freed inside
 * their own callbacks, functions posted to the main thread, and what Director::reset() drops. A
 * step also drains the autorelease pool, so some tests step once before measuring, to leave the
 * scene as a node's sole owner.
 */
#include <algorithm>
#include <atomic>
#include <thread>

#include "EngineTestSupport.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/MainThread.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/render/DrawList.h"
#include "engine/scene/Layer.h"
#include "tests/support/ParamNames.h"

using namespace engine;
using enginetest::EngineTest;
using enginetest::Trace;

namespace {

// Records its drawing, its update and its destruction.
struct Probe : Node {
    // Must be set before the first step: draw() and update() use it unchecked, while the
    // destructor accepts null.
    Trace* trace = nullptr;
    void draw(DrawList&, const AffineTransform&) override { trace->add("visit"); }
    void update(float) override { trace->add("update"); }
    ~Probe() override {
        if (trace) trace->add("freed");
    }
};

// The pool holds the sole reference on return, so the caller must add the probe to a parent before
// the next step or it is freed at that step's drain.
Probe* makeProbe(Trace& trace) {
    auto* p = new Probe();
    p->init();
    p->autorelease();
    p->trace = &trace;
    return p;
}

using Frame = EngineTest;

TEST_F(Frame, StepRunsQueueActionsUpdatesTimersVisitThenDrainsThePool) {
    Probe* probe = makeProbe(trace);
    scene->addChild(probe);
    driver.step();  // the probe's own pool reference goes
    // Drops the "visit" of the warm-up step, so the list below holds a single step.
    trace.events.clear();
    probe->scheduleUpdate();
    probe->scheduleOnce([&](float) { trace.add("timer"); }, 0, "t");
    probe->runAction(CallFunc::create([&] { trace.add("action"); }));
    director()->getScheduler()->performFunctionInMainThread([&] { trace.add("queue"); });
    Probe* pooled = makeProbe(trace);  // autoreleased between frames: freed at the end of the next step
    (void)pooled;
    // The hook records after "freed", which shows that the pool is drained before the StepEnd
    // phase. Its lambda captures the fixture, so it is removed by id once the step is over.
    int hook = director()->addFrameHook(Director::Phase::StepEnd, [&] { trace.add("step-end"); });
    driver.step();
    director()->removeHook(hook);
    EXPECT_EQ(trace.events,
              (std::vector<std::string>{"queue", "action", "update", "timer", "visit", "freed", "step-end"}));
}

TEST_F(Frame, NothingRunsWhileStoppedAndTheFirstStepAfterRestartUsesTheInterval) {
    Probe* probe = makeProbe(trace);
    scene->addChild(probe);
    probe->scheduleUpdate();
    probe->schedule([&](float) { trace.add("timer"); }, "t");
    probe->runAction(RepeatForever::create(CallFunc::create([&] { trace.add("action"); })));
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) {
        trace.add("touch");
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
    // One normal step while everything is registered, so that the silence below comes from
    // stopping and not from something that never started.
    driver.step();
    director()->stopAnimation();
    // Posted while stopped: it has to wait, not get lost. It is the first event after the restart.
    director()->getScheduler()->performFunctionInMainThread([&] { trace.add("queue"); });
    const double time = director()->getTotalTime();
    trace.events.clear();
    driver.stepFrames(5);
    driver.tap({10, 10});
    EXPECT_TRUE(trace.events.empty());
    EXPECT_EQ(director()->getTotalTime(), time);
    director()->startAnimation();
    // Three seconds are passed in, yet the delta must be one interval, 1/60, because this is the
    // first step after startAnimation().
    driver.step(3.0);  // a long real pause must not reach the game
    EXPECT_NEAR(director()->getDeltaTime(), 1.0 / 60, 1e-12);
    EXPECT_EQ(trace.events.front(), "queue");
    driver.tap({10, 10});
    EXPECT_EQ(trace.events.back(), "touch");
}

TEST_F(Frame, EndActsAfterTheCurrentStepAndLaterStepsDoNothing) {
    Node* node = addNode();
    Node* child = addNode(node);
    // The extra reference keeps the child readable after end() has let the scene go; release() at
    // the bottom balances it.
    child->retain();  // the scene goes at end()
    int ends = 0;
    int hook = director()->addEndHook([&] { ++ends; });
    // Both timers fall due in step 6, as 0.1 s is six steps of 1/60. The first calls end(), and
    // the second must still run in that same step.
    node->scheduleOnce([&](float) { director()->end(); }, 0.1f, "end");
    node->scheduleOnce([&](float) { trace.mark("same-step"); }, 0.1f, "after");
    child->runAction(RepeatForever::create(CallFunc::create([&] { trace.mark("action"); })));
    driver.stepFrames(6);
    EXPECT_EQ(trace.framesOf("same-step"), std::vector<uint64_t>{6});
    EXPECT_TRUE(driver.ended());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_FALSE(child->isRunning());
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActions(), 0u);
    // Posted after the end. Had it run, mark() would have lengthened the trace, which the size
    // comparison would catch.
    director()->getScheduler()->performFunctionInMainThread([&] { trace.mark("dropped"); });
    const std::size_t before = trace.events.size();
    driver.stepFrames(3);
    EXPECT_EQ(trace.events.size(), before);
    EXPECT_EQ(director()->getTotalFrames(), 6u);
    director()->removeHook(hook);
    child->release();
}

TEST_F(Frame, RunWithSceneEntersAtOnceAndASecondSceneIsRefused) {
    EXPECT_TRUE(scene->isRunning());
    Scene* other = Scene::create();
    // Created after the fixture has started its scene, so the one entry it holds comes from the
    // refused call.
    Log::Capture log;
    director()->runWithScene(other);
    EXPECT_EQ(director()->getRunningScene(), scene);
    EXPECT_FALSE(other->isRunning());
    EXPECT_EQ(log.entries().size(), 1u);
}

TEST_F(Frame, SceneAndLayerFillTheWindowWithTheAnchorIgnored) {
    // Set before the two nodes are created, since they are expected to have the design size from
    // create() on.
    director()->getOpenGLView()->setDesignResolutionSize(640, 1136, ResolutionPolicy::NO_BORDER);
    Scene* s = Scene::create();
    Layer* l = Layer::create();
    for (Node* n : {static_cast<Node*>(s), static_cast<Node*>(l)}) {
        EXPECT_EQ(n->getContentSize(), Size(640, 1136));
        EXPECT_EQ(n->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_TRUE(n->isIgnoreAnchorPointForPosition());
    }
    EXPECT_EQ(director()->getContentScaleFactor(), 1.0f);
    director()->setContentScaleFactor(2);
    EXPECT_EQ(director()->getContentScaleFactor(), 2.0f);
}

TEST_F(Frame, AnimationIntervalIsTheDefaultStep) {
    director()->setAnimationInterval(1.0 / 30);
    // Called without a delta, so the step length comes from the interval just set.
    director()->mainLoop();
    EXPECT_NEAR(director()->getDeltaTime(), 1.0 / 30, 1e-12);
    EXPECT_EQ(director()->getTotalFrames(), 1u);
}

// A node removing itself from inside one of its own callbacks is freed there (only the scene held it); nothing of
// it may run or be touched afterwards (ASan builds check the touching).
enum class Own { Timer, Update, TouchBegan, TouchEnded };

// GoogleTest finds this overload by argument type and uses it to print the parameter. The array is
// indexed by the enum value, so its order must match the declaration of Own.
void PrintTo(Own own, std::ostream* out) {
    const char* names[] = {"Timer", "Update", "TouchBegan", "TouchEnded"};
    *out << names[static_cast<int>(own)];
}

class FreedInItsOwnCallback : public EngineTest, public ::testing::WithParamInterface<Own> {};

TEST_P(FreedInItsOwnCallback, LeavesNothingBehind) {
    struct Self : Node {
        // Neither field has a default: both are set before the node joins the scene, because
        // callback() and the destructor read them unchecked.
        Trace* trace;
        Own own;
        void update(float) override { callback(Own::Update); }
        // Records first and removes last. When the scene is the sole holder, removeFromParent()
        // destroys this object, so no member may be used after it.
        void callback(Own where) {
            trace->add("callback");
            if (where == own) removeFromParent();
        }
        ~Self() override { trace->add("freed"); }
    };
    auto* node = new Self();
    node->init();
    node->autorelease();
    node->trace = &trace;
    node->own = GetParam();
    scene->addChild(node);
    driver.step();  // the pool's reference goes: the scene is the only holder
    trace.events.clear();
    node->scheduleUpdate();
    node->schedule([node](float) { node->callback(Own::Timer); }, "first");
    // Due in the same step as "first". When "first" frees the node, this one must not run,
    // although it was already scheduled.
    node->schedule([&](float) { trace.add("later timer"); }, "second");
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [node](Touch*, Event*) {
        node->callback(Own::TouchBegan);
        return true;
    };
    l->onTouchEnded = [node](Touch*, Event*) { node->callback(Own::TouchEnded); };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    const bool byTouch = GetParam() == Own::TouchBegan || GetParam() == Own::TouchEnded;
    // The tap comes before any further step, so the touch cases record touch callbacks first and
    // not an update. The two steps after it would expose an update or timer that outlived the
    // node.
    if (byTouch) driver.tap({0, 0});
    driver.stepFrames(2);
    ASSERT_FALSE(trace.events.empty());
    const auto freed = std::find(trace.events.begin(), trace.events.end(), "freed");
    ASSERT_NE(freed, trace.events.end());
    // The first callback of the step (update, or began) or the second one (a timer after the update, ended).
    const bool first = GetParam() == Own::Update || GetParam() == Own::TouchBegan;
    // Position of "freed". Update: callback, freed, so 1. Timer: the update's callback, the
    // timer's callback, freed, so 2. TouchBegan gives 1, and TouchEnded gives 2 because began has
    // already recorded one.
    EXPECT_EQ(freed - trace.events.begin(), first ? 1 : 2) << "freed right in the callback";
    EXPECT_EQ(freed + 1, trace.events.end()) << "nothing of the node ran afterwards";
}

INSTANTIATE_TEST_SUITE_P(Callbacks, FreedInItsOwnCallback,
                         ::testing::Values(Own::Timer, Own::Update, Own::TouchBegan, Own::TouchEnded),
                         paramnames::Printed());

using MainThreadQueue = EngineTest;

TEST_F(MainThreadQueue, OtherThreadPostsRunAtTheNextStepInOrder) {
    Scheduler* scheduler = director()->getScheduler();
    std::vector<int> ran;
    std::atomic<bool> offMain{false};
    std::thread poster([&] {
        offMain = !isMainThread();
        for (int i = 0; i < 100; ++i)
            scheduler->performFunctionInMainThread([&ran, i] {
                EXPECT_TRUE(isMainThread());
                // The vector needs no lock: the posted functions run on the main thread, and the
                // poster has been joined by then.
                ran.push_back(i);
            });
    });
    poster.join();
    EXPECT_TRUE(offMain);
    EXPECT_TRUE(ran.empty());  // never inline, never before a step
    driver.step();
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
}

TEST_F(MainThreadQueue, PostsMadeWhileTheQueueRunsWaitAFrame) {
    Scheduler* scheduler = director()->getScheduler();
    scheduler->performFunctionInMainThread([&] {
        trace.mark("first");
        // A post made from inside the running queue goes to the next step. If it ran in the same
        // pass, a function that posts itself again would never let the step finish.
        scheduler->performFunctionInMainThread([&] { trace.mark("second"); });
    });
    driver.step();
    // The first step is already counted as 1 while its queue runs, so mark() writes "first@1".
    EXPECT_EQ(trace.framesOf("first"), std::vector<uint64_t>{1});
    EXPECT_TRUE(trace.framesOf("second").empty());
    driver.step();
    EXPECT_EQ(trace.framesOf("second"), std::vector<uint64_t>{2});
}

TEST_F(MainThreadQueue, ConcurrentPostersKeepEachThreadsOrder) {
    Scheduler* scheduler = director()->getScheduler();
    std::vector<std::pair<int, int>> ran;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i)
                scheduler->performFunctionInMainThread([&ran, t, i] { ran.push_back({t, i}); });
        });
    for (auto& th : threads) th.join();
    driver.step();
    ASSERT_EQ(ran.size(), 800u);
    // next[t] is the index expected from thread t. Threads may interleave freely: (0,0), (1,0),
    // (0,1) passes, while (0,1) before (0,0) fails.
    int next[4] = {0, 0, 0, 0};
    for (auto [t, i] : ran) EXPECT_EQ(i, next[t]++);
}

TEST(DirectorReset, DroppedFunctionsMayPostFromTheirDestructors) {
    // A captured object that posts when it goes (a completion handing back a resource) must not deadlock the drop.
    struct PostsWhenDestroyed {
        ~PostsWhenDestroyed() { engine::performFunctionInMainThread([] {}); }
    };
    auto holder = std::make_shared<PostsWhenDestroyed>();
    Director::getInstance()->getScheduler()->performFunctionInMainThread([holder] {});
    // The queued function now holds the last reference, so the destructor, and the post it makes,
    // run while reset() drops the queue.
    holder.reset();
    Director::reset();  // would hang with the queue's lock held while destroying
    // A step after the reset shows that the director still works and copes with whatever the
    // destructor posted.
    Director::getInstance()->mainLoop(1.0 / 60);
    SUCCEED();
}

TEST(DirectorReset, DropsTheRunAndKeepsHooks) {
    int resets = 0;
    int id = Director::getInstance()->addResetHook([&] { ++resets; });
    // Fails the test if the queue survives the reset, since the mainLoop() below would run it.
    Director::getInstance()->getScheduler()->performFunctionInMainThread([] { FAIL() << "ran after reset"; });
    Director::reset();
    Director::getInstance()->mainLoop(1.0 / 60);
    EXPECT_EQ(resets, 1);
    // The hook captures a local by reference, so it has to go before the test returns. The second
    // reset proves the removal, as the count stays at 1.
    Director::getInstance()->removeHook(id);
    Director::reset();
    EXPECT_EQ(resets, 1);
}

}  // namespace
