/*
 * Steps an engine in fixed frames of 1/60 s and checks what actions do to nodes. A table of cases
 * covers the single actions: each starts from a prepared node, is checked partway, then at its
 * end. The tests after it cover what the action manager decides: when a start value is captured,
 * how leftover time passes on, the order of nodes and actions, and what stopping or removing a
 * node does during a step. Callbacks write to the fixture's trace, where mark() adds the frame
 * number ("a@1") and add() stores plain text, so expected frames are durations times 60.
 */
#include <cmath>

#include "EngineTestSupport.h"
#include "engine/actions/ActionManager.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

using Actions = EngineTest;

// --- final and halfway states of each action ---
struct ActionCase {
    const char* name;
    // Runs before the action is started, so the action captures the values set here as its start.
    std::function<void(Node*)> setup;
    // A factory, not a ready action: the table is built when the tests are registered, whereas the
    // action has to be created inside the running test, where the pool can hold it.
    std::function<FiniteTimeAction*()> make;
    // The test steps this count twice. EaseBackOut uses 45 to look at 0.75 s, where the overshoot
    // shows, and so ends at frame 90, past its 60; Show and Hide use 1 because instants are done
    // in the first frame.
    int halfFrames;  // frames to the midpoint (duration 1 s = 60 frames)
    std::function<void(Node*)> checkHalf;
    std::function<void(Node*)> checkEnd;
};

// For cases that start from the node's defaults: scale 1, rotation 0, opacity 255, white, visible.
void none(Node*) {}
// GoogleTest finds this overload by argument lookup and prints the case's name in a failure,
// instead of the raw bytes of the struct.
void PrintTo(const ActionCase& c, std::ostream* os) { *os << c.name; }

class EachAction : public EngineTest, public ::testing::WithParamInterface<ActionCase> {};

// Both checks run on the same node without a restart, so the end state also depends on the steps
// before the midpoint.
TEST_P(EachAction, ReachesItsMidpointAndEndState) {
    const ActionCase& c = GetParam();
    Node* node = addNode();
    // A start away from the origin tells absolute from relative moves: MoveTo ends at its target
    // (110, 220), while MoveBy adds (100, -20) and ends at (110, 0).
    node->setPosition(10, 20);
    c.setup(node);
    node->runAction(c.make());
    driver.stepFrames(c.halfFrames);
    c.checkHalf(node);
    driver.stepFrames(c.halfFrames);
    c.checkEnd(node);
    // A finished action has to leave the manager by itself in the frame it ends.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << c.name;
}

