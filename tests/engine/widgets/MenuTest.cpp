/*
 * Checks how a Menu turns touches into item activations. The menu follows one touch at a time: the
 * began picks an item or lets the touch through, moves change the selection, and the end activates
 * whatever is selected, while a cancel activates nothing. Items made by the fixture count into
 * activated, and once catchAll has been called, fellThrough counts the touches that got past the
 * menu. The remaining tests cover layout, the choice of image in a sprite item, and removing a
 * menu and adding it again.
 */
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "WidgetTestSupport.h"

using namespace engine;

namespace {

class MenuTest : public widgettest::WidgetTest {
protected:
    // A menu at the window centre with one 100 x 40 item at the menu origin.
    MenuItemSprite* addItem(Menu* menu, int w = 100, int h = 40) {
        // The item keeps its default position at the menu origin, so two items added this way
        // overlap until one of them is moved.
        auto* item = MenuItemSprite::create(sprite(w, h), nullptr, [this](Ref*) { ++activated; });
        menu->addChild(item);
        return item;
    }
    // Without a parent the menu goes straight into the scene. A test passes one when it needs an
    // ancestor it can change.
    Menu* addMenu(Node* parent = nullptr) {
        Menu* menu = Menu::create();
        (parent ? parent : scene)->addChild(menu);
        return menu;
    }
    Vec2 centre() const { return Vec2(540, 960); }
    int activated = 0;
};

TEST_F(MenuTest, InitPlacesTheMenuAtTheWindowCentreWithItemsInOrder) {
    auto* a = MenuItem::create();
    auto* b = MenuItem::create();
    Menu* menu = Menu::create(a, b, nullptr);
    EXPECT_EQ(menu->getContentSize(), Size(1080, 1920));
    EXPECT_TRUE(menu->isIgnoreAnchorPointForPosition());
    // The anchor is ignored for the position, so the menu's origin itself lies at the window
    // centre, half of 1080 x 1920. An item at (0, 0) therefore appears in the middle of the
    // window.
    EXPECT_EQ(menu->getPosition(), Vec2(540, 960));
    EXPECT_EQ(a->getLocalZOrder(), 0);
    EXPECT_EQ(b->getLocalZOrder(), 1);
    EXPECT_TRUE(menu->isCascadeOpacityEnabled());
}

TEST_F(MenuTest, TapActivatesOnReleaseAndSwallows) {
    // Needed for the fellThrough check below: it can stay at 0 only if the menu swallows the
    // touch.
    catchAll();
    Menu* menu = addMenu();
    addItem(menu);
    driver.touchBegin(0, centre());
    EXPECT_EQ(activated, 0);
    driver.touchEnd(0, centre());
    EXPECT_EQ(activated, 1);
    EXPECT_EQ(fellThrough, 0);
}

// One reason for a menu to decline a touch, written as a change to a menu that would otherwise
// accept it. It gets the parent too, so that a case can act above the menu.
struct Refusal {
    const char* name;
    std::function<void(Node* parent, Menu* menu, MenuItem* item)> apply;
};

void PrintTo(const Refusal& r, std::ostream* out) { *out << r.name; }

// MenuTest is already a test fixture, so only the parameter interface is added. TestWithParam
// would bring in a second Test base class.
class MenuRefusal : public MenuTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(MenuRefusal, BeganFallsThroughAndNothingActivates) {
    catchAll();
    Node* parent = addNode();
    Menu* menu = addMenu(parent);
    MenuItem* item = addItem(menu);
    // Applied once everything is attached and before the touch, so the change alone decides the
    // outcome.
    GetParam().apply(parent, menu, item);
    driver.tap(centre());
    EXPECT_EQ(activated, 0) << GetParam().name;
    EXPECT_EQ(fellThrough, 1) << GetParam().name;
}

// The names contain spaces, which test names may not, so the tests are called case0 to case5 and
// the readable name appears in failure messages. In the last case the 100 wide item moves to x =
// 300 and covers 250 to 350, so a tap at the centre misses it.
INSTANTIATE_TEST_SUITE_P(
    Rules, MenuRefusal,
    ::testing::Values(Refusal{"menu invisible", [](Node*, Menu* m, MenuItem*) { m->setVisible(false); }},
                      Refusal{"ancestor invisible", [](Node* p, Menu*, MenuItem*) { p->setVisible(false); }},
                      Refusal{"menu disabled", [](Node*, Menu* m, MenuItem*) { m->setEnabled(false); }},
                      Refusal{"item disabled", [](Node*, Menu*, MenuItem* i) { i->setEnabled(false); }},
                      Refusal{"item invisible", [](Node*, Menu*, MenuItem* i) { i->setVisible(false); }},
                      Refusal{"point beside the item", [](Node*, Menu*, MenuItem* i) { i->setPositionX(300); }}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return "case" + std::to_string(info.index); });

TEST_F(MenuTest, ASecondTouchWhileTrackingIsRefused) {
    catchAll();
    Menu* menu = addMenu();
    addItem(menu);
    driver.touchBegin(0, centre());
    driver.touchBegin(1, centre());
    EXPECT_EQ(fellThrough, 1);
    // Lifting the refused finger must neither activate the item nor end the tracking of the first
    // finger, whose release still activates below.
    driver.touchEnd(1, centre());
    EXPECT_EQ(activated, 0);
    driver.touchEnd(0, centre());
    EXPECT_EQ(activated, 1);
}

TEST_F(MenuTest, EndedActivatesTheSelectedItemWithoutAReHit) {
    Menu* menu = addMenu();
    addItem(menu);
    driver.touchBegin(0, centre());
    // No move is sent before the release, so the item chosen at the began is still selected and is
    // activated although the finger is far outside it.
    driver.touchEnd(0, centre() + Vec2(400, 400));
    EXPECT_EQ(activated, 1);
}

TEST_F(MenuTest, MovesSwapTheSelectionAndCancelActivatesNothing) {
    Menu* menu = addMenu();
    MenuItemSprite* first = addItem(menu);
    int second = 0;
    auto* other = MenuItemSprite::create(sprite(100, 40), nullptr, [&](Ref*) { ++second; });
    // Both items are 40 high, so this one covers 80 to 120 above the centre and the first covers
    // -20 to 20. A move up by 100 leaves one and enters the other.
    other->setPosition(0, 100);
    menu->addChild(other);

    driver.touchBegin(0, centre());
    EXPECT_TRUE(first->isSelected());
    driver.touchMove(0, centre() + Vec2(0, 100));
    EXPECT_FALSE(first->isSelected());
    EXPECT_TRUE(other->isSelected());
    driver.touchEnd(0, centre() + Vec2(0, 100));
    EXPECT_EQ(activated, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(other->isSelected());

    driver.touchBegin(0, centre());
    driver.touchCancel(0, centre());
    EXPECT_EQ(activated, 0);
    EXPECT_FALSE(first->isSelected());
    // Back to WAITING: the next tap works.
    driver.tap(centre());
    EXPECT_EQ(activated, 1);
}

TEST_F(MenuTest, TopMostItemWinsWhereItemsOverlap) {
    Menu* menu = addMenu();
    addItem(menu);
    int top = 0;
    // Added later at the same position, so it lies on top and must be the only one to receive the
    // tap.
    menu->addChild(MenuItemSprite::create(sprite(100, 40), nullptr, [&](Ref*) { ++top; }));
    driver.tap(centre());
    EXPECT_EQ(top, 1);
    EXPECT_EQ(activated, 0);
}

TEST_F(MenuTest, HitTestFollowsTheItemTransform) {
    Menu* menu = addMenu();
    MenuItem* item = addItem(menu);
    // The item is 100 wide, so it reaches 50 to each side, and 100 once doubled: 90 is inside and
    // 101 just outside.
    item->setScale(2);
    driver.tap(centre() + Vec2(90, 0));  // inside only because of the scale
    EXPECT_EQ(activated, 1);
    driver.tap(centre() + Vec2(101, 0));
    EXPECT_EQ(activated, 1);
}

TEST_F(MenuTest, AlignmentCountsInvisibleItemsWithPaddingFive) {
    Menu* menu = addMenu();
    MenuItem* a = addItem(menu, 100, 40);
    MenuItem* b = addItem(menu, 60, 20);
    MenuItem* c = addItem(menu, 80, 30);
    b->setVisible(false);
    c->setScale(2);
    // Heights 40 + 20 + 60 and two paddings of 5: total 130, from +65 down.
    menu->alignItemsVertically();
    // The first centre is 65 - 20 = 45. The next item starts at 65 - 40 - 5 = 20 and has its
    // centre at 10. The last starts at 20 - 20 - 5 = -5 and, 60 high when scaled, has its centre
    // at -35.
    EXPECT_EQ(a->getPosition(), Vec2(0, 45));
    EXPECT_EQ(b->getPosition(), Vec2(0, 10));
    EXPECT_EQ(c->getPosition(), Vec2(0, -35));
    // Widths 100 + 60 + 160 and two paddings of 5: total 330, from -165.
    menu->alignItemsHorizontally();
    // From the left edge, -165 + 50 = -115. The next items start at -60 and 5, which puts their
    // centres at -30 and 85.
    EXPECT_EQ(a->getPosition(), Vec2(-115, 0));
    EXPECT_EQ(b->getPosition(), Vec2(-30, 0));
    EXPECT_EQ(c->getPosition(), Vec2(85, 0));
    // Without padding the total is 120, so the column starts at +60 and the first centre is 60 -
    // 20 = 40.
    menu->alignItemsVerticallyWithPadding(0);
    EXPECT_EQ(a->getPosition(), Vec2(0, 40));
}

TEST_F(MenuTest, OneNodeServingAsEveryImageStaysShown) {
    Sprite* image = sprite(100, 40);
    auto* item = MenuItemSprite::create(image, image, image, nullptr);
    // The same node is passed three times but may be attached only once, since a node has one
    // parent. Hiding the image for one state must then not hide the one being shown.
    EXPECT_EQ(item->getChildrenCount(), 1u);
    EXPECT_EQ(item->getContentSize(), Size(100, 40));
    EXPECT_EQ(image->getAnchorPoint(), Vec2::ZERO);
    item->selected();
    EXPECT_TRUE(image->isVisible());
    item->setEnabled(false);
    EXPECT_TRUE(image->isVisible());
}

TEST_F(MenuTest, SelectedAndDisabledImagesReplaceTheNormalOne) {
    Sprite *normal = sprite(100, 40), *selected = sprite(100, 41), *disabled = sprite(100, 42);
    auto* item = MenuItemSprite::create(normal, selected, disabled, nullptr);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(selected->isVisible());
    item->selected();
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(selected->isVisible());
    item->unselected();
    item->setEnabled(false);
    EXPECT_TRUE(disabled->isVisible());
    EXPECT_FALSE(normal->isVisible());
}

TEST_F(MenuTest, CallbackMayRemoveTheMenu) {
    Menu* menu = addMenu();
    // The menu is removed while it is still handling the end of the touch, so it has to survive
    // until its own handler returns.
    auto* item = MenuItemSprite::create(sprite(100, 40), nullptr, [&](Ref*) { menu->removeFromParent(); });
    menu->addChild(item);
    driver.tap(centre());
    EXPECT_EQ(menu->getParent(), nullptr);
    // Another frame has to run without trouble now that the menu has left the scene.
    driver.step();
}

TEST_F(MenuTest, AMenuAddedAgainAfterRemovalTakesTouches) {
    Menu* menu = addMenu();
    addItem(menu);
    // Removal drops the parent's reference, which could destroy the menu. This extra one keeps it
    // alive until the scene holds it again, and is then given back.
    menu->retain();
    menu->removeFromParent();
    scene->addChild(menu);
    menu->release();
    driver.tap(centre());
    EXPECT_EQ(activated, 1);
}

}  // namespace
