// The economy: prices, spending, adding, storage before cache, and the change event.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "core/Events.h"
#include "core/GameManager.h"
#include "data/EconomyManager.h"
#include "data/EventEconomyChanged.h"
#include "data/GrantEconomyCommand.h"
#include "data/LocalDBManager.h"
#include "engine/base/Log.h"
#include "tests/data/StoreFixture.h"

namespace {

using storetest::StoreTest;

// Counts firings of one event class while alive.
template <class E>
struct EventCount {
    // The object registers its own address, so it has to stay in one place while it lives; the
    // destructor removes that same pair of object and method. The event class is deduced from the
    // parameter of on, which is why one template serves for each event.
    EventCount() { EventManager::RegisterForEvent(this, &EventCount::on); }
    ~EventCount() { EventManager::UnRegisterForEvent(this, &EventCount::on); }
    void on(E*) { ++count; }
    int count = 0;
};

// The instance is fetched on each call instead of being kept in a pointer, because a store restart
// may destroy the singleton and create another.
EconomyManager* economy() { return EconomyManager::getInstance(); }
LocalDBManager* store() { return LocalDBManager::getInstance(); }

class EconomyTest : public StoreTest {
protected:
    // The order matters: the economy fills its cache from the UserData row, so the store must have
    // been started first. Without that row Initialize fails, and the balances the tests count from
    // (500 coins, 5 of each booster) would not be cached.
    void SetUp() override {
        StoreTest::SetUp();
        startStore();
        ASSERT_TRUE(economy()->Initialize());
    }
    // Reads through the raw connection, past the economy's cache, so a test can tell what is in
    // the file from what is only remembered. The column is joined into the text because SQL binds
    // values, not names. There is no WHERE, so it relies on UserData holding a single row.
    std::string stored(const char* column) { return raw().value(std::string("SELECT ") + column + " FROM UserData"); }
    // The key column is a parameter because the usage tables name theirs differently: Childlevelid
    // in Childlevel, PuzzleId in DailyPuzzle.
    std::string used(const char* column, const char* table, const char* key, int id) {
        return raw().value(std::string("SELECT ") + column + " FROM " + table + " WHERE " + key + "=" +
                           std::to_string(id));
    }
};

TEST_F(EconomyTest, PricesOfEveryKind) {
    // Kinds 5 to 8 rise in steps of 100 and kind 0 costs 100 as well. The rest cost 0, including
    // -1 and 10, so an unknown kind is free and not an error.
    std::map<int, int> prices{{0, 100}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 100},
                              {6, 200}, {7, 300}, {8, 400}, {9, 0}, {-1, 0}, {10, 0}};
    for (auto& p : prices) EXPECT_EQ(economy()->getCoinsForAction(p.first), p.second) << p.first;
}

TEST_F(EconomyTest, InitializeReadsTheStoredBalances) {
    int hints = 0, wheels = 0, points = 0, views = 0;
    EXPECT_TRUE(economy()->GetCurrentEconomy(hints, wheels, points, views));
    EXPECT_EQ(std::vector<int>({hints, wheels, points, views}), std::vector<int>({5, 5, 0, 0}));
    // The cache holds 5 hints at this point, so the 0 read below can only come from the failed
    // Initialize.
    raw().exec("DROP TABLE UserData");
    EXPECT_FALSE(economy()->Initialize());
    economy()->GetHints(hints);
    EXPECT_EQ(hints, 0);  // the cache starts from 0 before the read
}

