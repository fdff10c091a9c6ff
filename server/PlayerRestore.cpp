/*
 * Checks the "update" block of a server answer, writes its parts to the local database and then
 * tells the running game. IsRestorable judges the whole block without storing anything, so one bad
 * part can stop a restore before the first write. The Store functions convert number texts without
 * range checks of their own and rely on that verdict. Apart from the identity, a part its reader
 * does not deliver counts as stored. TakeUp belongs after them, because it reads the quests back
 * from the database.
 */
#include "server/PlayerRestore.h"

#include <climits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GlobalSettingManager.h"
#include "data/DBRecords.h"
#include "data/LocalDBManager.h"
#include "data/StoredNumber.h"
#include "rewards/QuestManager.h"
#include "server/UpdateOpHelper.h"

using serverjson::Member;

namespace {

// The member of "update" when the answer has it.
const rapidjson::Value* part(const rapidjson::Value& answer, const char* name) {
    const rapidjson::Value* update = Member(answer, "update");
    return update && update->IsObject() ? Member(*update, name) : nullptr;
}

// Numbers must come as text: "5" can pass, a bare 5 cannot. The length is passed along so that a
// NUL inside the text stays part of what is checked.
bool numberText(const rapidjson::Value& value, int32_t lowest, int32_t highest, int32_t& number) {
    return value.IsString() &&
           ReadStoredNumberInRange(std::string(value.GetString(), value.GetStringLength()), lowest, highest, number);
}

// A missing member fails, so a caller with an optional member must test for its presence first, as
// preferencesWhole does.
bool numberMember(const rapidjson::Value& object, const char* name, int32_t lowest, int32_t highest) {
    const rapidjson::Value* value = Member(object, name);
    int32_t number = 0;
    return value && numberText(*value, lowest, highest, number);
}

// Every balance is required: one that is missing, or a text such as "-1", fails the whole part.
bool balancesWhole(const rapidjson::Value& iap) {
    if (!iap.IsObject()) return false;
    for (const char* count : {"hints", "arrows", "bombs", "rockets", "coins", "points", "currbadgedays"})
        if (!numberMember(iap, count, 0, INT32_MAX)) return false;
    if (!numberMember(iap, "enableads", 0, 1)) return false;
    const rapidjson::Value* badge = Member(iap, "currbadge");
    int32_t id = 0;
    _BadgeData row;
    // A badge the content lacks would leave the badges screen without a current badge.
    return badge && numberText(*badge, 1, INT32_MAX, id) && LocalDBManager::getInstance()->getBadgeData(id, row) &&
           row.Id == id;
}

// Each setting may be missing, but one that is present must be the text "0" or "1"; a JSON true
// fails.
bool preferencesWhole(const rapidjson::Value& pref) {
    if (!pref.IsObject()) return false;
    for (const char* name : {"music", "sound", "notif"})
        if (Member(pref, name) && !numberMember(pref, name, 0, 1)) return false;
    const rapidjson::Value* lang = Member(pref, "lang");
    return !lang || lang->IsString();
}

// Each entry's "details" holds ten parallel arrays, and the elements at one index across them form
// one record. An empty list fails here, while an answer without "levelData" never gets this far.
bool levelsWhole(const rapidjson::Value& levels) {
    if (!levels.IsArray() || levels.Empty()) return false;
    struct Column {
        const char* name;
        int32_t lowest, highest;
        bool number;
    };
    // "childlevel_id" must stay first: arrays[0] sets the number of records, and column 0 feeds
    // the test for repeats. The two columns marked false only have to be text, so their bounds go
    // unused. A new column also needs the tens below raised.
    static const Column kColumns[] = {
        {"childlevel_id", 1, INT32_MAX, true}, {"hint_used", 0, INT32_MAX, true},
        {"arrow_used", 0, INT32_MAX, true},    {"bomb_used", 0, INT32_MAX, true},
        {"rocket_used", 0, INT32_MAX, true},   {"coin_used", 0, INT32_MAX, true},
        {"gained_points", 0, INT32_MAX, true}, {"stars_won", 0, 3, true},
        {"starton", 0, 0, false},              {"completedon", 0, 0, false},
    };
    // One record per childlevel: a list that repeats one can grow without bound.
    std::set<int32_t> childlevels;
    for (const rapidjson::Value& entry : levels.GetArray()) {
        const rapidjson::Value* sublevel = Member(entry, "sublevel_id");
        const rapidjson::Value* details = Member(entry, "details");
        int32_t number = 0;
        if (!sublevel || !numberText(*sublevel, 1, INT32_MAX, number) || !details || !details->IsObject())
            return false;
        const rapidjson::Value* arrays[10];
        for (int a = 0; a < 10; ++a) {
            arrays[a] = Member(*details, kColumns[a].name);
            if (!arrays[a] || !arrays[a]->IsArray()) return false;
        }
        // A longer array's surplus is ignored, a shorter one fails. With childlevel_id ["4", "",
        // "5"] and stars_won ["3", "0"], index 0 passes, index 1 is skipped and index 2 fails, as
        // stars_won has no third element.
        for (rapidjson::SizeType i = 0; i < arrays[0]->Size(); ++i) {
            const rapidjson::Value& child = (*arrays[0])[i];
            if (child.IsString() && child.GetStringLength() == 0) continue;  // an index the reader skips
            for (int a = 0; a < 10; ++a) {
                if (i >= arrays[a]->Size() || !(*arrays[a])[i].IsString()) return false;
                if (kColumns[a].number &&
                    !numberText((*arrays[a])[i], kColumns[a].lowest, kColumns[a].highest, number))
                    return false;
                // For column 0, number holds the id just read. The set spans all entries, so a
                // childlevel repeated under another sublevel is refused as well.
                if (a == 0 && !childlevels.insert(number).second) return false;
            }
        }
    }
    return true;
}

bool questsWhole(const rapidjson::Value& quests) {
    if (!quests.IsObject()) return false;
    // Looks up "quest1" to "quest16" by name; missing ones are fine and members with other names
    // are not looked at.
    for (int n = 1; n <= 16; ++n) {
        const rapidjson::Value* object = Member(quests, ("quest" + std::to_string(n)).c_str());
        if (!object) continue;
        _QuestData quest;
        if (!UpdateOpHelper::GetQuestObject(quests, n, quest)) return false;
        if (quest.Id < 1 || quest.Id > 16 || quest.questtype < QUEST_TYPE_DAILY || quest.questtype > QUEST_TYPE_LONG ||
            quest.actiontype < QUEST_ACTION_GOOD_JOB || quest.actiontype > QUEST_ACTION_DAYS_IN_A_ROW ||
            quest.target < 0 || quest.progress < 0 || quest.iteration < 0)
            return false;
        // A number past 32 bits reads as a limit, which would pass: its text itself must fit.
        for (const char* name : {"id", "qtype", "atype", "target", "progress", "iteration"}) {
            // A target of "3000000000", read as 2147483647, passes the test for negatives above
            // but is refused here.
            const rapidjson::Value* value = Member(*object, name);
            int32_t number = 0;
            if (value->IsString() && !numberText(*value, INT32_MIN, INT32_MAX, number)) return false;
        }
    }
    return true;
}

}  // namespace

