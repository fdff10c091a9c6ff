/*
 * Turns the "update" object of a parsed server answer into plain texts, numbers and records. The
 * top-level readers first find that object through updateBlock, or one of its members through
 * objectIn, and give up when it is not there. Numbers arrive as JSON strings, so they are fetched
 * as text and then converted by ReadStoredNumber. Level progress comes as parallel columns and is
 * turned into rows, while quests come as numbered objects read property by property. No state is
 * kept between calls.
 */
#include "server/UpdateOpHelper.h"

#include "data/StoredNumber.h"

using serverjson::Member;
using serverjson::StringMember;

namespace {

// Gives null both for a missing "update" and for one of another type, so callers test a single
// pointer.
const rapidjson::Value* updateBlock(const rapidjson::Value& document) {
    const rapidjson::Value* update = Member(document, "update");
    return update && update->IsObject() ? update : nullptr;
}

// The result points into the document, so it is usable only while the document lives unchanged.
const rapidjson::Value* objectIn(const rapidjson::Value& document, const char* name) {
    const rapidjson::Value* update = updateBlock(document);
    if (!update) return nullptr;
    const rapidjson::Value* object = Member(*update, name);
    return object && object->IsObject() ? object : nullptr;
}

}  // namespace

std::string UpdateOpHelper::GetFBID(const rapidjson::Value& document) {
    std::string fbid;
    if (const rapidjson::Value* update = updateBlock(document)) StringMember(*update, "fbid", fbid);
    return fbid;
}

void UpdateOpHelper::GetFBNameEmail(const rapidjson::Value& document, std::string& name, std::string& email) {
    const rapidjson::Value* update = updateBlock(document);
    if (!update) return;
    StringMember(*update, "name", name);
    StringMember(*update, "email", email);
}

bool UpdateOpHelper::GetIAPDetails(const rapidjson::Value& document, std::string& hints, std::string& arrows,
                                   std::string& bombs, std::string& rockets, std::string& coins, std::string& points,
                                   std::string& enableads, std::string& currbadge, std::string& currbadgedays) {
    const rapidjson::Value* iap = objectIn(document, "IAP");
    if (!iap) return false;
    // outs and kNames are parallel: index i links a JSON name to its out-text. A new balance needs
    // an entry at the same place in both and a higher loop bound.
    std::string* outs[] = {&hints, &arrows, &bombs, &rockets, &coins, &points, &enableads, &currbadge, &currbadgedays};
    static const char* const kNames[] = {"hints",  "arrows",    "bombs",     "rockets",      "coins",
                                         "points", "enableads", "currbadge", "currbadgedays"};
    // Without "bombs" (index 2), hints and arrows already hold the server's texts while rockets
    // and the later ones keep the caller's, so the nine belong together only after a true result.
    for (int i = 0; i < 9; ++i)
        if (!StringMember(*iap, kNames[i], *outs[i])) return false;
    return true;
}

bool UpdateOpHelper::GetPrefDetails(const rapidjson::Value& document, int& music, int& sound, int& notif,
                                    std::string& lang) {
    const rapidjson::Value* pref = objectIn(document, "Pref");
    if (!pref) return false;
    // Shared by the three switches; it is converted only after a successful read, so one switch's
    // text cannot end up in another.
    std::string text;
    if (StringMember(*pref, "sound", text)) sound = ReadStoredNumber(text);
    if (StringMember(*pref, "music", text)) music = ReadStoredNumber(text);
    if (StringMember(*pref, "notif", text)) notif = ReadStoredNumber(text);
    StringMember(*pref, "lang", lang);
    // True says only that the "Pref" object exists, even when none of its members could be read.
    return true;
}

