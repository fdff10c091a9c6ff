// The end of a swipe on fixture puzzles: a new word of the puzzle, a word found again, a bonus word (new and
// again), a wrong word; their events, sounds, flights and saves in order; the last word's completion timer.
#include <gtest/gtest.h>

#include <algorithm>

#include "services/FirebaseEventsManager.h"
#include "tests/play/CircleTestSupport.h"

namespace {

using circletest::CircleTest;
using circletest::PlayJournal;
using Entries = std::vector<std::string>;

// Swipe sounds and letters of a word, as the journal shows them.
Entries picks(const std::string& word) {
    Entries out;
    for (char letter : word) {
        out.push_back("sound tileselect");
        out.push_back(std::string("select ") + letter);
    }
    return out;
}

Entries operator+(Entries a, const Entries& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

int wordIndex(const _GameData& puzzle, const std::string& word) {
    auto it = std::find(puzzle.words.begin(), puzzle.words.end(), word);
    return it == puzzle.words.end() ? -1 : static_cast<int>(it - puzzle.words.begin());
}

int bonusTilesOn(TileRack* board) {
    int n = 0;
    for (engine::Node* child : board->getChildren()) n += child->getTag() == TileRack::kTagBonusTile ? 1 : 0;
    return n;
}

class CircleMatchTest : public CircleTest {
protected:
    _GameData play(int childlevelId) {
        _GameData puzzle = childlevel(childlevelId);
        load(puzzle);
        return puzzle;
    }
};

TEST_F(CircleMatchTest, ANewWordFliesToTheBoardWhichSavesIt) {
    _GameData puzzle = play(1);  // ACT, CAT
    const int cat = wordIndex(puzzle, "CAT");
    ASSERT_GE(cat, 0);
    PlayJournal journal(driver());
    swipeWord("CAT");
    // The word enters the book (announced once) as it is matched, then the sound, then the event that the board
    // reveals and saves; the strip clears at once.
    EXPECT_EQ(journal.take(), (picks("CAT") + Entries{"show dict", "sound correctword", "word " + std::to_string(cat),
                                                     "empty"}));
    EXPECT_EQ(grid->getFoundCount(), 1);
    EXPECT_EQ(strip->getText(), "");
    EXPECT_FALSE(strip->isShaking());
    EXPECT_EQ(stored(1).revealedWords, std::to_string(cat) + ",");

    // Each letter flies from below the board to its cell.
    const std::vector<engine::Vec2>& cells = puzzle.wordCells.at("CAT");
    ASSERT_EQ(cells.size(), 3u);
    auto tileAt = [&](const engine::Vec2& cell) {
        return board->getRevealedTile(static_cast<int>(cell.x), static_cast<int>(cell.y));
    };
    for (const engine::Vec2& cell : cells) {
        ASSERT_NE(tileAt(cell), nullptr);
        EXPECT_LT(tileAt(cell)->getPositionY(), board->getCellPosition(static_cast<int>(cell.x), static_cast<int>(cell.y)).y);
    }
    driver().advance(0.55);
    for (const engine::Vec2& cell : cells) {
        const engine::Vec2 target = board->getCellPosition(static_cast<int>(cell.x), static_cast<int>(cell.y));
        EXPECT_NEAR(tileAt(cell)->getPositionX(), target.x, 0.01);
        EXPECT_NEAR(tileAt(cell)->getPositionY(), target.y, 0.01);
    }
    // The word book holds the word with its meaning.
    const auto& book = WordMeaningBucket::getInstance()->getList();
    ASSERT_EQ(book.size(), 1u);
    EXPECT_EQ(book[0].word, "CAT");
    EXPECT_EQ(book[0].meaning, puzzle.wordMeanings["CAT"]);
    EXPECT_EQ(book[0].meaningId, puzzle.meaningIds[puzzle.wordMeanings["CAT"]]);
    EXPECT_NE(book[0].meaningId, 0);
}

TEST_F(CircleMatchTest, AWordFoundAgainIsReportedWithoutCountingOrSaving) {
    _GameData puzzle = play(14);  // ORE, RED, ROD, RODE
    swipeWord("RED");
    driver().advance(1);
    const std::string saved = stored(14).revealedWords;
    PlayJournal journal(driver());
    swipeWord("RED");
    const int red = wordIndex(puzzle, "RED");
    EXPECT_EQ(journal.take(), (picks("RED") + Entries{"sound alreadyfoundword", "word again " + std::to_string(red),
                                                     "empty"}));
    EXPECT_EQ(grid->getFoundCount(), 1);
    EXPECT_EQ(stored(14).revealedWords, saved);
    EXPECT_EQ(WordMeaningBucket::getInstance()->getList().size(), 1u);
    EXPECT_FALSE(strip->isShaking());
}

TEST_F(CircleMatchTest, ANewBonusWordFliesToTheVaultAndIsSavedOnceFoundAgainItIsOnlyReported) {
    _GameData puzzle = play(12);  // LET, TEN, LENT; bonus NET
    ASSERT_EQ(bonusWordsOf(puzzle), (Entries{"NET"}));
    PlayJournal journal(driver());
    swipeWord("NET");
    EXPECT_EQ(journal.take(), (picks("NET") + Entries{"sound bonusword", "empty"}));
    EXPECT_EQ(stored(12).revealedBonusWords, "NET,");
    EXPECT_EQ(grid->GetRevealedBonusWordsCount(), 1);
    EXPECT_EQ(grid->getFoundCount(), 0);
    EXPECT_EQ(bonusTilesOn(board), 3);
    EXPECT_FALSE(strip->isShaking());
    EXPECT_TRUE(WordMeaningBucket::getInstance()->getList().empty());  // bonus words stay out of the book

    driver().advance(0.9);
    EXPECT_TRUE(journal.take().empty());
    driver().advance(0.15);
    EXPECT_EQ(journal.take(), (Entries{"bonus landed 1"}));
    EXPECT_EQ(bonusTilesOn(board), 0);

    swipeWord("NET");
    EXPECT_EQ(journal.take(), (picks("NET") + Entries{"bonus again", "empty"}));
    EXPECT_EQ(bonusTilesOn(board), 0);
    EXPECT_FALSE(strip->isShaking());
    EXPECT_EQ(stored(12).revealedBonusWords, "NET,");
    driver().advance(1.5);
    EXPECT_TRUE(journal.take().empty());
}

// A new bonus word is said on the log as saved once the store took it, and only then: not when found again, and
// not for a puzzle whose row the store lacks (the write fails).
TEST_F(CircleMatchTest, ABonusWordIsAcknowledgedOnTheLogOnlyOnceItIsStored) {
    auto saidSaved = [&](const std::string& line) {
        int n = 0;
        for (const engine::LogEntry& entry : driver().log()) n += entry.text == line;
        return n;
    };
    play(12);  // bonus NET
    swipeWord("NET");
    swipeWord("NET");
    EXPECT_EQ(saidSaved("saved bonus word NET of puzzle 12"), 1);

    _GameData unstored = childlevel(12);
    unstored.id = 99999;
    load(unstored);
    swipeWord("NET");
    EXPECT_EQ(grid->GetRevealedBonusWordsCount(), 1);
    EXPECT_EQ(saidSaved("saved bonus word NET of puzzle 99999"), 0);
}

TEST_F(CircleMatchTest, TheSavedBonusWordsAreInByteOrderNotTheOrderFound) {
    play(16);  // EAT, EAST, SEAT, TEAS; bonus ATE, SET, TEA, ...
    swipeWord("TEA");
    swipeWord("SET");
    swipeWord("ATE");
    EXPECT_EQ(stored(16).revealedBonusWords, "ATE,SET,TEA,");
    std::map<std::string, bool> expected{{"ATE", true}, {"SET", true}, {"TEA", true}};
    EXPECT_EQ(grid->GetRevealedBonusWords(), expected);
}

TEST_F(CircleMatchTest, TwoBonusWordsWithinASecondEachClearTheirOwnTiles) {
    play(16);
    PlayJournal journal(driver());
    swipeWord("SET");
    driver().advance(0.3);
    swipeWord("EATS");
    EXPECT_EQ(bonusTilesOn(board), 7);
    // The first flight lands: only its three tiles go.
    driver().advance(0.75);
    EXPECT_EQ(journal.with("bonus landed"), (Entries{"bonus landed 2"}));
    EXPECT_EQ(bonusTilesOn(board), 4);
    driver().advance(0.4);
    EXPECT_EQ(journal.with("bonus landed"), (Entries{"bonus landed 2", "bonus landed 2"}));
    EXPECT_EQ(bonusTilesOn(board), 0);
    EXPECT_EQ(grid->GetBonusTilesInFlight(), 0);
    EXPECT_EQ(stored(16).revealedBonusWords, "EATS,SET,");
}

TEST_F(CircleMatchTest, AWrongWordShakesTheStripAndMatchesNothing) {
    play(1);
    PlayJournal journal(driver());
    swipeWord("TA");
    EXPECT_EQ(journal.take(), (picks("TA") + Entries{"empty wrong"}));
    EXPECT_TRUE(strip->isShaking());
    EXPECT_EQ(grid->getFoundCount(), 0);
    EXPECT_EQ(stored(1).revealedWords, "");
    EXPECT_EQ(stored(1).revealedBonusWords, "");
    for (int i = 0; i < grid->getLetterCount(); ++i) EXPECT_FALSE(picked(i));
    driver().advance(0.45);
    EXPECT_EQ(journal.take(), (Entries{"sound wrongword3_4", "sound wrongword3_4"}));
    EXPECT_EQ(strip->getText(), "");
}

TEST_F(CircleMatchTest, ADictionaryWordShorterThanThePuzzlesShortestIsAWrongWord) {
    _GameData puzzle = play(5);  // TPOS, shortest word 4
    ASSERT_EQ(puzzle.shortestWordLength, 4);
    std::string shortBonus;
    for (const auto& entry : LocalDBManager::getInstance()->getBonusWordsMap()) {
        if (entry.first.size() == 3 && tilesFor(entry.first).size() == 3) shortBonus = entry.first;
    }
    if (shortBonus.empty()) {  // the fixture dictionary may lack one; the rule is the length, so give it one
        shortBonus = "TOP";
        LocalDBManager::getInstance()->getBonusWordsMap()[shortBonus] = 1;
    }
    PlayJournal journal(driver());
    swipeWord(shortBonus);
    EXPECT_EQ(journal.with("empty"), (Entries{"empty wrong"}));
    EXPECT_EQ(grid->GetRevealedBonusWordsCount(), 0);
}

TEST_F(CircleMatchTest, AWordOfThePuzzleWinsOverTheBonusDictionary) {
    _GameData puzzle = play(1);
    LocalDBManager::getInstance()->getBonusWordsMap()["ACT"] = 1;
    PlayJournal journal(driver());
    swipeWord("ACT");
    EXPECT_EQ(journal.with("word"), (Entries{"word " + std::to_string(wordIndex(puzzle, "ACT"))}));
    EXPECT_EQ(grid->GetRevealedBonusWordsCount(), 0);
    EXPECT_EQ(stored(1).revealedBonusWords, "");
}

TEST_F(CircleMatchTest, TheLastWordCompletesThePuzzleAndTwoSecondsLaterTheLevel) {
    play(1);
    PlayJournal journal(driver());
    swipeWord("ACT");
    EXPECT_FALSE(grid->IsGameGridComplete());
    journal.take();
    swipeWord("CAT");
    Entries ending = journal.take();
    // Completion is decided after the swiped word is counted, before the strip clears.
    auto complete = std::find(ending.begin(), ending.end(), "grid complete");
    ASSERT_NE(complete, ending.end());
    EXPECT_LT(std::find(ending.begin(), ending.end(), "word 1"), complete);
    EXPECT_GT(std::find(ending.begin(), ending.end(), "empty"), complete);
    EXPECT_TRUE(grid->IsGameGridComplete());
    EXPECT_TRUE(grid->IsWaitingForResult());

    // Touches are refused meanwhile.
    driver().touchBegin(0, tilePoint(0));
    EXPECT_FALSE(picked(0));
    driver().touchEnd(0, tilePoint(0));
    EXPECT_TRUE(journal.take().empty());

    driver().advance(1.95);  // one frame had passed with the swipe's end
    EXPECT_EQ(journal.count("level completed"), 0);
    driver().advance(0.05);
    EXPECT_EQ(journal.count("level completed"), 1);
    EXPECT_FALSE(grid->IsWaitingForResult());
    driver().advance(3);
    EXPECT_EQ(journal.count("level completed"), 1);
    EXPECT_EQ(journal.count("grid complete"), 0);  // taken above; it fired once
}

TEST_F(CircleMatchTest, AWordRevealedByTheBoardCountsAndTheLastOneCompletes) {
    _GameData puzzle = play(1);
    PlayJournal journal(driver());
    swipeWord("ACT");
    driver().advance(0.5);
    journal.take();
    board->RevealWord();  // the rocket reveals the only word left
    Entries entries = journal.take();
    EXPECT_NE(std::find(entries.begin(), entries.end(), "board word " + std::to_string(wordIndex(puzzle, "CAT"))),
              entries.end());
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "grid complete"), 1);
    EXPECT_EQ(grid->getFoundCount(), 2);
    EXPECT_EQ(WordMeaningBucket::getInstance()->getList().size(), 2u);
    driver().advance(2.05);
    EXPECT_EQ(journal.count("level completed"), 1);
}

