#pragma once
// The asynchronous HTTP client. send() holds the request and queues a copy of it; one worker thread performs the
// exchanges one at a time in send order; each completion runs the request's callback on the main thread, in the
// frame step after the exchange finished, and then drops the response and the hold on the request. A request may
// be sent again, also from its own callback. Main thread only, except where noted.
#include <condition_variable>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/io/HttpRequest.h"
#include "engine/io/HttpResponse.h"
#include "engine/io/HttpTransport.h"

namespace engine {
namespace network {

class HttpClient {
public:
    static HttpClient* getInstance();
    // Aborts the running exchange and drops queued requests and undelivered completions (also at Director::end()).
    static void destroyInstance();

    void send(HttpRequest* request);
    // Drops every pending exchange of the request, queued or running: its callback is not called.
    void cancel(HttpRequest* request);

    // Settings apply to requests sent afterwards.
    void setTimeoutForConnect(double seconds) { _connectTimeout = seconds; }
    double getTimeoutForConnect() const { return _connectTimeout; }
    // The whole exchange.
    void setTimeoutForRead(double seconds) { _transferTimeout = seconds; }
    double getTimeoutForRead() const { return _transferTimeout; }
    // Trusted certificates instead of the system store.
    void setSslCaFilename(const std::string& path) { _caFile = path; }
    const std::string& getSslCaFilename() const { return _caFile; }
    // Plain http:// URLs; for tests only. Without it, only https:// is spoken.
    void setAllowInsecureHttp(bool allow) { _allowInsecureHttp = allow; }
    // A larger answer body fails the exchange.
    void setMaxResponseSize(std::size_t bytes) { _maxResponseSize = bytes; }
    std::size_t getMaxResponseSize() const { return _maxResponseSize; }
    // Replaces libcurl, e.g. with a scripted transport; exchanges already running finish on the old one.
    void setTransportForTesting(std::unique_ptr<HttpTransport> transport);

    // Sent requests whose completion has not run yet.
    std::size_t pendingCount() const { return _pending.size(); }

private:
    struct Job;
    HttpClient();
    ~HttpClient();
    void work();
    // Any thread: hands the result to the main-thread queue.
    void post(std::shared_ptr<Job> job, HttpResult result);
    void deliver(const std::shared_ptr<Job>& job, HttpResult& result);

    double _connectTimeout = 30, _transferTimeout = 60;
    std::size_t _maxResponseSize = 16u << 20;
    std::string _caFile;
    bool _allowInsecureHttp = false;

    std::list<std::shared_ptr<Job>> _pending;  // main thread: sent, completion not yet run
    std::shared_ptr<bool> _alive;              // main thread: false once destroyed; queued deliveries check it

    std::mutex _mutex;  // guards what follows
    std::condition_variable _wake;
    std::deque<std::shared_ptr<Job>> _queue;
    std::shared_ptr<HttpTransport> _transport;
    std::shared_ptr<HttpTransport> _active;  // the one the worker is using
    bool _stop = false;
    std::thread _worker;
};

}  // namespace network
}  // namespace engine
