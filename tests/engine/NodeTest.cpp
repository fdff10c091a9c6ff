/*
 * Builds small node trees and checks child order and lookup, entering and leaving the scene,
 * transforms, cascaded colour and opacity, and the stopping of timers and actions. Nodes come from
 * addNode, which puts them in the running scene or under a given parent, or from create, which
 * leaves them detached until addChild. Most results are read straight from the nodes; drawing and
 * timing need the driver to step first. Tree, Geometry and Colour are aliases of one fixture and
 * only group the tests under separate suite names. Expected positions assume that y points up and
 * that positive rotation is clockwise.
 */
#include <algorithm>

#include "EngineTestSupport.h"
#include "engine/scene/Layer.h"
#include "tests/support/ParamNames.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Rotated and scaled positions carry float rounding, so each axis is compared on its own within a
// tolerance instead of with exact equality.
void expectNear(const Vec2& actual, const Vec2& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Reads the tags in the order getChildren returns them, so a test can compare the whole sibling
// order in one expectation.
std::vector<int> tagsOf(const Node* parent) {
    std::vector<int> tags;
    for (Node* child : parent->getChildren()) tags.push_back(child->getTag());
    return tags;
}

using Tree = EngineTest;

TEST_F(Tree, ChildrenSortByZThenArrivalAndAReorderedChildGoesLast) {
    Node* parent = addNode();
    struct Add {
        int tag, z;
    };
    // Arrival order is 1 to 5. Sorted by z, that gives 2 and 5 at -1, then 1 and 4 at 0, then 3 at
    // 2; equal z keeps arrival order.
    for (Add a : {Add{1, 0}, Add{2, -1}, Add{3, 2}, Add{4, 0}, Add{5, -1}}) {
        Node* n = Node::create();
        parent->addChild(n, a.z, a.tag);
    }
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 5, 1, 4, 3}));
    parent->reorderChild(parent->getChildByTag(1), 0);  // same z: after its equal-z siblings
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 5, 4, 1, 3}));
    // A z change also counts as a new arrival: 3 joins the -1 group behind 2 and 5, not ahead of
    // them.
    parent->getChildByTag(3)->setLocalZOrder(-1);
    EXPECT_EQ(tagsOf(parent), (std::vector<int>{2, 5, 3, 4, 1}));
    Node* dup = Node::create();
    parent->addChild(dup, -5, 4);  // first match in child order wins
    EXPECT_EQ(parent->getChildByTag(4), dup);
}

TEST_F(Tree, AddingANullOrParentedChildLogsAndDoesNothing) {
    Node* a = addNode();
    Node* b = addNode();
    Node* child = addNode(a);
    // Declared after the setup, so the two entries counted below belong to the two refused
    // addChild calls.
    Log::Capture log;
    b->addChild(child);
    b->addChild(nullptr);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_EQ(log.entries().size(), 2u);
    EXPECT_EQ(log.entries()[0].level, LogLevel::Error);
}

TEST_F(Tree, NamesTagsAndRemoval) {
    Node* parent = addNode();
    Node* named = Node::create();
    // The type of the third argument picks the overload: a std::string sets the name, an int sets
    // the tag.
    parent->addChild(named, 0, std::string("panel"));
    Node* tagged = Node::create();
    parent->addChild(tagged, 0, 42);
    // -1 is the tag of a node that was never given one, so a lookup for -1 would match untagged
    // nodes.
    EXPECT_EQ(Node::create()->getTag(), -1);
    EXPECT_EQ(parent->getChildByName("panel"), named);
    EXPECT_EQ(parent->getChildByName("none"), nullptr);
    parent->removeChildByTag(42);
    EXPECT_EQ(parent->getChildByTag(42), nullptr);
    parent->removeAllChildren();
    EXPECT_EQ(parent->getChildrenCount(), 0u);
}

