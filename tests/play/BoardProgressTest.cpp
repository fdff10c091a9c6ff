// The board's saved progress restored on a later load, the word coins of a puzzle (the rule, the flight and the
// credit), and the pending work of an emptied board, which never runs.
#include <gtest/gtest.h>

#include <ostream>

#include "core/AudioManager.h"
#include "data/DBRecords.h"
#include "engine/base/Director.h"
#include "tests/play/BoardTestSupport.h"

namespace {

using boardtest::addProgress;
using boardtest::BoardJournal;
using boardtest::crossPuzzle;
using boardtest::makePuzzle;
using boardtest::matchWord;
using Strings = std::vector<std::string>;

int coins() {
    _UserDetails details;
    EXPECT_TRUE(LocalDBManager::getInstance()->getUserDetails(details));
    return details.Coins;
}

class BoardProgress : public boardtest::BoardPlayTest {};

TEST_F(BoardProgress, SavedTextsComeBackAsFoundWordsAndShownTiles) {
    _GameData puzzle = crossPuzzle(3);
    addProgress(puzzle, "0,2,", "(0,0,C)|(0,1,A)|");
    BoardJournal journal(3);
    const _GameData before = stored(3);
    load(puzzle);
    EXPECT_EQ(board->getFoundWordCount(), 2);
    EXPECT_EQ(board->getRevealedLetterCount(), 2);
    EXPECT_TRUE(board->isWordFound(0));
    EXPECT_TRUE(board->isWordFound(2));
    EXPECT_EQ(shownCells(board, 5), (Strings{"0,0,C", "0,1,A"}));
    EXPECT_EQ(board->getCellState(0, 2), TileRack::kCellHidden);
    // Neither a save nor a check nor an event.
    EXPECT_TRUE(journal.events().empty());
    EXPECT_EQ(stored(3).revealedLetterArrangement, before.revealedLetterArrangement);
    EXPECT_TRUE(board->CanRevealMoreWords());

    // A saved letter is shown as saved, even where the grid now holds another.
    _GameData changed = crossPuzzle(3);
    addProgress(changed, "", "(1,1,Q)|");
    load(changed);
    EXPECT_EQ(shownCells(board, 5), Strings{"1,1,Q"});
    EXPECT_EQ(board->getFoundWordCount(), 0);

    // A solved puzzle is not restored; a saved index the list does not hold is not counted.
    _GameData solved = crossPuzzle(3);
    addProgress(solved, "0,", "(0,0,C)|");
    solved.completed = 1;
    load(solved);
    EXPECT_EQ(board->getRevealedLetterCount(), 0);
    EXPECT_EQ(board->getFoundWordCount(), 0);
    _GameData stray = crossPuzzle(3);
    addProgress(stray, "1,7,", "");
    load(stray);
    EXPECT_EQ(board->getFoundWordCount(), 1);
    EXPECT_EQ(board->BuildFoundWordsText(), "1,");
}

// A found word (from the circle or the rocket) is said on the log as saved once the store took the board, and
// only then: a puzzle whose row the store lacks takes no write and logs no such line.
TEST_F(BoardProgress, AFoundWordIsAcknowledgedOnTheLogOnlyOnceItIsStored) {
    const std::size_t from = driver().log().size();
    load(crossPuzzle(3));
    matchWord(1);
    EXPECT_EQ(loggedSince(from, "saved word ACE of puzzle 3"), 1);
    EXPECT_EQ(stored(3).revealedWords, "1,");
    board->RevealWord();
    EXPECT_EQ(loggedSince(from, "saved word "), 2);

    const std::size_t later = driver().log().size();
    load(crossPuzzle(99999));
    matchWord(0);
    board->RevealWord();
    EXPECT_EQ(board->getFoundWordCount(), 2);
    EXPECT_EQ(loggedSince(later, "saved word"), 0);
}

TEST_F(BoardProgress, ABoardPlayedAndReloadedFromTheStoreShowsTheSameCells) {
    const int id = 22;  // a 6 by 7 fixture puzzle on a black board
    _GameData puzzle = stored(id);
    ASSERT_EQ(puzzle.words.size(), 4u);
    load(puzzle);
    matchWord(0);
    board->RevealWordLetter();
    board->RevealWordLetters();
    driver().advance(1.1);
    board->SetArrowSelect(true);
    // The first hidden cell in walking order, tapped.
    const auto [row, column] = firstHiddenCell(7);
    ASSERT_GE(row, 0);
    driver().tap(cellPoint(board, row, column));
    driver().advance(0.6);
    ASSERT_EQ(board->getCellState(row, column), TileRack::kCellRevealed);

    Strings revealed;
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c)
            if (board->getCellState(r, c) == TileRack::kCellRevealed)
                revealed.push_back(std::to_string(r) + "," + std::to_string(c) + "," + puzzle.letterGrid[r][c]);
    const int found = board->getFoundWordCount();
    const int count = board->getRevealedLetterCount();
    ASSERT_GE(count, 5);