TEST_F(EconomyTest, SpendingEveryItemCountsAgainstTheChildlevel) {
    struct Case {
        bool (EconomyManager::*use)(int);
        bool (EconomyManager::*can)() const;
        const char* balance;
        const char* counter;
    } cases[] = {
        {&EconomyManager::UseHint, &EconomyManager::CanUseHint, "Hints", "HintsUsed"},
        {&EconomyManager::UseArrow, &EconomyManager::CanUseArrow, "Arrows", "ArrowsUsed"},
        {&EconomyManager::UseBomb, &EconomyManager::CanUseBomb, "Bombs", "BombsUsed"},
        {&EconomyManager::UseRocket, &EconomyManager::CanUseRocket, "Rockets", "RocketsUsed"},
        {&EconomyManager::UseWheel, &EconomyManager::CanUseWheel, "Wheels", "WheelSpinUsed"},
    };
    for (const Case& c : cases) {
        // Five uses take the balance from 5 to 0. The sixth is refused, and the counter must stay
        // at 5: a refused use is not counted against the childlevel.
        for (int i = 0; i < 5; ++i) EXPECT_TRUE((economy()->*c.use)(6)) << c.balance;
        EXPECT_FALSE((economy()->*c.can)()) << c.balance;
        EXPECT_FALSE((economy()->*c.use)(6)) << c.balance;
        EXPECT_EQ(stored(c.balance), "0") << c.balance;
        EXPECT_EQ(used(c.counter, "Childlevel", "Childlevelid", 6), "5") << c.balance;
    }
    // Book views start at 0, not 5, so they don't fit the table above: the refusal comes first,
    // then one view is credited and spent.
    EXPECT_FALSE(economy()->CanUseBookView());
    EXPECT_FALSE(economy()->UseBookView(6));
    EXPECT_TRUE(economy()->IncrementBookViews(1, true));
    EXPECT_TRUE(economy()->UseBookView(6));
    EXPECT_EQ(used("BookViewUsed", "Childlevel", "Childlevelid", 6), "1");
}

TEST_F(EconomyTest, DailyModeCountsAgainstTheDailyPuzzle) {
    // The mode decides which table the id refers to, so it has to be set before the uses: the same
    // 3 now means PuzzleId 3 and not Childlevelid 3.
    GameManager::getInstance()->SetGameMode(GAMEMODE_DAILY_PUZZLE);
    EXPECT_TRUE(economy()->UseHint(3));
    EXPECT_TRUE(economy()->UseCoins(ECONOMY_ARROW, 3));
    EXPECT_EQ(used("HintsUsed", "DailyPuzzle", "PuzzleId", 3), "1");
    EXPECT_EQ(used("CoinsUsed", "DailyPuzzle", "PuzzleId", 3), "200");
    // The sum runs over the whole table, so a use booked to some other childlevel would show up
    // too.
    EXPECT_EQ(raw().value("SELECT sum(HintsUsed)+sum(CoinsUsed) FROM Childlevel"), "0");
}

TEST_F(EconomyTest, CoinsPayForBoostersDownToZero) {
    // 500 - 101 leaves 399, one coin short of the rocket's 400. The single coin added below makes
    // the balance equal to the price, which must be enough.
    ASSERT_TRUE(economy()->IncrementCoins(-101, true));  // 399
    EXPECT_FALSE(economy()->CanUseCoins(ECONOMY_ROCKET));
    EXPECT_FALSE(economy()->UseCoins(ECONOMY_ROCKET, 2));
    EXPECT_EQ(stored("Coins"), "399");
    ASSERT_TRUE(economy()->IncrementCoin());
    EXPECT_TRUE(economy()->CanUseCoins(ECONOMY_ROCKET));
    EXPECT_TRUE(economy()->UseCoins(ECONOMY_ROCKET, 2));
    EXPECT_EQ(stored("Coins"), "0");
    EXPECT_EQ(used("CoinsUsed", "Childlevel", "Childlevelid", 2), "400");
    // A price of 0 is payable even with no coins left, and it adds nothing to CoinsUsed.
    EXPECT_TRUE(economy()->UseCoins(ECONOMY_BOOK_VIEW, 2));  // free
    EXPECT_EQ(used("CoinsUsed", "Childlevel", "Childlevelid", 2), "400");
}

