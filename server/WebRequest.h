#pragma once
// The transport of server requests: JSON over HTTPS through the engine's HTTP client. A failed exchange (no
// answer at all) is sent again at once, up to five times; every answer, whatever its status code, goes to the
// request's handler on the main thread. Main thread only.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {
namespace network {
class HttpClient;
class HttpRequest;
class HttpResponse;
}  // namespace network
}  // namespace engine

class WebRequest {
public:
    class IResponseHandler {
    public:
        // userData is always null from the transport; url is the request's; body the answer's bytes.
        virtual void HandleWebResponse(const void* userData, const char* url, uint32_t code, std::vector<char>* body,
                                       engine::network::HttpResponse* response) = 0;
        // The request failed six exchanges in a row and was given up.
        virtual void HandleDroppedRequest() = 0;

    protected:
        virtual ~IResponseHandler() = default;
    };

    // A header hook: accepted for the callers' sake, never called.
    class ISetHeaderHandler {
    protected:
        virtual ~ISetHeaderHandler() = default;
    };

    // Each returns the new request id (never 0); userData and headerHook are not used.
    static uint32_t Get(const char* url, IResponseHandler* handler, const void* userData);
    static uint32_t Post(const char* url, const char* body, int32_t length, IResponseHandler* handler,
                         const void* userData, ISetHeaderHandler* headerHook);
    static uint32_t Put(const char* url, const char* body, int32_t length, IResponseHandler* handler,
                        const void* userData, ISetHeaderHandler* headerHook);
    // Does nothing: a cancelled request still completes and is handled.
    static void CancelRequest(uint32_t requestId) {}
    // Hands the request to the client again, without touching the re-send table.
    static void RetryRequest(engine::network::HttpRequest* request);
    // The handler is going away: its pending requests complete without reaching it.
    static void ForgetHandler(IResponseHandler* handler);

    void onHttpRequestCompleted(engine::network::HttpClient* client, engine::network::HttpResponse* response);

    static WebRequest* webreqInstance;

    // Requests sent and not yet completed or dropped.
    static std::size_t PendingCount();
    // Gives up every pending request and starts the id counter afresh (test isolation).
    static void ResetForTesting();

private:
    static uint32_t send(int method, const char* tag, const char* url, const char* body, int32_t length,
                         IResponseHandler* handler);
};
