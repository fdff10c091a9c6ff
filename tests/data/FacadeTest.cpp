// The storage facade: start-up, the cached User row, the wipe, the word maps, and the install-day count.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "content/Fixture.h"
#include "core/GlobalSettingManager.h"
#include "data/LocalDBHelper.h"
#include "data/LocalDBManager.h"
#include "sqldb/Database.h"
#include "tests/data/StoreFixture.h"

namespace {

using storetest::StoreTest;

// Exercises the storage facade against a real database file and compares three views of it: what
// the facade's getters return, what the helper reads, and what raw SQL finds in the file.
// FacadeTest starts a store before the test body, so a test begins as a first install with the
// template's values. Failures are provoked by changing the schema or rows through raw(), by
// editing or removing the template before a wipe, or by calling with refused arguments. The
// parameterized suite in the middle runs one shared check over a table of player writes, and the
// last tests move the fixture's clock.
LocalDBHelper* helper() { return LocalDBHelper::getInstance(); }
LocalDBManager* store() { return LocalDBManager::getInstance(); }

class FacadeTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        startStore();
    }
};

// The values are checked twice: GetDBUserInfo reads the stored row, the getters at the end answer
// from the facade. LOGIN_GUEST is stored as 2.
TEST_F(FacadeTest, IdentitySettersWriteAndCache) {
    EXPECT_TRUE(store()->setLoginType(LOGIN_GUEST));
    EXPECT_TRUE(store()->setUserFBID("fb-1"));
    std::string name = "Ann", email = "ann@example.com";
    EXPECT_TRUE(store()->setUserNameEmail(name, email));
    EXPECT_TRUE(store()->setUserToken("tok"));
    _UserInfo info;
    ASSERT_TRUE(helper()->GetDBUserInfo(info));
    EXPECT_EQ(info.LoginType, 2);
    EXPECT_EQ(info.Fbid, "fb-1");
    EXPECT_EQ(info.Name, "Ann");
    EXPECT_EQ(info.Email, "ann@example.com");
    EXPECT_EQ(info.Token, "tok");
    EXPECT_EQ(store()->getLoginType(), 2);
    EXPECT_EQ(store()->getUserFBid(), "fb-1");
    EXPECT_EQ(store()->getUserToken(), "tok");
}

TEST_F(FacadeTest, EmptyIdentityTextsAreRefused) {
    ASSERT_TRUE(store()->setUserToken("old"));
    ASSERT_TRUE(store()->setUserFBID("fb"));
    EXPECT_FALSE(store()->setUserToken(""));
    EXPECT_FALSE(store()->setUserFBID(""));
    std::string empty, email = "x@y";
    // An empty name refuses the pair as a whole, so the valid email is not stored either and the
    // column keeps the template's "Default".
    EXPECT_FALSE(store()->setUserNameEmail(empty, email));
    EXPECT_EQ(store()->getUserToken(), "old");
    EXPECT_EQ(store()->getUserFBid(), "fb");
    EXPECT_EQ(raw().value("SELECT Token FROM User"), "old");
    EXPECT_EQ(raw().value("SELECT Email FROM User"), "Default");
}

// Unlike an empty text, which is refused before it reaches the cache, a valid value is cached
// although its write fails. A false result therefore does not mean that the getter still returns
// the old value.
TEST_F(FacadeTest, CacheTakesTheValueEvenWhenTheWriteFails) {
    raw().exec("DROP TABLE User");
    EXPECT_FALSE(store()->setLoginType(LOGIN_FACEBOOK));
    EXPECT_FALSE(store()->setUserToken("t2"));
    EXPECT_EQ(store()->getLoginType(), 1);
    EXPECT_EQ(store()->getUserToken(), "t2");
}

// A write of the player's state that matches no row stored nothing: it reports a failure. The player's rows
// are addressed by the cached id, so a row whose Guid is NULL (or another id) is not reached.
struct RowWrite {
    // Also becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    // Called twice in a test with the same arguments, first with the player's rows in reach and
    // then without them.
    std::function<bool()> write;
};

// googletest finds this overload by argument-dependent lookup and prints the name; otherwise it
// would fall back to dumping the object's bytes.
void PrintTo(const RowWrite& write, std::ostream* out) { *out << write.name; }

class WriteThatChangesNoRowTest : public FacadeTest, public ::testing::WithParamInterface<RowWrite> {};

