// Reveals on the crossword board: a word found with the letter circle (with a crossing cell), the hint, the bomb,
// the rocket and the arrow, the side-effect check, and the saves and events of each path in their order.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/AudioManager.h"
#include "core/GameManager.h"
#include "core/GlobalSettingManager.h"
#include "engine/render/SpriteFrame.h"
#include "play/DailyPuzzleManager.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "tests/play/BoardTestSupport.h"

namespace {

using boardtest::BoardJournal;
using boardtest::makePuzzle;
using boardtest::matchWord;
using Strings = std::vector<std::string>;

constexpr int kCrossId = 3;
_GameData crossPuzzle() { return boardtest::crossPuzzle(kCrossId); }
// The hidden cells of the cross puzzle in walking order.
const std::vector<std::pair<int, int>> kCrossCells = {{0, 0}, {0, 1}, {0, 2}, {1, 1}, {2, 1}, {2, 2}, {2, 3}};

engine::ParticleSystemQuad* effectOn(engine::Node* node) {
    for (engine::Node* child : node->getChildren())
        if (auto* effect = dynamic_cast<engine::ParticleSystemQuad*>(child)) return effect;
    return nullptr;
}

class BoardReveal : public boardtest::BoardPlayTest {
protected:
    std::string storedWords(int id = kCrossId) { return stored(id).revealedWords; }
    std::string storedCells(int id = kCrossId) { return stored(id).revealedLetterArrangement; }
};

TEST_F(BoardReveal, AWordOfTheCircleRevealsItsCellsOnceAndSavesAtOnce) {
    load(crossPuzzle());
    BoardJournal journal(kCrossId);
    matchWord(0);
    EXPECT_EQ(board->getRevealedLetterCount(), 3);
    EXPECT_EQ(board->getFoundWordCount(), 1);
    EXPECT_TRUE(board->isWordFound(0));
    EXPECT_EQ(journal.withStore(), Strings{"reset | 0, | (0,0,C)|(0,1,A)|(0,2,T)|"});

    // ACE crosses CAT at (0,1): only its two hidden cells count.
    journal.clear();
    matchWord(1);
    EXPECT_EQ(board->getRevealedLetterCount(), 5);
    EXPECT_EQ(board->getCellState(0, 1), TileRack::kCellRevealed);
    EXPECT_EQ(journal.withStore(), Strings{"reset | 0,1, | (0,0,C)|(0,1,A)|(0,2,T)|(1,1,C)|(2,1,E)|"});
    // The circle makes the tiles; the board makes none itself.
    EXPECT_EQ(board->getRevealedTile(1, 1), nullptr);

    // Out of the list: nothing at all.
    journal.clear();
    matchWord(-1);
    matchWord(3);
    EXPECT_TRUE(journal.events().empty());
    EXPECT_EQ(board->getFoundWordCount(), 2);
}

TEST_F(BoardReveal, TilesForTheCircleAndTheGameScreen) {
    load(crossPuzzle());
    matchWord(1);
    std::vector<engine::Vec2> positions;
    EXPECT_FALSE(board->GetWordTilesPositions(3, positions));
    ASSERT_TRUE(board->GetWordTilesPositions(1, positions));
    EXPECT_EQ(positions, (std::vector<engine::Vec2>{board->getCellPosition(0, 1), board->getCellPosition(1, 1),
                                                    board->getCellPosition(2, 1)}));
    engine::Vector<engine::Sprite*> tiles;
    ASSERT_TRUE(board->GetWordMoveTiles(1, tiles));
    ASSERT_EQ(tiles.size(), 3u);
    const float halfW = static_cast<float>(board->getBoardWidth() / 2);
    for (std::size_t k = 0; k < tiles.size(); ++k) {
        EXPECT_EQ(tiles.at(k)->getParent(), board);
        EXPECT_EQ(tiles.at(k)->getTag(), TileRack::kTagRevealedTile);
        EXPECT_EQ(tiles.at(k)->getLocalZOrder(), 1);
        // Below the board in the word's own shape, its top centred on the start point, so the flight moves
        // every tile by the same distance.
        EXPECT_EQ(tiles.at(k)->getPosition() - tiles.at(0)->getPosition(), positions[k] - positions[0]) << k;
    }
    EXPECT_FLOAT_EQ(tiles.at(0)->getPosition().x, halfW - (positions[0].x + positions[2].x) / 2 + positions[0].x);
    EXPECT_FLOAT_EQ(tiles.at(0)->getPosition().y, -2 * tiles.at(0)->getContentSize().height);
    EXPECT_EQ(board->getRevealedTile(1, 1), tiles.at(1));
    EXPECT_EQ(shownCells(board, 5), (Strings{"0,1,A", "1,1,C", "2,1,E"}));

    // A later word over the crossing cell gets a new tile there; the older one stays beneath.
    matchWord(0);
    engine::Vector<engine::Sprite*> across;
    ASSERT_TRUE(board->GetWordMoveTiles(0, across));
    EXPECT_EQ(board->getRevealedTile(0, 1), across.at(1));
    EXPECT_EQ(tiles.at(0)->getParent(), board);

    engine::Vector<engine::Sprite*> shown;
    board->GetWordShownTiles(1, shown);
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown.at(0), across.at(1));
    engine::Vector<engine::Sprite*> none;
    board->GetWordShownTiles(2, none);
    EXPECT_EQ(none.size(), 1u);  // only the crossing cell (2,1) has a tile

