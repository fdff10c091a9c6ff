#pragma once
// The one door to stored data for the whole game. Opens the store at start-up (template copy and first rows on
// a first install, the upgrade chain otherwise), caches the User row, the schema version and the word maps, can
// wipe and re-create the store, and forwards everything else to LocalDBHelper with the cached player id.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "data/DBRecords.h"
#include "data/GameData.h"
#include "rewards/QuestData.h"
#include "server/ServerRecords.h"

class LocalDBManager {
public:
    static LocalDBManager* getInstance();
    // Drops the instance; the next getInstance starts empty (test isolation).
    static void destroyInstance();

    bool Initialize();
    bool InitializeLocalDB();
    // Wipes the player: a fresh file (keeping the push token and the rating state) replaces the old one. A given
    // `restore` writes into the fresh file before it replaces the old one; when it reports false, or the fresh
    // file cannot be made, the old file stays the player's. True when the fresh file replaced the old one.
    bool ReInitialize(const std::function<bool()>& restore = {});
    bool getDBData();
    bool IsFirstInstall() const { return firstInstall; }
    // True when this run's start found a player's file that does not open or decrypt: it is kept unchanged and
    // the run has no store. GetPlayerFileProblem is the line that was logged about it (never the key).
    bool IsPlayerFileUnreadable() const { return !_playerFileProblem.empty(); }
    const std::string& GetPlayerFileProblem() const { return _playerFileProblem; }
    // True once the file refused a write in this run (logged once, at error level, with the file named);
    // GetWriteProblem is that line.
    bool IsWriteRefused() const;
    const std::string& GetWriteProblem() const;
    std::string getUserGuid() const { return _guid; }
    std::string getUserFBid() const { return _fbid; }
    std::string getUserToken() const { return _token; }
    void getUserFBNameEmail(std::string& name, std::string& email) const;
    int getLoginType() const { return _loginType; }
    std::string getDBVersion() const { return _version; }
    std::string getDBDate() const { return _date; }
    // The cache takes the new value whatever the write reported.
    bool setLoginType(_enumClientLoginType loginType);
    bool setUserFBID(std::string fbid);
    bool setUserToken(std::string token);
    bool setUserNameEmail(std::string& name, std::string& email);
    bool getOtherGameModesData();
    bool getAllBonusWords();
    bool getAllGuessBirdData();
    std::map<std::string, int>& getBonusWordsMap() { return _bonusWords; }
    std::map<std::string, int>& getGuessWordsMap() { return _guessWords; }
    std::vector<_GuessBird>& getGuessBirdsMap() { return _guessBirds; }
    bool runForceDBUpgrade();

    // Runs `writes` so that every write it makes reaches the file together with the others, or none does (a run
    // killed halfway leaves none). Inside another such call it simply runs. False when they could not be stored
    // together (the writes ran; a failed commit undid them).
    bool storeTogether(const std::function<void()>& writes);
    // Says on the log that something was stored: at once, or inside storeTogether once its writes are in the
    // file (never when they were undone).
    void acknowledge(const std::string& line);
    // As storeTogether, and when `writes` reports false nothing of what it wrote stays (inside another such call
    // the outer one decides). True when every write was stored.
    bool storeAllOrNothing(const std::function<bool()>& writes);

    // Identity, balances and preferences.
    bool getUserDetails(_UserDetails& details);
    bool setUserCoins(int value);
    bool setUserHints(int value);
    bool setUserArrows(int value);
    bool setUserBombs(int value);
    bool setUserRockets(int value);
    bool setUserWheels(int value);
    bool setUserBookViews(int value);
    bool setUserPoints(int value);
    bool setAdsEnabled(bool enabled);
    bool setCurrentBadge(int badge);
    bool setCurrentBadgeDays(int days);
    bool setCurrentBadgeAndDays(int badge, int days);
    bool setUserDetails(int& hints, int& arrows, int& bombs, int& rockets, int& coins, int& points, int& enableAds,
                        int& currentBadge, int& currentBadgeDays);
    bool getUserPreference(bool& sound, bool& music, bool& notif, std::string& language);
    bool setUserAllPreference(bool sound, bool music, bool notif, std::string language);
    bool setUserSoundPreference(bool on);
    bool setUserMusicPreference(bool on);
    bool setUserNotifPreference(bool on);
    bool setUserLangPreference(std::string language);
    bool getInstallDate(int& day, int& month, int& year);

