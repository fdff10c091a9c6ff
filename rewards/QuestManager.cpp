/*
 * Keeps the quests in memory, counts progress on them, and hands out rewards, writing changes
 * through LocalDBManager. _allQuests is the set that the quests page and claims read; _dailyQuests
 * and _longQuests hold separate copies by type, so a change has to reach both sides. Counting
 * marks a copy as changed and queues a ProcessQuestsCommand, which later calls ProcessQuestTargets
 * to store the progress and show the toast. A claim credits the rewards and then turns the same
 * quest into its next, differently sized iteration. Initialize or ReadQuestsFromServerData must
 * fill the maps before the other calls have quests to work on.
 */
#include "rewards/QuestManager.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

#include "core/GlobalSettingManager.h"
#include "core/LanguageManager.h"
#include "core/ProcessingManager.h"
#include "data/EventEconomyChanged.h"
#include "services/FirebaseEventsManager.h"
#include "data/EconomyManager.h"
#include "data/LocalDBManager.h"
#include "data/StoredNumber.h"

namespace {

// The id of a quest row, not a number of days. IncrementQuestXDaysTarget looks the quest up by it
// and also checks its action.
constexpr int kDaysInARowQuest = 3;

void todayNumbers(int& day, int& month, int& year) {
    GlobalSettingManager::getInstance()->GetCurrentDate(day, month, year);
}

// Drops zero amounts, so that no empty reward reaches the quests page or a claim.
void addReward(std::vector<_QuestReward>& rewards, _enumEconomyType type, int amount) {
    if (amount != 0) rewards.push_back({type, amount});
}

}  // namespace

QuestManager* QuestManager::ptrInstance = nullptr;

// Created on first use. After destroyInstance the next call builds an empty manager, which has to
// be initialized again.
QuestManager* QuestManager::getInstance() {
    if (!ptrInstance) ptrInstance = new QuestManager();
    return ptrInstance;
}

void QuestManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

void QuestManager::Initialize() {
    LocalDBManager* store = LocalDBManager::getInstance();
    bool read = store->getAllQuests(_allQuests);
    // An empty map means a first start: the initial rows are stored with today's date and read
    // back, so memory starts from what the database holds.
    if (_allQuests.empty()) {
        store->addInitQuests(GetCurrentQuestDate());
        if (store->getAllQuests(_allQuests) && !_allQuests.empty()) ReadQuests(_allQuests);
    } else if (read) {
        ReadQuests(_allQuests);
    }
    // The order matters: ReadQuests has filled the split maps that ProcessDailyQuests walks. Names
    // and rewards are built on _allQuests, and the streak step afterwards copies its quest, name
    // and rewards included, into _longQuests.
    GenerateQuestData(_allQuests);
    ProcessDailyQuests();
    IncrementQuestXDaysTarget();
}

void QuestManager::ReadQuestsFromServerData(std::map<int, _QuestData>& quests) {
    // ReadQuests adds and overwrites but does not remove, so without the clearing, quests absent
    // from the new set would live on in the split maps.
    _allQuests.clear();
    _dailyQuests.clear();
    _longQuests.clear();
    _allQuests = quests;
    ReadQuests(_allQuests);
    GenerateQuestData(_allQuests);
    ProcessDailyQuests();
    IncrementQuestXDaysTarget();
}

void QuestManager::ReadQuests(std::map<int, _QuestData>& quests) {
    // The entries are copied by value; later changes to one map do not show in another. A quest of
    // neither type stays in the given map alone.
    for (const auto& entry : quests) {
        if (entry.second.questtype == QUEST_TYPE_DAILY)
            _dailyQuests[entry.first] = entry.second;
        else if (entry.second.questtype == QUEST_TYPE_LONG)
            _longQuests[entry.first] = entry.second;
    }
}

std::string QuestManager::GetCurrentQuestDate() {
    int day = 0, month = 0, year = 0;
    todayNumbers(day, month, year);
    char text[40];
    // Numbers are not padded, so the fifth of March starts with "5-3-". The text is stored and
    // compared as it is, so a new format would make a stored day differ from the same day today.
    std::snprintf(text, sizeof text, "%d-%d-%d", day, month, year);
    return text;
}

