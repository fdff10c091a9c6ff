// Scoring a solved puzzle: the points and stars table of level play and of the daily puzzle with the boosters'
// penalties and the floor of 10, replays that score nothing, and the end of a puzzle from the circle's event.
#include <gtest/gtest.h>

#include <string>

#include "play/DailyPuzzleManager.h"
#include "play/LevelManager.h"
#include "tests/play/GameScreenSupport.h"
#include "tests/support/ParamNames.h"

namespace {

// One row of the table: the boosters used on a childlevel, then the points and stars that
// ComputePointStarsWon must give for them.
struct LevelScore {
    int childlevel, hints, arrows, bombs, rockets;
    int points, stars;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// LevelScore. It prints the inputs without the expected results; without it a failing row would be
// shown as raw bytes.
void PrintTo(const LevelScore& s, std::ostream* out) {
    *out << "childlevel " << s.childlevel << " h" << s.hints << " a" << s.arrows << " b" << s.bombs << " r"
         << s.rockets;
}

// The rows fix the penalties at 1 per hint, 2 per arrow, 4 per bomb and 10 per rocket. For
// childlevel 250 the maximum is 250 / 100 + 10 = 12, so an arrow and a bomb leave 12 - 6 = 6. The
// floor of 10 applies when nothing is left, not to every low score: one rocket at 250 stays at 2.
// Stars are judged after the floor: 3 for the maximum, 2 for at least half of it, otherwise 1.
const LevelScore kLevelScores[] = {
    {250, 0, 0, 0, 0, 12, 3},  // the maximum is childlevel / 100 + 10
    {250, 1, 0, 0, 0, 11, 2},
    {250, 0, 1, 1, 0, 6, 2},  // 6 is at least 12 / 2
    {250, 0, 0, 0, 1, 2, 1},
    {250, 2, 0, 0, 1, 10, 2},  // penalties reaching the maximum: floored to 10, below the maximum
    {99, 0, 0, 0, 1, 10, 3},   // 0 floored to 10
    {5, 1, 0, 0, 0, 9, 2},
    {5, 0, 0, 1, 0, 6, 2},
    {5, 0, 2, 0, 0, 6, 2},
    {5, 0, 0, 0, 3, 10, 3},  // far below zero: still 10
    {430, 0, 0, 1, 1, 10, 2},
    {430, 3, 0, 0, 0, 11, 2},
    {430, 0, 2, 0, 0, 10, 2},  // 14 - 4 = 10 is not the maximum but at least 7
    {430, 0, 0, 0, 1, 4, 1},
};

class LevelScoring : public screentest::GameScreenTest, public ::testing::WithParamInterface<LevelScore> {};

TEST_P(LevelScoring, PointsAndStarsAreStoredAndAddedToThePlayersTotal) {
    const LevelScore& s = GetParam();
    // An UPDATE on a missing row changes nothing, so the row is created first; OR IGNORE leaves a
    // childlevel that already exists as it is.
    execOnStore("INSERT OR IGNORE INTO Childlevel (Childlevelid, Sublevelid) VALUES (" + std::to_string(s.childlevel) +
                ", 1)");
    // Booster use is planted in the store before the puzzle is loaded, so no booster has to be
    // played. The 700 coins appear in no expected value: coins spent must not lower the score.
    execOnStore("UPDATE Childlevel SET HintsUsed = " + std::to_string(s.hints) +
                ", ArrowsUsed = " + std::to_string(s.arrows) + ", BombsUsed = " + std::to_string(s.bombs) +
                ", RocketsUsed = " + std::to_string(s.rockets) +
                ", CoinsUsed = 700 WHERE Childlevelid = " + std::to_string(s.childlevel));
    GameManager::getInstance()->SetGameMode(GAMEMODE_LEVEL);
    ASSERT_TRUE(model()->LoadGameData(s.childlevel, 1, false, false));
    // Read before scoring, because ComputePointStarsWon adds the points to the player's total
    // itself. For the same reason it is called just once here.
    const int totalBefore = balances().Points;
    int stars = 0;
    EXPECT_EQ(game()->getController()->ComputePointStarsWon(stars), s.points);
    EXPECT_EQ(stars, s.stars);
    int sublevel = 0, hints = 0, arrows = 0, bombs = 0, rockets = 0, coins = 0, points = 0, storedStars = 0;
    // The store is read back to show that the result was saved as well as returned.
    ASSERT_TRUE(LocalDBManager::getInstance()->getSublevelGameData(s.childlevel, sublevel, hints, arrows, bombs,
                                                                   rockets, coins, points, storedStars));
    EXPECT_EQ(points, s.points);
    EXPECT_EQ(storedStars, s.stars);
    EXPECT_EQ(balances().Points, totalBefore + s.points);
}

INSTANTIATE_TEST_SUITE_P(Table, LevelScoring, ::testing::ValuesIn(kLevelScores), paramnames::Printed());

// As LevelScore, but with the number of words in place of the childlevel, since that sets the
// daily maximum.
struct DailyScore {
    int words, hints, arrows, bombs, rockets;
    int points, stars;
};

void PrintTo(const DailyScore& s, std::ostream* out) {
    *out << s.words << " words h" << s.hints << " a" << s.arrows << " b" << s.bombs << " r" << s.rockets;
}

// The penalties are those of level play, taken from 10 per word. With 7 words, three rockets leave
// 70 - 30 = 40, at least half of 70 and so 2 stars; four leave 30 and 1 star. Seven leave 0, which
// is raised to 10 but still earns 1 star. With a single word that same 10 is the maximum, hence 3
// stars.
const DailyScore kDailyScores[] = {
    {7, 0, 0, 0, 0, 70, 3},                          // the maximum is 10 per word
    {7, 0, 0, 0, 3, 40, 2},                          // at least 5 per word
    {7, 0, 0, 0, 4, 30, 1}, {7, 0, 0, 0, 7, 10, 1},  // floored, below the maximum: one star
    {7, 1, 1, 1, 0, 63, 2}, {1, 0, 0, 0, 1, 10, 3},  // floored to the maximum itself
};

class DailyScoring : public screentest::GameScreenTest, public ::testing::WithParamInterface<DailyScore> {};

TEST_P(DailyScoring, PointsAndStarsAreStoredByPuzzleId) {
    const DailyScore& s = GetParam();
    GameManager::getInstance()->SetGameMode(GAMEMODE_DAILY_PUZZLE);
    ASSERT_TRUE(model()->LoadDailyPuzzle());
    _GameData& puzzle = model()->getGameData();
    // The reference reaches into the model, so the row's word count replaces the loaded one and
    // decides the maximum.
    puzzle.numOfWords = s.words;
    const std::string id = puzzle.puzzleIdText;
    // Unlike in the level test, this follows the load, because the puzzle's id is known only then.
    // The id goes into the SQL unquoted and through atoi below, so it must be numeric text.
    execOnStore("UPDATE DailyPuzzle SET HintsUsed = " + std::to_string(s.hints) +
                ", ArrowsUsed = " + std::to_string(s.arrows) + ", BombsUsed = " + std::to_string(s.bombs) +
                ", RocketsUsed = " + std::to_string(s.rockets) + " WHERE PuzzleId = " + id);
    const int totalBefore = balances().Points;
    int stars = 0;
    EXPECT_EQ(game()->getController()->ComputePointStarsWon(stars), s.points);
    EXPECT_EQ(stars, s.stars);
    int hints = 0, arrows = 0, bombs = 0, rockets = 0, coins = 0, points = 0, storedStars = 0;
    ASSERT_TRUE(LocalDBManager::getInstance()->getDailyPuzzleGameData(std::atoi(id.c_str()), hints, arrows, bombs,
                                                                      rockets, coins, points, storedStars));
    // Shows, for rows with rockets, that the UPDATE reached the record being read back.
    EXPECT_EQ(rockets, s.rockets);
    EXPECT_EQ(points, s.points);
    EXPECT_EQ(storedStars, s.stars);
    EXPECT_EQ(balances().Points, totalBefore + s.points);
}

INSTANTIATE_TEST_SUITE_P(Table, DailyScoring, ::testing::ValuesIn(kDailyScores), paramnames::Printed());

class GameScreenScore : public screentest::GameScreenTest {};

TEST_F(GameScreenScore, AReplayOrASolvedDailyPuzzleScoresNothingAndSavesNothing) {
    const int totalBefore = balances().Points;
    GameManager::getInstance()->SetGameMode(GAMEMODE_LEVEL);
    ASSERT_TRUE(model()->LoadGameData(3, 1, true, true));
    // 7 is no possible star count, so a write by the call would show.
    int stars = 7;
    EXPECT_EQ(game()->getController()->ComputePointStarsWon(stars), 0);
    EXPECT_EQ(stars, 7);  // left as the caller set it
    // Starting at -1 means the zeros expected below must come from the store and not from these
    // initial values.
    int sublevel = 0, hints = 0, arrows = 0, bombs = 0, rockets = 0, coins = 0, points = -1, storedStars = -1;
    ASSERT_TRUE(LocalDBManager::getInstance()->getSublevelGameData(3, sublevel, hints, arrows, bombs, rockets, coins,
                                                                   points, storedStars));
    EXPECT_EQ(points, 0);
    EXPECT_EQ(storedStars, 0);

    GameManager::getInstance()->SetGameMode(GAMEMODE_DAILY_PUZZLE);
    ASSERT_TRUE(model()->LoadDailyPuzzle());
    // Set straight on the model, which makes the puzzle count as solved without playing it.
    model()->getGameData().alreadyPlayed = true;
    EXPECT_EQ(game()->getController()->ComputePointStarsWon(stars), 0);
    // Compared with the total taken at the start, so it covers both the level replay and the daily
    // puzzle.
    EXPECT_EQ(balances().Points, totalBefore);
}

// The circle's completion event ends the puzzle: score, advance, result screen.
TEST_F(GameScreenScore, TheCompletedChildlevelIsScoredAdvancedAndLeftForTheResultScreen) {
    enterLevel(1, 1);
    ASSERT_EQ(current(), VIEW_GAME);
    const int totalBefore = balances().Points;
    gametest::EventCounter<EventChildlevelCompleted> completions;
    EventGamelevelCompleted completed;
    // Fired by hand in place of swiping the words. The checks follow without advancing time, so
    // scoring, saving the next childlevel and the change of screen must all be done when FireEvent
    // returns.
    EventManager::FireEvent(completed);
    EXPECT_EQ(completions.count, 1);
    // Childlevel 1 with no boosters earns the maximum, 1 / 100 + 10 = 10.
    EXPECT_EQ(balances().Points, totalBefore + 10);
    int level = 0, sublevel = 0, childlevel = 0;
    ASSERT_TRUE(LocalDBManager::getInstance()->getCurrentLevelSublevel(level, sublevel, childlevel));
    EXPECT_EQ(childlevel, 2);
    EXPECT_EQ(current(), VIEW_LEVEL_SUBLEVEL_COMPLETED);
}

TEST_F(GameScreenScore, TheFirstSolveOfTheDailyPuzzleEndsItsNewMarkerAndAdvancesTheBadgeDays) {
    enterDaily();
    ASSERT_EQ(current(), VIEW_GAME);
    const _UserDetails before = balances();
    // Both counters live through the two solves, so their counts are running totals: the replay
    // must raise the second and leave the first at 1.
    gametest::EventCounter<EventDailyPuzzleCompleted> solves;
    gametest::EventCounter<EventDailyPuzzleAlreadyCompleted> replays;
    auto solve = [&] {
        // Loops over a copy, so the list stays fixed while the swipes change the game.
        for (const std::string& word : std::vector<std::string>(words())) {
            // A failed ASSERT inside the lambda returns from the lambda only; the test body
            // carries on with the failure recorded.
            ASSERT_TRUE(swipeWord(word)) << word;
            driver().advance(0.3);
        }
        // Play has to stop with the last word, before the completion event arrives.
        ASSERT_FALSE(game()->IsPlaying());
        driver().advance(2.0);  // the circle's completion event follows 2.0 s after the last word
    };
    solve();
    EXPECT_EQ(solves.count, 1);
    const _UserDetails after = balances();
    EXPECT_EQ(after.Points, before.Points + 10 * model()->getGameData().numOfWords);
    // Either outcome counts as progress: one more day on the badge, or a move to the next badge,
    // where the day count need not be one higher.
    EXPECT_TRUE(after.CurrentBadgeDays == before.CurrentBadgeDays + 1 || after.CurrentBadge == before.CurrentBadge + 1)
        << before.CurrentBadge << "/" << before.CurrentBadgeDays << " -> " << after.CurrentBadge << "/"
        << after.CurrentBadgeDays;
    EXPECT_FALSE(DailyPuzzleManager::getInstance()->IsNewDailyPuzzleAvailable());
    bool solved = false;
    ASSERT_TRUE(LocalDBManager::getInstance()->getDailyPuzzleCompleted(model()->getGameData().timekey, solved));
    EXPECT_TRUE(solved);
    EXPECT_EQ(current(), VIEW_LEVEL_SUBLEVEL_COMPLETED);

    // Played again the same day: no points, no badge day, the replay event.
    enterDaily();
    // Guards the second half: it must start from the solve just stored, or it would repeat the
    // first solve instead of testing a replay.
    ASSERT_TRUE(model()->GetDailyPuzzleAlreadyPlayed());
    solve();
    EXPECT_EQ(replays.count, 1);
    EXPECT_EQ(solves.count, 1);
    // Compared with the balances taken after the first solve, so anything the replay added would
    // show.
    EXPECT_EQ(balances().Points, after.Points);
    EXPECT_EQ(balances().CurrentBadgeDays, after.CurrentBadgeDays);
    EXPECT_EQ(balances().CurrentBadge, after.CurrentBadge);
}

}  // namespace