TEST_F(Tree, RunningFollowsTheSceneThroughEnterAndExit) {
    struct Counter : Node {
        int enters = 0, exits = 0;
        // The base call comes first, so the counter goes up only after Node has done its own enter
        // work; onExit keeps the same order.
        void onEnter() override {
            Node::onEnter();
            ++enters;
        }
        void onExit() override {
            Node::onExit();
            ++exits;
        }
    };
    // Counter has no create of its own, so the steps are done by hand: construct, init, then
    // autorelease to hand the first reference to the pool. From addChild on, the holder keeps it
    // alive.
    auto* c = new Counter();
    c->init();
    c->autorelease();
    Node* holder = Node::create();
    holder->addChild(c);
    EXPECT_FALSE(c->isRunning());
    scene->addChild(holder);
    EXPECT_TRUE(c->isRunning());
    EXPECT_EQ(c->enters, 1);
    // Only the holder is removed, so the exit has to reach c as a descendant. Passing false skips
    // the cleanup, yet the node must still stop running.
    holder->removeFromParentAndCleanup(false);
    EXPECT_FALSE(c->isRunning());
    EXPECT_EQ(c->exits, 1);
}

TEST_F(Tree, DrawOrderIsNegativeZChildrenTheNodeThenTheRestAndHiddenSubtreesAreSkipped) {
    Node* parent = addNode();
    parent->setName("parent");
    for (auto [name, z] : {std::pair<const char*, int>{"front", 1}, {"back", -1}, {"middle", 0}}) {
        Node* n = Node::create();
        n->setName(name);
        parent->addChild(n, z);
    }
    // Sits under a visible node, so its own flag is what hides it. Its child stays visible by its
    // own flag and must be left out because of the parent.
    Node* hidden = addNode(parent->getChildByName("front"));
    hidden->setName("hidden-parent");
    hidden->setVisible(false);
    addNode(hidden)->setName("hidden-child");
    driver.step();
    std::vector<std::string> names;
    // Nodes without a name, such as those the fixture itself supplies, are filtered out so that
    // only the named ones are compared.
    for (const auto& v : driver.visibleNodes())
        if (!v.node->getName().empty()) names.push_back(v.node->getName());
    EXPECT_EQ(names, (std::vector<std::string>{"back", "parent", "middle", "front"}));
}

using Geometry = EngineTest;

TEST_F(Geometry, AnchorIgnoredLayerScalesAboutTheWindowCentre) {
    // Fixes the window size the expected numbers rest on: the centre is (540, 960), and at scale
    // 0.5 the corner (0, 0) lands halfway towards it, at (270, 480).
    director()->getOpenGLView()->setDesignResolutionSize(1080, 1920, ResolutionPolicy::NO_BORDER);
    Layer* layer = Layer::create();
    scene->addChild(layer);
    layer->setScale(0.5f);
    Node* corner = addNode(layer);
    expectNear(corner->convertToWorldSpace(Vec2::ZERO), Vec2(270, 480));
    // The centre is the fixed point of the scaling, so it maps to itself.
    expectNear(layer->convertToWorldSpace(Vec2(540, 960)), Vec2(540, 960));
    layer->setPosition(10, 20);  // the lower-left origin moves, the pivot stays the anchor
    expectNear(corner->convertToWorldSpace(Vec2::ZERO), Vec2(280, 500));
}

// Only what varies is listed; the test fixes the content size at 100 by 50 and the position at
// (200, 300). The expected rect is given as lower-left corner, then size.
struct BoxCase {
    Vec2 anchor;
    float scaleX, scaleY, rotation;
    Rect expected;
};

// GoogleTest finds this by argument-dependent lookup and uses it to describe the parameter;
// without it a failure would show raw bytes.
void PrintTo(const BoxCase& c, std::ostream* out) {
    *out << "anchor " << c.anchor.x << " " << c.anchor.y << " scale " << c.scaleX << " " << c.scaleY << " turned "
         << c.rotation;
}

class BoundingBox : public EngineTest, public ::testing::WithParamInterface<BoxCase> {};

// The anchor point lands on the position, and scale and rotation act about it. With a centre
// anchor and scale 2 by 3, the box is 200 by 150 and starts at (200 - 100, 300 - 75) = (100, 225).
TEST_P(BoundingBox, IsTheContentRectThroughTheParentTransform) {
    const BoxCase& c = GetParam();
    Node* n = addNode();
    n->setContentSize(Size(100, 50));
    n->setAnchorPoint(c.anchor);
    n->setPosition(200, 300);
    n->setScale(c.scaleX, c.scaleY);
    n->setRotation(c.rotation);
    Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), c.expected.getMinX(), 1e-3);
    EXPECT_NEAR(box.getMinY(), c.expected.getMinY(), 1e-3);
    EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3);
    EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3);
}

