// The standard button, the list menu's tap-versus-scroll rule, the tinted slider and the text panel.
#include <gtest/gtest.h>

#include "core/CustomMenu.h"
#include "core/CustomMenuItemSprite.h"
#include "core/CustomSlider.h"
#include "core/CustomText.h"
#include "core/FontManager.h"
#include "engine/base/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "tests/core/uikit/UikitTestSupport.h"

namespace {

// Drives the game's own widgets with simulated touches in a loaded headless game and checks
// callbacks, sounds, scale and layout. The fixture hides the game's views, places buttons at the
// window centre and counts callbacks in clicks, which the tests read after stepping the frames.
// The sound check relies on the recording audio having been cleared when the game finished
// loading. List menu tests build on the same fixture, while the threshold test launches the game
// once for each layout class.
const char* const kClick = "sounds/sfx/click.mp3";

// A solid 200 x 100 picture.
engine::Sprite* picture() {
    engine::Sprite* sprite = engine::Sprite::create();
    // The explicit rectangle gives the sprite its size without an image file. Tests rely on it: a
    // button centred at a point reaches 50 up and down and 100 to either side.
    sprite->setTextureRect(engine::Rect(0, 0, 200, 100));
    return sprite;
}

class WidgetTest : public uikittest::LoadedGameTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, since it launches the game and so creates the scene
        // whose children are hidden next.
        LoadedGameTest::SetUp();
        hideAllViews();
    }
    // A standard button in a plain menu, centred at `at`, counting its callbacks.
    CustomMenuItemSprite* addButton(const engine::Vec2& at, bool clickSound = true) {
        engine::Sprite* image = picture();
        // One sprite serves for all three state pictures, as the tests look at scale, sound and
        // callback and not at the picture shown.
        auto* button = CustomMenuItemSprite::create(image, image, image, [this](engine::Ref*) { ++clicks; }, clickSound);
        auto* menu = engine::Menu::create(button);
        menu->setPosition(at);
        // The menu carries the position and the button stays at the menu's origin, so the button's
        // centre falls on the requested point.
        button->setPosition(engine::Vec2(0, 0));
        scene()->addChild(menu, 100);
        return button;
    }
    engine::Vec2 centre() const { return engine::Vec2(window().width / 2, window().height / 2); }
    engine::Size window() const { return engine::Director::getInstance()->getWinSize(); }

    int clicks = 0;
};

