// Every screen and popup of the game, every standard button on it: tapped, then its view left (Back, or a
// switch) inside the button's 0.2 s delay. Afterwards the tap must have no effect at all: nothing is stored, no
// balance changes, and no screen or popup changes.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/BasePopupView.h"
#include "core/CustomMenuItemSprite.h"
#include "core/Events.h"
#include "core/ViewManager.h"
#include "data/EconomyManager.h"
#include "data/LocalDBManager.h"
#include "engine/base/Director.h"
#include "tests/core/uikit/UikitTestSupport.h"

namespace {

struct ViewCase {
    _viewtypes type;
    bool popup;
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.type; }

// The screens and popups of the game (the wait popup has no button; the loading screen is gone after loading).
const ViewCase kViews[] = {
    {VIEW_FTUE_LAUNCH, false}, {VIEW_LAUNCH, false},        {VIEW_LEVEL, false},
    {VIEW_BADGE, false},       {VIEW_SUBLEVEL, false},      {VIEW_GAME, false},
    {VIEW_QUEST, false},       {VIEW_GUESS_WORD, false},    {VIEW_GUESS_BIRD, false},
    {POPUP_RATING, true},      {POPUP_NOTIFICATION, true},  {POPUP_ATT, true},
    {POPUP_BOOK, true},        {POPUP_BONUS_WORDS, true},   {POPUP_NOTIFY_BOOK, true},
    {POPUP_BADGES, true},      {POPUP_SETTINGS, true},      {POPUP_FB_CONNECT, true},
    {POPUP_OPT_OUT, true},     {POPUP_INVITE_USER, true},   {POPUP_EARN_COINS, true},
    {POPUP_BUY_HEARTS, true},  {POPUP_DAILY_REWARD, true},  {POPUP_CLAIM_REWARD, true},
    {POPUP_PROMO, true},       {POPUP_MESSAGE, true},       {POPUP_CONSENT, true},
};

class EveryView : public uikittest::LoadedGameTest, public ::testing::WithParamInterface<ViewCase> {
protected:
    void SetUp() override {
        LoadedGameTest::SetUp();
        if (HasFatalFailure()) return;
        // The first sublevel counts as started, so that the level map (where leaving the game screen leads)
        // plays no unlock of its own, which would go on after Back and enter a puzzle by itself.
        ASSERT_TRUE(LocalDBManager::getInstance()->setSublevelStartedStatus(1, 1));
    }
    ViewManager* views() const { return ViewManager::GetInstance(); }

    // Shows the view as the game does: the game screen by entering a puzzle, a popup over the main menu (the
    // message popup as the exit question, with its Yes and No).
    void showView() {
        const ViewCase& c = GetParam();
        // Hearts for a mini-game round each time, so that every showing offers the same buttons.
        ASSERT_TRUE(LocalDBManager::getInstance()->setUserWheels(3));
        ASSERT_TRUE(EconomyManager::getInstance()->LoadData());
        while (BaseView* popup = views()->GetCurrentPopup())
            views()->closePopupView(static_cast<_viewtypes>(popup->getPopupviewType()));
        if (c.type == VIEW_GAME) {
            EventSublevelChanged enter(1, 2);
            EventManager::FireEvent(enter);
        } else if (!c.popup) {
            views()->switchView(c.type);
        } else {
            views()->switchView(VIEW_LAUNCH);
            if (c.type == POPUP_MESSAGE)
                driver().back();
            else
                views()->showPopupView(c.type);
        }
        driver().advance(1.0);  // pop-ins and entrance animations are over
    }

    // Back where Back leaves the view; a switch to another screen where Back stays (or asks to exit).
    void leaveView() {
        const ViewCase& c = GetParam();
        if (c.popup) {
            auto* popup = static_cast<PopupViewBase*>(views()->GetView(c.type));
            if (popup->getCanClosePopup())
                driver().back();
            else
                views()->closePopupView(c.type);
            return;
        }
        switch (c.type) {
            case VIEW_LEVEL:
            case VIEW_BADGE:
            case VIEW_SUBLEVEL:
            case VIEW_GAME:
                driver().back();
                break;
            default:
                views()->switchView(VIEW_LEVEL);
                break;
        }
    }

    // The standard buttons of the view that lie on the window, in tree order.
    std::vector<CustomMenuItemSprite*> buttons() {
        std::vector<CustomMenuItemSprite*> found;
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        std::function<void(engine::Node*)> walk = [&](engine::Node* node) {
            if (!node->isVisible()) return;
            if (auto* item = dynamic_cast<CustomMenuItemSprite*>(node)) {
                const engine::Size size = item->getContentSize();
                const engine::Vec2 centre = item->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
                if (item->isEnabled() && centre.x >= 0 && centre.y >= 0 && centre.x <= window.width &&
                    centre.y <= window.height)
                    found.push_back(item);
            }
            for (engine::Node* child : node->getChildren()) walk(child);
        };
        walk(views()->GetView(GetParam().type));
        return found;
    }

    std::string storeBytes() const {
        std::ifstream file(writableDir() + "CDB.db", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::vector<int> balances() const {
        _UserDetails d;
        EXPECT_TRUE(LocalDBManager::getInstance()->getUserDetails(d));
        return {d.Coins, d.Hints, d.Arrows, d.Bombs, d.Rockets, d.Wheels, d.BookViews, d.Points};
    }
    struct Where {
        _viewtypes view;
        BaseView* popup;
        bool popupShown;
        bool operator==(const Where& o) const {
            return view == o.view && popup == o.popup && popupShown == o.popupShown;
        }
    };
    Where where() const {
        BaseView* popup = views()->GetCurrentPopup();
        return {views()->GetCurrentViewType(), popup, popup && popup->isVisible()};
    }
};

TEST_P(EveryView, ATapWhoseViewIsLeftWithinItsDelayDoesNothing) {
    int tapped = 0;
    // Button by button, each on a fresh showing (a mini-game's round may offer one button more or less).
    for (std::size_t i = 0;; ++i) {
        SCOPED_TRACE("button " + std::to_string(i));
        ASSERT_NO_FATAL_FAILURE(showView());
        std::vector<CustomMenuItemSprite*> now = buttons();
        if (i >= now.size()) break;
        CustomMenuItemSprite* button = now[i];
        const std::vector<int> balancesBefore = balances();
        if (!driver().tapNode(button) || !button->isTapPending()) continue;  // covered by another button
        ++tapped;
        driver().advance(0.1);
        leaveView();
        const Where left = where();
        const std::string stored = storeBytes();
        driver().advance(2.0);
        EXPECT_TRUE(where() == left);
        EXPECT_TRUE(storeBytes() == stored) << "the store changed after the view was left";
        EXPECT_EQ(balances(), balancesBefore);
    }
    // Every view but the wait popup has buttons that a player reaches.
    EXPECT_GT(tapped, 0);
}

INSTANTIATE_TEST_SUITE_P(Views, EveryView, ::testing::ValuesIn(kViews),
                         [](const ::testing::TestParamInfo<ViewCase>& info) {
                             return std::to_string(int(info.param.type));
                         });

}  // namespace