TEST_F(EconomyTest, AddingMayGoBelowZeroButNotBeyondThirtyTwoBits) {
    // Only spending checks for a balance above zero. Adding a negative amount has no such floor: 5
    // - 5 gives 0, then -1 is stored as it is.
    ASSERT_TRUE(economy()->IncrementWheels(-5, true));
    EXPECT_TRUE(economy()->IncrementWheels(-1, true));
    EXPECT_EQ(stored("Wheels"), "-1");

    ASSERT_TRUE(economy()->IncrementPoints(INT_MAX, true));
    // INT_MAX + 1 doesn't fit, so the call is refused before anything changes: column and cache
    // both keep INT_MAX.
    EXPECT_FALSE(economy()->IncrementPoints(1, true));
    EXPECT_EQ(stored("Points"), std::to_string(INT_MAX));
    int points = 0;
    economy()->GetPoints(points);
    EXPECT_EQ(points, INT_MAX);

    ASSERT_TRUE(economy()->IncrementArrows(INT_MIN + 1, true));  // 5 + INT_MIN + 1 fits
    // The balance is INT_MIN + 6 by now, so adding INT_MIN again would pass the lower limit; the
    // stored value must stay.
    EXPECT_FALSE(economy()->IncrementArrows(INT_MIN, true));
    EXPECT_EQ(stored("Arrows"), std::to_string(INT_MIN + 6));
}

TEST_F(EconomyTest, EveryIncrementWritesItsOwnColumn) {
    struct Case {
        // IncrementArrows, IncrementBombs and IncrementRockets are overloaded under one name. The
        // types of these two members pick the overload: add takes the amount and a flag, addOne
        // takes nothing.
        bool (EconomyManager::*add)(int, bool);
        bool (EconomyManager::*addOne)();
        const char* column;
        int start;
    } cases[] = {
        {&EconomyManager::IncrementHints, &EconomyManager::IncrementHint, "Hints", 5},
        {&EconomyManager::IncrementArrows, &EconomyManager::IncrementArrows, "Arrows", 5},
        {&EconomyManager::IncrementBombs, &EconomyManager::IncrementBombs, "Bombs", 5},
        {&EconomyManager::IncrementRockets, &EconomyManager::IncrementRockets, "Rockets", 5},
        {&EconomyManager::IncrementWheels, &EconomyManager::IncrementWheel, "Wheels", 5},
        {&EconomyManager::IncrementBookViews, &EconomyManager::IncrementBookView, "BookViews", 0},
        {&EconomyManager::IncrementPoints, &EconomyManager::IncrementPoint, "Points", 0},
        {&EconomyManager::IncrementCoins, &EconomyManager::IncrementCoin, "Coins", 500},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE((economy()->*c.add)(10, true)) << c.column;
        EXPECT_TRUE((economy()->*c.addOne)()) << c.column;
        // Ten from add and one from addOne: Hints go from 5 to 16, Points from 0 to 11, Coins from
        // 500 to 511. A method writing a neighbour's column would break the sum of both.
        EXPECT_EQ(stored(c.column), std::to_string(c.start + 11)) << c.column;
    }
    int value = 0;
    economy()->GetBombs(value);
    EXPECT_EQ(value, 16);
    economy()->GetRockets(value);
    EXPECT_EQ(value, 16);
    economy()->GetBookViews(value);
    EXPECT_EQ(value, 11);
    economy()->GetArrows(value);
    EXPECT_EQ(value, 16);
    economy()->GetWheels(value);
    EXPECT_EQ(value, 16);
}

TEST_F(EconomyTest, CacheChangesOnlyAfterTheWriteSucceeded) {
    // The table goes after SetUp has filled the cache, so the calls below pass their balance
    // checks and fail only at the write.
    raw().exec("DROP TABLE UserData");
    EXPECT_FALSE(economy()->IncrementCoins(100, true));
    EXPECT_FALSE(economy()->UseHint(1));
    EXPECT_FALSE(economy()->UseCoins(ECONOMY_HINT, 1));
    int hints = 0;
    economy()->GetHints(hints);
    EXPECT_EQ(hints, 5);
    EXPECT_TRUE(economy()->CanUseCoins(ECONOMY_ROCKET));  // still 500 cached
    EXPECT_EQ(used("HintsUsed", "Childlevel", "Childlevelid", 1), "0");
}

TEST_F(EconomyTest, WritesFromOtherPathsArriveWithTheNextReload) {
    // This setter writes to the store directly and bypasses the economy, whose cache therefore
    // still says 5 until the event makes it reload.
    ASSERT_TRUE(store()->setUserHints(42));
    int hints = 0;
    economy()->GetHints(hints);
    EXPECT_EQ(hints, 5);
    EventFBLoginUpdatesAvailable restored;
    EventManager::FireEvent(restored);
    economy()->GetHints(hints);
    EXPECT_EQ(hints, 42);
}

