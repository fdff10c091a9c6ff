/*
 * Opens, upgrades or creates the player's database at start, keeps the player's identity in memory
 * and forwards reads and writes to the LocalDBHelper singleton. Initialize must run before the
 * user setters, because it loads the _guid they pass on as the row key. Identity setters write to
 * the database and then update the cached copy, while balances and progress are not cached here.
 * Several writes can share one transaction through storeTogether or storeAllOrNothing; _together
 * marks the open group, and acknowledge holds log lines back until its outcome is known.
 * ReInitialize wipes the player's data by swapping in a fresh file.
 */
#include "data/LocalDBManager.h"

#include "core/GlobalSettingManager.h"
#include "data/LocalDBHelper.h"
#include "engine/base/Log.h"
#include "services/General.h"

namespace {
// Asks for the helper at each call, so no pointer is kept here that could go stale.
LocalDBHelper* db() { return LocalDBHelper::getInstance(); }

// Column of the Settings row that holds the rating-prompt state, kept across a wipe.
const int kSettingsRow = 1;
// ReInitialize reads and writes the state with this row and column, so both must change together
// with the place where the rating prompt keeps it.
const int kRatingStateColumn = 2;
}  // namespace

LocalDBManager* LocalDBManager::ptrInstance = nullptr;

// Creates the manager at the first call. After destroyInstance the next call builds a new object,
// which needs Initialize again before its cached identity can be used.
LocalDBManager* LocalDBManager::getInstance() {
    if (!ptrInstance) ptrInstance = new LocalDBManager();
    return ptrInstance;
}

// Deleting a null pointer does nothing, so a second call is harmless. The pointer is cleared so
// that getInstance doesn't hand out the deleted object; pointers fetched earlier become invalid.
void LocalDBManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

// Picks one of three ways by the state of the file: upgrade a readable one, leave an unreadable
// one alone, or create an absent one. The first and the last end in getDBData, whose result is
// returned.
bool LocalDBManager::Initialize() {
    std::string reason;
    switch (db()->CheckLocalDB(reason)) {
        // The upgrade runs before getDBData so that the cached version is the new one. Its result
        // is not checked because false is also the normal answer for a file already at version 5.
        case LocalDBHelper::FileState::Readable: db()->RunDBUpgrade(); break;
        case LocalDBHelper::FileState::Unreadable:
            // The player's data may still be in there (another build's key, a damaged copy): it is never replaced,
            // and the run goes on without the store.
            _playerFileProblem = "the player's file " + db()->GetLocalWDBPath() + " cannot be opened (" + reason +
                                 "); it is kept unchanged";
            // The text goes through "%s" because a path or reason containing a percent sign would
            // otherwise be read as a format.
            engine::logWithTag(engine::LogLevel::Error, "", "%s", _playerFileProblem.c_str());
            // Returning here skips getDBData, so no identity is loaded from a file that could not
            // be opened.
            db()->RefuseLocalDB();
            return false;
        case LocalDBHelper::FileState::Absent:
            // Set before the installation is attempted, so it stays true even when that fails.
            firstInstall = true;
            // The first file is complete (template and first rows) before it takes the database's name, so an
            // interrupted first start leaves no file and the next start is a first start again.
            if (!db()->InstallNewDB([this] { return InitializeLocalDB(); })) {
                // InitializeLocalDB fills the cached ids before it writes any row, so a failed
                // installation has to take them back.
                _guid.clear();  // no file took the id: nothing is cached
                _fbid.clear();
                return false;
            }
            break;
    }
    // After a first install this replaces the cached values with the stored ones; the name, for
    // example, goes from empty to the 'Default' that the User row was created with.
    return getDBData();
}

// Makes up a new identity, caches it and writes the first rows under it. Both callers run it
// inside the InstallNewDB callback and must deal with the changed cache if the installation fails.
bool LocalDBManager::InitializeLocalDB() {
    // When General::Init fails, the built-in fallback id is used, so the rows still get a key.
    std::string id = General::Init() ? General::GetUUID() : std::string(LEXAVINE_FALLBACK_PLAYER_ID);
    _guid = id;
    // The same value that the helper's INSERT puts into the Fbid column, so cache and row agree.
    _fbid = "0";
    _name.clear();
    _email.clear();
    int day = 0, month = 0, year = 0;
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    settings->GetCurrentDate(day, month, year);
    return db()->InitializeLocalDB(id, settings->GetOsType(), day, month, year);
}

