// Entering a puzzle on the game screen: a childlevel from the sublevel event, a replay, the daily puzzle, the
// refusals, the leaving and the balance refresh of a screen that is not re-entered.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/AudioManager.h"
#include "data/EventEconomyChanged.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/scene/Label.h"
#include "play/DailyPuzzleManager.h"
#include "play/LevelManager.h"
#include "tests/play/GameScreenSupport.h"

namespace {

// Checks what entering and leaving a puzzle does to the model, the stored progress and the visible
// screen. Entry goes through enterLevel or enterDaily, after which the tests read the result back
// from the managers, the local database, the labels and the recorded audio calls. The stored
// position decides how a childlevel opens: below it the puzzle is a replay, at it the puzzle is
// live and may resume saved words. Tests that depend on this therefore write the position before
// they enter. Leaving is done by switching to another view.
class GameScreenEnter : public screentest::GameScreenTest {};

// Reads the started flag of a sublevel. The preset -1 matches neither 0 nor 1, so a read that
// leaves the value untouched cannot pass for a real flag.
int startedSublevel(int id) {
    int started = -1;
    EXPECT_TRUE(LocalDBManager::getInstance()->getSublevelStartedStatus(id, started));
    return started;
}

// The childlevel's flag is stored apart from the sublevel's; a replay sets one and not the other,
// so the tests need both.
int startedChildlevel(int id) {
    int started = -1;
    EXPECT_TRUE(LocalDBManager::getInstance()->getChildlevelStartedStatus(id, started));
    return started;
}

TEST_F(GameScreenEnter, TheSublevelEventLoadsTheChildlevelMarksItStartedAndShowsTheScreen) {
    // Known to be unset beforehand, so the 1 found later comes from this entry.
    ASSERT_EQ(startedChildlevel(1), 0);
    enterLevel(1, 1);
    EXPECT_EQ(current(), VIEW_GAME);
    EXPECT_TRUE(game()->isVisible());
    EXPECT_EQ(GameManager::getInstance()->GetGameMode(), GAMEMODE_LEVEL);
    EXPECT_EQ(model()->GetPlayingChildlevel(), 1);
    EXPECT_EQ(model()->GetPlayingSublevel(), 1);
    EXPECT_FALSE(model()->GetChildlevelAlreadyPlayed());
    EXPECT_EQ(model()->getGameData().id, 1);
    EXPECT_FALSE(model()->getGameData().words.empty());
    EXPECT_EQ(startedSublevel(1), 1);
    EXPECT_EQ(startedChildlevel(1), 1);
    EXPECT_EQ(GlobalSettingManager::getInstance()->GetPlayingSublevel(), 1);
    // The circle, board and title show this puzzle; the first puzzle shows the tutorial hand.
    EXPECT_EQ(circle()->getPuzzle().word, model()->getGameData().word);
    EXPECT_EQ(board()->getWordCount(), static_cast<int>(words().size()));
    EXPECT_EQ(driver().textOf(game()->getTitleLabel()), "Level 1");
    EXPECT_TRUE(circle()->IsHandActive());
    EXPECT_TRUE(game()->IsPlaying());
    EXPECT_FALSE(game()->IsBoosterBusy());
    // Entering plays a puzzle track and the level-start sound.
    auto music = driver().audio().callsOf("playBackgroundMusic");
    // Only the latest track counts, as other music may have been started before the puzzle was
    // entered.
    ASSERT_FALSE(music.empty());
    EXPECT_NE(music.back().path.find("Puzzle"), std::string::npos);
    auto effects = driver().audio().callsOf("playEffect");
    EXPECT_TRUE(std::any_of(effects.begin(), effects.end(), [](const engine::AudioCall& call) {
        return call.path.find("levelstart") != std::string::npos;
    }));
}

TEST_F(GameScreenEnter, AChildlevelBelowTheStoredPositionIsAReplayThatMarksOnlyTheSublevel) {
    // With the position at childlevel 3, childlevel 2 lies below it (2 < 3) and opens as a replay.
    ASSERT_TRUE(LocalDBManager::getInstance()->setCurrentLevelSublevel(1, 1, 3));
    enterLevel(1, 2);
    EXPECT_EQ(current(), VIEW_GAME);
    EXPECT_TRUE(model()->GetChildlevelAlreadyPlayed());
    EXPECT_TRUE(model()->getGameData().alreadyPlayed);
    EXPECT_EQ(startedSublevel(1), 1);
    EXPECT_EQ(startedChildlevel(2), 0);
    EXPECT_EQ(driver().textOf(game()->getTitleLabel()), "Level 2");
    EXPECT_FALSE(circle()->IsHandActive());
}

TEST_F(GameScreenEnter, ChildlevelZeroOnlySetsLevelPlay) {
    // Starting in daily mode makes the switch to level play visible, even though childlevel 0
    // opens no screen.
    GameManager::getInstance()->SetGameMode(GAMEMODE_DAILY_PUZZLE);
    const _viewtypes before = current();
    enterLevel(1, 0);
    EXPECT_EQ(GameManager::getInstance()->GetGameMode(), GAMEMODE_LEVEL);
    EXPECT_EQ(current(), before);
    EXPECT_FALSE(game()->isVisible());
    EXPECT_EQ(startedSublevel(1), 0);
}

TEST_F(GameScreenEnter, TheDailyPuzzleOfTodayIsPlayedInDailyMode) {
    DailyPuzzleManager* daily = DailyPuzzleManager::getInstance();
    ASSERT_TRUE(daily->IsLoaded());
    enterDaily();
    EXPECT_EQ(current(), VIEW_GAME);
    EXPECT_EQ(GameManager::getInstance()->GetGameMode(), GAMEMODE_DAILY_PUZZLE);
    EXPECT_EQ(model()->getGameData().timekey, daily->GetDateKey());
    EXPECT_FALSE(model()->GetDailyPuzzleID().empty());
    EXPECT_FALSE(model()->GetDailyPuzzleAlreadyPlayed());
    // In daily mode the playing sublevel holds the daily puzzle's id, which the model keeps as
    // text.
    EXPECT_EQ(GlobalSettingManager::getInstance()->GetPlayingSublevel(),
              std::atoi(model()->GetDailyPuzzleID().c_str()));
    EXPECT_EQ(driver().textOf(game()->getTitleLabel()), "Daily Puzzle");
    EXPECT_FALSE(circle()->IsHandActive());
}

TEST_F(GameScreenEnter, WithoutADailyPuzzleTheScreenStaysAsItWasInDailyMode) {
    // A puzzle is loaded first so that there is something to keep: the failed daily entry changes
    // the mode but leaves childlevel 2 in the model.
    enterLevel(1, 2);
    DailyPuzzleManager::destroyInstance();  // nothing loaded
    enterDaily();
    EXPECT_EQ(GameManager::getInstance()->GetGameMode(), GAMEMODE_DAILY_PUZZLE);
    EXPECT_EQ(model()->GetPlayingChildlevel(), 2);
    EXPECT_EQ(model()->getGameData().id, 2);
}

TEST_F(GameScreenEnter, LeavingHidesTheBookPictureAndEmptiesTheBookOfThePuzzle) {
    enterLevel(1, 2);
    // The picture is shown and a word is found before leaving, so the checks for a hidden picture
    // and an empty list afterwards are not true from the start.
    EventGameViewShowDict show;
    EventManager::FireEvent(show);
    EXPECT_TRUE(game()->getBookButtonImage()->isVisible());
    ASSERT_TRUE(swipeWord(words().at(0)));
    driver().advance(1.0);
    EXPECT_FALSE(WordMeaningBucket::getInstance()->getList().empty());
    ViewManager::GetInstance()->switchView(VIEW_LEVEL);
    EXPECT_FALSE(game()->getBookButtonImage()->isVisible());
    EXPECT_TRUE(WordMeaningBucket::getInstance()->getList().empty());
    EXPECT_TRUE(circle()->IsPaused());
    EXPECT_TRUE(board()->isPaused());
}

// A balance change refreshes the counts and the coins only: no music restart, no level-start sound, and the same
// whichever screen is current.
TEST_F(GameScreenEnter, ABalanceChangeRefreshesOnlyTheValues) {
    enterLevel(1, 2);
    // The two passes use different coins (1234, then 4321) and rockets (10, then 11), so labels
    // left over from the first pass cannot satisfy the second.
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "game screen shown" : "another screen shown");
        if (!shown) ViewManager::GetInstance()->switchView(VIEW_LEVEL);
        // Cleared after the view switch, so that sounds made by leaving the screen are not counted
        // against the refresh.
        driver().audio().clearCalls();
        const std::string title = driver().textOf(game()->getTitleLabel());
        setBalances(shown ? 1234 : 4321, 7, 8, 9, shown ? 10 : 11);
        EventEconomyChanged changed(ECONOMY_CHANGED_GRANT, "Reward", "Coins");
        EventManager::FireEvent(changed);
        EXPECT_EQ(driver().textOf(game()->getCoinsLabel()), shown ? "1234" : "4321");
        EXPECT_EQ(driver().textOf(game()->getHintCountLabel()), "7");
        EXPECT_EQ(driver().textOf(game()->getArrowCountLabel()), "8");
        EXPECT_EQ(driver().textOf(game()->getBombCountLabel()), "9");
        EXPECT_EQ(driver().textOf(game()->getRocketCountLabel()), shown ? "10" : "11");
        EXPECT_EQ(driver().textOf(game()->getTitleLabel()), title);
        // Gives any delayed music or sound time to start before the record is checked for being
        // empty.
        driver().advance(1.5);
        EXPECT_TRUE(driver().audio().callsOf("playBackgroundMusic").empty());
        EXPECT_TRUE(driver().audio().callsOf("playEffect").empty());
        EXPECT_EQ(game()->isVisible(), shown);
    }
}

