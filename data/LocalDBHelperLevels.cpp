// The level tree (Level, Sublevel, Childlevel), the position row LevelInfo and the badges.
#include "data/LocalDBHelper.h"

namespace {
// Name, Image, UnlockDays, CurrentDays, Started, Unlocked from the given column on.
void readBadge(const DBRow& row, int first, _BadgeData& badge) {
    // The caller sets Id, because only one of the two queries selects it. GetAllBadgeData passes
    // first=1 since its column 0 is the Id, and GetBadgeData passes 0; UnlockDays is therefore
    // column 3 in one case and column 2 in the other.
    badge.Name = row.text(first);
    badge.Image = row.text(first + 1);
    badge.UnlockDays = row.integer(first + 2);
    badge.CurrentDays = row.integer(first + 3);
    badge.Started = row.integer(first + 4);
    badge.Unlocked = row.integer(first + 5);
}
}  // namespace

// Builds the levels in two passes: the rows go into a local list first, then each level gets its
// sublevels and is appended to the caller's list. The return value reflects the level query alone;
// the results of the sublevel reads do not enter it.
bool LocalDBHelper::GetLevelData(std::vector<_LevelData>& levels) {
    std::vector<_LevelData> read;
    bool found = Read("SELECT Levelid,Points,Languageid,Completed,Started,Name,Icon,Color,Image FROM Level", {},
                      [&](const DBRow& row) {
                          _LevelData level;
                          level.Levelid = row.integer(0);
                          level.Points = row.integer(1);
                          level.Languageid = row.integer(2);
                          level.Completed = row.integer(3);
                          level.Started = row.integer(4);
                          level.Name = row.text(5);
                          level.Icon = row.text(6);
                          // Colors are stored as text and converted on reading, here and in the
                          // sublevel and childlevel readers.
                          level.Color = ParseColorFromString(row.text(7));
                          level.Image = row.text(8);
                          read.push_back(level);
                      })
                     .found();
    // The sublevels are read once the level statement is finished, so only one statement runs at a time.
    for (_LevelData& level : read) {
        // Fills the vector inside the level itself, so this must come before the move below, which
        // leaves the local entry without its contents.
        GetSublevelData(level.Levelid, level.Sublevels);
        levels.push_back(std::move(level));
    }
    return found;
}

// Appends to the given vector without clearing it, so a second call with the same vector would
// list the sublevels twice. The query has no ORDER BY, so callers should not count on an order by
// id.
bool LocalDBHelper::GetSublevelData(int levelId, std::vector<_SublevelData>& sublevels) {
    return Read("SELECT Sublevelid,HintsUsed,PointsWon,StarsWon,Started,Completed,Name,Icon,Color FROM Sublevel "
                "WHERE Levelid=?",
                {levelId},
                [&](const DBRow& row) {
                    _SublevelData sublevel;
                    sublevel.Sublevelid = row.integer(0);
                    sublevel.HintsUsed = row.integer(1);
                    sublevel.PointsWon = row.integer(2);
                    sublevel.StarsWon = row.integer(3);
                    sublevel.Started = row.integer(4);
                    sublevel.Completed = row.integer(5);
                    sublevel.Name = row.text(6);
                    sublevel.Icon = row.text(7);
                    sublevel.Color = ParseColorFromString(row.text(8));
                    sublevels.push_back(sublevel);
                })
        .completed();
}

// Works like GetSublevelData one step further down the tree and also appends. It loads the word
// and the line color of each childlevel too.
bool LocalDBHelper::GetChildlevelData(int sublevelId, std::vector<_ChildlevelData>& childlevels) {
    return Read("SELECT Childlevelid,HintsUsed,PointsWon,StarsWon,Started,Completed,Name,Icon,Word,LineColor "
                "FROM Childlevel WHERE Sublevelid=?",
                {sublevelId},
                [&](const DBRow& row) {
                    _ChildlevelData childlevel;
                    childlevel.Childlevelid = row.integer(0);
                    // The parent id is taken from the argument and is not selected, so column 1 is
                    // already HintsUsed.
                    childlevel.Sublevelid = sublevelId;
                    childlevel.HintsUsed = row.integer(1);
                    childlevel.PointsWon = row.integer(2);
                    childlevel.StarsWon = row.integer(3);
                    childlevel.Started = row.integer(4);
                    childlevel.Completed = row.integer(5);
                    childlevel.Name = row.text(6);
                    childlevel.Icon = row.text(7);
                    childlevel.Word = row.text(8);
                    childlevel.LineColor = ParseColorFromString(row.text(9));
                    childlevels.push_back(childlevel);
                })
        .completed();
}

// One step up the tree. SetLevelSublevelDetails chains it with GetLevelFromSublevel to check that
// a childlevel has a full path to a level, so a failed lookup must keep returning false.
bool LocalDBHelper::GetSublevelFromChildlevel(int childlevelId, int& sublevelId) {
    return ReadInts("SELECT Sublevelid FROM Childlevel WHERE Childlevelid=?", {childlevelId}, {&sublevelId});
}