// CAT across the top row, COT down the first column; AT lies inside CAT.
_GameData crossing() {
    _GameData puzzle;
    puzzle.id = 9002;
    puzzle.word = "CATO";
    puzzle.words = {"CAT", "COT", "AT"};
    puzzle.listOfWords = "CAT,COT,AT";
    puzzle.numOfWords = 3;
    puzzle.shortestWordLength = 2;
    puzzle.numOfRows = 3;
    puzzle.numOfColumns = 3;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) puzzle.letterGrid[r][c] = "";
    puzzle.letterGrid[0][0] = "C";
    puzzle.letterGrid[0][1] = "A";
    puzzle.letterGrid[0][2] = "T";
    puzzle.letterGrid[1][0] = "O";
    puzzle.letterGrid[2][0] = "T";
    puzzle.wordCells["CAT"] = {engine::Vec2(0, 0), engine::Vec2(0, 1), engine::Vec2(0, 2)};
    puzzle.wordCells["COT"] = {engine::Vec2(0, 0), engine::Vec2(1, 0), engine::Vec2(2, 0)};
    puzzle.wordCells["AT"] = {engine::Vec2(0, 1), engine::Vec2(0, 2)};
    puzzle.lineColor = engine::Color3B(200, 40, 40);
    return puzzle;
}

