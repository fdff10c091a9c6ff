/*
 * Checks how a scrolling view, and the list built on it, turn swipes, jumps and layout into the
 * position of an inner container. The tests send touches through the driver, step frames and read
 * that position back. The vertical offset runs from view height minus content height, with the top
 * showing, to 0, with the bottom showing: -600 to 0 for the standard 400 view over 1000. The list
 * tests reuse the drag helper and gather item and list events in one vector, so their order can be
 * compared.
 */
#include "WidgetTestSupport.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "tests/support/ParamNames.h"

using namespace engine;
using engine::ui::ListView;
using engine::ui::ScrollView;
using engine::ui::Widget;

namespace {

class ScrollTest : public widgettest::WidgetTest {
protected:
    // A 400 x 400 view with its lower-left corner at (340, 760) over a 400 x 1000 container.
    ScrollView* addView(float innerHeight = 1000) {
        auto* view = ScrollView::create();
        view->setAnchorPoint(Vec2::ZERO);
        view->setContentSize(Size(400, 400));
        // The view gets its own size first, because the inner size is raised to at least that of
        // the view.
        view->setInnerContainerSize(Size(400, innerHeight));
        view->setPosition(340, 760);
        scene->addChild(view);
        return view;
    }
    float y(ScrollView* view) const { return view->getInnerContainerPosition().y; }
    // A drag of the finger by dy in moves of 10 units, one frame apart, through the view's centre.
    void drag(float dy) {
        std::vector<Vec2> points{Vec2(540, 960), Vec2(540, 960 + dy)};
        // The quotient is cut to a whole number of moves, so dy should be a multiple of 10:
        // drag(-110) makes 11 moves. The first one is spent as a press, so an unclamped container
        // travels 10 units less than dy.
        driver.swipe(points, static_cast<int>(std::fabs(dy) / 10));
    }
};

TEST_F(ScrollTest, ContainerStartsTopAlignedAndChildrenGoIntoIt) {
    ScrollView* view = addView();
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -600));
    Node* child = Node::create();
    // Children given to the view land in its inner container, and removeChild on the view finds
    // them there.
    view->addChild(child);
    EXPECT_EQ(child->getParent(), view->getInnerContainer());
    view->removeChild(child);
    EXPECT_EQ(view->getInnerContainer()->getChildrenCount(), 0u);
    EXPECT_TRUE(view->isClippingEnabled());
    EXPECT_FALSE(view->isInertiaScrollEnabled());
}

TEST_F(ScrollTest, InnerContainerIsNeverSmallerThanTheView) {
    ScrollView* view = addView(100);
    // The requested height of 100 is raised to 400, so the offset is 400 - 400 = 0 and nothing is
    // left to scroll.
    EXPECT_EQ(view->getInnerContainerSize(), Size(400, 400));
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
}

struct Jump {
    float percent;
    float expectedY;
};

void PrintTo(const Jump& j, std::ostream* out) { *out << j.percent << " percent"; }

class JumpToPercent : public ScrollTest, public ::testing::WithParamInterface<Jump> {};

TEST_P(JumpToPercent, PlacesTheContainerAtOnce) {
    ScrollView* view = addView();
    view->jumpToPercentVertical(GetParam().percent);
    // Read without stepping a frame: a jump takes effect within the call.
    EXPECT_FLOAT_EQ(y(view), GetParam().expectedY);
}

// y = (viewH - innerH) x (1 - p / 100) with viewH - innerH = -600.
INSTANTIATE_TEST_SUITE_P(Positions, JumpToPercent,
                         ::testing::Values(Jump{0, -600}, Jump{25, -450}, Jump{50, -300}, Jump{100, 0}),
                         paramnames::Printed());

TEST_F(ScrollTest, JumpToTopAndBottom) {
    ScrollView* view = addView();
    view->jumpToBottom();
    EXPECT_FLOAT_EQ(y(view), 0);
    view->jumpToTop();
    EXPECT_FLOAT_EQ(y(view), -600);
}