// Every row of the player's own tables, as text.
std::string playerRows(const std::string& path) {
    sqldb::Connection db;
    // EXPECT and not ASSERT: googletest's fatal assertions return without a value and so compile
    // only in functions returning void.
    EXPECT_TRUE(db.open(path, SQLITE_OPEN_READONLY, content::kTestPassphrase, content::kTestPassphraseLength));
    std::string text;
    for (const char* table : {"User", "UserData", "UserPref", "LevelInfo"}) {
        // Columns are joined by commas and a row ends in a semicolon, so a row holding 1 and 2
        // becomes "1,2;". An empty table adds nothing, which makes an unwanted insert show up as a
        // difference.
        sqldb::Statement rows = db.prepare(std::string("SELECT * FROM ") + table);
        while (rows.step() == SQLITE_ROW)
            for (int c = 0; c < rows.columnCount(); ++c)
                text += rows.text(c) + (c + 1 < rows.columnCount() ? "," : ";");
    }
    return text;
}

TEST_P(WriteThatChangesNoRowTest, ReportsAFailureAndStoresNothing) {
    // Proves that the statement itself works, so the failure expected below can come from nothing
    // but the rows being out of reach.
    ASSERT_TRUE(GetParam().write()) << "the write works on the player's own rows";
    // In SQL a comparison with NULL is not true, so a WHERE on the cached id misses these rows
    // while they still exist. LevelInfo is emptied instead.
    for (const char* table : {"User", "UserData", "UserPref"})
        raw().exec(std::string("UPDATE ") + table + " SET Guid=NULL");
    raw().exec("DELETE FROM LevelInfo");
    // Taken after the rows were changed, so the comparison covers the second write alone.
    const std::string before = playerRows(dbPath());
    EXPECT_FALSE(GetParam().write());
    EXPECT_EQ(playerRows(dbPath()), before);
}

// The lambdas fetch the store when they run, not when this table is built. That matters because
// the table is initialized before a test has started a store.
const RowWrite kPlayerRowWrites[] = {
    {"Coins", [] { return store()->setUserCoins(1); }},
    {"Hints", [] { return store()->setUserHints(1); }},
    {"Arrows", [] { return store()->setUserArrows(1); }},
    {"Bombs", [] { return store()->setUserBombs(1); }},
    {"Rockets", [] { return store()->setUserRockets(1); }},
    {"Wheels", [] { return store()->setUserWheels(1); }},
    {"BookViews", [] { return store()->setUserBookViews(1); }},
    {"Points", [] { return store()->setUserPoints(1); }},
    {"AdsFlag", [] { return store()->setAdsEnabled(false); }},
    {"Badge", [] { return store()->setCurrentBadge(2); }},
    {"BadgeDays", [] { return store()->setCurrentBadgeDays(2); }},
    {"BadgeAndDays", [] { return store()->setCurrentBadgeAndDays(2, 1); }},
    {"Restore",
     [] {
         int hints = 1, arrows = 1, bombs = 1, rockets = 1, coins = 1, points = 1, ads = 1, badge = 1, days = 0;
         return store()->setUserDetails(hints, arrows, bombs, rockets, coins, points, ads, badge, days);
     }},
    {"LoginType", [] { return store()->setLoginType(LOGIN_GUEST); }},
    {"Token", [] { return store()->setUserToken("t"); }},
    {"Preferences", [] { return store()->setUserAllPreference(true, true, false, "en_us"); }},
    {"Sound", [] { return store()->setUserSoundPreference(false); }},
    {"Language", [] { return store()->setUserLangPreference("en_us"); }},
    {"Position", [] { return store()->setCurrentLevelSublevel(1, 2, 6); }},
    {"Childlevel", [] { return store()->setCurrentChildlevel(3); }},
};
INSTANTIATE_TEST_SUITE_P(PlayerRows, WriteThatChangesNoRowTest, ::testing::ValuesIn(kPlayerRowWrites),
                         [](const auto& info) { return std::string(info.param.name); });

