/*
 * Drives ui::Switch and ui::Slider through direct setter calls and simulated touches, then
 * compares the resulting value with what the callbacks recorded. Two fixtures put the control
 * straight into the scene, while the third puts it into a scroll view that can take the touch away
 * halfway. Touch points are worked out from the control's centre and the size of its pictures, so
 * changing either means recalculating the points and expected values.
 */
#include "engine/ui/Slider.h"
#include "engine/ui/Switch.h"
#include "WidgetTestSupport.h"

using namespace engine;

namespace {

class SwitchTest : public widgettest::WidgetTest {
protected:
    // A 100 x 40 switch with a 40-wide thumb, centred at (540, 960).
    ui::Switch* addSwitch() {
        // The first picture decides the size of the control: it stays 100 x 40 although two of the
        // others are 41 and 42 high.
        auto* control = ui::Switch::create(sprite(100, 40), sprite(100, 41), sprite(100, 42), sprite(40, 40));
        control->setPosition(540, 960);
        // The state is read back from the sender inside the callback, so the list shows that the
        // new value is already in place when the report arrives.
        control->setValueChangedCallback([this](Ref* sender) {
            reports.push_back(static_cast<ui::Switch*>(sender)->isOn());
        });
        scene->addChild(control);
        return control;
    }
    std::vector<bool> reports;
};

TEST_F(SwitchTest, SetOnReportsEveryCall) {
    ui::Switch* control = addSwitch();
    EXPECT_EQ(control->getContentSize(), Size(100, 40));
    // A new switch is already on, so even this first call changes nothing and is still reported.
    // Disabling blocks touches only: the last call, made while disabled, both sets the value and
    // reports it.
    control->setOn(true);
    control->setOn(true);
    control->setOn(false, true);
    control->setEnabled(false);
    control->setOn(false);
    EXPECT_EQ(reports, (std::vector<bool>{true, true, false, false}));
    EXPECT_FALSE(control->isOn());
}

TEST_F(SwitchTest, TapTogglesAndDragSetsTheSideItEndsOn) {
    ui::Switch* control = addSwitch();
    ASSERT_TRUE(control->isOn());
    driver.tap(Vec2(540, 960));
    EXPECT_FALSE(control->isOn());
    driver.tap(Vec2(540, 960));
    EXPECT_TRUE(control->isOn());
    // Only the end point counts, measured against the centre at x = 540: 500 lies to the left and
    // gives off, while 560 in the next drag lies to the right and gives on.
    driver.swipe({Vec2(570, 960), Vec2(500, 960)}, 5);
    EXPECT_FALSE(control->isOn());
    driver.swipe({Vec2(500, 960), Vec2(560, 960)}, 5);
    EXPECT_TRUE(control->isOn());
    // A drag that stays on the right half keeps it on.
    driver.swipe({Vec2(560, 960), Vec2(585, 960)}, 5);
    EXPECT_TRUE(control->isOn());
    // Two taps and three drags make five reports. The last repeats true, because a finished drag
    // reports even when the value stays the same.
    EXPECT_EQ(reports, (std::vector<bool>{false, true, false, true, true}));
}

TEST_F(SwitchTest, DisabledTakesNoTouchesAndShowsAtHalfOpacity) {
    ui::Switch* control = addSwitch();
    control->setEnabled(false);
    driver.tap(Vec2(540, 960));
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(control->isOn());
    // Half of 255, rounded up.
    EXPECT_EQ(control->getOpacity(), 128);
    control->setEnabled(true);
    EXPECT_EQ(control->getOpacity(), 255);
}

class SliderTest : public widgettest::WidgetTest {
protected:
    // Without the progress picture the slider has no progress renderer at all, and touches must
    // still set the percent.
    ui::Slider* addSlider(bool withProgress = true) {
        auto* slider = ui::Slider::create();
        slider->loadBarTexture(picture("bar.png", 200, 20));
        if (withProgress) slider->loadProgressBarTexture(picture("fill.png", 200, 20));
        slider->loadSlidBallTextures("", "", "");
        slider->setPosition(540, 960);
        slider->addEventListener([this](Ref*, ui::Slider::EventType type) {
            if (type == ui::Slider::EventType::ON_PERCENTAGE_CHANGED) ++changes;
        });
        scene->addChild(slider);
        return slider;
    }
    int changes = 0;
};

TEST_F(SliderTest, ProgressShowsTheLeftPartOfItsPicture) {
    ui::Slider* slider = addSlider();
    EXPECT_EQ(slider->getContentSize(), Size(200, 20));
    EXPECT_EQ(slider->getSlidBallRenderer(), nullptr);
    Sprite* progress = slider->getProgressBarRenderer();
    ASSERT_NE(progress, nullptr);
    slider->setPercent(25);
    // The fill is cropped, not squeezed: 25 percent of a 200 wide picture shows its leftmost 50
    // pixels.
    EXPECT_EQ(progress->getTextureRect(), Rect(0, 0, 50, 20));
    // The percent stays at 25, but it is now half of the maximum, so the fill must widen to 100
    // without another call to setPercent.
    slider->setMaxPercent(50);
    EXPECT_EQ(progress->getTextureRect(), Rect(0, 0, 100, 20));
    // Values are clamped to the range from 0 to the current maximum, so 80 becomes 50 and -3
    // becomes 0.
    slider->setPercent(80);
    EXPECT_EQ(slider->getPercent(), 50);
    slider->setPercent(-3);
    EXPECT_EQ(slider->getPercent(), 0);
    progress->setColor(Color3B(192, 124, 51));
    EXPECT_EQ(progress->getColor(), Color3B(192, 124, 51));
}

TEST_F(SliderTest, TouchesSetThePercentUnlessTouchIsOff) {
    ui::Slider* slider = addSlider(false);
    EXPECT_EQ(slider->getProgressBarRenderer(), nullptr);
    // The bar spans x = 440 to 640, so 590 is 150 of 200 along, which is 75 percent.
    driver.tap(Vec2(590, 960));  // three quarters along the bar
    EXPECT_EQ(slider->getPercent(), 75);
    EXPECT_GT(changes, 0);
    slider->setTouchEnabled(false);
    // This point would give 5 percent if the slider still took touches.
    driver.tap(Vec2(450, 960));
    EXPECT_EQ(slider->getPercent(), 75);
}

// A vertical scroll view that takes a drag over from the control under the finger: the control got CANCELED and
// must neither toggle nor slide for that touch.
class ScrolledControl : public widgettest::WidgetTest {
protected:
    // Shows the control centred at world (540, 960) while the container is at the top.
    void place(ui::Widget* control) {
        // These are container coordinates. The container rests at y = -600 when it is at the top,
        // so 800 appears 200 above the bottom of the view.
        control->setPosition(200, 800);
        view->addChild(control);
    }
    ui::ScrollView* view = addScrollView();
};

TEST_F(ScrolledControl, ADraggedSwitchDoesNotToggle) {
    auto* control = ui::Switch::create(sprite(100, 40), sprite(100, 41), sprite(100, 42), sprite(40, 40));
    int reports = 0;
    control->setValueChangedCallback([&](Ref*) { ++reports; });
    place(control);
    // Released still over the switch (it moved up with the container).
    driver.swipe({Vec2(540, 960), Vec2(540, 1010)}, 5);
    // Shows that the view really scrolled. Without this, zero reports could simply mean that the
    // drag never reached the scroll view.
    ASSERT_TRUE(view->getInnerContainerPosition().y > -600);
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(control->isOn());
    // Aimed higher than the first touch because the switch has moved up with the container.
    driver.tap(Vec2(540, 1000));  // a plain tap still toggles
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(control->isOn());
}

TEST_F(ScrolledControl, ADraggedSliderKeepsItsPercentAndReportsACancel) {
    auto* slider = ui::Slider::create();
    slider->loadBarTexture(picture("bar.png", 200, 20));
    std::vector<ui::Slider::EventType> events;
    slider->addEventListener([&](Ref*, ui::Slider::EventType type) { events.push_back(type); });
    place(slider);
    // Three quarters along the bar, then diagonally away: the first move already makes it a drag.
    driver.swipe({Vec2(590, 960), Vec2(490, 1010)}, 5);
    ASSERT_TRUE(view->getInnerContainerPosition().y > -600);
    // The value set when the finger went down is kept. Had the slider followed the drag to x =
    // 490, it would stand at 25.
    EXPECT_EQ(slider->getPercent(), 75);
    ASSERT_FALSE(events.empty());
    // Only the last event is fixed. The touch may report other events first, but it has to finish
    // as a cancel.
    EXPECT_EQ(events.back(), ui::Slider::EventType::ON_SLIDEBALL_CANCEL);
}

}  // namespace