// Splits at the first two hyphens; whatever follows the second one counts as the year. A missing
// hyphen or an empty piece gives false and leaves the three outputs untouched.
bool QuestManager::GetQuestDateFromText(const std::string& text, int& day, int& month, int& year) {
    size_t first = text.find('-');
    if (first == std::string::npos) return false;
    size_t second = text.find('-', first + 1);
    if (second == std::string::npos) return false;
    std::string pieces[3] = {text.substr(0, first), text.substr(first + 1, second - first - 1),
                             text.substr(second + 1)};
    for (const std::string& piece : pieces)
        if (piece.empty()) return false;
    day = ReadStoredNumber(pieces[0]);
    month = ReadStoredNumber(pieces[1]);
    year = ReadStoredNumber(pieces[2]);
    return true;
}

void QuestManager::GenerateQuestData(std::map<int, _QuestData>& quests) {
    for (auto& entry : quests) {
        entry.second.name = GetQuestName(entry.second);
        entry.second.rewards = GetQuestRewards(entry.second);
    }
}

std::string QuestManager::GetQuestName(const _QuestData& quest) {
    // Indexed by actiontype - 1, so the order must follow the action codes: code 10 reads entry 9,
    // the Champion text. An entry takes exactly one number, the target.
    static const char* const kNames[] = {
        "Collect %d Good Job rating in puzzles",
        "Collect %d Wonderful rating in puzzles",
        "Collect %d Fantastic rating in puzzles",
        "Collect %d Marvelous rating in puzzles",
        "Collect %d Splendid rating in puzzles",
        "Collect %d Fabulous rating in puzzles",
        "Collect %d Spectacular rating in puzzles",
        "Collect %d Brilliant rating in puzzles",
        "Collect %d Terrific rating in puzzles",
        "Collect %d Champion rating in puzzles",
        "Collect %d Bonus words in puzzles",
        "Collect %d Wisdom points in puzzles",
        "Complete %d puzzle levels",
        "Play Lexavine %d days consecutively",
    };
    // Keeps the index inside the table; an unknown action gets an empty name.
    if (quest.actiontype < QUEST_ACTION_GOOD_JOB || quest.actiontype > QUEST_ACTION_DAYS_IN_A_ROW) return "";
    char name[96];
    std::snprintf(name, sizeof name, kNames[quest.actiontype - 1], quest.target);
    return name;
}

std::vector<_QuestReward> QuestManager::GetQuestRewards(const _QuestData& quest) {
    // The coins follow the last digit of the iteration, the items grow every fifty. At iteration
    // 57, r is 7 and items is 2, so a long Good Job quest pays 10 * 7 + 10 = 80 coins and 2 hints.
    const int i = quest.iteration;
    const int r = i % 10;
    const int items = i / 50 + 1;
    const bool daily = quest.questtype == QUEST_TYPE_DAILY;
    std::vector<_QuestReward> rewards;
    // Daily quests pay a few coins, and an item only from their fiftieth iteration on.
    auto dailyReward = [&](_enumEconomyType item) {
        // The first of ten iterations pays 5 rather than 0. A daily quest at iteration 57 pays 35
        // coins and 57 / 50 = 1 item.
        addReward(rewards, ECONOMY_COINS, r == 0 ? 5 : 5 * r);
        if (i >= 50) addReward(rewards, item, i / 50);
    };
    auto longReward = [&](int base, _enumEconomyType item, int amount) {
        addReward(rewards, ECONOMY_COINS, 10 * r + base);
        addReward(rewards, item, amount);
    };
    // Codes 1 and 11 alone distinguish daily from long quests; the others pay by the long formula
    // whatever their type.
    switch (quest.actiontype) {
        case 1:
            if (daily)
                dailyReward(ECONOMY_HINT);
            else
                longReward(10, ECONOMY_HINT, items);
            break;
        case 2:
        case 3:
            longReward(20, ECONOMY_HINT, items);
            break;
        case 4:
        case 5:
            longReward(20, ECONOMY_ARROW, items);
            break;
        case 6:
            longReward(30, ECONOMY_ARROW, items);
            break;
        case 7:
            longReward(40, ECONOMY_BOMB, items);
            break;
        case 8:
            longReward(50, ECONOMY_BOMB, items);
            break;
        case 9:
            longReward(60, ECONOMY_BOMB, items);
            break;
        case 10:
            longReward(70, ECONOMY_ROCKET, items);
            break;
        case 11:
            if (daily)
                dailyReward(ECONOMY_ROCKET);
            else
                longReward(50, ECONOMY_ROCKET, items);
            break;
        case 12:
            longReward(40, ECONOMY_ROCKET, items);
            break;
        case 13:
            // Two kinds of item besides the coins, growing every twenty iterations: iteration 45
            // pays 190 coins, 3 rockets and 3 bombs.
            longReward(140, ECONOMY_ROCKET, i / 20 + 1);
            addReward(rewards, ECONOMY_BOMB, i / 20 + 1);
            break;
        case 14:
            // Items grow every ten iterations here: iteration 12 pays 270 coins, 2 rockets and 2
            // bombs.
            longReward(250, ECONOMY_ROCKET, i / 10 + 1);
            addReward(rewards, ECONOMY_BOMB, i / 10 + 1);
            break;
        default:
            break;
    }
    return rewards;
}

