// Daily puzzle tables: loading the puzzle of a date key, its month colours, the dating of the stored puzzles,
// storing a delivered puzzle, and the started and completed flags.
#include "core/GlobalSettingManager.h"
#include "data/LocalDBHelper.h"

namespace {
// The dating of the upgrade chain: puzzle 1 on the first date, one puzzle per calendar day.
const char kFirstPuzzleDate[] = "2023-08-17";
const int kDatedDays = 1152;

struct MonthColours {
    engine::Color3B board, line, tileText;
};
const engine::Color3B kBlack(0, 0, 0), kWhite(255, 255, 255);
const MonthColours kMonthColours[12] = {
    {kBlack, {237, 99, 45}, kWhite},   {kBlack, {145, 129, 83}, kWhite}, {kBlack, {179, 134, 97}, kWhite},
    {kWhite, {229, 145, 114}, kBlack}, {kWhite, {236, 107, 78}, kBlack}, {kBlack, {243, 217, 72}, kWhite},
    {kWhite, {53, 118, 202}, kBlack},  {kBlack, {237, 233, 76}, kWhite}, {kBlack, {152, 173, 87}, kWhite},
    {kBlack, {60, 64, 141}, kWhite},   {kBlack, {226, 157, 56}, kWhite}, {kWhite, {187, 220, 69}, kBlack},
};
}  // namespace

bool LocalDBHelper::RunDating(const char* tempTable, const std::string& firstDate, bool clearProgress) {
    // Without the player's file the connection stands on an empty one; creating the table there would make it a
    // file the next start takes for the player's, and the template would never be copied again.
    if (!IsLocalDBPresent()) return false;
    const std::string table(tempTable);
    // A table left behind by an interrupted run goes first, so the dating can always run again. The days are
    // counted with the database's calendar arithmetic, which knows no time zone: each date comes exactly once.
    return UpdateDBDataAtOnce({
        {"DROP TABLE IF EXISTS " + table, {}},
        {"CREATE TABLE " + table + " (Id INTEGER PRIMARY KEY AUTOINCREMENT, Date TEXT)", {}},
        {"WITH RECURSIVE days(n) AS (SELECT 0 UNION ALL SELECT n+1 FROM days WHERE n+1<?) "
         "INSERT INTO " + table + " (Date) SELECT strftime('%d_%m_%Y',date(?,'+'||n||' days')) FROM days ORDER BY n",
         {kDatedDays, firstDate}},
        {"UPDATE DailyPuzzleData SET Timekey=(SELECT Date FROM " + table + " WHERE " + table +
             ".Id=DailyPuzzleData.Puzzleid)" +
             (clearProgress ? ",Started=0,Completed=0,RevealedLetterArrangement='',RevealedWords='',"
                              "RevealedBonusWords=''"
                            : ""),
         {}},
        {"DROP TABLE " + table, {}},
    });
}

bool LocalDBHelper::PerformDBLevel4Update() {
    return RunDating("TempTable", kFirstPuzzleDate, false);
}

bool LocalDBHelper::ResetDailyPuzzleData() {
    // Today is the first day; the days after it are counted from its date, not from a time in seconds.
    std::string today, last;
    GlobalSettingManager::getInstance()->GetDatePostXDays(kDatedDays - 1, today, last);
    return RunDating("TempTableF", today, true);
}

