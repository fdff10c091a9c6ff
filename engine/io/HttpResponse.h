#pragma once
// The outcome of one exchange, handed to the request's callback on the main thread.
// isSucceed() is true when an HTTP answer with a complete body arrived, whatever its status code; connection or
// TLS failures, time-outs, cut or over-size bodies and refused URLs fail, with an error text.
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/io/HttpRequest.h"

namespace engine {
namespace network {

class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request) : _request(request) { _request->retain(); }

    HttpRequest* getHttpRequest() const { return _request; }
    bool isSucceed() const { return _succeed; }
    long getResponseCode() const { return _code; }
    std::vector<char>* getResponseData() { return &_data; }
    // Header lines of the answer as received, without line ends (the status line first).
    const std::vector<std::string>& getResponseHeaders() const { return _headers; }
    // Value of the first header of that name (any case), blanks trimmed; "" when absent.
    std::string getResponseHeader(const std::string& name) const;
    const char* getErrorBuffer() const { return _error.c_str(); }

    // Filled in by the client.
    void setSucceed(bool succeed) { _succeed = succeed; }
    void setResponseCode(long code) { _code = code; }
    void setResponseData(std::vector<char> data) { _data = std::move(data); }
    void setResponseHeaders(std::vector<std::string> headers) { _headers = std::move(headers); }
    void setErrorBuffer(const std::string& error) { _error = error; }

private:
    ~HttpResponse() override { _request->release(); }

    HttpRequest* _request;
    bool _succeed = false;
    long _code = 0;
    std::vector<char> _data;
    std::vector<std::string> _headers;
    std::string _error;
};

}  // namespace network
}  // namespace engine
