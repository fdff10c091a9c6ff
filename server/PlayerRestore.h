#pragma once
// The restore of the player's state from the "update" block of a server answer, shared by the login answer's
// receiver and the level answers' receiver. The block is checked whole before anything is written; the parts
// are then written together, all or nothing, and the run takes them up only once they are in the file.
#include "server/ServerJson.h"

namespace PlayerRestore {

// Whether the answer's "update" is an object whose every part present is whole: "name" and "email" strings,
// "IAP" with its nine numbers (counts not below 0, the ads flag 0 or 1, a badge the content has), "Pref" with
// string switches and language, "levelData" a non-empty list of entries whose ten arrays are as long as
// "childlevel_id" and hold numbers in range (distinct childlevels from 1, stars 0 to 3), and "quests" whose every
// "quest1" to "quest16" is a quest the game has (id 1 to 16, type 1 or 2, action 1 to 14, counts not below 0).
// With the identity, "fbid" must be a non-empty string too. Absent parts are simply not restored. Numbers are
// texts read the way atoi reads them; one whose digits exceed 32 bits is out of range.
bool IsRestorable(const rapidjson::Value& answer, bool withIdentity);

// The writes of each part, for a block IsRestorable accepted; a part the block lacks writes nothing. False
// when a write was not stored.
bool StoreIdentity(const rapidjson::Value& answer);
bool StoreBalances(const rapidjson::Value& answer);
bool StorePreferences(const rapidjson::Value& answer);
bool StoreLevels(const rapidjson::Value& answer);
// Quests the block lacks keep their rows; after a wipe the game's initial quests stand in for them.
bool StoreQuests(const rapidjson::Value& answer, bool wiped);

// Once the writes are in the file: the run's ads flag follows the restored balances, restored preferences are
// announced (EventHandlePrefChanges), the quests are taken up from the file when they were restored or wiped, and
// EventFBLoginUpdatesAvailable tells the economy, the badges and the level map to reload.
void TakeUp(const rapidjson::Value& answer, bool quests);

}  // namespace PlayerRestore