    _GameData again = stored(id);
    EXPECT_EQ(again.revealedLetterArrangement, board->BuildRevealedCellsText());
    load(again);
    EXPECT_EQ(shownCells(board, 7), revealed);
    EXPECT_EQ(board->getRevealedLetterCount(), count);
    EXPECT_EQ(board->getFoundWordCount(), found);
    EXPECT_TRUE(board->isWordFound(0));
}

// Word coins: only on a first play of an even id with no saved cell.
struct CoinCase {
    int id;
    bool replay;
    const char* savedCells;
    bool coins;
};

void PrintTo(const CoinCase& c, std::ostream* out) {
    *out << "id " << c.id << (c.replay ? " replay" : "") << " saved '" << c.savedCells << "'";
}

class WordCoins : public BoardProgress, public ::testing::WithParamInterface<CoinCase> {};

TEST_P(WordCoins, LieOnOneWordAndAreCreditedOnceWhenItIsFound) {
    const CoinCase& c = GetParam();
    _GameData puzzle = crossPuzzle(c.id);
    addProgress(puzzle, "", c.savedCells);
    load(puzzle, c.replay);
    if (!c.coins) {
        EXPECT_FALSE(board->isWordCoinsActive());
        EXPECT_EQ(board->getWordCoinsWordIndex(), -1);
        EXPECT_TRUE(board->getWordCoins().empty());
        EXPECT_EQ(board->getChildByTag(TileRack::kTagWordCoin), nullptr);
        return;
    }
    // Drawn from the seed of the load's second.
    const int word = drawAt(kSecond, 3);
    ASSERT_TRUE(board->isWordCoinsActive());
    ASSERT_EQ(board->getWordCoinsWordIndex(), word);
    ASSERT_EQ(board->getWordCoins().size(), 3u);
    const auto& cells = board->getPuzzle().wordCells.at(board->getPuzzle().words[word]);
    for (std::size_t k = 0; k < 3; ++k) {
        engine::Sprite* coin = board->getWordCoins()[k];
        EXPECT_EQ(coin->getTag(), TileRack::kTagWordCoin);
        EXPECT_EQ(coin->getLocalZOrder(), 1);
        EXPECT_FALSE(coin->isVisible());
        EXPECT_EQ(coin->getPosition(), board->getCellPosition(static_cast<int>(cells[k].x), static_cast<int>(cells[k].y)));
    }
    engine::Sprite* coin = board->getWordCoins()[0];
    const float scale = 0.7f * board->getTile(0, 0)->getContentSize().width / coin->getContentSize().width;
    driver().advance(0.45);
    EXPECT_FALSE(coin->isVisible());
    driver().advance(0.1);
    EXPECT_TRUE(coin->isVisible());
    EXPECT_FLOAT_EQ(coin->getScale(), scale);
    // The pop-in leaves the coins alone.
    board->AnimateUIElements();
    driver().advance(0.5);
    EXPECT_FLOAT_EQ(coin->getScale(), scale);

    BoardJournal journal(c.id);
    const int balance = coins();
    board->MoveWordCoinsToBasketAndCommit((word + 1) % 3);
    EXPECT_EQ(coins(), balance);
    board->MoveWordCoinsToBasketAndCommit(word);
    EXPECT_EQ(coins(), balance + 3);  // credited at once
    EXPECT_FALSE(board->isWordCoinsActive());
    board->MoveWordCoinsToBasketAndCommit(word);
    EXPECT_EQ(coins(), balance + 3);
    EXPECT_TRUE(journal.events().empty());

    const engine::Size win = window();
    const engine::Size vault = engine::Sprite::createWithSpriteFrameName("BonusVault.png")->getContentSize();
    const engine::Vec2 target(win.width - vault.width - board->getMarginX() - board->getMarginExtra(),
                              -(0.25f * win.height + 1.75f * vault.height - board->getMarginY() +
                                1.5f * board->getMarginExtra()));
    driver().advance(0.45);
    EXPECT_TRUE(journal.events().empty());
    EXPECT_EQ(effectCount("coindrop.mp3"), 0);
    driver().advance(0.1);
    EXPECT_EQ(journal.events(), Strings{"economy 7 Word Coins 0"});
    EXPECT_EQ(effectCount("coindrop.mp3"), 1);
    for (engine::Sprite* flown : board->getWordCoins()) {
        EXPECT_FALSE(flown->isVisible());
        EXPECT_NEAR(flown->getPositionX(), target.x, 0.01f);
        EXPECT_NEAR(flown->getPositionY(), target.y, 0.01f);
        EXPECT_FLOAT_EQ(flown->getScale(), 0.4f);
    }
    driver().advance(1.0);
    EXPECT_EQ(journal.events().size(), 1u);
    EXPECT_EQ(coins(), balance + 3);
}