TEST_F(WidgetTest, ATapClicksAtOnceBouncesAndCallsBackOnceAfterTheBounce) {
    CustomMenuItemSprite* button = addButton(centre());
    driver().tap(centre());
    EXPECT_EQ(playedEffects(), std::vector<std::string>{kClick});
    // The sound is already recorded here, while the callback has to wait for the bounce to end.
    EXPECT_EQ(clicks, 0);
    // The bounce takes 12 frames, 0.2 s: after 6 the scale is at its peak of 1.2, after 11 the
    // callback has still not run, and the twelfth runs it with the scale back at 1.
    driver().stepFrames(6);
    EXPECT_FLOAT_EQ(button->getScale(), 1.2f);
    driver().stepFrames(5);
    EXPECT_EQ(clicks, 0);
    driver().step();  // 0.2 s
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    // A further second shows that neither the callback nor the sound is repeated.
    driver().advance(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(playedEffects().size(), 1u);
}

TEST_F(WidgetTest, ADisabledButtonAndOneWithoutCallbackIgnoreTheTapSilently) {
    CustomMenuItemSprite* button = addButton(centre());
    button->setEnabled(false);
    driver().tap(centre());
    driver().advance(0.5);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(playedEffects().empty());
    // No running action means that the bounce was not started either.
    EXPECT_EQ(button->getNumberOfRunningActions(), 0u);

    engine::Sprite* image = picture();
    auto* silent = CustomMenuItemSprite::create(image, image, image, nullptr, true);
    // This button is in no menu, so activate is called directly instead of through a touch.
    silent->activate();
    EXPECT_TRUE(playedEffects().empty());
    EXPECT_EQ(silent->getNumberOfRunningActions(), 0u);
}

TEST_F(WidgetTest, AButtonWithoutClickSoundStillCallsBack) {
    addButton(centre(), false);
    driver().tap(centre());
    driver().advance(0.2);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(playedEffects().empty());
}

TEST_F(WidgetTest, ASecondTapDuringTheBounceIsNotBlocked) {
    addButton(centre());
    driver().tap(centre());
    // Three frames are 0.05 s, well inside the 0.2 s bounce. The second tap must neither be
    // dropped nor cancel the first, so two callbacks and two sounds are expected.
    driver().stepFrames(3);
    driver().tap(centre());
    driver().advance(0.5);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(playedEffects().size(), 2u);
}

class ListMenuTest : public WidgetTest {
protected:
    // A list menu with one button at the window centre.
    CustomMenu* addListMenu() {
        engine::Sprite* image = picture();
        auto* button = CustomMenuItemSprite::create(image, image, image, [this](engine::Ref*) { ++clicks; }, true);
        engine::Vector<engine::MenuItem*> items;
        items.pushBack(button);
        CustomMenu* menu = CustomMenu::createWithArraySpecial(items);
        // The list menu's origin lies at the window centre, so position (0, 0) puts the button
        // there.
        button->setPosition(engine::Vec2(0, 0));
        scene()->addChild(menu, 100);
        return menu;
    }
    // A press at the centre, one move by (dx, dy), release there; true when the button's callback ran.
    bool pressMoveRelease(float dx, float dy) {
        // Comparing with the count before the press lets one test call this helper repeatedly
        // without resetting clicks.
        int before = clicks;
        engine::Vec2 start = centre(), end(start.x + dx, start.y + dy);
        driver().touchBegin(0, start);
        driver().step();
        driver().touchMove(0, end);
        driver().step();
        driver().touchEnd(0, end);
        // 0.3 s outlasts the 0.2 s bounce, so a pending callback has run before the count is read
        // and before the next press begins.
        driver().advance(0.3);
        return clicks > before;
    }
};

TEST_F(ListMenuTest, FillsTheWindowAtItsCentreWithItsItemsInOrder) {
    CustomMenu* menu = addListMenu();
    EXPECT_EQ(menu->getContentSize(), window());
    EXPECT_EQ(menu->getPosition(), centre());
    EXPECT_EQ(menu->getChildren().size(), 1u);
}

TEST_F(ListMenuTest, AFingerThatMovesBeyondEitherThresholdCancelsTheTap) {
    CustomMenu* menu = addListMenu();
    // The limits are read from the menu because they depend on the window width.
    const float x = static_cast<float>(menu->getThresholdX()), y = static_cast<float>(menu->getThresholdY());
    struct Case {
        float dx, dy;
        bool activates;
    };
    // The limit itself still counts as a tap and one unit more cancels it. Each axis is judged
    // alone: with limits of 5, a move of (-5, 5) still activates although it is about 7 long.
    const Case cases[] = {
        {0, 0, true},           {x, 0, true},       {-x, y, true},       {x + 1, 0, false},
        {-(x + 1), 0, false},   {0, y + 1, false},  {0, -(y + 1), false}, {x + 1, y + 1, false},
        {x * 0.5f, -y, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pressMoveRelease(c.dx, c.dy), c.activates) << c.dx << ", " << c.dy;
    }
}

TEST_F(ListMenuTest, TheSelectionDoesNotFollowTheFinger) {
    CustomMenu* menu = addListMenu();
    engine::Sprite* image = picture();
    int other = 0;
    auto* neighbour = CustomMenuItemSprite::create(image, image, image, [&](engine::Ref*) { ++other; }, true);
    // Relative to the centre the first button spans -50 to 50 vertically and this one -48 to 52.
    // The press at -49.5 hits the first alone, and the move to -47 lies over both.
    neighbour->setPosition(engine::Vec2(0, 2));  // overlaps the first button, drawn above it
    menu->addChild(neighbour, 5);
    engine::Vec2 start(centre().x, centre().y - 49.5f);  // only the first button is under the finger
    engine::Vec2 end(start.x, start.y + 2.5f);              // now over both, still within the threshold
    // The limit is a whole number, so more than 2 means at least 3, which leaves the 2.5 move
    // within it. Otherwise the tap would be cancelled and the test would prove nothing about
    // selection.
    ASSERT_GT(menu->getThresholdY(), 2);
    driver().touchBegin(0, start);
    driver().touchMove(0, end);
    driver().touchEnd(0, end);
    driver().advance(0.3);
    EXPECT_EQ(clicks, 1);
    // Had the selection followed the finger, the neighbour on top would have taken the release.
    EXPECT_EQ(other, 0);
}

TEST_F(ListMenuTest, AVerticalDragScrollsTheListBeneathWithoutPressingTheButton) {
    auto* list = engine::ui::ScrollView::create();
    list->setDirection(engine::ui::ScrollView::Direction::VERTICAL);
    list->setBounceEnabled(false);
    list->setContentSize(window());
    // Three window heights of content leave room to scroll; with bouncing off, the final offset
    // comes from the drag without a spring back.
    list->setInnerContainerSize(engine::Size(window().width, window().height * 3));
    list->setPosition(engine::Vec2(window().width / 2, window().height / 2));
    scene()->addChild(list, 100);
    engine::Sprite* image = picture();
    auto* button = CustomMenuItemSprite::create(image, image, image, [this](engine::Ref*) { ++clicks; }, true);
    engine::Vector<engine::MenuItem*> items;
    items.pushBack(button);
    CustomMenu* menu = CustomMenu::createWithArraySpecial(items);
    list->getInnerContainer()->addChild(menu);
    // The button sits at the window centre while the list shows its top.
    engine::Vec2 inner = list->getInnerContainer()->convertToNodeSpace(centre());
    // Shrinking the menu to a point at the container's origin makes the button's position equal to
    // container coordinates, which is what the converted centre is given in.
    menu->setPosition(engine::Vec2(0, 0));
    menu->ignoreAnchorPointForPosition(false);
    menu->setAnchorPoint(engine::Vec2(0, 0));
    menu->setContentSize(engine::Size(0, 0));
    button->setPosition(inner);
    float before = list->getInnerContainerPosition().y;

    driver().swipe({centre(), engine::Vec2(centre().x, centre().y + 200)});
    driver().advance(1);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(playedEffects().empty());
    // The drag is 200 long, but only more than 100 of scrolling is required, so the test does not
    // depend on the exact distance the list follows.
    EXPECT_GT(list->getInnerContainerPosition().y, before + 100);
}

class ListMenuThreshold : public uikittest::LoadedGameTest,
                          public ::testing::WithParamInterface<std::pair<uikittest::LayoutClass, int>> {
protected:
    // The frame size must reach the base constructor, because SetUp launches the game with it.
    ListMenuThreshold() : LoadedGameTest(GetParam().first.frame) {}
};

TEST_P(ListMenuThreshold, IsHalfAPercentOfTheWindowWidthTruncated) {
    // A menu without items is valid too and still computes its limits.
    engine::Vector<engine::MenuItem*> none;
    CustomMenu* menu = CustomMenu::createWithArraySpecial(none);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getThresholdX(), GetParam().second);
    EXPECT_EQ(menu->getThresholdY(), GetParam().second);
}

