// Frame step of a large tree and touch dispatch, headless, dt 1/60.
#include <benchmark/benchmark.h>

#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Driver.h"

using namespace engine;

namespace {

// Times one frame step of a large tree under actions, timers and update calls, and the dispatch of
// one touch to 1,000 listeners. Both benchmarks make a Driver, then a running scene, then fill it
// through a shared tree builder, whose flat node list they index with strides to spread the load.
// The callbacks count into locals of the benchmark, so they must not run after it returns.
struct Updating : Node {
    float total = 0;
    void update(float dt) override { total += dt; }
};

Scene* startScene() {
    Director* director = Director::getInstance();
    director->setOpenGLView(GLView::create("bench"));
    director->getOpenGLView()->setDesignResolutionSize(1080, 1920, ResolutionPolicy::NO_BORDER);
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    return scene;
}

// scene -> 10 groups -> 10 rows -> `leaves` leaves each (10 + 100 + 100 * leaves nodes).
std::vector<Node*> buildTree(Scene* scene, int leaves) {
    // Filled depth first: a group, then each of its rows followed by that row's leaves. With 99
    // leaves a row takes 100 entries and a group 1,001, so nodes[1001] is the second group.
    std::vector<Node*> all;
    for (int g = 0; g < 10; ++g) {
        Node* group = Node::create();
        group->setContentSize(Size(1080, 192));
        group->setPosition(0, 192.f * g);
        scene->addChild(group, g % 3 - 1);
        all.push_back(group);
        for (int r = 0; r < 10; ++r) {
            Node* row = Node::create();
            row->setContentSize(Size(1080, 19));
            row->setPosition(0, 19.f * r);
            group->addChild(row, r);
            all.push_back(row);
            for (int l = 0; l < leaves; ++l) {
                Node* leaf = Node::create();
                leaf->setContentSize(Size(10, 10));
                leaf->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
                leaf->setPosition(10.f * l, 5);
                row->addChild(leaf, l % 5);
                all.push_back(leaf);
            }
        }
    }
    return all;
}

void BM_FrameStepLargeTree(benchmark::State& state) {
    engine::testing::Driver driver;
    Scene* scene = startScene();
    std::vector<Node*> nodes = buildTree(scene, 99);  // 10,010 nodes
    const int actions = static_cast<int>(state.range(0));
    const int timers = static_cast<int>(state.range(1));
    int calls = 0;
    for (int i = 0; i < actions; ++i) {
        // The product wraps before the subtraction, so this walks back from the last node in steps
        // of 5. With 10,010 nodes it comes round after 2,002 steps: 2,000 actions land on distinct
        // nodes, while 5,000 put two or three on each node reached.
        Node* n = nodes[nodes.size() - 1 - static_cast<std::size_t>(i) * 5 % nodes.size()];
        n->runAction(
            RepeatForever::create(Sequence::create({MoveBy::create(0.3f, Vec2(5, 0)), ScaleTo::create(0.2f, 1.2f),
                                                    DelayTime::create(0.1f), CallFunc::create([&] { ++calls; })})));
    }
    // A stride of 7 comes round to the first of 10,010 nodes at i = 1,430, so with up to 1,000
    // timers no node gets the key "t" twice.
    for (int i = 0; i < timers; ++i)
        nodes[static_cast<std::size_t>(i) * 7 % nodes.size()]->schedule([&](float) { ++calls; }, 0.05f * (i % 20), "t");
    // These go under nodes 0 to 297 of the list but are not added to it, which is why the node
    // counter below adds 100.
    for (int i = 0; i < 100; ++i) {
        auto* u = new Updating();
        u->init();
        u->autorelease();
        nodes[static_cast<std::size_t>(i) * 3]->addChild(u);
        u->scheduleUpdate();
    }
    driver.stepFrames(2);
    for (auto _ : state) driver.step();
    benchmark::DoNotOptimize(calls);
    state.counters["nodes"] = static_cast<double>(nodes.size() + 100);
    state.counters["actions"] = actions;
}
// 10,000 nodes, 2,000 running actions and 500 timers; and the heavier design-budget load.
BENCHMARK(BM_FrameStepLargeTree)->Args({2000, 500})->Args({5000, 1000})->Unit(benchmark::kMillisecond);

// 1,000 non-swallowing listeners in a ~5,000-node tree; one iteration = began, 8 moves, ended (10 events).
void BM_TouchDispatch(benchmark::State& state) {
    engine::testing::Driver driver;
    Scene* scene = startScene();
    std::vector<Node*> nodes = buildTree(scene, 49);  // 5,010 nodes
    auto* dispatcher = Director::getInstance()->getEventDispatcher();
    int began = 0;
    for (int i = 0; i < 1000; ++i) {
        auto* l = EventListenerTouchOneByOne::create();
        // The comma operator counts the call first and then returns the comparison, so the count
        // rises whatever the answer.
        l->onTouchBegan = [&began](Touch* t, Event*) { return ++began, t->getLocation().x >= 0; };
        l->onTouchMoved = [](Touch*, Event*) {};
        l->onTouchEnded = [](Touch*, Event*) {};
        dispatcher->addEventListenerWithSceneGraphPriority(l, nodes[static_cast<std::size_t>(i) * 5]);
    }
    const bool rebuild = state.range(0) != 0;
    // The last leaf, index 5,009, carries no listener, as those sit on multiples of 5. Its order
    // runs 1 to 6, then 0, so each iteration sets a value different from the one before.
    Node* moving = nodes.back();
    int z = 0;
    for (auto _ : state) {
        if (rebuild) moving->setLocalZOrder(++z % 7);  // invalidates the cached order
        dispatcher->touchBegan(0, Vec2(10, 10));
        for (int m = 1; m <= 8; ++m) dispatcher->touchMoved(0, Vec2(10.f + m, 10));
        dispatcher->touchEnded(0, Vec2(18, 10));
    }
    benchmark::DoNotOptimize(began);
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_TouchDispatch)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
