// Loading a childlevel's puzzle, its saved progress, colours and the word meanings.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/LocalDBHelper.h"
#include "data/LocalDBManager.h"
#include "engine/base/Log.h"
#include "tests/data/StoreFixture.h"

namespace {

using engine::Color3B;
using storetest::StoreTest;

// Loads puzzles into _GameData records and checks what is filled in, restored or reset. A record
// combines the board, its words with their cells and meanings, the colours and the saved progress,
// which is parsed only while the puzzle is unsolved. Failure has different forms: a missing row
// gives a default record and true, a missing connection leaves the record as it was, and a board
// of a forbidden size gives a default record and false. The last tests run one set of board sizes
// through both reading and storing.
LocalDBManager* store() { return LocalDBManager::getInstance(); }

class PuzzleDataTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        startStore();
    }
};

TEST_F(PuzzleDataTest, EveryChildlevelLoadsAPlayablePuzzle) {
    for (int id = 1; id <= 28; ++id) {
        _GameData data;
        ASSERT_TRUE(store()->getGameData(id, data)) << id;
        EXPECT_EQ(data.id, id);
        EXPECT_EQ(static_cast<int>(data.words.size()), data.numOfWords) << id;
        EXPECT_GE(data.shortestWordLength, 3) << id;
        EXPECT_EQ(data.wordCells.size(), data.words.size()) << id;
        for (const std::string& word : data.words) {
            ASSERT_EQ(data.wordCells.count(word), 1u) << id << " " << word;
            EXPECT_EQ(data.wordCells[word].size(), word.size()) << id << " " << word;
            EXPECT_EQ(data.wordMeanings.count(word), 1u) << id << " " << word;
            EXPECT_EQ(data.wordsInBook[word], false);
            EXPECT_EQ(data.meaningIds.count(data.wordMeanings[word]), 1u);
        }
        // The grid is checked as a square on the longer side: a board of 3 rows and 5 columns
        // needs five grid rows of at least five cells, so either index may run up to the longer
        // side.
        int n = std::max(data.numOfRows, data.numOfColumns);
        for (int r = 0; r < n; ++r) EXPECT_GE(data.letterGrid[r].size(), static_cast<std::size_t>(n)) << id;
        EXPECT_TRUE(data.revealedGrid.empty());
        EXPECT_TRUE(data.puzzleIdText.empty());
        EXPECT_FALSE(data.alreadyPlayed);
    }
}

TEST_F(PuzzleDataTest, ColoursOfTheChildlevel) {
    _GameData odd, even;
    ASSERT_TRUE(store()->getGameData(1, odd));
    ASSERT_TRUE(store()->getGameData(5, even));
    EXPECT_EQ(odd.boardColor, Color3B(0, 0, 0));
    EXPECT_EQ(odd.tileTextColor, Color3B(255, 255, 255));
    EXPECT_EQ(odd.lineColor, Color3B(192, 57, 43));
    EXPECT_EQ(even.boardColor, Color3B(255, 255, 255));
    EXPECT_EQ(even.tileTextColor, Color3B(0, 0, 0));

    // Colour parts wrap at 256, so 300 becomes 300-256=44, and the trailing comma is accepted. An
    // empty line colour gives 0,255,0, which is not the default used for levels.
    raw().exec("UPDATE Childlevel SET LineColor='',BoardColor='300,0,0,' WHERE Childlevelid=2");
    _GameData changed;
    ASSERT_TRUE(store()->getGameData(2, changed));
    EXPECT_EQ(changed.lineColor, Color3B(0, 255, 0));
    EXPECT_EQ(changed.boardColor, Color3B(44, 0, 0));
}

