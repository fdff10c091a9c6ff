// The stored server commands are queued once per run and run from the command queue.
#include <gtest/gtest.h>

#include "core/GlobalSettingManager.h"
#include "data/EventEconomyChanged.h"
#include "data/LocalDBManager.h"
#include "data/StoredNumber.h"
#include "server/NetworkOps.h"
#include "server/NetworkServer.h"
#include "server/ServerCommands.h"
#include "tests/core/ManagerTestSupport.h"
#include "tests/server/ServerTestSupport.h"

namespace {

using gametest::kNoon;

// Listens from construction to destruction, so its scope decides which events it sees. The
// destructor has to unregister because the registration refers to this object, which lives on the
// test's stack.
struct EconomyProbe {
    EconomyProbe() { EventManager::RegisterForEvent(this, &EconomyProbe::onChanged); }
    ~EconomyProbe() { EventManager::UnRegisterForEvent(this, &EconomyProbe::onChanged); }
    // Stores a copy of the event, so the tests do not depend on how long the announced object
    // lives.
    void onChanged(EventEconomyChanged* event) { events.push_back(*event); }
    std::vector<EventEconomyChanged> events;
};

// Counts the stored user commands that are not yet completed. The map starts empty, so a read that
// adds nothing gives 0.
size_t pendingUser() {
    std::map<int, _UserGlobalCommand> pending;
    LocalDBManager::getInstance()->getUserCommandFromDB(pending);
    return pending.size();
}

// The same count for global commands, which are stored apart from the user commands though they
// share the record type.
size_t pendingGlobal() {
    std::map<int, _UserGlobalCommand> pending;
    LocalDBManager::getInstance()->getGlobalCommandFromDB(pending);
    return pending.size();
}

class ServerCommandsTest : public gametest::ManagerTest {};

TEST_F(ServerCommandsTest, CoinCreditIsAnnouncedAndEveryCommandRunsOnce) {
    start(kNoon);
    // Type 4 credits its quantity as coins. Type 7 has no effect here, so its 9 must not show up
    // in the balance.
    addUserCommand(11, 4, 50);
    addUserCommand(12, 7, 9);
    UserCommandsManager* manager = UserCommandsManager::getInstance();
    manager->Initialize();
    manager->Initialize();  // twice before the queue ran: still once each
    EXPECT_EQ(manager->GetQueuedCommands().size(), 2u);
    EXPECT_EQ(manager->GetQueuedCommands().at(11).status, 1);
    // Created after queuing and before the run, so it records just what the queue announces.
    EconomyProbe probe;
    int before = coins();
    runQueue();
    EXPECT_EQ(coins(), before + 50);
    // Two commands ran but only the credit changed the economy, hence one event. The check is
    // fatal because the event is indexed next.
    ASSERT_EQ(probe.events.size(), 1u);
    EXPECT_EQ(probe.events[0].reason, ECONOMY_CHANGED_USER_COMMAND);
    // The blank at the end belongs to the expected title.
    EXPECT_EQ(probe.events[0].title, "User Refer Reward ");
    EXPECT_EQ(probe.events[0].message, "50 Coins have been credited");
    EXPECT_EQ(pendingUser(), 0u);  // both completed, the one without effect too
    // A later pass finds no open rows, so nothing is queued again and the credit is not paid
    // twice.
    manager->Initialize();
    runQueue();
    EXPECT_EQ(coins(), before + 50);
}

TEST_F(ServerCommandsTest, AdsCommandsSwitchTheRunAndTheStore) {
    start(kNoon);
    // Type 2 switches ads on and type 3 off. The queue runs inside the loop, so each switch is
    // seen on its own, and the second turn must undo the first.
    for (int type : {2, 3}) {
        SCOPED_TRACE(type);
        addUserCommand(20 + type, type, 0);
        UserCommandsManager::getInstance()->Initialize();
        runQueue();
        _UserDetails details{};
        ASSERT_TRUE(LocalDBManager::getInstance()->getUserDetails(details));
        // The stored flag and the running setting are checked separately, since changing only one
        // would either be lost at the next start or have no effect until then.
        EXPECT_EQ(details.EnableAds != 0, type == 2);
        EXPECT_EQ(GlobalSettingManager::getInstance()->IsAdsEnabled(), type == 2);
    }
}

TEST_F(ServerCommandsTest, SublevelReplacementNeedsAllSevenTexts) {
    start(kNoon);
    _GameData before;
    ASSERT_TRUE(LocalDBManager::getInstance()->getGameData(1, before));
    // Six of the seven texts: numberofwords is left out. The rest is usable, so the missing member
    // alone must stop the replacement.
    const std::string incomplete =
        R"({"level":"1","sublevel":"1","word":"STONE","listofwords":"ONE,TONE","numofrows":"3","numofcols":"4"})";
    // Three commands that cannot change a board: one with a text missing, one of another type
    // without data, and one whose data does not parse.
    addGlobalCommand(31, 201, incomplete);
    addGlobalCommand(32, 5);
    addGlobalCommand(33, 201, "not json");
    GlobalCommandsManager::getInstance()->Initialize();
    // A queued global command has status 2, where a queued user command has 1.
    EXPECT_EQ(GlobalCommandsManager::getInstance()->GetQueuedCommands().at(31).status, 2);
    runQueue();
    _GameData after;
    ASSERT_TRUE(LocalDBManager::getInstance()->getGameData(1, after));
    EXPECT_EQ(after.word, before.word);
    // Commands without effect are completed too. Left open, they would be queued again on each
    // later run.
    EXPECT_EQ(pendingGlobal(), 0u);

    // The row read back is the one for sublevel 1 although the level says 9, so the sublevel picks
    // the row. The numbers are read leniently: "3x" gives 3 and " 2" gives 2.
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
    // Three shapes of the same depth: closed properly, never closed, and nested inside a member
    // that the command reads. The first is valid JSON, so a syntax check alone would not turn it
    // away.
    addGlobalCommand(41, 201, std::string(depth, '[') + std::string(depth, ']'));
    addGlobalCommand(42, 201, std::string(depth, '['));
    addGlobalCommand(43, 201, R"({"level":)" + std::string(depth, '[') + "}");
    GlobalCommandsManager::getInstance()->Initialize();
    runQueue();
    _GameData after;
    ASSERT_TRUE(LocalDBManager::getInstance()->getGameData(1, after));
    EXPECT_EQ(after.word, before.word);
    // All three are completed despite being rejected, so they do not come back on the next run.
    EXPECT_EQ(pendingGlobal(), 0u);
}

// The numbers are texts because the command's data carries them that way, which also allows values
// that fit no int.
struct BoardCase {
    const char* name;
    const char* rows;
    const char* cols;
    const char* words;
    bool applied;
};

TEST_F(ServerCommandsTest, BoardOutsideOneToTwelveOrWithoutWordsChangesNothing) {
    // Rows and columns are tried at both limits, 1 and 12, and just outside them at 0 and 13. The
    // huge values check that a number is refused by its size and not wrapped into the allowed
    // range. At least one word is needed.
    const BoardCase cases[] = {
        {"Smallest", "1", "1", "1", true},          {"Largest", "12", "12", "30", true},
        {"NoRows", "0", "4", "2", false},           {"TooManyRows", "13", "4", "2", false},
        {"HugeRows", "100000", "4", "2", false},    {"BeyondThirtyTwoBits", "99999999999", "4", "2", false},
        {"NegativeColumns", "4", "-3", "2", false}, {"TooManyColumns", "4", "13", "2", false},
        {"NoWords", "4", "4", "0", false},
    };
    start(kNoon);
    // Raised before each use, giving ids 51 to 59. Completed commands stay in the table, so each
    // case needs an id of its own.
    int id = 50;
    for (const BoardCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Read again for each case, because an applied board stays. After "Largest" the row holds
        // WORDLargest and 12 rows, and that is what the rejected cases must leave in place.
        _GameData before;
        ASSERT_TRUE(LocalDBManager::getInstance()->getGameData(1, before));
        // A word unique to the case, so a replacement that did not happen cannot look like one
        // left by an earlier case.
        const std::string word = std::string("WORD") + c.name;
        addGlobalCommand(++id, 201,
                         R"({"level":"1","sublevel":"1","word":")" + word +
                             R"(","listofwords":"ONE,TONE","numofrows":")" + c.rows + R"(","numofcols":")" + c.cols +
                             R"(","numberofwords":")" + c.words + R"("})");
        GlobalCommandsManager::getInstance()->Initialize();
        runQueue();
        _GameData after;
        ASSERT_TRUE(LocalDBManager::getInstance()->getGameData(1, after));
        EXPECT_EQ(after.word, c.applied ? word : before.word);
        EXPECT_EQ(after.numOfRows, c.applied ? ReadStoredNumber(c.rows) : before.numOfRows);
        EXPECT_EQ(pendingGlobal(), 0u);
    }
}

