// Scores, saved puzzle progress texts, places, word lists, particle rows and archive, surfaced dialogs,
// the last invitation day and the month-to-sublevel map.
#include <cstring>

#include "data/LocalDBHelper.h"

// Turns small, separate facts of the game database into typed calls. Each method holds its own
// SQL, lists its arguments in the order of the question marks, and leaves the execution to Read,
// Write, WriteRow, ReadInts or ReadTexts. Methods built on Read fill the caller's variables inside
// the row callback, so a query without rows leaves them as they were, and list results are
// appended to what the container already holds. The methods share no state here except the tables,
// where a setter and its getter must name the same row and column.
bool LocalDBHelper::SetChildlevelPointStarsWon(int childlevelId, int points, int stars) {
    return WriteRow("UPDATE Childlevel SET PointsWon=?,StarsWon=? WHERE Childlevelid=?", {points, stars, childlevelId});
}

// Daily puzzles keep their score in their own table, so the id here is a PuzzleId and not a
// Childlevelid. The row id comes last in the value list because its question mark stands in the
// WHERE clause.
bool LocalDBHelper::SetDailyPuzzlePointStarsWon(int puzzleId, int points, int stars) {
    return WriteRow("UPDATE DailyPuzzle SET PointsWon=?,StarsWon=? WHERE PuzzleId=?", {points, stars, puzzleId});
}

// The daily flag picks both the table and the meaning of id: a Puzzleid in DailyPuzzleData or a
// Childlevelid in WordData. Both statements take their three values in the same order, which lets
// them share one value list.
bool LocalDBHelper::SetRevealedWordsAndLetters(int id, const std::string& revealedWords,
                                               const std::string& revealedCells, bool daily) {
    return WriteRow(daily ? "UPDATE DailyPuzzleData SET RevealedWords=?,RevealedLetterArrangement=? WHERE Puzzleid=?"
                       : "UPDATE WordData SET RevealedWords=?,RevealedLetterArrangement=? WHERE Childlevelid=?",
                 {revealedWords, revealedCells, id});
}

// Writes the bonus words apart from the other revealed texts, so saving one leaves the other
// unchanged. The id follows the same daily rule as in SetRevealedWordsAndLetters.
bool LocalDBHelper::SetRevealedBonusWords(int id, const std::string& revealedBonusWords, bool daily) {
    return WriteRow(daily ? "UPDATE DailyPuzzleData SET RevealedBonusWords=? WHERE Puzzleid=?"
                       : "UPDATE WordData SET RevealedBonusWords=? WHERE Childlevelid=?",
                 {revealedBonusWords, id});
}

bool LocalDBHelper::SetWordDataComplete(int childlevelId) {
    return WriteRow("UPDATE WordData SET Completed=1 WHERE Childlevelid=?", {childlevelId});
}

// Matches by Sublevelid, so the counter goes up in each WordData row of that sublevel, not in one
// childlevel's row. A NULL counter stays NULL, since NULL+1 is NULL in SQL.
bool LocalDBHelper::IncrementHintUsedInSublevel(int sublevelId) {
    return Write("UPDATE WordData SET HintUsed=HintUsed+1 WHERE Sublevelid=?", {sublevelId});
}

bool LocalDBHelper::GetGameSublevelBGImage(int sublevelId, std::string& image) {
    return ReadTexts("SELECT BkgImage FROM Sublevel WHERE Sublevelid=?", {sublevelId}, {&image});
}

// Goes from the sublevel to its background image and from there to the place with the same Img. An
// unknown sublevel makes the subquery NULL, which equals nothing, so no place is found. "Desc" is
// quoted because DESC is an SQL keyword.
bool LocalDBHelper::GetSublevelPlaceDetails(int sublevelId, std::string& country, std::string& state,
                                            std::string& place, std::string& description) {
    return Read("SELECT Place,\"Desc\",State,Country FROM Place "
                "WHERE Img=(SELECT BkgImage FROM Sublevel WHERE Sublevelid=?)",
                {sublevelId},
                [&](const DBRow& row) {
                    // The column order of the SELECT differs from the parameter order, so the
                    // indexes follow the SELECT. If several places share the image, the last row
                    // read wins.
                    place = row.text(0);
                    description = row.text(1);
                    state = row.text(2);
                    country = row.text(3);
                })
        .completed();
}

// GROUP BY leaves one entry per distinct Place. When a place has several rows, Id and Img come
// from a row of the group that SQLite picks.
bool LocalDBHelper::GetAllGuessBirdsData(std::vector<_GuessBird>& birds) {
    return Read("SELECT Id,Place,Img FROM Place GROUP BY Place", {},
                [&](const DBRow& row) { birds.push_back({row.integer(0), row.text(1), row.text(2)}); })
        .completed();
}

