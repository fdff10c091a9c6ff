#pragma once
// The only holder of SQL and of the one connection to the encrypted player database "CDB.db" in the writable
// directory. Reached through LocalDBManager (and the upgrade steps). Every value in a statement is a bound
// parameter. Reads report by the found rule (a row was read) or the completed rule (the statement ran to its
// end); a read that ends in a database error writes "error: <message>!" to the log. Writes run statement lists
// that stop at their first failure, without a transaction. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/DBRecords.h"
#include "data/GameData.h"
#include "rewards/QuestData.h"
#include "server/ServerRecords.h"

#include "sqldb/Database.h"

// A value bound to one statement parameter.
using DBValue = sqldb::Value;

// One statement with the values of its parameters, in order. A statement marked as changing a row fails when it
// ran but changed none: a write of the player's state that matched no row stored nothing.
struct DBStatement {
    std::string sql;
    std::vector<DBValue> values;
    bool changesRow = false;
};

// The column readers of the row a read is at.
using DBRow = sqldb::Statement;

class LocalDBHelper {
public:
    static LocalDBHelper* getInstance();
    // Closes the connection and drops the instance; the next getInstance starts empty (test isolation).
    static void destroyInstance();
    // Replaces the key the connection is opened with (the build's passphrase unless replaced; tests use their own).
    void SetPassphrase(const std::string& passphrase) {
        _passphrase = passphrase;
        _derivedKeys.clear();
    }

    // --- Database file and connection ---
    std::string GetLocalWDBPath();
    // An empty file counts as absent: it is what an interrupted first start may leave.
    bool IsLocalDBPresent();
    // What a start finds at the path. Absent: no file, or an empty one. Unreadable: anything else that does not
    // open and decrypt with the key (reason gets why, never the key); the connection is then closed again.
    enum class FileState { Absent, Readable, Unreadable };
    FileState CheckLocalDB(std::string& reason);
    // From now on in this run no connection is opened and no file is put in place of the one at the path: a
    // player's file that could not be read stays exactly as it is. Reads and writes report false.
    void RefuseLocalDB();
    bool IsLocalDBRefused() const { return _refused; }
    bool CreateLocalDB();
    // Builds a complete new file beside the database (template copy, then fill, whose statements all go to the
    // new file) and renames it over the database only when fill reported true; otherwise the new file is dropped.
    // A kill at any moment leaves the old file (or none) or the finished new one. False, the old file untouched,
    // when the template cannot be copied, fill fails or the file cannot be put in place.
    bool InstallNewDB(const std::function<bool()>& fill);
    // The statements between the two reach the file together or not at all. Commit rolls back when the commit
    // fails; both report false without a connection.
    bool BeginTransaction();
    bool CommitTransaction();
    bool RollbackTransaction();
    bool DeleteLocalDB();
    bool GetDBConnection(sqlite3*& handle);
    bool CloseDBConnection();
    // One statement list: runs in order, stops at the first failure, true when every statement succeeded.
    bool UpdateDBData(const std::vector<DBStatement>& statements);
    // True once a write was refused by the file itself in this run (read-only, full disk, I/O error, locked by
    // another program), as opposed to a write that changed no row. The first refusal is logged at error level with
    // the file named; GetWriteProblem is that line. Later ones are not logged again.
    bool IsWriteRefused() const { return !_writeProblem.empty(); }
    const std::string& GetWriteProblem() const { return _writeProblem; }
    // The same list committed once, as one write to the disk (not one per statement), with the same outcome:
    // the first failure stops the run and what ran before it stays. Inside a transaction already open it is
    // UpdateDBData.
    bool UpdateDBDataAtOnce(const std::vector<DBStatement>& statements);
    // How many times this instance has derived a file key from the passphrase (each costs tens of milliseconds).
    int KeyDerivations() const { return _keyDerivations; }
    // Opens any file of this store's key (the template too) the way the store opens its own: with the key derived
    // once per file salt in this run, so the template checked at start, the file built from it and the player's
    // (copies, one salt) cost one derivation in all. False, holding nothing, when it does not open (error: why).
    bool OpenKeyed(sqldb::Connection& connection, const std::string& path, int flags, std::string* error);