TEST_F(CircleMatchTest, AWordTheBoardCompletesWhileASwipedWordIsRevealedCountsBeforeIt) {
    _GameData puzzle = crossing();
    load(puzzle);
    PlayJournal journal(driver());
    swipeWord("COT");
    journal.take();
    // CAT also completes AT on the board: reported while CAT is delivered, so completion waits for CAT's count.
    swipeWord("CAT");
    EXPECT_EQ(journal.with("board word"), (Entries{"board word 2"}));
    Entries entries = journal.take();
    auto word = std::find(entries.begin(), entries.end(), "word 0");
    auto side = std::find(entries.begin(), entries.end(), "board word 2");
    auto complete = std::find(entries.begin(), entries.end(), "grid complete");
    ASSERT_NE(complete, entries.end());
    // The board hears of CAT before this journal does, so AT shows first; completion comes after both.
    EXPECT_LT(side, word);
    EXPECT_LT(word, complete);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "grid complete"), 1);
    EXPECT_EQ(grid->getFoundCount(), 3);
    EXPECT_EQ(WordMeaningBucket::getInstance()->getList().size(), 3u);
    driver().advance(2.05);
    EXPECT_EQ(journal.count("level completed"), 1);
}

TEST_F(CircleMatchTest, AWordSwipedAgainRearmsTheBoardCheckAndTheHand) {
    _GameData puzzle = crossing();
    load(puzzle);
    grid->SetupFTUEAnimations();
    swipeWord("COT");
    driver().advance(1.0);
    // AT and CAT now stand complete on the board without having been reported.
    board->LoadRevealLetter(0, 1, "A");
    board->LoadRevealLetter(0, 2, "T");
    engine::Vec2 hand[3];
    ASSERT_TRUE(grid->GetFTUEWordsLocations(hand, 3));  // CAT, the first word not found
    driver().advance(1.4);  // the hand is on its way from the second letter to the third
    const float stroke = hand[0].distance(hand[1]);
    ASSERT_GT(grid->getHand()->getPosition().distance(hand[0]), 0.5f * stroke);
    PlayJournal journal(driver());
    swipeWord("COT");
    EXPECT_EQ(journal.with("word again"), (Entries{"word again 1"}));
    EXPECT_TRUE(journal.with("board word").empty());
    // The hand starts its word again from the first letter.
    EXPECT_LT(grid->getHand()->getPosition().distance(hand[0]), 0.2f * stroke);
    EXPECT_TRUE(grid->getHand()->isVisible());
    driver().advance(0.15);
    EXPECT_EQ(journal.with("board word"), (Entries{"board word 2", "board word 0"}));
    EXPECT_EQ(grid->getFoundCount(), 3);
    EXPECT_EQ(journal.count("grid complete"), 1);
}

