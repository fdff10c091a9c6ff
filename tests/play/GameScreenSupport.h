#pragma once
// A loaded headless game (fixture store, generated assets, every view created) with the game screen entered by
// its events, stand-ins for the screens it leaves to, balances set as a test needs them, taps on the screen's
// buttons and swipes of whole words across the letter circle.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/Events.h"
#include "core/GameManager.h"
#include "core/GlobalSettingManager.h"
#include "core/ViewManager.h"
#include "data/DBRecords.h"
#include "data/EconomyManager.h"
#include "data/LocalDBManager.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "play/GameController.h"
#include "play/GameGrid.h"
#include "play/GameModel.h"
#include "play/GameView.h"
#include "play/TileRack.h"
#include "play/WordMeaningBucket.h"
#include "rewards/QuestManager.h"
#include "tests/core/ManagerTestSupport.h"
#include "tests/core/uikit/UikitTestSupport.h"

namespace screentest {

class GameScreenTest : public uikittest::LoadedGameTest {
protected:
    explicit GameScreenTest(engine::Size frame = engine::Size(1080, 1920)) : LoadedGameTest(frame) {}

    void SetUp() override {
        WordMeaningBucket::destroyInstance();
        LoadedGameTest::SetUp();
        if (HasFatalFailure()) return;
        ViewManager* views = ViewManager::GetInstance();
        // The screens the game screen leaves to, where the game does not have them yet.
        for (auto [type, name] : {std::pair<_viewtypes, const char*>{VIEW_LAUNCH, "menu"},
                                  {VIEW_LEVEL, "map"},
                                  {VIEW_LEVEL_SUBLEVEL_COMPLETED, "result"}})
            if (!views->GetView(type)) views->RegisterView(type, gametest::makeRecordingView(name, journal));
        ASSERT_NE(game(), nullptr);
    }
    void TearDown() override {
        LoadedGameTest::TearDown();
        WordMeaningBucket::destroyInstance();
    }

    // Popup stand-ins for the types the game has no view for yet.
    void standInPopups(std::initializer_list<_viewtypes> types) {
        ViewManager* views = ViewManager::GetInstance();
        for (_viewtypes type : types) {
            if (views->GetView(type)) continue;
            auto* popup = new gametest::ProbePopup();
            ASSERT_TRUE(popup->init());
            views->RegisterView(type, popup);
        }
    }

    GameView* game() const { return static_cast<GameView*>(ViewManager::GetInstance()->GetView(VIEW_GAME)); }
    GameModel* model() const { return game()->getModel(); }
    TileRack* board() const { return game()->getTileRack(); }
    GameGrid* circle() const { return game()->getGameGrid(); }
    _viewtypes current() const { return ViewManager::GetInstance()->GetCurrentViewType(); }

    void enterLevel(int sublevel, int childlevel) {
        EventSublevelChanged event(sublevel, childlevel);
        EventManager::FireEvent(event);
        driver().step();
    }
    void enterDaily() {
        EventGameModeDailyPuzzle event;
        EventManager::FireEvent(event);
        driver().step();
    }

    // Writes the balances and reloads the economy's cache from them.
    void setBalances(int coins, int hints, int arrows, int bombs, int rockets) {
        LocalDBManager* store = LocalDBManager::getInstance();
        ASSERT_TRUE(store->setUserCoins(coins));
        ASSERT_TRUE(store->setUserHints(hints));
        ASSERT_TRUE(store->setUserArrows(arrows));
        ASSERT_TRUE(store->setUserBombs(bombs));
        ASSERT_TRUE(store->setUserRockets(rockets));
        ASSERT_TRUE(EconomyManager::getInstance()->LoadData());
    }
    _UserDetails balances() const {
        _UserDetails details;
        EXPECT_TRUE(LocalDBManager::getInstance()->getUserDetails(details));
        return details;
    }

    // A button of the top bar or one of the columns.
    engine::Node* button(int tag) const {
        for (int menu : {GameView::kTagTopBar, GameView::kTagLeftColumn, GameView::kTagRightColumn})
            if (engine::Node* holder = game()->getChildByTag(menu))
                if (engine::Node* item = holder->getChildByTag(tag)) return item;
        return nullptr;
    }
    // Taps the button and waits out its bounce, after which its callback has run.
    bool tapButton(int tag) {
        engine::Node* item = button(tag);
        if (!item || !driver().tapNode(item)) return false;
        driver().advance(0.25);
        return true;
    }

    // The circle's tiles spelling the word, each tile once (fewer when its letters cannot spell it).
    std::vector<engine::Sprite*> tilesSpelling(const std::string& word) const {
        const std::string& letters = circle()->getPuzzle().word;
        std::vector<bool> used(letters.size(), false);
        std::vector<engine::Sprite*> tiles;
        for (char letter : word)
            for (std::size_t i = 0; i < letters.size(); ++i) {
                if (used[i] || letters[i] != letter) continue;
                used[i] = true;
                if (engine::Sprite* tile = circle()->getTileForLetterIndex(static_cast<int32_t>(i)))
                    tiles.push_back(tile);
                break;
            }
        return tiles;
    }

    // Swipes the word across the circle's tiles; false when the circle's letters cannot spell it.
    bool swipeWord(const std::string& word) {
        const std::vector<engine::Sprite*> tiles = tilesSpelling(word);
        if (tiles.size() != word.size()) return false;
        std::vector<engine::Vec2> points;
        for (engine::Sprite* tile : tiles) {
            const engine::Size size = tile->getContentSize();
            points.push_back(tile->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
        }
        driver().swipe(points);
        driver().step();
        return true;
    }
    const std::vector<std::string>& words() const { return model()->getGameData().words; }

    // Progress of the daily and long-running quests, summed by what they count.
    static std::map<int, int> questProgress() {
        std::map<int, int> progress;
        QuestManager* quests = QuestManager::getInstance();
        for (const auto* list : {&quests->GetDailyQuests(), &quests->GetLongQuests()})
            for (const auto& entry : *list) progress[entry.second.actiontype] += entry.second.progress;
        return progress;
    }
    static std::map<int, int> questCounts() {
        std::map<int, int> counts;
        QuestManager* quests = QuestManager::getInstance();
        for (const auto* list : {&quests->GetDailyQuests(), &quests->GetLongQuests()})
            for (const auto& entry : *list) ++counts[entry.second.actiontype];
        return counts;
    }

    // A statement on the player's file through a connection of the test's own.
    void execOnStore(const std::string& sql) { execOnPlayerFile(sql); }

    gametest::Journal journal;
};

}  // namespace screentest
