/*
 * Keeps one puzzle in memory with its date key and two flags: loaded allows it to be handed out,
 * newAvailable marks it as not yet played. FetchDailyPuzzle reads the local store and falls back
 * to re-dating the stored series when the key is not found; either success ends in hold, which
 * sets the key and both flags together. Progress is written to the store, and the held copy is
 * reread or adjusted to match. A server answer comes in through Callback, is stored by
 * TakeDailyPuzzleAnswer and is then read back from the store.
 */
#include "play/DailyPuzzleManager.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <set>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GlobalSettingManager.h"
#include "data/LocalDBManager.h"
#include "data/StoredNumber.h"
#include "engine/base/Clock.h"
#include "server/NetworkOps.h"
#include "server/ServerJson.h"

DailyPuzzleManager* DailyPuzzleManager::ptrInstance = nullptr;

DailyPuzzleManager* DailyPuzzleManager::getInstance() {
    if (!ptrInstance) ptrInstance = new DailyPuzzleManager();
    return ptrInstance;
}

void DailyPuzzleManager::destroyInstance() {
    delete ptrInstance;
    // Cleared so that the next getInstance builds a new object instead of returning the deleted
    // one.
    ptrInstance = nullptr;
}

void DailyPuzzleManager::Initialize() { FetchDailyPuzzle(GetCurrDate()); }

std::string DailyPuzzleManager::GetCurrDate() const {
    engine::Clock& clock = engine::clock();
    engine::LocalTime today = clock.toLocal(clock.nowSeconds());
    char key[32];
    // Day 5 of month 3 gives a key starting with 05_03_. Keys are compared as text, so the zero
    // padding must match the stored keys.
    std::snprintf(key, sizeof key, "%02d_%02d_%04d", today.day, today.month, today.year);
    return key;
}

// The puzzle must already have been read from the store, because newAvailable is taken from its
// alreadyPlayed.
void DailyPuzzleManager::hold(const std::string& key) {
    dateKey = key;
    loaded = true;
    newAvailable = !puzzle.alreadyPlayed;
}

void DailyPuzzleManager::FetchDailyPuzzle(std::string key) {
    if (LocalDBManager::getInstance()->getDailyPuzzle(key, puzzle))
        hold(key);
    else
        ResetDailyPuzzleDataAndFetch(key);
}

void DailyPuzzleManager::ResetDailyPuzzleDataAndFetch(std::string key) {
    LocalDBManager* store = LocalDBManager::getInstance();
    // The second read goes straight to the store rather than through FetchDailyPuzzle, so a key
    // that is still not found ends here instead of looping.
    if (store->resetDailyPuzzleData() && store->getDailyPuzzle(key, puzzle)) {
        hold(key);
        return;
    }
    loaded = false;
    newAvailable = false;
}

bool DailyPuzzleManager::IsDailyPuzzleAvailable() {
    std::string today = GetCurrDate();
    // When the load fails, dateKey keeps its old value, so the next call sees a difference again
    // and retries.
    if (today != dateKey) {
        loaded = false;
        newAvailable = false;
        FetchDailyPuzzle(today);
        return false;
    }
    return loaded;
}

bool DailyPuzzleManager::GetDailyPuzzle(_GameData& out) {
    // With nothing held, out is left as the caller passed it.
    if (!loaded) return false;
    out.reset();
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    if (settings->GetInvalidateDPCache()) {
        FetchDailyPuzzle(GetCurrDate());
        settings->SetInvalidateDPCache(false);
    }
    out = puzzle;
    return true;
}

void DailyPuzzleManager::ResetNewDailyPuzzle(std::string key) {
    // Before the first load dateKey is empty too, so an empty key would match it; hence the
    // separate test.
    if (key.empty() || key != dateKey) return;
    newAvailable = false;
    // A later copy in this run must count as a replay (no points or badge day again), saved board or not.
    puzzle.alreadyPlayed = true;
    LocalDBManager::getInstance()->setDailyPuzzleCompleted(key);
}

void DailyPuzzleManager::SetDailyPuzzleStarted(std::string key) {
    if (key.empty()) return;
    LocalDBManager::getInstance()->setDailyPuzzleStarted(key);
    // The start is stored for any non-empty key, but the held copy is reread only when the key is
    // its own.
    if (key == dateKey) FetchDailyPuzzle(dateKey);
}

void DailyPuzzleManager::SetDailyPuzzleCompleted(std::string key) {
    if (key.empty() || key != dateKey) return;
    LocalDBManager::getInstance()->setDailyPuzzleCompleted(key);
    // The reload goes through hold, so newAvailable follows the stored state.
    FetchDailyPuzzle(dateKey);
}

void DailyPuzzleManager::IncrementBadge() {
    LocalDBManager* store = LocalDBManager::getInstance();
    _UserDetails balances;
    if (!store->getUserDetails(balances)) return;
    _BadgeData badge;
    if (!store->getBadgeData(balances.CurrentBadge, badge)) return;
    // No row (id 0) would make badge 0 current; the last badge never advances.
    if (badge.Id == 0 || badge.Id == 151) return;
    int days = badge.CurrentDays + 1;
    // With UnlockDays 5, a count of 4 becomes 5: this badge is stored as earned and the next one
    // becomes current at 0 days. A count of 2 becomes 3 and only the number is saved, both in the
    // badge's row and in the user's details.
    if (days == badge.UnlockDays) {
        store->setBadgeData(badge.Id, 1, days);
        store->setBadgeData(badge.Id + 1, 0, 0);
        store->setCurrentBadgeAndDays(badge.Id + 1, 0);
    } else {
        store->setBadgeData(badge.Id, 0, days);
        store->setCurrentBadgeAndDays(badge.Id, days);
    }
}