namespace PlayerRestore {

// The "fbid" is looked at only when withIdentity is set, and then it must be a non-empty text.
// Name and email may be missing, but not of another type.
bool IsRestorable(const rapidjson::Value& answer, bool withIdentity) {
    const rapidjson::Value* update = Member(answer, "update");
    if (!update || !update->IsObject()) return false;
    if (withIdentity) {
        const rapidjson::Value* fbid = Member(*update, "fbid");
        if (!fbid || !fbid->IsString() || fbid->GetStringLength() == 0) return false;
    }
    for (const char* text : {"name", "email"}) {
        const rapidjson::Value* value = Member(*update, text);
        if (value && !value->IsString()) return false;
    }
    const rapidjson::Value* value = nullptr;
    // Each line fetches its own part into value before checking it, and a missing part passes. An
    // empty object differs by part: "Pref": {} passes, "IAP": {} fails for want of "hints".
    return (!(value = Member(*update, "IAP")) || balancesWhole(*value)) &&
           (!(value = Member(*update, "Pref")) || preferencesWhole(*value)) &&
           (!(value = Member(*update, "levelData")) || levelsWhole(*value)) &&
           (!(value = Member(*update, "quests")) || questsWhole(*value));
}

bool StoreIdentity(const rapidjson::Value& answer) {
    std::string name, email;
    UpdateOpHelper::GetFBNameEmail(answer, name, email);
    LocalDBManager* store = LocalDBManager::getInstance();
    // Name and email are written only once the id was stored.
    return store->setUserFBID(UpdateOpHelper::GetFBID(answer)) && store->setUserNameEmail(name, email);
}

bool StoreBalances(const rapidjson::Value& answer) {
    std::string texts[9];
    if (!UpdateOpHelper::GetIAPDetails(answer, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6],
                                       texts[7], texts[8]))
        return true;
    int values[9];
    // The nine values keep one order from the reader to setUserDetails; index 6 is the ads flag
    // that TakeUp uses.
    for (int i = 0; i < 9; ++i) values[i] = ReadStoredNumber(texts[i]);
    return LocalDBManager::getInstance()->setUserDetails(values[0], values[1], values[2], values[3], values[4],
                                                         values[5], values[6], values[7], values[8]);
}

