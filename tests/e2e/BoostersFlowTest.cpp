// The four boosters in the desktop program, in each layout class: from the first start's menu into the daily
// puzzle (the first puzzles of level play are too small for all four), the arrow aimed at a cell, then the hint,
// the bomb and the rocket, each paid with an owned item, and back to the menu.
//
// The hint, the bomb and the rocket pick their cells and word from the clock, so the two processes reveal
// different cells: the counters and balances must be equal, the board's stored cells must be cells of the puzzle
// with their own letters, as many as the boosters reveal at least.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>

#include "core/GameManager.h"
#include "core/ViewManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "play/GameGrid.h"
#include "play/GameView.h"
#include "play/TileRack.h"
#include "screens/LaunchView.h"
#include "tests/e2e/E2ePlay.h"

namespace {

// "(row,column,letter)" of every cell a stored arrangement names.
std::set<std::string> cellsOf(const std::string& arrangement) {
    std::set<std::string> cells;
    static const std::regex cell(R"(\(\d+,\d+,[A-Z]\))");
    for (auto it = std::sregex_iterator(arrangement.begin(), arrangement.end(), cell); it != std::sregex_iterator();
         ++it)
        cells.insert(it->str());
    return cells;
}

class BoostersFlow : public e2e::PlayTest {
protected:
    engine::Node* button(int tag) const {
        for (int holder : {GameView::kTagTopBar, GameView::kTagLeftColumn, GameView::kTagRightColumn})
            if (engine::Node* menu = game()->getChildByTag(holder))
                if (engine::Node* item = menu->getChildByTag(tag)) return item;
        return nullptr;
    }
    // Uses the booster (paid with an owned one: its count drops) and waits until its reveal has ended.
    void use(int tag, engine::Label* count, const std::string& shot) {
        const std::string owned = driver().textOf(count);
        ASSERT_TRUE(recorder().tap(button(tag))) << tag;
        ASSERT_TRUE(recorder().waitUntil([&] { return driver().textOf(count) != owned; }, 1.0, 0.0)) << tag;
        ASSERT_TRUE(recorder().waitUntil([&] { return !game()->IsBoosterBusy(); }, 4.0, 1.5)) << tag;
        recorder().capture(shot);
    }
    // The world centre of the first hidden cell of the board.
    bool firstHiddenCell(engine::Vec2& point) const {
        TileRack* board = game()->getTileRack();
        for (int row = 0; row < 12; ++row)
            for (int col = 0; col < 12; ++col)
                if (board->getCellState(row, col) == TileRack::kCellHidden)
                    if (engine::Sprite* tile = board->getTile(row, col)) {
                        const engine::Rect box = tile->getBoundingBox();
                        point = board->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
                        return true;
                    }
        return false;
    }
};

TEST_P(BoostersFlow, EachBoosterOnceInTheDailyPuzzle) {
    e2e::ScriptRecorder& r = recorder();
    const std::string shots = e2e::captureFolder("boosters", GetParam().name);
    ASSERT_TRUE(startAndAcceptConsent(shots));
    const e2e::PlayerState before = recordedState();

    ASSERT_TRUE(r.tap(menu()->getPlayMenu()->getChildren().at(2)));
    ASSERT_TRUE(r.waitUntil(
        [&] { return GameManager::getInstance()->GetGameMode() == GAMEMODE_DAILY_PUZZLE && puzzleShown(1); }, 12.0,
        1.0));
    const _GameData puzzle = game()->getGameGrid()->getPuzzle();
    const std::set<std::string> puzzleCells = cellsOf(puzzle.letterArrangement);
    std::size_t longest = 0;
    for (const std::string& word : puzzle.words) longest = std::max(longest, word.size());
    // Room for every reveal with one cell to spare, so no booster can end the puzzle in either process.
    ASSERT_GT(puzzleCells.size(), 4 + longest);
    r.capture(shots + "puzzle.png");

    // The arrow goes first, while the board is the same in both processes: it waits for a tap on a hidden cell.
    ASSERT_TRUE(r.tap(button(GameView::kTagArrow)));
    ASSERT_TRUE(r.waitUntil([&] { return game()->IsArrowBusy(); }, 1.0, 0.3));
    r.capture(shots + "arrow-waiting.png");
    engine::Vec2 cell;
    ASSERT_TRUE(firstHiddenCell(cell));
    const int revealedBeforeArrow = game()->getTileRack()->getRevealedLetterCount();
    r.tapAt(cell);
    ASSERT_TRUE(r.waitUntil([&] { return !game()->IsBoosterBusy(); }, 3.0, 1.0));
    EXPECT_EQ(game()->getTileRack()->getRevealedLetterCount(), revealedBeforeArrow + 1);
    r.capture(shots + "arrow.png");
    ASSERT_NO_FATAL_FAILURE(use(GameView::kTagHint, game()->getHintCountLabel(), shots + "hint.png"));
    ASSERT_NO_FATAL_FAILURE(use(GameView::kTagBomb, game()->getBombCountLabel(), shots + "bomb.png"));
    ASSERT_NO_FATAL_FAILURE(
        use(GameView::kTagRocketButton, game()->getRocketCountLabel(), shots + "rocket.png"));
    ASSERT_TRUE(game()->IsPlaying());
    ASSERT_TRUE(r.tap(button(GameView::kTagBack)));
    ASSERT_TRUE(r.waitUntil([&] { return current() == VIEW_LAUNCH; }, 3.0, 1.5)) << current();
    r.capture(shots + "menu-after.png");

    e2e::PlayerState expected = recordedState();
    ASSERT_NO_FATAL_FAILURE(playInProgram(shots));
    e2e::PlayerState stored = programState();
    // Owned items pay: one of each spent, no coins; the puzzle counts one of each.
    for (const char* item : {"Hints", "Arrows", "Bombs", "Rockets"})
        EXPECT_EQ(stored.value(std::string("UserData.") + item), before.value(std::string("UserData.") + item) - 1)
            << item;
    EXPECT_EQ(stored.value("UserData.Coins"), before.value("UserData.Coins"));
    EXPECT_EQ(stored.tables.at("DailyPuzzle").at(0),
              "PuzzleId=1|HintsUsed=1|ArrowsUsed=1|BombsUsed=1|RocketsUsed=1|CoinsUsed=0|PointsWon=0|StarsWon=0");
    // The board: the arrow's cell and at least one more for the hint, two for the bomb and one for the rocket's
    // word, each a cell of the puzzle; the rocket's word found; the puzzle not completed.
    for (const e2e::PlayerState* state : {&expected, &stored}) {
        const std::vector<std::string>& rows = state->tables.at("DailyPuzzleData");
        ASSERT_EQ(rows.size(), 1u);
        // The row's only cells are those of its revealed arrangement.
        const std::set<std::string> revealed = cellsOf(rows[0]);
        EXPECT_GE(revealed.size(), 5u) << rows[0];
        EXPECT_LT(revealed.size(), puzzleCells.size()) << rows[0];
        for (const std::string& c : revealed) EXPECT_TRUE(puzzleCells.count(c)) << c << " is no cell of the puzzle";
        EXPECT_NE(e2e::column(rows[0], "RevealedWords"), "") << rows[0];
        EXPECT_EQ(e2e::column(rows[0], "Completed"), "0");
    }
    // Everything else as stored here.
    expected.tables.erase("DailyPuzzleData");
    stored.tables.erase("DailyPuzzleData");
    EXPECT_EQ(e2e::differences(expected, stored), "");
    expectCaptured(shots, {"puzzle.png", "arrow-waiting.png", "arrow.png", "hint.png", "bomb.png", "rocket.png",
                           "menu-after.png"});
}

INSTANTIATE_TEST_SUITE_P(EveryLayoutClass, BoostersFlow, ::testing::ValuesIn(e2e::layoutClasses()),
                         e2e::layoutName);

}  // namespace