TEST_F(ScrollTest, ANewInnerSizeKeepsTheTopDistance) {
    ScrollView* view = addView();
    view->jumpToPercentVertical(50);  // content top 300 above the view top
    view->setInnerContainerSize(Size(400, 1200));
    // The content top stays 300 above the view: 400 + 300 - 1200 = -500. The percentage is not
    // kept, since -500 in a range of -800 is 37.5 percent.
    EXPECT_FLOAT_EQ(y(view), -500);
    EXPECT_FLOAT_EQ(y(view) + 1200, 400 + 300);
}

TEST_F(ScrollTest, ScrollToPercentTakesTheGivenEngineTime) {
    ScrollView* view = addView();
    view->scrollToPercentVertical(100, 0.5f, false);
    // 0.5 s is 30 frames. With false as the last argument the motion is even, so 15 frames cover
    // half of the 600 units.
    driver.stepFrames(15);
    EXPECT_NEAR(y(view), -300, 0.01);
    driver.stepFrames(15);
    EXPECT_FLOAT_EQ(y(view), 0);
    EXPECT_FALSE(view->isAutoScrolling());
}

TEST_F(ScrollTest, DragFollowsTheFingerAndStopsWithoutInertia) {
    ScrollView* view = addView();
    drag(100);
    // The first move (10 units) is still a press; the other nine drag.
    EXPECT_FLOAT_EQ(y(view), -510);
    driver.stepFrames(60);
    EXPECT_FLOAT_EQ(y(view), -510);
}

TEST_F(ScrollTest, WithoutBounceTheContainerIsClampedAtTheEnds) {
    ScrollView* view = addView();
    drag(-100);
    EXPECT_FLOAT_EQ(y(view), -600);
    // Reversing moves at once: nothing is owed for the clamped part.
    drag(30);
    // Three moves up, the first a press, give -600 + 20 = -580. Had the 90 clamped units been
    // remembered, the container would still be at -600.
    EXPECT_FLOAT_EQ(y(view), -580);
}

TEST_F(ScrollTest, WithBounceAnOvershootMovesAtHalfRateAndSpringsBackIn300ms) {
    ScrollView* view = addView();
    view->setBounceEnabled(true);
    drag(-110);  // ten dragging moves of -10, all beyond the top end
    // A move of 10 counts as 5 beyond the end, so ten of them give -600 - 50 = -650. The way back
    // takes 0.3 s, or 18 frames: unfinished after 17, exact after 18.
    EXPECT_FLOAT_EQ(y(view), -650);
    driver.stepFrames(17);
    EXPECT_LT(y(view), -600);
    driver.step();
    EXPECT_FLOAT_EQ(y(view), -600);
}

TEST_F(ScrollTest, InertiaCarriesTheContainerOnForHalfASecond) {
    ScrollView* view = addView();
    view->setInertiaScrollEnabled(true);
    view->jumpToPercentVertical(50);
    drag(110);
    float released = y(view);
    // Ten dragging moves lead from -300 to -200, and inertia adds nothing until a frame is
    // stepped. It then runs for 30 frames (1 + 29) without passing the end at 0.
    EXPECT_FLOAT_EQ(released, -200);
    driver.step();
    float first = y(view);
    EXPECT_GT(first, released);
    driver.stepFrames(29);
    float settled = y(view);
    EXPECT_GT(settled, first);
    EXPECT_LE(settled, 0);
    driver.stepFrames(30);
    EXPECT_FLOAT_EQ(y(view), settled);
}

TEST_F(ScrollTest, HorizontalViewsScrollAlongX) {
    auto* view = ScrollView::create();
    view->setDirection(ScrollView::Direction::HORIZONTAL);
    view->setAnchorPoint(Vec2::ZERO);
    view->setContentSize(Size(400, 400));
    view->setInnerContainerSize(Size(1000, 400));
    view->setPosition(340, 760);
    scene->addChild(view);
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));
    // Diagonal moves of 14 units: the first already drags; only x is followed.
    driver.swipe({Vec2(540, 960), Vec2(440, 1060)}, 10);
    // All ten moves count with -10 in x, and their +10 in y is dropped. At 100 percent the right
    // edge shows: 400 - 1000 = -600.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(-100, 0));
    view->jumpToPercentHorizontal(100);
    EXPECT_FLOAT_EQ(view->getInnerContainerPosition().x, -600);
}