// Starts the player over under a new id while keeping the token and the rating state. The optional
// restore callback can write further data into the fresh file; when it returns false, the
// replacement fails.
bool LocalDBManager::ReInitialize(const std::function<bool()>& restore) {
    // Both kept values are collected before InstallNewDB starts, because the fresh file begins
    // with an empty token.
    std::string keptToken = _token;
    std::string keptRatingState;
    // Only a state that was actually read goes back; an empty text would switch the rating prompt off for good.
    bool ratingStateRead = db()->GetSettingsState(keptRatingState, kSettingsRow, kRatingStateColumn) &&
                           !keptRatingState.empty();
    // The fresh file is complete, with what the wipe keeps, before it replaces the old one; until then the old
    // file stays the player's.
    bool replaced = db()->InstallNewDB([&] {
        // The order matters: SetUserToken updates the row of _guid, which InitializeLocalDB has
        // just created. Each && stops at the first failure and makes the callback return false. A
        // value that was not there to keep counts as success, and restore comes last so that it
        // finds the other rows in place.
        return InitializeLocalDB() && (keptToken.empty() || db()->SetUserToken(_guid, keptToken)) &&
               (!ratingStateRead || db()->SetSettingsState(keptRatingState, kSettingsRow, kRatingStateColumn)) &&
               (!restore || restore());
    });
    // Runs on failure too, since InitializeLocalDB has already cached a new id; reading again
    // brings back the identity of the file that stayed.
    getDBData();
    if (replaced && !keptToken.empty()) _token = keptToken;
    return replaced;
}

bool LocalDBManager::IsWriteRefused() const { return db()->IsWriteRefused(); }

const std::string& LocalDBManager::GetWriteProblem() const { return db()->GetWriteProblem(); }

// Refreshes the cached identity and then the schema version and date. The result is that of the
// version query alone.
bool LocalDBManager::getDBData() {
    db()->GetDBUserInfo(_guid, _fbid, _name, _email, _token, _loginType);
    return db()->GetDBVersionInfo(_version, _date);
}

// Answers from the cached identity without a query.
void LocalDBManager::getUserFBNameEmail(std::string& name, std::string& email) const {
    name = _name;
    email = _email;
}

// The cached value changes even when the write fails, so the session goes on with the new login
// type, and the result tells whether it was also stored. The three setters below do the same.
bool LocalDBManager::setLoginType(_enumClientLoginType loginType) {
    bool written = db()->SetLoginType(_guid, loginType);
    _loginType = loginType;
    return written;
}

// An empty id is turned down before anything changes, so this can't be used to clear the stored
// one.
bool LocalDBManager::setUserFBID(std::string fbid) {
    if (fbid.empty()) return false;
    bool written = db()->SetUserFBID(_guid, fbid);
    _fbid = fbid;
    return written;
}

bool LocalDBManager::setUserToken(std::string token) {
    if (token.empty()) return false;
    bool written = db()->SetUserToken(_guid, token);
    _token = token;
    return written;
}

// Both texts must be filled; with one of them empty, neither is changed.
bool LocalDBManager::setUserNameEmail(std::string& name, std::string& email) {
    if (name.empty() || email.empty()) return false;
    bool written = db()->SetUserNameEmail(_guid, name, email);
    _name = name;
    _email = email;
    return written;
}

// The bird data is loaded only if the bonus words were, because && stops at the first failure.
bool LocalDBManager::getOtherGameModesData() { return getAllBonusWords() && getAllGuessBirdData(); }

// One helper call fills both word collections.
bool LocalDBManager::getAllBonusWords() { return db()->GetAllBonusWords(_bonusWords, _guessWords); }

bool LocalDBManager::getAllGuessBirdData() { return db()->GetAllGuessBirdsData(_guessBirds); }

// Runs the upgrade steps from version 0 whatever version is stored. The cached _version keeps its
// value until getDBData runs again.
bool LocalDBManager::runForceDBUpgrade() { return db()->RunForceDBUpgrade(); }

// --- Forwarding operations ---

