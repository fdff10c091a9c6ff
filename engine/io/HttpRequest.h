#pragma once
// One HTTP exchange to make: method, URL, headers (sent verbatim), body, and the completion callback.
// Main thread only; the client copies what it sends, so a request may be changed and sent again.
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {
namespace network {

class HttpClient;
class HttpResponse;

class HttpRequest : public Ref {
public:
    enum class Type { GET, POST, PUT, DELETE };
    using Callback = std::function<void(HttpClient*, HttpResponse*)>;

    HttpRequest() = default;

    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }
    void setUrl(const std::string& url) { _url = url; }
    const std::string& getUrl() const { return _url; }
    // The body, sent for POST and PUT.
    void setRequestData(const char* data, std::size_t length) { _data.assign(data, data + length); }
    const std::vector<char>& getRequestData() const { return _data; }
    // Header lines such as "Content-Type:application/json", passed as given.
    void setHeaders(std::vector<std::string> headers) { _headers = std::move(headers); }
    const std::vector<std::string>& getHeaders() const { return _headers; }
    void setResponseCallback(Callback callback) { _callback = std::move(callback); }
    const Callback& getResponseCallback() const { return _callback; }
    void setTag(const std::string& tag) { _tag = tag; }
    const std::string& getTag() const { return _tag; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

private:
    Type _type = Type::GET;
    std::string _url, _tag;
    std::vector<char> _data;
    std::vector<std::string> _headers;
    Callback _callback;
    void* _userData = nullptr;
};

}  // namespace network
}  // namespace engine
