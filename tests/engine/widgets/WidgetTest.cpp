/*
 * Sends touches through the driver to widgets in a scene and checks which events and clicks come
 * out, and what clones and drawing contain. A recording helper attaches listeners that append to a
 * vector and count clicks in the fixture. Where it matters who gets a touch, a catch-all counts
 * the ones that no widget kept. It has to be set up before the tap, and the vector is cleared
 * between gestures that are compared separately.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "WidgetTestSupport.h"

using namespace engine;
using engine::ui::Widget;
using Type = engine::ui::Widget::TouchEventType;

namespace {

class WidgetTouch : public widgettest::WidgetTest {
protected:
    // A 200 x 100 touch-enabled widget centred at (540, 960).
    Widget* addWidget(Node* parent = nullptr) {
        Widget* widget = Widget::create();
        widget->setContentSize(Size(200, 100));
        widget->setPosition(540, 960);
        widget->setTouchEnabled(true);
        record(widget);
        (parent ? parent : scene)->addChild(widget);
        return widget;
    }
    // Both listeners write to the fixture, so a clone that copies them reports into the same
    // vector and counter as its original.
    void record(Widget* widget) {
        widget->addTouchEventListener([this](Ref*, Type type) { events.push_back(type); });
        widget->addClickEventListener([this](Ref*) { ++clicks; });
    }
    std::vector<Type> events;
    int clicks = 0;
};

TEST_F(WidgetTouch, EndedAndClickOnlyWhenReleasedInside) {
    addWidget();
    driver.touchBegin(0, Vec2(540, 960));
    // The widget spans 440 to 640 in x and 910 to 1010 in y, so (560, 970) is inside and x 900
    // further down is outside.
    driver.touchMove(0, Vec2(560, 970));
    driver.touchEnd(0, Vec2(560, 970));
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::ENDED}));
    EXPECT_EQ(clicks, 1);

    events.clear();
    driver.touchBegin(0, Vec2(540, 960));
    driver.touchMove(0, Vec2(900, 960));
    driver.touchEnd(0, Vec2(900, 960));
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::CANCELED}));
    EXPECT_EQ(clicks, 1);

    // Back inside before the release counts as inside.
    events.clear();
    driver.touchBegin(0, Vec2(540, 960));
    driver.touchMove(0, Vec2(900, 960));
    // No move leads back inside; the release point alone decides.
    driver.touchEnd(0, Vec2(541, 961));
    EXPECT_EQ(events.back(), Type::ENDED);
}

TEST_F(WidgetTouch, HighlightFollowsTheFinger) {
    Widget* widget = addWidget();
    driver.touchBegin(0, Vec2(540, 960));
    EXPECT_TRUE(widget->isHighlighted());
    driver.touchMove(0, Vec2(900, 960));
    // The highlight goes with the move itself, while the finger is still down.
    EXPECT_FALSE(widget->isHighlighted());
    driver.touchEnd(0, Vec2(900, 960));
    EXPECT_FALSE(widget->isHighlighted());
}

struct Refusal {
    const char* name;
    // Takes the parent too, because one rule hides an ancestor and leaves the widget itself
    // unchanged.
    std::function<void(Node* parent, Widget* widget)> apply;
};

void PrintTo(const Refusal& r, std::ostream* out) { *out << r.name; }

class WidgetRefusal : public WidgetTouch, public ::testing::WithParamInterface<Refusal> {};

TEST_P(WidgetRefusal, BeganIsNotClaimed) {
    catchAll();
    Node* parent = addNode();
    Widget* widget = addWidget(parent);
    // The rule is applied once the widget is complete and in place, so it is the one thing that
    // can turn the tap away. The catch-all count of 1 then shows that the touch went on.
    GetParam().apply(parent, widget);
    driver.tap(Vec2(540, 960));
    EXPECT_TRUE(events.empty()) << GetParam().name;
    EXPECT_EQ(fellThrough, 1) << GetParam().name;
}

// Test names come from the index because GoogleTest accepts only letters, digits and underscores
// in them, and these labels contain spaces. In the last case the widget spans 100 to 300 in x, so
// the tap at 540 misses it.
INSTANTIATE_TEST_SUITE_P(
    Rules, WidgetRefusal,
    ::testing::Values(Refusal{"touch disabled", [](Node*, Widget* w) { w->setTouchEnabled(false); }},
                      Refusal{"disabled", [](Node*, Widget* w) { w->setEnabled(false); }},
                      Refusal{"invisible", [](Node*, Widget* w) { w->setVisible(false); }},
                      Refusal{"ancestor invisible", [](Node* p, Widget*) { p->setVisible(false); }},
                      Refusal{"outside its rect", [](Node*, Widget* w) { w->setPositionX(200); }}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return "case" + std::to_string(info.index); });

TEST_F(WidgetTouch, AClippingAncestorHidesTheOutsidePart) {
    auto* clip = ui::Layout::create();
    clip->setAnchorPoint(Vec2::ZERO);
    clip->setContentSize(Size(100, 100));
    clip->setPosition(490, 910);
    scene->addChild(clip);
    Widget* widget = addWidget(clip);
    widget->setPosition(50, 50);  // 200 wide: sticks out of the 100-wide layout on both sides
    // x 620 lies within the widget (440 to 640) but outside the layout (490 to 590). With clipping
    // on, the same tap is lost, while 560, inside both, still hits.
    driver.tap(Vec2(620, 960));
    EXPECT_EQ(events.size(), 2u);  // not clipping yet

    events.clear();
    clip->setClippingEnabled(true);
    driver.tap(Vec2(620, 960));
    EXPECT_TRUE(events.empty());
    driver.tap(Vec2(560, 960));
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::ENDED}));
}

TEST_F(WidgetTouch, SwallowingIsOnByDefaultAndCanBeSwitchedOff) {
    catchAll();
    Widget* widget = addWidget();
    driver.tap(Vec2(540, 960));
    EXPECT_EQ(fellThrough, 0);
    widget->setSwallowTouches(false);
    driver.tap(Vec2(540, 960));
    EXPECT_EQ(fellThrough, 1);
    // Both taps click: letting a touch pass on does not keep the widget from handling it.
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTouch, ACallbackMayRemoveTheWidget) {
    Widget* widget = addWidget();
    widget->addTouchEventListener([&](Ref*, Type type) {
        // The widget leaves the scene while its own touch is being delivered, and the touch ends
        // afterwards. It may be destroyed by then, so the test asks only the scene.
        if (type == Type::BEGAN) widget->removeFromParent();
    });
    driver.touchBegin(0, Vec2(540, 960));
    driver.touchEnd(0, Vec2(540, 960));
    driver.step();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

class InScrollView : public WidgetTouch {
protected:
    // A constructor runs before SetUp, so the base fixture must have the scene ready when its own
    // constructor ends. The view comes first because it is the widget's parent.
    InScrollView() {
        view = addScrollView();
        widget = addWidget(view);
        widget->setPosition(200, 800);  // world (540, 960) while the container is at the top (y = -600)
    }
    ui::ScrollView* view;
    Widget* widget;
};

TEST_F(InScrollView, ADragCancelsTheWidgetOnceAndMovesTheContainer) {
    driver.swipe({Vec2(540, 960), Vec2(540, 1010)}, 5);  // 10 units per move
    // CANCELED comes once and last, although three more moves follow the one that started the
    // drag.
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::MOVED, Type::MOVED, Type::CANCELED}));
    EXPECT_EQ(clicks, 0);
    // The move that passed 10 units and the three after it: 40 units.
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -560);
}

TEST_F(InScrollView, SmallMovesStayATap) {
    // Two moves of (3, 4) add up to a distance of exactly 10, and a drag needs more than 10.
    driver.swipe({Vec2(540, 960), Vec2(546, 968)}, 2);
    EXPECT_EQ(events.back(), Type::ENDED);
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().y, -600);
}

TEST_F(InScrollView, OutsideTheViewTheWidgetIsNotHit) {
    widget->setPosition(200, 300);  // world y 460: below the view
    // The tap is within the widget's own rectangle, so only the bounds of the view can turn it
    // away.
    driver.tap(Vec2(540, 460));
    EXPECT_TRUE(events.empty());
}

TEST_F(WidgetTouch, CloneCopiesStateListenersAndWidgetChildrenOnly) {
    auto* layout = ui::Layout::create();
    layout->setName("row");
    layout->setTag(7);
    layout->setContentSize(Size(300, 50));
    layout->setPosition(10, 20);
    layout->setScale(1.5f);
    layout->setOpacity(100);
    layout->setColor(Color3B(1, 2, 3));
    layout->setTouchEnabled(true);
    layout->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
    layout->setBackGroundColor(Color3B::RED);
    record(layout);
    Widget* child = Widget::create();
    child->setName("inner");
    child->setContentSize(Size(10, 10));
    layout->addChild(child, 3);
    // A plain Node is not a Widget, so the clone leaves it out and ends up with one child.
    layout->addChild(Node::create());

    auto* copy = dynamic_cast<ui::Layout*>(layout->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, layout);
    EXPECT_EQ(copy->getName(), "row");
    EXPECT_EQ(copy->getTag(), 7);
    EXPECT_EQ(copy->getContentSize(), Size(300, 50));
    EXPECT_EQ(copy->getPosition(), Vec2(10, 20));
    EXPECT_EQ(copy->getScale(), 1.5f);
    EXPECT_EQ(copy->getOpacity(), 100);
    EXPECT_EQ(copy->getColor(), Color3B(1, 2, 3));
    EXPECT_TRUE(copy->isTouchEnabled());
    EXPECT_EQ(copy->getBackGroundColor(), Color3B::RED);
    ASSERT_EQ(copy->getChildrenCount(), 1u);
    Node* copiedChild = copy->getChildByName("inner");
    ASSERT_NE(copiedChild, nullptr);
    EXPECT_NE(copiedChild, child);
    EXPECT_EQ(copiedChild->getLocalZOrder(), 3);

    // The original was not added to the scene, so only the copy can receive this tap; the recorded
    // events show that it has the listeners.
    copy->setPosition(540, 960);
    scene->addChild(copy);
    driver.tap(Vec2(540, 960));
    EXPECT_EQ(events, (std::vector<Type>{Type::BEGAN, Type::ENDED}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetTouch, ButtonShowsItsPressedPictureAndCarriesItsTitleIntoClones) {
    auto* button = ui::Button::create(picture("b.png", 120, 60), picture("b-down.png", 120, 60));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getContentSize(), Size(120, 60));
    EXPECT_TRUE(button->isTouchEnabled());
    button->setTitleText("Play");
    ASSERT_NE(button->getTitleRenderer(), nullptr);
    button->setPosition(540, 960);
    scene->addChild(button);
    EXPECT_EQ(driver.textOf(button), "Play");

    driver.touchBegin(0, Vec2(540, 960));
    // The two pictures have separate renderers, and a press swaps which one is visible.
    EXPECT_FALSE(button->getRendererNormal()->isVisible());
    EXPECT_TRUE(button->getRendererClicked()->isVisible());
    driver.touchEnd(0, Vec2(540, 960));
    EXPECT_TRUE(button->getRendererNormal()->isVisible());

    auto* copy = dynamic_cast<ui::Button*>(button->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getTitleText(), "Play");
    EXPECT_EQ(copy->getContentSize(), Size(120, 60));
    ASSERT_NE(copy->getRendererClicked(), nullptr);
}

TEST_F(WidgetTouch, ButtonWithAMissingPictureIsNotCreated) {
    std::size_t before = logLines();
    EXPECT_EQ(ui::Button::create("missing.png"), nullptr);
    EXPECT_EQ(logLines(), before + 1);
}

TEST_F(WidgetTouch, SolidLayoutDrawsItsBackgroundAndClipsItsChildren) {
    auto* layout = ui::Layout::create();
    layout->setContentSize(Size(100, 50));
    layout->setPosition(540, 960);
    layout->setBackGroundColorType(ui::Layout::BackGroundColorType::SOLID);
    layout->setBackGroundColor(Color3B(10, 20, 30));
    layout->setBackGroundColorOpacity(128);
    layout->setClippingEnabled(true);
    scene->addChild(layout);
    driver.step();
    const auto& commands = director()->getDrawList().commands();
    // The background is drawn between the clip commands, so it is clipped too. The clip rectangle
    // is that of the layout: 540 - 50 = 490 and 960 - 25 = 935.
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0].kind, DrawList::Command::Kind::ClipRectBegin);
    EXPECT_EQ(commands[0].clipRect, Rect(490, 935, 100, 50));
    EXPECT_EQ(commands[1].kind, DrawList::Command::Kind::Triangles);
    EXPECT_EQ(commands[1].texture, nullptr);
    const DrawList& list = director()->getDrawList();
    // A command holds a position in the index list, and the index found there selects the vertex.
    // The background opacity of 128 becomes the vertex alpha.
    EXPECT_EQ(list.vertices()[list.indices()[commands[1].firstIndex]].color, Color4B(10, 20, 30, 128));
    EXPECT_EQ(commands[2].kind, DrawList::Command::Kind::ClipRectEnd);
}

}  // namespace
