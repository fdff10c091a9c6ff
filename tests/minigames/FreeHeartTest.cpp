// The free-heart catch-up at start-up and the hearts' cap, and the sorting of the guess words.
#include <gtest/gtest.h>

#include "data/EconomyManager.h"
#include "data/EventEconomyChanged.h"
#include "data/LocalDBManager.h"
#include "minigames/FreeHeartManager.h"
#include "minigames/GuessWordManager.h"
#include "tests/core/ManagerTestSupport.h"

namespace {

using gametest::kDay;
using gametest::kNoon;

// Checks that time passed between two starts is paid out in free hearts, that a balance change
// reaching three hearts stops the period, and that guess words are grouped by length. The heart
// tests start the game at noon, write the period's start and the balance, then restart a day later
// so that the catch-up works from both. The timer and the stored text are compared separately,
// because a stopped timer can leave an old text behind.
class FreeHeartTest : public gametest::ManagerTest {};

TEST_F(FreeHeartTest, CatchUpTurnsWholePeriodsIntoHearts) {
    struct Case {
        const char* name;
        // A negative value puts the stored start after the later start.
        int64_t startAgo;  // seconds before the later start; 0 with `stored` for a literal text
        int hearts;
        int heartsAfter;
        bool running;  // a period runs after the start
        bool fromNow;  // ... and it started at the start (else at the stored start)
        const char* stored = nullptr;
    };
    // A period lasts 3 h and the cap is 3 hearts. 7 h hold two whole periods: 0 hearts become 2
    // and a new period begins at the restart, dropping the odd hour, while 2 hearts stop at 3
    // instead of 4.
    const Case cases[] = {
        {"4 h, 1 heart", 4 * 3600, 1, 2, true, true},
        {"7 h, 0 hearts", 7 * 3600, 0, 2, true, true},
        {"7 h, 1 heart", 7 * 3600, 1, 3, false, false},
        {"7 h, 2 hearts", 7 * 3600, 2, 3, false, false},
        {"10 h, 0 hearts", 10 * 3600, 0, 3, false, false},
        {"4 h, 3 hearts", 4 * 3600, 3, 3, false, false},
        {"2 h 59 min", 2 * 3600 + 59 * 60, 0, 0, true, false},
        {"in the future", -3600, 0, 0, false, false},
        {"stopped", 0, 0, 0, false, false, "0"},
        {"empty", 0, 0, 0, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(kNoon);
        const int64_t later = kNoon + kDay;
        std::string stored = c.stored ? c.stored : std::to_string(later - c.startAgo);
        setProperty(1, 4, stored);
        ASSERT_TRUE(LocalDBManager::getInstance()->setUserWheels(c.hearts));
        restart(later);
        EXPECT_EQ(wheels(), c.heartsAfter);
        int64_t timer = FreeHeartManager::getInstance()->getCurrentHeartTimer();
        // An unfinished period keeps its old start: for 2 h 59 min the timer still reads later -
        // 10740.
        EXPECT_EQ(timer, !c.running ? 0 : c.fromNow ? later : later - c.startAgo);
        // A new period is stored from now; reaching the cap stores "0"; without a grant the text stays.
        std::string expected = c.fromNow ? std::to_string(later) : c.heartsAfter > c.hearts ? "0" : stored;
        EXPECT_EQ(property(1, 4), expected);
        endRun();
    }
}

TEST_F(FreeHeartTest, ABalanceChangeThatReachesTheCapStopsTheTimer) {
    start(kNoon);
    // One hour of three has passed, so the restart leaves the period running.
    setProperty(1, 4, std::to_string(kNoon + kDay - 3600));
    ASSERT_TRUE(LocalDBManager::getInstance()->setUserWheels(0));
    restart(kNoon + kDay);
    ASSERT_NE(FreeHeartManager::getInstance()->getCurrentHeartTimer(), 0);
    EventEconomyChanged below(ECONOMY_CHANGED_HEARTS, "t", "m");
    ASSERT_TRUE(EconomyManager::getInstance()->IncrementWheels(2, true));
    // The event is fired by hand after each change: at 2 hearts the period goes on, at 3 the timer
    // is cleared.
    EventManager::FireEvent(below);
    EXPECT_NE(FreeHeartManager::getInstance()->getCurrentHeartTimer(), 0);
    ASSERT_TRUE(EconomyManager::getInstance()->IncrementWheels(1, true));
    EventManager::FireEvent(below);
    EXPECT_EQ(FreeHeartManager::getInstance()->getCurrentHeartTimer(), 0);
    EXPECT_EQ(property(1, 4), "0");
}

TEST_F(FreeHeartTest, GuessWordsAreSortedByLengthInStoreOrder) {
    start(kNoon);
    GuessWordManager* words = GuessWordManager::getInstance();
    std::vector<std::string> five, six, seven;
    // The expected lists keep the map's iteration order, and comparing vectors makes a changed
    // order fail as well as a missing word.
    for (const auto& entry : LocalDBManager::getInstance()->getGuessWordsMap()) {
        if (entry.first.size() == 5) five.push_back(entry.first);
        if (entry.first.size() == 6) six.push_back(entry.first);
        if (entry.first.size() == 7) seven.push_back(entry.first);
    }
    // Without this, three empty lists would match three empty results and prove nothing.
    ASSERT_FALSE(five.empty() && six.empty() && seven.empty()) << "the fixture has guess words";
    EXPECT_EQ(words->GetFiveLetterWords(), five);
    EXPECT_EQ(words->GetSixLetterWords(), six);
    EXPECT_EQ(words->GetSevenLetterWords(), seven);
    EXPECT_EQ(words->GetIndex(), 0);
}

}  // namespace