// Rotations: 350 to 10 goes +20 through 360, and 10 to 300 goes -70 through -25; the end is
// compared modulo 360 because the stored angle may lie outside one turn. Eases reshape the time of
// a move of 100 from x = 10: at t = 0.5, EaseIn with rate 2 gives 0.5² = 0.25, so x = 35, and
// EaseOut gives the square root, about 80.7. Repeat does two of its four 0.25 s cycles by the
// midpoint, 10 + 2 * 10 = 30. Tests are named by index, since the case names contain spaces, which
// GoogleTest does not accept.
INSTANTIATE_TEST_SUITE_P(
    Table, EachAction,
    ::testing::Values(
        ActionCase{"MoveTo", none, [] { return MoveTo::create(1, Vec2(110, 220)); }, 30,
                   [](Node* n) {
                       // Halfway between start and target: (10 + 110) / 2 = 60 and (20 + 220) / 2
                       // = 120.
                       EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
                       EXPECT_NEAR(n->getPositionY(), 120, 1e-3);
                   },
                   [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(110, 220)); }},
        ActionCase{"MoveBy", none, [] { return MoveBy::create(1, Vec2(100, -20)); }, 30,
                   [](Node* n) { EXPECT_NEAR(n->getPositionX(), 60, 1e-3); },
                   [](Node* n) {
                       EXPECT_NEAR(n->getPositionX(), 110, 1e-4);
                       EXPECT_NEAR(n->getPositionY(), 0, 1e-4);
                   }},
        ActionCase{"ScaleTo xy", none, [] { return ScaleTo::create(1, 3, 5); }, 30,
                   [](Node* n) {
                       // From the default scale 1 each axis moves on its own: (1 + 3) / 2 = 2 and
                       // (1 + 5) / 2 = 3.
                       EXPECT_NEAR(n->getScaleX(), 2, 1e-4);
                       EXPECT_NEAR(n->getScaleY(), 3, 1e-4);
                   },
                   [](Node* n) {
                       // Compared exactly: the last step has to land on the target itself, without
                       // a rounding rest.
                       EXPECT_EQ(n->getScaleX(), 3);
                       EXPECT_EQ(n->getScaleY(), 5);
                   }},
        ActionCase{"ScaleBy multiplies the start", [](Node* n) { n->setScale(2); },
                   [] { return ScaleBy::create(1, 1.5f); }, 30, [](Node* n) { EXPECT_NEAR(n->getScale(), 2.5, 1e-4); },
                   [](Node* n) { EXPECT_EQ(n->getScale(), 3); }},
        ActionCase{"RotateTo takes the shorter way", [](Node* n) { n->setRotation(350); },
                   [] { return RotateTo::create(1, 10); }, 30,
                   [](Node* n) { EXPECT_NEAR(n->getRotation(), 360, 1e-3); },
                   [](Node* n) { EXPECT_NEAR(std::fmod(n->getRotation() + 360, 360), 10, 1e-3); }},
        ActionCase{"RotateTo the other way round", [](Node* n) { n->setRotation(10); },
                   [] { return RotateTo::create(1, 300); }, 30,
                   [](Node* n) { EXPECT_NEAR(n->getRotation(), -25, 1e-3); },
                   [](Node* n) { EXPECT_NEAR(std::fmod(n->getRotation() + 360, 360), 300, 1e-3); }},
        ActionCase{"RotateBy accumulates", [](Node* n) { n->setRotation(30); }, [] { return RotateBy::create(1, -90); },
                   30, [](Node* n) { EXPECT_NEAR(n->getRotation(), -15, 1e-3); },
                   [](Node* n) { EXPECT_NEAR(n->getRotation(), -60, 1e-4); }},
        ActionCase{"FadeOut", none, [] { return FadeOut::create(1); }, 30,
                   [](Node* n) { EXPECT_NEAR(n->getOpacity(), 127.5, 1); },
                   [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        ActionCase{"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(1); }, 30,
                   [](Node* n) { EXPECT_NEAR(n->getOpacity(), 127.5, 1); },
                   [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        ActionCase{"FadeTo", none, [] { return FadeTo::create(1, 55); }, 30,
                   [](Node* n) { EXPECT_NEAR(n->getOpacity(), 155, 1); },
                   [](Node* n) { EXPECT_EQ(n->getOpacity(), 55); }},
        ActionCase{"TintTo", none, [] { return TintTo::create(1, 55, 155, 255); }, 30,
                   [](Node* n) {
                       // From white, red goes 255 to 55 and passes 155, green goes 255 to 155 and
                       // passes 205. The tolerance of 1 allows for rounding to whole channel
                       // values.
                       EXPECT_NEAR(n->getColor().r, 155, 1);
                       EXPECT_NEAR(n->getColor().g, 205, 1);
                   },
                   [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(55, 155, 255)); }},
        ActionCase{"TintBy clamps",
                   [](Node* n) {
                       n->setColor({100, 100, 100});
                   },
                   [] { return TintBy::create(1, -50, 50, 200); }, 30,
                   [](Node* n) {
                       // Half of the change is applied: 100 - 25 = 75 and 100 + 100 = 200. At the
                       // end blue would be 300 and is held at 255 instead of wrapping round in its
                       // byte.
                       EXPECT_NEAR(n->getColor().r, 75, 1);
                       EXPECT_NEAR(n->getColor().b, 200, 1);
                   },
                   [](Node* n) { EXPECT_EQ(n->getColor(), Color3B(50, 150, 255)); }},
        ActionCase{"Spawn lasts as long as the longest", none,
                   [] {
                       // The move takes half as long as the fade, so it is complete at the
                       // midpoint and must stay complete while the fade goes on.
                       return Spawn::create({MoveBy::create(0.5f, Vec2(50, 0)), FadeOut::create(1)});
                   },
                   30,
                   [](Node* n) {
                       EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
                       EXPECT_NEAR(n->getOpacity(), 127.5, 1);
                   },
                   [](Node* n) {
                       // Still 10 + 50: the finished member is not applied a second time.
                       EXPECT_NEAR(n->getPositionX(), 60, 1e-3);
                       EXPECT_EQ(n->getOpacity(), 0);
                   }},
        ActionCase{"Repeat runs its cycles", none, [] { return Repeat::create(MoveBy::create(0.25f, Vec2(10, 0)), 4); },
                   30, [](Node* n) { EXPECT_NEAR(n->getPositionX(), 30, 1e-3); },
                   [](Node* n) { EXPECT_NEAR(n->getPositionX(), 50, 1e-3); }},
        ActionCase{"EaseIn rate 2", none, [] { return EaseIn::create(MoveBy::create(1, Vec2(100, 0)), 2); }, 30,
                   [](Node* n) { EXPECT_NEAR(n->getPositionX(), 35, 1e-3); },
                   [](Node* n) { EXPECT_NEAR(n->getPositionX(), 110, 1e-4); }},
        ActionCase{"EaseOut rate 2", none, [] { return EaseOut::create(MoveBy::create(1, Vec2(100, 0)), 2); }, 30,
                   [](Node* n) { EXPECT_NEAR(n->getPositionX(), 10 + 100 * std::sqrt(0.5), 1e-2); },
                   [](Node* n) { EXPECT_NEAR(n->getPositionX(), 110, 1e-4); }},
        ActionCase{"EaseInOut is symmetric", none, [] { return EaseInOut::create(MoveBy::create(1, Vec2(100, 0)), 3); },
                   30, [](Node* n) { EXPECT_NEAR(n->getPositionX(), 60, 1e-3); },
                   [](Node* n) { EXPECT_NEAR(n->getPositionX(), 110, 1e-4); }},
        ActionCase{"EaseSineOut", none, [] { return EaseSineOut::create(MoveBy::create(1, Vec2(100, 0))); }, 30,
                   [](Node* n) { EXPECT_NEAR(n->getPositionX(), 10 + 100 * std::sin(M_PI / 4), 1e-2); },
                   [](Node* n) { EXPECT_NEAR(n->getPositionX(), 110, 1e-4); }},
        ActionCase{"EaseSineIn", none, [] { return EaseSineIn::create(MoveBy::create(1, Vec2(100, 0))); }, 30,
                   [](Node* n) { EXPECT_NEAR(n->getPositionX(), 10 + 100 * (1 - std::cos(M_PI / 4)), 1e-2); },
                   [](Node* n) { EXPECT_NEAR(n->getPositionX(), 110, 1e-4); }},
        ActionCase{"EaseBackOut overshoots and lands", none, [] { return EaseBackOut::create(ScaleTo::create(1, 2)); },
                   45, [](Node* n) { EXPECT_GT(n->getScale(), 2.0f); },
                   [](Node* n) { EXPECT_EQ(n->getScale(), 2.0f); }},
        ActionCase{"Show", [](Node* n) { n->setVisible(false); }, [] { return Show::create(); }, 1,
                   [](Node* n) { EXPECT_TRUE(n->isVisible()); }, [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        ActionCase{"Hide", none, [] { return Hide::create(); }, 1, [](Node* n) { EXPECT_FALSE(n->isVisible()); },
                   [](Node* n) { EXPECT_FALSE(n->isVisible()); }}),
    [](const ::testing::TestParamInfo<ActionCase>& info) { return "case" + std::to_string(info.index); });

// Both actions are run before the first step. The zero-length ScaleTo sets 0 in that step, and
// only then does the sequence read its start, so frame 1 shows 1.2 * (1/60) / 0.3, about 0.067. A
// start read in runAction() would be 1 and the pop-in would begin at full size.
TEST_F(Actions, StartStateIsCapturedAtTheFirstStepSoAZeroScaleThenPopInStartsFromZero) {
    Node* node = addNode();
    node->runAction(ScaleTo::create(0, 0));
    node->runAction(Sequence::create({ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.3f, 1.0f)}));
    driver.step();
    EXPECT_NEAR(node->getScale(), 1.2 * (1.0 / 60) / 0.3, 1e-4);
    // 36 frames in all are the 0.6 s of both parts.
    driver.stepFrames(35);
    EXPECT_EQ(node->getScale(), 1.0f);
}

// 0.2 s are 12 frames, and the first step already counts as one of them. Were it used only to
// capture the start, the scale would be 10/12 after 11 frames and would land on frame 13.
TEST_F(Actions, AFirstStepAdvancesTheFullDtAndThePopInLandsOnFrame12) {
    Node* node = addNode();
    node->setScale(0);
    node->runAction(ScaleTo::create(0.2f, 1));
    driver.stepFrames(11);
    EXPECT_LT(node->getScale(), 1.0f);
    EXPECT_NEAR(node->getScale(), 11.0 / 12, 1e-4);
    driver.step();
    EXPECT_EQ(node->getScale(), 1.0f);
}

// The two parts of 6 frames each end on frame 12, and the callback runs in that same frame because
// an instant needs no time of its own.
TEST_F(Actions, BounceCallsBackOnFrame12) {
    Node* node = addNode();
    node->runAction(Sequence::create(
        {ScaleTo::create(0.1f, 1.2f), ScaleTo::create(0.1f, 1.0f), CallFunc::create([&] { trace.mark("cb"); })}));
    driver.stepFrames(20);
    EXPECT_EQ(trace.framesOf("cb"), std::vector<uint64_t>{12});
}

// One frame is longer than eight of these moves, so a sequence that finished only one member per
// frame would need 361 frames instead of about 44. The time left when a member ends has to go to
// the next one.
TEST_F(Actions, SequencesFinishSeveralShortMembersPerFrameWithCarryOver) {
    Node* node = addNode();
    Vector<FiniteTimeAction*> moves;
    for (int i = 0; i < 361; ++i) moves.pushBack(MoveBy::create(0.002f, Vec2(1, 0)));
    moves.pushBack(CallFunc::create([&] { trace.add("lap " + std::to_string(director()->getTotalTime())); }));
    node->runAction(Sequence::create(moves));
    driver.step();
    // 1/60 s covers 8.33 moves: 8 done in order, the 9th a third of the way.
    EXPECT_NEAR(node->getPositionX(), (1.0 / 60) / 0.002, 1e-2);
    driver.stepFrames(20);
    EXPECT_NEAR(node->getPositionX(), (21.0 / 60) / 0.002, 2e-2);
    driver.stepFrames(30);
    ASSERT_EQ(trace.events.size(), 1u);
    // Skips the four characters of "lap ". The moves last 361 * 0.002 = 0.722 s, but the callback
    // can only run on a frame, here the 44th at about 0.733 s, hence the tolerance of one frame.
    const double lap = std::stod(trace.events[0].substr(4));
    EXPECT_NEAR(lap, 0.722, 1.0 / 60);
    EXPECT_NEAR(node->getPositionX(), 361, 1e-3);
}

// Both leading instants run in frame 1 and use no time, so the delay gets that whole frame and its
// 6 frames end on frame 6, where "c" follows at once.
TEST_F(Actions, InstantsRunWhenReached) {
    Node* node = addNode();
    node->runAction(Sequence::create({CallFunc::create([&] { trace.mark("a"); }),
                                      CallFuncN::create([&](Node* n) { trace.mark(n == node ? "b" : "wrong"); }),
                                      DelayTime::create(0.1f), CallFunc::create([&] { trace.mark("c"); })}));
    driver.stepFrames(10);
    EXPECT_EQ(trace.events, (std::vector<std::string>{"a@1", "b@1", "c@6"}));
}

// A cycle of 0.05 s is 3 frames, so 60 frames give 20 units and 240 give 80. A frame lost between
// cycles would leave the mover well behind.
TEST_F(Actions, RepeatForeverCarriesTheLeftoverAndKeepsTurning) {
    Node* mover = addNode();
    mover->runAction(RepeatForever::create(MoveBy::create(0.05f, Vec2(1, 0))));
    Node* turner = addNode();
    turner->runAction(RepeatForever::create(RotateBy::create(1, -90)));
    driver.stepFrames(60);
    EXPECT_NEAR(mover->getPositionX(), 20, 1e-2);
    driver.stepFrames(180);
    // Four seconds at -90 degrees each; the angle keeps adding up and is not reduced to one turn.
    EXPECT_NEAR(turner->getRotation(), -360, 1e-2);
    EXPECT_NEAR(mover->getPositionX(), 80, 2e-2);
}

// A cycle without duration never uses up the frame's time, so a loop that repeats while time is
// left would not end. One pass per frame bounds it, and Repeat still stops at its own count.
TEST_F(Actions, AZeroLengthCycleRunsOncePerFrame) {
    Node* node = addNode();
    int forever = 0, repeated = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++forever; })));
    node->runAction(Repeat::create(Sequence::create({CallFunc::create([&] { ++repeated; })}), 3));
    driver.stepFrames(5);
    EXPECT_EQ(forever, 5);
    EXPECT_EQ(repeated, 3);
}

