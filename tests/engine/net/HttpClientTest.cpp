// The HTTP client against a loopback HTTP/HTTPS server with a test CA, driven by frame steps.
#include "engine/io/HttpClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/base/Director.h"
#include "engine/base/MainThread.h"
#include "engine/testing/Driver.h"
#include "tests/engine/net/TestServer.h"

namespace {
using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;
using nettest::Answer;
using nettest::TestServer;

// What a response callback saw, copied out so that it can be checked after the callback has
// returned. The defaults describe a request that was not answered; calls is a counter and not a
// flag, so a second delivery of the same answer shows.
struct Outcome {
    int calls = 0;
    bool succeed = false;
    long code = 0;
    std::string body, error, answerHeader;
    // Both are sampled inside the callback, the only place where they say something about the
    // delivery.
    bool onMainThread = false, inFrameStep = false;
};

// Owns the requests of a test and checks at the end that the client has let go of them. The client
// is a singleton, so settings such as time-outs and the CA file last until the destructor destroys
// it.
class HttpTest : public ::testing::Test {
protected:
    HttpTest() {
        // Keeps a proxy configured in the environment from taking over requests to the loopback
        // server.
        setenv("no_proxy", "127.0.0.1,localhost", 1);
        client->setSslCaFilename(TestServer::caFile());
    }
    ~HttpTest() override {
        // Must come before the loop: the client gives up its references here, and only then can
        // each count be expected to be back at 1.
        HttpClient::destroyInstance();
        for (HttpRequest* request : _requests) {
            // The remaining reference is the one from new in request(), which the release below
            // gives back. A higher count means that the client kept a reference too many.
            EXPECT_EQ(request->getReferenceCount(), 1u) << "the client still holds a request";
            request->release();
        }
    }

    // A request whose callback fills `outcome` (owned by the test).
    HttpRequest* request(const std::string& url, Outcome& outcome, HttpRequest::Type type = HttpRequest::Type::GET) {
        // The request starts with one reference, held by the fixture until its destructor. Tests
        // may therefore cancel or resend a request without caring about its lifetime.
        auto* req = new HttpRequest();
        _requests.push_back(req);
        req->setUrl(url);
        req->setRequestType(type);
        // The lambda refers to the caller's outcome and does not copy it, so outcome must stay
        // alive for as long as this request can still be answered.
        req->setResponseCallback([&outcome](HttpClient*, HttpResponse* response) {
            ++outcome.calls;
            outcome.succeed = response->isSucceed();
            outcome.code = response->getResponseCode();
            outcome.body.assign(response->getResponseData()->begin(), response->getResponseData()->end());
            outcome.error = response->getErrorBuffer();
            outcome.answerHeader = response->getResponseHeader("x-answer");
            outcome.onMainThread = engine::isMainThread();
            outcome.inFrameStep = engine::Director::getInstance()->isInFrameStep();
        });
        return req;
    }

    // Steps frames while it waits, because completions are delivered only in a frame step. It
    // stops at calls or more, so a surplus delivery does not hang the wait; tests that care
    // compare the exact count afterwards.
    bool waitFor(const Outcome& outcome, int calls = 1) {
        return driver.runUntil([&] { return outcome.calls >= calls; }, 20);
    }

    Outcome get(const std::string& url) {
        Outcome outcome;
        client->send(request(url, outcome));
        // Not an ASSERT, since gtest's fatal checks work only in functions returning void. If the
        // wait fails, the test is marked as failed and goes on with whatever outcome holds.
        EXPECT_TRUE(waitFor(outcome)) << url;
        return outcome;
    }

