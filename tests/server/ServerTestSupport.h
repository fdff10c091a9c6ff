#pragma once
// The request layer's tests: a receiver that records every call, answers handed to an op as the transport would
// hand them, and the loopback HTTPS server as the API address, so that requests go out through the real
// transport, ops and receivers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/Driver.h"
#include "server/BaseNetworkOp.h"
#include "tests/core/ManagerTestSupport.h"
#include "tests/engine/net/TestServer.h"

namespace servertest {

struct Call {
    int32_t typeCode, status;
    uint32_t httpCode;
    bool error, pending;
    std::string userData;
    const void* userDataPointer;
};

class RecordingReceiver : public IRequestCallBack {
public:
    void Callback(BaseNetworkOp* op, const void* userData) override {
        calls.push_back({op->GetTypeCode(), op->GetStatus(), op->GetHttpCode(), op->HasError(),
                         op->GetRequestId() != 0, op->GetUserData(), userData});
        if (userData) {
            EXPECT_EQ(*static_cast<const std::string*>(userData), op->GetUserData());
        }
    }
    std::vector<Call> calls;
};

// Hands an answer to the op as the transport does; the op is gone afterwards.
inline void deliver(BaseNetworkOp* op, uint32_t code, const std::string& body) {
    std::vector<char> bytes(body.begin(), body.end());
    op->HandleWebResponse(nullptr, "https://api.test/", code, &bytes, nullptr);
}

// A NetworkServer endpoint function: body, receiver, user data; the request id.
using Endpoint = uint32_t (*)(const std::string&, IRequestCallBack*, std::string);

// The loopback server as the API address: open in SetUp, close in TearDown before the game's own.
class Loopback {
public:
    void open();
    // Checks that no request or op is left, then forgets the address and the transport.
    void close();
    // Steps frames until every sent request was answered (or given up); false after 20 seconds of frames.
    bool settle(engine::testing::Driver& driver);
    // Sends one request through the endpoint with the receiver, answers it with the status and body, and steps
    // until it was handled.
    void exchange(engine::testing::Driver& driver, Endpoint endpoint, IRequestCallBack* receiver, int status,
                  const std::string& body, std::string userData = {});

    nettest::TestServer server{nettest::TestServer::Mode::Trusted};
};

// A game started at noon of 2026-03-10 with the loopback server as its API address, for the receivers' tests.
class ReceiverTest : public gametest::ManagerTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void exchange(Endpoint endpoint, IRequestCallBack* receiver, int status, const std::string& body,
                  std::string userData = {}) {
        net.exchange(driver(), endpoint, receiver, status, body, std::move(userData));
    }
    // The player's own state in the file: identity, balances, preferences, position, every childlevel's and
    // daily puzzle's progress and the quests.
    std::string playerState();
    std::string childlevel(int id) {
        return playerFileRows("SELECT Started,Completed FROM Childlevel WHERE Childlevelid=" + std::to_string(id));
    }

    Loopback net;
};

}  // namespace servertest
