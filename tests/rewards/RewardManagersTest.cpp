// Quests at start-up, the rating rule's start and the daily reward that is due.
#include <gtest/gtest.h>

#include "core/ViewManager.h"
#include "data/EconomyManager.h"
#include "data/LocalDBManager.h"
#include "rewards/DailyRewardManager.h"
#include "rewards/QuestManager.h"
#include "rewards/RatingManager.h"
#include "tests/core/ManagerTestSupport.h"

namespace {

using gametest::kDay;
using gametest::kNoon;

// Covers quest set-up and quest rewards, the rating check and the daily reward, mostly against the
// local store under a clock the tests set themselves. A test starts the managers at kNoon, moves
// on by restarting or by setting the clock later, and then compares what the managers report with
// what LocalDBManager holds. The reward-table and date-text tests call static QuestManager
// functions and need no start at all.
class RewardManagersTest : public gametest::ManagerTest {
protected:
    // Reads the quests afresh on each call, so a check sees what was stored and not the manager's
    // own copy. The read is an EXPECT because gtest's ASSERT macros only work in functions that
    // return void.
    std::map<int, _QuestData> storedQuests() {
        std::map<int, _QuestData> quests;
        EXPECT_TRUE(LocalDBManager::getInstance()->getAllQuests(quests));
        return quests;
    }
};

TEST_F(RewardManagersTest, FirstStartInsertsTheSixteenQuestsWithNamesAndRewards) {
    start(kNoon);
    QuestManager* quests = QuestManager::getInstance();
    auto& all = quests->GetAllQuests();
    ASSERT_EQ(all.size(), 16u);
    EXPECT_EQ(quests->GetDailyQuests().size(), 2u);
    EXPECT_EQ(quests->GetLongQuests().size(), 14u);
    // Quest dates are day-month-year without leading zeros, and kNoon lies on 10 March 2026.
    EXPECT_EQ(all[1].date, "10-3-2026");
    EXPECT_EQ(all[3].lastdate, "10-3-2026");
    EXPECT_EQ(all[3].progress, 0);  // the install day itself does not count
    EXPECT_EQ(all[5].name, "Collect 15 Good Job rating in puzzles");
    EXPECT_EQ(all[3].name, "Play Lexavine 3 days consecutively");
    // Stops here on a wrong count, since the lines below index up to element 2.
    ASSERT_EQ(all[3].rewards.size(), 3u);
    EXPECT_EQ(all[3].rewards[0].amount, 260);
    EXPECT_EQ(all[3].rewards[1].type, ECONOMY_ROCKET);
    EXPECT_EQ(all[3].rewards[2].type, ECONOMY_BOMB);
}

TEST_F(RewardManagersTest, LaterStartsResetDailyQuestsAndCountDaysInARow) {
    start(kNoon);
    // Quests 1 and 2 are the daily ones. They get different nonzero values so that a reset to 0
    // shows up.
    std::map<int, int> progress{{1, 4}, {2, 5}};
    ASSERT_TRUE(LocalDBManager::getInstance()->updateQuestProgess(progress));
    restart(kNoon + 3600);  // the same day: nothing changes
    EXPECT_EQ(storedQuests()[1].progress, 4);
    EXPECT_EQ(storedQuests()[3].progress, 0);
    restart(kNoon + kDay);  // the next day
    auto stored = storedQuests();
    EXPECT_EQ(stored[1].progress, 0);
    EXPECT_EQ(stored[2].progress, 0);
    EXPECT_EQ(stored[1].date, "11-3-2026");
    // Quest 3 counts consecutive days: its lastdate was 10-3, the new start is on 11-3, so
    // progress goes from 0 to 1.
    EXPECT_EQ(stored[3].progress, 1);
    EXPECT_EQ(stored[3].lastdate, "11-3-2026");
    // This start is on 13-3 while lastdate is still 11-3. The gap sets progress back to 0 and
    // moves both dates to the 13th.
    restart(kNoon + 3 * kDay);  // a day missed: the streak starts again
    stored = storedQuests();
    EXPECT_EQ(stored[3].progress, 0);
    EXPECT_EQ(stored[3].date, "13-3-2026");
    EXPECT_EQ(stored[3].lastdate, "13-3-2026");
}

TEST_F(RewardManagersTest, QuestRewardsByActionAndIteration) {
    struct Case {
        int action, questType, iteration;
        std::vector<std::pair<int, int>> rewards;
    };
    // Coins come first, then the extras. The first two rows differ only in iteration: at 50 a hint
    // joins the 5 coins. Action 15 yields an empty list.
    const Case cases[] = {
        {1, 1, 1, {{ECONOMY_COINS, 5}}},
        {1, 1, 50, {{ECONOMY_COINS, 5}, {ECONOMY_HINT, 1}}},
        {1, 2, 1, {{ECONOMY_COINS, 20}, {ECONOMY_HINT, 1}}},
        {11, 1, 3, {{ECONOMY_COINS, 15}}},
        {13, 2, 20, {{ECONOMY_COINS, 140}, {ECONOMY_ROCKET, 2}, {ECONOMY_BOMB, 2}}},
        {14, 2, 1, {{ECONOMY_COINS, 260}, {ECONOMY_ROCKET, 1}, {ECONOMY_BOMB, 1}}},
        {6, 2, 12, {{ECONOMY_COINS, 50}, {ECONOMY_ARROW, 1}}},
        {15, 2, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.action) + "/" + std::to_string(c.iteration));
        _QuestData quest;
        quest.actiontype = c.action;
        quest.questtype = c.questType;
        quest.iteration = c.iteration;
        std::vector<std::pair<int, int>> rewards;
        for (const _QuestReward& reward : QuestManager::GetQuestRewards(quest))
            rewards.emplace_back(reward.type, reward.amount);
        // Compares type and amount in order, so a reward in another position fails as well.
        EXPECT_EQ(rewards, c.rewards);
    }
}