bool LocalDBManager::getUserDetails(_UserDetails& details) { return db()->GetUserDetails(_guid, details); }
// This and the setters below add the cached _guid, so callers never name the player. Values are
// totals, not changes, and getUserDetails reads them from the database again.
bool LocalDBManager::setUserCoins(int value) { return db()->SetUserCoins(_guid, value); }
bool LocalDBManager::setUserHints(int value) { return db()->SetUserHints(_guid, value); }
bool LocalDBManager::setUserArrows(int value) { return db()->SetUserArrows(_guid, value); }
bool LocalDBManager::setUserBombs(int value) { return db()->SetUserBombs(_guid, value); }
bool LocalDBManager::setUserRockets(int value) { return db()->SetUserRockets(_guid, value); }
bool LocalDBManager::setUserWheels(int value) { return db()->SetUserWheels(_guid, value); }
bool LocalDBManager::setUserBookViews(int value) { return db()->SetUserBookViews(_guid, value); }
bool LocalDBManager::setUserPoints(int value) { return db()->SetUserPoints(_guid, value); }
bool LocalDBManager::setAdsEnabled(bool enabled) { return db()->SetAdsEnabled(_guid, enabled); }
bool LocalDBManager::setCurrentBadge(int badge) { return db()->SetCurrentBadge(_guid, badge); }
bool LocalDBManager::setCurrentBadgeDays(int days) { return db()->SetCurrentBadgeDays(_guid, days); }
// Use this when both values change, as the helper writes them in one statement; two separate calls
// could leave one of them stored without the other.
bool LocalDBManager::setCurrentBadgeAndDays(int badge, int days) {
    return db()->SetCurrentBadgeAndDays(_guid, badge, days);
}
// The arguments are references but are only read, so callers need variables and can rely on them
// staying unchanged. Besides the balances, this also updates the Badges table.
bool LocalDBManager::setUserDetails(int& hints, int& arrows, int& bombs, int& rockets, int& coins, int& points,
                                    int& enableAds, int& currentBadge, int& currentBadgeDays) {
    return db()->SetUserDetails(_guid, hints, arrows, bombs, rockets, coins, points, enableAds, currentBadge,
                                currentBadgeDays);
}
bool LocalDBManager::getUserPreference(bool& sound, bool& music, bool& notif, std::string& language) {
    return db()->GetUserPreference(_guid, sound, music, notif, language);
}
// Writes the four preferences at once; the calls below change one each and leave the rest.
bool LocalDBManager::setUserAllPreference(bool sound, bool music, bool notif, std::string language) {
    return db()->SetUserAllPreference(_guid, sound, music, notif, language);
}
bool LocalDBManager::setUserSoundPreference(bool on) { return db()->SetUserSoundPreference(_guid, on); }
bool LocalDBManager::setUserMusicPreference(bool on) { return db()->SetUserMusicPreference(_guid, on); }
bool LocalDBManager::setUserNotifPreference(bool on) { return db()->SetUserNotifPreference(_guid, on); }
bool LocalDBManager::setUserLangPreference(std::string language) {
    return db()->SetUserLangPreference(_guid, language);
}
bool LocalDBManager::getInstallDate(int& day, int& month, int& year) {
    return db()->GetInstallDate(day, month, year);
}

// The id selects the row and column the text within it. Row 1, column 2 is the pair that
// ReInitialize carries over a wipe.
bool LocalDBManager::getSettingsState(std::string& out, int id, int column) {
    return db()->GetSettingsState(out, id, column);
}
bool LocalDBManager::setSettingsState(std::string text, int id, int column) {
    return db()->SetSettingsState(text, id, column);
}

bool LocalDBManager::getAllSettingsState(std::vector<std::string>& texts, int id) {
    return db()->GetAllSettingsState(texts, id);
}
bool LocalDBManager::setAllSettingsState(std::vector<std::string>& texts, int id) {
    return db()->SetAllSettingsState(texts, id);
}
// Reads two columns of the same row in one call, and setProperties writes such a pair.
bool LocalDBManager::getProperties(int id, int firstColumn, std::string& firstOut, int secondColumn,
                                   std::string& secondOut) {
    return db()->GetProperties(id, firstColumn, firstOut, secondColumn, secondOut);
}
bool LocalDBManager::setProperties(int id, int firstColumn, std::string firstText, int secondColumn,
                                   std::string secondText) {
    return db()->SetProperties(id, firstColumn, firstText, secondColumn, secondText);
}