    // --- Schema version and upgrades ---
    bool GetDBVersionInfo(std::string& version, std::string& date);
    bool RunDBUpgrade();
    bool RunForceDBUpgrade();
    bool PerformDBUpgrades(int fromVersion);
    bool PerformDBLevel1Update();
    bool PerformDBLevel2Update();
    bool PerformDBLevel3Update();
    bool PerformDBLevel4Update();

    // --- Player identity, balances and preferences ---
    bool InitializeLocalDB(const std::string& guid, int osType, int day, int month, int year);
    bool GetDBUserInfo(_UserInfo& info);
    bool GetDBUserInfo(std::string& guid, std::string& fbid, std::string& name, std::string& email,
                       std::string& token, int& loginType);
    bool GetUserDetails(const std::string& guid, _UserDetails& details);
    bool GetUserPreference(const std::string& guid, bool& sound, bool& music, bool& notif, std::string& language);
    bool GetInstallDate(int& day, int& month, int& year);
    bool SetLoginType(const std::string& guid, int loginType);
    bool SetUserFBID(const std::string& guid, const std::string& fbid);
    bool SetUserNameEmail(const std::string& guid, const std::string& name, const std::string& email);
    bool SetUserToken(const std::string& guid, const std::string& token);
    bool SetUserCoins(const std::string& guid, int value);
    bool SetUserHints(const std::string& guid, int value);
    bool SetUserArrows(const std::string& guid, int value);
    bool SetUserBombs(const std::string& guid, int value);
    bool SetUserRockets(const std::string& guid, int value);
    bool SetUserWheels(const std::string& guid, int value);
    bool SetUserBookViews(const std::string& guid, int value);
    bool SetUserPoints(const std::string& guid, int value);
    bool SetCurrentBadge(const std::string& guid, int badge);
    bool SetCurrentBadgeDays(const std::string& guid, int days);
    bool SetCurrentBadgeAndDays(const std::string& guid, int badge, int days);
    bool SetAdsEnabled(const std::string& guid, bool enabled);
    bool SetUserDetails(const std::string& guid, int hints, int arrows, int bombs, int rockets, int coins, int points,
                        int enableAds, int currentBadge, int currentBadgeDays);
    bool SetUserAllPreference(const std::string& guid, bool sound, bool music, bool notif,
                              const std::string& language);
    bool SetUserSoundPreference(const std::string& guid, bool on);
    bool SetUserMusicPreference(const std::string& guid, bool on);
    bool SetUserNotifPreference(const std::string& guid, bool on);
    bool SetUserLangPreference(const std::string& guid, const std::string& language);

    // --- Properties (table Settings, column "Param<n>") ---
    bool GetSettingsState(std::string& out, int id, int column);
    bool SetSettingsState(const std::string& text, int id, int column);
    bool GetProperties(int id, int firstColumn, std::string& firstOut, int secondColumn, std::string& secondOut);
    bool SetProperties(int id, int firstColumn, const std::string& firstText, int secondColumn,
                       const std::string& secondText);
    bool GetAllSettingsState(std::vector<std::string>& texts, int id);
    bool SetAllSettingsState(const std::vector<std::string>& texts, int id);
    static std::string GetSettingsColumnName(int column);

    // --- Server-command tables and word-data edit ---
    bool GetUserCommandFromDB(std::map<int, _UserGlobalCommand>& commands);
    bool CheckUserCommandExist(int id);
    bool InsertUserCommand(const _UserGlobalCommand& command);
    // False when the command has no row.
    bool SetUserCommandComplete(const _UserGlobalCommand& command);
    bool GetGlobalCommandFromDB(std::map<int, _UserGlobalCommand>& commands);
    bool CheckGlobalCommandExist(int id);
    bool InsertGlobalCommand(const _UserGlobalCommand& command);
    bool SetGlobalCommandComplete(const _UserGlobalCommand& command);
    bool ModifySublevelData(const _SublevelGameData& sublevelData);

    // --- Reward schedules ---
    bool GetGrantRewards(int dayIndex, std::vector<_DailyRewards>& rewards);
    bool SetGrantedReward(int dayIndex);
    bool InsertInstallReward(const _DailyRewards& reward);
    bool GetAvailableDailyPuzzleRewards(int dayIndex, std::vector<_DailyRewards>& rewards);
    bool GetGrantedDailyPuzzleRewards(int day, int month, int year, std::vector<_DailyRewards>& rewards);
    bool SetGrantedDailyPuzzleReward(int dayIndex);
    bool InsertInstallDailyPuzzleReward(const _DailyRewards& reward);
    bool GetPrevDoubleRewards(bool& flag);
    bool SetPrevDoubleRewards(bool flag);

