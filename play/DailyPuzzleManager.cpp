#include "play/DailyPuzzleManager.h"

#include <cstdio>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GlobalSettingManager.h"
#include "data/LocalDBManager.h"
#include "data/StoredNumber.h"
#include "engine/base/Clock.h"
#include "server/ServerJson.h"

DailyPuzzleManager* DailyPuzzleManager::ptrInstance = nullptr;

DailyPuzzleManager* DailyPuzzleManager::getInstance() {
    if (!ptrInstance) ptrInstance = new DailyPuzzleManager();
    return ptrInstance;
}

void DailyPuzzleManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

void DailyPuzzleManager::Initialize() { FetchDailyPuzzle(GetCurrDate()); }

std::string DailyPuzzleManager::GetCurrDate() const {
    engine::Clock& clock = engine::clock();
    engine::LocalTime today = clock.toLocal(clock.nowSeconds());
    char key[32];
    std::snprintf(key, sizeof key, "%02d_%02d_%04d", today.day, today.month, today.year);
    return key;
}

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
    if (store->resetDailyPuzzleData() && store->getDailyPuzzle(key, puzzle)) {
        hold(key);
        return;
    }
    loaded = false;
    newAvailable = false;
}

bool DailyPuzzleManager::IsDailyPuzzleAvailable() {
    std::string today = GetCurrDate();
    if (today != dateKey) {
        loaded = false;
        newAvailable = false;
        FetchDailyPuzzle(today);
        return false;
    }
    return loaded;
}

bool DailyPuzzleManager::GetDailyPuzzle(_GameData& out) {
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
    if (key.empty() || key != dateKey) return;
    newAvailable = false;
    // A later copy in this run must count as a replay (no points or badge day again), saved board or not.
    puzzle.alreadyPlayed = true;
    LocalDBManager::getInstance()->setDailyPuzzleCompleted(key);
}

void DailyPuzzleManager::SetDailyPuzzleStarted(std::string key) {
    if (key.empty()) return;
    LocalDBManager::getInstance()->setDailyPuzzleStarted(key);
    if (key == dateKey) FetchDailyPuzzle(dateKey);
}

void DailyPuzzleManager::SetDailyPuzzleCompleted(std::string key) {
    if (key.empty() || key != dateKey) return;
    LocalDBManager::getInstance()->setDailyPuzzleCompleted(key);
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
    if (days == badge.UnlockDays) {
        store->setBadgeData(badge.Id, 1, days);
        store->setBadgeData(badge.Id + 1, 0, 0);
        store->setCurrentBadgeAndDays(badge.Id + 1, 0);
    } else {
        store->setBadgeData(badge.Id, 0, days);
        store->setCurrentBadgeAndDays(badge.Id, days);
    }
}

void DailyPuzzleManager::Callback(BaseNetworkOp*, const void*) {
    // No daily-puzzle request is ever sent, so no answer arrives here; the request layer hands a parsed
    // daily-puzzle answer to TakeDailyPuzzleAnswer.
}

bool DailyPuzzleManager::TakeDailyPuzzleAnswer(const rapidjson::Value& answer) {
    _GameData record;
    if (!ReadDailyPuzzleAnswer(answer, record)) return false;
    LocalDBManager* store = LocalDBManager::getInstance();
    store->addDailyPuzzle(record);
    // Held only when the stored row is found: otherwise an empty, unwinnable puzzle would be handed out.
    if (store->getDailyPuzzle(record.timekey, puzzle)) {
        loaded = true;
        newAvailable = true;
        dateKey = record.timekey;
    }
    bool completed = false;
    if (store->getDailyPuzzleCompleted(record.timekey, completed) && !completed) {
        EventDailyPuzzleAvailable event;
        EventManager::FireEvent(event);
    }
    return true;
}

namespace {

const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) return nullptr;
    auto found = object.FindMember(name);
    return found == object.MemberEnd() ? nullptr : &found->value;
}

bool text(const rapidjson::Value& object, const char* name, std::string& out) {
    const rapidjson::Value* value = member(object, name);
    if (!value || !value->IsString()) return false;
    out.assign(value->GetString(), value->GetStringLength());
    return true;
}

// Entries of an array of objects that carry both string members: key to value. Other entries are skipped.
void pairs(const rapidjson::Value& list, const char* keyName, const char* valueName,
           std::map<std::string, std::string>& out) {
    for (const rapidjson::Value& entry : list.GetArray()) {
        std::string key, value;
        if (text(entry, keyName, key) && text(entry, valueName, value)) out[key] = value;
    }
}

}  // namespace

bool DailyPuzzleManager::ReadDailyPuzzleAnswer(const rapidjson::Value& answer, _GameData& out) {
    const rapidjson::Value* data = member(answer, "data");
    if (!data || !data->IsObject()) return false;
    std::string type;
    if (!text(*data, "type", type) || type != "dailyPuzzle") return false;

    // Every member must be present with its type; a wrong type counts as missing.
    std::string puzzleId, word, words, bonusWords, arrangement, rows, columns, count, timekey;
    const rapidjson::Value* bonus = member(*data, "listofbonuswords");
    const rapidjson::Value* meanings = member(*data, "wordmeaning");
    const rapidjson::Value* arrangements = member(*data, "wordarrangement");
    if (!text(*data, "puzzle_id", puzzleId) || !text(*data, "word", word) || !text(*data, "listofwords", words) ||
        !bonus || !(bonus->IsString() || bonus->IsNull()) || !text(*data, "letterarrangement", arrangement) ||
        !text(*data, "numOfrows", rows) || !text(*data, "numOfcols", columns) ||
        !text(*data, "numberofwords", count) || !text(*data, "timekey", timekey) || !meanings ||
        !meanings->IsArray() || !arrangements || !arrangements->IsArray())
        return false;
    if (bonus->IsString()) bonusWords.assign(bonus->GetString(), bonus->GetStringLength());
    const int numRows = ReadStoredNumber(rows), numColumns = ReadStoredNumber(columns);
    const int numWords = ReadStoredNumber(count);
    // A board the game cannot draw, or a puzzle without words, is no puzzle.
    if (numRows < 1 || numRows > 12 || numColumns < 1 || numColumns > 12 || numWords < 1) return false;

    out.puzzleIdText = puzzleId;
    out.word = word;
    out.listOfWords = words;
    out.listOfBonusWords = bonusWords;
    out.letterArrangement = arrangement;
    out.numOfRows = numRows;
    out.numOfColumns = numColumns;
    out.numOfWords = numWords;
    out.timekey = timekey;
    pairs(*meanings, "Word", "Meaning", out.wordMeanings);
    pairs(*arrangements, "Word", "Arrangement", out.wordArrangements);
    return true;
}
