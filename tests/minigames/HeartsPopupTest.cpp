// The heart of an ended period and the hearts popup's countdown, on a controllable clock.
#include <gtest/gtest.h>

#include "core/GlobalSettingManager.h"
#include "core/ToastMessageView.h"
#include "core/ViewManager.h"
#include "engine/scene/Label.h"
#include "minigames/BuyHeartsPopupView.h"
#include "minigames/FreeHeartManager.h"
#include "tests/minigames/MiniGameSupport.h"

namespace {

using minigametest::EconomyEvents;

// Follows a three-hour heart period, in seconds, through its end, the grant and the popup's
// countdown. Most tests set the balance, start a period in the past with runTimerFrom, open the
// popup and let the driver run past the end. They then compare the balance, the manager's timer
// and the popup's ticker, which must agree: below three hearts a new period begins and the ticker
// goes on, at three both stop.
constexpr int64_t kPeriod = 10800;

class HeartsPopup : public minigametest::MiniGameTest {
protected:
    BuyHeartsPopupView* popup() {
        return static_cast<BuyHeartsPopupView*>(ViewManager::GetInstance()->GetView(POPUP_BUY_HEARTS));
    }
    std::string countdown() { return driver().textOf(popup()->getCountdown()); }
    // A running period that started `ago` seconds before now.
    void runTimerFrom(int64_t ago) {
        setProperty(1, 4, "0");
        FreeHeartManager* hearts = FreeHeartManager::getInstance();
        // The manager takes the current time as the period's start, so the clock goes back, the
        // timer is started, and the clock returns. With `ago` = 10795 the period has 5 s left. The
        // timer must be stopped beforehand, as a running one keeps its old start.
        driver().manualClock()->advance(static_cast<double>(-ago));
        hearts->StartHeartForTimerClocking();
        driver().manualClock()->advance(static_cast<double>(ago));
        ASSERT_EQ(hearts->getCurrentHeartTimer(), now() - ago);
    }
};

// FormatRemaining is static, so this needs no started game. 10799 is 2 * 3600 + 59 * 60 + 59,
// which reads 02:59:59.
TEST(HeartsCountdown, RemainingTimeReadsAsHoursMinutesSeconds) {
    const std::pair<int64_t, const char*> cases[] = {
        {10799, "02:59:59"}, {10800, "03:00:00"}, {3600, "01:00:00"}, {61, "00:01:01"}, {5, "00:00:05"}, {0, "00:00:00"}};
    for (const auto& c : cases) EXPECT_EQ(BuyHeartsPopupView::FormatRemaining(c.first), c.second) << c.first;
}

TEST_F(HeartsPopup, AnEndedPeriodGivesOneHeartBelowTheCap) {
    struct Case {
        int hearts, after;
        bool running;
    };
    // Reaching the cap stops the timer, and a balance already at or above it gets nothing: 5
    // hearts stay 5 and are not cut to 3. Unlike the catch-up at start-up, the stored text becomes
    // "0" here even without a grant.
    for (Case c : {Case{0, 1, true}, Case{1, 2, true}, Case{2, 3, false}, Case{3, 3, false}, Case{5, 5, false}}) {
        SCOPED_TRACE(c.hearts);
        start(gametest::kNoon);
        setHearts(c.hearts);
        runTimerFrom(kPeriod);
        // Created after the balance is set, so that it records only what the grant itself fires.
        EconomyEvents events;
        FreeHeartManager::getInstance()->GrantHeartForTimerClocked();
        EXPECT_EQ(wheels(), c.after);
        int64_t timer = FreeHeartManager::getInstance()->getCurrentHeartTimer();
        EXPECT_EQ(timer, c.running ? now() : 0);
        EXPECT_EQ(property(1, 4), c.running ? std::to_string(now()) : "0");
        const bool granted = c.after > c.hearts;
        EXPECT_EQ(events.seen, granted ? std::vector<std::string>{"Heart Reward|1 Hearts have been credited"}
                                       : std::vector<std::string>{});
        endRun();
    }
}

TEST_F(HeartsPopup, TheTimerStartsOnlyWhenStopped) {
    start(gametest::kNoon);
    FreeHeartManager* hearts = FreeHeartManager::getInstance();
    ASSERT_EQ(hearts->getCurrentHeartTimer(), 0);
    hearts->StartHeartForTimerClocking();
    const int64_t first = now();
    EXPECT_EQ(hearts->getCurrentHeartTimer(), first);
    // The clock must move between the two calls; otherwise a wrongly restarted timer would have
    // the same start and go unnoticed.
    driver().manualClock()->advance(100);
    hearts->StartHeartForTimerClocking();
    EXPECT_EQ(hearts->getCurrentHeartTimer(), first);
    EXPECT_EQ(property(1, 4), std::to_string(first));
}

TEST_F(HeartsPopup, TheCountdownGivesTheHeartAtZeroAndStartsAgain) {
    start(gametest::kNoon);
    setHearts(0);
    runTimerFrom(kPeriod - 5);
    ASSERT_TRUE(ViewManager::GetInstance()->showPopupView(POPUP_BUY_HEARTS));
    EXPECT_EQ(countdown(), "00:00:05");
    EXPECT_TRUE(popup()->isTicking());
    // The 5 s left run out with a little slack for the frame that grants the heart. One second
    // later the new period shows 10799 s.
    driver().advance(5.05);
    EXPECT_EQ(wheels(), 1);
    // The toast names the heart; the next tick shows the new period.
    auto* toast = static_cast<ToastMessageView*>(GlobalSettingManager::getInstance()->GetSpriteToastMessage());
    ASSERT_NE(toast, nullptr);
    driver().advance(1.0);
    EXPECT_EQ(countdown(), "02:59:59");
    bool shown = false;
    // Steps frame by frame, at most 400 times, until the toast is showing with both texts at once,
    // so the test does not depend on the exact frame it appears.
    for (int n = 0; n < 400 && !shown; ++n, driver().step())
        shown = toast->isShowing() && toast->getTitleText() == "Heart Reward" &&
                toast->getMessageText() == "1 Hearts have been credited";
    EXPECT_TRUE(shown);
}

TEST_F(HeartsPopup, TheLastHeartOfTheCapStopsTheTicker) {
    start(gametest::kNoon);
    setHearts(2);
    runTimerFrom(kPeriod - 2);
    ASSERT_TRUE(ViewManager::GetInstance()->showPopupView(POPUP_BUY_HEARTS));
    // The period ends after 2 s, and the extra second would reveal a ticker that went on after the
    // third heart.
    driver().advance(3.0);
    EXPECT_EQ(wheels(), 3);
    EXPECT_FALSE(popup()->isTicking());
    EXPECT_EQ(countdown(), "00:00:00");
    EXPECT_EQ(FreeHeartManager::getInstance()->getCurrentHeartTimer(), 0);
}

TEST_F(HeartsPopup, OpenedWithTheTimerStoppedItShowsZeroAndDoesNotTick) {
    start(gametest::kNoon);
    ASSERT_TRUE(ViewManager::GetInstance()->showPopupView(POPUP_BUY_HEARTS));
    driver().advance(3.0);
    EXPECT_EQ(countdown(), "00:00:00");
    EXPECT_FALSE(popup()->isTicking());
}

TEST_F(HeartsPopup, OpenedAfterThePeriodEndedAtTheCapItShowsZero) {
    start(gametest::kNoon);
    setHearts(2);
    // The period ended 60 s ago and nothing has granted its heart yet. No time is advanced after
    // opening, so it is the opening that must grant it.
    runTimerFrom(kPeriod + 60);
    ASSERT_TRUE(ViewManager::GetInstance()->showPopupView(POPUP_BUY_HEARTS));
    EXPECT_EQ(wheels(), 3);
    EXPECT_EQ(countdown(), "00:00:00");
    EXPECT_FALSE(popup()->isTicking());
}

TEST_F(HeartsPopup, TheTickerGoesOnWhileThePopupIsHidden) {
    start(gametest::kNoon);
    setHearts(0);
    runTimerFrom(kPeriod - 10);
    ASSERT_TRUE(ViewManager::GetInstance()->showPopupView(POPUP_BUY_HEARTS));
    ASSERT_TRUE(ViewManager::GetInstance()->closePopupView(POPUP_BUY_HEARTS));
    // 10 s were left when the popup closed, so the heart falls due while it is hidden. One heart
    // is below the cap, so ticking continues.
    driver().advance(11.0);
    EXPECT_EQ(wheels(), 1);
    EXPECT_TRUE(popup()->isTicking());
}

TEST_F(HeartsPopup, ATimerRunningAtLoadStartsTheTickerTwoSecondsLater) {
    start(gametest::kNoon);
    setHearts(0);
    // One hour of three is used up at the restart, leaving just under two hours once the ticker
    // runs.
    setProperty(1, 4, std::to_string(gametest::kNoon + gametest::kDay - 3600));
    restart(gametest::kNoon + gametest::kDay);
    ASSERT_NE(FreeHeartManager::getInstance()->getCurrentHeartTimer(), 0);
    // Loading ended within the popup's first two seconds; the decision comes once they are over.
    driver().advance(2.1);
    EXPECT_TRUE(popup()->isTicking());
    EXPECT_FALSE(popup()->isVisible());
    // Only the hours are compared, because the seconds depend on how long loading took.
    EXPECT_EQ(countdown().substr(0, 3), "01:");
}

}  // namespace