    // --- Quests ---
    bool AddInitQuests(const std::string& date);
    bool GetAllQuests(std::map<int, _QuestData>& quests);
    // Every quest of the map into its row, a row the table lacks inserted; false when one was not stored.
    bool SaveAllQuests(const std::map<int, _QuestData>& quests);
    // The ids come as a text of decimal ids separated by ",".
    bool ResetDailyQuests(const std::string& ids, const std::string& date);
    bool UpdateQuestProgess(const std::map<int, int>& progress);
    bool CommitNewQuestIteration(const _QuestData& quest);
    bool UpdateQuestDataWithDate(const _QuestData& quest);

    // --- Daily puzzle tables ---
    bool GetDailyPuzzle(const std::string& dateKey, _GameData& data);
    void GetDailyPuzzleColorSettingsByMonth(_GameData& data);
    // Puzzle n gets the date key of n - 1 days after today; progress is cleared.
    bool ResetDailyPuzzleData();
    bool AddDailyPuzzle(_GameData& data);
    bool IsDailyPuzzlePresent(_GameData& data);
    bool GetDailyPuzzleStarted(const std::string& dateKey, bool& started);
    bool GetDailyPuzzleCompleted(const std::string& dateKey, bool& completed);
    bool SetDailyPuzzleStarted(const std::string& dateKey);
    bool SetDailyPuzzleCompleted(const std::string& dateKey);

    // --- Other stored facts ---
    bool SetChildlevelPointStarsWon(int childlevelId, int points, int stars);
    bool SetDailyPuzzlePointStarsWon(int puzzleId, int points, int stars);
    bool SetRevealedWordsAndLetters(int id, const std::string& revealedWords, const std::string& revealedCells,
                                    bool daily);
    bool SetRevealedBonusWords(int id, const std::string& revealedBonusWords, bool daily);
    bool SetWordDataComplete(int childlevelId);
    bool IncrementHintUsedInSublevel(int sublevelId);
    bool GetGameSublevelBGImage(int sublevelId, std::string& image);
    bool GetSublevelPlaceDetails(int sublevelId, std::string& country, std::string& state, std::string& place,
                                 std::string& description);
    bool GetAllGuessBirdsData(std::vector<_GuessBird>& birds);
    bool GetAllBonusWords(std::map<std::string, int>& bonusWords, std::map<std::string, int>& guessWords);
    bool GetRandomWordMeanings(std::vector<std::string>& words, std::vector<int>& ids, int count);
    bool GetParticleEffectForSublevel(int sublevelId, std::vector<_ParticleEffects>& effects);
    // Hands out a new buffer with the particle archive; the caller owns it.
    bool GetSetPartilceFilesData(std::unique_ptr<unsigned char[]>& data, int& length);
    bool SetParticlesExtracted();
    bool GetParticlesExtracted(bool& extracted);
    bool GetSurfaceData(int dialog, int& subType, int& count);
    bool SetSurfaceData(int dialog, int subType, int count);
    bool GetLastInviteAction(int& day, int spare);
    bool SetLastInviteAction(int day);
    bool MapMonthToSublevel(int month, int& sublevel);