TEST_F(ScrollTest, AMenuInsideDoesNotKeepTheTouchFromTheView) {
    ScrollView* view = addView();
    int activated = 0;
    auto* item = MenuItem::create([&](Ref*) { ++activated; });
    item->setContentSize(Size(400, 1000));
    Menu* menu = Menu::create(item);
    menu->setContentSize(Size(400, 1000));
    menu->setPosition(200, 500);
    view->addChild(menu);
    // A swallowing menu keeps the touch; a non-swallowing one (as lists of buttons use) lets the view drag too.
    drag(100);
    EXPECT_FLOAT_EQ(y(view), -600);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [menu](Touch* t, Event* e) { return menu->onTouchBegan(t, e); };
    listener->onTouchEnded = [menu](Touch* t, Event* e) { menu->onTouchEnded(t, e); };
    // The menu's own listener has to go first, as it would still swallow the touch. In the
    // opposite order the removal would take the new listener away as well.
    director()->getEventDispatcher()->removeEventListenersForTarget(menu);
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, menu);
    drag(100);
    EXPECT_FLOAT_EQ(y(view), -510);
}

// --- lists ---

class ListTest : public ScrollTest {
protected:
    // A 400 x 300 list with its lower-left corner at (340, 760).
    ListView* addList() {
        auto* list = ListView::create();
        list->setAnchorPoint(Vec2::ZERO);
        list->setContentSize(Size(400, 300));
        list->setPosition(340, 760);
        list->addEventListener([this](Ref*, ListView::EventType type) {
            events.push_back(type == ListView::EventType::ON_SELECTED_ITEM_START ? "start" : "end");
        });
        scene->addChild(list);
        return list;
    }
    Widget* item(float w, float h, bool touchable = true) {
        Widget* widget = Widget::create();
        widget->setContentSize(Size(w, h));
        widget->setTouchEnabled(touchable);
        // MOVED is left out, so the expected sequences do not depend on how many moves a drag has.
        widget->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::BEGAN) events.push_back("began");
            if (type == Widget::TouchEventType::ENDED) events.push_back("ended");
            if (type == Widget::TouchEventType::CANCELED) events.push_back("canceled");
        });
        return widget;
    }
    std::vector<std::string> events;
};

TEST_F(ListTest, ItemsStackFromTheTopWithMarginsAndGravity) {
    ListView* list = addList();
    Widget* a = item(100, 100);
    Widget* b = item(200, 150);
    list->pushBackCustomItem(a);
    list->pushBackCustomItem(b);
    list->setItemsMargin(20);
    list->forceDoLayout();
    // Total 270 < view 300: the container is the view's height; items hang from its top.
    EXPECT_EQ(list->getInnerContainerSize(), Size(400, 300));
    // Positions are item centres: a lies at 300 - 50 = 250 and b at 300 - 100 - 20 - 75 = 105.
    // Left and right gravity put a centre half a width from the edge: 50 for a, 400 - 100 = 300
    // for b.
    EXPECT_EQ(a->getPosition(), Vec2(200, 250));
    EXPECT_EQ(b->getPosition(), Vec2(200, 105));

    list->setGravity(ListView::Gravity::LEFT);
    list->forceDoLayout();
    EXPECT_EQ(a->getPosition(), Vec2(50, 250));
    list->setGravity(ListView::Gravity::RIGHT);
    list->forceDoLayout();
    EXPECT_EQ(b->getPosition(), Vec2(300, 105));
}

TEST_F(ListTest, ALongListGrowsItsContainerAndStaysAtTheTop) {
    ListView* list = addList();
    for (int i = 0; i < 5; ++i) list->pushBackCustomItem(item(100, 100));
    list->forceDoLayout();
    EXPECT_EQ(list->getInnerContainerSize(), Size(400, 500));
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -200);
    EXPECT_EQ(list->getItem(4)->getPosition(), Vec2(200, 50));
}

