// A view that has been left does nothing more: its touches end through their cancel path, the delayed
// callbacks of its buttons drop, and what it armed while shown stops (unless the view keeps its tasks).
#include <gtest/gtest.h>

#include "core/BasePopupView.h"
#include "core/BaseView.h"
#include "core/CustomMenuItemSprite.h"
#include "core/ViewManager.h"
#include "engine/actions/Action.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/input/Touch.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "tests/core/GameTestSupport.h"

namespace {

// A screen (or popup) with one standard button, one touch area, a repeating timer armed in init and a timer
// and an action armed each time it is shown.
constexpr int kAreaTouch = 7;  // the one touch the probe's area claims

template <class Base>
class ProbeView : public Base {
public:
    ProbeView(gametest::Journal& journal, bool keepsTasks) : _journal(journal), _keepsTasks(keepsTasks) {}
    bool init() override {
        if (!Base::init()) return false;
        engine::Sprite* picture = engine::Sprite::create();
        picture->setTextureRect(engine::Rect(0, 0, 100, 100));
        button = CustomMenuItemSprite::create(picture, picture, picture,
                                              [this](engine::Ref*) { _journal.note("tapped"); }, false);
        auto* menu = engine::Menu::create(button);
        menu->setPosition(engine::Vec2(300, 300));
        this->addChild(menu, 5);
        area = engine::Node::create();
        this->addChild(area, 1);
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            return touch->getID() == kAreaTouch && this->isVisible();
        };
        listener->onTouchEnded = [this](engine::Touch*, engine::Event*) { _journal.note("touch ended"); };
        listener->onTouchCancelled = [this](engine::Touch*, engine::Event*) { _journal.note("touch cancelled"); };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, area);
        area->schedule([this](float) { ++ticks; }, 0.1f, "ticks");
        this->setVisible(false);
        return true;
    }
    void LoadDataInUI() override {
        Base::LoadDataInUI();
        this->scheduleOnce([this](float) { _journal.note("timer"); }, 0.8f, "timer");
        area->runAction(engine::Sequence::create(
            {engine::DelayTime::create(1.0f), engine::CallFunc::create([this] { _journal.note("action"); })}));
    }
    bool KeepsTasksWhenLeft() const override { return _keepsTasks; }

    CustomMenuItemSprite* button = nullptr;
    engine::Node* area = nullptr;
    int ticks = 0;

private:
    gametest::Journal& _journal;
    bool _keepsTasks;
};

using ProbeScreen = ProbeView<BaseView>;

class ProbePopup : public ProbeView<BaseSmallPopupView> {
public:
    ProbePopup(gametest::Journal& journal, _viewtypes type) : ProbeView(journal, false) { setPopupType(type); }
};

class Leaving : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(launch());
        ASSERT_TRUE(finishLoading());
        views = ViewManager::GetInstance();
        screen = add<ProbeScreen>(VIEW_LEVEL, journal, false);
        keeping = add<ProbeScreen>(VIEW_SUBLEVEL, journal, true);
        popup = add<ProbePopup>(POPUP_PROMO, popupJournal, POPUP_PROMO);
        above = add<ProbePopup>(POPUP_INVITE_USER, aboveJournal, POPUP_INVITE_USER);  // added later: draws above
        views->switchView(VIEW_LEVEL);
        driver().step();
    }
    template <class V, class... Args>
    V* add(_viewtypes type, Args&&... args) {
        auto* view = new V(std::forward<Args>(args)...);
        EXPECT_TRUE(view->init());
        views->RegisterView(type, view);
        return view;
    }

    ViewManager* views = nullptr;
    gametest::Journal journal;
    ProbeScreen* screen = nullptr;
    ProbeScreen* keeping = nullptr;
    ProbePopup* popup = nullptr;
    ProbePopup* above = nullptr;
    gametest::Journal aboveJournal, popupJournal;
};

