// The libcurl transport: one easy handle per exchange, driven through a multi handle so that cancel and shutdown
// can wake a transfer that waits on the network.
// Function pointers stand for the library's calls: its type-checking macros would rename them.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/base/RuntimeLibrary.h"
#include "engine/io/HttpTransport.h"

namespace engine {
namespace network {
namespace {

// The user pointer behind the three curl callbacks. It only borrows perform()'s arguments and
// locals, so it must not outlive that call. overSize tells a refusal by onBody apart from other
// write failures.
struct Transfer {
    const HttpExchange* exchange;
    HttpResult* result;
    const std::atomic<bool>* abort;
    bool overSize = false;
};

// Called by curl for each piece of the body. Returning anything but the number of bytes offered
// makes curl end the transfer with an error.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    std::vector<char>& body = transfer->result->body;
    size_t n = size * count;
    // A body of exactly maxResponseSize bytes still passes. With a limit of 100 and 90 bytes held,
    // a piece of 10 is taken and a piece of 11 fails the transfer.
    if (body.size() + n > transfer->exchange->maxResponseSize) {
        transfer->overSize = true;
        return 0;  // fails the transfer
    }
    body.insert(body.end(), data, data + n);
    return n;
}

// Called by curl once per header line, line end included. It must return the full length even for
// lines it does not keep, or the transfer fails.
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    size_t n = size * count;
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    std::vector<std::string>& headers = transfer->result->headers;
    // A new status line (after "100 Continue") starts the headers afresh.
    if (line.compare(0, 5, "HTTP/") == 0) headers.clear();
    // The blank line that ends a header block is empty by now and is not stored.
    if (!line.empty()) headers.push_back(std::move(line));
    return n;
}

// A nonzero answer makes curl abort the transfer. This catches an abort raised while
// curl_multi_perform is busy; run() checks the flag between its rounds.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->abort->load() ? 1 : 0;
}

// Tells whether a header line for this name is present. Only the header's side is lowered, so name
// must be given in lower case.
bool hasHeader(const std::vector<std::string>& headers, const std::string& name) {
    for (const auto& header : headers) {
        if (header.size() < name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(header[i])) == name[i];
        // The name must end here: "Expectation: x" does not match "expect". A ';' counts too, as
        // curl takes "Name;" for a header with an empty value.
        if (same && (header.size() == name.size() || header[name.size()] == ':' || header[name.size()] == ';'))
            return true;
    }
    return false;
}

// Rounds to the nearest millisecond: 0.0015 becomes 1.5, plus 0.5 is 2. Zero and negative input
// give 0, which curl takes as no limit for the whole transfer and as its built-in default for
// connecting.
long millis(double seconds) { return seconds > 0 ? static_cast<long>(seconds * 1000 + 0.5) : 0; }

// libcurl and the libraries it brings (TLS, Kerberos, LDAP, SSH and more) are loaded by the first exchange, not by
// every start of the program: resolving them costs a start several milliseconds, and most runs send nothing.
#define LEXAVINE_CURL_FUNCTIONS(X) \
    X(curl_global_init) \
    X(curl_multi_init) \
    X(curl_multi_cleanup) \
    X(curl_multi_wakeup) \
    X(curl_easy_init) \
    X(curl_slist_append) \
    X(curl_easy_setopt) \
    X(curl_easy_getinfo) \
    X(curl_easy_strerror) \
    X(curl_slist_free_all) \
    X(curl_easy_cleanup) \
    X(curl_multi_add_handle) \
    X(curl_multi_perform) \
    X(curl_multi_info_read) \
    X(curl_multi_poll) \
    X(curl_multi_remove_handle)

// One pointer per listed function, with the exact type from curl's header. The :: is needed
// because each field has the name of the function it stands for. A function added to the list is
// both declared here and looked up in curlApi().
struct CurlApi {
#define LEXAVINE_CURL_POINTER(name) decltype(&::name) name = nullptr;
    LEXAVINE_CURL_FUNCTIONS(LEXAVINE_CURL_POINTER)
#undef LEXAVINE_CURL_POINTER
};

// The library, loaded and set up on the first call from any thread (null when it or a function is missing, logged).
const CurlApi* curlApi() {
    // The initialiser of a function-local static runs once, and other threads wait for it. A
    // failure is remembered as well: later calls get null without another attempt.
    static const CurlApi* api = []() -> const CurlApi* {
        RuntimeLibrary library;
        std::string why;
        if (!library.open("libcurl.so.4", why)) {
            logWithTag(LogLevel::Error, "network", "libcurl cannot be loaded (%s)", why.c_str());
            return nullptr;
        }
        static CurlApi loaded;
#define LEXAVINE_CURL_LOAD(name) library.find(#name, loaded.name);
        LEXAVINE_CURL_FUNCTIONS(LEXAVINE_CURL_LOAD)
#undef LEXAVINE_CURL_LOAD
        const bool all = library.complete();
        // The order matters: curl_global_init is called through its pointer only once the library
        // is known to be complete.
        if (!all || loaded.curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            logWithTag(LogLevel::Error, "network", "this libcurl lacks functions the game uses or cannot start");
            return nullptr;
        }
        return &loaded;  // the library stays loaded for the process
    }();
    return api;
}

class CurlTransport : public HttpTransport {
public:
    ~CurlTransport() override {
        // A multi handle exists only if curlApi() succeeded in perform(), so its result needs no
        // null check here or in wake().
        if (CURLM* multi = _multi.load()) curlApi()->curl_multi_cleanup(multi);
    }