bool LocalDBHelper::GetDailyPuzzle(const std::string& dateKey, _GameData& data) {
    sqlite3* connection = nullptr;
    if (!GetDBConnection(connection)) return false;
    data.reset();
    bool sized = true;
    bool read = Read(connection,
                "SELECT Puzzleid,Word,ListOfWords,ListOfBonusWords,LetterArrangement,NumOfRows,NumOfCols,"
                "NumberOfWords,RevealedLetterArrangement,RevealedWords,Started,Completed,RevealedBonusWords "
                "FROM DailyPuzzleData WHERE Timekey=?",
                {dateKey},
                [&](const DBRow& row) {
                    data.id = row.integer(0);
                    data.puzzleIdText = std::to_string(data.id);
                    data.word = row.text(1);
                    data.listOfWords = row.text(2);
                    data.listOfBonusWords = row.text(3);
                    data.letterArrangement = row.text(4);
                    data.numOfRows = row.integer(5);
                    data.numOfColumns = row.integer(6);
                    if (!(sized = IsBoardSizeAllowed(data.numOfRows, data.numOfColumns))) return;
                    data.numOfWords = row.integer(7);
                    data.revealedLetterArrangement = row.text(8);
                    data.revealedWords = row.text(9);
                    data.started = row.flag(10);
                    data.alreadyPlayed = row.flag(11);
                    data.revealedBonusWords = row.text(12);
                    data.timekey = dateKey;
                    ParsePuzzleTexts(connection, data, !data.alreadyPlayed);
                    GetDailyPuzzleColorSettingsByMonth(data);
                })
                    .found();
    return sized ? read : RefuseBoard(data, "daily puzzle", data.id);
}

void LocalDBHelper::GetDailyPuzzleColorSettingsByMonth(_GameData& data) {
    int day = 0, month = 1, year = 0;
    GlobalSettingManager::getInstance()->GetCurrentDate(day, month, year);
    const MonthColours& colours = kMonthColours[(month - 1) % 12];
    data.boardColor = colours.board;
    data.lineColor = colours.line;
    data.tileTextColor = colours.tileText;
}

bool LocalDBHelper::AddDailyPuzzle(_GameData& data) {
    if (!IsBoardSizeAllowed(data.numOfRows, data.numOfColumns) || IsDailyPuzzlePresent(data)) return false;
    bool stored = Write("INSERT INTO DailyPuzzleData (Puzzleid,Word,ListOfWords,NumOfRows,NumOfCols,NumberOfWords,"
                        "Timekey,Started,Completed,ListOfBonusWords,LetterArrangement) VALUES (?,?,?,?,?,?,?,0,0,?,?)",
                        {data.puzzleIdText, data.word, data.listOfWords, data.numOfRows, data.numOfColumns,
                         data.numOfWords, data.timekey, data.listOfBonusWords, data.letterArrangement});
    if (!stored) return false;
    for (const auto& meaning : data.wordMeanings)
        Write("INSERT INTO WordMeaning (Word,Meaning,Bonus) SELECT ?,?,0 "
              "WHERE NOT EXISTS (SELECT 1 FROM WordMeaning WHERE Word=?)",
              {meaning.first, meaning.second, meaning.first});
    for (const auto& arrangement : data.wordArrangements)
        Write("INSERT INTO DailyPuzzleDataArrangement (Word,Arrangement,Puzzleid) VALUES (?,?,?)",
              {arrangement.first, arrangement.second, data.puzzleIdText});
    Write("INSERT INTO DailyPuzzle (PuzzleId) VALUES (?)", {data.puzzleIdText});
    return true;
}

bool LocalDBHelper::IsDailyPuzzlePresent(_GameData& data) {
    return Read("SELECT Started FROM DailyPuzzleData WHERE Timekey=?", {data.timekey}, [](const DBRow&) {}).found();
}

bool LocalDBHelper::GetDailyPuzzleStarted(const std::string& dateKey, bool& started) {
    return Read("SELECT Started FROM DailyPuzzleData WHERE Timekey=?", {dateKey},
                [&](const DBRow& row) { started = row.flag(0); })
        .found();
}

bool LocalDBHelper::GetDailyPuzzleCompleted(const std::string& dateKey, bool& completed) {
    return Read("SELECT Completed FROM DailyPuzzleData WHERE Timekey=?", {dateKey},
                [&](const DBRow& row) { completed = row.flag(0); })
        .found();
}

bool LocalDBHelper::SetDailyPuzzleStarted(const std::string& dateKey) {
    return WriteRow("UPDATE DailyPuzzleData SET Started=1 WHERE Timekey=?", {dateKey});
}

bool LocalDBHelper::SetDailyPuzzleCompleted(const std::string& dateKey) {
    return WriteRow("UPDATE DailyPuzzleData SET Completed=1 WHERE Timekey=?", {dateKey});
}