bool LocalDBManager::getUserCommandFromDB(std::map<int, _UserGlobalCommand>& commands) {
    return db()->GetUserCommandFromDB(commands);
}
bool LocalDBManager::checkUserCommandExist(int id) { return db()->CheckUserCommandExist(id); }
bool LocalDBManager::insertUserCommand(_UserGlobalCommand& command) { return db()->InsertUserCommand(command); }
bool LocalDBManager::setUserCommandComplete(_UserGlobalCommand& command) {
    return db()->SetUserCommandComplete(command);
}
// Global commands use the same struct as user commands but go through their own helper calls, so
// an id has to be checked with the function of the matching kind.
bool LocalDBManager::getGlobalCommandFromDB(std::map<int, _UserGlobalCommand>& commands) {
    return db()->GetGlobalCommandFromDB(commands);
}
bool LocalDBManager::checkGlobalCommandExist(int id) { return db()->CheckGlobalCommandExist(id); }
bool LocalDBManager::insertGlobalCommand(_UserGlobalCommand& command) { return db()->InsertGlobalCommand(command); }
bool LocalDBManager::setGlobalCommandComplete(_UserGlobalCommand& command) {
    return db()->SetGlobalCommandComplete(command);
}
bool LocalDBManager::modifySublevelData(_SublevelGameData& sublevelData) {
    return db()->ModifySublevelData(sublevelData);
}

bool LocalDBManager::getPrevDoubleRewards(bool& flag) { return db()->GetPrevDoubleRewards(flag); }
bool LocalDBManager::setPrevDoubleRewards(bool flag) { return db()->SetPrevDoubleRewards(flag); }
bool LocalDBManager::insertInstallReward(_DailyRewards& reward) { return db()->InsertInstallReward(reward); }
bool LocalDBManager::setGrantedReward(int dayIndex) { return db()->SetGrantedReward(dayIndex); }
bool LocalDBManager::getGrantRewards(int dayIndex, std::vector<_DailyRewards>& rewards) {
    return db()->GetGrantRewards(dayIndex, rewards);
}
bool LocalDBManager::insertInstallDailyPuzzleReward(_DailyRewards& reward) {
    return db()->InsertInstallDailyPuzzleReward(reward);
}
bool LocalDBManager::setGrantedDailyPuzzleReward(int dayIndex) { return db()->SetGrantedDailyPuzzleReward(dayIndex); }
// Asks by calendar day, while getAvailableDailyPuzzleRewards below asks by day index.
bool LocalDBManager::getGrantDailyPuzzleRewards(int day, int month, int year, std::vector<_DailyRewards>& rewards) {
    return db()->GetGrantedDailyPuzzleRewards(day, month, year, rewards);
}
bool LocalDBManager::getAvailableDailyPuzzleRewards(int dayIndex, std::vector<_DailyRewards>& rewards) {
    return db()->GetAvailableDailyPuzzleRewards(dayIndex, rewards);
}

bool LocalDBManager::addInitQuests(std::string date) { return db()->AddInitQuests(date); }
bool LocalDBManager::getAllQuests(std::map<int, _QuestData>& quests) { return db()->GetAllQuests(quests); }
bool LocalDBManager::saveAllQuests(std::map<int, _QuestData>& quests) { return db()->SaveAllQuests(quests); }
bool LocalDBManager::resetDailyQuests(std::string ids, std::string date) { return db()->ResetDailyQuests(ids, date); }
bool LocalDBManager::updateQuestProgess(std::map<int, int>& progress) { return db()->UpdateQuestProgess(progress); }
bool LocalDBManager::commitNewQuestIteration(_QuestData& quest) { return db()->CommitNewQuestIteration(quest); }
bool LocalDBManager::updateQuestDataWithDate(_QuestData& quest) { return db()->UpdateQuestDataWithDate(quest); }

