// Reward schedules, the quest table and the stored server commands.
#include <gtest/gtest.h>

#include "data/LocalDBHelper.h"
#include "data/LocalDBManager.h"
#include "tests/data/StoreFixture.h"

namespace {

using storetest::StoreTest;

// Asks for the instance on each call instead of keeping the pointer, because a test may destroy
// the manager and start another halfway through.
LocalDBManager* store() { return LocalDBManager::getInstance(); }

// Every test here begins with a started store. The tests act through store() and then check the
// stored rows through raw(), a separate connection to the same file, so a wrong write cannot be
// hidden by a matching wrong read.
class SchedulesQuestsTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        startStore();
    }
    // Joins seven columns into one text so that a single comparison checks the quest's row.
    // "2,14,3,0,5-3-2024,5-3-2024,1" reads as questtype 2, actiontype 14, target 3, progress 0,
    // date, lastdate and iteration 1. An empty date shows as two commas side by side. A NULL in
    // any column turns the whole text into "NULL", and a missing row gives "<no row>", so neither
    // passes for an empty field.
    std::string quest(int id) {
        return raw().value("SELECT questtype||','||actiontype||','||target||','||progress||','||date||','||lastdate||"
                           "','||iteration FROM Quest WHERE Id=" +
                           std::to_string(id));
    }
};

TEST_F(SchedulesQuestsTest, DailyRewardOfADayUntilItIsTaken) {
    // Gives the row a date that is not zero, so that the zeros expected in the returned record
    // mean something.
    raw().exec("UPDATE DailyBenefitsData SET Day=9,Month=9,Year=2029 WHERE Id=3");
    std::vector<_DailyRewards> rewards;
    ASSERT_TRUE(store()->getGrantRewards(3, rewards));
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0].Id, 3);
    EXPECT_EQ(std::to_string(rewards[0].Type), raw().value("SELECT Type FROM DailyBenefitsData WHERE Id=3"));
    EXPECT_EQ(std::to_string(rewards[0].Quantity), raw().value("SELECT Quantity FROM DailyBenefitsData WHERE Id=3"));
    // The row holds 9, 9 and 2029, yet the record comes back with zeros: this getter does not hand
    // over the date columns.
    EXPECT_EQ(std::vector<int>({rewards[0].Day, rewards[0].Month, rewards[0].Year, rewards[0].Extra}),
              std::vector<int>({0, 0, 0, 0}));
    ASSERT_TRUE(store()->setGrantedReward(3));
    // Starts with one element so that the size check after the failed call shows that the call
    // neither appended to the vector nor cleared it.
    std::vector<_DailyRewards> after{_DailyRewards()};
    EXPECT_FALSE(store()->getGrantRewards(3, after));
    EXPECT_EQ(after.size(), 1u);
    // A day without a row gives the same false as a day whose reward was taken, so the result
    // alone does not tell the two apart.
    EXPECT_FALSE(store()->getGrantRewards(99999, after));
}

// The template keys the schedule by day; a schedule without that key may hold several rows for one day.
TEST_F(SchedulesQuestsTest, SeveralOpenRowsOfOneDayOnAKeylessSchedule) {
    // SELECT * copies by position, so the new table has to list its columns in the order of the
    // old one. The last insert leaves Completed at its default 0, which makes it a second open row
    // for day 2.
    editTemplate({"ALTER TABLE DailyBenefitsData RENAME TO Keyed",
                  "CREATE TABLE DailyBenefitsData (Id INTEGER NOT NULL DEFAULT 0, Type INTEGER NOT NULL DEFAULT 0, "
                  "Quantity INTEGER NOT NULL DEFAULT 0, Day INTEGER NOT NULL DEFAULT 0, Month INTEGER NOT NULL "
                  "DEFAULT 0, Year INTEGER NOT NULL DEFAULT 0, Completed INTEGER NOT NULL DEFAULT 0)",
                  "INSERT INTO DailyBenefitsData SELECT * FROM Keyed", "DROP TABLE Keyed",
                  "INSERT INTO DailyBenefitsData (Id,Type,Quantity) VALUES (2,5,9)"});
    // SetUp has already started the store on the unedited template. The player's file and the
    // manager built on it must go first, or the start below would not pick up the keyless table.
    LocalDBHelper::getInstance()->DeleteLocalDB();
    LocalDBManager::destroyInstance();
    startStore();
    std::vector<_DailyRewards> rewards;
    ASSERT_TRUE(store()->getGrantRewards(2, rewards));
    ASSERT_EQ(rewards.size(), 2u);
    EXPECT_EQ(rewards[1].Type, 5);
    EXPECT_EQ(rewards[1].Quantity, 9);
    // The reward is marked by day and not by single row, so one call closes both rows and the next
    // query finds nothing open.
    ASSERT_TRUE(store()->setGrantedReward(2));
    EXPECT_EQ(raw().value("SELECT count(*) FROM DailyBenefitsData WHERE Id=2 AND Completed=1"), "2");
    EXPECT_FALSE(store()->getGrantRewards(2, rewards));
}