// The fetches of new commands, answered by the loopback server.
class FetchedCommandsTest : public servertest::ReceiverTest {};

TEST_F(FetchedCommandsTest, UserCommandsAreStoredOnceAndRunFromTheQueue) {
    addUserCommand(70, 7, 0);  // already stored: not stored or queued again
    // Three entries are new and readable: 71, 72 and 73. The second 71 loses to the first, and 70
    // is already stored. The others fail on a foreign type, a text id, a numeric cmdType, a
    // missing executeon, a missing type or not being an object. These all carry quantity 99, so
    // one accepted by mistake would shift the coins visibly.
    const std::string answer = R"({"commands":[)"
        R"({"type":"userCmd","cmdId":71,"cmdType":"4","quantity":"12abc","reason":"r","executeon":"e",)"
        R"("data":{"level":"3"}},)"
        R"({"type":"userCmd","cmdId":72,"cmdType":"2","quantity":"abc","reason":"r","executeon":"e","data":"x"},)"
        R"({"type":"userCmd","cmdId":73,"cmdType":"7","quantity":"1","reason":"r","executeon":"e","data":null},)"
        R"({"type":"userCmd","cmdId":71,"cmdType":"4","quantity":"99","reason":"r","executeon":"e"},)"
        R"({"type":"userCmd","cmdId":70,"cmdType":"4","quantity":"99","reason":"r","executeon":"e"},)"
        R"({"type":"globalCmd","cmdId":74,"cmdType":"4","quantity":"99","reason":"r","executeon":"e"},)"
        R"({"type":"userCmd","cmdId":"75","cmdType":"4","quantity":"99","reason":"r","executeon":"e"},)"
        R"({"type":"userCmd","cmdId":76,"cmdType":4,"quantity":"99","reason":"r","executeon":"e"},)"
        R"({"type":"userCmd","cmdId":77,"cmdType":"4","quantity":"99","reason":"r"},)"
        R"({"cmdId":78,"cmdType":"4","quantity":"99","reason":"r","executeon":"e"},)"
        R"(5]})";
    UserCommandsManager* manager = UserCommandsManager::getInstance();
    exchange(NetworkServer::GetUserCommands, manager, 200, answer);
    std::map<int, _UserGlobalCommand> pending;
    ASSERT_TRUE(LocalDBManager::getInstance()->getUserCommandFromDB(pending));
    // Command 70 from before the answer, plus 71, 72 and 73.
    ASSERT_EQ(pending.size(), 4u);
    // "12abc" is read up to the first letter, while "abc" gives 0 and does not cost the command
    // its place.
    EXPECT_EQ(pending.at(71).quantity, 12);
    EXPECT_EQ(pending.at(71).data, R"({"level":"3"})");
    EXPECT_EQ(pending.at(72).quantity, 0);
    // The data is stored as JSON text, so a string keeps its quotes and an object its braces,
    // while null becomes an empty text.
    EXPECT_EQ(pending.at(72).data, R"("x")");
    EXPECT_EQ(pending.at(73).data, "");
    EXPECT_EQ(manager->GetQueuedCommands().size(), 3u);
    EXPECT_EQ(manager->GetQueuedCommands().count(70), 0u);
    int before = coins();
    runQueue();
    // Only 71 credits coins, and with the quantity of its first entry, not the 99 of its repeat.
    EXPECT_EQ(coins(), before + 12);
    EXPECT_EQ(pendingUser(), 1u);  // only the row that was stored before the answer, never queued in this run
}