TEST_F(Actions, StoppedAndFinishedActionsMayRunAgainFromTheirNewStart) {
    Node* node = addNode();
    MoveBy* move = MoveBy::create(1, Vec2(60, 0));
    // Stopping or finishing drops the manager's reference; this one keeps the action alive so that
    // it can be run again.
    move->retain();
    node->runAction(move);
    driver.stepFrames(30);
    node->stopAction(move);
    EXPECT_FALSE(move->isRunning());
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    node->runAction(move);  // restarts: elapsed 0, start recaptured at 30
    driver.stepFrames(60);
    EXPECT_NEAR(node->getPositionX(), 90, 1e-3);
    EXPECT_TRUE(move->isDone());
    // The finished action now runs as a member of a sequence and starts again from 90. Its
    // callback is due on frame 30 + 60 + 60 = 150.
    node->runAction(Sequence::create({move, CallFunc::create([&] { trace.mark("again"); })}));
    driver.stepFrames(60);
    EXPECT_NEAR(node->getPositionX(), 150, 1e-3);
    EXPECT_EQ(trace.framesOf("again"), std::vector<uint64_t>{150});
    move->release();
}

// An action holds its own progress and target, so one object cannot serve two nodes at once. The
// second run is turned down with a log message, and the clone begins at its first member although
// the original is halfway: 30 frames later b has only moved in x while a has done both moves.
TEST_F(Actions, ClonesAreIndependentAndADoubleRunIsRefused) {
    Node* a = addNode();
    Node* b = addNode();
    auto* seq = Sequence::create({MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(0, 10))});
    seq->retain();
    a->runAction(seq);
    driver.stepFrames(30);
    // Opened just before the refused run, so the count below covers that message alone.
    Log::Capture log;
    b->runAction(seq);
    EXPECT_EQ(b->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(log.count("already runs"), 1u);
    b->runAction(seq->clone());
    driver.stepFrames(30);
    EXPECT_NEAR(a->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(a->getPositionY(), 10, 1e-3);
    EXPECT_NEAR(b->getPositionX(), 10, 1e-3);
    EXPECT_NEAR(b->getPositionY(), 0, 1e-3);
    seq->release();
}

// The stop comes while the sequence itself is being stepped. The sequence must not go on to
// "rest", and "other", whose turn in frame 1 was still to come, must not run at all. The action
// started after the stop belongs to the new set and has its first step in the next frame, 2.
TEST_F(Actions, StopAllInsideACallbackEndsThatActionAndKeepsActionsRunFromIt) {
    Node* node = addNode();
    node->runAction(Sequence::create({CallFunc::create([&] {
                                          node->stopAllActions();
                                          node->runAction(CallFunc::create([&] { trace.mark("new"); }));
                                      }),
                                      CallFunc::create([&] { trace.mark("rest"); })}));
    node->runAction(RepeatForever::create(CallFunc::create([&] { trace.mark("other"); })));
    driver.stepFrames(3);
    EXPECT_TRUE(trace.framesOf("rest").empty());
    EXPECT_TRUE(trace.framesOf("other").empty());
    EXPECT_EQ(trace.framesOf("new"), std::vector<uint64_t>{2});
}

// Removal drops the last lasting reference to a node whose own action is being stepped. The step
// has to hold the node until the callback has returned, and let it go afterwards.
TEST_F(Actions, ANodeMayRemoveItselfInItsOwnCallFuncAndIsFreedAfterTheStep) {
    struct Tracked : Node {
        bool* freed;
        ~Tracked() override { *freed = true; }
    };
    bool freed = false;
    auto* node = new Tracked();
    node->init();
    // Together with init() this is what a create() function does: the pool owns the node until the
    // next step.
    node->autorelease();
    node->freed = &freed;
    scene->addChild(node);
    // Lets the pool give up its reference, so that the scene is the only owner when the callback
    // removes the node.
    driver.step();
    node->runAction(Sequence::create({CallFunc::create([&] {
                                          node->removeFromParent();
                                          EXPECT_FALSE(freed);  // the step still holds it
                                          node->setPosition(1, 1);
                                      }),
                                      MoveBy::create(1, Vec2(5, 5))}));
    driver.step();
    EXPECT_TRUE(freed);
}

TEST_F(Actions, RemoveSelfRemovesWithCleanup) {
    Node* node = addNode();
    // Keeps the node alive after its removal, so that its parent and timer can still be asked for.
    node->retain();
    node->runAction(Sequence::create(
        {DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { trace.add("after"); })}));
    // The timer would first fire after 60 frames, beyond the 10 stepped here, so isScheduled() is
    // what shows that the cleanup removed it.
    node->schedule([&](float) { trace.add("timer"); }, 1.0f, "t");
    driver.stepFrames(10);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_FALSE(node->isScheduled("t"));
    EXPECT_TRUE(trace.events.empty());
    node->release();
}