TEST_F(SchedulesQuestsTest, DailyPuzzleRewardsAndTheDoubleRewardsFlag) {
    _DailyRewards reward;
    reward.Type = 2;
    reward.Quantity = 40;
    reward.Day = 5;
    reward.Month = 3;
    reward.Year = 2026;
    ASSERT_TRUE(store()->insertInstallDailyPuzzleReward(reward));
    // The same reward goes in twice on purpose: puzzle rewards may share a date, and the two rows
    // get the ids 1 and 2 that the steps below rely on.
    ASSERT_TRUE(store()->insertInstallDailyPuzzleReward(reward));
    std::vector<_DailyRewards> byDate;
    ASSERT_TRUE(store()->getGrantDailyPuzzleRewards(5, 3, 2026, byDate));
    EXPECT_EQ(byDate.size(), 2u);
    // Here the argument is the id of one row, so the twin with the same date stays open.
    ASSERT_TRUE(store()->setGrantedDailyPuzzleReward(1));
    std::vector<_DailyRewards> open, available;
    ASSERT_TRUE(store()->getGrantDailyPuzzleRewards(5, 3, 2026, open));
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].Id, 2);
    ASSERT_TRUE(store()->getAvailableDailyPuzzleRewards(1, available));
    ASSERT_EQ(available.size(), 1u);
    EXPECT_EQ(available[0].Quantity, 40);
    // The row is stored with day 5, as the query by date has just shown, but this getter leaves
    // Day at 0.
    EXPECT_EQ(available[0].Day, 0);

    // Reads the last id instead of assuming it, as the length of the schedule belongs to the
    // template. The new reward must take the next id: a schedule ending at 30 would get row 31.
    std::string lastDay = raw().value("SELECT max(Id) FROM DailyBenefitsData");
    ASSERT_TRUE(store()->insertInstallReward(reward));
    EXPECT_EQ(raw().value("SELECT max(Id) FROM DailyBenefitsData"), std::to_string(std::stoi(lastDay) + 1));

    // Starts as true so that the false below can only come from the call having written it.
    bool flag = true;
    ASSERT_TRUE(store()->getPrevDoubleRewards(flag));
    EXPECT_FALSE(flag);
    ASSERT_TRUE(store()->setPrevDoubleRewards(true));
    ASSERT_TRUE(store()->getPrevDoubleRewards(flag));
    EXPECT_TRUE(flag);
}