TEST_F(CircleMatchTest, ARestoredBoardWithEveryWordFoundCompletesOnlyOnAReswipe) {
    _GameData first = childlevel(1);
    ASSERT_TRUE(LocalDBManager::getInstance()->setRevealedWordsAndLetters(1, "0,1,", "", false));
    _GameData puzzle = childlevel(1);
    PlayJournal journal(driver());
    load(puzzle);
    EXPECT_EQ(grid->getFoundCount(), 2);
    EXPECT_FALSE(grid->IsGameGridComplete());
    EXPECT_EQ(journal.count("grid complete"), 0);
    EXPECT_EQ(WordMeaningBucket::getInstance()->getList().size(), 2u);
    swipeWord("CAT");
    EXPECT_EQ(journal.count("word again 1"), 1);
    EXPECT_EQ(journal.count("grid complete"), 1);
}

TEST_F(CircleMatchTest, AReplayedPuzzleOffersEveryMeaningAtOnceAndAddsNoneTwice) {
    _GameData puzzle = childlevel(14);
    puzzle.alreadyPlayed = true;
    PlayJournal journal(driver());
    load(puzzle);
    EXPECT_EQ(journal.count("show dict"), 1);
    const auto& book = WordMeaningBucket::getInstance()->getList();
    ASSERT_EQ(book.size(), puzzle.words.size());
    for (std::size_t i = 0; i < book.size(); ++i) EXPECT_EQ(book[i].word, puzzle.words[i]);
    swipeWord("ROD");
    EXPECT_EQ(WordMeaningBucket::getInstance()->getList().size(), puzzle.words.size());
    EXPECT_EQ(journal.count("show dict"), 1);
}

}  // namespace