// Puzzle progress of a puzzle that is not stored: nothing to write into, so nothing is acknowledged.
TEST_F(FacadeTest, ProgressOfAnUnknownPuzzleFails) {
    EXPECT_FALSE(store()->setRevealedWordsAndLetters(999, "0,", "(0,0,A)|", false));
    EXPECT_FALSE(store()->setRevealedWordsAndLetters(999999, "0,", "(0,0,A)|", true));
    EXPECT_FALSE(store()->setRevealedBonusWords(999, "AT,", false));
    EXPECT_FALSE(store()->setChildlevelPointStarsWon(999, 90, 3));
    EXPECT_FALSE(store()->setDailyPuzzlePointStarsWon(999999, 90, 3));
    EXPECT_FALSE(store()->setWordDataComplete(999));
    EXPECT_FALSE(store()->setChildlevelCompletedStatus(999, 1));
    EXPECT_FALSE(store()->setSublevelStartedStatus(999, 1));
    EXPECT_FALSE(store()->setBadgeData(999, 1, 1));
    // The same calls on a stored puzzle succeed, which ties the failures above to the unknown ids
    // and not to the arguments.
    EXPECT_TRUE(store()->setRevealedWordsAndLetters(2, "0,", "(0,0,A)|", false));
    EXPECT_TRUE(store()->setChildlevelCompletedStatus(2, 1));
    EXPECT_TRUE(store()->setPrevDoubleRewards(true));
    // With its row gone, the flag that was accepted a moment ago has nothing to be written into
    // and the call must report that.
    raw().exec("DELETE FROM UserData");
    EXPECT_FALSE(store()->setPrevDoubleRewards(false));
}

// The storage layer neither clamps nor refuses a negative balance: -3 comes back as -3, so a lower
// limit is up to the callers.
TEST_F(FacadeTest, BalancesMayGoBelowZeroInStorage) {
    ASSERT_TRUE(store()->setUserHints(-3));
    _UserDetails d;
    ASSERT_TRUE(store()->getUserDetails(d));
    EXPECT_EQ(d.Hints, -3);
}

TEST_F(FacadeTest, RestoredBalancesUnlockTheBadgesBeforeTheCurrentOne) {
    // The restore takes no wheels and no book views. Setting them first shows that it leaves both
    // alone: 2 and 9 reappear in the balances below.
    ASSERT_TRUE(store()->setUserWheels(2));
    ASSERT_TRUE(store()->setUserBookViews(9));
    int hints = 1, arrows = 2, bombs = 3, rockets = 4, coins = 50, points = 60, ads = 0, badge = 4, days = 2;
    EXPECT_TRUE(store()->setUserDetails(hints, arrows, bombs, rockets, coins, points, ads, badge, days));
    _UserDetails d;
    ASSERT_TRUE(store()->getUserDetails(d));
    std::vector<int> balances{d.Coins,     d.Hints,  d.Arrows,    d.Bombs,        d.Rockets,         d.Wheels,
                              d.BookViews, d.Points, d.EnableAds, d.CurrentBadge, d.CurrentBadgeDays};
    EXPECT_EQ(balances, (std::vector<int>{50, 1, 2, 3, 4, 2, 9, 60, 0, 4, 2}));
    std::vector<_BadgeData> badges;
    ASSERT_TRUE(store()->getAllBadgeData(badges));
    // With badge 4 and 2 days restored, badges 1 to 3 count as finished (unlocked, days equal to
    // UnlockDays), badge 4 is started with 2 days but still locked, and later ones stay untouched.
    for (const _BadgeData& b : badges) {
        if (b.Id < 4) {
            EXPECT_EQ(b.Unlocked, 1) << b.Id;
            EXPECT_EQ(b.Started, 1) << b.Id;
            EXPECT_EQ(b.CurrentDays, b.UnlockDays) << b.Id;
        } else if (b.Id == 4) {
            EXPECT_EQ(b.Started, 1);
            EXPECT_EQ(b.CurrentDays, 2);
            EXPECT_EQ(b.Unlocked, 0);
        } else {
            EXPECT_EQ(b.Started, 0) << b.Id;
            EXPECT_EQ(b.CurrentDays, 0) << b.Id;
        }
    }
}

// A false result does not mean that nothing changed. With current badge 2 and no UserData table
// the call fails, yet badge 1 is unlocked in the file.
TEST_F(FacadeTest, RestoreRunsTheBadgeStatementsAndFailsWithoutTheBalances) {
    raw().exec("DROP TABLE UserData");
    int hints = 1, arrows = 1, bombs = 1, rockets = 1, coins = 1, points = 1, ads = 1, badge = 2, days = 1;
    EXPECT_FALSE(store()->setUserDetails(hints, arrows, bombs, rockets, coins, points, ads, badge, days));
    EXPECT_EQ(raw().value("SELECT Unlocked FROM Badges WHERE Id=1"), "1");
    raw().exec("DROP TABLE Badges");
    EXPECT_FALSE(store()->setUserDetails(hints, arrows, bombs, rockets, coins, points, ads, badge, days));
}

