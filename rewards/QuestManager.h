#pragma once
// The sixteen quests: loaded at start-up (the initial rows on a first start), names and rewards rebuilt from
// action and iteration, the daily quests reset on a later day, and the days-in-a-row quest counted. Progress is
// committed later, from the command queue.
#include <map>
#include <string>
#include <vector>

#include "core/IBaseCommand.h"
#include "data/EconomyManager.h"
#include "server/IRequestCallBack.h"
#include "rewards/QuestData.h"

class EventLoginSuccess;

// What a quest counts.
enum _enumQuestActionType {
    QUEST_ACTION_GOOD_JOB = 1,
    QUEST_ACTION_CHAMPION = 10,
    QUEST_ACTION_BONUS_WORDS = 11,
    QUEST_ACTION_POINTS = 12,
    QUEST_ACTION_PUZZLES = 13,
    QUEST_ACTION_DAYS_IN_A_ROW = 14,
};

enum _enumQuestType { QUEST_TYPE_DAILY = 1, QUEST_TYPE_LONG = 2 };

class QuestManager : public IRequestCallBack {
public:
    static QuestManager* getInstance();
    // Drops the instance (test isolation).
    static void destroyInstance();

    void Initialize();
    // Copies the daily and the long-running quests of the map into their own maps.
    void ReadQuests(std::map<int, _QuestData>& quests);
    // Today's date as "%d-%d-%d" (day, month, year).
    std::string GetCurrentQuestDate();
    static bool GetQuestDateFromText(const std::string& text, int& day, int& month, int& year);
    void GenerateQuestData(std::map<int, _QuestData>& quests);
    static std::string GetQuestName(const _QuestData& quest);
    static std::vector<_QuestReward> GetQuestRewards(const _QuestData& quest);
    void ProcessDailyQuests();
    void IncrementQuestXDaysTarget();
    // Adds the amount to every daily and long-running quest counting the action; the commit is queued.
    void IncrementTarget(_enumQuestActionType action, int amount);
    // Stores changed progress and announces quests that reached their target exactly.
    void ProcessQuestTargets();
    // Credits the quest's rewards and starts its next iteration; progress is not checked (the quests page
    // offers the claim only at the target).
    void ProcessQuestRewardsClaim(int id);
    // Credits one reward; its text ("3 Coins", "1 Hint"), or "" when nothing was credited.
    std::string GrantQuestReward(_enumEconomyType type, int amount);
    // The next iteration of a claimed quest: new target, progress 0, rewards rebuilt.
    void ProcessQuestIteration(_QuestData& quest);
    // Copies the quest into `out`; id 0 or an absent id leaves `out` untouched.
    void GetQuest(int id, _QuestData& out);
    // Whether a reward waits to be claimed (a daily or long-running quest at or past its target).
    bool ShowQuestNew();
    bool IsRewardClaimPresent();
    // Replaces every quest by a restored set, then runs the start-up steps that follow a load.
    void ReadQuestsFromServerData(std::map<int, _QuestData>& quests);
    void SendQuestsDataToServer() {}
    void Callback(BaseNetworkOp*, const void*) override {}
    // Not registered for the event: a login changes no quest (a restore hands its quests to
    // ReadQuestsFromServerData).
    void OnLoginSuccess(EventLoginSuccess*) {}

    std::map<int, _QuestData>& GetAllQuests() { return _allQuests; }
    const std::map<int, _QuestData>& GetDailyQuests() const { return _dailyQuests; }
    const std::map<int, _QuestData>& GetLongQuests() const { return _longQuests; }

private:
    QuestManager() = default;
    static QuestManager* ptrInstance;

    std::map<int, _QuestData> _allQuests;
    std::map<int, _QuestData> _dailyQuests;
    std::map<int, _QuestData> _longQuests;
};

// Commits quest progress on the command queue.
class ProcessQuestsCommand : public IBaseCommand {
public:
    bool Execute() override;
};