bool LocalDBHelper::GetLevelFromSublevel(int sublevelId, int& levelId) {
    return ReadInts("SELECT Levelid FROM Sublevel WHERE Sublevelid=?", {sublevelId}, {&levelId});
}

// Reads the number stored in the level row and does not count Sublevel rows. If content is added,
// CSublevelCount has to be kept in step with it.
bool LocalDBHelper::GetSublevelsForLevel(int levelId, int& lastSublevelId) {
    return ReadInts("SELECT CSublevelCount FROM Level WHERE Levelid=?", {levelId}, {&lastSublevelId});
}

// Takes the stored CChildCount in the same way, without looking at the Childlevel table.
bool LocalDBHelper::GetChildlevelsForSublevel(int sublevelId, int& lastChildlevelId) {
    return ReadInts("SELECT CChildCount FROM Sublevel WHERE Sublevelid=?", {sublevelId}, {&lastChildlevelId});
}

bool LocalDBHelper::GetRewardCoinsForSublevel(int sublevelId, int& coins) {
    return ReadInts("SELECT RewardCoins FROM Sublevel WHERE Sublevelid=?", {sublevelId}, {&coins});
}

bool LocalDBHelper::GetCurrentLevelNameImage(int levelId, std::string& name, std::string& image) {
    return ReadTexts("SELECT Name,Image FROM Level WHERE Levelid=?", {levelId}, {&name, &image});
}

// The inner join needs both rows: a sublevel whose Levelid has no Level row yields nothing. The
// columns carry their table names because Name exists in both tables.
bool LocalDBHelper::GetSublevelNameImage(int sublevelId, std::string& levelName, std::string& sublevelName,
                                         std::string& levelImage) {
    return ReadTexts("SELECT Level.Name,Sublevel.Name,Level.Image FROM Sublevel "
                     "JOIN Level ON Level.Levelid=Sublevel.Levelid WHERE Sublevel.Sublevelid=?",
                     {sublevelId}, {&levelName, &sublevelName, &levelImage});
}

// LevelInfo is read without a WHERE clause, as the setters below update it, so it has to hold
// exactly one row for the position to be unambiguous.
bool LocalDBHelper::GetCurrentLevelSublevel(int& level, int& sublevel, int& childlevel) {
    return ReadInts("SELECT Level,Sublevel,Childlevel FROM LevelInfo", {}, {&level, &sublevel, &childlevel});
}

bool LocalDBHelper::GetAllBadgeData(std::vector<_BadgeData>& badges) {
    return Read("SELECT Id,Name,Image,UnlockDays,CurrentDays,Started,Unlocked FROM Badges", {},
                [&](const DBRow& row) {
                    _BadgeData badge;
                    badge.Id = row.integer(0);
                    readBadge(row, 1, badge);
                    badges.push_back(badge);
                })
        .found();
}

// The id is assigned inside the callback, so a badge that is not in the table leaves the whole
// structure untouched.
bool LocalDBHelper::GetBadgeData(int id, _BadgeData& badge) {
    return Read("SELECT Name,Image,UnlockDays,CurrentDays,Started,Unlocked FROM Badges WHERE Id=?", {id},
                [&](const DBRow& row) {
                    badge.Id = id;
                    readBadge(row, 0, badge);
                })
        .completed();
}

// Started becomes 1 on each call, also when unlocked is 0. Saving the day count of a badge
// therefore marks it as started as well.
bool LocalDBHelper::SetBadgeData(int id, int unlocked, int currentDays) {
    return WriteRow("UPDATE Badges SET Started=1,Unlocked=?,CurrentDays=? WHERE Id=?", {unlocked, currentDays, id});
}

// Takes the childlevel to be played next and marks the one before it as completed.
// SetCurrentChildlevel(12) stores position 12 and completes childlevel 11, so the ids must be
// consecutive in playing order.
bool LocalDBHelper::SetCurrentChildlevel(int childlevel) {
    return RunEach({
        {"UPDATE LevelInfo SET Childlevel=?", {childlevel}, true},
        {"UPDATE Childlevel SET Completed=1 WHERE Childlevelid=?", {childlevel - 1}},
    });
}

// Moves to another sublevel within the level; the Level column keeps its value. With sublevel 4
// and childlevel 31, sublevel 3 and childlevel 30 become completed.
bool LocalDBHelper::SetCurrentSublevel(int sublevel, int childlevel) {
    return RunEach({
        {"UPDATE LevelInfo SET Sublevel=?,Childlevel=?", {sublevel, childlevel}, true},
        {"UPDATE Sublevel SET Completed=1 WHERE Sublevelid=?", {sublevel - 1}},
        {"UPDATE Childlevel SET Completed=1 WHERE Childlevelid=?", {childlevel - 1}},
    });
}