// A puzzle stored as solved, with every word found, while the stored position still names it: the run that
// solved it ended before it moved on. At the position it comes back with its words on the board, and a swipe of
// one of them ends it as a solved puzzle ends (result screen, its points, the position moved on); below the
// position it is a replay and starts blank.
struct SolvedCase {
    // Becomes part of the test's name, where GoogleTest accepts only letters, digits and
    // underscores, and each name once.
    const char* name;
    int position;  // the stored childlevel; the puzzle is childlevel 2
    // Whether the saved words return and one swipe can end the puzzle; true when the position
    // equals the puzzle's own childlevel.
    bool resumed;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in messages
// instead of its raw bytes, so it must stay in the namespace of the struct.
void PrintTo(const SolvedCase& c, std::ostream* out) { *out << c.name; }

class SolvedPuzzle : public screentest::GameScreenTest, public ::testing::WithParamInterface<SolvedCase> {};

// Stores childlevel 2 as fully solved, enters it with the position at or past it, swipes one word
// and compares screen, position and points with those before.
TEST_P(SolvedPuzzle, ComesBackWithItsWordsAndEndsOnlyAtThePosition) {
    const SolvedCase& c = GetParam();
    LocalDBManager* store = LocalDBManager::getInstance();
    _GameData puzzle;
    ASSERT_TRUE(store->getGameData(2, puzzle));
    std::string found, cells;
    // Builds the saved progress in its stored text form: word indices each followed by a comma, so
    // three words give "0,1,2,", and below it one "(row,column,letter)|" entry for each non-empty
    // cell, such as "(0,2,A)|".
    for (std::size_t i = 0; i < puzzle.words.size(); ++i) found += std::to_string(i) + ",";
    for (const auto& row : puzzle.letterGrid)
        for (const auto& cell : row.second)
            if (!cell.second.empty())
                cells += "(" + std::to_string(row.first) + "," + std::to_string(cell.first) + "," + cell.second + ")|";
    ASSERT_TRUE(store->setRevealedWordsAndLetters(2, found, cells, false));
    ASSERT_TRUE(store->setWordDataComplete(2));
    // Must be written before entering, since the position decides between resuming and replaying.
    ASSERT_TRUE(store->setCurrentLevelSublevel(1, 1, c.position));
    int pointsBefore = 0;
    ASSERT_TRUE(EconomyManager::getInstance()->GetPoints(pointsBefore));

    enterLevel(1, 2);
    ASSERT_EQ(current(), VIEW_GAME);
    // Resumed, all words and letter cells count as found at once; as a replay both counts start at
    // 0 despite the saved progress.
    EXPECT_EQ(board()->getFoundWordCount(), c.resumed ? board()->getWordCount() : 0);
    EXPECT_EQ(board()->getRevealedLetterCount(), c.resumed ? board()->getLetterCellCount() : 0);
    // The same swipe serves both cases: resumed, it repeats a word already found and still ends
    // the puzzle; in the replay it is only the first word found on a blank board.
    ASSERT_TRUE(swipeWord(words().front()));
    // Longer than the 2.0 s between the last word and the result screen.
    driver().advance(2.5);
    int level = 0, sublevel = 0, childlevel = 0;
    ASSERT_TRUE(store->getCurrentLevelSublevel(level, sublevel, childlevel));
    int points = 0;
    ASSERT_TRUE(EconomyManager::getInstance()->GetPoints(points));
    if (c.resumed) {
        EXPECT_EQ(current(), VIEW_LEVEL_SUBLEVEL_COMPLETED);
        // The position moves on from 2 to 3, and the solve pays its 10 points although its words
        // were found in an earlier run.
        EXPECT_EQ(childlevel, 3);
        EXPECT_EQ(points, pointsBefore + 10);
    } else {
        EXPECT_EQ(current(), VIEW_GAME);
        EXPECT_TRUE(game()->IsPlaying());
        // A replay that is still being played leaves both the position and the points alone.
        EXPECT_EQ(childlevel, c.position);
        EXPECT_EQ(points, pointsBefore);
    }
}

// The puzzle is childlevel 2 in both rows: position 2 is equal and resumes, position 3 is past it
// and makes it a replay.
const SolvedCase kSolvedCases[] = {
    {"AtThePosition", 2, true},
    {"BelowThePosition", 3, false},
};

INSTANTIATE_TEST_SUITE_P(Position, SolvedPuzzle, ::testing::ValuesIn(kSolvedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
