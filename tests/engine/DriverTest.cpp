/*
 * Tests the test driver itself: stepping time, finding and listing nodes, sending taps and swipes,
 * capturing the log and pointing FileUtils at given folders. Most cases use the fixture's driver
 * and scene; the clock and file cases build their own driver to choose its options. Creating a
 * driver starts from fresh singletons, while FileUtils paths outlast it, so the file test saves
 * and restores them by hand.
 */
#include <unistd.h>

#include <filesystem>

#include "EngineTestSupport.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/io/FileUtils.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// A node with text to show: the driver reads it through the getShownText() override, both in
// textOf() and in the tree dump.
struct Caption : Node {
    std::string text;
    std::string getShownText() const override { return text; }
};

class DriverTest : public EngineTest {
protected:
    // Static because it is called for the base class's argument, before this object's own part has
    // been constructed.
    static engine::testing::DriverOptions options() {
        engine::testing::DriverOptions o;
        o.frameSize = Size(640, 1136);
        return o;
    }
    DriverTest() : EngineTest(options()) {}
};

TEST_F(DriverTest, StepsAdvanceEngineTimeAndTheLinkedClockTogether) {
    ManualClock* wall = driver.manualClock();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(&engine::clock(), wall);
    const int64_t start = wall->nowMicros();
    // 2.5 s is 150 steps of 1/60.
    driver.advance(2.5);
    EXPECT_EQ(director()->getTotalFrames(), 150u);
    EXPECT_NEAR(director()->getTotalTime(), 2.5, 1e-9);
    // The tolerance of 150 microseconds leaves one microsecond of rounding per step.
    EXPECT_NEAR(static_cast<double>(wall->nowMicros() - start), 2.5e6, 150);
}

TEST(DriverClock, AnUnlinkedClockStaysPut) {
    ManualClock wall(1000);
    engine::testing::DriverOptions o;
    o.clock = &wall;
    // Engine time still advances through the 60 steps, but the wall clock keeps the 1000 s it was
    // given.
    o.linkClock = false;
    engine::testing::Driver driver(o);
    driver.stepFrames(60);
    EXPECT_EQ(wall.nowSeconds(), 1000);
    EXPECT_EQ(engine::clock().nowSeconds(), 1000);
}

TEST_F(DriverTest, FindsByTagPathAndNameAndReadsTheTextANodeShows) {
    Node* panel = Node::create();
    scene->addChild(panel, 0, 10);
    Node* row = Node::create();
    panel->addChild(row, 0, 20);
    auto* caption = new Caption();
    caption->init();
    caption->autorelease();
    caption->text = "Play";
    caption->setName("play");
    row->addChild(caption, 0, 3);
    // The path starts at the scene's children, not at the scene: panel 10, row 20, caption 3. An
    // unknown tag or a part that is no number gives null.
    EXPECT_EQ(driver.findByTagPath("10/20/3"), caption);
    EXPECT_EQ(driver.findByTagPath("10/99"), nullptr);
    EXPECT_EQ(driver.findByTagPath("10/x"), nullptr);
    EXPECT_EQ(driver.findByName("play"), caption);
    EXPECT_EQ(driver.findByName("missing"), nullptr);
    EXPECT_EQ(driver.textOf(caption), "Play");
    EXPECT_EQ(driver.textOf(panel), "");
    const std::string dump = driver.dumpTree();
    EXPECT_NE(dump.find("Scene tag=-1"), std::string::npos) << dump;
    // find() looks for a substring, so the four spaces are a minimum indentation, not the exact
    // one.
    EXPECT_NE(dump.find("    Caption tag=3 name=\"play\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("text=\"Play\""), std::string::npos) << dump;
}

TEST_F(DriverTest, VisibleNodesListTheLastFrameAndSkipFreedNodes) {
    Node* shown = addNode();
    shown->setContentSize(Size(100, 40));
    shown->setPosition(10, 20);
    shown->setOpacity(99);
    Node* gone = addNode();
    // Lists both nodes as drawn and drains the pool, so the scene is then their only holder and
    // the removal below really frees one.
    driver.step();
    gone->removeFromParent();  // freed now: the last frame's entry must not be read
    auto nodes = driver.visibleNodes();
    ASSERT_EQ(nodes.size(), 2u);  // the scene and `shown`
    EXPECT_EQ(nodes[1].node, shown);
    EXPECT_EQ(nodes[1].className, "Node");
    EXPECT_EQ(nodes[1].worldBox, Rect(10, 20, 100, 40));
    EXPECT_EQ(nodes[1].displayedOpacity, 99);
}

