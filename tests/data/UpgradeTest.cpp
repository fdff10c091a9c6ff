// The schema version, the upgrade chain and the rebuild that carries the player's state over.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/LocalDBHelper.h"
#include "data/LocalDBManager.h"
#include "tests/data/StoreFixture.h"

namespace {

using storetest::StoreTest;

LocalDBHelper* helper() { return LocalDBHelper::getInstance(); }
LocalDBManager* store() { return LocalDBManager::getInstance(); }

// Tests drive upgrade steps through the helper, then check tables with plain SQL through raw(), so
// a wrong getter cannot hide a wrong write.
class UpgradeTest : public StoreTest {
protected:
    // The base fixture is set up first and the store started in it, so each test body begins with
    // a running store.
    void SetUp() override {
        StoreTest::SetUp();
        startStore();
    }
    std::string version() { return raw().value("SELECT Version FROM DBDataInfo"); }
    std::string key(int puzzle) {
        return raw().value("SELECT Timekey FROM DailyPuzzleData WHERE Puzzleid=" + std::to_string(puzzle));
    }
};

TEST_F(UpgradeTest, StoredVersionDecidesTheSteps) {
    // The stored text is read as a leading number: "abc" and " +0x" behave like 0 and rebuild the
    // file, while 1, 3 and 4 keep it and just get the puzzle dates. From 5 up nothing runs.
    // Negative values differ: -1 is left alone, but -3 returns true and ends at version 5 with
    // neither a rebuild nor dating.
    struct Case {
        const char* stored;
        // `result` is the return value of RunDBUpgrade(); `rebuilt` and `dated` name the two
        // visible effects, which can be absent even when the result is true, as for -3.
        bool result, rebuilt, dated;
        const char* versionAfter;
    } cases[] = {
        {"5", false, false, false, "5"},  {"7", false, false, false, "7"},  {"4", true, false, true, "5"},
        {"3", true, false, true, "5"},    {"1", true, false, true, "5"},    {"0", true, true, true, "5"},
        {"abc", true, true, true, "5"},   {" +0x", true, true, true, "5"},  {"-1", false, false, false, "-1"},
        {"-3", true, false, false, "5"},  {"", false, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("stored version \"") + c.stored + "\"");
        store()->ReInitialize();  // a fresh file for every case
        // A marker for the rebuild: the revealed word "0," survives an upgrade in place and is
        // empty after the file is replaced.
        ASSERT_TRUE(store()->setRevealedWordsAndLetters(2, "0,", "", false));
        // A marker for the dating step: 'X' stays unless the key is written again. A rebuilt file
        // must show the date as well.
        raw().exec("UPDATE DailyPuzzleData SET Timekey='X' WHERE Puzzleid=1");
        raw().exec(std::string("UPDATE DBDataInfo SET Version='") + c.stored + "'");
        EXPECT_EQ(helper()->RunDBUpgrade(), c.result);
        EXPECT_EQ(raw().value("SELECT RevealedWords FROM WordData WHERE Childlevelid=2"), c.rebuilt ? "" : "0,");
        EXPECT_EQ(key(1), c.dated ? "17_08_2023" : "X");
        EXPECT_EQ(version(), c.versionAfter);
    }
}

// Puzzle n is dated n-1 days after 17 August 2023: puzzle 8 gets 24_08_2023, and puzzle 1152, 1151
// days on, gets 11_10_2026. The calendar ends there, so puzzle 1153 stays without a date.
TEST_F(UpgradeTest, DatingGivesTheFixedCalendar) {
    raw().exec("INSERT INTO DailyPuzzleData (Puzzleid,Word) VALUES (1152,'ABC'),(1153,'ABC')");
    raw().exec("CREATE TABLE TempTable (Id INTEGER PRIMARY KEY AUTOINCREMENT, Date TEXT)");  // left by a crash
    // The junk row takes Id 1, so a step that appended to the leftover table would have its first
    // date at Id 2 and shift the calendar.
    raw().exec("INSERT INTO TempTable (Date) VALUES ('junk')");
    ASSERT_TRUE(helper()->PerformDBLevel4Update());
    // The second call shows that the step can be repeated: it meets dates already written and must
    // give the same ones.
    ASSERT_TRUE(helper()->PerformDBLevel4Update());
    EXPECT_EQ(key(1), "17_08_2023");
    EXPECT_EQ(key(2), "18_08_2023");
    EXPECT_EQ(key(8), "24_08_2023");
    EXPECT_EQ(key(1152), "11_10_2026");
    EXPECT_EQ(key(1153), "NULL");
    EXPECT_EQ(raw().value("SELECT count(*) FROM sqlite_master WHERE name='TempTable'"), "0");
}

TEST_F(UpgradeTest, ForcedUpgradeRebuildsAtVersionFive) {
    ASSERT_TRUE(store()->setUserWheels(1));
    EXPECT_TRUE(store()->runForceDBUpgrade());
    // Wheels are not carried over by a rebuild, so 5 in place of the 1 stored above proves that
    // the file was replaced.
    EXPECT_EQ(raw().value("SELECT Wheels FROM UserData"), "5");
    EXPECT_EQ(version(), "5");
}

TEST_F(UpgradeTest, RebuildKeepsThePlayerAndResetsTheRest) {
    std::string name = "Ann", email = "ann@example.com";
    ASSERT_TRUE(store()->setUserNameEmail(name, email));
    ASSERT_TRUE(store()->setUserFBID("fb-9"));
    ASSERT_TRUE(store()->setUserToken("tok-9"));
    ASSERT_TRUE(store()->setLoginType(LOGIN_FACEBOOK));
    ASSERT_TRUE(store()->setCurrentLevelSublevel(2, 4, 18));
    // Hints, arrows, bombs and rockets get different values, so a carry that swaps two of these
    // columns fails the comparison below.
    int hints = 1, arrows = 2, bombs = 3, rockets = 4, coins = 77, points = 900, ads = 0, badge = 3, days = 1;
    ASSERT_TRUE(store()->setUserDetails(hints, arrows, bombs, rockets, coins, points, ads, badge, days));
    ASSERT_TRUE(store()->setUserWheels(1));
    ASSERT_TRUE(store()->setUserBookViews(7));
    ASSERT_TRUE(store()->addInitQuests("10-3-2026"));
    std::map<int, int> progress{{5, 12}};
    ASSERT_TRUE(store()->updateQuestProgess(progress));
    ASSERT_TRUE(store()->setUserAllPreference(false, true, false, "xx_yy"));
    ASSERT_TRUE(store()->setRevealedWordsAndLetters(3, "0,", "(0,0,A)|", false));
    ASSERT_TRUE(store()->setSettingsState("1", 1, 2));
    ASSERT_TRUE(store()->setLastInviteAction(4));
    ASSERT_TRUE(store()->setSurfaceData(SURFACE_DIALOG_FB_CONNECT, 0, 0));
    ASSERT_TRUE(store()->setParticlesExtracted());
    ASSERT_TRUE(store()->incrementSublevelHintUsed(5));
    _UserInfo before;
    ASSERT_TRUE(helper()->GetDBUserInfo(before));
    // Time passes between installation and rebuild, so carried dates can be told from new ones: an
    // installation date taken at the rebuild would be three days late.
    clock.advance(3 * 86400);

    EXPECT_TRUE(helper()->PerformDBLevel1Update());

    _UserInfo after;
    ASSERT_TRUE(helper()->GetDBUserInfo(after));
    EXPECT_EQ(after.Guid, before.Guid);
    EXPECT_EQ(after.Fbid, "fb-9");
    EXPECT_EQ(after.Token, "tok-9");
    EXPECT_EQ(after.Name, "Ann");
    EXPECT_EQ(after.Email, "ann@example.com");
    EXPECT_EQ(std::vector<int>({after.IDay, after.IMonth, after.IYear}), std::vector<int>({10, 3, 2026}));
    EXPECT_EQ(after.LoginType, 2);
    EXPECT_EQ(raw().value("SELECT Level||','||Sublevel||','||Childlevel FROM LevelInfo"), "2,4,18");
    // The player stands at childlevel 18, so 18 - 1 = 17 childlevels count as completed, even
    // though revealed words and hint counters are dropped.
    EXPECT_EQ(raw().value("SELECT count(*) FROM Childlevel WHERE Completed=1"), "17");

    _UserDetails d;
    ASSERT_TRUE(helper()->GetUserDetails(after.Guid, d));
    std::vector<int> balances{d.Coins,     d.Hints,  d.Arrows,    d.Bombs,        d.Rockets,         d.Wheels,
                              d.BookViews, d.Points, d.EnableAds, d.CurrentBadge, d.CurrentBadgeDays};
    // Wheels and BookViews are the exceptions among the balances: the stored 1 and 7 come back as
    // 5 and 0.
    EXPECT_EQ(balances, (std::vector<int>{77, 1, 2, 3, 4, 5, 0, 900, 0, 3, 1}));
    EXPECT_EQ(raw().value("SELECT Unlocked FROM Badges WHERE Id=2"), "1");

    std::map<int, _QuestData> quests;
    ASSERT_TRUE(helper()->GetAllQuests(quests));
    ASSERT_EQ(quests.size(), 16u);
    EXPECT_EQ(quests[5].progress, 12);
    EXPECT_EQ(quests[1].date, "10-3-2026");
    EXPECT_EQ(quests[3].lastdate, "10-3-2026");

    // Each flag starts as the opposite of what is expected, so a getter that leaves one untouched
    // fails. Sound and music are carried; notifications and language are not, despite the false
    // and "xx_yy" stored above.
    bool sound = true, music = false, notif = false;
    std::string language;
    ASSERT_TRUE(helper()->GetUserPreference(after.Guid, sound, music, notif, language));
    EXPECT_FALSE(sound);
    EXPECT_TRUE(music);
    EXPECT_TRUE(notif);
    EXPECT_EQ(language, "en_us");

    // Back to the template: puzzle progress, counters, settings, surfaced dialogs, invitations, particles.
    EXPECT_EQ(raw().value("SELECT RevealedWords||RevealedLetterArrangement FROM WordData WHERE Childlevelid=3"), "");
    EXPECT_EQ(raw().value("SELECT HintsUsed FROM Childlevel WHERE Childlevelid=5"), "0");
    EXPECT_EQ(raw().value("SELECT Param2 FROM Settings WHERE Id=1"), "0");
    EXPECT_EQ(raw().value("SELECT Day FROM LastInviteAction"), "0");
    EXPECT_EQ(raw().value("SELECT Count FROM SurfaceDialogData WHERE Type=2"), "3");
    EXPECT_EQ(raw().value("SELECT Extracted FROM UtilsData WHERE Id=1"), "0");
    // The daily rewards of the three days since installation count as taken.
    EXPECT_EQ(raw().value("SELECT group_concat(Id) FROM DailyBenefitsData WHERE Completed=1"), "1,2,3");
    // The carried player must take the place of any user in the template; a second row would leave
    // two identities in the file.
    EXPECT_EQ(raw().column("SELECT Guid FROM User").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dbPath() + ".bak"));
}