    std::string bonus = "TEA";
    engine::Vector<engine::Sprite*> bonusTiles;
    ASSERT_TRUE(board->GetBonusWordMoveTiles(bonus, bonusTiles));
    ASSERT_EQ(bonusTiles.size(), 3u);
    const float w = bonusTiles.at(0)->getContentSize().width, h = bonusTiles.at(0)->getContentSize().height;
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(bonusTiles.at(k)->getTag(), TileRack::kTagBonusTile);
        EXPECT_EQ(bonusTiles.at(k)->getPosition(), engine::Vec2(halfW + 1.1f * w * static_cast<float>(k), -h));
    }
    std::string empty;
    EXPECT_FALSE(board->GetBonusWordMoveTiles(empty, bonusTiles));
}

TEST_F(BoardReveal, HintsDrawFromTheCurrentSecondAndRevealWithAFirework) {
    load(crossPuzzle());
    BoardJournal journal(kCrossId);
    std::vector<std::pair<int, int>> hidden = kCrossCells;
    // Two hints within one second draw the same number, the second over one candidate fewer.
    for (int n = 0; n < 3; ++n) {
        if (n == 2) driver().manualClock()->advance(1.0);
        const auto expected = hidden[drawAt(kSecond + (n == 2), static_cast<int>(hidden.size()))];
        hidden.erase(std::find(hidden.begin(), hidden.end(), expected));
        board->RevealWordLetter();
        EXPECT_EQ(board->getCellState(expected.first, expected.second), TileRack::kCellRevealed) << n;
        engine::Sprite* tile = board->getRevealedTile(expected.first, expected.second);
        ASSERT_NE(tile, nullptr);
        EXPECT_TRUE(tile->isVisible());
        engine::ParticleSystemQuad* firework = effectOn(tile);
        ASSERT_NE(firework, nullptr);
        EXPECT_EQ(firework->getScale(), 2.0f);
        EXPECT_EQ(firework->getPosition(), engine::Vec2(0.5f * tile->getContentSize().width,
                                                        0.5f * tile->getContentSize().height));
    }
    EXPECT_EQ(board->getRevealedLetterCount(), 3);
    EXPECT_EQ(journal.events(), (Strings{"reset", "reset", "reset"}));
    const std::string cells = storedCells();
    EXPECT_EQ(cells, board->BuildRevealedCellsText());
    EXPECT_EQ(std::count(cells.begin(), cells.end(), '|'), 3);
}