TEST_F(RewardManagersTest, QuestDateTexts) {
    int day = 0, month = 0, year = 0;
    EXPECT_TRUE(QuestManager::GetQuestDateFromText("5-3-2024", day, month, year));
    // Folds the three numbers into one comparison, here 50000 + 3000 + 2024 = 55024.
    EXPECT_EQ(day * 10000 + month * 1000 + year, 5 * 10000 + 3 * 1000 + 2024);
    // Each text lacks at least one of the three numbers, and a missing number must be refused
    // instead of read as 0.
    for (const char* bad : {"", "5-3", "5--2024", "-3-2024", "5-3-"})
        EXPECT_FALSE(QuestManager::GetQuestDateFromText(bad, day, month, year)) << bad;
    // Numbers past 32 bits saturate instead of wrapping round onto a real date.
    EXPECT_TRUE(QuestManager::GetQuestDateFromText("4294967301-3-4294969320", day, month, year));
    // 4294967301 is 2^32 + 5 and 4294969320 is 2^32 + 2024, so wrapping would give the plausible
    // date 5-3-2024.
    EXPECT_EQ(day, INT32_MAX);
    EXPECT_EQ(month, 3);
    EXPECT_EQ(year, INT32_MAX);
}

TEST_F(RewardManagersTest, RatingCheckIsRequiredUntilAccepted) {
    start(kNoon);
    for (const char* state : {"0", "0,20,", "1"}) {
        SCOPED_TRACE(state);
        // The state is stored before Initialize so that the check below reflects it.
        setProperty(1, 2, state);
        EXPECT_TRUE(RatingManager::GetInstance()->Initialize());
        // Only the exact text "1" ends the check. The conversion to std::string makes this compare
        // characters and not pointers.
        EXPECT_EQ(RatingManager::GetInstance()->IsRatingCheckRequired(), std::string(state) != "1");
    }
}

TEST_F(RewardManagersTest, DailyRewardOffersOnlyTodaysUnclaimedRow) {
    start(kNoon);
    auto* popup = new gametest::ProbePopup();
    ASSERT_TRUE(popup->init());
    ViewManager::GetInstance()->RegisterView(POPUP_DAILY_REWARD, popup);
    DailyRewardManager* rewards = DailyRewardManager::getInstance();
    rewards->Initialize();  // the install day
    EXPECT_EQ(popup->opened, 0);
    std::vector<_DailyRewards> rows;
    // The expected number of openings comes from the schedule's own rows for day 3, so the test
    // holds however many there are.
    ASSERT_TRUE(LocalDBManager::getInstance()->getGrantRewards(3, rows));
    setClock(kNoon + 3 * kDay);
    rewards->Initialize();
    EXPECT_EQ(popup->opened, static_cast<int>(rows.size()));
    ASSERT_TRUE(LocalDBManager::getInstance()->setGrantedReward(3));
    rewards->Initialize();  // claimed: nothing more that day
    // The popup's count is a running total, so an unchanged value means that nothing opened since
    // the last check.
    EXPECT_EQ(popup->opened, static_cast<int>(rows.size()));
    _DailyRewards empty;
    rewards->GrantDailyReward(empty);  // a row worth nothing is never offered
    EXPECT_EQ(popup->opened, static_cast<int>(rows.size()));
}

}  // namespace
