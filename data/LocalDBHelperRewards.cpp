// The reward schedules (DailyBenefitsData, DailyPuzzleBenefitsData), the PrevDoubleRewards flag and the quests.
#include <algorithm>

#include "data/LocalDBHelper.h"
#include "data/StoredNumber.h"

// Manages two reward schedules and the quest table. Both schedules use this one row reader, so its
// callers must select Id, Type and Quantity in that order. A reward row is inserted with
// Completed=0 and later marked by its Id, after which the queries that filter on Completed no
// longer return it. Quests are seeded by AddInitQuests, loaded into a map keyed by Id, and written
// back either as full rows or through narrower updates of progress and dates.
bool LocalDBHelper::ReadRewards(const std::string& sql, const std::vector<DBValue>& values,
                                std::vector<_DailyRewards>& rewards) {
    return Read(sql, values,
                [&](const DBRow& row) {
                    _DailyRewards reward;
                    reward.Id = row.integer(0);
                    reward.Type = row.integer(1);
                    reward.Quantity = row.integer(2);
                    rewards.push_back(reward);
                })
        .found();
}

// The day index is compared with the row's Id, not with its Day column. A reward already marked by
// SetGrantedReward gives no entry.
bool LocalDBHelper::GetGrantRewards(int dayIndex, std::vector<_DailyRewards>& rewards) {
    return ReadRewards("SELECT Id,Type,Quantity FROM DailyBenefitsData WHERE Id=? AND Completed=0", {dayIndex},
                       rewards);
}

bool LocalDBHelper::SetGrantedReward(int dayIndex) {
    return Write("UPDATE DailyBenefitsData SET Completed=1 WHERE Id=?", {dayIndex});
}

// The new row's Id is left to the table and r.Id is not used. Later calls have to use the Id that
// the table assigned.
bool LocalDBHelper::InsertInstallReward(const _DailyRewards& r) {
    return Write("INSERT INTO DailyBenefitsData (Type,Quantity,Day,Month,Year,Completed) VALUES (?,?,?,?,?,0)",
                 {r.Type, r.Quantity, r.Day, r.Month, r.Year});
}

// Has no filter on Completed, so a reward that was already granted is returned too, unlike in
// GetGrantRewards.
bool LocalDBHelper::GetAvailableDailyPuzzleRewards(int dayIndex, std::vector<_DailyRewards>& rewards) {
    return ReadRewards("SELECT Id,Type,Quantity FROM DailyPuzzleBenefitsData WHERE Id=?", {dayIndex}, rewards);
}

// Finds rows by their calendar date and, despite the name, returns those not yet marked as
// completed.
bool LocalDBHelper::GetGrantedDailyPuzzleRewards(int day, int month, int year, std::vector<_DailyRewards>& rewards) {
    return ReadRewards("SELECT Id,Type,Quantity FROM DailyPuzzleBenefitsData WHERE Day=? AND Month=? AND Year=? "
                       "AND Completed=0",
                       {day, month, year}, rewards);
}

bool LocalDBHelper::SetGrantedDailyPuzzleReward(int dayIndex) {
    return Write("UPDATE DailyPuzzleBenefitsData SET Completed=1 WHERE Id=?", {dayIndex});
}

bool LocalDBHelper::InsertInstallDailyPuzzleReward(const _DailyRewards& r) {
    return Write("INSERT INTO DailyPuzzleBenefitsData (Type,Quantity,Day,Month,Year,Completed) "
                 "VALUES (?,?,?,?,?,0)",
                 {r.Type, r.Quantity, r.Day, r.Month, r.Year});
}

bool LocalDBHelper::GetPrevDoubleRewards(bool& flag) {
    return Read("SELECT PrevDoubleRewards FROM UserData", {}, [&](const DBRow& row) { flag = row.flag(0); }).found();
}

// Updates UserData without a WHERE clause, matching the getter, which does not select a user
// either.
bool LocalDBHelper::SetPrevDoubleRewards(bool flag) {
    return WriteRow("UPDATE UserData SET PrevDoubleRewards=?", {flag ? 1 : 0});
}

namespace {
struct InitialQuest {
    // actiontype does not identify a quest: 1 occurs in quests 1 and 5, and 11 in quests 2 and 15.
    // Use id to address a row.
    int id, questtype, actiontype, target;
    // These decide which date columns AddInitQuests fills. Quests 1 and 2 get date alone, quest 3
    // gets date and lastdate, and the rest get empty texts in both.
    bool dated, lastDated;
};
// Daily quests 1 and 2, the days-in-a-row quest 3, then the long-running ones.
const InitialQuest kInitialQuests[] = {
    {1, 1, 1, 5, true, false},    {2, 1, 11, 5, true, false},  {3, 2, 14, 3, true, true},
    {4, 2, 12, 50, false, false}, {5, 2, 1, 15, false, false}, {6, 2, 2, 15, false, false},
    {7, 2, 3, 15, false, false},  {8, 2, 4, 15, false, false}, {9, 2, 5, 15, false, false},
    {10, 2, 6, 15, false, false}, {11, 2, 7, 15, false, false}, {12, 2, 8, 15, false, false},
    {13, 2, 9, 15, false, false}, {14, 2, 10, 15, false, false}, {15, 2, 11, 15, false, false},
    {16, 2, 13, 15, false, false},
};
}  // namespace

