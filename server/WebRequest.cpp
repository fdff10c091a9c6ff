/*
 * Sends JSON requests through the engine's HTTP client and brings each outcome back to the handler
 * given with the request. Get, Post and Put all go through send, which enters the request in the
 * resends table before handing it over. onHttpRequestCompleted looks the request up there, then
 * delivers the answer, sends it again or drops it. An entry in the table stands for one reference
 * on the request, so erasing the entry and releasing the request go together.
 */
#include "server/WebRequest.h"

#include <map>
#include <string>

#include "engine/io/HttpClient.h"

#ifndef LEXAVINE_API_CA_FILE
#define LEXAVINE_API_CA_FILE ""
#endif

using engine::network::HttpClient;
using engine::network::HttpRequest;
using engine::network::HttpResponse;

WebRequest* WebRequest::webreqInstance = nullptr;

namespace {

constexpr int32_t kMaxResends = 5;

uint32_t lastRequestId = 1;
// Each request the transport holds, with the number of times it was sent again.
std::map<HttpRequest*, int32_t> resends;

// The file name is set again on each call, before the client is used, and only when the build
// supplied one.
HttpClient* client() {
    HttpClient* http = HttpClient::getInstance();
    static const std::string caFile = LEXAVINE_API_CA_FILE;
    if (!caFile.empty()) http->setSslCaFilename(caFile);
    return http;
}

}  // namespace

uint32_t WebRequest::send(int method, const char* tag, const char* url, const char* body, int32_t length,
                          IResponseHandler* handler) {
    if (!webreqInstance) webreqInstance = new WebRequest();
    auto* request = new HttpRequest();  // the transport's hold, given up when the request completes or is dropped
    request->setRequestType(static_cast<HttpRequest::Type>(method));
    request->setUrl(url ? url : "");
    request->setHeaders({"Content-Type:application/json"});
    request->setTag(tag);
    if (body && length > 0) request->setRequestData(body, static_cast<std::size_t>(length));
    // A raw pointer, not owned: the handler must outlive the request or call ForgetHandler first.
    request->setUserData(handler);
    request->setResponseCallback([](HttpClient* http, HttpResponse* response) {
        webreqInstance->onHttpRequestCompleted(http, response);
    });
    // Entered before sending, because a completion without an entry is ignored.
    resends[request] = 0;
    client()->send(request);
    return ++lastRequestId;
}

uint32_t WebRequest::Get(const char* url, IResponseHandler* handler, const void*) {
    return send(static_cast<int>(HttpRequest::Type::GET), "GET test1", url, nullptr, 0, handler);
}

uint32_t WebRequest::Post(const char* url, const char* body, int32_t length, IResponseHandler* handler, const void*,
                          ISetHeaderHandler*) {
    return send(static_cast<int>(HttpRequest::Type::POST), "POST test1", url, body, length, handler);
}

uint32_t WebRequest::Put(const char* url, const char* body, int32_t length, IResponseHandler* handler, const void*,
                         ISetHeaderHandler*) {
    return send(static_cast<int>(HttpRequest::Type::PUT), "PUT test1", url, body, length, handler);
}

void WebRequest::RetryRequest(HttpRequest* request) {
    if (request) client()->send(request);
}

// With the user data cleared, an answer is dropped quietly and a failure is not sent again, since
// a re-send needs a handler.
void WebRequest::ForgetHandler(IResponseHandler* handler) {
    for (auto& entry : resends)
        if (entry.first->getUserData() == handler) entry.first->setUserData(nullptr);
}

void WebRequest::onHttpRequestCompleted(HttpClient* http, HttpResponse* response) {
    if (!response) return;
    HttpRequest* request = response->getHttpRequest();
    auto entry = resends.find(request);
    if (entry == resends.end()) return;  // not one of ours, or given up already
    auto* handler = static_cast<IResponseHandler*>(request->getUserData());
    if (response->isSucceed()) {
        // Erased before the handler runs, so it may start new requests and PendingCount no longer
        // counts this one. The release waits until afterwards, because the url passed on belongs
        // to the request.
        resends.erase(entry);
        if (handler)
            handler->HandleWebResponse(nullptr, request->getUrl().c_str(),
                                       static_cast<uint32_t>(response->getResponseCode()), response->getResponseData(),
                                       response);
        request->release();
        return;
    }
    // The count starts at 0; failures one to five raise it to 5 and send again, and the sixth
    // falls through to the drop.
    if (handler && entry->second < kMaxResends) {
        ++entry->second;
        // The same request goes out again, so its entry and reference are kept by returning here.
        http->send(request);
        return;
    }
    resends.erase(entry);
    if (handler) handler->HandleDroppedRequest();
    request->release();
}

std::size_t WebRequest::PendingCount() { return resends.size(); }

void WebRequest::ResetForTesting() {
    while (!resends.empty()) {
        HttpRequest* request = resends.begin()->first;
        // Erased before the cancel, so a completion reported during it finds no entry and is
        // ignored.
        resends.erase(resends.begin());
        HttpClient::getInstance()->cancel(request);
        request->release();
    }
    lastRequestId = 1;
}