    // Declared before client, so the engine is set up when the client is first created. It is also
    // torn down after the destructor body above has destroyed the client.
    engine::testing::Driver driver;
    HttpClient* client = HttpClient::getInstance();

private:
    std::vector<HttpRequest*> _requests;
};

TEST_F(HttpTest, EveryStatusCodeIsAnAnswer) {
    TestServer server(TestServer::Mode::Trusted);
    for (int status : {200, 400, 404, 500}) {
        // Scripted before the request goes out, so this answer is the one the server picks. The
        // header is sent as X-Answer and looked up as x-answer, which also checks that the lookup
        // ignores case.
        server.script(Answer::respond(status, "body " + std::to_string(status), {"X-Answer: yes"}));
        Outcome outcome = get(server.url("/status"));
        // Even 404 and 500 succeed: success means that a complete answer arrived, and the status
        // code is left to the caller to judge.
        EXPECT_TRUE(outcome.succeed) << status << ": " << outcome.error;
        EXPECT_EQ(outcome.code, status);
        EXPECT_EQ(outcome.body, "body " + std::to_string(status));
        EXPECT_EQ(outcome.answerHeader, "yes");
        EXPECT_EQ(outcome.calls, 1);
    }
}

TEST_F(HttpTest, PostAndPutSendTheirHeadersVerbatimAndTheBody) {
    TestServer server(TestServer::Mode::Trusted);
    const std::string body = "{\"a\":1}";
    for (auto type : {HttpRequest::Type::POST, HttpRequest::Type::PUT}) {
        Outcome outcome;
        HttpRequest* req = request(server.url("/api/v1/userlevel"), outcome, type);
        // The missing blank after the first colon and the doubled blanks in the second line would
        // not survive a client that tidies its headers, so finding both lines unchanged proves
        // they were passed through.
        req->setHeaders({"Content-Type:application/json", "X-Token:  two  blanks"});
        req->setRequestData(body.data(), body.size());
        client->send(req);
        ASSERT_TRUE(waitFor(outcome));
        EXPECT_TRUE(outcome.succeed) << outcome.error;
    }
    auto requests = server.requests();
    // Each request is awaited before the next is sent, so the recorded order is POST, then PUT.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[1].method, "PUT");
    for (const auto& seen : requests) {
        EXPECT_EQ(seen.path, "/api/v1/userlevel");
        EXPECT_EQ(seen.body, body);
        const auto& lines = seen.headerLines;
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Content-Type:application/json"), lines.end());
        EXPECT_NE(std::find(lines.begin(), lines.end(), "X-Token:  two  blanks"), lines.end());
        // header() gives an empty string for an absent header. The test server does not send an
        // interim 100 answer, so a client announcing Expect would hold back its body for nothing.
        EXPECT_EQ(seen.header("Expect"), "");
    }
}

TEST_F(HttpTest, GetAndDeleteSendNoBody) {
    TestServer server(TestServer::Mode::Trusted);
    for (auto type : {HttpRequest::Type::GET, HttpRequest::Type::DELETE}) {
        Outcome outcome;
        HttpRequest* req = request(server.url("/thing"), outcome, type);
        // Seven bytes are set although GET and DELETE carry none; the server must see an empty
        // body for both.
        req->setRequestData("ignored", 7);
        client->send(req);
        ASSERT_TRUE(waitFor(outcome));
        EXPECT_TRUE(outcome.succeed) << outcome.error;
    }
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[1].method, "DELETE");
    EXPECT_EQ(requests[0].body, "");
    EXPECT_EQ(requests[1].body, "");
}

TEST_F(HttpTest, BrokenExchangesFail) {
    struct Case {
        const char* name;
        Answer answer;
    };
    // Keeps the stall case short: the client gives up after half a second, long before the
    // server's own 15-second limit on a silent connection.
    client->setTimeoutForRead(0.5);
    TestServer server(TestServer::Mode::Trusted);
    for (const Case& c : {Case{"empty reply", Answer::close()}, Case{"reset", Answer::reset()},
                          Case{"stall past the time-out", Answer::stall()}}) {
        server.script(c.answer);
        Outcome outcome = get(server.url("/broken"));
        EXPECT_FALSE(outcome.succeed) << c.name;
        EXPECT_FALSE(outcome.error.empty()) << c.name;
        EXPECT_TRUE(outcome.body.empty()) << c.name;
    }
    // The server records a request before it breaks the exchange, so three entries for three cases
    // show that each request arrived once and was not silently repeated.
    EXPECT_EQ(server.requests().size(), 3u);
}

TEST_F(HttpTest, RefusedConnectionFails) {
    Outcome outcome = get("https://127.0.0.1:" + std::to_string(TestServer::closedPort()) + "/");
    EXPECT_FALSE(outcome.succeed);
    EXPECT_FALSE(outcome.error.empty());
}