// In the turned centre case, 200 by 50 after scaling becomes 50 by 200, starting at (175, 200). In
// the last case the content lies left of the anchor, and scale -1 mirrors it to the right, so x
// runs from 200 to 300 and the width stays positive.
INSTANTIATE_TEST_SUITE_P(Cases, BoundingBox,
                         ::testing::Values(BoxCase{{0, 0}, 1, 1, 0, {200, 300, 100, 50}},
                                           BoxCase{{0.5f, 0.5f}, 1, 1, 0, {150, 275, 100, 50}},
                                           BoxCase{{0.5f, 0.5f}, 2, 3, 0, {100, 225, 200, 150}},
                                           BoxCase{{0.5f, 0.5f}, 2, 1, 90, {175, 200, 50, 200}},
                                           // clockwise: the box hangs below the position
                                           BoxCase{{0, 0}, 1, 1, 90, {200, 200, 50, 100}},
                                           BoxCase{{1, 1}, -1, 1, 0, {200, 250, 100, 50}}),
                         paramnames::Printed());

TEST_F(Geometry, ConvertToNodeSpaceUndoesScaleAndRotationThroughTheTree) {
    Node* outer = addNode();
    outer->setPosition(100, 100);
    outer->setScale(2);
    outer->setRotation(90);  // clockwise
    Node* inner = addNode(outer);
    inner->setContentSize(Size(10, 10));
    inner->setAnchorPoint(Vec2(0.5f, 0.5f));
    inner->setPosition(10, 0);
    // inner's centre in outer space is (10, 0): scaled to (20, 0), turned clockwise to (0, -20).
    expectNear(inner->convertToWorldSpace(Vec2(5, 5)), Vec2(100, 80));
    expectNear(inner->convertToNodeSpace(Vec2(100, 80)), Vec2(5, 5));
    const Vec2 p(37, -12);
    // A point outside the content rect must survive the round trip too; conversion does not clamp
    // to the node's size.
    expectNear(inner->convertToNodeSpace(inner->convertToWorldSpace(p)), p);
    // (0, 1) is scaled to (0, 2) and turned clockwise to (2, 0), then moved by the position (100,
    // 100).
    expectNear(outer->convertToWorldSpace(Vec2(0, 1)), Vec2(102, 100));
}

using Colour = EngineTest;

TEST_F(Colour, DisplayedValuesCascadeOnlyWhenTheParentCascades) {
    Node* root = addNode();
    Node* mid = addNode(root);
    Node* leaf = addNode(mid);
    root->setOpacity(128);
    root->setColor(Color3B(255, 0, 128));
    mid->setOpacity(128);
    leaf->setOpacity(255);
    EXPECT_EQ(mid->getDisplayedOpacity(), 128);
    EXPECT_EQ(mid->getDisplayedColor(), Color3B::WHITE);
    // Switching the cascade on must refresh the descendants at once, since no frame is stepped
    // before the checks. For mid, 128 * 128 / 255 is 64.25, displayed as 64; its white colour
    // takes on the root's.
    root->setCascadeOpacityEnabled(true);
    root->setCascadeColorEnabled(true);
    EXPECT_EQ(mid->getDisplayedOpacity(), 64);
    EXPECT_EQ(mid->getDisplayedColor(), Color3B(255, 0, 128));
    EXPECT_EQ(leaf->getDisplayedOpacity(), 255);  // mid does not cascade
    mid->setCascadeOpacityEnabled(true);
    // The factor passed down is mid's displayed 64, not its own 128, so the root's opacity reaches
    // the leaf through both levels.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    // Opacity and colour cascade separately: mid passes on opacity only, so the root's colour
    // stops there.
    EXPECT_EQ(leaf->getDisplayedColor(), Color3B::WHITE);
    EXPECT_EQ(root->getDisplayedOpacity(), 128);  // own value at the top
    driver.step();
    // Without this flag the test would pass even if the leaf were never drawn, because the loop
    // would then check nothing.
    bool drawn = false;
    for (const auto& v : driver.visibleNodes()) {
        if (v.node != leaf) continue;
        drawn = true;
        EXPECT_EQ(v.displayedOpacity, 64);
    }
    EXPECT_TRUE(drawn);
}