// The daily puzzle calls here take a text key for the date; the points and counter calls further
// down take a puzzle id instead.
bool LocalDBManager::getDailyPuzzle(std::string dateKey, _GameData& data) {
    return db()->GetDailyPuzzle(dateKey, data);
}
bool LocalDBManager::resetDailyPuzzleData() { return db()->ResetDailyPuzzleData(); }
bool LocalDBManager::addDailyPuzzle(_GameData& data) { return db()->AddDailyPuzzle(data); }
bool LocalDBManager::setDailyPuzzleStarted(std::string dateKey) { return db()->SetDailyPuzzleStarted(dateKey); }
bool LocalDBManager::setDailyPuzzleCompleted(std::string dateKey) { return db()->SetDailyPuzzleCompleted(dateKey); }
bool LocalDBManager::getDailyPuzzleStarted(std::string dateKey, bool& started) {
    return db()->GetDailyPuzzleStarted(dateKey, started);
}
bool LocalDBManager::getDailyPuzzleCompleted(std::string dateKey, bool& completed) {
    return db()->GetDailyPuzzleCompleted(dateKey, completed);
}

bool LocalDBManager::setChildlevelPointStarsWon(int childlevelId, int points, int stars) {
    return db()->SetChildlevelPointStarsWon(childlevelId, points, stars);
}
bool LocalDBManager::setDailyPuzzlePointStarsWon(int puzzleId, int points, int stars) {
    return db()->SetDailyPuzzlePointStarsWon(puzzleId, points, stars);
}
// The daily flag says whether id means a daily puzzle or a childlevel. Words come before cells in
// the argument list, and both are texts, so the compiler won't notice a swap. To be read back by
// the parsers, each word index needs a comma after it, as in "0,2,", and each cell a bar, as in
// "(0,1,A)|".
bool LocalDBManager::setRevealedWordsAndLetters(int id, std::string revealedWords, std::string revealedCells,
                                                bool daily) {
    return db()->SetRevealedWordsAndLetters(id, revealedWords, revealedCells, daily);
}
// Each word needs a comma after it, the last one included, or ParseRevealedBonusWords passes over
// it.
bool LocalDBManager::setRevealedBonusWords(int id, std::string revealedBonusWords, bool daily) {
    return db()->SetRevealedBonusWords(id, revealedBonusWords, daily);
}
bool LocalDBManager::setWordDataComplete(int childlevelId) { return db()->SetWordDataComplete(childlevelId); }
bool LocalDBManager::incrementHintUsedInSublevel(int sublevelId) {
    return db()->IncrementHintUsedInSublevel(sublevelId);
}
bool LocalDBManager::getGameSublevelBGImage(int sublevelId, std::string& image) {
    return db()->GetGameSublevelBGImage(sublevelId, image);
}
bool LocalDBManager::getSublevelPlaceDetails(int sublevelId, std::string& country, std::string& state,
                                             std::string& place, std::string& description) {
    return db()->GetSublevelPlaceDetails(sublevelId, country, state, place, description);
}
bool LocalDBManager::getParticleEffectForSublevel(int sublevelId, std::vector<_ParticleEffects>& effects) {
    return db()->GetParticleEffectForSublevel(sublevelId, effects);
}
// The buffer comes back in a unique_ptr, so the caller owns it and nobody has to free it by hand;
// length belongs to that buffer.
bool LocalDBManager::getsetPartilceFilesData(std::unique_ptr<unsigned char[]>& data, int& length) {
    return db()->GetSetPartilceFilesData(data, length);
}
bool LocalDBManager::setParticlesExtracted() { return db()->SetParticlesExtracted(); }
bool LocalDBManager::getParticlesExtracted(bool& extracted) { return db()->GetParticlesExtracted(extracted); }
bool LocalDBManager::getSurfaceData(_enumSurfaceDialog dialog, int& subType, int& count) {
    return db()->GetSurfaceData(dialog, subType, count);
}
bool LocalDBManager::setSurfaceData(_enumSurfaceDialog dialog, int subType, int count) {
    return db()->SetSurfaceData(dialog, subType, count);
}
bool LocalDBManager::getLastInviteAction(int& day, int spare) { return db()->GetLastInviteAction(day, spare); }
bool LocalDBManager::setLastInviteAction(int day) { return db()->SetLastInviteAction(day); }
bool LocalDBManager::mapMonthToSublevel(int month, int& sublevel) { return db()->MapMonthToSublevel(month, sublevel); }
bool LocalDBManager::getRandomWordMeanings(std::vector<std::string>& words, std::vector<int>& ids, int count) {
    return db()->GetRandomWordMeanings(words, ids, count);
}