// Changes the level number alone. The stored sublevel and childlevel stay where they were, so a
// caller that moves into a new level needs SetCurrentLevelSublevel to keep the three consistent.
bool LocalDBHelper::SetCurrentLevel(int level) {
    return RunEach({
        {"UPDATE LevelInfo SET Level=?", {level}, true},
        {"UPDATE Level SET Completed=1 WHERE Levelid=?", {level - 1}},
    });
}

// Stores a full position and completes the direct predecessor at each depth. For level 2, sublevel
// 6, childlevel 41 it completes level 1, sublevel 5 and childlevel 40, and starts level 2. A move
// within the same sublevel sets the level and sublevel flags again, which changes nothing if they
// were already set.
bool LocalDBHelper::SetCurrentLevelSublevel(int level, int sublevel, int childlevel) {
    return RunEach({
        {"UPDATE LevelInfo SET Level=?,Sublevel=?,Childlevel=?", {level, sublevel, childlevel}, true},
        {"UPDATE Level SET Completed=1 WHERE Levelid=?", {level - 1}},
        {"UPDATE Level SET Started=1 WHERE Levelid=?", {level}},
        {"UPDATE Sublevel SET Completed=1 WHERE Sublevelid=?", {sublevel - 1}},
        {"UPDATE Childlevel SET Completed=1 WHERE Childlevelid=?", {childlevel - 1}},
    });
}

// Brings the flags of the whole tree in line with a position, where SetCurrentLevelSublevel
// touches only direct predecessors. The upgrade needs this because the rebuilt file has not seen
// the player's earlier steps. For childlevel 41, ids below 41 become started and completed, also
// in WordData, while 41 itself is only started. The comparisons with < require ids that grow in
// playing order.
bool LocalDBHelper::SetAllCurrentLevelSublevelUpdates(int level, int sublevel, int childlevel) {
    return RunEach({
        {"UPDATE LevelInfo SET Level=?,Sublevel=?,Childlevel=?", {level, sublevel, childlevel}, true},
        {"UPDATE Level SET Completed=1,Started=1 WHERE Levelid<?", {level}},
        {"UPDATE Level SET Started=1 WHERE Levelid=?", {level}},
        {"UPDATE Sublevel SET Completed=1,Started=1 WHERE Sublevelid<?", {sublevel}},
        {"UPDATE Sublevel SET Started=1 WHERE Sublevelid=?", {sublevel}},
        {"UPDATE Childlevel SET Completed=1,Started=1 WHERE Childlevelid<?", {childlevel}},
        {"UPDATE Childlevel SET Started=1 WHERE Childlevelid=?", {childlevel}},
        {"UPDATE WordData SET Completed=1 WHERE Childlevelid<?", {childlevel}},
    });
}

// Restores a list of childlevel results and then derives the player's position from it. The
// counters are overwritten with the given totals, not added to, so applying the same list again
// gives the same counts.
bool LocalDBHelper::SetLevelSublevelDetails(const std::vector<_SublevelDBData>& records) {
    if (records.empty()) return false;
    std::vector<DBStatement> updates;
    for (const _SublevelDBData& r : records)
        updates.push_back({"UPDATE Childlevel SET HintsUsed=?,ArrowsUsed=?,BombsUsed=?,RocketsUsed=?,CoinsUsed=?,"
                           "PointsWon=?,StarsWon=?,Started=?,Completed=? WHERE Childlevelid=?",
                           {r.hintsUsed, r.arrowsUsed, r.bombsUsed, r.rocketsUsed, r.coinsUsed, r.pointsWon,
                            r.starsWon, r.started, r.completed, r.childlevelId},
                           true});
    // A record of a childlevel the content lacks stored nothing: the list stops there and the position stays.
    if (!UpdateDBData(updates)) return false;
    // The last record alone decides the position, so the list has to end with the furthest
    // childlevel reached.
    const _SublevelDBData& final = records.back();
    // A finished childlevel moves the player on, an unfinished one is resumed: record 40 gives
    // position 41 if completed, otherwise 40.
    int childlevel = final.completed != 0 ? final.childlevelId + 1 : final.childlevelId;
    // Sublevel and level are looked up from the childlevel, because the next childlevel may belong
    // to a new sublevel or level. At this point the records have been written, so a false result
    // from here on concerns the position and does not undo the counters.
    int sublevel = 0, level = 0;
    // A position outside the level tree would start no puzzle: it is not stored.
    if (!GetSublevelFromChildlevel(childlevel, sublevel) || !GetLevelFromSublevel(sublevel, level)) return false;
    return SetCurrentLevelSublevel(level, sublevel, childlevel);
}

bool LocalDBHelper::SetChildlevelDetails(const std::vector<_ChildlevelData>&) { return false; }