TEST_F(SchedulesQuestsTest, SixteenInitialQuests) {
    std::map<int, _QuestData> quests;
    // An empty table counts as success with an empty map, unlike the reward getters above, which
    // return false when they find nothing.
    EXPECT_TRUE(store()->getAllQuests(quests));
    EXPECT_TRUE(quests.empty());
    ASSERT_TRUE(store()->addInitQuests("5-3-2024"));
    // The start date goes to quests 1, 2 and 3, and quest 3 gets it as lastdate too. The quests
    // sampled from 4 on carry no date.
    EXPECT_EQ(quest(1), "1,1,5,0,5-3-2024,,1");
    EXPECT_EQ(quest(2), "1,11,5,0,5-3-2024,,1");
    EXPECT_EQ(quest(3), "2,14,3,0,5-3-2024,5-3-2024,1");
    EXPECT_EQ(quest(4), "2,12,50,0,,,1");
    EXPECT_EQ(quest(14), "2,10,15,0,,,1");
    EXPECT_EQ(quest(15), "2,11,15,0,,,1");
    EXPECT_EQ(quest(16), "2,13,15,0,,,1");
    ASSERT_TRUE(store()->getAllQuests(quests));
    ASSERT_EQ(quests.size(), 16u);
    // Indexing the map would create a blank quest for a missing id, so the size is asserted before
    // this.
    EXPECT_EQ(quests[12].actiontype, 8);
    EXPECT_EQ(quests[12].iteration, 1);
    EXPECT_TRUE(quests[12].rewards.empty());
    EXPECT_FALSE(store()->addInitQuests(""));  // the ids are taken
}

// Operations of many statements reach the disk as one commit (one flush, not sixteen), with the outcome of the
// statements run one by one: a failure stops the run and what ran before it stays.
int commits = 0;
// Returning 0 lets SQLite go on with the commit; any other value would turn it into a rollback.
int countCommit(void*) {
    ++commits;
    return 0;
}