bool LocalDBManager::getLevelData(std::vector<_LevelData>& levels) { return db()->GetLevelData(levels); }
// Levels, sublevels and childlevels form a tree: this takes the parent level's id, and
// getChildlevelData below takes the sublevel's.
bool LocalDBManager::getSublevelData(int levelId, std::vector<_SublevelData>& sublevels) {
    return db()->GetSublevelData(levelId, sublevels);
}
bool LocalDBManager::getChildlevelData(int sublevelId, std::vector<_ChildlevelData>& childlevels) {
    return db()->GetChildlevelData(sublevelId, childlevels);
}
bool LocalDBManager::setLevelSublevelDetails(std::vector<_SublevelDBData>& records) {
    return db()->SetLevelSublevelDetails(records);
}
bool LocalDBManager::setChildlevelDetails(std::vector<_ChildlevelData>& childlevels) {
    return db()->SetChildlevelDetails(childlevels);
}
bool LocalDBManager::getAllBadgeData(std::vector<_BadgeData>& badges) { return db()->GetAllBadgeData(badges); }
bool LocalDBManager::getBadgeData(int id, _BadgeData& badge) { return db()->GetBadgeData(id, badge); }
bool LocalDBManager::setBadgeData(int id, int unlocked, int currentDays) {
    return db()->SetBadgeData(id, unlocked, currentDays);
}
bool LocalDBManager::getCurrentLevelSublevel(int& level, int& sublevel, int& childlevel) {
    return db()->GetCurrentLevelSublevel(level, sublevel, childlevel);
}
bool LocalDBManager::setCurrentLevel(int level) { return db()->SetCurrentLevel(level); }
bool LocalDBManager::setCurrentSublevel(int sublevel, int childlevel) {
    return db()->SetCurrentSublevel(sublevel, childlevel);
}
bool LocalDBManager::setCurrentChildlevel(int childlevel) { return db()->SetCurrentChildlevel(childlevel); }
// Sets the whole position in one call, while the three setters above cover parts of it.
bool LocalDBManager::setCurrentLevelSublevel(int level, int sublevel, int childlevel) {
    return db()->SetCurrentLevelSublevel(level, sublevel, childlevel);
}
// Hands back one id, not a list of sublevels; getSublevelData gives the list.
bool LocalDBManager::getSublevelsForLevel(int levelId, int& lastSublevelId) {
    return db()->GetSublevelsForLevel(levelId, lastSublevelId);
}
bool LocalDBManager::getChildlevelsForSublevel(int sublevelId, int& lastChildlevelId) {
    return db()->GetChildlevelsForSublevel(sublevelId, lastChildlevelId);
}
bool LocalDBManager::getRewardCoinsForSublevel(int sublevelId, int& coins) {
    return db()->GetRewardCoinsForSublevel(sublevelId, coins);
}
// Goes up the tree from a sublevel to its level. Together with getSublevelFromChildlevel, a
// childlevel can be traced to its level in two steps.
bool LocalDBManager::getLevelFromSublevel(int sublevelId, int& levelId) {
    return db()->GetLevelFromSublevel(sublevelId, levelId);
}
bool LocalDBManager::getSublevelFromChildlevel(int childlevelId, int& sublevelId) {
    return db()->GetSublevelFromChildlevel(childlevelId, sublevelId);
}
bool LocalDBManager::getCurrentLevelNameImage(int levelId, std::string& name, std::string& image) {
    return db()->GetCurrentLevelNameImage(levelId, name, image);
}
bool LocalDBManager::getSublevelNameImage(int sublevelId, std::string& levelName, std::string& sublevelName,
                                          std::string& levelImage) {
    return db()->GetSublevelNameImage(sublevelId, levelName, sublevelName, levelImage);
}

