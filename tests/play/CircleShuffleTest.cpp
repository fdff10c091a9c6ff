// The shuffle walks the fixed tables row by row; the tutorial hand traces the first unfound word.
#include <gtest/gtest.h>

#include "tests/play/CircleTestSupport.h"

namespace {

using circletest::CircleTest;

// The shuffle tables as designed: row r, entry i is the 1-based slot of letter i on shuffle r + 1.
const std::vector<std::vector<std::vector<int>>> kTables = {
    {{2, 3, 1}, {3, 1, 2}, {1, 2, 3}},
    {{3, 4, 1, 2}, {4, 1, 2, 3}, {2, 1, 4, 3}, {1, 2, 3, 4}},
    {{4, 5, 2, 3, 1}, {5, 4, 2, 1, 3}, {2, 3, 5, 1, 4}, {3, 5, 2, 4, 1}, {1, 2, 3, 4, 5}},
    {{6, 5, 4, 3, 2, 1}, {5, 3, 6, 2, 1, 4}, {4, 2, 5, 6, 3, 1}, {3, 1, 2, 4, 5, 6}, {2, 4, 1, 6, 3, 5},
     {1, 2, 3, 4, 5, 6}},
    {{7, 6, 5, 4, 3, 2, 1}, {5, 7, 3, 6, 2, 1, 4}, {4, 2, 7, 5, 6, 3, 1}, {3, 1, 2, 7, 4, 5, 6},
     {2, 4, 1, 6, 7, 3, 5}, {6, 3, 4, 2, 1, 7, 5}, {1, 2, 3, 4, 5, 6, 7}},
    {{8, 7, 6, 5, 4, 3, 2, 1}, {5, 8, 7, 3, 6, 2, 1, 4}, {4, 2, 8, 7, 5, 6, 3, 1}, {3, 1, 2, 8, 7, 4, 5, 6},
     {2, 4, 1, 6, 8, 7, 3, 5}, {7, 5, 3, 8, 6, 4, 1, 2}, {6, 3, 4, 2, 1, 7, 5, 8}, {1, 2, 3, 4, 5, 6, 7, 8}},
};

// Shuffles are requested through the event, and the result is compared with the rows of kTables by
// way of the grid's home slots.
class CircleShuffleTest : public CircleTest {
protected:
    // Returns only once the tiles are at rest: 0.45 s covers the 0.4 s of waiting and moving with
    // a little to spare, so a position check may follow at once.
    void shuffle() {
        EventShuffleBoardLetters event;
        EventManager::FireEvent(event);
        driver().advance(0.45);  // 0.2 s until it starts, 0.2 s of moving
    }
    // Table entries are one-based and the slots zero-based, hence the minus 1. For the row {2, 3,
    // 1}, letter 0 must stand on slot 1, letter 1 on slot 2 and letter 2 on slot 0.
    void expectRow(const std::vector<int>& row) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            const engine::Vec2 slot = grid->getHomeSlots().at(row[i] - 1);
            const engine::Vec2 at = grid->getTileForLetterIndex(static_cast<int>(i))->getPosition();
            EXPECT_NEAR(at.x, slot.x, 0.01) << "letter " << i;
            EXPECT_NEAR(at.y, slot.y, 0.01) << "letter " << i;
        }
    }
};

// A row names home slots, not moves from where the tiles stand now. With four letters the second
// shuffle puts letter 0 on slot 4, straight from {4, 1, 2, 3}; applying that row to the result of
// the first shuffle would give slot 2.
TEST_F(CircleShuffleTest, EveryLetterCountWalksItsTableAndComesHomeAfterACycle) {
    for (int n = 3; n <= 8; ++n) {
        SCOPED_TRACE("letters " + std::to_string(n));
        const std::string letters = std::string("ABCDEFGH").substr(0, static_cast<std::size_t>(n));
        _GameData puzzle = madePuzzle(letters, {letters.substr(0, 3)});
        load(puzzle);
        // The tables start at three letters, and the table for n letters has n rows, the last of
        // which is the home order.
        const auto& table = kTables[static_cast<std::size_t>(n - 3)];
        for (int r = 0; r < n; ++r) {
            SCOPED_TRACE("shuffle " + std::to_string(r + 1));
            shuffle();
            expectRow(table[static_cast<std::size_t>(r)]);
        }
        // The n-th shuffle put every tile back; the next cycle starts with row 0.
        for (int i = 0; i < n; ++i) EXPECT_EQ(grid->getTileForLetterIndex(i)->getPosition(), grid->getHomeSlots().at(i));
        // This is shuffle n + 1, which must wrap round to row 0 instead of running past the table.
        shuffle();
        expectRow(table[0]);
        // A swipe still finds letters by their tiles, wherever they stand.
        swipeWord(letters.substr(0, 3));
        // The swipe is made while the tiles stand in row 0's order, away from home. The puzzle has
        // one word and is loaded afresh for each count, so the count found is 1.
        EXPECT_EQ(grid->getFoundCount(), 1);
    }
}

