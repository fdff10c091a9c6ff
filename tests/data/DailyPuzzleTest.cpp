// The daily puzzle tables: re-dating from today, loading by date key, month colours, storing a delivered
// puzzle, and the started and completed flags.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "data/LocalDBHelper.h"
#include "data/LocalDBManager.h"
#include "tests/data/StoreFixture.h"

namespace {

using engine::Color3B;
using storetest::StoreTest;

// Exercises the daily puzzle part of the store against a fixture database and a clock the tests
// can set. Tests usually re-date the calendar first, which gives puzzle 1 today's date, and then
// load or flag puzzles by their dd_mm_yyyy key. Results are checked both through the store and by
// raw SQL, so what was written is verified apart from the code that reads it back. Failure cases
// matter as much: an unknown day, a leftover temporary table and a second delivery for the same
// day.
LocalDBManager* store() { return LocalDBManager::getInstance(); }

// Noon UTC of a calendar day.
int64_t noonUtc(int year, int month, int day) {
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2. timegm
    // reads the fields as UTC, whatever the local time zone is.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = 12;
    return static_cast<int64_t>(timegm(&tm));
}

class DailyPuzzleTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        startStore();
    }
    // Reads the date key straight from the table; a puzzle without a date comes back as the text
    // "NULL".
    std::string key(int puzzle) {
        return raw().value("SELECT Timekey FROM DailyPuzzleData WHERE Puzzleid=" + std::to_string(puzzle));
    }
    // Bare puzzle rows up to the given id, so that the whole calendar can be checked.
    void addRowsUpTo(int last) {
        // Counting starts at 9 because the fixture already holds puzzles 1 to 8. The first row of
        // the recursion is unconditional, so 9 is inserted even for a smaller last id.
        raw().exec("WITH RECURSIVE n(i) AS (SELECT 9 UNION ALL SELECT i+1 FROM n WHERE i<" + std::to_string(last) +
                   ") INSERT INTO DailyPuzzleData (Puzzleid,Word) SELECT i,'ABC' FROM n");
    }
};

TEST_F(DailyPuzzleTest, ReDatingGivesTodayToPuzzleOneAndClearsProgress) {
    clock.set(noonUtc(2024, 3, 5));
    // Every row gets progress first, so that the check further down can tell cleared columns from
    // ones that were empty all along.
    raw().exec("UPDATE DailyPuzzleData SET Started=1,Completed=1,RevealedWords='0,',RevealedBonusWords='AB,',"
               "RevealedLetterArrangement='(0,0,A)|'");
    raw().exec("UPDATE DailyPuzzle SET HintsUsed=4 WHERE PuzzleId=1");
    // These two ids lie on either side of the calendar's end: 1152 is the last puzzle to get a
    // date.
    raw().exec("INSERT INTO DailyPuzzleData (Puzzleid,Word) VALUES (1152,'ABC'),(1153,'ABC')");
    ASSERT_TRUE(store()->resetDailyPuzzleData());
    EXPECT_EQ(key(1), "05_03_2024");
    EXPECT_EQ(key(2), "06_03_2024");
    // Puzzle n is dated n - 1 days after today, so this one falls 1151 days after 5 March 2024.
    EXPECT_EQ(key(1152), "30_04_2027");
    EXPECT_EQ(key(1153), "NULL");
    EXPECT_EQ(raw().value("SELECT count(*) FROM DailyPuzzleData WHERE Started+Completed>0 OR "
                          "RevealedWords||RevealedBonusWords||RevealedLetterArrangement<>''"),
              "0");
    // The hint count lives in the other table, DailyPuzzle, and re-dating leaves it alone.
    EXPECT_EQ(raw().value("SELECT HintsUsed FROM DailyPuzzle WHERE PuzzleId=1"), "4");
}

TEST_F(DailyPuzzleTest, ReDatingSurvivesALeftoverTemporaryTable) {
    clock.set(noonUtc(2024, 12, 30));
    raw().exec("CREATE TABLE TempTableF (Id INTEGER PRIMARY KEY AUTOINCREMENT, Date TEXT)");
    // The junk rows occupy ids 1 and 2. Dates appended behind them would start at id 3 and no
    // longer line up with the puzzle ids.
    raw().exec("INSERT INTO TempTableF (Date) VALUES ('junk'),('junk')");
    ASSERT_TRUE(store()->resetDailyPuzzleData());
    EXPECT_EQ(key(1), "30_12_2024");
    EXPECT_EQ(key(2), "31_12_2024");
    // The sequence runs over the end of the year.
    EXPECT_EQ(key(3), "01_01_2025");
    EXPECT_EQ(raw().value("SELECT count(*) FROM sqlite_master WHERE name='TempTableF'"), "0");
}

