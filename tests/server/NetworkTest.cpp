// Requests against the loopback HTTPS server: statuses and receiver calls, re-sends, every endpoint's method,
// path and body, and requests that must not leave the device.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include "engine/io/HttpClient.h"
#include "server/NetworkOps.h"
#include "server/NetworkServer.h"
#include "tests/core/GameTestSupport.h"
#include "tests/engine/net/TestServer.h"
#include "tests/server/ServerTestSupport.h"

namespace {

using engine::network::HttpClient;
using nettest::Answer;
using nettest::TestServer;
using servertest::RecordingReceiver;

// A request class whose destructor notes the status the op ended with.
struct Final {
    int32_t status, failures;
    bool error;
};
// Filled by the ProbeOp destructor, so an entry appears only once an op has been deleted. It
// outlives the single test, which is why SetUp empties it.
std::vector<Final> finals;

class ProbeOp : public BaseNetworkOp {
public:
    ProbeOp(IRequestCallBack* receiver, std::string body = "{}")
        : BaseNetworkOp("Probe", 99, std::move(body), receiver, "probe data") {}
    // Runs before the base destructor, so the getters still read a complete op. This is the last
    // moment to take these values, since a test cannot read them from an op that has been
    // destroyed.
    ~ProbeOp() override { finals.push_back({GetStatus(), GetFailureCount(), HasError()}); }
    uint32_t Execute() override { return Send(Method::Post, "probe"); }
};

class NetworkTest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        makeDriver();
        net.open();
        finals.clear();
    }
    // Undoes SetUp in reverse order: the loopback is closed while the game environment it was
    // opened in still exists.
    void TearDown() override {
        net.close();
        GameTest::TearDown();
    }
    // Tests call this between sending and checking. They assert its result, because what they read
    // from finals, the receiver or the server means nothing while an exchange is still under way.
    bool settle() { return net.settle(driver()); }

    servertest::Loopback net;
    // Declared after net because it is bound to a member of net, and members are initialised in
    // the order of their declaration.
    TestServer& server = net.server;
};

// One scripted answer and what must follow from it. The last four fields are the op's status when
// destroyed, whether the receiver was called, the op's error flag and its failure count.
struct AnswerCase {
    const char* name;
    int status;
    std::string body;
    int32_t finalStatus;
    bool called, error;
    int32_t failures;
};

// googletest finds this by argument-dependent lookup and prints the case's name in failure
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class AnswerStatusTest : public NetworkTest, public ::testing::WithParamInterface<AnswerCase> {};

// The outer object is itself one level, so depth - 1 arrays go inside it: nested(3) gives
// {"a":[[]]}. The depth must be at least 1, as 0 would turn -1 into a huge string length.
std::string nested(int depth) { return "{\"a\":" + std::string(depth - 1, '[') + std::string(depth - 1, ']') + "}"; }