// Resets the daily quests as one group. The first readable date among them stands for the whole
// group, since a reset gives them the same date.
void QuestManager::ProcessDailyQuests() {
    int day = 0, month = 0, year = 0;
    bool found = false;
    for (const auto& entry : _dailyQuests)
        if ((found = GetQuestDateFromText(entry.second.date, day, month, year))) break;
    // Nothing is reset on the same day, when the stored date lies ahead of today, or when no date
    // can be read.
    if (!found || GlobalSettingManager::getInstance()->GetDaysPastDate(day, month, year) < 1) return;
    std::string today = GetCurrentQuestDate();
    int todayDay = 0, todayMonth = 0, todayYear = 0;
    todayNumbers(todayDay, todayMonth, todayYear);
    std::string ids;
    for (auto& entry : _dailyQuests) {
        _QuestData& quest = entry.second;
        quest.progress = 0;
        quest.date = today;
        quest.day = todayDay;
        quest.month = todayMonth;
        quest.year = todayYear;
        // The same reset on the copy in _allQuests; otherwise the quests page would go on showing
        // yesterday's progress.
        _QuestData& all = _allQuests[entry.first];
        all.progress = 0;
        all.date = today;
        all.day = todayDay;
        all.month = todayMonth;
        all.year = todayYear;
        // Builds a comma-separated id list such as "1,2", so that one database call resets the
        // group.
        if (!ids.empty()) ids += ",";
        ids += std::to_string(entry.first);
    }
    LocalDBManager::getInstance()->resetDailyQuests(ids, today);
}

// Counts consecutive days of play in the quest's progress; the target is not touched. It acts at
// most once a day, because lastdate is set to today whenever a day is counted or the streak
// restarts.
void QuestManager::IncrementQuestXDaysTarget() {
    auto found = _allQuests.find(kDaysInARowQuest);
    if (found == _allQuests.end() || found->second.actiontype != QUEST_ACTION_DAYS_IN_A_ROW) return;
    _QuestData& quest = found->second;
    std::string today = GetCurrentQuestDate();
    if (quest.lastdate == today) return;
    int day = 0, month = 0, year = 0;
    bool readable = GetQuestDateFromText(quest.lastdate, day, month, year);
    int todayDay = 0, todayMonth = 0, todayYear = 0;
    todayNumbers(todayDay, todayMonth, todayYear);
    // Compares the numbers as well, for a stored day that is today but written differently.
    if (day == todayDay && month == todayMonth && year == todayYear) return;
    // An unreadable last day is long ago: the streak starts again.
    int days = readable ? GlobalSettingManager::getInstance()->GetDaysPastDate(day, month, year) : INT_MAX;
    // A last day that is not in the past, for instance after the clock was set back, neither
    // extends nor breaks the streak.
    if (days <= 0) return;
    // Exactly one day later continues the streak. The changed flag lets ProcessQuestTargets
    // announce the quest when this day brings it to the target.
    if (days == 1) {
        quest.progress += 1;
        quest.changed = true;
        quest.lastdate = today;
    } else {
        // After a longer gap the count restarts at 0, and with the flag cleared the queued command
        // passes over the quest. The reset itself is stored by the database call below.
        quest.progress = 0;
        quest.changed = false;
        quest.date = today;
        quest.lastdate = today;
    }
    // This method works on the _allQuests entry, while ProcessQuestTargets reads the split maps,
    // so the copy has to be made before the command runs.
    _longQuests[kDaysInARowQuest] = quest;
    LocalDBManager::getInstance()->updateQuestDataWithDate(quest);
    ProcessingManager::getInstance()->AddCommand(new ProcessQuestsCommand());
}