TEST_F(CircleShuffleTest, TheShuffleStartsAFifthOfASecondAfterTheRequestAndKeepsThePickedTiles) {
    _GameData puzzle = madePuzzle("ABCD", {"ABC"});
    load(puzzle);
    driver().touchBegin(0, tilePoint(0));
    // The event is fired directly because the shuffle() helper would run past the moment to be
    // checked, 0.15 s, when the tiles must still be at home.
    EventShuffleBoardLetters event;
    EventManager::FireEvent(event);
    driver().advance(0.15);
    EXPECT_EQ(grid->getTileForLetterIndex(0)->getPosition(), grid->getHomeSlots().at(0));
    // This brings the total to 0.45 s, the same time the helper allows. The finger is still down,
    // and row 0 for four letters, {3, 4, 1, 2}, has carried the picked A to the third slot.
    driver().advance(0.3);
    expectRow(kTables[1][0]);
    EXPECT_TRUE(picked(0));
    EXPECT_EQ(strip->getText(), "A");
    driver().touchEnd(0, tilePoint(0));
}

TEST_F(CircleShuffleTest, AnEmptiedCircleShufflesNothingAndAShorterPuzzleOnlyItsOwnTiles) {
    _GameData eight = madePuzzle("ABCDEFGH", {"ABC"});
    load(eight);
    // Two shuffles leave the step away from zero. If it survived the cleaning, the three-letter
    // puzzle would start at its third row, {1, 2, 3}, and no tile would move.
    shuffle();
    shuffle();
    grid->CleanGameGrid(false);
    EXPECT_EQ(grid->getLetterCount(), 0);
    EXPECT_TRUE(grid->getHomeSlots().empty());
    // A request on an empty circle must pass without touching a tile or slot, and the step must
    // still be 0 after the next load.
    shuffle();  // nothing left to move
    _GameData three = madePuzzle("XYZ", {"XYZ"});
    grid->LoadGameGrid(three, false);
    EXPECT_EQ(grid->GetShuffleStep(), 0);
    shuffle();
    expectRow(kTables[0][0]);
    EXPECT_EQ(grid->getTiles().size(), 3u);
}

// --- tutorial hand ------------------------------------------------------------------------------------------------

class CircleHandTest : public CircleTest {
protected:
    // The result is compared with the hand's position without conversion, so tiles and hand must
    // share one coordinate space.
    engine::Vec2 tileAt(int letterIndex) { return grid->getTileForLetterIndex(letterIndex)->getPosition(); }
    // Within two frames of movement (tiles stand far further apart).
    void expectHandAt(const engine::Vec2& point) {
        EXPECT_NEAR(grid->getHand()->getPositionX(), point.x, 8);
        EXPECT_NEAR(grid->getHand()->getPositionY(), point.y, 8);
    }
};

// The hand takes one second per stroke and is back on the first letter half a second after
// reaching the third, so a three-letter round lasts 2.5 s.
TEST_F(CircleHandTest, OnTheFirstPuzzleTheHandTracesEachUnfoundWordInTurn) {
    _GameData puzzle = childlevel(1);  // letters TCA, words ACT, CAT
    load(puzzle);
    grid->SetupFTUEAnimations();
    ASSERT_NE(grid->getHand(), nullptr);
    EXPECT_TRUE(grid->IsHandActive());
    EXPECT_TRUE(grid->getHand()->isVisible());
    // These are letter indices, not positions. With the letters TCA, the word ACT gives 2, 1, 0.
    const std::vector<int> act = tilesFor(puzzle.words[0]);
    ASSERT_EQ(act.size(), 3u);
    expectHandAt(tileAt(act[0]));
    driver().advance(1.0);
    expectHandAt(tileAt(act[1]));
    driver().advance(1.0);
    expectHandAt(tileAt(act[2]));
    driver().advance(0.5);
    expectHandAt(tileAt(act[0]));  // and again

    swipeWord(puzzle.words[0]);
    const std::vector<int> next = tilesFor(puzzle.words[1]);
    EXPECT_TRUE(grid->getHand()->isVisible());
    // Checked straight after the swipe, so the hand must already be on the first letter of the
    // next word and not on its way there.
    expectHandAt(tileAt(next[0]));
    driver().advance(1.0);
    expectHandAt(tileAt(next[1]));

    swipeWord(puzzle.words[1]);  // the last word ends the tutorial
    EXPECT_FALSE(grid->getHand()->isVisible());
    EXPECT_FALSE(grid->IsHandActive());
}