TEST_F(HttpTest, PeerThatCannotBeVerifiedIsRefused) {
    struct Case {
        const char* name;
        TestServer::Mode mode;
        std::string caFile;
    };
    // In the first three cases one thing is wrong at a time: no issuing CA, a good issuer but a
    // foreign host name, and a good certificate checked against another CA.
    for (const Case& c : {Case{"self-signed", TestServer::Mode::SelfSigned, TestServer::caFile()},
                          Case{"wrong host name", TestServer::Mode::WrongHost, TestServer::caFile()},
                          Case{"issuer not trusted", TestServer::Mode::Trusted, TestServer::otherCaFile()},
                          Case{"system store", TestServer::Mode::Trusted, ""}}) {
        // The certificate is chosen when the server is built, so each case needs its own server.
        TestServer server(c.mode);
        client->setSslCaFilename(c.caFile);
        Outcome outcome = get(server.url("/secret"));
        EXPECT_FALSE(outcome.succeed) << c.name;
        EXPECT_FALSE(outcome.error.empty()) << c.name;
        // The server records a request only after the TLS handshake and a complete read. An empty
        // list means that the client broke off before its path and headers were delivered.
        EXPECT_TRUE(server.requests().empty()) << c.name << ": the request reached an unverified peer";
    }
}

TEST_F(HttpTest, RedirectIsAnAnswerAndNotFollowed) {
    TestServer server(TestServer::Mode::Trusted);
    // The target is this same server, so a client that followed the redirect would leave a second
    // entry in requests().
    server.script(Answer::redirect(server.url("/elsewhere")));
    Outcome outcome = get(server.url("/here"));
    EXPECT_TRUE(outcome.succeed);
    EXPECT_EQ(outcome.code, 302);
    ASSERT_TRUE(server.waitForRequests(1));
    // Ten more steps give a follow-up request the chance to appear before the count is checked.
    driver.stepFrames(10);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/here");
}

TEST_F(HttpTest, BodyOverTheCapFails) {
    TestServer server(TestServer::Mode::Trusted);
    client->setMaxResponseSize(1000);
    // The limit is inclusive: 1000 bytes pass with a cap of 1000, while 1001 bytes below fail and
    // deliver no partial body.
    server.script(Answer::respond(200, std::string(1000, 'a')));
    Outcome exact = get(server.url("/exact"));
    EXPECT_TRUE(exact.succeed) << exact.error;
    EXPECT_EQ(exact.body.size(), 1000u);

    server.script(Answer::respond(200, std::string(1001, 'a')));
    Outcome over = get(server.url("/over"));
    EXPECT_FALSE(over.succeed);
    EXPECT_TRUE(over.body.empty());
    EXPECT_NE(over.error.find("larger"), std::string::npos) << over.error;
}

// 16u << 20 is 16,777,216 bytes.
TEST_F(HttpTest, DefaultCapIsSixteenMebibytes) { EXPECT_EQ(client->getMaxResponseSize(), 16u << 20); }

