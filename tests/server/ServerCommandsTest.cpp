// The stored server commands are queued once per run and run from the command queue.
#include <gtest/gtest.h>

#include "core/GlobalSettingManager.h"
#include "data/EventEconomyChanged.h"
#include "data/LocalDBManager.h"
#include "server/ServerCommands.h"
#include "tests/core/ManagerTestSupport.h"

namespace {

using gametest::kNoon;

struct EconomyProbe {
    EconomyProbe() { EventManager::RegisterForEvent(this, &EconomyProbe::onChanged); }
    ~EconomyProbe() { EventManager::UnRegisterForEvent(this, &EconomyProbe::onChanged); }
    void onChanged(EventEconomyChanged* event) { events.push_back(*event); }
    std::vector<EventEconomyChanged> events;
};

class ServerCommandsTest : public gametest::ManagerTest {
protected:
    size_t pendingUser() {
        std::map<int, _UserGlobalCommand> pending;
        LocalDBManager::getInstance()->getUserCommandFromDB(pending);
        return pending.size();
    }
    size_t pendingGlobal() {
        std::map<int, _UserGlobalCommand> pending;
        LocalDBManager::getInstance()->getGlobalCommandFromDB(pending);
        return pending.size();
    }
};

TEST_F(ServerCommandsTest, CoinCreditIsAnnouncedAndEveryCommandRunsOnce) {
    start(kNoon);
    addUserCommand(11, 4, 50);
    addUserCommand(12, 7, 9);
    UserCommandsManager* manager = UserCommandsManager::getInstance();
    manager->Initialize();
    manager->Initialize();  // twice before the queue ran: still once each
    EXPECT_EQ(manager->GetQueuedCommands().size(), 2u);
    EXPECT_EQ(manager->GetQueuedCommands().at(11).status, 1);
    EconomyProbe probe;
    int before = coins();
    runQueue();
    EXPECT_EQ(coins(), before + 50);
    ASSERT_EQ(probe.events.size(), 1u);
    EXPECT_EQ(probe.events[0].reason, ECONOMY_CHANGED_USER_COMMAND);
    EXPECT_EQ(probe.events[0].title, "User Refer Reward ");
    EXPECT_EQ(probe.events[0].message, "50 Coins have been credited");
    EXPECT_EQ(pendingUser(), 0u);  // both completed, the one without effect too
    manager->Initialize();
    runQueue();
    EXPECT_EQ(coins(), before + 50);
}

TEST_F(ServerCommandsTest, AdsCommandsSwitchTheRunAndTheStore) {
    start(kNoon);
    for (int type : {2, 3}) {
        SCOPED_TRACE(type);
        addUserCommand(20 + type, type, 0);
        UserCommandsManager::getInstance()->Initialize();
        runQueue();
        _UserDetails details{};
        ASSERT_TRUE(LocalDBManager::getInstance()->getUserDetails(details));
        EXPECT_EQ(details.EnableAds != 0, type == 2);
        EXPECT_EQ(GlobalSettingManager::getInstance()->IsAdsEnabled(), type == 2);
    }
}

TEST_F(ServerCommandsTest, SublevelReplacementNeedsAllSevenTexts) {
    start(kNoon);
    _GameData before;
    ASSERT_TRUE(LocalDBManager::getInstance()->getGameData(1, before));
    const std::string incomplete =
        R"({"level":"1","sublevel":"1","word":"STONE","listofwords":"ONE,TONE","numofrows":"3","numofcols":"4"})";
    addGlobalCommand(31, 201, incomplete);
    addGlobalCommand(32, 5);
    addGlobalCommand(33, 201, "not json");
    GlobalCommandsManager::getInstance()->Initialize();
    EXPECT_EQ(GlobalCommandsManager::getInstance()->GetQueuedCommands().at(31).status, 2);
    runQueue();
    _GameData after;
    ASSERT_TRUE(LocalDBManager::getInstance()->getGameData(1, after));
    EXPECT_EQ(after.word, before.word);
    EXPECT_EQ(pendingGlobal(), 0u);

    addGlobalCommand(34, 201,
                     R"({"level":"9","sublevel":"1","word":"STONE","listofwords":"ONE,TONE","numofrows":"3x",)"
                     R"("numofcols":"4","numberofwords":" 2"})");
    GlobalCommandsManager::getInstance()->Initialize();
    runQueue();
    ASSERT_TRUE(LocalDBManager::getInstance()->getGameData(1, after));
    EXPECT_EQ(after.word, "STONE");
    EXPECT_EQ(after.numOfRows, 3);
    EXPECT_EQ(after.numOfWords, 2);
    EXPECT_EQ(pendingGlobal(), 0u);
}

TEST_F(ServerCommandsTest, DeeplyNestedDataIsRejectedWithoutExhaustingTheStack) {
    start(kNoon);
    _GameData before;
    ASSERT_TRUE(LocalDBManager::getInstance()->getGameData(1, before));
    // Far deeper than the main thread's stack would allow a recursive parse to go.
    const size_t depth = 1000000;
    addGlobalCommand(41, 201, std::string(depth, '[') + std::string(depth, ']'));
    addGlobalCommand(42, 201, std::string(depth, '['));
    addGlobalCommand(43, 201, R"({"level":)" + std::string(depth, '[') + "}");
    GlobalCommandsManager::getInstance()->Initialize();
    runQueue();
    _GameData after;
    ASSERT_TRUE(LocalDBManager::getInstance()->getGameData(1, after));
    EXPECT_EQ(after.word, before.word);
    EXPECT_EQ(pendingGlobal(), 0u);
}

}  // namespace
