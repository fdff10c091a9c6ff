#pragma once
// Readers of the "update" block of a server answer: identity, balances, preferences, level progress and quests.
// They only read the document; a member of another JSON type than the server sends counts as missing.
#include <map>
#include <string>
#include <vector>

#include "rewards/QuestData.h"
#include "server/ServerJson.h"
#include "server/ServerRecords.h"

class UpdateOpHelper {
public:
    // "fbid", or "" without it.
    static std::string GetFBID(const rapidjson::Value& document);
    // Each out-text changes only when its member is a string.
    static void GetFBNameEmail(const rapidjson::Value& document, std::string& name, std::string& email);
    // The nine "IAP" texts in this order; the first missing one ends the read with false (earlier ones written).
    static bool GetIAPDetails(const rapidjson::Value& document, std::string& hints, std::string& arrows,
                              std::string& bombs, std::string& rockets, std::string& coins, std::string& points,
                              std::string& enableads, std::string& currbadge, std::string& currbadgedays);
    // The "Pref" switches and language; an absent member leaves its out-value as the caller set it.
    static bool GetPrefDetails(const rapidjson::Value& document, int& music, int& sound, int& notif,
                               std::string& lang);
    // Appends one record per childlevel of "levelData"; true when at least one was appended.
    static bool GetLevelDetails(const rapidjson::Value& document, std::vector<_SublevelDBData>& records);
    // Quests "quest1" to "quest16" by id; true when at least one was stored.
    static bool GetQuestDetails(const rapidjson::Value& document, std::map<int, _QuestData>& quests);
    static bool GetQuestObject(const rapidjson::Value& quests, int number, _QuestData& quest);
    // Null reads as an empty text (true); an empty string or another type is false.
    static bool GetQuestProperty(const rapidjson::Value& quest, std::string name, std::string& text);
};