TEST_F(PuzzleDataTest, SavedProgressComesBackUntilThePuzzleIsSolved) {
    _GameData data;
    ASSERT_TRUE(store()->getGameData(3, data));
    std::string firstWord = data.words[0];
    const engine::Vec2 cell = data.wordCells[firstWord][0];
    // Builds one saved cell as (x,y,letter) with a closing bar; a word starting with C at 0,2
    // gives (0,2,C)|. The x is the first index into the grid and y the second.
    std::string cells = "(" + std::to_string(static_cast<int>(cell.x)) + "," + std::to_string(static_cast<int>(cell.y)) +
                        "," + firstWord.substr(0, 1) + ")|";
    ASSERT_TRUE(store()->setRevealedWordsAndLetters(3, "0,", cells, false));
    ASSERT_TRUE(store()->setRevealedBonusWords(3, "ZZZ,", false));

    _GameData saved;
    ASSERT_TRUE(store()->getGameData(3, saved));
    // The saved text "0," is a list of word indices with a comma after each, so it yields the
    // single index 0.
    EXPECT_EQ(saved.revealedWordIndices, (std::map<int32_t, bool>{{0, true}}));
    EXPECT_EQ(saved.foundBonusWords, (std::map<std::string, bool>{{"ZZZ", true}}));
    EXPECT_EQ(saved.revealedGrid[static_cast<int>(cell.x)][static_cast<int>(cell.y)], firstWord.substr(0, 1));
    EXPECT_EQ(saved.revealedLetterArrangement, cells);

    // Once solved, the stored text is still returned as it is, but it is no longer parsed into the
    // grid, the word indices and the bonus words.
    ASSERT_TRUE(store()->setWordDataComplete(3));
    _GameData solved;
    ASSERT_TRUE(store()->getGameData(3, solved));
    EXPECT_EQ(solved.completed, 1);
    EXPECT_TRUE(solved.revealedGrid.empty());
    EXPECT_TRUE(solved.revealedWordIndices.empty());
    EXPECT_TRUE(solved.foundBonusWords.empty());
    EXPECT_EQ(solved.revealedWords, "0,");
}

TEST_F(PuzzleDataTest, DailySavesLeaveTheChildlevelAlone) {
    // The last argument chooses the table: true writes to DailyPuzzleData, false to WordData. Both
    // have a row 2, so a mix-up would show.
    ASSERT_TRUE(store()->setRevealedWordsAndLetters(2, "1,", "(0,0,A)|", true));
    ASSERT_TRUE(store()->setRevealedBonusWords(2, "AB,", true));
    EXPECT_EQ(raw().value("SELECT RevealedWords||RevealedLetterArrangement||RevealedBonusWords FROM WordData "
                          "WHERE Childlevelid=2"),
              "");
    EXPECT_EQ(raw().value("SELECT RevealedWords||RevealedLetterArrangement||RevealedBonusWords FROM "
                          "DailyPuzzleData WHERE Puzzleid=2"),
              "1,(0,0,A)|AB,");
}

TEST_F(PuzzleDataTest, MissingRowGivesAResetRecord) {
    _GameData data;
    data.words = {"STALE"};
    data.puzzleIdText = "7";
    // The call succeeds although there is no such row, so callers must look at the record itself,
    // for example its id, to see that nothing was loaded.
    ASSERT_TRUE(store()->getGameData(999, data));
    EXPECT_EQ(data, _GameData());
}

TEST_F(PuzzleDataTest, NoConnectionLeavesTheRecordUntouched) {
    LocalDBHelper::getInstance()->DeleteLocalDB();
    // The database file has to be gone before a folder can take its path. The folder is removed at
    // the end even if a check fails, since those checks do not abort the test.
    std::filesystem::create_directory(dbPath());  // the open call fails on a folder
    _GameData data;
    data.words = {"KEPT"};
    EXPECT_FALSE(store()->getGameData(1, data));
    EXPECT_EQ(data.words, std::vector<std::string>{"KEPT"});
    std::filesystem::remove(dbPath());
}

TEST_F(PuzzleDataTest, MeaningsOfWords) {
    _GameData data;
    ASSERT_TRUE(store()->getGameData(1, data));
    const std::string word = data.words[0];
    std::string meaning, byIdWord, byIdMeaning;
    ASSERT_TRUE(store()->getWordMeaningFromWord(word, meaning));
    EXPECT_EQ(meaning, data.wordMeanings[word]);
    // Closes the circle from word to meaning to id and back to the word. The ids are keyed by the
    // meaning text, not by the word.
    ASSERT_TRUE(store()->getWordMeaningFromId(std::to_string(data.meaningIds[meaning]), byIdWord, byIdMeaning));
    EXPECT_EQ(byIdWord, word);
    EXPECT_EQ(byIdMeaning, meaning);
    std::string untouched = "x";
    EXPECT_FALSE(store()->getWordMeaningFromWord("NOTAWORDATALL", untouched));
    EXPECT_EQ(untouched, "x");
}

TEST_F(PuzzleDataTest, WordsWithoutMeaningAndEmptyWords) {
    _GameData data;
    sqlite3* connection = nullptr;
    ASSERT_TRUE(LocalDBHelper::getInstance()->GetDBConnection(connection));
    EXPECT_FALSE(LocalDBHelper::getInstance()->GetMeaningForWords(connection, {}, data));
    // Empty words are skipped, so a list holding nothing else counts as empty and fails. One real
    // word is enough for true, even if no meaning is found for it.
    EXPECT_FALSE(LocalDBHelper::getInstance()->GetMeaningForWords(connection, {"", ""}, data));
    EXPECT_TRUE(LocalDBHelper::getInstance()->GetMeaningForWords(connection, {"QQQQ", "", "XY"}, data));
    EXPECT_EQ(data.shortestWordLength, 0);
    EXPECT_TRUE(data.wordMeanings.empty());
}