const CoinCase kCoinCases[] = {
    {2, false, "", true},
    {2, true, "", false},
    {2, false, "(0,0,C)|", false},
    {2, true, "(0,0,C)|", false},
    {3, false, "", false},
    {3, true, "", false},
    {3, false, "(0,0,C)|", false},
    {3, true, "(0,0,C)|", false},
};

INSTANTIATE_TEST_SUITE_P(Rule, WordCoins, ::testing::ValuesIn(kCoinCases), [](const auto& info) {
    const CoinCase& c = info.param;
    return std::string(c.id % 2 ? "odd" : "even") + (c.replay ? "_replay" : "_first") +
           (c.savedCells[0] ? "_saved" : "_fresh");
});

TEST_F(BoardProgress, CoinsOfZeroWidthKeepScaleOneAndLogOncePerCoin) {
    const boardtest::ZeroSizeFrame noCoin("DailyRewardCoin.png");
    const std::size_t logged = driver().log().size();
    load(crossPuzzle(2));
    ASSERT_EQ(board->getWordCoins().size(), 3u);
    EXPECT_EQ(board->getWordCoinScale(), 1.0f);
    driver().advance(0.6);
    for (engine::Sprite* coin : board->getWordCoins()) EXPECT_EQ(coin->getScale(), 1.0f);
    EXPECT_EQ(loggedSince(logged, "DailyRewardCoin.png"), 3);
}

TEST_F(BoardProgress, AnEmptiedBoardRunsNoneOfThePendingWorkOfItsTiles) {
    load(crossPuzzle(2));
    ASSERT_TRUE(board->isWordCoinsActive());
    const int word = board->getWordCoinsWordIndex();
    driver().advance(0.6);

    // A bomb about to go off, an arrow in flight and coins in flight, all of the first puzzle.
    AudioManager::getInstance()->PlayBombTick();
    ASSERT_NE(AudioManager::getInstance()->GetBombTickId(), 0u);
    board->RevealWordLetters();
    const auto [row, column] = firstHiddenCell(5);
    board->SetArrowSelect(true);
    driver().tap(cellPoint(board, row, column));
    ASSERT_EQ(board->getCellState(row, column), TileRack::kCellRevealed);
    const int balance = coins();
    board->MoveWordCoinsToBasketAndCommit(word);
    ASSERT_EQ(coins(), balance + 3);
    const std::string savedCells = stored(2).revealedLetterArrangement;

    BoardJournal journal(2);
    driver().audio().clearCalls();
    // The next puzzle: odd id, so no coins of its own.
    load(crossPuzzle(3));
    // The tick stops silently with the board.
    EXPECT_EQ(AudioManager::getInstance()->GetBombTickId(), 0u);
    EXPECT_EQ(driver().audio().callsOf("stopEffect").size(), 1u);
    driver().advance(1.5);
    EXPECT_TRUE(journal.events().empty());
    EXPECT_TRUE(playedEffects().empty());
    EXPECT_EQ(stored(2).revealedLetterArrangement, savedCells);
    EXPECT_EQ(stored(3).revealedLetterArrangement, "");
    EXPECT_EQ(board->getRevealedLetterCount(), 0);
    EXPECT_EQ(board->getChildByTag(TileRack::kTagWordCoin), nullptr);
    EXPECT_EQ(coins(), balance + 3);
    EXPECT_FALSE(board->getArrowSprite()->isVisible());
}

TEST_F(BoardProgress, CoinsOfAnEmptiedBoardNeverShowOnTheNextOne) {
    load(crossPuzzle(2));
    ASSERT_FALSE(board->getWordCoins().empty());
    ASSERT_TRUE(board->CleanTileRack());
    EXPECT_EQ(board->getChildrenCount(), 0u);
    EXPECT_EQ(board->getArrowSprite(), nullptr);
    EXPECT_EQ(board->getFirework(1), nullptr);
    driver().advance(1.0);  // the show timer of the coins was cancelled with them
    _GameData next = crossPuzzle(3);
    ASSERT_TRUE(board->LoadTileRack(next, false));
    EXPECT_EQ(board->getChildByTag(TileRack::kTagWordCoin), nullptr);
}

}  // namespace