// Where the window is as wide as the frame, 0.5% of 1536 is 7.68 and gives 7, and 0.5% of 1125 is
// 5.625 and gives 5: the fraction is cut, not rounded.
INSTANTIATE_TEST_SUITE_P(LayoutClasses, ListMenuThreshold,
                         ::testing::Values(std::make_pair(uikittest::kLayoutClasses[0], 7),
                                           std::make_pair(uikittest::kLayoutClasses[1], 6),
                                           std::make_pair(uikittest::kLayoutClasses[2], 3),
                                           std::make_pair(uikittest::kLayoutClasses[3], 5)),
                         [](const auto& info) { return std::string(info.param.first.name); });

TEST_F(WidgetTest, SliderTintReachesTheProgressPictureOnly) {
    CustomSlider* bare = CustomSlider::create();
    ASSERT_NE(bare, nullptr);
    bare->SetInnerColor(engine::Color3B(192, 124, 51));  // no progress picture: nothing to tint
    EXPECT_EQ(bare->getProgressBarRenderer(), nullptr);

    CustomSlider* slider = CustomSlider::create();
    slider->loadBarTexture("SublevelCompleteOuter.png", engine::ui::Widget::TextureResType::PLIST);
    slider->loadProgressBarTexture("SublevelCompleteInner.png", engine::ui::Widget::TextureResType::PLIST);
    ASSERT_NE(slider->getProgressBarRenderer(), nullptr);
    slider->SetInnerColor(engine::Color3B(192, 124, 51));
    EXPECT_EQ(slider->getProgressBarRenderer()->getColor(), engine::Color3B(192, 124, 51));
    // The slider's own colour stays white, so the tint is not applied to the widget as a whole.
    EXPECT_EQ(slider->getColor(), engine::Color3B::WHITE);
}

TEST_F(WidgetTest, TheTextPanelFollowsTheTextSize) {
    CustomText* text = CustomText::create("Hi", FontManager::getGridFontName(), 40);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->getPanel(), nullptr);
    // A negative order draws the panel behind the text it belongs to.
    EXPECT_EQ(text->getPanel()->getLocalZOrder(), -1);
    float narrow = text->getPanel()->getContentSize().width;
    EXPECT_EQ(text->getPanel()->getContentSize(), text->getContentSize());
    // Changing the string has to resize the panel as well, or the background would no longer cover
    // the longer line.
    text->setString("A much longer line of text");
    EXPECT_GT(text->getPanel()->getContentSize().width, narrow);
    EXPECT_EQ(text->getPanel()->getContentSize(), text->getContentSize());
    text->setBackgroundColor(engine::Color3B(10, 20, 30));
    EXPECT_EQ(text->getPanel()->getBackGroundColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(text->getPanel()->getBackGroundColorType(), engine::ui::Layout::BackGroundColorType::SOLID);

    // Even a text created without arguments owns a panel of matching size.
    CustomText* empty = CustomText::create();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getPanel()->getContentSize(), empty->getContentSize());
}

}  // namespace
