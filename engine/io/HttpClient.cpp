/*
 * Carries requests from the main thread to one worker and their results back. send() copies a
 * request into a Job, work() performs it, post() queues the result for the main thread, and
 * deliver() runs the callback and gives up the hold on the request. A job stays in _pending from
 * send() until deliver() or the destructor takes it, and whichever does so releases the request
 * once. Cancelled jobs make the same trip without a callback.
 */
#include "engine/io/HttpClient.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"

namespace engine {
namespace network {

// Shared by _pending, _queue and the worker. The exchange is filled in before the job is queued
// and the worker then reads it without a lock; abort is atomic because the main thread sets it
// while the worker may be reading it.
struct HttpClient::Job {
    HttpRequest* request = nullptr;  // the send's hold, given up on the main thread
    HttpExchange exchange;
    std::atomic<bool> abort{false};  // cancelled, or the client is going away
};

namespace {
HttpClient* instance = nullptr;

bool hasScheme(const std::string& url, const char* scheme) {
    std::string lower = url.substr(0, std::char_traits<char>::length(scheme));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower == scheme;
}
}  // namespace

HttpClient* HttpClient::getInstance() {
    if (!instance) {
        static const int endHook = Director::getInstance()->addEndHook(&HttpClient::destroyInstance);
        (void)endHook;
        instance = new HttpClient();
    }
    return instance;
}

void HttpClient::destroyInstance() {
    HttpClient* client = instance;
    // Cleared before the delete, so instance does not point at a client that is being torn down.
    instance = nullptr;
    delete client;
}

HttpClient::HttpClient() : _alive(std::make_shared<bool>(true)), _transport(makeCurlTransport()) {
    // Started last, when the members that work() uses are ready.
    _worker = std::thread(&HttpClient::work, this);
}

// Deliveries already queued on the main thread hold their own share of _alive, so clearing it
// first turns them into no-ops that leave this object untouched.
HttpClient::~HttpClient() {
    *_alive = false;
    // The flags go up before the wake below, so a transport that wakes finds its abort already
    // set.
    for (auto& job : _pending) job->abort = true;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
        _queue.clear();
        if (_active) _active->wake();
    }
    _wake.notify_all();
    // Must run without _mutex held, since the worker needs the lock to finish its round and see
    // _stop.
    _worker.join();
    for (auto& job : _pending) job->request->release();
}

void HttpClient::setTransportForTesting(std::unique_ptr<HttpTransport> transport) {
    std::lock_guard<std::mutex> lock(_mutex);
    _transport = transport ? std::shared_ptr<HttpTransport>(std::move(transport)) : makeCurlTransport();
}

void HttpClient::send(HttpRequest* request) {
    if (!request) return;
    // Balanced by the release in deliver(), or in the destructor if the completion has not run by
    // then.
    request->retain();
    auto job = std::make_shared<Job>();
    job->request = request;
    HttpExchange& exchange = job->exchange;
    exchange.type = request->getRequestType();
    exchange.url = request->getUrl();
    exchange.headers = request->getHeaders();
    if (exchange.type == HttpRequest::Type::POST || exchange.type == HttpRequest::Type::PUT)
        exchange.body = request->getRequestData();
    exchange.connectTimeout = _connectTimeout;
    exchange.transferTimeout = _transferTimeout;
    exchange.maxResponseSize = _maxResponseSize;
    exchange.caFile = _caFile;
    exchange.allowInsecureHttp = _allowInsecureHttp;
    _pending.push_back(job);

    if (!hasScheme(exchange.url, "https://") && !(_allowInsecureHttp && hasScheme(exchange.url, "http://"))) {
        HttpResult refused;
        refused.error = "refused URL (only https:// is allowed): " + exchange.url;
        // Even a refusal goes through the main-thread queue, so the callback does not run inside
        // send(). It skips the worker, so it may complete before requests sent earlier.
        post(job, std::move(refused));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _queue.push_back(std::move(job));
    }
    _wake.notify_one();
}

void HttpClient::cancel(HttpRequest* request) {
    bool any = false;
    // Goes through the whole list because one request may have been sent several times. The jobs
    // stay in _pending, and in pendingCount(), until deliver() removes them.
    for (auto& job : _pending) {
        if (job->request != request) continue;
        job->abort = true;
        any = true;
    }
    std::lock_guard<std::mutex> lock(_mutex);
    if (any && _active) _active->wake();
}

void HttpClient::work() {
    for (;;) {
        std::shared_ptr<Job> job;
        std::shared_ptr<HttpTransport> transport;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [this] { return _stop || !_queue.empty(); });
            if (_stop) return;
            job = std::move(_queue.front());
            _queue.pop_front();
            // Set in the same locked step that takes the job, so cancel() and the destructor can
            // wake this transport. The local copy keeps it alive if setTransportForTesting() swaps
            // it meanwhile.
            transport = _active = _transport;
        }
        HttpResult result;
        // Runs without the lock, so send() and cancel() do not wait for the network. An aborted
        // job is still posted, because its request is released on the main thread.
        if (!job->abort) result = transport->perform(job->exchange, job->abort);
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _active.reset();
        }
        post(std::move(job), std::move(result));
    }
}

void HttpClient::post(std::shared_ptr<Job> job, HttpResult result) {
    performFunctionInMainThread(
        [this, alive = _alive, job = std::move(job), result = std::move(result)]() mutable {
            if (*alive) deliver(job, result);
        });
}

void HttpClient::deliver(const std::shared_ptr<Job>& job, HttpResult& result) {
    // Removed before the callback: if that destroys the client, the destructor no longer finds
    // this job and does not release its request a second time.
    _pending.remove(job);
    HttpRequest* request = job->request;
    if (!job->abort) {
        auto* response = new HttpResponse(request);
        response->setSucceed(result.succeed);
        response->setResponseCode(result.code);
        response->setResponseData(std::move(result.body));
        response->setResponseHeaders(std::move(result.headers));
        response->setErrorBuffer(result.error);
        // A local copy, so the function being run survives if the callback gives the request
        // another one.
        HttpRequest::Callback callback = request->getResponseCallback();
        // The callback may send the request again or even destroy the client: nothing of `this` is used after it.
        if (callback) callback(this, response);
        response->release();
    }
    request->release();
}

}  // namespace network
}  // namespace engine
