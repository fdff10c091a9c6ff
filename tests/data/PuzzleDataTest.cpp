// Loading a childlevel's puzzle, its saved progress, colours and the word meanings.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/LocalDBHelper.h"
#include "data/LocalDBManager.h"
#include "tests/data/StoreFixture.h"

namespace {

using engine::Color3B;
using storetest::StoreTest;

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
    std::string cells = "(" + std::to_string(static_cast<int>(cell.x)) + "," + std::to_string(static_cast<int>(cell.y)) +
                        "," + firstWord.substr(0, 1) + ")|";
    ASSERT_TRUE(store()->setRevealedWordsAndLetters(3, "0,", cells, false));
    ASSERT_TRUE(store()->setRevealedBonusWords(3, "ZZZ,", false));

    _GameData saved;
    ASSERT_TRUE(store()->getGameData(3, saved));
    EXPECT_EQ(saved.revealedWordIndices, (std::map<int32_t, bool>{{0, true}}));
    EXPECT_EQ(saved.foundBonusWords, (std::map<std::string, bool>{{"ZZZ", true}}));
    EXPECT_EQ(saved.revealedGrid[static_cast<int>(cell.x)][static_cast<int>(cell.y)], firstWord.substr(0, 1));
    EXPECT_EQ(saved.revealedLetterArrangement, cells);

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
    ASSERT_TRUE(store()->getGameData(999, data));
    EXPECT_EQ(data, _GameData());
}

TEST_F(PuzzleDataTest, NoConnectionLeavesTheRecordUntouched) {
    LocalDBHelper::getInstance()->DeleteLocalDB();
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
    EXPECT_FALSE(LocalDBHelper::getInstance()->GetMeaningForWords(connection, {"", ""}, data));
    EXPECT_TRUE(LocalDBHelper::getInstance()->GetMeaningForWords(connection, {"QQQQ", "", "XY"}, data));
    EXPECT_EQ(data.shortestWordLength, 0);
    EXPECT_TRUE(data.wordMeanings.empty());
}

}  // namespace
