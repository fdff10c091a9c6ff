// Run-time state: day counts, scale factors, the month picture, toasts; and the app's background and foreground.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "core/BaseView.h"
#include "core/GlobalSettingManager.h"
#include "engine/audio/RecordingAudio.h"
#include "core/ToastMessageView.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "tests/core/GameTestSupport.h"

namespace {

// Midday local time of a date, in epoch seconds, in the process's zone.
int64_t localNoon(int day, int month, int year) {
    engine::LocalTime local{};
    local.year = year;
    local.month = month;
    local.day = day;
    local.hour = 12;
    local.isDst = -1;
    return engine::clock().fromLocal(local);
}

class ZoneGuard {
public:
    explicit ZoneGuard(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    ~ZoneGuard() {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

TEST(DayCounts, WholeCalendarDaysToToday) {
    engine::ManualClock clock;
    engine::setClock(&clock);
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    struct Case {
        const char* zone;
        int fromDay, fromMonth, fromYear;
        int todayDay, todayMonth, todayYear;
        int expected;
    };
    const Case cases[] = {
        {"UTC", 10, 3, 2026, 10, 3, 2026, 0},                // the same day
        {"UTC", 9, 3, 2026, 10, 3, 2026, 1},                 // yesterday
        {"UTC", 11, 3, 2026, 10, 3, 2026, 0},                // the future
        {"UTC", 25, 2, 2026, 10, 3, 2026, 13},               // across a month end
        {"UTC", 31, 12, 2025, 1, 1, 2026, 1},                // across a year end
        // Across the spring change the day from 7 to 9 March has only 47 hours, and across the autumn change
        // 25 hours per day: still whole calendar days.
        {"America/New_York", 7, 3, 2026, 9, 3, 2026, 2},
        {"America/New_York", 31, 10, 2026, 2, 11, 2026, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.fromDay) + "." + std::to_string(c.fromMonth));
        ZoneGuard zone(c.zone);
        clock.set(localNoon(c.todayDay, c.todayMonth, c.todayYear));
        int day = c.fromDay, month = c.fromMonth, year = c.fromYear;
        EXPECT_EQ(settings->GetDaysPastDate(day, month, year), c.expected);
        EXPECT_EQ(day, c.fromDay);  // only read
    }
    // Just after midnight still counts the calendar day.
    ZoneGuard zone("America/New_York");
    clock.set(localNoon(9, 3, 2026) - 12 * 3600 + 60);
    int day = 8, month = 3, year = 2026;
    EXPECT_EQ(settings->GetDaysPastDate(day, month, year), 1);
    engine::setClock(nullptr);
    GlobalSettingManager::destroyInstance();
}

TEST(DayCounts, DatePostXDaysCountsCalendarDaysAcrossDaylightSaving) {
    engine::ManualClock clock;
    engine::setClock(&clock);
    ZoneGuard zone("America/New_York");
    auto at = [](int day, int month, int hour, int minute) {
        engine::LocalTime local{};
        local.year = 2026;
        local.month = month;
        local.day = day;
        local.hour = hour;
        local.minute = minute;
        local.isDst = -1;
        return engine::clock().fromLocal(local);
    };
    struct Case {
        int64_t now;
        int days;
        const char *today, *later;
    };
    // 86400 s after 23:30 on 7 March (a 23-hour day follows) is already 9 March; after 00:30 on 1 November
    // (a 25-hour day) it is still 1 November.
    const Case cases[] = {
        {at(7, 3, 23, 30), 1, "2026-03-07", "2026-03-08"},
        {at(1, 11, 0, 30), 1, "2026-11-01", "2026-11-02"},
        {at(7, 3, 23, 30), 1151, "2026-03-07", "2029-05-01"},
    };
    for (const Case& c : cases) {
        clock.set(c.now);
        std::string today, later;
        GlobalSettingManager::getInstance()->GetDatePostXDays(c.days, today, later);
        EXPECT_EQ(today, c.today);
        EXPECT_EQ(later, c.later);
    }
    engine::setClock(nullptr);
    GlobalSettingManager::destroyInstance();
}

TEST(RunState, ScaleFactorsByLayoutClassAndUntouchedWithoutOne) {
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    float x = 7, y = 8;
    settings->GetBGScaleRes(x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    settings->SetSSDRes();
    settings->GetBGScaleRes(x, y);
    EXPECT_FLOAT_EQ(x, 2.38f);
    EXPECT_FLOAT_EQ(y, 2.38f);
    settings->GetBadgeViewScaleRes(x, y);
    EXPECT_FLOAT_EQ(y, 1.2f);
    GlobalSettingManager::destroyInstance();
}

TEST(RunState, MonthPictureAndToastBeforeRegistration) {
    engine::ManualClock clock;
    engine::setClock(&clock);
    clock.set(localNoon(14, 2, 2026));
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    EXPECT_EQ(settings->GetBackgroundImageForView(), "BG302.jpg");
    int unused = 0;
    EXPECT_EQ(settings->getCurrentSublevelBGImage(unused), "BG302.jpg");
    clock.set(localNoon(1, 12, 2026));
    EXPECT_EQ(settings->GetBackgroundImageForView(), "BG198.jpg");
    settings->ShowToastMessage("Title", "Message");  // nothing registered yet: no effect, no failure
    settings->EnableToastMessage(false);
    engine::setClock(nullptr);
    GlobalSettingManager::destroyInstance();
}

class LifecycleTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(launch());
        ASSERT_TRUE(finishLoading());
    }
};

TEST_F(LifecycleTest, ToastsShowOneNoticePerTwoTicks) {
    auto* toast = static_cast<ToastMessageView*>(GlobalSettingManager::getInstance()->GetSpriteToastMessage());
    ASSERT_NE(toast, nullptr);
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    settings->ShowToastMessage("", "dropped");
    settings->ShowToastMessage("A", "first");
    settings->ShowToastMessage("B", "second");
    settings->ShowToastMessage("C", "third");
    std::vector<std::string> shown;
    for (int tick = 1; tick <= 6; ++tick) {
        driver().advance(2.5);
        shown.push_back(toast->isVisible() ? toast->getTitleText() : "-");
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"A", "-", "B", "-", "C", "-"}));
}