// The hand starts its word over after a swipe that finds nothing: it was on the second tile when
// the finger came down and returns on the first.
TEST_F(CircleHandTest, TheHandStepsAsideWhileTheFingerIsDownAndComesBackOnTheWordItTraces) {
    _GameData puzzle = childlevel(1);
    load(puzzle);
    grid->SetupFTUEAnimations();
    const std::vector<int> act = tilesFor(puzzle.words[0]);
    driver().advance(1.0);  // the hand on the word's second tile
    // The last and middle letters of ACT spell TC, which is no word of the puzzle, so the swipe
    // ends without finding one.
    const std::vector<int> wrong{act[2], act[1]};
    driver().touchBegin(0, tilePoint(wrong[0]));
    driver().step();
    EXPECT_FALSE(grid->getHand()->isVisible());
    driver().touchMove(0, tilePoint(wrong[1]));
    // The wait is longer than a stroke and the pause after a round, so the running animation gets
    // its chance to bring the hand back too early.
    driver().advance(1.5);
    EXPECT_FALSE(grid->getHand()->isVisible());  // through the whole swipe
    driver().touchEnd(0, tilePoint(wrong[1]));
    driver().step();
    EXPECT_TRUE(grid->getHand()->isVisible());
    expectHandAt(tileAt(act[0]));
    EXPECT_TRUE(grid->IsHandActive());

    swipeWord(puzzle.words[1]);  // a found word moves it on to the next, as before
    EXPECT_TRUE(grid->getHand()->isVisible());
    // CAT was found out of turn, so the first word not yet found is still ACT, and the hand starts
    // on its A.
    expectHandAt(tileAt(tilesFor(puzzle.words[0])[0]));
}

TEST_F(CircleHandTest, TheHandHidesWhenTheNextWordIsLongerOrCannotBeSpelled) {
    // The order of the list matters: after CAT comes CATS, and the hand does not skip ahead to ACT
    // although that has three letters.
    _GameData longer = madePuzzle("CATS", {"CAT", "CATS", "ACT"});
    load(longer);
    grid->SetupFTUEAnimations();
    EXPECT_TRUE(grid->getHand()->isVisible());
    swipeWord("CAT");
    EXPECT_FALSE(grid->getHand()->isVisible());  // CATS is next: four letters
    // Hiding is not the end of the tutorial here; the hand stays active, unlike after the last
    // word.
    EXPECT_TRUE(grid->IsHandActive());
    engine::Vec2 points[3];
    EXPECT_FALSE(grid->GetFTUEWordsLocations(points, 3));

    // A listed word with a letter that has no tile gives no points instead of reading past the tiles.
    _GameData unspellable = madePuzzle("CAT", {"DOG", "CAT"});
    load(unspellable);
    grid->SetupFTUEAnimations();
    EXPECT_FALSE(grid->getHand()->isVisible());
    EXPECT_FALSE(grid->GetFTUEWordsLocations(points, 3));
    // A request for no points is refused as well.
    EXPECT_FALSE(grid->GetFTUEWordsLocations(points, 0));
}

// In DAB the letters have indices 0, 1 and 2, so DAD gives 0, 1, 0. The points can be asked for
// without setting up the hand first.
TEST_F(CircleHandTest, ALetterTwiceInTheWordPointsAtTheSameTileTwice) {
    _GameData puzzle = madePuzzle("DAB", {"DAD", "BAD"});
    load(puzzle);
    engine::Vec2 points[3];
    ASSERT_TRUE(grid->GetFTUEWordsLocations(points, 3));
    EXPECT_EQ(points[0], tileAt(0));
    EXPECT_EQ(points[1], tileAt(1));
    EXPECT_EQ(points[2], tileAt(0));
}

TEST_F(CircleHandTest, LoadingTheNextPuzzleHidesTheHand) {
    _GameData puzzle = childlevel(1);
    load(puzzle);
    grid->SetupFTUEAnimations();
    EXPECT_TRUE(grid->getHand()->isVisible());
    _GameData next = childlevel(2);
    load(next);
    EXPECT_FALSE(grid->getHand()->isVisible());
    EXPECT_FALSE(grid->IsHandActive());
    // Finding a word moves an active hand on to the next one. After the new load it is inactive,
    // so it must stay hidden here.
    swipeWord(next.words[0]);
    EXPECT_FALSE(grid->getHand()->isVisible());
}

}  // namespace
