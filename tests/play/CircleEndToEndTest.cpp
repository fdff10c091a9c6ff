// A fixture puzzle solved by swipes alone: every word of the list swiped through the driver's touches ends with
// the board showing them all, the words saved in the store and one completion.
#include <gtest/gtest.h>

#include <set>

#include "engine/scene/Label.h"
#include "tests/play/CircleTestSupport.h"
#include "tests/support/ParamNames.h"

namespace {

using circletest::CircleTest;
using circletest::PlayJournal;

class CircleEndToEndTest : public CircleTest, public ::testing::WithParamInterface<int> {};

TEST_P(CircleEndToEndTest, SwipingEveryWordSolvesThePuzzle) {
    const int id = GetParam();
    _GameData puzzle = childlevel(id);
    load(puzzle);
    PlayJournal journal(driver());
    for (const std::string& word : puzzle.words) {
        SCOPED_TRACE(word);
        swipeWord(word);
        driver().advance(0.7);  // the flight lands
    }
    EXPECT_EQ(journal.count("grid complete"), 1);
    EXPECT_EQ(journal.with("empty wrong").size(), 0u);

    // The board shows every word in its cells.
    for (const auto& entry : puzzle.wordCells) {
        const std::string& word = entry.first;
        for (std::size_t k = 0; k < entry.second.size(); ++k) {
            const int row = static_cast<int>(entry.second[k].x), column = static_cast<int>(entry.second[k].y);
            SCOPED_TRACE(word + " letter " + std::to_string(k));
            EXPECT_EQ(board->getCellState(row, column), TileRack::kCellRevealed);
            engine::Sprite* tile = board->getRevealedTile(row, column);
            ASSERT_NE(tile, nullptr);
            EXPECT_TRUE(tile->isVisible());
            EXPECT_EQ(tile->getPosition(), board->getCellPosition(row, column));
            bool shows = false;
            for (engine::Node* child : tile->getChildren())
                shows = shows || driver().textOf(child) == word.substr(k, 1);
            EXPECT_TRUE(shows);
        }
    }
    for (std::size_t i = 0; i < puzzle.words.size(); ++i) EXPECT_TRUE(board->isWordFound(static_cast<int>(i))) << i;

    // The store holds every found word.
    _GameData saved = stored(id);
    std::set<int> indices;
    for (const auto& entry : saved.revealedWordIndices)
        if (entry.second) indices.insert(entry.first);
    EXPECT_EQ(indices.size(), puzzle.words.size()) << saved.revealedWords;
    EXPECT_FALSE(saved.revealedLetterArrangement.empty());

    // One completion, two seconds after the last word.
    driver().advance(1.5);
    EXPECT_EQ(journal.count("level completed"), 1);
    driver().advance(5);
    EXPECT_EQ(journal.count("level completed"), 1);
    EXPECT_EQ(journal.count("grid complete"), 1);
    EXPECT_EQ(WordMeaningBucket::getInstance()->getList().size(), puzzle.words.size());
}

// The first puzzle, a four-letter and a five-letter one with six words.
INSTANTIATE_TEST_SUITE_P(FixturePuzzles, CircleEndToEndTest, ::testing::Values(1, 14, 28), paramnames::Printed());

}  // namespace