// Runs the writes inside one transaction. The callback returns nothing and so can't cancel the
// group; use storeAllOrNothing where one failed write must undo the others. True means the commit
// succeeded, not that each write did.
bool LocalDBManager::storeTogether(const std::function<void()>& writes) {
    // A group inside another joins it. The true returned here says nothing about storage, which
    // the outer group's commit decides.
    if (_together > 0) {
        writes();
        return true;
    }
    // If no transaction can be opened, the writes still run, each on its own, and the result is
    // false.
    const bool open = db()->BeginTransaction();
    // Raised around the callback so that nested groups and acknowledge can tell that a group is
    // running. It is lowered only on a normal return, so the callback must not throw.
    ++_together;
    writes();
    --_together;
    const bool stored = open && db()->CommitTransaction();
    std::vector<std::string> lines;
    // Empties the held list before the outcome is looked at, so lines of a failed group can't turn
    // up in the next one.
    lines.swap(_heldLines);
    // A failed commit drops the lines, since they would report writes that were not kept. Without
    // a transaction they are still printed, because those writes ran one by one.
    if (open && !stored) return false;
    for (const std::string& line : lines) engine::log("%s", line.c_str());
    return stored;
}

// Stricter than storeTogether: without a transaction the callback does not run at all, and a false
// from it rolls everything back. True therefore means that the callback succeeded and the commit
// did too.
bool LocalDBManager::storeAllOrNothing(const std::function<bool()>& writes) {
    // Inside another group a false is only passed up. The outer callback has to return it for the
    // rollback to happen, and a surrounding storeTogether commits regardless.
    if (_together > 0) return writes();
    if (!db()->BeginTransaction()) return false;
    ++_together;
    const bool written = writes();
    --_together;
    std::vector<std::string> lines;
    // Taken out before the checks below, so the rollback and the failed commit both discard the
    // lines with this local vector.
    lines.swap(_heldLines);
    if (!written) {
        db()->RollbackTransaction();
        return false;
    }
    if (!db()->CommitTransaction()) return false;
    for (const std::string& line : lines) engine::log("%s", line.c_str());
    return true;
}

// Call this after a write to log it. Inside a group the line waits for the outcome, so the log
// doesn't confirm something that is later undone; outside one it is printed at once.
void LocalDBManager::acknowledge(const std::string& line) {
    if (_together > 0)
        _heldLines.push_back(line);
    else
        engine::log("%s", line.c_str());
}

bool LocalDBManager::getGameData(int childlevelId, _GameData& data) { return db()->GetGameData(childlevelId, data); }
// Needs no database, as the helper's check is static and works on the text alone. It suits an
// arrangement that has not been stored yet.
bool LocalDBManager::isArrangementOnBoard(const std::string& arrangement, int32_t rows, int32_t columns) {
    return LocalDBHelper::IsArrangementOnBoard(arrangement, rows, columns);
}

// Turns the raw progress texts already in data into the revealed grid and marks, using the same
// three parsers as a puzzle load. The row and column counts must be set and within the allowed
// size first, because the grid is built from them and nothing here checks them. Empty texts leave
// their part of data as it was.
void LocalDBManager::parseStoredProgress(_GameData& data) {
    if (!data.revealedLetterArrangement.empty()) LocalDBHelper::ParseRevealedLetterArrangementMap(data);
    if (!data.revealedWords.empty()) LocalDBHelper::ParseRevealedWords(data);
    if (!data.revealedBonusWords.empty()) LocalDBHelper::ParseRevealedBonusWords(data);
}
// Looks a word up by its id, given as text; getWordMeaningFromWord goes the other way and starts
// from the word.
bool LocalDBManager::getWordMeaningFromId(std::string id, std::string& word, std::string& meaning) {
    return db()->GetWordMeaningFromId(id, word, meaning);
}
bool LocalDBManager::getWordMeaningFromWord(std::string word, std::string& meaning) {
    return db()->GetWordMeaningFromWord(word, meaning);
}