// A tap whose view is left, covered or closed during the 0.2 s bounce runs nothing; the button is back at 1.
TEST_F(Leaving, AButtonsDelayedCallbackRunsOnlyWhileItsViewIsCurrent) {
    struct Case {
        const char* name;
        bool onPopup;
        std::function<void(ViewManager*, engine::testing::Driver&)> leave;
    };
    const Case cases[] = {
        {"switch", false, [](ViewManager* v, engine::testing::Driver&) { v->switchView(VIEW_LAUNCH); }},
        {"popup over it", false, [](ViewManager* v, engine::testing::Driver&) { v->showPopupView(POPUP_PROMO); }},
        {"popup closed", true, [](ViewManager* v, engine::testing::Driver&) { v->closePopupView(POPUP_PROMO); }},
        {"back on the popup", true, [](ViewManager*, engine::testing::Driver& d) { d.back(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        views->switchView(VIEW_LEVEL);
        if (c.onPopup) views->showPopupView(POPUP_PROMO);
        driver().step();
        journal.entries.clear();
        popupJournal.entries.clear();
        CustomMenuItemSprite* button = c.onPopup ? popup->button : screen->button;
        ASSERT_TRUE(driver().tapNode(button));
        driver().advance(0.1);
        EXPECT_TRUE(button->isTapPending());
        c.leave(views, driver());
        driver().advance(0.5);
        EXPECT_EQ(journal.entries, std::vector<std::string>{});
        EXPECT_EQ(popupJournal.entries, std::vector<std::string>{});
        EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
        if (views->GetCurrentPopup()) views->closePopupView(POPUP_PROMO);
    }
    // Left alone, the same tap runs after its bounce.
    views->switchView(VIEW_LEVEL);
    driver().step();
    journal.entries.clear();
    ASSERT_TRUE(driver().tapNode(screen->button));
    driver().advance(0.3);
    EXPECT_EQ(journal.entries, std::vector<std::string>{"tapped"});
}

// The held touch ends as cancelled at the switch, and its end after that reaches no one; what the screen armed
// while shown stops, what it armed in init goes on; a view that keeps its tasks lets them run out.
TEST_F(Leaving, LeavingCancelsTouchesAndStopsWhatTheViewArmedWhileShown) {
    for (ProbeScreen* view : {screen, keeping}) {
        SCOPED_TRACE(view == keeping ? "keeps its tasks" : "stops its tasks");
        views->switchView(view == screen ? VIEW_LEVEL : VIEW_SUBLEVEL);
        driver().step();
        journal.entries.clear();
        const engine::Vec2 at = view->area->convertToWorldSpace(engine::Vec2(0, 0));
        driver().touchBegin(kAreaTouch, at);
        views->switchView(VIEW_LAUNCH);
        EXPECT_EQ(journal.entries, std::vector<std::string>{"touch cancelled"});
        driver().touchEnd(kAreaTouch, at);
        const int ticks = view->ticks;
        driver().advance(1.5);
        EXPECT_GT(view->ticks, ticks + 10);
        if (view == keeping)
            EXPECT_EQ(journal.entries, (std::vector<std::string>{"touch cancelled", "timer", "action"}));
        else
            EXPECT_EQ(journal.entries, std::vector<std::string>{"touch cancelled"});
    }
    // Shown again, it arms its tasks anew and they run.
    journal.entries.clear();
    views->switchView(VIEW_LEVEL);
    driver().advance(1.5);
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"timer", "action"}));
}

// A popup put aside under a newer one loses its touches and pending taps. Under one that draws above it, it
// stays on screen and its tasks go on; under one that draws below it, it is hidden and left. Either way it acts
// again once the newer one closes.
TEST_F(Leaving, APopupCoveredByAnotherEndsItsTouchesAndActsAgainWhenUncovered) {
    struct Case {
        _viewtypes cover;
        bool shownMeanwhile;
        std::vector<std::string> seen;
    };
    const Case cases[] = {
        {POPUP_INVITE_USER, true, {"touch cancelled", "timer", "action"}},
        {POPUP_MESSAGE, false, {"touch cancelled"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cover);
        views->showPopupView(POPUP_PROMO);
        driver().step();
        popupJournal.entries.clear();
        driver().touchBegin(kAreaTouch, popup->area->convertToWorldSpace(engine::Vec2(0, 0)));
        ASSERT_TRUE(driver().tapNode(popup->button));
        ASSERT_TRUE(views->showPopupView(c.cover));
        EXPECT_EQ(popup->isVisible(), c.shownMeanwhile);
        EXPECT_FALSE(popup->button->isTapPending());
        EXPECT_FALSE(views->IsActingView(popup->button));
        EXPECT_FALSE(views->IsActingView(screen->button));  // the screen beneath a popup does not act
        driver().advance(1.5);
        EXPECT_EQ(popupJournal.entries, c.seen);
        driver().back();
        EXPECT_EQ(views->GetCurrentPopup(), popup);
        EXPECT_TRUE(popup->isVisible());
        EXPECT_TRUE(views->IsActingView(popup->button));
        driver().back();
        EXPECT_EQ(views->GetCurrentPopup(), nullptr);
        driver().touchEnd(kAreaTouch, engine::Vec2(0, 0));
    }
}

}  // namespace