TEST_F(DailyPuzzleTest, ReDatingCountsCalendarDaysAcrossDaylightSaving) {
    addRowsUpTo(1152);
    const char* zone = std::getenv("TZ");
    // The value is copied because the pointer from getenv may no longer be valid once setenv
    // changes the variable.
    std::string saved = zone ? zone : "";
    setenv("TZ", "America/New_York", 1);
    tzset();
    // 23:30 local on the eve of the spring change, and again on the eve of the autumn change.
    for (int64_t now : {noonUtc(2024, 3, 10) - 7 * 3600 - 1800, noonUtc(2024, 11, 3) - 8 * 3600 - 1800}) {
        clock.set(now);
        ASSERT_TRUE(store()->resetDailyPuzzleData());
        // Rearranges dd_mm_yyyy into yyyy-mm-dd, the form SQLite's date function accepts.
        std::vector<std::string> keys = raw().column(
            "SELECT substr(Timekey,7,4)||'-'||substr(Timekey,4,2)||'-'||substr(Timekey,1,2) FROM DailyPuzzleData "
            "ORDER BY Puzzleid");
        ASSERT_EQ(keys.size(), 1152u);
        // SQLite works out the day after each key without regard to the local time zone, which
        // makes it an independent check for gaps and repeats.
        for (std::size_t i = 1; i < keys.size(); ++i)
            ASSERT_EQ(raw().value("SELECT date('" + keys[i - 1] + "','+1 day')"), keys[i]) << i;
    }
    EXPECT_EQ(key(1), "02_11_2024");
    setenv("TZ", saved.c_str(), 1);
    tzset();
}

TEST_F(DailyPuzzleTest, TodaysPuzzleLoadsWithTheMonthColours) {
    clock.set(noonUtc(2024, 4, 2));
    ASSERT_TRUE(store()->resetDailyPuzzleData());
    _GameData data;
    // Old content must be replaced by the load, not added to: the word count is compared with
    // numOfWords below.
    data.words = {"STALE"};
    ASSERT_TRUE(store()->getDailyPuzzle("03_04_2024", data));
    // Puzzle 1 is dated 2 April, so the key of 3 April belongs to puzzle 2.
    EXPECT_EQ(data.id, 2);
    EXPECT_EQ(data.puzzleIdText, "2");
    EXPECT_EQ(data.timekey, "03_04_2024");
    EXPECT_EQ(static_cast<int>(data.words.size()), data.numOfWords);
    EXPECT_EQ(data.wordCells.size(), data.words.size());
    EXPECT_GE(data.shortestWordLength, 3);
    EXPECT_EQ(data.boardColor, Color3B(255, 255, 255));
    EXPECT_EQ(data.tileTextColor, Color3B(0, 0, 0));
    EXPECT_EQ(data.lineColor, Color3B(229, 145, 114));
    EXPECT_FALSE(data.alreadyPlayed);
    EXPECT_FALSE(data.started);
    EXPECT_EQ(data.hintUsed, 0);
    EXPECT_EQ(data.completed, 0);

    _GameData none;
    none.words = {"STALE"};
    EXPECT_FALSE(store()->getDailyPuzzle("01_01_1999", none));
    // A miss does more than return false: it also resets the caller's data to its defaults, so the
    // stale word is gone.
    EXPECT_EQ(none, _GameData());
}