// All three are removed in frame 6 by the remover, which is stepped first because it received its
// action first. The victim's and its child's callbacks are due in that very frame and must be
// cancelled; the node removed without cleanup keeps its action, which stands still until the node
// is back.
TEST_F(Actions, CleanupCancelsActionsDueInThatFrameAndWithoutCleanupTheyPause) {
    Node* remover = addNode();
    Node* victim = addNode();
    Node* victimChild = addNode(victim);
    Node* paused = addNode();
    paused->retain();
    remover->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] {
                                             victim->removeFromParent();
                                             paused->removeFromParentAndCleanup(false);
                                         })}));
    victim->runAction(
        Sequence::create({DelayTime::create(0.1f), CallFuncN::create([&](Node*) { trace.add("victim"); })}));
    victimChild->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] { trace.add("child"); })}));
    paused->runAction(Sequence::create({DelayTime::create(0.2f), CallFunc::create([&] { trace.mark("paused"); })}));
    driver.stepFrames(60);
    EXPECT_TRUE(trace.events.empty());
    EXPECT_EQ(paused->getNumberOfRunningActions(), 1u);
    scene->addChild(paused);
    driver.stepFrames(10);
    // The delay of 12 frames had 5 before the removal and needs 7 more after frame 60.
    EXPECT_EQ(trace.framesOf("paused"), std::vector<uint64_t>{67});  // removed before its own turn in frame 6
    paused->release();
}

