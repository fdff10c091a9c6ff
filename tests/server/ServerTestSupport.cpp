/*
 * Puts the loopback server in place of the game's API and drives requests through it frame by
 * frame. The fixture starts the game before it opens the loopback and closes the loopback before
 * the game ends. An exchange scripts the answer, calls the endpoint and steps frames until the
 * request layer is idle. The counts of pending requests and live ops are shared by the whole
 * process, so a leftover from one test would disturb the next.
 */
#include "tests/server/ServerTestSupport.h"

#include <cstdlib>

#include "engine/io/HttpClient.h"
#include "server/NetworkServer.h"
#include "server/WebRequest.h"

namespace servertest {

using engine::network::HttpClient;

void Loopback::open() {
    // Keeps a proxy named in the environment from taking the loopback requests.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    WebRequest::ResetForTesting();
    HttpClient::getInstance()->setSslCaFilename(nettest::TestServer::caFile());
    NetworkServer::SetApiBaseAddressForTesting(server.url("/"));
    server.setDefaultAnswer(nettest::Answer::respond(200, "{}"));
}

void Loopback::close() {
    EXPECT_EQ(WebRequest::PendingCount(), 0u);
    EXPECT_EQ(BaseNetworkOp::LiveCount(), 0);
    NetworkServer::SetApiBaseAddressForTesting("");
    WebRequest::ResetForTesting();
    HttpClient::destroyInstance();
}

bool Loopback::settle(engine::testing::Driver& driver) {
    return driver.runUntil([] { return WebRequest::PendingCount() == 0 && BaseNetworkOp::LiveCount() == 0; }, 20);
}

// A failed ASSERT leaves only this function; the calling test runs on.
void Loopback::exchange(engine::testing::Driver& driver, Endpoint endpoint, IRequestCallBack* receiver, int status,
                        const std::string& body, std::string userData) {
    const std::size_t before = server.requests().size();
    server.script(nettest::Answer::respond(status, body));
    ASSERT_NE(endpoint("{}", receiver, std::move(userData)), 0u);
    ASSERT_TRUE(settle(driver));
    // Exactly one more request must have arrived, so a retry or a follow-up request fails here.
    ASSERT_EQ(server.requests().size(), before + 1);
}

void ReceiverTest::SetUp() {
    ManagerTest::SetUp();
    start(gametest::kNoon);  // a new driver resets the engine's HTTP client: the address is set after it
    net.open();
}

void ReceiverTest::TearDown() {
    net.close();
    ManagerTest::TearDown();
}

std::string ReceiverTest::playerState() {
    return playerFileRows("SELECT * FROM User") + playerFileRows("SELECT * FROM UserData") +
           playerFileRows("SELECT * FROM UserPref") + playerFileRows("SELECT * FROM LevelInfo") +
           playerFileRows("SELECT Childlevelid,HintsUsed,ArrowsUsed,BombsUsed,RocketsUsed,CoinsUsed,PointsWon,StarsWon,"
                          "Started,Completed FROM Childlevel ORDER BY Childlevelid") +
           playerFileRows("SELECT Puzzleid,Started,Completed FROM DailyPuzzleData ORDER BY Puzzleid") +
           playerFileRows("SELECT * FROM Quest ORDER BY Id");
}

}  // namespace servertest