TEST_F(BoardReveal, AHintCompletingAWordSavesBeforeTheCheckThatReportsIt) {
    load(crossPuzzle());
    matchWord(0);
    matchWord(2);
    BoardJournal journal(kCrossId);
    ASSERT_TRUE(board->CanRevealMoreLetters());
    board->RevealWordLetter();  // (1,1) is the only hidden cell: ACE is complete
    EXPECT_EQ(journal.withStore(),
              (Strings{"found 1 | 0,2, | (0,0,C)|(0,1,A)|(0,2,T)|(1,1,C)|(2,1,E)|(2,2,A)|(2,3,T)|",
                       "reset | 0,2, | (0,0,C)|(0,1,A)|(0,2,T)|(1,1,C)|(2,1,E)|(2,2,A)|(2,3,T)|"}));
    EXPECT_FALSE(board->CanRevealMoreLetters());
    EXPECT_FALSE(board->CanRevealMoreWords());
    // With nothing left the hint only saves and checks.
    journal.clear();
    board->RevealWordLetter();
    EXPECT_EQ(journal.withStore(), Strings{"reset | 0,1,2, | (0,0,C)|(0,1,A)|(0,2,T)|(1,1,C)|(2,1,E)|(2,2,A)|(2,3,T)|"});
}

TEST_F(BoardReveal, TheBombRevealsTwoCellsSavedAtOnceAndShownOneSecondLater) {
    load(crossPuzzle());
    AudioManager::getInstance()->PlayBombTick();
    const unsigned tick = AudioManager::getInstance()->GetBombTickId();
    ASSERT_NE(tick, 0u);
    BoardJournal journal(kCrossId);
    BoardRandom::seed(static_cast<unsigned>(kSecond));
    std::vector<std::pair<int, int>> hidden = kCrossCells;
    std::vector<std::pair<int, int>> picked;
    for (int i = 0; i < 2; ++i) {
        const std::size_t at = static_cast<std::size_t>(BoardRandom::draw(static_cast<int>(hidden.size())));
        picked.push_back(hidden[at]);
        hidden.erase(hidden.begin() + static_cast<std::ptrdiff_t>(at));
    }
    board->RevealWordLetters();
    EXPECT_EQ(board->getRevealedLetterCount(), 2);
    std::string cells;
    std::sort(picked.begin(), picked.end());
    for (const auto& cell : picked) {
        EXPECT_EQ(board->getCellState(cell.first, cell.second), TileRack::kCellRevealed);
        engine::Sprite* tile = board->getRevealedTile(cell.first, cell.second);
        ASSERT_NE(tile, nullptr);
        EXPECT_FALSE(tile->isVisible());
        // The pulsing bomb sits on the base tile.
        engine::Sprite* base = board->getTile(cell.first, cell.second);
        ASSERT_EQ(base->getChildrenCount(), 1u);
        auto* bomb = static_cast<engine::Sprite*>(base->getChildren().at(0));
        const float b = 0.8f * tile->getContentSize().height / bomb->getContentSize().height;
        EXPECT_FLOAT_EQ(bomb->getScale(), b);
        EXPECT_EQ(bomb->getNumberOfRunningActions(), 1u);
        cells += "(" + std::to_string(cell.first) + "," + std::to_string(cell.second) + "," +
                 crossPuzzle().letterGrid[cell.first][cell.second] + ")|";
    }
    EXPECT_EQ(journal.withStore(), Strings{"reset |  | " + cells});

    driver().advance(0.9);
    EXPECT_EQ(effectCount("bombexplode.mp3"), 0);
    driver().advance(0.2);
    EXPECT_EQ(effectCount("bombexplode.mp3"), 2);
    for (const auto& cell : picked) {
        engine::Sprite* tile = board->getRevealedTile(cell.first, cell.second);
        EXPECT_TRUE(tile->isVisible());
        ASSERT_NE(effectOn(tile), nullptr);
    }
    // The explosion stopped the tick; it checked twice but did not save.
    EXPECT_EQ(AudioManager::getInstance()->GetBombTickId(), 0u);
    EXPECT_EQ(driver().audio().callsOf("stopEffect").size(), 1u);
    EXPECT_EQ(driver().audio().callsOf("stopEffect").at(0).id, tick);
    EXPECT_EQ(journal.withStore(), (Strings{"reset |  | " + cells, "reset |  | " + cells, "reset |  | " + cells}));
}