// A balance write that reaches no row (here the row's Guid is NULL, so the cached id matches nothing) stored
// nothing: every credit reports a failure, the cache keeps its value and no event announces a change.
TEST_F(EconomyTest, CreditsThatReachNoRowFailAndAnnounceNothing) {
    // An UPDATE that matches no row is not an error in SQL, so success has to depend on the number
    // of rows changed. A comparison with NULL is never true, hence no id finds this row.
    raw().exec("UPDATE UserData SET Guid=NULL");
    EventCount<EventEconomyChanged> announced;
    // Repeating the round shows that failures leave nothing behind: a cache that crept up with
    // each attempt would differ from 5 at the end.
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_FALSE(economy()->IncrementCoins(100, true));
        EXPECT_FALSE(economy()->IncrementHints(1, true));
        EXPECT_FALSE(economy()->UseBomb(1));
        GrantEconomyCommand grant(ECONOMY_COINS, 50);
        EXPECT_FALSE(grant.Execute());
    }
    EXPECT_EQ(announced.count, 0);
    int hints = 0, bombs = 0;
    economy()->GetHints(hints);
    economy()->GetBombs(bombs);
    EXPECT_EQ(std::vector<int>({hints, bombs}), std::vector<int>({5, 5}));
    EXPECT_EQ(stored("Coins"), "500");
    EXPECT_EQ(used("BombsUsed", "Childlevel", "Childlevelid", 1), "0");
}

// Every balance the store took is said on the log with its new value, after the write; a write that reaches no
// row says nothing.
TEST_F(EconomyTest, AStoredBalanceIsAcknowledgedOnTheLogOnlyAfterItsWrite) {
    // The cases share one balance and run in order: 500 + 20 gives 520, then the hint's price of
    // 100 leaves 420. Reordering them changes the expected lines.
    const struct {
        std::function<bool()> change;
        const char* line;
    } cases[] = {
        {[] { return economy()->IncrementCoins(20, true); }, "stored coins 520"},
        {[] { return economy()->UseCoins(ECONOMY_HINT, 1); }, "stored coins 420"},
        {[] { return economy()->UseHint(1); }, "stored hints 4"},
        {[] { return economy()->UseRocket(1); }, "stored rockets 4"},
        {[] { return economy()->IncrementPoints(7, true); }, "stored points 7"},
        {[] { return economy()->IncrementBookViews(2, true); }, "stored book views 2"},
    };
    engine::Log::Capture log;
    for (const auto& c : cases) {
        log.clear();
        ASSERT_TRUE(c.change()) << c.line;
        EXPECT_EQ(log.count(c.line), 1u) << c.line;
        // Counting the bare prefix as well proves that the change announced its own balance and no
        // other.
        EXPECT_EQ(log.count("stored "), 1u) << c.line;
    }
    raw().exec("UPDATE UserData SET Guid=NULL");
    log.clear();
    // The cached balances would still cover each of these changes (420 coins, 4 hints), so the
    // failures come from the write alone.
    for (const auto& c : cases) EXPECT_FALSE(c.change()) << c.line;
    EXPECT_EQ(log.count("stored "), 0u);
}

// Writes stored together reach the file at their end, and only then are they said on the log: another
// connection still reads the old balance while they run.
TEST_F(EconomyTest, WritesStoredTogetherReachTheFileAndTheLogOnlyAtTheirEnd) {
    engine::Log::Capture log;
    std::string coinsSeenMeanwhile;
    EXPECT_TRUE(store()->storeTogether([&] {
        EXPECT_TRUE(economy()->IncrementCoins(20, true));
        EXPECT_TRUE(economy()->IncrementPoints(5, true));
        // Nested: part of the same writes.
        EXPECT_TRUE(store()->storeTogether([] { EXPECT_TRUE(economy()->UseHint(1)); }));
        // Read after the nested call has returned: 500 here shows that the inner end did not
        // commit the outer writes.
        coinsSeenMeanwhile = stored("Coins");
        EXPECT_EQ(log.count("stored "), 0u);
    }));
    EXPECT_EQ(coinsSeenMeanwhile, "500");
    EXPECT_EQ(stored("Coins"), "520");
    EXPECT_EQ(stored("Hints"), "4");
    EXPECT_EQ(log.count("stored coins 520"), 1u);
    EXPECT_EQ(log.count("stored points 5"), 1u);
    EXPECT_EQ(log.count("stored hints 4"), 1u);
}