    // Properties.
    bool getSettingsState(std::string& out, int id, int column);
    bool setSettingsState(std::string text, int id, int column);
    bool getAllSettingsState(std::vector<std::string>& texts, int id);
    bool setAllSettingsState(std::vector<std::string>& texts, int id);
    bool getProperties(int id, int firstColumn, std::string& firstOut, int secondColumn, std::string& secondOut);
    bool setProperties(int id, int firstColumn, std::string firstText, int secondColumn, std::string secondText);

    // Server commands.
    bool getUserCommandFromDB(std::map<int, _UserGlobalCommand>& commands);
    bool checkUserCommandExist(int id);
    bool insertUserCommand(_UserGlobalCommand& command);
    bool setUserCommandComplete(_UserGlobalCommand& command);
    bool getGlobalCommandFromDB(std::map<int, _UserGlobalCommand>& commands);
    bool checkGlobalCommandExist(int id);
    bool insertGlobalCommand(_UserGlobalCommand& command);
    bool setGlobalCommandComplete(_UserGlobalCommand& command);
    bool modifySublevelData(_SublevelGameData& sublevelData);

    // Reward schedules.
    bool getPrevDoubleRewards(bool& flag);
    bool setPrevDoubleRewards(bool flag);
    bool insertInstallReward(_DailyRewards& reward);
    bool setGrantedReward(int dayIndex);
    bool getGrantRewards(int dayIndex, std::vector<_DailyRewards>& rewards);
    bool insertInstallDailyPuzzleReward(_DailyRewards& reward);
    bool setGrantedDailyPuzzleReward(int dayIndex);
    bool getGrantDailyPuzzleRewards(int day, int month, int year, std::vector<_DailyRewards>& rewards);
    bool getAvailableDailyPuzzleRewards(int dayIndex, std::vector<_DailyRewards>& rewards);

    // Quests.
    bool addInitQuests(std::string date);
    bool getAllQuests(std::map<int, _QuestData>& quests);
    bool saveAllQuests(std::map<int, _QuestData>& quests);
    bool resetDailyQuests(std::string ids, std::string date);
    bool updateQuestProgess(std::map<int, int>& progress);
    bool commitNewQuestIteration(_QuestData& quest);
    bool updateQuestDataWithDate(_QuestData& quest);

    // Daily puzzle.
    bool getDailyPuzzle(std::string dateKey, _GameData& data);
    bool resetDailyPuzzleData();
    bool addDailyPuzzle(_GameData& data);
    bool setDailyPuzzleStarted(std::string dateKey);
    bool setDailyPuzzleCompleted(std::string dateKey);
    bool getDailyPuzzleStarted(std::string dateKey, bool& started);
    bool getDailyPuzzleCompleted(std::string dateKey, bool& completed);

    // Other stored facts.
    bool setChildlevelPointStarsWon(int childlevelId, int points, int stars);
    bool setDailyPuzzlePointStarsWon(int puzzleId, int points, int stars);
    bool setRevealedWordsAndLetters(int id, std::string revealedWords, std::string revealedCells, bool daily);
    bool setRevealedBonusWords(int id, std::string revealedBonusWords, bool daily);
    bool setWordDataComplete(int childlevelId);
    bool incrementHintUsedInSublevel(int sublevelId);
    bool getGameSublevelBGImage(int sublevelId, std::string& image);
    bool getSublevelPlaceDetails(int sublevelId, std::string& country, std::string& state, std::string& place,
                                 std::string& description);
    bool getParticleEffectForSublevel(int sublevelId, std::vector<_ParticleEffects>& effects);
    bool getsetPartilceFilesData(std::unique_ptr<unsigned char[]>& data, int& length);
    bool setParticlesExtracted();
    bool getParticlesExtracted(bool& extracted);
    bool getSurfaceData(_enumSurfaceDialog dialog, int& subType, int& count);
    bool setSurfaceData(_enumSurfaceDialog dialog, int subType, int count);
    bool getLastInviteAction(int& day, int spare);
    bool setLastInviteAction(int day);
    bool mapMonthToSublevel(int month, int& sublevel);
    bool getRandomWordMeanings(std::vector<std::string>& words, std::vector<int>& ids, int count);