TEST_F(BoardReveal, TheBombOnASingleHiddenCellRevealsThatCell) {
    load(crossPuzzle());
    matchWord(0);
    matchWord(2);
    BoardJournal journal(kCrossId);
    board->RevealWordLetters();
    EXPECT_EQ(board->getRevealedLetterCount(), 7);
    EXPECT_EQ(board->getCellState(1, 1), TileRack::kCellRevealed);
    // The cell counts at once: ACE is reported before its tile shows.
    EXPECT_EQ(journal.events(), (Strings{"found 1", "reset"}));
    EXPECT_EQ(storedWords(), "0,2,");
    driver().advance(1.1);
    EXPECT_EQ(journal.events(), (Strings{"found 1", "reset", "reset"}));
    EXPECT_EQ(effectCount("bombexplode.mp3"), 1);
}

TEST_F(BoardReveal, TheBombOfZeroHeightKeepsScaleOneAndLogsOncePerBomb) {
    load(crossPuzzle());
    const boardtest::ZeroSizeFrame noBomb("Bomb4.png");
    const std::size_t logged = driver().log().size();
    board->RevealWordLetters();
    int bombs = 0;
    for (const auto& cell : kCrossCells)
        for (engine::Node* child : board->getTile(cell.first, cell.second)->getChildren()) {
            ++bombs;
            EXPECT_EQ(child->getScale(), 1.0f);
        }
    EXPECT_EQ(bombs, 2);
    EXPECT_EQ(loggedSince(logged, "Bomb4.png"), 2);  // one line per bomb sprite
}

TEST_F(BoardReveal, TheRocketBurnsOneFireworkPerHiddenLetterLongerForLaterLetters) {
    // C R A N E
    // . A . . .
    // . T . . .
    load(makePuzzle(kCrossId, 5, 5, "CRANE,RAT", "(0,0,C)(0,1,R)(0,2,A)(0,3,N)(0,4,E)|(0,1,R)(1,1,A)(2,1,T)|"));
    matchWord(1);
    BoardJournal journal(kCrossId);
    const float unit = board->getFireworkDuration();
    ASSERT_GT(unit, 0.0f);
    ASSERT_TRUE(board->CanRevealMoreWords());
    board->RevealWord();
    // CRANE is the only word left; its R was revealed before and still counts as letter 1.
    const int columns[] = {0, 2, 3, 4};
    const float factors[] = {1, 3, 4, 5};
    for (int i = 0; i < 4; ++i) {
        engine::ParticleSystemQuad* firework = board->getFirework(i + 1);
        ASSERT_NE(firework, nullptr);
        EXPECT_FLOAT_EQ(firework->getDuration(), unit * factors[i]) << i;
        EXPECT_EQ(firework->getPosition(), board->getCellPosition(0, columns[i]));
        EXPECT_EQ(firework->getScale(), 2.0f);
        EXPECT_TRUE(firework->isActive());
        EXPECT_TRUE(board->getRevealedTile(0, columns[i])->isVisible());
    }
    EXPECT_FALSE(board->getFirework(5)->isActive());
    EXPECT_EQ(board->getFireworkIndex(), 4);
    EXPECT_EQ(effectCount("rocketrevealletter.mp3"), 4);
    EXPECT_EQ(board->getRevealedTile(0, 1), nullptr);
    const std::string all = "(0,0,C)|(0,1,R)|(0,2,A)|(0,3,N)|(0,4,E)|(1,1,A)|(2,1,T)|";
    EXPECT_EQ(journal.withStore(), (Strings{"found 0 | 0,1, | " + all, "reset | 0,1, | " + all}));

    // Nothing left: only the check runs.
    journal.clear();
    EXPECT_FALSE(board->CanRevealMoreWords());
    board->RevealWord();
    EXPECT_EQ(journal.events(), Strings{"reset"});
}