void QuestManager::IncrementTarget(_enumQuestActionType action, int amount) {
    for (std::map<int, _QuestData>* quests : {&_dailyQuests, &_longQuests}) {
        for (auto& entry : *quests) {
            _QuestData& quest = entry.second;
            if (quest.actiontype != action) continue;
            quest.progress += amount;
            quest.changed = true;
            // Progress alone is mirrored. The changed flag belongs to the split copies, the ones
            // ProcessQuestTargets checks.
            _allQuests[entry.first].progress = quest.progress;
        }
    }
    // Queued even when no quest matched; the command then finds nothing changed and writes
    // nothing.
    ProcessingManager::getInstance()->AddCommand(new ProcessQuestsCommand());
}

void QuestManager::ProcessQuestTargets() {
    bool completed = false;
    std::map<int, int> progress;
    for (std::map<int, _QuestData>* quests : {&_dailyQuests, &_longQuests}) {
        for (auto& entry : *quests) {
            _QuestData& quest = entry.second;
            if (!quest.changed) continue;
            // Equality rather than "at least" keeps the toast from coming back when progress grows
            // past the target.
            if (quest.progress == quest.target) completed = true;
            progress[entry.first] = quest.progress;
            quest.changed = false;
        }
    }
    // One toast, however many quests were completed in this pass.
    if (completed) {
        LanguageManager* texts = LanguageManager::getInstance();
        GlobalSettingManager::getInstance()->ShowToastMessage(texts->getLangString("quest_reward"),
                                                              texts->getLangString("quest_reward_detail"));
    }
    if (!progress.empty()) LocalDBManager::getInstance()->updateQuestProgess(progress);
}

bool ProcessQuestsCommand::Execute() {
    QuestManager::getInstance()->ProcessQuestTargets();
    return true;
}

std::string QuestManager::GrantQuestReward(_enumEconomyType type, int amount) {
    struct Kind {
        _enumEconomyType type;
        bool (EconomyManager::*increment)(int, bool);
        const char *one, *many, *event, *param;
    };
    // Ties an economy type to the method that credits it, its texts and its event. A type without
    // a row here credits nothing and yields an empty text.
    static const Kind kKinds[] = {
        {ECONOMY_HINT, &EconomyManager::IncrementHints, " Hint", " Hints", "event_quest_reward_hints", "Hints"},
        {ECONOMY_ARROW, &EconomyManager::IncrementArrows, " Arrow", " Arrows", "event_quest_reward_arrows", "Arrows"},
        {ECONOMY_BOMB, &EconomyManager::IncrementBombs, " Bomb", " Bombs", "event_quest_reward_bombs", "Bombs"},
        {ECONOMY_ROCKET, &EconomyManager::IncrementRockets, " Rocket", " Rockets", "event_quest_reward_rockets",
         "Rockets"},
        {ECONOMY_COINS, &EconomyManager::IncrementCoins, " Coin", " Coins", "event_quest_reward_coins", "Coins"},
    };
    for (const Kind& kind : kKinds) {
        if (kind.type != type) continue;
        // A failed credit returns before the event, so analytics and the message count the same
        // rewards.
        if (!(EconomyManager::getInstance()->*kind.increment)(amount, true)) return "";
        FirebaseEventsManager::LogEventOneParam(kind.event, kind.param, amount);
        return std::to_string(amount) + (amount < 2 ? kind.one : kind.many);
    }
    return "";
}