    // Level tree.
    bool getLevelData(std::vector<_LevelData>& levels);
    bool getSublevelData(int levelId, std::vector<_SublevelData>& sublevels);
    bool getChildlevelData(int sublevelId, std::vector<_ChildlevelData>& childlevels);
    bool setLevelSublevelDetails(std::vector<_SublevelDBData>& records);
    bool setChildlevelDetails(std::vector<_ChildlevelData>& childlevels);
    bool getAllBadgeData(std::vector<_BadgeData>& badges);
    bool getBadgeData(int id, _BadgeData& badge);
    bool setBadgeData(int id, int unlocked, int currentDays);
    bool getCurrentLevelSublevel(int& level, int& sublevel, int& childlevel);
    bool setCurrentLevel(int level);
    bool setCurrentSublevel(int sublevel, int childlevel);
    bool setCurrentChildlevel(int childlevel);
    bool setCurrentLevelSublevel(int level, int sublevel, int childlevel);
    bool getSublevelsForLevel(int levelId, int& lastSublevelId);
    bool getChildlevelsForSublevel(int sublevelId, int& lastChildlevelId);
    bool getRewardCoinsForSublevel(int sublevelId, int& coins);
    bool getLevelFromSublevel(int sublevelId, int& levelId);
    bool getSublevelFromChildlevel(int childlevelId, int& sublevelId);
    bool getCurrentLevelNameImage(int levelId, std::string& name, std::string& image);
    bool getSublevelNameImage(int sublevelId, std::string& levelName, std::string& sublevelName,
                              std::string& levelImage);

    // Puzzle word data.
    bool getGameData(int childlevelId, _GameData& data);
    // Parses the record's stored progress texts (found words, revealed cells, bonus words) into its maps.
    static void parseStoredProgress(_GameData& data);
    // Whether a letter arrangement places at least one letter and every letter on a board of that size.
    static bool isArrangementOnBoard(const std::string& arrangement, int32_t rows, int32_t columns);
    bool getWordMeaningFromId(std::string id, std::string& word, std::string& meaning);
    bool getWordMeaningFromWord(std::string word, std::string& meaning);

    // Progress flags and usage counters.
    bool setSublevelStartedStatus(int sublevelId, int started);
    bool getSublevelStartedStatus(int sublevelId, int& started);
    bool setSublevelCompletedStatus(int sublevelId, int completed);
    bool getSublevelCompletedStatus(int sublevelId, int& completed);
    bool setChildlevelStartedStatus(int childlevelId, int started);
    bool getChildlevelStartedStatus(int childlevelId, int& started);
    bool setChildlevelCompletedStatus(int childlevelId, int completed);
    bool getChildlevelCompletedStatus(int childlevelId, int& completed);
    bool incrementSublevelHintUsed(int childlevelId);
    bool incrementSublevelArrowUsed(int childlevelId);
    bool incrementSublevelBombUsed(int childlevelId);
    bool incrementSublevelRocketUsed(int childlevelId);
    bool incrementSublevelWheelUsed(int childlevelId);
    bool incrementSublevelBookViewUsed(int childlevelId);
    bool incrementSublevelCoinUsed(int childlevelId, int coins);
    bool incrementDailyPuzzleHintUsed(std::string puzzleId);
    bool incrementDailyPuzzleArrowUsed(std::string puzzleId);
    bool incrementDailyPuzzleBombUsed(std::string puzzleId);
    bool incrementDailyPuzzleRocketUsed(std::string puzzleId);
    bool incrementDailyPuzzleWheelUsed(std::string puzzleId);
    bool incrementDailyPuzzleBookViewUsed(std::string puzzleId);
    bool incrementDailyPuzzleCoinUsed(std::string puzzleId, int coins);
    bool getSublevelGameData(int childlevelId, int& sublevelId, int& hints, int& arrows, int& bombs, int& rockets,
                             int& coins, int& points, int& stars);
    bool getDailyPuzzleGameData(int puzzleId, int& hints, int& arrows, int& bombs, int& rockets, int& coins,
                                int& points, int& stars);

private:
    LocalDBManager() = default;
    static LocalDBManager* ptrInstance;

    bool firstInstall = false;
    std::string _guid, _fbid, _name, _email, _token;
    std::string _version, _date;
    int _loginType = 0;
    std::map<std::string, int> _bonusWords;
    std::map<std::string, int> _guessWords;
    std::vector<_GuessBird> _guessBirds;
    std::string _playerFileProblem;
    int _together = 0;                    // depth of storeTogether calls
    std::vector<std::string> _heldLines;  // acknowledgements waiting for their commit
};