TEST_F(BoardReveal, TheRocketDrawsAmongTheWordsNotFoundYet) {
    load(crossPuzzle());
    matchWord(1);
    BoardJournal journal(kCrossId);
    const int expected = std::vector<int>{0, 2}[drawAt(kSecond, 2)];
    board->RevealWord();
    EXPECT_EQ(journal.events(), (Strings{"found " + std::to_string(expected), "reset"}));
    // The fireworks go round 1 ... 8 and start again; a load starts them from 1.
    load(crossPuzzle());
    std::vector<int> order;
    for (int n = 0; n < 9; ++n) order.push_back(board->GetNextParticleIndex());
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 1}));
}

TEST_F(BoardReveal, TheArrowRevealsTheTappedHiddenCellAndSavesWhenItsTileShows) {
    load(crossPuzzle());
    matchWord(0);
    BoardJournal journal(kCrossId);
    board->SetArrowSelect(true);
    // Blank and revealed cells are not taken; the arrow keeps waiting.
    driver().tap(cellPoint(board, 4, 4));
    driver().tap(cellPoint(board, 0, 1));
    EXPECT_TRUE(board->isArrowSelect());
    EXPECT_EQ(board->getRevealedLetterCount(), 3);
    // While paused the board takes no taps.
    board->PauseResumeEventLoop(true);
    driver().tap(cellPoint(board, 2, 2));
    EXPECT_EQ(board->getCellState(2, 2), TileRack::kCellHidden);
    board->PauseResumeEventLoop(false);

    driver().tap(cellPoint(board, 2, 2));
    EXPECT_FALSE(board->isArrowSelect());
    EXPECT_EQ(board->getCellState(2, 2), TileRack::kCellRevealed);
    EXPECT_EQ(board->getRevealedLetterCount(), 4);
    EXPECT_EQ(effectCount("arrowhit.mp3"), 1);
    engine::Sprite* arrow = board->getArrowSprite();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->isVisible());
    EXPECT_EQ(arrow->getPosition(), engine::Vec2(board->getCellPosition(2, 2).x, -0.25f * window().height));
    EXPECT_TRUE(board->getArrowFlare()->isActive());
    engine::Sprite* tile = board->getRevealedTile(2, 2);
    ASSERT_NE(tile, nullptr);
    EXPECT_FALSE(tile->isVisible());
    const std::string before = "(0,0,C)|(0,1,A)|(0,2,T)|";
    EXPECT_EQ(journal.withStore(), Strings{"arrow | 0, | " + before});

    driver().advance(0.45);
    EXPECT_FALSE(tile->isVisible());
    EXPECT_EQ(storedCells(), before);
    driver().advance(0.1);
    EXPECT_TRUE(tile->isVisible());
    EXPECT_NE(effectOn(tile), nullptr);
    EXPECT_FALSE(arrow->isVisible());
    EXPECT_EQ(arrow->getPosition(), board->getCellPosition(2, 2));
    EXPECT_FALSE(board->getArrowFlare()->isActive());
    EXPECT_EQ(journal.withStore(), (Strings{"arrow | 0, | " + before, "reset | 0, | " + before + "(2,2,A)|"}));

    // Done waiting: the next tap on a hidden cell is not taken.
    driver().tap(cellPoint(board, 1, 1));
    EXPECT_EQ(board->getCellState(1, 1), TileRack::kCellHidden);
}