// A textual error_code counts as a failure even when empty, while a number does not. Where the
// name is repeated the first value, null, decides and the later text is dropped. A body that is no
// JSON object ends in status 4 without a call, and a 400 is the one error status here that reaches
// the receiver.
INSTANTIATE_TEST_SUITE_P(
    Answers, AnswerStatusTest,
    ::testing::Values(AnswerCase{"EmptyObject", 200, "{}", 1, true, false, 0},
                      AnswerCase{"ErrorCodeText", 200, R"({"error_code":""})", 0, false, false, 1},
                      AnswerCase{"ErrorCodeNumber", 200, R"({"error_code":5})", 1, true, false, 0},
                      AnswerCase{"ErrorCodeAfterSameName", 200, R"({"x":1,"error_code":null,"error_code":"e"})", 1,
                                 true, false, 0},
                      AnswerCase{"Array", 200, "[1,2]", 4, false, false, 0},
                      AnswerCase{"BareString", 200, "\"text\"", 4, false, false, 0},
                      AnswerCase{"Malformed", 200, "{\"a\":", 4, false, false, 0},
                      AnswerCase{"Empty", 200, "", 4, false, false, 0},
                      AnswerCase{"ZeroByteEndsTheText", 200, std::string("{}\0garbage", 10), 1, true, false, 0},
                      AnswerCase{"NestedToTheLimit", 200, nested(256), 1, true, false, 0},
                      AnswerCase{"NestedBeyondTheLimit", 200, nested(257), 4, false, false, 0},
                      AnswerCase{"BadRequest", 400, "{}", 2, true, true, 0},
                      AnswerCase{"NotFound", 404, "{}", 0, false, false, 1},
                      AnswerCase{"ServerError", 500, "{}", 0, false, false, 1},
                      AnswerCase{"Redirect", 302, "{}", 0, false, false, 1}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_P(AnswerStatusTest, StatusAndReceiverFollowTheAnswer) {
    const AnswerCase& c = GetParam();
    // The redirect points to another path on the same server, so a client that followed it would
    // show up as a second request in the last check.
    if (c.status == 302)
        server.script(Answer::redirect(server.url("/api/v1/other")));
    else
        server.script(Answer::respond(c.status, c.body));
    RecordingReceiver receiver;
    // The test never deletes the op. It is destroyed in the course of handling the answer, which
    // adds the entry to finals, so the pointer must not be used after settle.
    auto* op = new ProbeOp(&receiver);
    ASSERT_NE(op->Execute(), 0u);
    ASSERT_TRUE(settle());
    ASSERT_EQ(finals.size(), 1u);
    EXPECT_EQ(finals[0].status, c.finalStatus);
    EXPECT_EQ(finals[0].error, c.error);
    EXPECT_EQ(finals[0].failures, c.failures);
    ASSERT_EQ(receiver.calls.size(), c.called ? 1u : 0u);
    if (c.called) {
        EXPECT_EQ(receiver.calls[0].status, c.finalStatus);
        EXPECT_EQ(receiver.calls[0].httpCode, static_cast<uint32_t>(c.status));
        EXPECT_TRUE(receiver.calls[0].pending);  // the id is cleared only after the call
        EXPECT_EQ(receiver.calls[0].userData, "probe data");
    }
    EXPECT_EQ(server.requests().size(), 1u);  // redirects are not followed
}

TEST_F(NetworkTest, CancelCodeAndDestroyedPendingOpReportStatusFiveOnce) {
    RecordingReceiver receiver;
    // Hands the cancel code to an op that was never executed, so no request goes out for it; the
    // single request counted at the end belongs to the second op.
    servertest::deliver(new ProbeOp(&receiver), BaseNetworkOp::kCancelCode, "");
    ASSERT_EQ(receiver.calls.size(), 1u);
    EXPECT_EQ(receiver.calls[0].status, 5);
    EXPECT_TRUE(receiver.calls[0].error);

    auto* pending = new ProbeOp(&receiver);
    ASSERT_NE(pending->Execute(), 0u);
    WebRequest::CancelRequest(pending->GetRequestId());  // changes nothing
    // Deleting an op whose request is pending calls the receiver at once, before settle runs. The
    // status is 5 as for the cancel code, but the error flag stays false.
    delete pending;
    ASSERT_EQ(receiver.calls.size(), 2u);
    EXPECT_EQ(receiver.calls[1].status, 5);
    EXPECT_FALSE(receiver.calls[1].error);
    ASSERT_TRUE(settle());  // the answer still arrives and reaches nobody
    EXPECT_EQ(receiver.calls.size(), 2u);
    EXPECT_EQ(server.requests().size(), 1u);
}

// Fails every exchange, counting them.
class FailingTransport : public engine::network::HttpTransport {
public:
    // The counter belongs to the test and must outlive the exchanges. It is atomic so that perform
    // may run on a thread other than the one that reads it.
    explicit FailingTransport(std::atomic<int>& performed) : _performed(performed) {}
    engine::network::HttpResult perform(const engine::network::HttpExchange&, const std::atomic<bool>&) override {
        ++_performed;
        // A default-constructed result is what the client takes as a failed exchange, in contrast
        // to an HTTP error status such as 500, which is an answer and is not sent again.
        return {};
    }

private:
    std::atomic<int>& _performed;
};

TEST_F(NetworkTest, FailedExchangeIsSentSixTimesThenTheOpIsDestroyedUnanswered) {
    std::atomic<int> performed{0};
    HttpClient::getInstance()->setTransportForTesting(std::make_unique<FailingTransport>(performed));
    RecordingReceiver receiver;
    ASSERT_NE(NetworkServer::Login("{}", &receiver), 0u);
    ASSERT_TRUE(settle());
    // One first send and five re-sends. Login has returned a nonzero id long before that, so a
    // caller must not rely on an id being followed by a receiver call.
    EXPECT_EQ(performed.load(), 6);
    EXPECT_TRUE(receiver.calls.empty());
}

TEST_F(NetworkTest, RequestIdsStartAtTwoAndGrowByOne) {
    RecordingReceiver receiver;
    // Zero is the return value for a request that was not sent, so ids have to stay clear of it. A
    // request sent during SetUp would shift both expected numbers.
    EXPECT_EQ(NetworkServer::Login("{}", &receiver), 2u);
    EXPECT_EQ(NetworkServer::SublevelStarted("{}", &receiver), 3u);
    ASSERT_TRUE(settle());
    EXPECT_EQ(receiver.calls.size(), 2u);
}

// The code is the type code the receiver must see, and the path is relative to /api/v1/. The send
// member gives the endpoints one signature: body, receiver, user data.
struct Endpoint {
    int32_t code;
    const char* method;
    std::string path;
    std::function<uint32_t(const std::string&, IRequestCallBack*, std::string)> send;
};

TEST_F(NetworkTest, EveryEndpointSendsItsMethodPathAndBody) {
    using NS = NetworkServer;
    // The functions that take an id as well are wrapped in lambdas that fix it. The id "a b/..?q"
    // must arrive as a%20b%2F..%3Fq: with the slash and question mark escaped it stays one path
    // segment and cannot begin a query.
    const std::vector<Endpoint> endpoints = {
        {0, "POST", "login", NS::Login},
        {1, "POST", "userlevel", NS::SublevelStarted},
        {2, "PUT", "userlevel/42", [](auto& b, auto r, auto u) { return NS::SublevelCompleted("42", b, r, u); }},
        {2, "PUT", "userlevel/a%20b%2F..%3Fq", [](auto& b, auto r, auto u) {
             return NS::SublevelCompleted("a b/..?q", b, r, u);
         }},
        {3, "POST", "userpref", NS::SetUserPreference},
        {7, "POST", "getdailypuzzle", NS::CheckDailyPuzzleData},
        {8, "POST", "userdailypuzzle", NS::DailyPuzzleStarted},
        {9, "PUT", "userdailypuzzle/7", [](auto& b, auto r, auto u) { return NS::DailyPuzzleCompleted("7", b, r, u); }},
        {10, "POST", "usergetcmd", NS::GetUserCommands},
        {11, "POST", "usermarkcmd", NS::MarkUserCommands},
        {12, "POST", "glgetcmd", NS::GetGlobalCommands},
        {13, "POST", "userntoken", NS::SetUserNTokenData},
        {14, "POST", "userreqlang", NS::SendUserPrefLang},
        {15, "POST", "refergrant", NS::SendUserReferGrant},
        {16, "POST", "getsettings", NS::GetSettingsFromServer},
        {17, "POST", "setuserquestsdata", NS::SetUserQuestsData},
    };
    RecordingReceiver receiver;
    for (std::size_t i = 0; i < endpoints.size(); ++i) {
        // The second endpoint gets an empty body, which must reach the server as empty and not be
        // replaced by {}.
        std::string body = i == 1 ? "" : "{\"n\":" + std::to_string(i) + "}";  // an empty body too
        EXPECT_NE(endpoints[i].send(body, &receiver, "data " + std::to_string(i)), 0u);
        // Settling after each send keeps requests and receiver calls in table order, which the
        // comparison by index below depends on.
        ASSERT_TRUE(settle());
    }
    std::vector<nettest::RecordedRequest> requests = server.requests();
    // The sizes are asserted first because the loop below indexes both lists by the endpoint's
    // position.
    ASSERT_EQ(requests.size(), endpoints.size());
    ASSERT_EQ(receiver.calls.size(), endpoints.size());
    for (std::size_t i = 0; i < endpoints.size(); ++i) {
        SCOPED_TRACE(endpoints[i].path);
        EXPECT_EQ(requests[i].method, endpoints[i].method);
        EXPECT_EQ(requests[i].path, "/api/v1/" + endpoints[i].path);
        EXPECT_EQ(requests[i].body, i == 1 ? "" : "{\"n\":" + std::to_string(i) + "}");
        EXPECT_EQ(requests[i].header("Content-Type"), "application/json");
        EXPECT_EQ(receiver.calls[i].typeCode, endpoints[i].code);
        EXPECT_EQ(receiver.calls[i].status, 1);
        EXPECT_EQ(receiver.calls[i].userData, "data " + std::to_string(i));
    }
}

TEST_F(NetworkTest, NullReceiverIsAccepted) {
    server.script(Answer::respond(200, "{}"));
    ASSERT_NE(NetworkServer::GetSettingsFromServer("{}", nullptr), 0u);
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(NetworkTest, BadBaseAddressSendsNothing) {
    RecordingReceiver receiver;
    // Cuts off the scheme, so the bases below can join the same reachable host and port to other
    // schemes or leave out the closing slash.
    const std::string hostAndPort = server.url("").substr(std::string("https://").size());
    // In turn: empty, plain http, no closing slash, no host, and a scheme other than https.
    for (std::string base : {std::string(), "http://" + hostAndPort + "/", "https://" + hostAndPort,
                             std::string("https:///"), "ftp://" + hostAndPort + "/"}) {
        SCOPED_TRACE(base);
        NetworkServer::SetApiBaseAddressForTesting(base);
        EXPECT_EQ(NetworkServer::Login("{}", &receiver), 0u);
        // The refused op is gone by the time Login returns, so a refusal leaves no live op behind.
        EXPECT_EQ(BaseNetworkOp::LiveCount(), 0);
    }
    // The same host and port with https and a closing slash is accepted, which shows that the
    // refusals came from the form of the address.
    NetworkServer::SetApiBaseAddressForTesting(server.url("/"));
    EXPECT_EQ(NetworkServer::Login("{}", &receiver), 2u);  // no id was used up
    ASSERT_TRUE(settle());
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(receiver.calls.size(), 1u);
}

TEST_F(NetworkTest, PeerThatCannotBeVerifiedGetsNoAnswerThrough) {
    TestServer wrongHost(TestServer::Mode::WrongHost);
    NetworkServer::SetApiBaseAddressForTesting(wrongHost.url("/"));
    RecordingReceiver receiver;
    // An id is still returned, as the address is well formed; the peer is refused only during the
    // exchange, and the receiver never hears of it.
    ASSERT_NE(NetworkServer::Login("{}", &receiver), 0u);
    ASSERT_TRUE(settle());
    EXPECT_TRUE(receiver.calls.empty());
}

// The server's error codes carry no meaning on the device: every code reads as "0" and every text as 0, also
// the texts a server answer may carry ("404", a negative one, one past 32 bits, one that is no number).
TEST_F(NetworkTest, ErrorCodeToStringIsZeroForEveryCode) {
    // The values the code type can hold.
    for (int code : {0, 1})
        EXPECT_EQ(NetworkServer::ErrorCodeToString(static_cast<NetworkServer::ErrorCode>(code)), "0") << code;
    for (const char* text : {"", "0", "1", "404", "-7", "x", "2147483648"})
        EXPECT_EQ(NetworkServer::ErrorStringToCode(text), 0) << text;
}

}  // namespace