// Creates the sixteen starting quests with progress 0 and iteration 1. The upgrade passes an empty
// date and then lets SaveAllQuests replace the rows with the player's own, so the seeding has to
// come first.
bool LocalDBHelper::AddInitQuests(const std::string& date) {
    std::vector<DBStatement> inserts;
    for (const InitialQuest& q : kInitialQuests)
        inserts.push_back({"INSERT INTO Quest (Id,questtype,actiontype,target,progress,date,lastdate,iteration) "
                           "VALUES (?,?,?,?,0,?,?,1)",
                           {q.id, q.questtype, q.actiontype, q.target, q.dated ? date : std::string(),
                            q.lastDated ? date : std::string()}});
    return UpdateDBDataAtOnce(inserts);
}

bool LocalDBHelper::GetAllQuests(std::map<int, _QuestData>& quests) {
    return Read("SELECT Id,questtype,actiontype,target,progress,date,lastdate,iteration FROM Quest ORDER BY Id", {},
                [&](const DBRow& row) {
                    _QuestData quest;
                    quest.Id = row.integer(0);
                    quest.questtype = row.integer(1);
                    quest.actiontype = row.integer(2);
                    quest.target = row.integer(3);
                    quest.progress = row.integer(4);
                    quest.date = row.text(5);
                    quest.lastdate = row.text(6);
                    quest.iteration = row.integer(7);
                    // Entries already in the map are overwritten if their Id is read again; others
                    // remain.
                    quests[quest.Id] = quest;
                })
        .completed();
}

// Writes complete rows, so fields the caller did not load would replace the stored ones. The row
// is chosen by the Id inside the quest, not by the map key.
bool LocalDBHelper::SaveAllQuests(const std::map<int, _QuestData>& quests) {
    std::vector<DBStatement> updates;
    for (const auto& entry : quests) {
        const _QuestData& q = entry.second;
        // A row the table lacks (a wiped file holds none) is inserted: a restored quest is never dropped.
        updates.push_back({"INSERT OR REPLACE INTO Quest (Id,questtype,actiontype,target,progress,date,lastdate,"
                           "iteration) VALUES (?,?,?,?,?,?,?,?)",
                           {q.Id, q.questtype, q.actiontype, q.target, q.progress, q.date, q.lastdate, q.iteration},
                           true});
    }
    return UpdateDBDataAtOnce(updates);
}

// Splits a comma-separated id list and builds one question mark per id, so the ids are bound as
// values and do not enter the SQL text. The lastdate column is left alone.
bool LocalDBHelper::ResetDailyQuests(const std::string& ids, const std::string& date) {
    // The date comes first because its question mark precedes the IN list.
    std::vector<DBValue> values{date};
    std::string placeholders;
    std::size_t start = 0;
    while (start <= ids.size()) {
        // For the last piece find returns npos, and min turns that into the end of the text.
        std::size_t comma = std::min(ids.find(',', start), ids.size());
        // Empty pieces are skipped: "1,,2" gives the ids 1 and 2 and the placeholders "?,?".
        if (comma > start) {
            values.emplace_back(ReadStoredNumber(ids.substr(start, comma - start)));
            placeholders += placeholders.empty() ? "?" : ",?";
        }
        // After the last piece this is one past the size, which ends the loop.
        start = comma + 1;
    }
    // A list without ids never reaches the UPDATE; the result is whatever UpdateDBData gives for
    // an empty list.
    if (placeholders.empty()) return UpdateDBData({});
    return Write("UPDATE Quest SET progress=0,date=? WHERE Id IN (" + placeholders + ")", values);
}

// Maps quest Id to its new progress. The number replaces the stored progress and is not added to
// it. An empty map returns false without touching the table.
bool LocalDBHelper::UpdateQuestProgess(const std::map<int, int>& progress) {
    if (progress.empty()) return false;
    std::vector<DBStatement> updates;
    for (const auto& entry : progress)
        updates.push_back({"UPDATE Quest SET progress=? WHERE Id=?", {entry.second, entry.first}});
    return UpdateDBDataAtOnce(updates);
}

// Starts the next round of a quest: progress goes back to 0 whatever q.progress says, and both
// date columns receive q.date, so q.lastdate is ignored.
bool LocalDBHelper::CommitNewQuestIteration(const _QuestData& q) {
    return Write("UPDATE Quest SET progress=0,target=?,iteration=?,date=?,lastdate=? WHERE Id=?",
                 {q.target, q.iteration, q.date, q.date, q.Id});
}

// Saves progress with two separate dates and leaves target and iteration as stored, in contrast to
// CommitNewQuestIteration.
bool LocalDBHelper::UpdateQuestDataWithDate(const _QuestData& q) {
    return Write("UPDATE Quest SET progress=?,date=?,lastdate=? WHERE Id=?", {q.progress, q.date, q.lastdate, q.Id});
}