TEST_F(FacadeTest, PreferencesOneByOneAndTogether) {
    ASSERT_TRUE(store()->setUserSoundPreference(false));
    ASSERT_TRUE(store()->setUserLangPreference("en_us"));
    // The variables start as the opposite of what is expected, so a getter that leaves its outputs
    // alone would be caught.
    bool sound = true, music = false, notif = false;
    std::string language;
    ASSERT_TRUE(store()->getUserPreference(sound, music, notif, language));
    EXPECT_FALSE(sound);
    // Music and notifications were not set, so they must still hold the template's values: a
    // single setter may not overwrite its neighbours.
    EXPECT_TRUE(music && notif);
    EXPECT_EQ(language, "en_us");
    ASSERT_TRUE(store()->setUserAllPreference(true, false, false, "xx_yy"));
    ASSERT_TRUE(store()->getUserPreference(sound, music, notif, language));
    EXPECT_TRUE(sound);
    EXPECT_FALSE(music || notif);
    EXPECT_EQ(language, "xx_yy");
    EXPECT_EQ(raw().value("SELECT Music FROM UserPref"), "0");
}

// The push token and the rating state in Settings outlive the wipe, while coins (3 back to 500)
// and position (childlevel 9 back to 1) return to the template's values. One User row must remain,
// so the fresh player replaces the old one and is not added beside it.
TEST_F(FacadeTest, WipeKeepsTokenAndRatingStateAndStartsAFreshPlayer) {
    ASSERT_TRUE(store()->setUserToken("push"));
    ASSERT_TRUE(store()->setSettingsState("0,17,", 1, 2));
    ASSERT_TRUE(store()->setUserCoins(3));
    ASSERT_TRUE(store()->setCurrentChildlevel(9));
    store()->ReInitialize();
    EXPECT_TRUE(store()->IsFirstInstall());
    EXPECT_EQ(store()->getUserToken(), "push");
    EXPECT_EQ(raw().value("SELECT Token FROM User"), "push");
    EXPECT_EQ(raw().value("SELECT Param2 FROM Settings WHERE Id=1"), "0,17,");
    EXPECT_EQ(raw().value("SELECT Coins||','||Hints||','||Bombs FROM UserData"), "500,5,5");
    EXPECT_EQ(raw().value("SELECT Childlevel FROM LevelInfo"), "1");
    EXPECT_EQ(raw().column("SELECT Guid FROM User").size(), 1u);
    EXPECT_EQ(store()->getUserGuid(), LEXAVINE_FALLBACK_PLAYER_ID);
}

// The flag describes how this run began, not the age of the file: a wipe leaves it true in the
// test above and false here.
TEST_F(FacadeTest, WipeOfALaterStartKeepsTheFirstInstallFlag) {
    restartStore();
    ASSERT_FALSE(store()->IsFirstInstall());
    store()->ReInitialize();
    EXPECT_FALSE(store()->IsFirstInstall());
}

TEST_F(FacadeTest, WipeWithAnUnreadableRatingStateKeepsTheTemplatesState) {
    // The rating state can no longer be read from the old file. The wipe goes ahead regardless,
    // and the new file shows the template's own "0".
    raw().exec("ALTER TABLE Settings RENAME TO Gone");
    store()->ReInitialize();
    EXPECT_EQ(raw().value("SELECT Param2 FROM Settings WHERE Id=1"), "0");
}

TEST_F(FacadeTest, WipeWithoutTemplateKeepsTheOldFileAndTheCache) {
    ASSERT_TRUE(store()->setUserToken("tok"));
    ASSERT_TRUE(store()->setUserCoins(77));
    // Read after both setters, so the byte-for-byte comparison also covers the token and the
    // coins.
    std::string before = storetest::readFile(dbPath());
    std::filesystem::remove(templatePath());
    store()->ReInitialize();
    EXPECT_EQ(storetest::readFile(dbPath()), before);
    EXPECT_EQ(store()->getUserToken(), "tok");
    EXPECT_EQ(store()->getUserGuid(), LEXAVINE_FALLBACK_PLAYER_ID);
    // The store has to stay usable after the failed wipe, so the old balances are read through the
    // facade and not just from the file.
    _UserDetails d;
    ASSERT_TRUE(store()->getUserDetails(d));
    EXPECT_EQ(d.Coins, 77);
}