TEST_F(FetchedCommandsTest, AnswersActOnlyOnTheirOwnFetchWhenItSucceeded) {
    const std::string entry = R"({"type":"globalCmd","cmdId":81,"cmdType":"5","quantity":"0","reason":"","executeon":""})";
    GlobalCommandsManager* manager = GlobalCommandsManager::getInstance();
    // Four answers that must leave no trace: a failed status, the answer to the other manager's
    // fetch, an empty list, and an error code despite status 200. The entry itself is valid, as
    // the fifth exchange shows.
    exchange(NetworkServer::GetGlobalCommands, manager, 400, R"({"commands":[)" + entry + "]}");
    exchange(NetworkServer::GetUserCommands, manager, 200, R"({"commands":[)" + entry + "]}");
    exchange(NetworkServer::GetGlobalCommands, manager, 200, R"({"commands":[]})");
    exchange(NetworkServer::GetGlobalCommands, manager, 200, R"({"error_code":"e","commands":[)" + entry + "]}");
    // Checked before the good answer, so the row counted afterwards can only come from that one.
    EXPECT_EQ(pendingGlobal(), 0u);
    exchange(NetworkServer::GetGlobalCommands, manager, 200, R"({"commands":[)" + entry + "]}");
    EXPECT_EQ(pendingGlobal(), 1u);
    EXPECT_EQ(manager->GetQueuedCommands().at(81).status, 2);
    runQueue();
    EXPECT_EQ(pendingGlobal(), 0u);
}

