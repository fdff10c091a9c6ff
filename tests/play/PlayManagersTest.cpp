// The progression state's start and the daily puzzle of the day.
#include <gtest/gtest.h>

#include "data/LocalDBManager.h"
#include "play/DailyPuzzleManager.h"
#include "play/LevelManager.h"
#include "tests/core/ManagerTestSupport.h"

namespace {

using gametest::kDay;
using gametest::kNoon;

// Checks the level and daily puzzle managers against the fixture's store under a clock the test
// sets. Each test starts at noon of a fixed day, then changes the store or the clock and has the
// manager load again before reading its getters.
class PlayManagersTest : public gametest::ManagerTest {};

TEST_F(PlayManagersTest, LevelManagerLoadsThePositionAndBothBounds) {
    start(kNoon);
    LocalDBManager* store = LocalDBManager::getInstance();
    int lastSublevel = 0, lastChildlevel = 0;
    ASSERT_TRUE(store->getSublevelsForLevel(2, lastSublevel));
    ASSERT_TRUE(store->getChildlevelsForSublevel(lastSublevel, lastChildlevel));
    // One short of the last childlevel, which leaves room to move on to the last one further down.
    ASSERT_TRUE(store->setCurrentLevelSublevel(2, lastSublevel, lastChildlevel - 1));
    // A new instance shows the values held before Initialize has read the store.
    LevelManager::destroyInstance();
    LevelManager* levels = LevelManager::getInstance();
    EXPECT_EQ(levels->GetLastChildlevel(), 10);  // cold values before the start
    levels->Initialize();
    EXPECT_EQ(levels->GetCurrentLevel(), 2);
    EXPECT_EQ(levels->GetCurrentSublevel(), lastSublevel);
    EXPECT_EQ(levels->GetCurrentChildlevel(), lastChildlevel - 1);
    EXPECT_EQ(levels->GetLastSublevel(), lastSublevel);
    EXPECT_EQ(levels->GetLastChildlevel(), lastChildlevel);
    int level = 1, sublevel = 1, childlevel = 1;
    // Written straight to the store: GetCurrentLevelData has to read the position again, and it
    // updates the manager's own copy too.
    ASSERT_TRUE(store->setCurrentChildlevel(lastChildlevel));
    EXPECT_TRUE(levels->GetCurrentLevelData(level, sublevel, childlevel));
    EXPECT_EQ(childlevel, lastChildlevel);
    EXPECT_EQ(levels->GetCurrentChildlevel(), lastChildlevel);
    EXPECT_EQ(levels->GetLastChildlevel(), lastChildlevel);  // bounds are not reloaded
}

TEST_F(PlayManagersTest, DailyPuzzleOfTodayAndTheSeriesStartedAnewWhenTheDatesRanOut) {
    start(kNoon);
    DailyPuzzleManager* daily = DailyPuzzleManager::getInstance();
    EXPECT_EQ(daily->GetCurrDate(), "10_03_2026");
    EXPECT_TRUE(daily->IsLoaded());
    EXPECT_TRUE(daily->IsNewDailyPuzzleAvailable());
    ASSERT_TRUE(LocalDBManager::getInstance()->setDailyPuzzleCompleted("10_03_2026"));
    daily->Initialize();
    EXPECT_FALSE(daily->IsNewDailyPuzzleAvailable());  // solved: no new-marker
    // Long after the stored series: it is re-dated to begin today, progress cleared.
    setClock(kNoon + 40 * kDay);
    daily->Initialize();
    EXPECT_EQ(daily->GetDateKey(), "19_04_2026");
    EXPECT_TRUE(daily->IsLoaded());
    EXPECT_TRUE(daily->IsNewDailyPuzzleAvailable());
    _GameData tomorrow;
    // The next day has a puzzle as well, so the whole series moved and not just today's entry.
    EXPECT_TRUE(LocalDBManager::getInstance()->getDailyPuzzle("20_04_2026", tomorrow));
}

}  // namespace