bool UpdateOpHelper::GetLevelDetails(const rapidjson::Value& document, std::vector<_SublevelDBData>& records) {
    const rapidjson::Value* update = updateBlock(document);
    const rapidjson::Value* levels = update ? Member(*update, "levelData") : nullptr;
    if (!levels || !levels->IsArray() || levels->Empty()) return false;
    // The order here is the index into kNames, arrays and texts alike. kArrays comes last so that
    // it equals the number of columns; a new column goes before it, with its name at the same
    // position.
    enum { kChild, kHint, kArrow, kBomb, kRocket, kCoin, kPoints, kStars, kStart, kComplete, kArrays };
    static const char* const kNames[kArrays] = {"childlevel_id", "hint_used",     "arrow_used", "bomb_used",
                                                "rocket_used",   "coin_used",     "gained_points", "stars_won",
                                                "starton",       "completedon"};
    bool appended = false;
    for (const rapidjson::Value& entry : levels->GetArray()) {
        std::string sublevel;
        // A bad entry is passed over on its own; the entries after it are still read.
        if (!StringMember(entry, "sublevel_id", sublevel) || sublevel.empty()) continue;
        const rapidjson::Value* details = Member(entry, "details");
        if (!details || !details->IsObject()) continue;
        // Starts unset, and the loop below stops at the first missing column, so these pointers
        // may be used only once whole is known to be true.
        const rapidjson::Value* arrays[kArrays];
        bool whole = true;
        for (int a = 0; a < kArrays && whole; ++a) {
            arrays[a] = Member(*details, kNames[a]);
            whole = arrays[a] && arrays[a]->IsArray();
        }
        if (!whole) continue;
        const int32_t sublevelId = ReadStoredNumber(sublevel);
        // Index i across the ten columns makes one record, and the childlevel_id column sets how
        // many are tried. With three ids but only two stars_won texts, indexes 0 and 1 give
        // records and index 2 is skipped.
        for (rapidjson::SizeType i = 0; i < arrays[kChild]->Size(); ++i) {
            // An index that one of the arrays lacks, or holds as something else than a string, is skipped.
            std::string texts[kArrays];
            bool complete = true;
            for (int a = 0; a < kArrays && complete; ++a) {
                // The size test has to come first, because rapidjson does not allow indexing past
                // the end of an array.
                complete = i < arrays[a]->Size() && (*arrays[a])[i].IsString();
                if (complete) texts[a].assign((*arrays[a])[i].GetString(), (*arrays[a])[i].GetStringLength());
            }
            // An empty childlevel id drops the row, whereas an empty text in another column still
            // goes to ReadStoredNumber.
            if (!complete || texts[kChild].empty()) continue;
            _SublevelDBData record;
            record.sublevelId = sublevelId;
            record.childlevelId = ReadStoredNumber(texts[kChild]);
            record.hintsUsed = ReadStoredNumber(texts[kHint]);
            record.arrowsUsed = ReadStoredNumber(texts[kArrow]);
            record.bombsUsed = ReadStoredNumber(texts[kBomb]);
            record.rocketsUsed = ReadStoredNumber(texts[kRocket]);
            record.coinsUsed = ReadStoredNumber(texts[kCoin]);
            record.pointsWon = ReadStoredNumber(texts[kPoints]);
            record.starsWon = ReadStoredNumber(texts[kStars]);
            record.started = 1;
            // The two texts are compared as they stand, not as times: starton "100" with
            // completedon "100" means not completed (0), and with completedon "250" it means
            // completed (1).
            record.completed = texts[kComplete] != texts[kStart] ? 1 : 0;
            records.push_back(record);
            appended = true;
        }
    }
    return appended;
}

bool UpdateOpHelper::GetQuestDetails(const rapidjson::Value& document, std::map<int, _QuestData>& quests) {
    const rapidjson::Value* update = updateBlock(document);
    // ObjectEmpty may be called only on a JSON object, which updateBlock has already made sure of.
    if (!update || update->ObjectEmpty()) return false;
    const rapidjson::Value* list = Member(*update, "quests");
    if (!list || !list->IsObject()) return false;
    bool stored = false;
    // The number only picks the member name; the map key is the quest's own id. A "quest3" with id
    // "12" is stored under 12, and if "quest5" has id "12" too, it replaces the first. Gaps in the
    // numbering are harmless, since a failed read just moves on.
    for (int number = 1; number <= 16; ++number) {
        _QuestData quest;
        if (!GetQuestObject(*list, number, quest)) continue;
        quests[quest.Id] = quest;
        stored = true;
    }
    return stored;
}

// On false the quest may be partly filled, because fields are written as they are read.
// GetQuestDetails therefore uses a fresh one each round and stores it only after true.
bool UpdateOpHelper::GetQuestObject(const rapidjson::Value& quests, int number, _QuestData& quest) {
    const rapidjson::Value* object = Member(quests, ("quest" + std::to_string(number)).c_str());
    if (!object || !object->IsObject()) return false;
    std::string text;
    int32_t* numbers[] = {&quest.Id, &quest.questtype, &quest.actiontype, &quest.target, &quest.progress};
    static const char* const kNumbers[] = {"id", "qtype", "atype", "target", "progress"};
    for (int i = 0; i < 5; ++i) {
        // One unusable property rejects the whole quest. On success text is always replaced or
        // cleared, so the previous property's value never carries over.
        if (!GetQuestProperty(*object, kNumbers[i], text)) return false;
        *numbers[i] = ReadStoredNumber(text);
    }
    if (!GetQuestProperty(*object, "date", quest.date)) return false;
    if (!GetQuestProperty(*object, "lastdate", quest.lastdate)) return false;
    if (!GetQuestProperty(*object, "iteration", text)) return false;
    quest.iteration = ReadStoredNumber(text);
    return true;
}

bool UpdateOpHelper::GetQuestProperty(const rapidjson::Value& quest, std::string name, std::string& text) {
    const rapidjson::Value* value = Member(quest, name.c_str());
    if (!value) return false;
    // Tested before the string check, which would otherwise reject null. So "lastdate": null keeps
    // the quest with an empty lastdate, while "lastdate": "" makes GetQuestObject fail.
    if (value->IsNull()) {
        text.clear();
        return true;
    }
    if (!value->IsString()) return false;
    text.assign(value->GetString(), value->GetStringLength());
    return !text.empty();
}
