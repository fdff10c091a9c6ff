// Started and completed flags of sublevels and childlevels, and the usage counters of childlevels and daily
// puzzles. Every increment adds inside its one statement.
#include "data/LocalDBHelper.h"

// Keeps play state and usage counts in the rows of Sublevel, Childlevel and DailyPuzzle. The
// status methods read or overwrite one flag column, and the increments let SQL compute the new
// value from the stored one, so no caller has to read a counter first. Two wide getters then
// return the counters together with points and stars. Started and Completed are independent
// columns: setting one here does not change the other. The position setters such as
// SetCurrentSublevel write the same Completed flags, so both routes affect what the getters
// return.
bool LocalDBHelper::GetSublevelStartedStatus(int sublevelId, int& started) {
    return ReadInts("SELECT Started FROM Sublevel WHERE Sublevelid=?", {sublevelId}, {&started});
}

bool LocalDBHelper::GetSublevelCompletedStatus(int sublevelId, int& completed) {
    return ReadInts("SELECT Completed FROM Sublevel WHERE Sublevelid=?", {sublevelId}, {&completed});
}

// Stores the number as given, so passing 0 takes the flag back. The parent level and the
// childlevels are not touched.
bool LocalDBHelper::SetSublevelStartedStatus(int sublevelId, int started) {
    return WriteRow("UPDATE Sublevel SET Started=? WHERE Sublevelid=?", {started, sublevelId});
}

// Completes or reopens this sublevel alone; LevelInfo keeps its position. Moving the player on is
// the task of SetCurrentSublevel.
bool LocalDBHelper::SetSublevelCompletedStatus(int sublevelId, int completed) {
    return WriteRow("UPDATE Sublevel SET Completed=? WHERE Sublevelid=?", {completed, sublevelId});
}

bool LocalDBHelper::GetChildlevelStartedStatus(int childlevelId, int& started) {
    return ReadInts("SELECT Started FROM Childlevel WHERE Childlevelid=?", {childlevelId}, {&started});
}

bool LocalDBHelper::GetChildlevelCompletedStatus(int childlevelId, int& completed) {
    return ReadInts("SELECT Completed FROM Childlevel WHERE Childlevelid=?", {childlevelId}, {&completed});
}

bool LocalDBHelper::SetChildlevelStartedStatus(int childlevelId, int started) {
    return WriteRow("UPDATE Childlevel SET Started=? WHERE Childlevelid=?", {started, childlevelId});
}

// Changes the flag in Childlevel but not the Completed column of WordData, which
// SetWordDataComplete writes.
bool LocalDBHelper::SetChildlevelCompletedStatus(int childlevelId, int completed) {
    return WriteRow("UPDATE Childlevel SET Completed=? WHERE Childlevelid=?", {completed, childlevelId});
}

// Despite the name, the argument is a childlevel id and the count is kept per childlevel. The same
// holds for the other IncrementSublevel methods; a sublevel id passed here would raise the counter
// of an unrelated row.
bool LocalDBHelper::IncrementSublevelHintUsed(int childlevelId) {
    return Write("UPDATE Childlevel SET HintsUsed=HintsUsed+1 WHERE Childlevelid=?", {childlevelId});
}

// GetSublevelGameData does not return this counter or BookViewUsed.
bool LocalDBHelper::IncrementSublevelWheelUsed(int childlevelId) {
    return Write("UPDATE Childlevel SET WheelSpinUsed=WheelSpinUsed+1 WHERE Childlevelid=?", {childlevelId});
}

bool LocalDBHelper::IncrementSublevelBookViewUsed(int childlevelId) {
    return Write("UPDATE Childlevel SET BookViewUsed=BookViewUsed+1 WHERE Childlevelid=?", {childlevelId});
}

bool LocalDBHelper::IncrementSublevelArrowUsed(int childlevelId) {
    return Write("UPDATE Childlevel SET ArrowsUsed=ArrowsUsed+1 WHERE Childlevelid=?", {childlevelId});
}

bool LocalDBHelper::IncrementSublevelBombUsed(int childlevelId) {
    return Write("UPDATE Childlevel SET BombsUsed=BombsUsed+1 WHERE Childlevelid=?", {childlevelId});
}