// A wipe whose new file cannot be finished (here: no Settings table for the kept rating state) leaves the old
// player's file in place rather than one without its rows.
TEST_F(FacadeTest, WipeThatCannotFinishTheNewFileKeepsTheOldOne) {
    ASSERT_TRUE(store()->setSettingsState("0,17,", 1, 2));
    ASSERT_TRUE(store()->setUserCoins(77));
    // The player's own file still has its Settings table, so the rating state can be read; it is
    // the new file that has no place to put it.
    editTemplate({"DROP TABLE Settings"});
    store()->ReInitialize();
    EXPECT_EQ(raw().value("SELECT Coins FROM UserData"), "77");
    EXPECT_EQ(raw().value("SELECT Param2 FROM Settings WHERE Id=1"), "0,17,");
    // The new file is built beside the old one under this name, and an abandoned attempt must not
    // leave it lying around.
    EXPECT_FALSE(std::filesystem::exists(dbPath() + ".new"));
}

TEST_F(FacadeTest, WordMapsAndGuessBirds) {
    ASSERT_TRUE(store()->getOtherGameModesData());
    auto& bonus = store()->getBonusWordsMap();
    auto& guess = store()->getGuessWordsMap();
    auto& birds = store()->getGuessBirdsMap();
    EXPECT_EQ(std::to_string(bonus.size()), raw().value("SELECT count(*) FROM WordMeaning WHERE Bonus=1"));
    EXPECT_EQ(std::to_string(guess.size()),
              raw().value("SELECT count(*) FROM WordMeaning WHERE Bonus=1 AND UseGuess<>0"));
    // Guess words are the bonus words with UseGuess set, so a key missing from the bonus map would
    // mean that the two were filled by different rules.
    for (auto& entry : guess) EXPECT_EQ(bonus.count(entry.first), 1u) << entry.first;
    EXPECT_EQ(std::to_string(birds.size()), raw().value("SELECT count(DISTINCT Place) FROM Place"));
}

TEST_F(FacadeTest, TwoPlacesOfOneNameMakeOneGuessBird) {
    // Place 2 takes the name of place 1, so there are now fewer distinct names than rows, and a
    // bird for each row would make the result too long.
    raw().exec("UPDATE Place SET Place=(SELECT Place FROM Place WHERE Id=1) WHERE Id=2");
    std::vector<_GuessBird> birds;
    ASSERT_TRUE(helper()->GetAllGuessBirdsData(birds));
    EXPECT_EQ(std::to_string(birds.size()), raw().value("SELECT count(DISTINCT Place) FROM Place"));
}

// Finding no bonus words is a valid result: the load succeeds with two empty maps and goes on to
// the birds. A missing Place table, by contrast, is an error and makes the helper return false.
TEST_F(FacadeTest, NoBonusWordsStillLoadsTheBirds) {
    raw().exec("UPDATE WordMeaning SET Bonus=0");
    EXPECT_TRUE(store()->getOtherGameModesData());
    EXPECT_TRUE(store()->getBonusWordsMap().empty());
    EXPECT_TRUE(store()->getGuessWordsMap().empty());
    EXPECT_FALSE(store()->getGuessBirdsMap().empty());
    raw().exec("DROP TABLE Place");
    std::vector<_GuessBird> birds;
    EXPECT_FALSE(helper()->GetAllGuessBirdsData(birds));
}

// The clock moves add up, at 86400 seconds a day: 1 day after the install, then 1 - 3 = -2, which
// is reported as 0, then -2 + 400 = 398.
TEST_F(FacadeTest, DaysPassedSinceInstall) {
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    EXPECT_EQ(settings->GetDaysPassedInstall(), 0);
    clock.advance(86400);
    EXPECT_EQ(settings->GetDaysPassedInstall(), 1);
    clock.advance(-3 * 86400);
    EXPECT_EQ(settings->GetDaysPassedInstall(), 0);  // installed "in the future"
    clock.advance(400 * 86400);
    EXPECT_EQ(settings->GetDaysPassedInstall(), 398);
    raw().exec("DROP TABLE User");
    EXPECT_EQ(settings->GetDaysPassedInstall(), 0);  // an unreadable install date counts as today
}

TEST_F(FacadeTest, DaysPastDateAcrossAMonthEnd) {
    int day = 25, month = 2, year = 2026;
    // The 13 days fit a clock at 10 March 2026: 3 days from the 25th to 28 February, the month's
    // last day that year, and 10 more into March.
    EXPECT_EQ(GlobalSettingManager::getInstance()->GetDaysPastDate(day, month, year), 13);
}

}  // namespace