    // --- Level tree ---
    bool GetLevelData(std::vector<_LevelData>& levels);
    bool GetSublevelData(int levelId, std::vector<_SublevelData>& sublevels);
    bool GetChildlevelData(int sublevelId, std::vector<_ChildlevelData>& childlevels);
    bool GetSublevelFromChildlevel(int childlevelId, int& sublevelId);
    bool GetLevelFromSublevel(int sublevelId, int& levelId);
    bool GetSublevelsForLevel(int levelId, int& lastSublevelId);
    bool GetChildlevelsForSublevel(int sublevelId, int& lastChildlevelId);
    bool GetRewardCoinsForSublevel(int sublevelId, int& coins);
    bool GetCurrentLevelNameImage(int levelId, std::string& name, std::string& image);
    bool GetSublevelNameImage(int sublevelId, std::string& levelName, std::string& sublevelName,
                              std::string& levelImage);
    bool GetCurrentLevelSublevel(int& level, int& sublevel, int& childlevel);
    bool GetAllBadgeData(std::vector<_BadgeData>& badges);
    bool GetBadgeData(int id, _BadgeData& badge);
    bool SetBadgeData(int id, int unlocked, int currentDays);
    // Position setters: every statement runs; the last one's result is reported, false when the position row
    // was not written.
    bool SetCurrentChildlevel(int childlevel);
    bool SetCurrentSublevel(int sublevel, int childlevel);
    bool SetCurrentLevel(int level);
    bool SetCurrentLevelSublevel(int level, int sublevel, int childlevel);
    bool SetAllCurrentLevelSublevelUpdates(int level, int sublevel, int childlevel);
    // Writes each record into its childlevel's row, then moves the position behind the last record. An empty
    // list, a record whose childlevel has no row (the records after it are not written) or a position outside
    // the level tree leave the position unchanged and report false.
    bool SetLevelSublevelDetails(const std::vector<_SublevelDBData>& records);
    bool SetChildlevelDetails(const std::vector<_ChildlevelData>& childlevels);

    // --- Puzzle word data and stored texts ---
    bool GetGameData(int childlevelId, _GameData& data);
    bool GetMeaningForWords(sqlite3* connection, const std::vector<std::string>& words, _GameData& data);
    bool GetBoardAndLineColor(int childlevelId, _GameData& data);
    bool GetWordMeaningFromId(const std::string& id, std::string& word, std::string& meaning);
    bool GetWordMeaningFromWord(const std::string& word, std::string& meaning);
    static bool ParseGameWordsToVector(const std::string& text, std::vector<std::string>& words);
    static bool ParseLetterArrangementMap(_GameData& data);
    // Whether the arrangement places at least one letter and every letter on a board of that size (rows and
    // columns from 0).
    static bool IsArrangementOnBoard(const std::string& arrangement, int32_t rows, int32_t columns);
    static bool ParseRevealedLetterArrangementMap(_GameData& data);
    static bool ParseRevealedWords(_GameData& data);
    static bool ParseRevealedBonusWords(_GameData& data);
    // Board colours: false and the colour untouched for an empty text.
    static bool ParseColorFromString(const std::string& text, engine::Color3B& colour);
    // Level-tree colours: starts from (255,255,0).
    static engine::Color3B ParseColorFromString(const std::string& text);
    static bool ParseBoardAndLineColor(_GameData& data, const std::string& board, const std::string& line,
                                       const std::string& tileText);
    static std::vector<engine::Vec2> ParseWordLocations(const std::string& text);

    // --- Progress flags and usage counters ---
    bool GetSublevelStartedStatus(int sublevelId, int& started);
    bool GetSublevelCompletedStatus(int sublevelId, int& completed);
    bool SetSublevelStartedStatus(int sublevelId, int started);
    bool SetSublevelCompletedStatus(int sublevelId, int completed);
    bool GetChildlevelStartedStatus(int childlevelId, int& started);
    bool GetChildlevelCompletedStatus(int childlevelId, int& completed);
    bool SetChildlevelStartedStatus(int childlevelId, int started);
    bool SetChildlevelCompletedStatus(int childlevelId, int completed);
    bool IncrementSublevelHintUsed(int childlevelId);
    bool IncrementSublevelWheelUsed(int childlevelId);
    bool IncrementSublevelBookViewUsed(int childlevelId);
    bool IncrementSublevelArrowUsed(int childlevelId);
    bool IncrementSublevelBombUsed(int childlevelId);
    bool IncrementSublevelRocketUsed(int childlevelId);
    bool IncrementSublevelCoinsUsed(int childlevelId, int coins);
    bool IncrementDailyPuzzleHintUsed(const std::string& puzzleId);
    bool IncrementDailyPuzzleWheelUsed(const std::string& puzzleId);
    bool IncrementDailyPuzzleBookViewUsed(const std::string& puzzleId);
    bool IncrementDailyPuzzleArrowUsed(const std::string& puzzleId);
    bool IncrementDailyPuzzleBombUsed(const std::string& puzzleId);
    bool IncrementDailyPuzzleRocketUsed(const std::string& puzzleId);
    bool IncrementDailyPuzzleCoinUsed(const std::string& puzzleId, int coins);
    bool GetSublevelGameData(int childlevelId, int& sublevelId, int& hints, int& arrows, int& bombs, int& rockets,
                             int& coins, int& points, int& stars);
    bool GetDailyPuzzleGameData(int puzzleId, int& hints, int& arrows, int& bombs, int& rockets, int& coins,
                                int& points, int& stars);

private:
    LocalDBHelper();
    ~LocalDBHelper();
    static LocalDBHelper* ptrInstance;

