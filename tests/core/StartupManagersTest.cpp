// The start-up steps and the login-success handler start the managers of the later subsystems, each in its
// own frame and in the order of the steps.
#include <gtest/gtest.h>

#include "core/Events.h"
#include "core/ViewManager.h"
#include "data/EconomyManager.h"
#include "data/LocalDBManager.h"
#include "minigames/FreeHeartManager.h"
#include "play/DailyPuzzleManager.h"
#include "play/LevelManager.h"
#include "rewards/QuestManager.h"
#include "screens/LoadingManager.h"
#include "screens/LoadingView.h"
#include "server/ServerCommands.h"
#include "services/AdManager.h"
#include "services/BannerAdManager.h"
#include "services/PNotificationManager.h"
#include "tests/core/ManagerTestSupport.h"

namespace {

using gametest::kDay;
using gametest::kNoon;

// Records the reminders and, when today's is erased, what the earlier managers of its step had done.
class ProbingReminders : public gametest::RecordingReminders {
public:
    bool Remove(const std::string& identifier) override {
        puzzleLoadedFirst = DailyPuzzleManager::getInstance()->IsLoaded();
        globalQueuedFirst = GlobalCommandsManager::getInstance()->GetQueuedCommands().size();
        return RecordingReminders::Remove(identifier);
    }
    bool puzzleLoadedFirst = false;
    size_t globalQueuedFirst = 0;
};

class StartupManagersTest : public gametest::ManagerTest {};

TEST_F(StartupManagersTest, ALaterStartRunsEachManagerInTheFrameOfItsStep) {
    start(kNoon);
    const int64_t later = kNoon + kDay;
    LocalDBManager* store = LocalDBManager::getInstance();
    setProperty(1, 4, std::to_string(later - 4 * 3600));  // a heart period began 4 hours before the next start
    ASSERT_TRUE(store->setUserWheels(1));
    ASSERT_TRUE(store->setUserToken("token-1"));
    addGlobalCommand(501, 5);
    addUserCommand(601, 7, 0);
    endRun();

    ProbingReminders reminders;
    makeDriver();
    setClock(later);
    ASSERT_TRUE(driver().launch(*_app));
    struct Seen {
        int bar;
        int64_t heartTimer;
        int wheels;
        std::string token;
        bool puzzleLoaded;
        size_t globalQueued, removed, quests, userQueued;
    };
    std::vector<Seen> frames;
    for (int frame = 0; frame < 40 && LoadingManager::GetInstance()->GetLoadingState() != LOADING_STATE_IDLE; ++frame) {
        driver().step();
        auto* loading = static_cast<LoadingView*>(ViewManager::GetInstance()->GetView(VIEW_LOADING));
        int cached = 0;
        EconomyManager::getInstance()->GetWheels(cached);
        frames.push_back({loading->getBarPercent(), FreeHeartManager::getInstance()->getCurrentHeartTimer(), cached,
                          PNotificationManager::getInstance()->getNotifToken(),
                          DailyPuzzleManager::getInstance()->IsLoaded(),
                          GlobalCommandsManager::getInstance()->GetQueuedCommands().size(), reminders.removed.size(),
                          QuestManager::getInstance()->GetAllQuests().size(),
                          UserCommandsManager::getInstance()->GetQueuedCommands().size()});
    }
    ASSERT_EQ(LoadingManager::GetInstance()->GetLoadingState(), LOADING_STATE_IDLE);
    bool sawLastStep = false;
    for (const Seen& seen : frames) {
        if (seen.bar == 0) continue;  // before the first step
        SCOPED_TRACE(seen.bar);
        // Step 3: the economy, then the hearts: 4 whole hours give one heart and a new period from now.
        EXPECT_EQ(seen.heartTimer, seen.bar >= 40 ? later : 0);
        if (seen.bar >= 40) {
            EXPECT_EQ(seen.wheels, 2);
        }
        // Step 4: the stored push token is taken up.
        EXPECT_EQ(seen.token, seen.bar >= 50 ? "token-1" : "");
        // Step 5: daily puzzle, server-wide commands, then today's reminder erased (one day after install).
        EXPECT_EQ(seen.puzzleLoaded, seen.bar >= 60);
        EXPECT_EQ(seen.globalQueued, seen.bar >= 60 ? 1u : 0u);
        EXPECT_EQ(seen.removed, seen.bar >= 60 ? 1u : 0u);
        // Last step: quests, the views and the login (which queues the player's commands), the rating rule.
        EXPECT_EQ(seen.quests, seen.bar == 90 ? 16u : 0u);
        EXPECT_EQ(seen.userQueued, seen.bar == 90 ? 1u : 0u);
        sawLastStep |= seen.bar == 90;
    }
    EXPECT_TRUE(sawLastStep);
    EXPECT_EQ(wheels(), 2);
    EXPECT_TRUE(reminders.puzzleLoadedFirst);
    EXPECT_EQ(reminders.globalQueuedFirst, 1u);
    ASSERT_EQ(reminders.removed.size(), 1u);
    EXPECT_EQ(reminders.removed[0], "Lexavine_Daily_Reward_11_3_2026");
    EXPECT_TRUE(reminders.created.empty());
}

TEST_F(StartupManagersTest, LoginSuccessStartsProgressionAdsRewardAndPuzzleInOrder) {
    start(kNoon);
    std::vector<_DailyRewards> rows;
    ASSERT_TRUE(LocalDBManager::getInstance()->getGrantRewards(1, rows)) << "the fixture offers a reward on day 1";
    const std::string installDayKey = DailyPuzzleManager::getInstance()->GetDateKey();
    EXPECT_EQ(installDayKey, "10_03_2026");
    setClock(kNoon + kDay);
    LevelManager::destroyInstance();
    int storedLast = 0;
    ASSERT_TRUE(LocalDBManager::getInstance()->getChildlevelsForSublevel(1, storedLast));
    ASSERT_NE(storedLast, 10);  // so that a loaded bound differs from the cold one

    struct AtReward {
        int lastChildlevel;
        int64_t rewardStamp;
        bool banner;
        std::string puzzleKey;
    } atReward{};
    auto* popup = new gametest::ProbePopup([&] {
        atReward = {LevelManager::getInstance()->GetLastChildlevel(), AdManager::getInstance()->GetRewardStamp(),
                    BannerAdManager::getInstance()->GetCurrentProvider() != nullptr,
                    DailyPuzzleManager::getInstance()->GetDateKey()};
    });
    ASSERT_TRUE(popup->init());
    ViewManager::GetInstance()->RegisterView(POPUP_DAILY_REWARD, popup);
    gametest::EventCounter<EventHideWait> hides;

    EventLoginSuccess success;
    EventManager::FireEvent(success);

    EXPECT_EQ(popup->opened, 1);
    // Progression, ads and banner before the reward; the daily puzzle after it, then the wait popup closes.
    EXPECT_EQ(atReward.lastChildlevel, storedLast);
    EXPECT_EQ(atReward.rewardStamp, kNoon + kDay);
    EXPECT_TRUE(atReward.banner);
    EXPECT_EQ(atReward.puzzleKey, installDayKey);
    EXPECT_EQ(DailyPuzzleManager::getInstance()->GetDateKey(), "11_03_2026");
    EXPECT_EQ(hides.count, 1);
}

}  // namespace