    // Before the first exchange there is no transfer to wake: one starting then sees the abort flag first.
    void wake() override {
        if (CURLM* multi = _multi.load()) curlApi()->curl_multi_wakeup(multi);
    }

    HttpResult perform(const HttpExchange& exchange, const std::atomic<bool>& abort) override {
        HttpResult result;
        const CurlApi* loaded = curlApi();
        if (!loaded) {
            result.error = "libcurl cannot be loaded";
            return result;
        }
        const CurlApi& api = *loaded;
        // The multi handle is kept for later exchanges, which lets curl reuse open connections.
        std::call_once(_made, [this, &api] { _multi = api.curl_multi_init(); });
        Transfer transfer{&exchange, &result, &abort};
        CURL* easy = api.curl_easy_init();
        curl_slist* headers = nullptr;
        // curl copies each string but not the list itself, so the list has to live until the
        // transfer is over.
        for (const auto& header : exchange.headers) headers = api.curl_slist_append(headers, header.c_str());
        // Without this curl may wait a second for "100 Continue" before sending a body.
        if (!hasHeader(exchange.headers, "expect")) headers = api.curl_slist_append(headers, "Expect:");
        char error[CURL_ERROR_SIZE] = {0};

        api.curl_easy_setopt(easy, CURLOPT_URL, exchange.url.c_str());
        api.curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, exchange.allowInsecureHttp ? "http,https" : "https");
        // Without this curl may use signals for time-outs in name lookup, which does not suit a
        // program with several threads.
        api.curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        // A 3xx answer is therefore returned like any other, with its own code and headers.
        api.curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        api.curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        api.curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!exchange.caFile.empty()) {
            api.curl_easy_setopt(easy, CURLOPT_CAINFO, exchange.caFile.c_str());
            // Clears the default certificate directory, so that only caFile decides which
            // authorities count.
            api.curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
        }
        api.curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, millis(exchange.connectTimeout));
        api.curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, millis(exchange.transferTimeout));
        // This stops an answer whose announced size is too large before its body is read. onBody
        // covers bodies of unannounced length.
        api.curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(exchange.maxResponseSize));
        api.curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        // curl writes into this buffer during the transfer, so it must stay in place until the
        // handle is done with it.
        api.curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
        api.curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
        api.curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
        api.curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &onHeader);
        api.curl_easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
        // Progress calls are off by default; without this line onProgress would not run.
        api.curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        api.curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &onProgress);
        api.curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
        switch (exchange.type) {
            case HttpRequest::Type::GET:
                api.curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
                break;
            case HttpRequest::Type::DELETE:
                api.curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
                break;
            case HttpRequest::Type::PUT:
                // Only the method word changes; the body goes out the same way as for POST.
                api.curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PUT");
                [[fallthrough]];
            case HttpRequest::Type::POST:
                // The explicit size lets the body hold NUL bytes; otherwise curl would measure it
                // as a C string. curl does not copy the data, so exchange.body must stay unchanged
                // during run().
                api.curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(exchange.body.size()));
                api.curl_easy_setopt(easy, CURLOPT_POSTFIELDS, exchange.body.data());
                break;
        }

        CURLcode code = run(easy, abort);
        if (code == CURLE_OK) {
            result.succeed = true;
            api.curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.code);
        } else {
            // Drops a partly received body. The code stays 0, while headers received so far remain
            // in the result.
            result.body.clear();
            if (abort)
                result.error = "cancelled";
            else if (transfer.overSize || code == CURLE_FILESIZE_EXCEEDED)
                result.error = "answer larger than " + std::to_string(exchange.maxResponseSize) + " bytes";
            else
                result.error = error[0] ? error : api.curl_easy_strerror(code);
        }
        api.curl_slist_free_all(headers);
        api.curl_easy_cleanup(easy);
        return result;
    }

private:
    // Drives one transfer to its end or until abort is set, and returns curl's code for it. It
    // needs the multi handle that perform() makes first.
    CURLcode run(CURL* easy, const std::atomic<bool>& abort) {
        const CurlApi& api = *curlApi();
        CURLM* multi = _multi.load();
        api.curl_multi_add_handle(multi, easy);
        // The answer when the loop ends without a finished transfer. If abort is already set on
        // entry, the loop is skipped and nothing is sent.
        CURLcode code = CURLE_ABORTED_BY_CALLBACK;
        for (bool done = false; !done && !abort;) {
            int running = 0;
            if (api.curl_multi_perform(multi, &running) != CURLM_OK) break;
            int left = 0;
            while (CURLMsg* message = api.curl_multi_info_read(multi, &left)) {
                if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                    // Copied out now, because the message does not survive
                    // curl_multi_remove_handle.
                    code = message->data.result;
                    done = true;
                }
            }
            // Sleeps until there is network activity, a curl timer is due, wake() is called or one
            // second has passed. The loop then looks at abort again.
            if (!done) api.curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
        // The easy handle must leave the multi handle before perform() cleans it up.
        api.curl_multi_remove_handle(multi, easy);
        return code;
    }

    std::once_flag _made;
    // Atomic because wake() may read it from another thread while the first exchange sets it.
    std::atomic<CURLM*> _multi{nullptr};  // made by the first exchange
};

}  // namespace

std::unique_ptr<HttpTransport> makeCurlTransport() { return std::make_unique<CurlTransport>(); }

}  // namespace network
}  // namespace engine