    struct ReadOutcome {
        int rows = 0;
        bool done = false;
        bool found() const { return rows > 0; }
        // Ran to its end; an error after rows were read still counts them.
        bool completed() const { return done || rows > 0; }
    };
    using RowReader = std::function<void(const DBRow&)>;
    // Runs one statement under the read convention; false outcome without a connection.
    ReadOutcome Read(const std::string& sql, const std::vector<DBValue>& values, const RowReader& onRow);
    ReadOutcome Read(sqlite3* connection, const std::string& sql, const std::vector<DBValue>& values,
                     const RowReader& onRow);
    // Found-rule reads of integer or text columns into out-values, in column order.
    bool ReadInts(const std::string& sql, const std::vector<DBValue>& values, std::initializer_list<int*> outs);
    bool ReadTexts(const std::string& sql, const std::vector<DBValue>& values,
                   std::initializer_list<std::string*> outs);
    bool Write(const std::string& sql, const std::vector<DBValue>& values);
    // A write of one row of the player's state: false when it changed no row.
    bool WriteRow(const std::string& sql, const std::vector<DBValue>& values);
    // Runs every statement whatever the earlier ones reported; the last one's result, false as well when one
    // marked as changing a row did not.
    bool RunEach(const std::vector<DBStatement>& statements);
    bool RunOne(sqlite3* connection, const DBStatement& statement);
    // GetDBConnection for a write: a connection that does not open refuses it.
    bool ConnectionForWrite(sqlite3*& connection);
    // Notes a write that failed with the connection's last error, when the error is the file's refusal.
    void NoteFailedWrite(sqlite3* connection);
    void NoteRefusedWrite(const std::string& why);
    bool CopyTemplate(const std::string& target);
    std::string StagingPath() { return GetLocalWDBPath() + ".new"; }
    // Removes what an interrupted build of a new file left beside the database.
    void DiscardStaging();
    // The words, meanings and board of a loaded puzzle row; its saved progress only when asked for.
    void ParsePuzzleTexts(sqlite3* connection, _GameData& data, bool withProgress);
    // A loaded puzzle whose board size is out of bounds: one log line, the record reset, false.
    static bool RefuseBoard(_GameData& data, const char* kind, int id);
    // One statement list that gives the stored daily puzzles 1 to 1152 the date keys of 1152 consecutive
    // calendar days from firstDate ("YYYY-MM-DD") on, through the named temporary table.
    bool RunDating(const char* tempTable, const std::string& firstDate, bool clearProgress);
    // The UserData row of a first install: 500 coins, 5 of each booster and heart, ads on, badge 1.
    bool InsertFirstUserData(const std::string& guid);
    bool ReadCommands(const char* table, std::map<int, _UserGlobalCommand>& commands);
    bool CommandExists(const char* table, int id);
    bool InsertCommand(const char* table, const _UserGlobalCommand& command);
    bool CompleteCommand(const char* table, const _UserGlobalCommand& command);
    bool ReadRewards(const std::string& sql, const std::vector<DBValue>& values, std::vector<_DailyRewards>& rewards);

    sqldb::Connection _connection;
    std::string _path;
    // While a new file is built beside the database, the file the connection opens; empty otherwise.
    std::string _stagingTarget;
    bool _refused = false;
    std::string _openError;  // why the last open failed (names the file, never the key)
    std::string _writeProblem;
    std::string _passphrase;
    // The passphrase's key for a file's salt, derived once per run: a copy of the template (the staging file,
    // then the player's) shares its salt, so every later opening skips the costly derivation. Memory only.
    std::map<std::string, std::string> _derivedKeys;  // salt -> raw key text
    bool _derivingRefused = false;  // a derived key did not open a file: the passphrase from then on
    int _keyDerivations = 0;
    // The key text to open the file with: its derived key when the file has a salt, else the passphrase.
    std::string KeyFor(const std::string& path);
};
