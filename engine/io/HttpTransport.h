#pragma once
// How the HTTP client performs one exchange: libcurl by default, a script in tests. Runs on the client's worker
// thread and never sees the request object itself.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/HttpRequest.h"

namespace engine {
namespace network {

struct HttpExchange {
    HttpRequest::Type type = HttpRequest::Type::GET;
    std::string url;
    std::vector<std::string> headers;
    std::vector<char> body;
    double connectTimeout = 30, transferTimeout = 60;  // seconds
    std::size_t maxResponseSize = 16u << 20;
    std::string caFile;  // "" = the system store
    bool allowInsecureHttp = false;
};

struct HttpResult {
    bool succeed = false;
    long code = 0;
    std::vector<char> body;
    std::vector<std::string> headers;
    std::string error;
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Worker thread. Returns a failed result soon after `abort` becomes true.
    virtual HttpResult perform(const HttpExchange& exchange, const std::atomic<bool>& abort) = 0;
    // Any thread: wakes a waiting perform() so that it sees `abort` at once.
    virtual void wake() {}
};

// The libcurl transport: TLS peer and host always verified, no redirects, no signals.
std::unique_ptr<HttpTransport> makeCurlTransport();

}  // namespace network
}  // namespace engine