void QuestManager::ProcessQuestRewardsClaim(int id) {
    auto found = _allQuests.find(id);
    if (found == _allQuests.end()) return;
    _QuestData& quest = found->second;
    // Only what was credited is announced.
    std::string message;
    for (const _QuestReward& reward : quest.rewards) {
        std::string piece = GrantQuestReward(static_cast<_enumEconomyType>(reward.type), reward.amount);
        if (piece.empty()) continue;
        if (!message.empty()) message += ",";
        // Pieces are joined by bare commas: "80 Coins,2 Hints have been credited".
        message += piece;
    }
    if (!message.empty()) {
        message += " have been credited";
        const std::string title = "Quest Rewards!";
        EventEconomyChanged event(ECONOMY_CHANGED_QUEST_REWARDS, title, message);
        // QuestView listens for this event and reads the coin balance again, so it is fired after
        // the credits.
        EventManager::FireEvent(event);
        GlobalSettingManager::getInstance()->ShowToastMessage(title, message);
    }
    // Comes after the loop because it clears and rebuilds the rewards the loop walks. It runs even
    // if nothing was credited.
    ProcessQuestIteration(quest);
}

void QuestManager::ProcessQuestIteration(_QuestData& quest) {
    const int i = quest.iteration + 1;
    // Scales the target in a cycle of six: iterations 1 to 5 give 1 to 5, iteration 6 gives 1, and
    // 7 gives 1 again. A long Good Job quest thus asks for 75 at iteration 5 and 15 at iteration
    // 6.
    const int m = i % 6 == 0 ? 1 : i % 6;
    const bool daily = quest.questtype == QUEST_TYPE_DAILY;
    auto setDateToday = [&](bool withLast) {
        quest.date = GetCurrentQuestDate();
        todayNumbers(quest.day, quest.month, quest.year);
        if (withLast) quest.lastdate = quest.date;
    };
    switch (quest.actiontype) {
        case QUEST_ACTION_GOOD_JOB:
        case QUEST_ACTION_BONUS_WORDS:
            if (daily) {
                quest.target = 10 * m;
                setDateToday(false);
            } else {
                quest.target = 15 * m;
            }
            break;
        case QUEST_ACTION_POINTS:
            quest.target = 50 * m;
            break;
        case QUEST_ACTION_DAYS_IN_A_ROW:
            // Gives odd day counts: 3 at iteration 1, 5 at iteration 2, up to 11 at iteration 5.
            quest.target = 2 * m + 1;
            // Setting lastdate too keeps today from being counted in the new streak; the first day
            // counted is tomorrow.
            setDateToday(true);
            break;
        default:
            // The remaining rating quests and the puzzle quest share one rule; an unknown action
            // keeps its old target.
            if ((quest.actiontype >= 2 && quest.actiontype <= 10) || quest.actiontype == QUEST_ACTION_PUZZLES)
                quest.target = 15 * m;
            break;
    }
    quest.progress = 0;
    quest.iteration = i;
    quest.changed = false;
    quest.rewards.clear();
    if (!LocalDBManager::getInstance()->commitNewQuestIteration(quest)) return;
    // Both are computed from the new target and iteration, so they have to follow the assignments
    // above.
    quest.name = GetQuestName(quest);
    quest.rewards = GetQuestRewards(quest);
    // The reference may point into one of the maps written below; the copy keeps the source apart
    // from the entries being assigned.
    const _QuestData copy = quest;
    _allQuests[copy.Id] = copy;
    for (std::map<int, _QuestData>* quests : {&_dailyQuests, &_longQuests})
        if (quests->count(copy.Id)) (*quests)[copy.Id] = copy;
}

void QuestManager::GetQuest(int id, _QuestData& out) {
    if (id == 0) return;
    auto found = _allQuests.find(id);
    if (found != _allQuests.end()) out = found->second;
}

bool QuestManager::ShowQuestNew() {
    for (const std::map<int, _QuestData>* quests : {&_dailyQuests, &_longQuests})
        for (const auto& entry : *quests)
            if (entry.second.progress >= entry.second.target) return true;
    return false;
}

bool QuestManager::IsRewardClaimPresent() { return ShowQuestNew(); }
