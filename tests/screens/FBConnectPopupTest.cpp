// The Facebook-connect popup on the headless driver: "Connect" with and without a connection, other touch
// phases, and the surfacing schedule's table.
#include <gtest/gtest.h>

#include "core/GlobalSettingManager.h"
#include "core/MessagePopupView.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "screens/FBConnectPopupView.h"
#include "tests/screens/MenuTestSupport.h"
#include "tests/support/ParamNames.h"

namespace {

// Drives the Facebook-connect popup by taps and by direct calls to its handler, and checks the
// schedule that decides when it is offered. The tap tests follow the result through events, the
// current view and the stored login type. The schedule tests write a stage and a count to the
// store, run FBConnectManager's Initialize and read the row back.
class FBConnectPopupTest : public menutest::MenuTest {
protected:
    FBConnectPopupView* popup() { return static_cast<FBConnectPopupView*>(views()->GetView(POPUP_FB_CONNECT)); }
    // The 0.3 seconds let the popup finish opening before a tap. A failed ASSERT in here leaves
    // only this helper, and the calling test goes on.
    void open() {
        ASSERT_TRUE(views()->showPopupView(POPUP_FB_CONNECT));
        driver().advance(0.3);
    }
};

TEST_F(FBConnectPopupTest, ConnectWithAConnectionLogsInAndEndsOnTheMenuUnderThePopup) {
    setConnection(true);
    standIn(VIEW_QUEST, "quests");
    // Starts from the quests page, so that ending on VIEW_LAUNCH proves that the login changed the
    // view.
    views()->switchView(VIEW_QUEST);
    open();
    // The counters are made before the tap because they have to be listening when the events fire.
    gametest::EventCounter<EventShowWait> waits;
    gametest::EventCounter<EventLoginSuccess> logins;
    ASSERT_TRUE(driver().tapNode(popup()->getConnectButton()));
    EXPECT_EQ(waits.count, 1);
    EXPECT_EQ(logins.count, 1);
    EXPECT_EQ(current(), VIEW_LAUNCH);
    EXPECT_FALSE(views()->GetView(POPUP_WAIT)->isVisible());
    EXPECT_TRUE(popup()->isVisible());
    EXPECT_EQ(store()->getLoginType(), LOGIN_GUEST);
    EXPECT_FALSE(GlobalSettingManager::getInstance()->GetFBLogin());  // cleared when the login completed
    EXPECT_FALSE(driver().audio().callsOf("playEffect").empty());
}

TEST_F(FBConnectPopupTest, ConnectOfflineShowsTheNoInternetMessageWithItsCloseButton) {
    setConnection(false);
    open();
    gametest::EventCounter<EventLoginSuccess> logins;
    ASSERT_TRUE(driver().tapNode(popup()->getConnectButton()));
    auto* message = static_cast<MessagePopupView*>(views()->GetView(POPUP_MESSAGE));
    EXPECT_EQ(views()->GetCurrentPopup(), message);
    EXPECT_EQ(message->getTitle(), "Internet Connection");
    EXPECT_EQ(message->getMessage(), "No internet connection detected, please connect to internet and try again!");
    EXPECT_TRUE(message->getCloseButton()->isVisible());
    // Offline, the tap must not start a login: no success event, no Facebook flag, and the connect
    // popup stays up for another try.
    EXPECT_EQ(logins.count, 0);
    EXPECT_FALSE(GlobalSettingManager::getInstance()->GetFBLogin());
    EXPECT_TRUE(popup()->isVisible());
}

TEST_F(FBConnectPopupTest, OnlyTheEndOfATouchConnects) {
    setConnection(true);
    open();
    gametest::EventCounter<EventShowWait> waits;
    // Calls the handler directly, since a tap through the driver would also deliver the end of the
    // touch.
    for (auto phase : {engine::ui::Widget::TouchEventType::BEGAN, engine::ui::Widget::TouchEventType::MOVED,
                       engine::ui::Widget::TouchEventType::CANCELED})
        popup()->OnFBConnect(popup()->getConnectButton(), phase);
    EXPECT_EQ(waits.count, 0);
    EXPECT_TRUE(driver().audio().callsOf("playEffect").empty());
}

// One row of the schedule: the stored stage and count, whether the popup opens, and the stage and
// count stored afterwards.
struct ScheduleCase {
    int stage, count;
    bool opens;
    int newStage, newCount;
};

// gtest finds this by argument lookup and prints the row in words. Without it a failure would show
// the raw bytes of the struct.
void PrintTo(const ScheduleCase& c, std::ostream* out) { *out << "stage " << c.stage << " count " << c.count; }

class FBConnectSchedule : public FBConnectPopupTest, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(FBConnectSchedule, OffersThePopupWhenTheCountReachesOne) {
    const ScheduleCase& c = GetParam();
    // The row must be in the store before Initialize, which works from it.
    ASSERT_TRUE(store()->setSurfaceData(SURFACE_DIALOG_FB_CONNECT, c.stage, c.count));
    FBConnectManager::getInstance()->Initialize();
    EXPECT_EQ(views()->GetCurrentPopup() == popup(), c.opens);
    int stage = 0, count = 0;
    ASSERT_TRUE(store()->getSurfaceData(SURFACE_DIALOG_FB_CONNECT, stage, count));
    EXPECT_EQ(stage, c.newStage);
    EXPECT_EQ(count, c.newCount);
}

// A count above 1 drops by one and opens nothing: stage 1 with 3 becomes 1 with 2. A count of 1
// opens the popup and sets the next wait: stage 1 goes to stage 2 with 2, stage 2 to stage 3 with
// 3, and stage 3 repeats with 3. Stages 0 and 4 lie outside the schedule and stay as they are.
INSTANTIATE_TEST_SUITE_P(Stages, FBConnectSchedule,
                         ::testing::Values(ScheduleCase{1, 1, true, 2, 2}, ScheduleCase{1, 3, false, 1, 2},
                                           ScheduleCase{2, 1, true, 3, 3}, ScheduleCase{2, 2, false, 2, 1},
                                           ScheduleCase{3, 1, true, 3, 3}, ScheduleCase{3, 5, false, 3, 4},
                                           ScheduleCase{0, 4, false, 0, 4}, ScheduleCase{4, 1, false, 4, 1}),
                         paramnames::Printed());

TEST_F(FBConnectPopupTest, TheScheduleWaitsInAFacebookRun) {
    // With stage 1 and count 1 the popup would open in a guest run, so only the login type set
    // below can hold it back.
    ASSERT_TRUE(store()->setSurfaceData(SURFACE_DIALOG_FB_CONNECT, 1, 1));
    GlobalSettingManager::getInstance()->SetLoginType(LOGIN_FACEBOOK);
    FBConnectManager::getInstance()->Initialize();
    EXPECT_EQ(views()->GetCurrentPopup(), nullptr);
    int stage = 0, count = 0;
    ASSERT_TRUE(store()->getSurfaceData(SURFACE_DIALOG_FB_CONNECT, stage, count));
    // The count does not run down either, so the schedule stands where it was.
    EXPECT_EQ(stage, 1);
    EXPECT_EQ(count, 1);
}

}  // namespace
