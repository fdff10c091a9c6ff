// The letter circle inside the game screen: the first puzzle entered as the main menu enters it and solved by
// swipes alone, ending with the board showing every word, the words in the store and one completion event.
#include <gtest/gtest.h>

#include <set>

#include "play/GameView.h"
#include "tests/play/CircleTestSupport.h"

namespace {

using circletest::PlayJournal;

class CircleGameScreenTest : public uikittest::LoadedGameTest {
protected:
    void SetUp() override {
        WordMeaningBucket::destroyInstance();
        LoadedGameTest::SetUp();
        if (HasFatalFailure()) return;
        ViewManager* views = ViewManager::GetInstance();
        // Stand-ins for the screens the game screen may leave to, where the game does not have them yet.
        for (_viewtypes type : {VIEW_LAUNCH, VIEW_LEVEL, VIEW_LEVEL_SUBLEVEL_COMPLETED})
            if (!views->GetView(type)) views->RegisterView(type, gametest::makeRecordingView("stand-in", journal));
        game = static_cast<GameView*>(views->GetView(VIEW_GAME));
        ASSERT_NE(game, nullptr);
    }
    void TearDown() override {
        LoadedGameTest::TearDown();
        WordMeaningBucket::destroyInstance();
    }
    void swipe(const std::string& word) {
        std::vector<int> tiles = circletest::tilesFor(game->getGameGrid(), word);
        ASSERT_EQ(tiles.size(), word.size()) << word;
        driver().swipe(circletest::pathThrough(game->getGameGrid(), tiles), 3);
        driver().step();
    }

    gametest::Journal journal;
    GameView* game = nullptr;
};

TEST_F(CircleGameScreenTest, TheFirstPuzzleIsSolvedBySwipesAlone) {
    EventSublevelChanged enter(1, 1);
    EventManager::FireEvent(enter);
    driver().step();
    ASSERT_EQ(ViewManager::GetInstance()->GetCurrentViewType(), VIEW_GAME);
    driver().advance(1);  // the pop-in
    GameGrid* circle = game->getGameGrid();
    TileRack* board = game->getTileRack();
    ASSERT_NE(circle, nullptr);
    ASSERT_NE(board, nullptr);
    const _GameData puzzle = circle->getPuzzle();
    ASSERT_FALSE(puzzle.words.empty());
    EXPECT_TRUE(circle->IsHandActive());  // the tutorial of the first puzzle

    gametest::EventCounter<EventGamelevelCompleted> completed;
    gametest::EventCounter<EventGameGridComplete> gridComplete;
    PlayJournal played(driver());
    for (const std::string& word : puzzle.words) {
        swipe(word);
        driver().advance(0.7);
    }
    EXPECT_EQ(played.with("empty wrong").size(), 0u);
    EXPECT_EQ(gridComplete.count, 1);
    EXPECT_TRUE(circle->IsGameGridComplete());
    EXPECT_FALSE(circle->IsHandActive());

    for (const auto& entry : puzzle.wordCells)
        for (const engine::Vec2& cell : entry.second)
            EXPECT_EQ(board->getCellState(static_cast<int>(cell.x), static_cast<int>(cell.y)), TileRack::kCellRevealed)
                << entry.first;

    _GameData saved;
    ASSERT_TRUE(LocalDBManager::getInstance()->getGameData(puzzle.id, saved));
    // The saved found-word indices (the solved childlevel no longer has them parsed on a load).
    std::set<int> indices;
    std::string rest = saved.revealedWords;
    for (std::size_t comma; (comma = rest.find(',')) != std::string::npos; rest = rest.substr(comma + 1))
        if (comma > 0) indices.insert(std::stoi(rest.substr(0, comma)));
    EXPECT_EQ(indices.size(), puzzle.words.size()) << saved.revealedWords;

    driver().advance(2.0);
    EXPECT_EQ(completed.count, 1);
    driver().advance(3.0);
    EXPECT_EQ(completed.count, 1);
}

}  // namespace
