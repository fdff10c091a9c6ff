// The libcurl transport: one easy handle per exchange, driven through a multi handle so that cancel and shutdown
// can wake a transfer that waits on the network.
#include <curl/curl.h>

#include <cctype>
#include <mutex>

#include "engine/io/HttpTransport.h"

namespace engine {
namespace network {
namespace {

struct Transfer {
    const HttpExchange* exchange;
    HttpResult* result;
    const std::atomic<bool>* abort;
    bool overSize = false;
};

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::vector<char>& body = transfer->result->body;
    size_t n = size * count;
    if (body.size() + n > transfer->exchange->maxResponseSize) {
        transfer->overSize = true;
        return 0;  // fails the transfer
    }
    body.insert(body.end(), data, data + n);
    return n;
}

size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    std::vector<std::string>& headers = transfer->result->headers;
    // A new status line (after "100 Continue") starts the headers afresh.
    if (line.compare(0, 5, "HTTP/") == 0) headers.clear();
    if (!line.empty()) headers.push_back(std::move(line));
    return n;
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->abort->load() ? 1 : 0;
}

bool hasHeader(const std::vector<std::string>& headers, const std::string& name) {
    for (const auto& header : headers) {
        if (header.size() < name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(header[i])) == name[i];
        if (same && (header.size() == name.size() || header[name.size()] == ':' || header[name.size()] == ';'))
            return true;
    }
    return false;
}

long millis(double seconds) { return seconds > 0 ? static_cast<long>(seconds * 1000 + 0.5) : 0; }

class CurlTransport : public HttpTransport {
public:
    CurlTransport() {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        _multi = curl_multi_init();
    }
    ~CurlTransport() override { curl_multi_cleanup(_multi); }

    void wake() override { curl_multi_wakeup(_multi); }

    HttpResult perform(const HttpExchange& exchange, const std::atomic<bool>& abort) override {
        HttpResult result;
        Transfer transfer{&exchange, &result, &abort};
        CURL* easy = curl_easy_init();
        curl_slist* headers = nullptr;
        for (const auto& header : exchange.headers) headers = curl_slist_append(headers, header.c_str());
        // Without this curl may wait a second for "100 Continue" before sending a body.
        if (!hasHeader(exchange.headers, "expect")) headers = curl_slist_append(headers, "Expect:");
        char error[CURL_ERROR_SIZE] = {0};

        curl_easy_setopt(easy, CURLOPT_URL, exchange.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, exchange.allowInsecureHttp ? "http,https" : "https");
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!exchange.caFile.empty()) {
            curl_easy_setopt(easy, CURLOPT_CAINFO, exchange.caFile.c_str());
            curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
        }
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, millis(exchange.connectTimeout));
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, millis(exchange.transferTimeout));
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(exchange.maxResponseSize));
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &onProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
        switch (exchange.type) {
            case HttpRequest::Type::GET:
                curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
                break;
            case HttpRequest::Type::DELETE:
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
                break;
            case HttpRequest::Type::PUT:
                curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
                [[fallthrough]];
            case HttpRequest::Type::POST:
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(exchange.body.size()));
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, exchange.body.data());
                break;
        }

        CURLcode code = run(easy, abort);
        if (code == CURLE_OK) {
            result.succeed = true;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.code);
        } else {
            result.body.clear();
            if (abort)
                result.error = "cancelled";
            else if (transfer.overSize || code == CURLE_FILESIZE_EXCEEDED)
                result.error = "answer larger than " + std::to_string(exchange.maxResponseSize) + " bytes";
            else
                result.error = error[0] ? error : curl_easy_strerror(code);
        }
        curl_slist_free_all(headers);
        curl_easy_cleanup(easy);
        return result;
    }

private:
    CURLcode run(CURL* easy, const std::atomic<bool>& abort) {
        curl_multi_add_handle(_multi, easy);
        CURLcode code = CURLE_ABORTED_BY_CALLBACK;
        for (bool done = false; !done && !abort;) {
            int running = 0;
            if (curl_multi_perform(_multi, &running) != CURLM_OK) break;
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(_multi, &left)) {
                if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                    code = message->data.result;
                    done = true;
                }
            }
            if (!done) curl_multi_poll(_multi, nullptr, 0, 1000, nullptr);
        }
        curl_multi_remove_handle(_multi, easy);
        return code;
    }

    CURLM* _multi;
};

}  // namespace

std::unique_ptr<HttpTransport> makeCurlTransport() { return std::make_unique<CurlTransport>(); }

}  // namespace network
}  // namespace engine