// A long list of entries the reader cannot take (wrong types, missing members, an id past 32 bits) stores and
// queues nothing.
TEST_F(FetchedCommandsTest, AListOfUnreadableEntriesChangesNothing) {
    // Whole rows are compared, so a changed field in an existing command would be noticed as well
    // as an added row.
    const std::string rows = "SELECT * FROM UserCommands";
    const std::string before = playerFileRows(rows);
    const int coinsBefore = coins();
    std::string entries;
    // One defect per kind, in order: an id past 32 bits, a fractional id, a numeric quantity, a
    // null reason, a type given as a list, no type, and a bare string in place of an object.
    const char* const kinds[] = {
        R"({"type":"userCmd","cmdId":99999999999,"cmdType":"4","quantity":"9","reason":"r","executeon":"e"})",
        R"({"type":"userCmd","cmdId":1.5,"cmdType":"4","quantity":"9","reason":"r","executeon":"e"})",
        R"({"type":"userCmd","cmdId":7,"cmdType":"4","quantity":9,"reason":"r","executeon":"e"})",
        R"({"type":"userCmd","cmdId":7,"cmdType":"4","quantity":"9","reason":null,"executeon":"e"})",
        R"({"type":["userCmd"],"cmdId":7,"cmdType":"4","quantity":"9","reason":"r","executeon":"e"})",
        R"({"cmdId":7,"cmdType":"4","quantity":"9","reason":"r","executeon":"e"})",
        R"("userCmd")",
    };
    // Cycles through the seven kinds, with a comma before each entry but the first. The defects
    // alternate throughout the list, so each is met thousands of times.
    for (int i = 0; i < 20000; ++i) entries += std::string(i ? "," : "") + kinds[i % 7];
    UserCommandsManager* manager = UserCommandsManager::getInstance();
    exchange(NetworkServer::GetUserCommands, manager, 200, R"({"commands":[)" + entries + "]}");
    EXPECT_EQ(playerFileRows(rows), before);
    EXPECT_TRUE(manager->GetQueuedCommands().empty());
    // Run although the queue list is empty, to show that no credit was scheduled by another way.
    runQueue();
    EXPECT_EQ(coins(), coinsBefore);
}

// A command whose row could not be inserted is neither queued nor run: run, it would mark a row that does not
// exist, and the next fetch would store and run it again.
TEST_F(FetchedCommandsTest, ACommandWhoseInsertFailedIsNotQueuedOrRun) {
    // ABORT undoes just the refused insert, so row 91 fails while the table still accepts row 92.
    execOnPlayerFile("CREATE TRIGGER RefuseOne BEFORE INSERT ON UserCommands WHEN NEW.Id=91 "
                     "BEGIN SELECT RAISE(ABORT,'refused'); END");
    // The refused command comes first, which shows that its failure does not end the list. The
    // quantities 40 and 5 tell apart which command was paid.
    const std::string answer = R"({"commands":[)"
        R"({"type":"userCmd","cmdId":91,"cmdType":"4","quantity":"40","reason":"r","executeon":"e"},)"
        R"({"type":"userCmd","cmdId":92,"cmdType":"4","quantity":"5","reason":"r","executeon":"e"}]})";
    UserCommandsManager* manager = UserCommandsManager::getInstance();
    exchange(NetworkServer::GetUserCommands, manager, 200, answer);
    EXPECT_EQ(manager->GetQueuedCommands().count(91), 0u);
    EXPECT_EQ(manager->GetQueuedCommands().count(92), 1u);
    const int before = coins();
    runQueue();
    EXPECT_EQ(coins(), before + 5);
    // Row 91 was not created by the run either, and 92 is stored once and marked completed.
    EXPECT_EQ(playerFileRows("SELECT Id,Completed FROM UserCommands ORDER BY Id"), "92,1;");
}

}  // namespace