// The maps serve as sets with the value 1, so a repeated word takes one entry. A word with
// UseGuess set goes into both maps, the others only into bonusWords.
bool LocalDBHelper::GetAllBonusWords(std::map<std::string, int>& bonusWords, std::map<std::string, int>& guessWords) {
    return Read("SELECT Word,UseGuess FROM WordMeaning WHERE Bonus=1", {},
                [&](const DBRow& row) {
                    std::string word = row.text(0);
                    bonusWords[word] = 1;
                    if (row.flag(1)) guessWords[word] = 1;
                })
        .completed();
}

// Draws words of six or more characters in random order. The two lists run in parallel, so they
// should have equal lengths on entry. With count 3 and two matching words, two pairs are added;
// SQLite treats a negative LIMIT as no limit.
bool LocalDBHelper::GetRandomWordMeanings(std::vector<std::string>& words, std::vector<int>& ids, int count) {
    return Read("SELECT Id,Word FROM WordMeaning WHERE length(Word)>5 ORDER BY random() LIMIT ?", {count},
                [&](const DBRow& row) {
                    ids.push_back(row.integer(0));
                    words.push_back(row.text(1));
                })
        .completed();
}

bool LocalDBHelper::GetParticleEffectForSublevel(int sublevelId, std::vector<_ParticleEffects>& effects) {
    return Read("SELECT Type,Effect,PosX,PosY,SDPosX,SDPosY,HDPosX,HDPosY,MoveEffect,Image1,Image2,TriggerReset "
                "FROM ParticleEffect WHERE Sublevelid=?",
                {sublevelId},
                [&](const DBRow& row) {
                    _ParticleEffects effect;
                    effect.Type = row.integer(0);
                    effect.Effect = row.text(1);
                    effect.PosX = row.real(2);
                    effect.PosY = row.real(3);
                    effect.SDPosX = row.real(4);
                    effect.SDPosY = row.real(5);
                    effect.HDPosX = row.real(6);
                    effect.HDPosY = row.real(7);
                    effect.MoveEffect = row.integer(8);
                    effect.Image1 = row.text(9);
                    effect.Image2 = row.text(10);
                    effect.TriggerReset = row.integer(11);
                    effects.push_back(effect);
                })
        .found();
}

// Copies the archive into a buffer that the caller owns. Without a matching row, data and length
// keep their old values.
bool LocalDBHelper::GetSetPartilceFilesData(std::unique_ptr<unsigned char[]>& data, int& length) {
    return Read("SELECT Data from UtilsData WHERE Name='Particles'", {},
                [&](const DBRow& row) {
                    int size = 0;
                    const void* bytes = row.blob(0, size);
                    // An empty blob still gets a one-byte buffer, so data is not null while length
                    // is 0. Callers must judge emptiness by length.
                    data.reset(new unsigned char[size > 0 ? size : 1]);
                    // The copy is skipped for size 0 because memcpy must not be given a null
                    // pointer, even for zero bytes.
                    if (size > 0) std::memcpy(data.get(), bytes, static_cast<std::size_t>(size));
                    length = size;
                })
        .found();
}

bool LocalDBHelper::SetParticlesExtracted() { return Write("UPDATE UtilsData SET Extracted=1 WHERE Id=1", {}); }

// Exactly 1 counts as extracted; another stored number gives false. The flag sits in the row with
// Id 1, the one SetParticlesExtracted updates.
bool LocalDBHelper::GetParticlesExtracted(bool& extracted) {
    return Read("SELECT Extracted  FROM UtilsData WHERE Id=1", {},
                [&](const DBRow& row) { extracted = row.integer(0) == 1; })
        .found();
}

// The output pointers follow the SELECT, count first, although the parameters name subType first.
// Both are ints, so the compiler would not notice a swap.
bool LocalDBHelper::GetSurfaceData(int dialog, int& subType, int& count) {
    return ReadInts("SELECT Count,SubType FROM SurfaceDialogData WHERE Type=?", {dialog}, {&count, &subType});
}

bool LocalDBHelper::SetSurfaceData(int dialog, int subType, int count) {
    return Write("UPDATE SurfaceDialogData SET SubType=?,Count=? WHERE Type=?", {subType, count, dialog});
}

// The unnamed second argument has no influence on the result. The query has no WHERE clause and so
// relies on the table holding a single row.
bool LocalDBHelper::GetLastInviteAction(int& day, int) {
    return ReadInts("SELECT Day FROM LastInviteAction", {}, {&day});
}

// An UPDATE without WHERE changes the existing row but creates none, so the table must already
// have one.
bool LocalDBHelper::SetLastInviteAction(int day) { return Write("UPDATE LastInviteAction SET Day=?", {day}); }

bool LocalDBHelper::MapMonthToSublevel(int month, int& sublevel) {
    return ReadInts("SELECT Sublevel FROM MonthToSublevel WHERE Month=?", {month}, {&sublevel});
}