bool StorePreferences(const rapidjson::Value& answer) {
    LocalDBManager* store = LocalDBManager::getInstance();
    // A setting that GetPrefDetails leaves alone is stored as on.
    int music = 1, sound = 1, notif = 1;
    // Without "lang" in the answer the stored language stays.
    bool storedSound = true, storedMusic = true, storedNotif = true;
    std::string lang;
    store->getUserPreference(storedSound, storedMusic, storedNotif, lang);
    if (!UpdateOpHelper::GetPrefDetails(answer, music, sound, notif, lang)) return true;
    // The store takes sound before music, both here and when reading, while GetPrefDetails takes
    // music first; all are plain flags, so the compiler would not notice a swap.
    return store->setUserAllPreference(sound != 0, music != 0, notif != 0, lang);
}

bool StoreLevels(const rapidjson::Value& answer) {
    std::vector<_SublevelDBData> records;
    if (!UpdateOpHelper::GetLevelDetails(answer, records)) return true;
    return LocalDBManager::getInstance()->setLevelSublevelDetails(records);
}

bool StoreQuests(const rapidjson::Value& answer, bool wiped) {
    LocalDBManager* store = LocalDBManager::getInstance();
    // After a wipe the initial quests go in first, even when the answer brings none, and the
    // restored ones are saved on top of them.
    if (wiped && !store->addInitQuests(QuestManager::getInstance()->GetCurrentQuestDate())) return false;
    std::map<int, _QuestData> quests;
    if (!UpdateOpHelper::GetQuestDetails(answer, quests)) return true;
    return store->saveAllQuests(quests);
}

void TakeUp(const rapidjson::Value& answer, bool quests) {
    std::string texts[9];
    if (UpdateOpHelper::GetIAPDetails(answer, texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6],
                                      texts[7], texts[8]))
        GlobalSettingManager::getInstance()->SetAdsEnabled(ReadStoredNumber(texts[6]) != 0);
    // The event is sent without values, only when the answer had a "Pref" part.
    if (part(answer, "Pref")) {
        EventHandlePrefChanges changed;
        EventManager::FireEvent(changed);
    }
    if (quests) {
        // The whole table, not only the restored quests: those the answer lacks are still the player's.
        std::map<int, _QuestData> all;
        // If the table cannot be read, the quest manager is left as it is.
        if (LocalDBManager::getInstance()->getAllQuests(all))
            QuestManager::getInstance()->ReadQuestsFromServerData(all);
    }
    // Fired last and whatever parts the answer had, so listeners run after the ads flag and the
    // quests were refreshed.
    EventFBLoginUpdatesAvailable updated;
    EventManager::FireEvent(updated);
}

}  // namespace PlayerRestore