TEST_F(LifecycleTest, BackgroundStopsTheLoopAndPausesAudio) {
    engine::Director* director = engine::Director::getInstance();
    driver().enterBackground();
    EXPECT_FALSE(director->isAnimating());
    EXPECT_FALSE(driver().audio().callsOf("pauseBackgroundMusic").empty());
    EXPECT_FALSE(driver().audio().callsOf("stopAllEffects").empty());
    driver().enterForeground();
    EXPECT_TRUE(director->isAnimating());
    EXPECT_FALSE(driver().audio().callsOf("resumeBackgroundMusic").empty());
    EXPECT_FALSE(driver().audio().callsOf("resumeAllEffects").empty());
}

// A guest returning from the background sees the wait popup for one frame while the day's tasks run.
TEST_F(LifecycleTest, ReturningGuestGetsTheWaitPopupForOneFrame) {
    ViewManager* views = ViewManager::GetInstance();
    driver().enterBackground();
    driver().enterForeground();
    EXPECT_EQ(views->GetCurrentPopup(), views->GetView(POPUP_WAIT));
    EXPECT_TRUE(views->GetView(POPUP_WAIT)->isVisible());
    driver().step();
    EXPECT_EQ(views->GetCurrentPopup(), nullptr);
    EXPECT_FALSE(views->GetView(POPUP_WAIT)->isVisible());
}

// While an ad or a Facebook login is in progress the return does not re-enter the game; the ad mark is gone
// afterwards, so the next return behaves normally.
TEST_F(LifecycleTest, NoReentryWhileAnAdOrAFacebookLoginRuns) {
    ViewManager* views = ViewManager::GetInstance();
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    settings->SetIsAdPlayed(true);
    driver().enterBackground();
    driver().enterForeground();
    EXPECT_EQ(views->GetCurrentPopup(), nullptr);
    EXPECT_FALSE(settings->GetIsAdPlayed());
    settings->SetFBLogin(true);
    driver().enterBackground();
    driver().enterForeground();
    EXPECT_EQ(views->GetCurrentPopup(), nullptr);
    settings->SetFBLogin(false);
    driver().enterBackground();
    driver().enterForeground();
    EXPECT_EQ(views->GetCurrentPopup(), views->GetView(POPUP_WAIT));
}

TEST_F(LifecycleTest, ReturningWithNoLoginChosenShowsTheFirstLaunchScreen) {
    storeLoginType(LOGIN_NONE);
    driver().enterBackground();
    driver().enterForeground();
    EXPECT_EQ(ViewManager::GetInstance()->GetCurrentViewType(), VIEW_FTUE_LAUNCH);
}

}  // namespace