TEST_F(UpgradeTest, RebuildWithoutTemplateKeepsTheOldFile) {
    ASSERT_TRUE(store()->setUserCoins(4321));
    std::string before = storetest::readFile(dbPath());
    std::filesystem::remove(templatePath());
    EXPECT_FALSE(helper()->PerformDBLevel1Update());
    // Comparing whole files catches even a partial write that the coin balance would not show.
    EXPECT_EQ(storetest::readFile(dbPath()), before);
    EXPECT_FALSE(std::filesystem::exists(dbPath() + ".bak"));
    _UserDetails d;
    // Reading through the store also shows that it still works on the old file after the failed
    // rebuild.
    ASSERT_TRUE(store()->getUserDetails(d));
    EXPECT_EQ(d.Coins, 4321);
}

// The new file must hold the player before it replaces the old one: when the carried state cannot be written
// (here the template lacks the preferences table), the old file stays as it was.
TEST_F(UpgradeTest, RebuildThatCannotWriteThePlayerKeepsTheOldFile) {
    ASSERT_TRUE(store()->setUserCoins(4321));
    std::string before = storetest::readFile(dbPath());
    editTemplate({"DROP TABLE UserPref"});
    EXPECT_FALSE(helper()->PerformDBLevel1Update());
    EXPECT_EQ(storetest::readFile(dbPath()), before);
    // The half-made replacement must not stay beside the player's file after the failure.
    EXPECT_FALSE(std::filesystem::exists(dbPath() + ".new"));
    _UserDetails d;
    ASSERT_TRUE(store()->getUserDetails(d));
    EXPECT_EQ(d.Coins, 4321);
}

TEST_F(UpgradeTest, OtherStepsAndTheDryRun) {
    EXPECT_TRUE(helper()->PerformDBLevel2Update());
    EXPECT_TRUE(helper()->PerformDBLevel3Update());
    raw().exec("UPDATE DailyPuzzleData SET Timekey='X'");
    // False does not mean that nothing happened: the call still replaces the 'X' keys with dates,
    // and the version reads 5 afterwards.
    EXPECT_FALSE(helper()->PerformDBUpgrades(4));
    EXPECT_EQ(key(1), "17_08_2023");
    EXPECT_EQ(version(), "5");
    std::string v, date;
    ASSERT_TRUE(helper()->GetDBVersionInfo(v, date));
    EXPECT_EQ(v, "5");
    EXPECT_FALSE(date.empty());
    EXPECT_EQ(store()->getDBDate(), date);
}

}  // namespace