TEST_F(BoardReveal, SideEffectEntriesThatNameNoListedWordAreSkipped) {
    // The arrangement still holds EAT and an entry without valid groups, but the list lost EAT (a server edit of
    // the word list): revealing EAT's cells must not report word 0 again or any other word.
    load(makePuzzle(kCrossId, 5, 5, "CAT,ACE",
                    "(0,0,C)(0,1,A)(0,2,T)|(0,1,A)(1,1,C)(2,1,E)|(2,1,E)(2,2,A)(2,3,T)|(x)|"));
    ASSERT_EQ(board->getPuzzle().wordCells.count(""), 1u);
    BoardJournal journal(kCrossId);
    matchWord(0);
    matchWord(1);
    board->RevealWordLetter();
    board->RevealWordLetter();
    EXPECT_EQ(board->getRevealedLetterCount(), 7);
    EXPECT_EQ(journal.events(), (Strings{"reset", "reset", "reset", "reset"}));
    EXPECT_EQ(board->getFoundWordCount(), 2);
    EXPECT_EQ(storedWords(), "0,1,");
}

TEST_F(BoardReveal, AWordOfTheCircleReportsTheWordItCompletesAndSavesItOnlyWithTheNextSave) {
    load(crossPuzzle());
    matchWord(0);
    board->SetArrowSelect(true);
    driver().tap(cellPoint(board, 1, 1));
    driver().advance(0.6);
    BoardJournal journal(kCrossId);
    matchWord(2);  // EAT fills (2,1): ACE is complete as a side effect
    const std::string all = "(0,0,C)|(0,1,A)|(0,2,T)|(1,1,C)|(2,1,E)|(2,2,A)|(2,3,T)|";
    EXPECT_EQ(journal.withStore(), (Strings{"found 1 | 0,2, | " + all, "reset | 0,2, | " + all}));
    // The circle's re-check 0.1 s later finds nothing new; the next save holds ACE.
    journal.clear();
    board->EvaluateNewWordFound(false);
    EXPECT_TRUE(journal.events().empty());
    board->RevealWordLetter();
    EXPECT_EQ(storedWords(), "0,1,2,");
}

TEST_F(BoardReveal, TheCheckReportsEveryNewlyCompleteWordInTextOrderWithoutSaving) {
    load(crossPuzzle());
    BoardJournal journal(kCrossId);
    for (int n = 0; n < 7; ++n) board->LoadRevealLetter(kCrossCells[n].first, kCrossCells[n].second, "X");
    board->EvaluateNewWordFound(false);
    // ACE, CAT, EAT in byte order of the texts: indices 1, 0, 2.
    EXPECT_EQ(journal.events(), (Strings{"found 1", "found 0", "found 2"}));
    EXPECT_EQ(storedWords(), "");
    board->EvaluateNewWordFound(true);
    EXPECT_EQ(journal.events(), (Strings{"found 1", "found 0", "found 2", "reset"}));
}

TEST_F(BoardReveal, DailyPuzzleSavesGoToTheDailyTableAndFlagItsRereading) {
    GameManager::getInstance()->SetGameMode(GAMEMODE_DAILY_PUZZLE);
    GlobalSettingManager::getInstance()->SetInvalidateDPCache(false);
    const std::string key = DailyPuzzleManager::getInstance()->GetDateKey();
    _GameData daily;
    ASSERT_TRUE(LocalDBManager::getInstance()->getDailyPuzzle(key, daily));
    ASSERT_FALSE(daily.words.empty());
    const std::string levelCells = storedCells(daily.id);
    load(daily);
    board->RevealWordLetter();
    EXPECT_TRUE(GlobalSettingManager::getInstance()->GetInvalidateDPCache());
    _GameData again;
    ASSERT_TRUE(LocalDBManager::getInstance()->getDailyPuzzle(key, again));
    EXPECT_EQ(again.revealedLetterArrangement, board->BuildRevealedCellsText());
    EXPECT_FALSE(again.revealedLetterArrangement.empty());
    EXPECT_EQ(storedCells(daily.id), levelCells);  // the childlevel of the same id is untouched
    GameManager::getInstance()->SetGameMode(GAMEMODE_LEVEL);
}

}  // namespace
