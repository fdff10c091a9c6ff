// The daily puzzle across a change of date, the solve of the held puzzle and the badge-days step (the server's
// daily-puzzle answer is tested through its receiver in the server tests).
#include <gtest/gtest.h>

#include <string>

#include "core/Events.h"
#include "data/LocalDBManager.h"
#include "play/DailyPuzzleManager.h"
#include "tests/core/ManagerTestSupport.h"

namespace {

using gametest::kNoon;

class DailyPuzzleTest : public gametest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        start(kNoon);
        daily = DailyPuzzleManager::getInstance();
        store = LocalDBManager::getInstance();
    }
    _UserDetails balances() {
        _UserDetails details;
        EXPECT_TRUE(store->getUserDetails(details));
        return details;
    }
    _BadgeData badge(int id) {
        _BadgeData data;
        EXPECT_TRUE(store->getBadgeData(id, data));
        return data;
    }
    DailyPuzzleManager* daily = nullptr;
    LocalDBManager* store = nullptr;
};

TEST_F(DailyPuzzleTest, AfterMidnightTheFirstAskOnlyReloadsAndTheNextOpensTheNewDay) {
    ASSERT_EQ(daily->GetDateKey(), "10_03_2026");
    EXPECT_TRUE(daily->IsDailyPuzzleAvailable());
    _GameData first;
    ASSERT_TRUE(daily->GetDailyPuzzle(first));
    setClock(kNoon + 12 * 3600 + 60);  // 00:01 on the 11th
    EXPECT_FALSE(daily->IsDailyPuzzleAvailable());
    EXPECT_EQ(daily->GetDateKey(), "11_03_2026");
    EXPECT_TRUE(daily->IsDailyPuzzleAvailable());
    EXPECT_TRUE(daily->IsNewDailyPuzzleAvailable());
    _GameData second;
    ASSERT_TRUE(daily->GetDailyPuzzle(second));
    EXPECT_EQ(second.timekey, "11_03_2026");
    EXPECT_EQ(second.id, first.id + 1);
}

TEST_F(DailyPuzzleTest, ASolveOfTheHeldPuzzleMakesEveryLaterCopyAReplay) {
    const std::string key = daily->GetDateKey();
    daily->ResetNewDailyPuzzle("11_03_2026");  // not the held key: nothing changes
    EXPECT_TRUE(daily->IsNewDailyPuzzleAvailable());
    bool solved = true;
    ASSERT_TRUE(store->getDailyPuzzleCompleted(key, solved));
    EXPECT_FALSE(solved);

    daily->ResetNewDailyPuzzle(key);
    EXPECT_FALSE(daily->IsNewDailyPuzzleAvailable());
    ASSERT_TRUE(store->getDailyPuzzleCompleted(key, solved));
    EXPECT_TRUE(solved);
    // No board save flagged a reload, yet the copy is a replay: no points or badge day a second time.
    _GameData copy;
    ASSERT_TRUE(daily->GetDailyPuzzle(copy));
    EXPECT_TRUE(copy.alreadyPlayed);
}

struct BadgeStep {
    const char* name;
    int current;         // the player's current badge
    int daysBeforeUnlock;  // the badge's days set to UnlockDays minus this (-1: 0 days)
    int expectCurrent;   // the current badge afterwards (0: the same)
    bool expectUnlocked;
};

void PrintTo(const BadgeStep& step, std::ostream* out) { *out << step.name; }

const BadgeStep kBadgeSteps[] = {
    {"one_day_short_unlocks", 3, 1, 4, true},
    {"fresh_badge_gains_a_day", 3, -1, 3, false},
    {"last_badge_never_advances", 151, 1, 151, false},
    {"missing_badge_row_changes_nothing", 999, -1, 999, false},
};

class BadgeDays : public DailyPuzzleTest, public ::testing::WithParamInterface<BadgeStep> {};

TEST_P(BadgeDays, OneStepAdvancesByExactlyOneDay) {
    const BadgeStep& step = GetParam();
    _BadgeData before;
    int days = 0;
    if (store->getBadgeData(step.current, before) && before.Id != 0) {
        days = step.daysBeforeUnlock < 0 ? 0 : before.UnlockDays - step.daysBeforeUnlock;
        ASSERT_TRUE(store->setBadgeData(step.current, 0, days));
    }
    ASSERT_TRUE(store->setCurrentBadgeAndDays(step.current, days));
    daily->IncrementBadge();
    const _UserDetails after = balances();
    EXPECT_EQ(after.CurrentBadge, step.expectCurrent);
    if (step.current == 999 || step.current == 151) {
        EXPECT_EQ(after.CurrentBadgeDays, days);
        return;
    }
    const _BadgeData worked = badge(step.current);
    EXPECT_EQ(worked.Unlocked, step.expectUnlocked ? 1 : 0);
    EXPECT_EQ(worked.CurrentDays, days + 1);
    EXPECT_EQ(worked.Started, 1);
    if (step.expectUnlocked) {
        const _BadgeData next = badge(step.current + 1);
        EXPECT_EQ(next.Started, 1);
        EXPECT_EQ(next.CurrentDays, 0);
        EXPECT_EQ(after.CurrentBadgeDays, 0);
    } else {
        EXPECT_EQ(after.CurrentBadgeDays, days + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BadgeDays, ::testing::ValuesIn(kBadgeSteps),
                         [](const ::testing::TestParamInfo<BadgeStep>& info) { return info.param.name; });

}  // namespace