// Board sizes come from stored rows: a side outside 1 to 12 loads as a failed read with one log line, before any
// grid of that size is built, for a childlevel as for a daily puzzle; a server change or answer of that size is
// not stored at all.
struct BoardSize {
    int rows, columns;
    bool allowed;
};

// The test framework finds this by argument type, so it must stay in the namespace of BoardSize.
// Failures then show 3x12 instead of raw bytes.
void PrintTo(const BoardSize& b, std::ostream* out) { *out << b.rows << "x" << b.columns; }

class BoardSizeTest : public PuzzleDataTest, public ::testing::WithParamInterface<BoardSize> {};

TEST_P(BoardSizeTest, OutsideOneToTwelveIsAFailedRead) {
    const BoardSize size = GetParam();
    // The column count is NumOfColumns in WordData but NumOfCols in DailyPuzzleData, so the caller
    // passes the differing part of the name.
    auto set = [&](const std::string& columns) {
        return "NumOfRows=" + std::to_string(size.rows) + ",NumOf" + columns + "=" + std::to_string(size.columns);
    };
    raw().exec("UPDATE WordData SET " + set("Columns") + " WHERE Childlevelid=2");
    ASSERT_TRUE(store()->resetDailyPuzzleData());
    raw().exec("UPDATE DailyPuzzleData SET " + set("Cols") + " WHERE Puzzleid=1");
    // Daily puzzles are looked up by their Timekey and not by Puzzleid, so the key of the changed
    // row is read first.
    const std::string today = raw().value("SELECT Timekey FROM DailyPuzzleData WHERE Puzzleid=1");

    // Capturing starts after the preparation, so the log counts below concern the two reads alone.
    engine::Log::Capture log;
    _GameData childlevel, daily;
    childlevel.words = daily.words = {"STALE"};
    EXPECT_EQ(store()->getGameData(2, childlevel), size.allowed);
    EXPECT_EQ(store()->getDailyPuzzle(today, daily), size.allowed);
    if (size.allowed) {
        EXPECT_EQ(log.entries().size(), 0u);
        EXPECT_EQ(childlevel.numOfRows, size.rows);
        EXPECT_EQ(daily.numOfColumns, size.columns);
    } else {
        EXPECT_EQ(log.count("error: "), 2u);
        EXPECT_EQ(log.entries().size(), 2u);
        EXPECT_EQ(childlevel, _GameData());
        EXPECT_EQ(daily, _GameData());
    }

    _SublevelGameData change;
    change.sublevel = "3";
    change.word = "DOG";
    change.listofwords = "GOD,DOG";
    change.numofrows = size.rows;
    change.numofcols = size.columns;
    change.numberofwords = 2;
    EXPECT_EQ(store()->modifySublevelData(change), size.allowed);
    // Sublevel 3 has eight childlevels and the change reaches all of them, or none if the size is
    // refused.
    EXPECT_EQ(raw().value("SELECT count(*) FROM WordData WHERE Word='DOG'"), size.allowed ? "8" : "0");

    _GameData delivered;
    delivered.puzzleIdText = "5000";
    delivered.timekey = "01_01_2030";
    delivered.word = "TAC";
    delivered.listOfWords = "CAT,ACT";
    delivered.numOfRows = size.rows;
    delivered.numOfColumns = size.columns;
    EXPECT_EQ(store()->addDailyPuzzle(delivered), size.allowed);
    EXPECT_EQ(raw().value("SELECT count(*) FROM DailyPuzzleData WHERE Puzzleid=5000"), size.allowed ? "1" : "0");
}

// Both limits, 1 and 12, are inside the range. Each side is also put outside it on its own, as in
// 13x5 and 5x13, so checking only one side would not pass.
INSTANTIATE_TEST_SUITE_P(Sizes, BoardSizeTest,
                         ::testing::Values(BoardSize{1, 1, true}, BoardSize{12, 12, true}, BoardSize{3, 12, true},
                                           BoardSize{0, 5, false}, BoardSize{5, 0, false}, BoardSize{13, 5, false},
                                           BoardSize{5, 13, false}, BoardSize{-1, 3, false},
                                           BoardSize{2000, 5, false}, BoardSize{12, 13, false}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so -1 by
                             // 3 is named minus1x3.
                             auto side = [](int n) { return n < 0 ? "minus" + std::to_string(-n) : std::to_string(n); };
                             return side(info.param.rows) + "x" + side(info.param.columns);
                         });

}  // namespace
