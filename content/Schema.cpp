/*
 * Holds the database schema as a fixed list of SQL statements and derives table and column facts
 * from it. The list is the single source: columnsOf parses the table statements on its first call
 * and looks names up in that result, while tableNames filters the list each time it is called.
 * Changing a statement therefore changes what is reported about its table. The parser is not a
 * general SQL reader and depends on the plain form in which the statements are written.
 */
#include "content/Schema.h"

#include <map>

namespace content {

// Returns the same list on each call, built on the first. Each index stands after its table, so
// running the statements in list order finds the table already there; keep that order when adding
// one.
const std::vector<SchemaObject>& schemaObjects() {
    // Raw string literals let the SQL keep its own quotes, as around Desc in Place, without
    // escapes. Such a literal ends at the first closing parenthesis followed by a double quote, so
    // a statement must not contain that pair.
    static const std::vector<SchemaObject> objects = {
        {"DBDataInfo", "table", "DBDataInfo",
         R"(CREATE TABLE DBDataInfo (Date TEXT DEFAULT '', Version TEXT DEFAULT ''))"},
        {"User", "table", "User",
         R"(CREATE TABLE User (Guid TEXT DEFAULT '', Fbid TEXT DEFAULT '0', Token TEXT DEFAULT '', OsType INTEGER NOT NULL DEFAULT 0, IDay INTEGER NOT NULL DEFAULT 0, IMonth INTEGER NOT NULL DEFAULT 0, IYear INTEGER NOT NULL DEFAULT 0, Name TEXT DEFAULT 'Default', Email TEXT DEFAULT 'Default', LoginType INTEGER NOT NULL DEFAULT 0))"},
        {"UserData", "table", "UserData",
         R"(CREATE TABLE UserData (Guid TEXT DEFAULT '', Coins INTEGER NOT NULL DEFAULT 500, Hints INTEGER NOT NULL DEFAULT 5, Arrows INTEGER NOT NULL DEFAULT 5, Bombs INTEGER NOT NULL DEFAULT 5, Rockets INTEGER NOT NULL DEFAULT 5, Wheels INTEGER NOT NULL DEFAULT 5, Points INTEGER NOT NULL DEFAULT 0, BookViews INTEGER NOT NULL DEFAULT 0, PrevDoubleRewards INTEGER NOT NULL DEFAULT 0, EnableAds INTEGER NOT NULL DEFAULT 1, CurrentBadge INTEGER NOT NULL DEFAULT 1, CurrentBadgeDays INTEGER NOT NULL DEFAULT 0))"},
        {"UserPref", "table", "UserPref",
         R"(CREATE TABLE UserPref (Guid TEXT DEFAULT '', Sound INTEGER NOT NULL DEFAULT 1, Music INTEGER NOT NULL DEFAULT 1, Notif INTEGER NOT NULL DEFAULT 1, Language TEXT DEFAULT 'en_us'))"},
        {"Settings", "table", "Settings",
         R"(CREATE TABLE Settings (Id INTEGER PRIMARY KEY, Param1 TEXT DEFAULT '', Param2 TEXT DEFAULT '', Param3 TEXT DEFAULT '', Param4 TEXT DEFAULT '', Param5 TEXT DEFAULT '', Param6 TEXT DEFAULT '', Param7 TEXT DEFAULT '', Param8 TEXT DEFAULT '', Param9 TEXT DEFAULT '', Param10 TEXT DEFAULT ''))"},
        {"UserCommands", "table", "UserCommands",
         R"(CREATE TABLE UserCommands (Id INTEGER PRIMARY KEY, Type INTEGER NOT NULL DEFAULT 0, Quantity INTEGER NOT NULL DEFAULT 0, Data TEXT DEFAULT '', Reason TEXT DEFAULT '', Executeon TEXT DEFAULT '', Completed INTEGER NOT NULL DEFAULT 0))"},
        {"GlobalCommands", "table", "GlobalCommands",
         R"(CREATE TABLE GlobalCommands (Id INTEGER PRIMARY KEY, Type INTEGER NOT NULL DEFAULT 0, Quantity INTEGER NOT NULL DEFAULT 0, Data TEXT DEFAULT '', Reason TEXT DEFAULT '', Executeon TEXT DEFAULT '', Completed INTEGER NOT NULL DEFAULT 0))"},
        {"DailyBenefitsData", "table", "DailyBenefitsData",
         R"(CREATE TABLE DailyBenefitsData (Id INTEGER PRIMARY KEY, Type INTEGER NOT NULL DEFAULT 0, Quantity INTEGER NOT NULL DEFAULT 0, Day INTEGER NOT NULL DEFAULT 0, Month INTEGER NOT NULL DEFAULT 0, Year INTEGER NOT NULL DEFAULT 0, Completed INTEGER NOT NULL DEFAULT 0))"},
        {"DailyPuzzleBenefitsData", "table", "DailyPuzzleBenefitsData",
         R"(CREATE TABLE DailyPuzzleBenefitsData (Id INTEGER PRIMARY KEY, Type INTEGER NOT NULL DEFAULT 0, Quantity INTEGER NOT NULL DEFAULT 0, Day INTEGER NOT NULL DEFAULT 0, Month INTEGER NOT NULL DEFAULT 0, Year INTEGER NOT NULL DEFAULT 0, Completed INTEGER NOT NULL DEFAULT 0))"},
        {"Quest", "table", "Quest",
         R"(CREATE TABLE Quest (Id INTEGER PRIMARY KEY, questtype INTEGER NOT NULL DEFAULT 0, actiontype INTEGER NOT NULL DEFAULT 0, target INTEGER NOT NULL DEFAULT 0, progress INTEGER NOT NULL DEFAULT 0, date TEXT DEFAULT '', lastdate TEXT DEFAULT '', iteration INTEGER NOT NULL DEFAULT 1))"},
        {"Place", "table", "Place",
         R"(CREATE TABLE Place (Id INTEGER PRIMARY KEY, Place TEXT DEFAULT '', Img TEXT DEFAULT '', "Desc" TEXT DEFAULT '', State TEXT DEFAULT '', Country TEXT DEFAULT ''))"},
        {"PlaceImg", "index", "Place",
         R"(CREATE INDEX PlaceImg ON Place(Img))"},
        {"WordMeaning", "table", "WordMeaning",
         R"(CREATE TABLE WordMeaning (Id INTEGER PRIMARY KEY, Word TEXT NOT NULL, Meaning TEXT DEFAULT '', Bonus INTEGER NOT NULL DEFAULT 0, UseGuess INTEGER NOT NULL DEFAULT 0))"},
        {"WordMeaningWord", "index", "WordMeaning",
         R"(CREATE UNIQUE INDEX WordMeaningWord ON WordMeaning(Word))"},
        {"ParticleEffect", "table", "ParticleEffect",
         R"(CREATE TABLE ParticleEffect (Sublevelid INTEGER NOT NULL DEFAULT 0, Type INTEGER NOT NULL DEFAULT 0, Effect TEXT DEFAULT '', PosX REAL NOT NULL DEFAULT 0, PosY REAL NOT NULL DEFAULT 0, SDPosX REAL NOT NULL DEFAULT 0, SDPosY REAL NOT NULL DEFAULT 0, HDPosX REAL NOT NULL DEFAULT 0, HDPosY REAL NOT NULL DEFAULT 0, MoveEffect INTEGER NOT NULL DEFAULT 0, Image1 TEXT DEFAULT '', Image2 TEXT DEFAULT '', TriggerReset INTEGER NOT NULL DEFAULT 0))"},
        {"UtilsData", "table", "UtilsData",
         R"(CREATE TABLE UtilsData (Id INTEGER PRIMARY KEY, Name TEXT DEFAULT '', Data BLOB, Extracted INTEGER NOT NULL DEFAULT 0))"},
        {"SurfaceDialogData", "table", "SurfaceDialogData",
         R"(CREATE TABLE SurfaceDialogData (Type INTEGER PRIMARY KEY, SubType INTEGER NOT NULL DEFAULT 0, Count INTEGER NOT NULL DEFAULT 0))"},
        {"LastInviteAction", "table", "LastInviteAction",
         R"(CREATE TABLE LastInviteAction (Day INTEGER NOT NULL DEFAULT 0))"},
        {"MonthToSublevel", "table", "MonthToSublevel",
         R"(CREATE TABLE MonthToSublevel (Month INTEGER PRIMARY KEY, Sublevel INTEGER NOT NULL DEFAULT 0))"},
        {"Level", "table", "Level",
         R"(CREATE TABLE Level (Levelid INTEGER PRIMARY KEY, Name TEXT DEFAULT '', Icon TEXT DEFAULT '', Image TEXT DEFAULT '', Color TEXT DEFAULT '', Points INTEGER NOT NULL DEFAULT 0, Languageid INTEGER NOT NULL DEFAULT 1, Started INTEGER NOT NULL DEFAULT 0, Completed INTEGER NOT NULL DEFAULT 0, CSublevelCount INTEGER NOT NULL DEFAULT 0))"},
        {"Sublevel", "table", "Sublevel",
         R"(CREATE TABLE Sublevel (Sublevelid INTEGER PRIMARY KEY, Levelid INTEGER NOT NULL DEFAULT 0, Name TEXT DEFAULT '', Icon TEXT DEFAULT '', Color TEXT DEFAULT '', HintsUsed INTEGER NOT NULL DEFAULT 0, PointsWon INTEGER NOT NULL DEFAULT 0, StarsWon INTEGER NOT NULL DEFAULT 0, Started INTEGER NOT NULL DEFAULT 0, Completed INTEGER NOT NULL DEFAULT 0, CChildCount INTEGER NOT NULL DEFAULT 0, RewardCoins INTEGER NOT NULL DEFAULT 0, BkgImage TEXT DEFAULT ''))"},
        {"SublevelLevel", "index", "Sublevel",
         R"(CREATE INDEX SublevelLevel ON Sublevel(Levelid))"},
        {"Childlevel", "table", "Childlevel",
         R"(CREATE TABLE Childlevel (Childlevelid INTEGER PRIMARY KEY, Sublevelid INTEGER NOT NULL DEFAULT 0, Name TEXT DEFAULT '', Icon TEXT DEFAULT '', Word TEXT DEFAULT '', LineColor TEXT DEFAULT '', BoardColor TEXT DEFAULT '', TileTextColor TEXT DEFAULT '', HintsUsed INTEGER NOT NULL DEFAULT 0, ArrowsUsed INTEGER NOT NULL DEFAULT 0, BombsUsed INTEGER NOT NULL DEFAULT 0, RocketsUsed INTEGER NOT NULL DEFAULT 0, CoinsUsed INTEGER NOT NULL DEFAULT 0, WheelSpinUsed INTEGER NOT NULL DEFAULT 0, BookViewUsed INTEGER NOT NULL DEFAULT 0, PointsWon INTEGER NOT NULL DEFAULT 0, StarsWon INTEGER NOT NULL DEFAULT 0, Started INTEGER NOT NULL DEFAULT 0, Completed INTEGER NOT NULL DEFAULT 0))"},
        {"ChildlevelSublevel", "index", "Childlevel",
         R"(CREATE INDEX ChildlevelSublevel ON Childlevel(Sublevelid))"},
        {"LevelInfo", "table", "LevelInfo",
         R"(CREATE TABLE LevelInfo (Level INTEGER NOT NULL DEFAULT 1, Sublevel INTEGER NOT NULL DEFAULT 1, Childlevel INTEGER NOT NULL DEFAULT 1))"},
        {"Badges", "table", "Badges",
         R"(CREATE TABLE Badges (Id INTEGER PRIMARY KEY, Name TEXT DEFAULT '', Image TEXT DEFAULT '', UnlockDays INTEGER NOT NULL DEFAULT 1, CurrentDays INTEGER NOT NULL DEFAULT 0, Started INTEGER NOT NULL DEFAULT 0, Unlocked INTEGER NOT NULL DEFAULT 0))"},
        {"WordData", "table", "WordData",
         R"(CREATE TABLE WordData (Childlevelid INTEGER PRIMARY KEY, Sublevelid INTEGER NOT NULL DEFAULT 0, Word TEXT DEFAULT '', ListOfWords TEXT DEFAULT '', ListOfBonusWords TEXT DEFAULT '', LetterArrangement TEXT DEFAULT '', NumOfRows INTEGER NOT NULL DEFAULT 0, NumOfColumns INTEGER NOT NULL DEFAULT 0, NumOfWords INTEGER NOT NULL DEFAULT 0, HintUsed INTEGER NOT NULL DEFAULT 0, RevealedLetterArrangement TEXT DEFAULT '', RevealedWords TEXT DEFAULT '', RevealedBonusWords TEXT DEFAULT '', Completed INTEGER NOT NULL DEFAULT 0))"},
        {"WordDataSublevel", "index", "WordData",
         R"(CREATE INDEX WordDataSublevel ON WordData(Sublevelid))"},
        {"DailyPuzzleData", "table", "DailyPuzzleData",
         R"(CREATE TABLE DailyPuzzleData (Puzzleid INTEGER PRIMARY KEY, Word TEXT DEFAULT '', ListOfWords TEXT DEFAULT '', ListOfBonusWords TEXT DEFAULT '', LetterArrangement TEXT DEFAULT '', NumOfRows INTEGER NOT NULL DEFAULT 0, NumOfCols INTEGER NOT NULL DEFAULT 0, NumberOfWords INTEGER NOT NULL DEFAULT 0, Timekey TEXT, Started INTEGER NOT NULL DEFAULT 0, Completed INTEGER NOT NULL DEFAULT 0, RevealedLetterArrangement TEXT DEFAULT '', RevealedWords TEXT DEFAULT '', RevealedBonusWords TEXT DEFAULT ''))"},
        {"DailyPuzzleDataTimekey", "index", "DailyPuzzleData",
         R"(CREATE INDEX DailyPuzzleDataTimekey ON DailyPuzzleData(Timekey))"},
        {"DailyPuzzle", "table", "DailyPuzzle",
         R"(CREATE TABLE DailyPuzzle (PuzzleId INTEGER PRIMARY KEY, HintsUsed INTEGER NOT NULL DEFAULT 0, WheelSpinUsed INTEGER NOT NULL DEFAULT 0, BookViewUsed INTEGER NOT NULL DEFAULT 0, ArrowsUsed INTEGER NOT NULL DEFAULT 0, BombsUsed INTEGER NOT NULL DEFAULT 0, RocketsUsed INTEGER NOT NULL DEFAULT 0, CoinsUsed INTEGER NOT NULL DEFAULT 0, PointsWon INTEGER NOT NULL DEFAULT 0, StarsWon INTEGER NOT NULL DEFAULT 0))"},
        {"DailyPuzzleDataArrangement", "table", "DailyPuzzleDataArrangement",
         R"(CREATE TABLE DailyPuzzleDataArrangement (Word TEXT DEFAULT '', Arrangement TEXT DEFAULT '', Puzzleid TEXT DEFAULT ''))"},
    };
    return objects;
}

namespace {

// Turns one CREATE TABLE statement into columns in their declared order. It expects only column
// definitions between the outer parentheses: a table-level constraint would come out as another
// column, and a type such as DECIMAL(10, 2) would be cut in two at its comma.
std::vector<ColumnDef> parseColumns(const std::string& sql) {
    std::vector<ColumnDef> cols;
    std::size_t open = sql.find('(');
    // Takes the text between the first opening and the last closing parenthesis, so inner
    // parentheses would stay in the body. For LastInviteAction this leaves Day INTEGER NOT NULL
    // DEFAULT 0.
    std::string body = sql.substr(open + 1, sql.rfind(')') - open - 1);
    std::size_t pos = 0;
    // For MonthToSublevel the first definition is 25 characters long, so end is 25 and pos moves
    // on to 27, where Sublevel begins. An empty body gives no columns.
    while (pos < body.size()) {
        // Defaults never hold ", ", so the column definitions split there.
        std::size_t end = body.find(", ", pos);
        // The last definition has no separator after it, so it runs to the end of the body.
        if (end == std::string::npos) end = body.size();
        std::string def = body.substr(pos, end - pos);
        // The first space ends the name, so a name must not contain one, even inside quotes. What
        // follows is the type and its constraints.
        std::size_t sp = def.find(' ');
        std::string name = def.substr(0, sp);
        // The quotes belong to the SQL spelling, not to the name: the six characters of the quoted
        // Desc become four. The length test keeps size() - 2 from wrapping below zero.
        if (name.size() > 1 && name.front() == '"') name = name.substr(1, name.size() - 2);
        std::string rest = def.substr(sp + 1);
        // The type is read at the start of rest, so a default or constraint further on can't
        // affect it. TEXT has no test of its own: whatever matches none of the three prefixes
        // becomes 'T', so a new SQL type needs a case here to be told apart.
        char type = rest.compare(0, 7, "INTEGER") == 0 ? 'I' : rest.compare(0, 4, "REAL") == 0 ? 'R'
                  : rest.compare(0, 4, "BLOB") == 0 ? 'B' : 'T';
        // PRIMARY KEY may stand anywhere after the name; in these statements it occurs only as a
        // constraint, never inside a default. Id INTEGER PRIMARY KEY gives 'I' and true.
        cols.push_back({name, type, rest.find("PRIMARY KEY") != std::string::npos});
        // Skips the comma and the space. After the last column pos lies beyond the body, which
        // ends the loop.
        pos = end + 2;
    }
    return cols;
}

}  // namespace

// Looks the table up by exact, case-sensitive name, although SQL ignores case in unquoted names.
// The reference points into static data, so it stays valid for the rest of the program.
const std::vector<ColumnDef>& columnsOf(const std::string& table) {
    // The lambda runs once and parses all tables; later calls cost only a map lookup. C++ makes
    // concurrent first calls wait until the map is built, and being const it doesn't change
    // afterwards.
    static const std::map<std::string, std::vector<ColumnDef>> defs = [] {
        std::map<std::string, std::vector<ColumnDef>> m;
        // Indexes are left out because parseColumns would misread them: from PlaceImg it would
        // take Img as a text column and file it under the index name.
        for (const auto& o : schemaObjects())
            if (o.type == "table") m[o.name] = parseColumns(o.sql);
        return m;
    }();
    // The function returns a reference, so the empty answer for an unknown name needs a vector
    // that outlives the call.
    static const std::vector<ColumnDef> none;
    auto it = defs.find(table);
    return it == defs.end() ? none : it->second;
}

// Builds a new vector on each call, in list order from DBDataInfo to DailyPuzzleDataArrangement.
// Index names are left out, so each name returned is one that columnsOf knows.
std::vector<std::string> tableNames() {
    std::vector<std::string> names;
    for (const auto& o : schemaObjects())
        if (o.type == "table") names.push_back(o.name);
    return names;
}

}  // namespace content