TEST_F(HttpTest, PlainHttpOnlyWhenAllowed) {
    TestServer server(TestServer::Mode::Plain);
    Outcome refused = get(server.url("/plain"));
    EXPECT_FALSE(refused.succeed);
    EXPECT_TRUE(server.requests().empty());

    // The same client and server are used again, so the switch takes effect on a running client.
    // The single recorded request at the end is the allowed one.
    client->setAllowInsecureHttp(true);
    Outcome allowed = get(server.url("/plain"));
    EXPECT_TRUE(allowed.succeed) << allowed.error;
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(HttpTest, CancelDropsRunningAndQueuedExchanges) {
    TestServer server(TestServer::Mode::Trusted);
    // Long enough that the stalled exchange is not ended by its own read time-out before the
    // cancel reaches it.
    client->setTimeoutForRead(60);
    server.script(Answer::stall());
    Outcome stalled, queued, after;
    HttpRequest* stalledRequest = request(server.url("/stall"), stalled);
    HttpRequest* queuedRequest = request(server.url("/queued"), queued);
    client->send(stalledRequest);
    client->send(queuedRequest);
    client->send(request(server.url("/after"), after));
    // Once the server has recorded a request, the stalled exchange is known to be running, so the
    // two cancels below meet one running and one waiting request.
    ASSERT_TRUE(server.waitForRequests(1));
    // The waiting request is cancelled first. In the other order, waking the running exchange
    // could let the client start /queued before its cancel arrives.
    client->cancel(queuedRequest);
    client->cancel(stalledRequest);
    // The running exchange is woken at once: the next one completes long before the 60 s time-out.
    ASSERT_TRUE(waitFor(after));
    EXPECT_TRUE(after.succeed) << after.error;
    // A few extra steps give wrongly kept completions the chance to run before the zero counts are
    // checked.
    driver.stepFrames(3);
    EXPECT_EQ(stalled.calls, 0);
    EXPECT_EQ(queued.calls, 0);
    EXPECT_EQ(client->pendingCount(), 0u);
    auto requests = server.requests();
    // /stall and /after reached the server; /queued was dropped without being sent.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].path, "/after");
}

TEST_F(HttpTest, CallbackMaySendTheSameRequestAgain) {
    TestServer server(TestServer::Mode::Trusted);
    server.script(Answer::respond(500, "busy"));
    server.script(Answer::respond(200, "done"));
    Outcome outcome;
    HttpRequest* req = request(server.url("/retry"), outcome);
    std::vector<long> codes;
    // Replaces the callback that request() installed. It sends the request again from inside its
    // own delivery, so the client has to accept a send at that point; only a 500 triggers it, so
    // the 200 ends the chain.
    req->setResponseCallback([&](HttpClient* c, HttpResponse* response) {
        ++outcome.calls;
        codes.push_back(response->getResponseCode());
        if (response->getResponseCode() == 500) c->send(response->getHttpRequest());
    });
    client->send(req);
    ASSERT_TRUE(waitFor(outcome, 2));
    EXPECT_EQ(codes, (std::vector<long>{500, 200}));
    EXPECT_EQ(server.requests().size(), 2u);
}

// Answers at once and counts the exchanges it performed.
class InstantTransport : public engine::network::HttpTransport {
public:
    // The counter belongs to the test, which can go on reading it after the transport has been
    // moved into the client.
    explicit InstantTransport(std::atomic<int>& performed) : _performed(performed) {}
    engine::network::HttpResult perform(const engine::network::HttpExchange&, const std::atomic<bool>&) override {
        engine::network::HttpResult result;
        result.succeed = true;
        result.code = 200;
        // Counted before the return, so seeing the count means that the result is ready but not
        // yet that the client has received it. It is atomic because the test polls it from another
        // thread.
        ++_performed;
        return result;
    }

private:
    std::atomic<int>& _performed;
};

bool waitForPerformed(const std::atomic<int>& performed, int n) {
    // Up to 5000 sleeps of at least 1 ms, so it gives up after 5 seconds or a little more. Unlike
    // waitFor() it steps no frames, which lets a test look at the time between performing and
    // delivery.
    for (int i = 0; i < 5000 && performed < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return performed >= n;
}

TEST_F(HttpTest, CompletionRunsOnlyInALaterFrameStepOnTheMainThread) {
    std::atomic<int> performed{0};
    client->setTransportForTesting(std::make_unique<InstantTransport>(performed));
    Outcome outcome;
    client->send(request("https://example.invalid/", outcome));
    ASSERT_TRUE(waitForPerformed(performed, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the worker hands the result over meanwhile
    // No frame has been stepped since the send, so the callback must not have run even though the
    // exchange is done.
    EXPECT_EQ(outcome.calls, 0) << "completion ran without a frame step";
    ASSERT_TRUE(waitFor(outcome));
    // Further steps must not deliver the same completion again.
    driver.stepFrames(3);
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_TRUE(outcome.inFrameStep);
}

TEST_F(HttpTest, DestroyDropsUndeliveredCompletions) {
    std::atomic<int> performed{0};
    client->setTransportForTesting(std::make_unique<InstantTransport>(performed));
    Outcome outcome;
    client->send(request("https://example.invalid/", outcome));
    ASSERT_TRUE(waitForPerformed(performed, 1));
    // The exchange is done but no frame has run, so its completion is still undelivered when the
    // client goes away. The steps that follow must not bring it back.
    HttpClient::destroyInstance();
    driver.stepFrames(3);
    EXPECT_EQ(outcome.calls, 0);
}

TEST_F(HttpTest, DirectorEndStopsTheClient) {
    TestServer server(TestServer::Mode::Trusted);
    server.script(Answer::stall());
    Outcome outcome;
    client->send(request(server.url("/stall"), outcome));
    // Makes sure that the exchange is really in progress, so end() has to deal with a running one.
    ASSERT_TRUE(server.waitForRequests(1));
    engine::Director::getInstance()->end();
    driver.step();
    EXPECT_EQ(outcome.calls, 0);
    EXPECT_NE(HttpClient::getInstance(), nullptr);  // a fresh client
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
}

}  // namespace