void DailyPuzzleManager::Callback(BaseNetworkOp* op, const void*) {
    if (!op || op->GetTypeCode() != OP_GET_DAILY_PUZZLE || op->GetStatus() != BaseNetworkOp::STATUS_SUCCESS) return;
    // The cast relies on the type code checked above.
    TakeDailyPuzzleAnswer(*static_cast<GetDailyPuzzleDataOp*>(op));
}

bool DailyPuzzleManager::TakeDailyPuzzleAnswer(const GetDailyPuzzleDataOp& op) {
    _GameData record;
    if (!op.getDailyPuzzleData(record)) return false;
    LocalDBManager* store = LocalDBManager::getInstance();
    store->addDailyPuzzle(record);
    // Held only when the stored row is found: otherwise an empty, unwinnable puzzle would be handed out.
    if (store->getDailyPuzzle(record.timekey, puzzle)) {
        loaded = true;
        newAvailable = true;
        dateKey = record.timekey;
    }
    bool completed = false;
    // The event fires only when the store confirms that the puzzle is not completed; a failed read
    // stays silent.
    if (store->getDailyPuzzleCompleted(record.timekey, completed) && !completed) {
        EventDailyPuzzleAvailable event;
        EventManager::FireEvent(event);
    }
    return true;
}

namespace {

using serverjson::Member;

bool text(const rapidjson::Value& object, const char* name, std::string& out) {
    return serverjson::StringMember(object, name, out);
}

// Entries of an array of objects that carry both string members: key to value, for the puzzle's own words
// only (they are stored with the puzzle; any other would only grow the dictionary). Other entries are skipped.
void pairs(const rapidjson::Value& list, const char* keyName, const char* valueName,
           const std::set<std::string>& words, std::map<std::string, std::string>& out) {
    // GetArray needs an array, so the caller checks the type first.
    for (const rapidjson::Value& entry : list.GetArray()) {
        std::string key, value;
        // When a word occurs twice, its last entry wins.
        if (text(entry, keyName, key) && words.count(key) && text(entry, valueName, value)) out[key] = value;
    }
}

}  // namespace

bool DailyPuzzleManager::ReadDailyPuzzleAnswer(const rapidjson::Value& answer, _GameData& out) {
    const rapidjson::Value* data = Member(answer, "data");
    if (!data || !data->IsObject()) return false;
    std::string type;
    if (!text(*data, "type", type) || type != "dailyPuzzle") return false;

    // Every member must be present with its type; a wrong type counts as missing.
    std::string puzzleId, word, words, bonusWords, arrangement, rows, columns, count, timekey;
    const rapidjson::Value* bonus = Member(*data, "listofbonuswords");
    const rapidjson::Value* meanings = Member(*data, "wordmeaning");
    const rapidjson::Value* arrangements = Member(*data, "wordarrangement");
    // The bonus words alone may be null, which leaves their text empty.
    if (!text(*data, "puzzle_id", puzzleId) || !text(*data, "word", word) || !text(*data, "listofwords", words) ||
        !bonus || !(bonus->IsString() || bonus->IsNull()) || !text(*data, "letterarrangement", arrangement) ||
        !text(*data, "numOfrows", rows) || !text(*data, "numOfcols", columns) ||
        !text(*data, "numberofwords", count) || !text(*data, "timekey", timekey) || !meanings ||
        !meanings->IsArray() || !arrangements || !arrangements->IsArray())
        return false;
    if (bonus->IsString()) bonusWords.assign(bonus->GetString(), bonus->GetStringLength());
    const int numRows = ReadStoredNumber(rows), numColumns = ReadStoredNumber(columns);
    const int numWords = ReadStoredNumber(count);
    // A board the game cannot draw, a puzzle without words, or letters placed off its own board is no puzzle.
    if (!IsBoardSizeAllowed(numRows, numColumns) || numWords < 1 ||
        !LocalDBManager::isArrangementOnBoard(arrangement, numRows, numColumns))
        return false;
    // The id names the stored row and its progress: a positive 32-bit number.
    int32_t id = 0;
    if (!ReadStoredNumberInRange(puzzleId, 1, INT32_MAX, id)) return false;

    // Writing starts only after the last check, so a refused answer leaves out untouched.
    out.puzzleIdText = puzzleId;
    out.word = word;
    out.listOfWords = words;
    out.listOfBonusWords = bonusWords;
    out.letterArrangement = arrangement;
    out.numOfRows = numRows;
    out.numOfColumns = numColumns;
    out.numOfWords = numWords;
    out.timekey = timekey;
    std::set<std::string> puzzleWords;
    // For "CAT,DOG" (size 7) the first comma is at 3, giving CAT and start 4; no further comma is
    // found, so min yields 7, giving DOG and start 8, which ends the loop. The cap at size() also
    // keeps comma + 1 from wrapping round to 0 when find returns npos.
    for (std::size_t start = 0; start <= words.size();) {
        std::size_t comma = std::min(words.find(',', start), words.size());
        puzzleWords.insert(words.substr(start, comma - start));
        start = comma + 1;
    }
    pairs(*meanings, "Word", "Meaning", puzzleWords, out.wordMeanings);
    pairs(*arrangements, "Word", "Arrangement", puzzleWords, out.wordArrangements);
    return true;
}