bool LocalDBHelper::IncrementSublevelRocketUsed(int childlevelId) {
    return Write("UPDATE Childlevel SET RocketsUsed=RocketsUsed+1 WHERE Childlevelid=?", {childlevelId});
}

// Adds an amount instead of 1: with 40 stored and coins 25 the row holds 65. A negative amount
// would lower the total, as there is no check of the sign.
bool LocalDBHelper::IncrementSublevelCoinsUsed(int childlevelId, int coins) {
    return Write("UPDATE Childlevel SET CoinsUsed=CoinsUsed+? WHERE Childlevelid=?", {coins, childlevelId});
}

// The daily counters take the puzzle id as text, while GetDailyPuzzleGameData takes a number.
// Whether '7' and 7 reach the same row in SQLite depends on the type affinity of the PuzzleId
// column, so a change of that column affects both.
bool LocalDBHelper::IncrementDailyPuzzleHintUsed(const std::string& puzzleId) {
    return Write("UPDATE DailyPuzzle SET HintsUsed=HintsUsed+1 WHERE PuzzleId=?", {puzzleId});
}

bool LocalDBHelper::IncrementDailyPuzzleWheelUsed(const std::string& puzzleId) {
    return Write("UPDATE DailyPuzzle SET WheelSpinUsed=WheelSpinUsed+1 WHERE PuzzleId=?", {puzzleId});
}

bool LocalDBHelper::IncrementDailyPuzzleBookViewUsed(const std::string& puzzleId) {
    return Write("UPDATE DailyPuzzle SET BookViewUsed=BookViewUsed+1 WHERE PuzzleId=?", {puzzleId});
}

bool LocalDBHelper::IncrementDailyPuzzleArrowUsed(const std::string& puzzleId) {
    return Write("UPDATE DailyPuzzle SET ArrowsUsed=ArrowsUsed+1 WHERE PuzzleId=?", {puzzleId});
}

bool LocalDBHelper::IncrementDailyPuzzleBombUsed(const std::string& puzzleId) {
    return Write("UPDATE DailyPuzzle SET BombsUsed=BombsUsed+1 WHERE PuzzleId=?", {puzzleId});
}

bool LocalDBHelper::IncrementDailyPuzzleRocketUsed(const std::string& puzzleId) {
    return Write("UPDATE DailyPuzzle SET RocketsUsed=RocketsUsed+1 WHERE PuzzleId=?", {puzzleId});
}

// Adds the amount to the puzzle's total, as IncrementSublevelCoinsUsed does for a childlevel.
bool LocalDBHelper::IncrementDailyPuzzleCoinUsed(const std::string& puzzleId, int coins) {
    return Write("UPDATE DailyPuzzle SET CoinsUsed=CoinsUsed+? WHERE PuzzleId=?", {coins, puzzleId});
}

// The eight pointers must stay in the order of the eight selected columns. They are all ints, so a
// swapped pair would compile and mix up the counters.
bool LocalDBHelper::GetSublevelGameData(int childlevelId, int& sublevelId, int& hints, int& arrows, int& bombs,
                                        int& rockets, int& coins, int& points, int& stars) {
    return ReadInts("SELECT Sublevelid,HintsUsed,ArrowsUsed,BombsUsed,RocketsUsed,CoinsUsed,PointsWon,StarsWon "
                    "FROM Childlevel WHERE Childlevelid=?",
                    {childlevelId}, {&sublevelId, &hints, &arrows, &bombs, &rockets, &coins, &points, &stars});
}

// Returns the same counters for a daily puzzle but no Sublevelid, so its list begins with the
// hints.
bool LocalDBHelper::GetDailyPuzzleGameData(int puzzleId, int& hints, int& arrows, int& bombs, int& rockets,
                                           int& coins, int& points, int& stars) {
    return ReadInts("SELECT HintsUsed,ArrowsUsed,BombsUsed,RocketsUsed,CoinsUsed,PointsWon,StarsWon "
                    "FROM DailyPuzzle WHERE PuzzleId=?",
                    {puzzleId}, {&hints, &arrows, &bombs, &rockets, &coins, &points, &stars});
}