bool LocalDBManager::setSublevelStartedStatus(int sublevelId, int started) {
    return db()->SetSublevelStartedStatus(sublevelId, started);
}
bool LocalDBManager::getSublevelStartedStatus(int sublevelId, int& started) {
    return db()->GetSublevelStartedStatus(sublevelId, started);
}
bool LocalDBManager::setSublevelCompletedStatus(int sublevelId, int completed) {
    return db()->SetSublevelCompletedStatus(sublevelId, completed);
}
bool LocalDBManager::getSublevelCompletedStatus(int sublevelId, int& completed) {
    return db()->GetSublevelCompletedStatus(sublevelId, completed);
}
bool LocalDBManager::setChildlevelStartedStatus(int childlevelId, int started) {
    return db()->SetChildlevelStartedStatus(childlevelId, started);
}
bool LocalDBManager::getChildlevelStartedStatus(int childlevelId, int& started) {
    return db()->GetChildlevelStartedStatus(childlevelId, started);
}
bool LocalDBManager::setChildlevelCompletedStatus(int childlevelId, int completed) {
    return db()->SetChildlevelCompletedStatus(childlevelId, completed);
}
bool LocalDBManager::getChildlevelCompletedStatus(int childlevelId, int& completed) {
    return db()->GetChildlevelCompletedStatus(childlevelId, completed);
}
// Takes a childlevel id despite the name, as do the other usage counters down to
// incrementSublevelCoinUsed.
bool LocalDBManager::incrementSublevelHintUsed(int childlevelId) {
    return db()->IncrementSublevelHintUsed(childlevelId);
}
bool LocalDBManager::incrementSublevelArrowUsed(int childlevelId) {
    return db()->IncrementSublevelArrowUsed(childlevelId);
}
bool LocalDBManager::incrementSublevelBombUsed(int childlevelId) {
    return db()->IncrementSublevelBombUsed(childlevelId);
}
bool LocalDBManager::incrementSublevelRocketUsed(int childlevelId) {
    return db()->IncrementSublevelRocketUsed(childlevelId);
}
bool LocalDBManager::incrementSublevelWheelUsed(int childlevelId) {
    return db()->IncrementSublevelWheelUsed(childlevelId);
}
bool LocalDBManager::incrementSublevelBookViewUsed(int childlevelId) {
    return db()->IncrementSublevelBookViewUsed(childlevelId);
}
// Takes the number of coins as well, whereas the counters above get nothing but the id.
bool LocalDBManager::incrementSublevelCoinUsed(int childlevelId, int coins) {
    return db()->IncrementSublevelCoinsUsed(childlevelId, coins);
}
// The daily puzzle counters take the id as text, while getDailyPuzzleGameData and
// setDailyPuzzlePointStarsWon take it as a number, so callers hold both forms.
bool LocalDBManager::incrementDailyPuzzleHintUsed(std::string puzzleId) {
    return db()->IncrementDailyPuzzleHintUsed(puzzleId);
}
bool LocalDBManager::incrementDailyPuzzleArrowUsed(std::string puzzleId) {
    return db()->IncrementDailyPuzzleArrowUsed(puzzleId);
}
bool LocalDBManager::incrementDailyPuzzleBombUsed(std::string puzzleId) {
    return db()->IncrementDailyPuzzleBombUsed(puzzleId);
}
bool LocalDBManager::incrementDailyPuzzleRocketUsed(std::string puzzleId) {
    return db()->IncrementDailyPuzzleRocketUsed(puzzleId);
}
bool LocalDBManager::incrementDailyPuzzleWheelUsed(std::string puzzleId) {
    return db()->IncrementDailyPuzzleWheelUsed(puzzleId);
}
bool LocalDBManager::incrementDailyPuzzleBookViewUsed(std::string puzzleId) {
    return db()->IncrementDailyPuzzleBookViewUsed(puzzleId);
}
bool LocalDBManager::incrementDailyPuzzleCoinUsed(std::string puzzleId, int coins) {
    return db()->IncrementDailyPuzzleCoinUsed(puzzleId, coins);
}
// Looked up by childlevel, with the sublevel id handed back as the first output. Wheels and book
// views have counters above but are not among the outputs.
bool LocalDBManager::getSublevelGameData(int childlevelId, int& sublevelId, int& hints, int& arrows, int& bombs,
                                         int& rockets, int& coins, int& points, int& stars) {
    return db()->GetSublevelGameData(childlevelId, sublevelId, hints, arrows, bombs, rockets, coins, points, stars);
}
// The daily counterpart has no sublevel to report, so its outputs start with the hints.
bool LocalDBManager::getDailyPuzzleGameData(int puzzleId, int& hints, int& arrows, int& bombs, int& rockets,
                                            int& coins, int& points, int& stars) {
    return db()->GetDailyPuzzleGameData(puzzleId, hints, arrows, bombs, rockets, coins, points, stars);
}