TEST_F(Colour, UserObjectIsRetained) {
    Node* node = addNode();
    Node* object = Node::create();
    node->setUserObject(object);
    // One reference is the pool's from create, the other is the node's. Clearing the user object
    // must give back exactly the node's one.
    EXPECT_EQ(object->getReferenceCount(), 2u);
    int value = 5;
    node->setUserData(&value);
    EXPECT_EQ(node->getUserData(), &value);
    node->setUserObject(nullptr);
    EXPECT_EQ(object->getReferenceCount(), 1u);
}

TEST_F(Tree, TreeChangesDuringEnterAreSafe) {
    struct Spawner : Node {
        void onEnter() override {
            Node::onEnter();
            if (getChildrenCount() < 3) addChild(Node::create());
            // Runs while scene->addChild(holder) is still in progress, so the holder loses this
            // child in the middle of entering. The tag limits the removal to the node the test
            // marked.
            if (getParent() && getParent()->getChildrenCount() > 0 && getTag() == 1) removeFromParent();
        }
    };
    auto* s = new Spawner();
    s->init();
    s->autorelease();
    s->setTag(1);
    Node* holder = Node::create();
    holder->addChild(s);
    // The spawner enters with one child, so the check for fewer than three lets it add another
    // while it is entering.
    s->addChild(Node::create());
    scene->addChild(holder);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    driver.stepFrames(2);
}

}  // namespace

namespace {

// What a node and its subtree armed after a mark stops; what was armed before it, and the per-frame update,
// go on; a timer re-armed after the mark counts as armed after it.
TEST_F(Tree, StoppingTasksSinceAMarkLeavesWhatCameBefore) {
    Node* root = addNode();
    Node* child = addNode(root);
    Node* outside = addNode();
    std::vector<std::string> fired;
    auto once = [&fired](Node* node, const std::string& name) {
        // The name doubles as the timer key, so arming the same name on the same node again
        // replaces the pending timer. It is captured by value because the callback runs long after
        // this call returns.
        node->scheduleOnce([&fired, name](float) { fired.push_back(name); }, 0.5f, name);
    };
    auto callAfter = [&fired](Node* node, const std::string& name) {
        node->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.5f), engine::CallFunc::create([&fired, name] { fired.push_back(name); })}));
    };
    int updates = 0;
    child->schedule([&updates](float) { ++updates; }, "tick");  // repeating, armed before
    once(root, "root-before");
    once(child, "rearmed");
    callAfter(child, "action-before");
    // Splits the tasks by time of arming. "rearmed" is armed on both sides and counts as new, so
    // it is stopped and missing from the result; the outside node's tasks are newer too but not in
    // root's subtree.
    const TaskMark mark = Node::markTasks();
    once(root, "root-after");
    once(child, "rearmed");
    callAfter(child, "action-after");
    once(outside, "outside-after");
    callAfter(outside, "outside-action");
    root->stopTasksSince(mark);
    driver.advance(1.0);
    // Everything here falls due after the same 0.5 s, and the order between timers and actions is
    // not under test, so the names are sorted first.
    std::sort(fired.begin(), fired.end());
    EXPECT_EQ(fired, (std::vector<std::string>{"action-before", "outside-action", "outside-after", "root-before"}));
    // "tick" runs once a frame, about 60 times in the second; the lower bound leaves some slack.
    EXPECT_GT(updates, 50);

    // Not recursive: the children's tasks go on.
    const TaskMark second = Node::markTasks();
    // The earlier one-shots have all fired or been stopped by now, so whatever appears next was
    // armed after the second mark.
    fired.clear();
    once(root, "root");
    once(child, "child");
    root->stopTasksSince(second, false);
    driver.advance(1.0);
    EXPECT_EQ(fired, (std::vector<std::string>{"child"}));
}

}  // namespace