TEST_F(DailyPuzzleTest, MonthTableDecidesTheColours) {
    struct Case {
        int month;
        Color3B board, line, text;
    } cases[] = {
        {1, {0, 0, 0}, {237, 99, 45}, {255, 255, 255}},      {7, {255, 255, 255}, {53, 118, 202}, {0, 0, 0}},
        {12, {255, 255, 255}, {187, 220, 69}, {0, 0, 0}},   {10, {0, 0, 0}, {60, 64, 141}, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        // The helper takes no date and goes by the clock's month. Noon on the 15th is far enough
        // from either end for the month to be the same in any time zone.
        clock.set(noonUtc(2025, c.month, 15));
        _GameData data;
        LocalDBHelper::getInstance()->GetDailyPuzzleColorSettingsByMonth(data);
        EXPECT_EQ(data.boardColor, c.board) << c.month;
        EXPECT_EQ(data.lineColor, c.line) << c.month;
        EXPECT_EQ(data.tileTextColor, c.text) << c.month;
    }
}

TEST_F(DailyPuzzleTest, FlagsAndTheSavedProgressOfASolvedPuzzle) {
    ASSERT_TRUE(store()->resetDailyPuzzleData());  // today is 10_03_2026
    const std::string today = "10_03_2026";
    // Both start as true, so the later check for false proves that the reads really wrote them.
    bool started = true, completed = true;
    ASSERT_TRUE(store()->getDailyPuzzleStarted(today, started));
    ASSERT_TRUE(store()->getDailyPuzzleCompleted(today, completed));
    EXPECT_FALSE(started || completed);
    // Progress is saved by puzzle id but loaded below by date; the two meet because re-dating gave
    // puzzle 1 today's key.
    ASSERT_TRUE(store()->setRevealedWordsAndLetters(1, "0,", "(0,0,A)|", true));
    ASSERT_TRUE(store()->setDailyPuzzleStarted(today));

    _GameData playing;
    ASSERT_TRUE(store()->getDailyPuzzle(today, playing));
    EXPECT_TRUE(playing.started);
    // The saved "0," comes back as word index 0, and "(0,0,A)|" as the letter A in cell 0, 0.
    EXPECT_EQ(playing.revealedWordIndices, (std::map<int32_t, bool>{{0, true}}));
    EXPECT_EQ(playing.revealedGrid[0][0], "A");

    ASSERT_TRUE(store()->setDailyPuzzleCompleted(today));
    _GameData solved;
    ASSERT_TRUE(store()->getDailyPuzzle(today, solved));
    EXPECT_TRUE(solved.alreadyPlayed);
    // Once a puzzle is completed its saved progress is no longer handed out, and it loads as
    // already played with an empty board.
    EXPECT_TRUE(solved.revealedGrid.empty());
    EXPECT_TRUE(solved.revealedWordIndices.empty());

    EXPECT_FALSE(store()->getDailyPuzzleStarted("01_01_1999", started));
    // No puzzle of that day: nothing was stored, so the flag write fails.
    EXPECT_FALSE(store()->setDailyPuzzleStarted("01_01_1999"));
    EXPECT_FALSE(store()->setDailyPuzzleCompleted("01_01_1999"));
}

TEST_F(DailyPuzzleTest, StoringADeliveredPuzzle) {
    _GameData delivered;
    delivered.puzzleIdText = "5000";
    delivered.timekey = "01_01_2030";
    delivered.word = "TAC";
    delivered.listOfWords = "CAT,ACT";
    delivered.letterArrangement = "(0,0,C)(0,1,A)(0,2,T)|(0,1,A)(1,1,C)(2,1,T)|";
    delivered.numOfRows = 3;
    delivered.numOfColumns = 3;
    delivered.numOfWords = 2;
    std::string existingWord = raw().value("SELECT Word FROM WordMeaning WHERE Id=1");
    std::string existingMeaning = raw().value("SELECT Meaning FROM WordMeaning WHERE Id=1");
    // One word is already in the meaning table and one is new: the stored meaning must survive,
    // and only the new word is inserted, with Bonus 0.
    delivered.wordMeanings = {{existingWord, "changed"}, {"ZZYZX", "a place"}};
    delivered.wordArrangements = {{"CAT", "(0,0)(0,1)(0,2)"}};
    ASSERT_TRUE(store()->addDailyPuzzle(delivered));
    // The columns are joined into one text: the word TAC, then 3 columns, then 2 words.
    EXPECT_EQ(raw().value("SELECT Word||NumOfCols||NumberOfWords FROM DailyPuzzleData WHERE Timekey='01_01_2030'"),
              "TAC32");
    EXPECT_EQ(raw().value("SELECT Meaning FROM WordMeaning WHERE Id=1"), existingMeaning);
    EXPECT_EQ(raw().value("SELECT Meaning||Bonus FROM WordMeaning WHERE Word='ZZYZX'"), "a place0");
    EXPECT_EQ(raw().value("SELECT Puzzleid FROM DailyPuzzleDataArrangement WHERE Word='CAT'"), "5000");
    EXPECT_EQ(raw().value("SELECT count(*) FROM DailyPuzzle WHERE PuzzleId=5000"), "1");

    // Same day under a new id: the delivery is refused as a whole, so neither its new meaning nor
    // its DailyPuzzle row may remain.
    _GameData again = delivered;
    again.puzzleIdText = "5001";
    again.wordMeanings = {{"QWERTY", "keys"}};
    EXPECT_FALSE(store()->addDailyPuzzle(again));
    EXPECT_EQ(raw().value("SELECT count(*) FROM WordMeaning WHERE Word='QWERTY'"), "0");
    EXPECT_EQ(raw().value("SELECT count(*) FROM DailyPuzzle WHERE PuzzleId=5001"), "0");
    // The single row is the CAT arrangement from the first delivery.
    EXPECT_EQ(raw().value("SELECT count(*) FROM DailyPuzzleDataArrangement"), "1");

    _GameData loaded;
    ASSERT_TRUE(store()->getDailyPuzzle("01_01_2030", loaded));
    // The words come back in the order of the delivered comma-separated list.
    EXPECT_EQ(loaded.words, (std::vector<std::string>{"CAT", "ACT"}));
}

}  // namespace
