#pragma once
// A loopback HTTP/HTTPS server for the HTTP client's tests: 127.0.0.1 on an ephemeral port, one connection at a
// time, started by the constructor and stopped by the destructor. It records each request and answers from a
// script (the default answer once the script is used up). Certificates are made in-process at first use.
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace nettest {

struct RecordedRequest {
    std::string method, path;
    std::vector<std::string> headerLines;  // as received, without line ends
    std::string body;
    // Value of the first header of that name (any case), or "".
    std::string header(const std::string& name) const;
};

struct Answer {
    enum class Kind { Respond, Close, Stall, Reset };
    Kind kind = Kind::Respond;
    int status = 200;
    std::string body;
    std::vector<std::string> headers;  // extra header lines

    static Answer respond(int status, std::string body, std::vector<std::string> headers = {});
    static Answer redirect(const std::string& location);
    static Answer close();  // reads the request, closes without a byte of answer
    static Answer stall();  // reads the request, answers nothing until the client gives up
    static Answer reset();  // reads the request, resets the connection
};

class TestServer {
public:
    // Trusted: signed by the test CA for 127.0.0.1 and localhost. SelfSigned: right names, unknown issuer.
    // WrongHost: signed by the test CA for another host name only.
    enum class Mode { Plain, Trusted, SelfSigned, WrongHost };
    explicit TestServer(Mode mode);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int port() const { return _port; }
    std::string url(const std::string& path = "/") const;
    void script(Answer answer);
    void setDefaultAnswer(Answer answer);
    std::vector<RecordedRequest> requests() const;
    // Blocks (bounded) until n requests arrived.
    bool waitForRequests(std::size_t n, double seconds = 10) const;

    // PEM file of the test CA.
    static const std::string& caFile();
    // PEM file of a CA that signed nothing the servers use.
    static const std::string& otherCaFile();
    // A loopback port nobody listens on.
    static int closedPort();

private:
    void serve();
    void handle(int fd);

    Mode _mode;
    int _listen = -1, _port = 0;
    int _stopPipe[2] = {-1, -1};
    void* _ssl = nullptr;  // SSL_CTX
    std::thread _thread;
    mutable std::mutex _mutex;
    mutable std::condition_variable _arrived;
    std::deque<Answer> _script;
    Answer _default = Answer::respond(200, "ok");
    std::vector<RecordedRequest> _requests;
};

}  // namespace nettest