// Stored integers are read in 64 bits and held at the 32-bit limits: a huge balance is the largest one, never a
// wrapped -1 from which the next change would be computed.
TEST_F(EconomyTest, StoredValuesBeyondThirtyTwoBitsSaturate) {
    // Each value would go wrong if cut to its low 32 bits: the coins would become -1, the hints 0,
    // 4294967296 (2^32) would become 0, -4294967297 would become -1, and 2147483648 (2^31) would
    // turn negative.
    raw().exec("UPDATE UserData SET Coins=9223372036854775807,Hints=-9223372036854775808,Arrows=4294967296,"
               "Bombs=-4294967297,Points=2147483648");
    // The low 32 bits of 2^32 are all zero, so a narrowed read would report the sound as off.
    raw().exec("UPDATE UserPref SET Sound=4294967296");
    _UserDetails d;
    ASSERT_TRUE(store()->getUserDetails(d));
    EXPECT_EQ(std::vector<int>({d.Coins, d.Hints, d.Arrows, d.Bombs, d.Points}),
              std::vector<int>({INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX}));
    bool sound = false, music = false, notif = false;
    std::string language;
    ASSERT_TRUE(store()->getUserPreference(sound, music, notif, language));
    EXPECT_TRUE(sound);

    // The cache still holds the balances from SetUp; the raw changes count only after this reload.
    ASSERT_TRUE(economy()->Initialize());
    EXPECT_FALSE(economy()->IncrementCoins(1, true));  // beyond the largest balance
    EXPECT_EQ(stored("Coins"), "9223372036854775807");
    EXPECT_FALSE(economy()->UseHint(1));
    // The new balance is computed from the held value, not in SQL: INT_MAX - 1 = 2147483646
    // replaces the 64-bit number in the file.
    ASSERT_TRUE(economy()->IncrementCoins(-1, true));
    EXPECT_EQ(stored("Coins"), "2147483646");
}

struct EconomyListener {
    std::vector<std::string> seen;
    void OnChanged(EventEconomyChanged* event) {
        // The fields are copied into a string at once, because the event is a local of the code
        // that fires it and is gone afterwards.
        seen.push_back(std::to_string(event->reason) + ":" + event->title + ":" + event->message);
    }
};

TEST(EconomyEvent, CarriesReasonTitleAndMessageToEveryListener) {
    EconomyListener first, second;
    EventManager::RegisterForEvent(&first, &EconomyListener::OnChanged);
    EventManager::RegisterForEvent(&second, &EconomyListener::OnChanged);
    {
        EventEconomyChanged event(ECONOMY_CHANGED_GRANT, "Reward Video ", "50 Coins have been credited");
        EventManager::FireEvent(event);
    }
    // Only the second listener is left for the next event, so its list ends one entry longer, with
    // "8::" for reason 8 and two empty texts.
    EventManager::UnRegisterForEvent(&first, &EconomyListener::OnChanged);
    EventEconomyChanged hearts(ECONOMY_CHANGED_HEARTS, "", "");
    EventManager::FireEvent(hearts);
    EventManager::UnRegisterForEvent(&second, &EconomyListener::OnChanged);
    EXPECT_EQ(first.seen, std::vector<std::string>{"1:Reward Video :50 Coins have been credited"});
    EXPECT_EQ(second.seen, (std::vector<std::string>{"1:Reward Video :50 Coins have been credited", "8::"}));
    // Both listeners are locals, so a handler left registered would point at a dead object when a
    // later test fires this event.
    EXPECT_EQ(EventManager::HandlerCount<EventEconomyChanged>(), 0u);
}

}  // namespace