TEST_F(DriverTest, TapNodeHitsTheWorldCentreAndRefusesHiddenOrDetachedNodes) {
    Node* holder = addNode();
    holder->setPosition(100, 100);
    Node* button = addNode(holder);
    button->setContentSize(Size(50, 20));
    Vec2 hit;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        hit = t->getLocation();
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, button);
    EXPECT_TRUE(driver.tapNode(button));
    // The centre of the 50 by 20 button, moved by its parent: 100 + 25 and 100 + 10.
    EXPECT_EQ(hit, Vec2(125, 110));
    // Hiding the parent is enough for a refusal, although the button's own flag is unchanged.
    holder->setVisible(false);
    EXPECT_FALSE(driver.tapNode(button));
    holder->setVisible(true);
    Node* loose = Node::create();
    EXPECT_FALSE(driver.tapNode(loose));
    EXPECT_FALSE(driver.tapNode(nullptr));
}

TEST_F(DriverTest, SwipeMovesThroughThePointsWithAFrameBetweenMoves) {
    std::vector<std::pair<uint64_t, Vec2>> moves;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) { return true; };
    l->onTouchMoved = [&](Touch* t, Event*) { moves.push_back({frame(), t->getLocation()}); };
    Vec2 end;
    l->onTouchEnded = [&](Touch* t, Event*) { end = t->getLocation(); };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(l, 1);
    // Two legs of four moves each make eight.
    driver.swipe({{0, 0}, {40, 0}, {40, 80}}, 4);
    ASSERT_EQ(moves.size(), 8u);
    // Move i sees frame count i + 1, so one step runs before each move, the first included.
    for (std::size_t i = 0; i < moves.size(); ++i) EXPECT_EQ(moves[i].first, i + 1);
    // Second of four moves on the first leg: 40 * 2 / 4 = 20. Index 5 is the second move of the
    // other leg: 80 * 2 / 4 = 40.
    EXPECT_EQ(moves[1].second, Vec2(20, 0));
    EXPECT_EQ(moves[5].second, Vec2(40, 40));
    EXPECT_EQ(end, Vec2(40, 80));
}

TEST_F(DriverTest, CapturesTheLogAndResetsSingletonsForTheNextDriver) {
    log("hello %d", 7);
    ASSERT_FALSE(driver.log().empty());
    EXPECT_EQ(driver.log().back().text, "hello 7");
    Node* node = addNode();
    node->schedule([](float) {}, "t");
    EXPECT_EQ(director()->getScheduler()->timerCount(), 1u);
    {
        // A second driver while the fixture's one is alive: the scene, the timer and the frame
        // count of the earlier run must be gone. The fixture's node and scene are not touched
        // after this.
        engine::testing::Driver fresh;
        EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
        EXPECT_EQ(Director::getInstance()->getScheduler()->timerCount(), 0u);
        EXPECT_EQ(Director::getInstance()->getTotalFrames(), 0u);
    }
}

TEST(DriverFiles, PointsFileUtilsAtTheGivenResourceRootAndWritablePath) {
    // A writable array, because mkdtemp() replaces the X characters in place.
    char tmpl[] = "/tmp/lexavine-driver-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    const std::string resources = dir + "/res", writable = dir + "/save";
    std::filesystem::create_directories(resources + "/data");
    FileUtils* files = FileUtils::getInstance();
    // FileUtils is shared by the whole process, so the old paths are kept to be put back at the
    // end.
    const std::string oldRoot = files->getDefaultResourceRootPath(), oldWritable = files->getWritablePath();
    ASSERT_TRUE(files->writeStringToFile("packaged", resources + "/data/CDB.db"));
    {
        engine::testing::DriverOptions o;
        o.resourceRoot = resources;
        o.writablePath = writable;
        engine::testing::Driver driver(o);
        EXPECT_EQ(files->getDefaultResourceRootPath(), resources + "/");
        EXPECT_EQ(files->getStringFromFile("data/CDB.db"), "packaged");
        EXPECT_EQ(files->getWritablePath(), writable + "/");
        // The test created only the resource folders, so this one must have been made while the
        // driver was set up.
        EXPECT_TRUE(files->isDirectoryExist(writable));
    }
    {
        // Options left empty keep what the test set up itself.
        files->setWritablePath(dir + "/own");
        engine::testing::Driver driver;
        EXPECT_EQ(files->getWritablePath(), dir + "/own/");
        // The root given to the earlier driver is still in place after that driver has gone.
        EXPECT_EQ(files->getDefaultResourceRootPath(), resources + "/");
    }
    files->setDefaultResourceRootPath(oldRoot);
    files->setWritablePath(oldWritable);
    std::filesystem::remove_all(dir);
}

TEST_F(DriverTest, RunUntilStepsUntilThePredicateHolds) {
    Node* node = addNode();
    bool fired = false;
    node->scheduleOnce([&](float) { fired = true; }, 0.05f, "t");
    EXPECT_TRUE(driver.runUntil([&] { return fired; }, 5));
    // 0.05 s is three steps of 1/60, so runUntil() stops as soon as the predicate holds, well
    // before its limit of 5 s.
    EXPECT_EQ(frame(), 3u);
    EXPECT_FALSE(driver.runUntil([] { return false; }, 0.02));
}

}  // namespace