TEST_F(ListTest, LayoutWaitsForTheNextVisit) {
    ListView* list = addList();
    Widget* a = item(100, 100);
    list->pushBackCustomItem(a);
    driver.step();
    EXPECT_EQ(a->getPosition(), Vec2(200, 250));
    Widget* b = item(100, 100);
    list->insertCustomItem(b, 0);
    // Inserting only marks the layout as dirty; a keeps its old place until the next frame visits
    // the list. Code that needs positions sooner has to call forceDoLayout.
    EXPECT_EQ(a->getPosition(), Vec2(200, 250));
    EXPECT_TRUE(list->isLayoutDirty());
    driver.step();
    EXPECT_EQ(b->getPosition(), Vec2(200, 250));
    EXPECT_EQ(a->getPosition(), Vec2(200, 150));
    EXPECT_EQ(list->getIndex(a), 1);

    list->removeItem(0);
    list->forceDoLayout();
    EXPECT_EQ(a->getPosition(), Vec2(200, 250));
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 0u);
}

TEST_F(ListTest, DefaultItemsAreClonesOfTheModel) {
    ListView* list = addList();
    Widget* model = item(120, 40);
    model->setName("row");
    list->setItemModel(model);
    list->pushBackDefaultItem();
    list->pushBackDefaultItem();
    ASSERT_EQ(list->getItems().size(), 2u);
    // The model itself is not in the list, and the two rows are separate widgets, so changing one
    // leaves the other alone.
    EXPECT_NE(list->getItem(0), model);
    EXPECT_NE(list->getItem(0), list->getItem(1));
    EXPECT_EQ(list->getItem(1)->getName(), "row");
    EXPECT_EQ(list->getItem(1)->getContentSize(), Size(120, 40));
}

TEST_F(ListTest, TapOnAnItemReportsStartThenEndAfterItsOwnEvents) {
    ListView* list = addList();
    list->pushBackCustomItem(item(400, 100));
    list->pushBackCustomItem(item(400, 100));
    // This frame lays the items out; without it they would not yet be where the tap lands.
    driver.step();
    EXPECT_EQ(list->getCurSelectedIndex(), -1);
    driver.tap(Vec2(540, 910));  // the second item: container y 0, item 100..200
    EXPECT_EQ(events, (std::vector<std::string>{"began", "start", "ended", "end"}));
    EXPECT_EQ(list->getCurSelectedIndex(), 1);
}

TEST_F(ListTest, ADragReportsStartButNoEnd) {
    ListView* list = addList();
    for (int i = 0; i < 6; ++i) list->pushBackCustomItem(item(400, 100));
    driver.step();
    drag(50);
    // Once the drag begins the item is canceled, so the list has no end to report. Four of the
    // five moves scroll: -300 + 40 = -260.
    EXPECT_EQ(events, (std::vector<std::string>{"began", "start", "canceled"}));
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -260);
}

TEST_F(ListTest, ItemsThatTakeNoTouchesSelectNothing) {
    ListView* list = addList();
    list->pushBackCustomItem(item(400, 100, false));
    driver.step();
    // The tap does land on the item, at 1010 - 760 = 250 within 200..300, so only its touch
    // setting makes it ignored.
    driver.tap(Vec2(540, 1010));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(list->getCurSelectedIndex(), -1);
}

TEST_F(ListTest, HorizontalListsStackFromTheLeft) {
    ListView* list = addList();
    list->setDirection(ScrollView::Direction::HORIZONTAL);
    Widget* a = item(100, 100);
    Widget* b = item(350, 50);
    list->pushBackCustomItem(a);
    list->pushBackCustomItem(b);
    list->setItemsMargin(10);
    list->forceDoLayout();
    EXPECT_EQ(list->getInnerContainerSize(), Size(460, 300));
    EXPECT_EQ(a->getPosition(), Vec2(50, 150));
    // The centre of b is at 100 + 10 + 350 / 2 = 285. Bottom gravity then puts it at half its
    // height, 25, instead of the middle of the list at 150.
    EXPECT_EQ(b->getPosition(), Vec2(285, 150));
    list->setGravity(ListView::Gravity::BOTTOM);
    list->forceDoLayout();
    EXPECT_EQ(b->getPosition(), Vec2(285, 25));
}

}  // namespace