TEST_F(SchedulesQuestsTest, ManyStatementOperationsCommitOnce) {
    // A commit hook sees only the commits of the connection it is set on, so it must sit on the
    // store's own connection. Writes made through raw() are not counted.
    sqlite3* connection = nullptr;
    ASSERT_TRUE(LocalDBHelper::getInstance()->GetDBConnection(connection));
    sqlite3_commit_hook(connection, countCommit, nullptr);
    // The counter is global and would keep its value if the test ran again in the same process.
    commits = 0;
    ASSERT_TRUE(store()->addInitQuests("5-3-2024"));
    EXPECT_EQ(commits, 1);
    // Three quests are updated, yet the count may only go from 1 to 2.
    std::map<int, int> progress{{1, 2}, {5, 7}, {16, 3}};
    ASSERT_TRUE(store()->updateQuestProgess(progress));
    EXPECT_EQ(commits, 2);
    ASSERT_TRUE(store()->resetDailyPuzzleData());
    EXPECT_EQ(commits, 3);

    // Quest 3 taken by another row halfway: quests 1 and 2 stay, nothing after them is written.
    raw().exec("DELETE FROM Quest");
    // Makes the third insert collide with a taken id. The nines tell this row apart from the quest
    // 3 the store would write, which begins with "2,14,3".
    raw().exec("INSERT INTO Quest (Id,questtype,actiontype,target,progress,date,lastdate,iteration) "
               "VALUES (3,9,9,9,0,'','',1)");
    EXPECT_FALSE(store()->addInitQuests("6-3-2024"));
    // Rows 1 and 2 are there although the call returned false, so a caller must not take a failure
    // to mean that nothing was written.
    EXPECT_EQ(raw().column("SELECT Id FROM Quest ORDER BY Id"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(quest(3), "9,9,9,0,,,1");
    // The connection outlives this test body, so the hook is taken off before the fixture tears
    // down.
    sqlite3_commit_hook(connection, nullptr, nullptr);
}

TEST_F(SchedulesQuestsTest, InitialQuestsWithoutADate) {
    ASSERT_TRUE(store()->addInitQuests(""));
    // In SQL a NULL never equals '', so a count of 16 also proves that the missing dates are
    // stored as empty text and not as NULL.
    EXPECT_EQ(raw().value("SELECT count(*) FROM Quest WHERE date='' AND lastdate=''"), "16");
}

TEST_F(SchedulesQuestsTest, QuestWrites) {
    ASSERT_TRUE(store()->addInitQuests("1-1-2026"));
    std::map<int, int> none;
    // An empty progress map is refused, while saveAllQuests below accepts an empty map as nothing
    // to do.
    EXPECT_FALSE(store()->updateQuestProgess(none));
    std::map<int, int> progress{{1, 3}, {2, 4}, {5, 9}};
    ASSERT_TRUE(store()->updateQuestProgess(progress));
    // Resets only the listed ids: progress goes to 0 and the date is replaced, while target and
    // iteration stay. Quest 5 is not in the list and keeps its 9.
    ASSERT_TRUE(store()->resetDailyQuests("1,2", "2-1-2026"));
    EXPECT_EQ(quest(1), "1,1,5,0,2-1-2026,,1");
    EXPECT_EQ(quest(2), "1,11,5,0,2-1-2026,,1");
    EXPECT_EQ(quest(5), "2,1,15,9,,,1");
    EXPECT_TRUE(store()->resetDailyQuests("", "3-1-2026"));
    // Empty pieces of the list are passed over, so ",5,,"  names quest 5 alone, and an empty list
    // succeeds without touching a row.
    EXPECT_TRUE(store()->resetDailyQuests(",5,,", "3-1-2026"));
    EXPECT_EQ(quest(5), "2,1,15,0,3-1-2026,,1");

    // Starting a new iteration takes target, iteration and date from the record but sets progress
    // to 0 and writes the date into lastdate as well. The 99 and "ignored" are there to show that
    // these two fields are not used.
    _QuestData next;
    next.Id = 3;
    next.target = 7;
    next.iteration = 2;
    next.progress = 99;
    next.date = "4-1-2026";
    next.lastdate = "ignored";
    ASSERT_TRUE(store()->commitNewQuestIteration(next));
    EXPECT_EQ(quest(3), "2,14,7,0,4-1-2026,4-1-2026,2");
    // In contrast to the call above, this one stores progress and lastdate just as the record
    // gives them.
    next.progress = 2;
    next.date = "5-1-2026";
    next.lastdate = "4-1-2026";
    ASSERT_TRUE(store()->updateQuestDataWithDate(next));
    EXPECT_EQ(quest(3), "2,14,7,2,5-1-2026,4-1-2026,2");

    std::map<int, _QuestData> all;
    ASSERT_TRUE(store()->getAllQuests(all));
    all[4].progress = 40;
    all[4].target = 60;
    all[4].iteration = 3;
    ASSERT_TRUE(store()->saveAllQuests(all));
    EXPECT_EQ(quest(4), "2,12,60,40,,,3");
    std::map<int, _QuestData> empty;
    EXPECT_TRUE(store()->saveAllQuests(empty));
}

TEST_F(SchedulesQuestsTest, ServerCommandsRunOnce) {
    // Both command tables offer the same four operations, so pointers to the member functions let
    // one body test them both. A further table with these signatures needs only another entry.
    struct Table {
        bool (LocalDBManager::*insert)(_UserGlobalCommand&);
        bool (LocalDBManager::*exists)(int);
        bool (LocalDBManager::*pending)(std::map<int, _UserGlobalCommand>&);
        bool (LocalDBManager::*complete)(_UserGlobalCommand&);
        const char* name;
    } tables[] = {
        {&LocalDBManager::insertUserCommand, &LocalDBManager::checkUserCommandExist,
         &LocalDBManager::getUserCommandFromDB, &LocalDBManager::setUserCommandComplete, "UserCommands"},
        {&LocalDBManager::insertGlobalCommand, &LocalDBManager::checkGlobalCommandExist,
         &LocalDBManager::getGlobalCommandFromDB, &LocalDBManager::setGlobalCommandComplete, "GlobalCommands"},
    };
    for (const Table& t : tables) {
        SCOPED_TRACE(t.name);
        std::map<int, _UserGlobalCommand> commands;
        // The inner parentheses are required, since a call binds tighter than ->* does. With no
        // command waiting the result is false.
        EXPECT_FALSE((store()->*t.pending)(commands));
        _UserGlobalCommand command;
        command.cmdId = 41;
        command.cmdType = 4;
        command.quantity = 250;
        // The apostrophe would end a quoted SQL literal, and the line break and double quotes must
        // survive too; the text read back has to match byte for byte.
        command.data = "{\"a\":\"it's\",\n\"b\":[1,2]}";
        command.reason = "gift";
        command.executeon = "2026-03-10";
        // Status and flag are set to values that must not come back: a stored command reads as
        // status 0 with the flag off.
        command.status = 2;
        command.flag = true;
        EXPECT_FALSE((store()->*t.exists)(41));
        ASSERT_TRUE((store()->*t.insert)(command));
        EXPECT_FALSE((store()->*t.insert)(command));
        EXPECT_TRUE((store()->*t.exists)(41));
        ASSERT_TRUE((store()->*t.pending)(commands));
        ASSERT_EQ(commands.count(41), 1u);
        const _UserGlobalCommand& read = commands[41];
        EXPECT_EQ(read.cmdType, 4);
        EXPECT_EQ(read.quantity, 250);
        EXPECT_EQ(read.data, command.data);
        EXPECT_EQ(read.reason, "gift");
        EXPECT_EQ(read.executeon, "2026-03-10");
        EXPECT_EQ(read.status, 0);
        EXPECT_FALSE(read.flag);
        // Completing a command takes it off the pending list but keeps its row, so its id is still
        // recognised if the same command comes in again.
        ASSERT_TRUE((store()->*t.complete)(command));
        std::map<int, _UserGlobalCommand> left;
        EXPECT_FALSE((store()->*t.pending)(left));
        EXPECT_TRUE((store()->*t.exists)(41));
        // An id that was never inserted must give false, and the attempt must not create a row for
        // it.
        _UserGlobalCommand unstored = command;
        unstored.cmdId = 42;
        EXPECT_FALSE((store()->*t.complete)(unstored)) << "a command without a row is not done";
        EXPECT_FALSE((store()->*t.exists)(42));
    }
}

// A wiped file has no quest rows: saving a restored set stores each quest whole, the rows it lacks inserted and
// the others kept.
TEST_F(SchedulesQuestsTest, SavingQuestsIntoATableWithoutTheirRowsStoresThem) {
    ASSERT_TRUE(store()->addInitQuests(""));
    // Keeps quest 16, which the restored set does not name, to show that saving does not remove
    // rows outside the set.
    raw().exec("DELETE FROM Quest WHERE Id<>16");
    std::map<int, _QuestData> restored;
    for (int id : {1, 3}) {
        _QuestData& q = restored[id];
        q.Id = id;
        q.questtype = id == 1 ? 1 : 2;
        q.actiontype = id == 1 ? 1 : 14;
        q.target = 20;
        q.progress = 7;
        q.date = "2-3-2026";
        q.lastdate = id == 3 ? "1-3-2026" : "";
        q.iteration = 2;
    }
    ASSERT_TRUE(store()->saveAllQuests(restored));
    EXPECT_EQ(quest(1), "1,1,20,7,2-3-2026,,2");
    EXPECT_EQ(quest(3), "2,14,20,7,2-3-2026,1-3-2026,2");
    EXPECT_EQ(quest(16), "2,13,15,0,,,1");
    // Two quests inserted plus the one kept make three.
    EXPECT_EQ(raw().value("SELECT count(*) FROM Quest"), "3");
}

TEST_F(SchedulesQuestsTest, ReplacementWordsOfASublevel) {
    _SublevelGameData words;
    words.sublevel = "3";
    words.word = "DOG";
    words.listofwords = "GOD,DOG";
    words.numofrows = 3;
    words.numofcols = 3;
    words.numberofwords = 2;
    ASSERT_TRUE(store()->modifySublevelData(words));
    // All eight rows of sublevel 3 in the fixture get the replacement, and the next check shows
    // that no row of another sublevel did.
    EXPECT_EQ(raw().value("SELECT count(*) FROM WordData WHERE Word='DOG' AND ListOfWords='GOD,DOG' AND "
                          "NumOfRows=3 AND NumOfColumns=3 AND NumOfWords=2"),
              "8");
    EXPECT_EQ(raw().value("SELECT count(*) FROM WordData WHERE Word='DOG' AND Sublevelid<>3"), "0");
    // A sublevel text that matches no row still returns true, so the result says that the
    // statement ran and not that anything changed.
    words.sublevel = "abc";
    words.word = "CAT";
    EXPECT_TRUE(store()->modifySublevelData(words));
    EXPECT_EQ(raw().value("SELECT count(*) FROM WordData WHERE Word='CAT'"), "0");
}

}  // namespace
