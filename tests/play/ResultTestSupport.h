#pragma once
// Puzzle ends on the headless game: the position stored as an earlier run would leave it, the end of a puzzle
// as the game controller hands it over (points added, bonus words counted, the advance, then the result
// screen), stand-ins for the screens the result screen leads to, and recorders of the events it fires.

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "core/BasePopupView.h"
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameManager.h"
#include "core/GlobalSettingManager.h"
#include "core/ViewManager.h"
#include "data/EconomyManager.h"
#include "data/LocalDBManager.h"
#include "play/GameLevelSubCompletedController.h"
#include "play/GameLevelSubCompletedModel.h"
#include "play/GameLevelSubCompletedView.h"
#include "play/LevelManager.h"
#include "rewards/QuestManager.h"
#include "services/AdManager.h"
#include "tests/core/ManagerTestSupport.h"

namespace resulttest {

// Keeps a copy of every firing of one event class while alive.
template <class E>
class EventLog {
public:
    EventLog() { EventManager::RegisterForEvent(this, &EventLog::onEvent); }
    ~EventLog() { EventManager::UnRegisterForEvent(this, &EventLog::onEvent); }
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;
    void onEvent(E* event) { events.push_back(*event); }
    std::size_t size() const { return events.size(); }
    std::vector<E> events;
};

// The fixture's level tree: levels 1-3 of two sublevels each; childlevels 1-4, 5-8, 9-16, 17-20, 21-24, 25-28;
// reward coins 20, 0, 20, 20, 20, 0.
inline constexpr int kFixtureReward = 20;

class ResultTest : public gametest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        start(gametest::kNoon);
        views = ViewManager::GetInstance();
        // Stand-ins for the screens that are not part of the game yet, so that the routes can be seen.
        for (_viewtypes type : {VIEW_LAUNCH, VIEW_LEVEL, VIEW_BADGE, VIEW_SUBLEVEL}) {
            BaseView* view = gametest::makeRecordingView(standInName(type), journal);
            ASSERT_NE(view, nullptr);
            views->RegisterView(type, view);
        }
        result = static_cast<GameLevelSubCompletedView*>(views->GetView(VIEW_LEVEL_SUBLEVEL_COMPLETED));
        ASSERT_NE(result, nullptr);
        GlobalSettingManager::getInstance()->SetAdsEnabled(true);
    }

    static const char* standInName(_viewtypes type) {
        switch (type) {
            case VIEW_LAUNCH: return "main menu";
            case VIEW_LEVEL: return "level map";
            case VIEW_BADGE: return "badges";
            case VIEW_SUBLEVEL: return "sublevel page";
            default: return "?";
        }
    }

    // The stored position, and the progression started from it as a login does.
    void placeAt(int level, int sublevel, int childlevel) {
        ASSERT_TRUE(LocalDBManager::getInstance()->setCurrentLevelSublevel(level, sublevel, childlevel));
        LevelManager::getInstance()->Initialize();
    }
    void storedPosition(int& level, int& sublevel, int& childlevel) {
        ASSERT_TRUE(LocalDBManager::getInstance()->getCurrentLevelSublevel(level, sublevel, childlevel));
    }
    // The stored position and the progression's current ids are both the given place.
    void expectPosition(int level, int sublevel, int childlevel) {
        int storedLevel = 0, storedSublevel = 0, storedChildlevel = 0;
        storedPosition(storedLevel, storedSublevel, storedChildlevel);
        EXPECT_EQ(storedLevel, level);
        EXPECT_EQ(storedSublevel, sublevel);
        EXPECT_EQ(storedChildlevel, childlevel);
        LevelManager* levels = LevelManager::getInstance();
        EXPECT_EQ(levels->GetCurrentLevel(), level);
        EXPECT_EQ(levels->GetCurrentSublevel(), sublevel);
        EXPECT_EQ(levels->GetCurrentChildlevel(), childlevel);
    }
    int points() {
        int value = 0;
        EXPECT_TRUE(EconomyManager::getInstance()->GetPoints(value));
        return value;
    }
    // The player's points before the puzzle.
    void setPoints(int value) { ASSERT_TRUE(EconomyManager::getInstance()->IncrementPoints(value - points(), true)); }

    // What the game controller does at the end of a level puzzle: the points go to the player, the bonus words
    // of the puzzle are counted, the progression advances, then the result screen is shown.
    void solve(int childlevel, int won, int stars, int bonusWords = 0) {
        GameManager::getInstance()->SetGameMode(GAMEMODE_LEVEL);
        GlobalSettingManager::getInstance()->SetCurrGameBonusWords(bonusWords);
        ASSERT_TRUE(EconomyManager::getInstance()->IncrementPoints(won, true));
        LevelManager::getInstance()->MoveNextSubLevel(childlevel, won, stars);
        ASSERT_TRUE(views->switchView(VIEW_LEVEL_SUBLEVEL_COMPLETED));
    }
    void solveDaily(bool alreadySolved, int won, int stars, int bonusWords = 0) {
        GameManager::getInstance()->SetGameMode(GAMEMODE_DAILY_PUZZLE);
        GlobalSettingManager::getInstance()->SetCurrGameBonusWords(bonusWords);
        if (!alreadySolved) {
            ASSERT_TRUE(EconomyManager::getInstance()->IncrementPoints(won, true));
        }
        LevelManager::getInstance()->MoveToLaunchMenu(alreadySolved, won, stars);
        ASSERT_TRUE(views->switchView(VIEW_LEVEL_SUBLEVEL_COMPLETED));
    }

    // Gives the sublevel another reward, written behind the store's back as the content tool would.
    void setRewardCoins(int sublevel, int coins) {
        execOnPlayerFile("UPDATE Sublevel SET RewardCoins = ? WHERE Sublevelid = ?", {coins, sublevel});
        int stored = 0;
        ASSERT_TRUE(LocalDBManager::getInstance()->getRewardCoinsForSublevel(sublevel, stored));
        ASSERT_EQ(stored, coins);
    }

    void readyInterstitials(int count) {
        for (int i = 0; i < count; ++i) AdManager::getInstance()->AddAdUnit(AD_UNIT_ADMOB, AD_TYPE_INTERSTITIAL);
    }
    std::size_t readyInterstitialCount() { return AdManager::getInstance()->GetQueuedAdCount(AD_TYPE_INTERSTITIAL); }

    // Progress of the quests counting the action, by quest id.
    std::map<int, int> questProgress(_enumQuestActionType action) {
        std::map<int, int> progress;
        for (const auto& entry : QuestManager::getInstance()->GetAllQuests())
            if (entry.second.actiontype == action) progress[entry.first] = entry.second.progress;
        return progress;
    }
    static std::map<int, int> plus(std::map<int, int> progress, int amount) {
        for (auto& entry : progress) entry.second += amount;
        return progress;
    }

    std::string text(engine::Node* node) { return driver().textOf(node); }
    _viewtypes current() { return views->GetCurrentViewType(); }

    ViewManager* views = nullptr;
    GameLevelSubCompletedView* result = nullptr;
    gametest::Journal journal;
};

}  // namespace resulttest