// Visibility has no influence on actions, but being in a running scene has: the second node's move
// stays at its start for 30 frames and then covers its full 30 units in the next 30, with no time
// counted from the wait.
TEST_F(Actions, RunOnInvisibleNodesAndWaitForTheNodeToEnter) {
    Node* hidden = addNode();
    hidden->setVisible(false);
    hidden->runAction(MoveBy::create(1, Vec2(60, 0)));
    Node* later = Node::create();
    later->retain();
    later->runAction(MoveBy::create(1, Vec2(60, 0)));  // run in init-like state: waits for entering
    driver.stepFrames(30);
    EXPECT_NEAR(hidden->getPositionX(), 30, 1e-3);
    EXPECT_EQ(later->getPositionX(), 0);
    scene->addChild(later);
    driver.stepFrames(30);
    EXPECT_NEAR(later->getPositionX(), 30, 1e-3);
    later->release();
}

// The node added to the scene last gets an action first and is stepped first. Its two actions run
// together, although the other node's action was run between them.
TEST_F(Actions, NodesStepInTheOrderTheyFirstReceivedAnActionAndActionsInRunOrder) {
    Node* second = addNode();
    Node* first = addNode();
    first->runAction(CallFunc::create([&] { trace.add("first-1"); }));
    second->runAction(CallFunc::create([&] { trace.add("second"); }));
    first->runAction(CallFunc::create([&] { trace.add("first-2"); }));
    driver.step();
    EXPECT_EQ(trace.events, (std::vector<std::string>{"first-1", "first-2", "second"}));
}

TEST_F(Actions, TagsFindAndStop) {
    Node* node = addNode();
    Action* a = MoveBy::create(1, Vec2(1, 0));  // the pool holds it until the next step
    a->setTag(7);
    node->runAction(a);
    node->runAction(DelayTime::create(1));
    EXPECT_EQ(node->getActionByTag(7), a);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    // Takes out only the tagged move; the untagged delay stays and ends by itself after its 60
    // frames.
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    driver.stepFrames(60);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

}  // namespace
