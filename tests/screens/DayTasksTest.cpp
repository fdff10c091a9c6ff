// A returning guest's day's tasks run in their frame after the wait popup: the daily reward, the daily puzzle,
// then the player's stored commands; the completed login takes up the stored commands too.
#include <gtest/gtest.h>

#include "core/Events.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "play/DailyPuzzleManager.h"
#include "server/ServerCommands.h"
#include "tests/core/ManagerTestSupport.h"

namespace {

using gametest::kDay;
using gametest::kNoon;

// Notes how far the day's tasks had come when the wait popup is told to close.
struct HideProbe {
    HideProbe() { EventManager::RegisterForEvent(this, &HideProbe::onHide); }
    ~HideProbe() { EventManager::UnRegisterForEvent(this, &HideProbe::onHide); }
    void onHide(EventHideWait*) {
        ++hides;
        puzzleKey = DailyPuzzleManager::getInstance()->GetDateKey();
        commands = UserCommandsManager::getInstance()->GetQueuedCommands().size();
    }
    int hides = 0;
    std::string puzzleKey;
    size_t commands = 0;
};

class DayTasksTest : public gametest::ManagerTest {};

TEST_F(DayTasksTest, ReturningGuestRunsRewardThenPuzzleThenCommandsBeforeTheWaitCloses) {
    start(kNoon);
    EXPECT_EQ(DailyPuzzleManager::getInstance()->GetDateKey(), "10_03_2026");
    addUserCommand(701, 4, 50);
    // The daily-reward popup notes what the later day's tasks had done when it opened.
    std::string puzzleKeyAtOpen;
    size_t commandsAtOpen = 0;
    auto* popup = new gametest::ProbePopup([&] {
        puzzleKeyAtOpen = DailyPuzzleManager::getInstance()->GetDateKey();
        commandsAtOpen = UserCommandsManager::getInstance()->GetQueuedCommands().size();
    });
    ASSERT_TRUE(popup->init());
    ViewManager* views = ViewManager::GetInstance();
    views->RegisterView(POPUP_DAILY_REWARD, popup);
    HideProbe hide;

    driver().enterBackground();
    setClock(kNoon + kDay);  // back the next day: day 1 of the reward schedule
    driver().enterForeground();
    EXPECT_EQ(views->GetCurrentPopup(), views->GetView(POPUP_WAIT));
    EXPECT_EQ(popup->opened, 0);  // the tasks wait for the next frame
    driver().step();

    EXPECT_EQ(popup->opened, 1);
    EXPECT_EQ(puzzleKeyAtOpen, "10_03_2026");
    EXPECT_EQ(commandsAtOpen, 0u);
    EXPECT_EQ(hide.hides, 1);
    EXPECT_EQ(hide.puzzleKey, "11_03_2026");
    EXPECT_EQ(hide.commands, 1u);
    // The queued credit runs with the command queue and is not taken up again by a later return.
    int before = coins();
    runQueue();
    EXPECT_EQ(coins(), before + 50);
    driver().enterBackground();
    driver().enterForeground();
    driver().step();
    runQueue();
    EXPECT_EQ(coins(), before + 50);
}

TEST_F(DayTasksTest, TheCompletedLoginTakesUpTheStoredCommands) {
    start(kNoon);
    EXPECT_TRUE(UserCommandsManager::getInstance()->GetQueuedCommands().empty());
    addUserCommand(801, 3, 0);
    restart(kNoon + 3600);
    // The guest login of the later start queued the pending command; running it switches the ads off.
    ASSERT_EQ(UserCommandsManager::getInstance()->GetQueuedCommands().count(801), 1u);
    ASSERT_TRUE(LocalDBManager::getInstance()->setAdsEnabled(true));
    runQueue();
    _UserDetails details{};
    ASSERT_TRUE(LocalDBManager::getInstance()->getUserDetails(details));
    EXPECT_EQ(details.EnableAds, 0);
}

}  // namespace
