/*
 * Runs a small HTTP or HTTPS server on a loopback port, with certificates generated on first use
 * and shared by the servers of the process. A background thread accepts one connection at a time,
 * reads a full request, records it and replies with the next scripted answer, or with the default
 * one when the script is empty. The script, the default and the recorded requests are shared with
 * the test thread under one mutex. A pipe carries the stop signal to the thread, which the
 * destructor joins before it closes the descriptors.
 */
#include "tests/engine/net/TestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ec.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace nettest {
namespace {

// ---- certificates ----

EVP_PKEY* newKey() { return EVP_EC_gen("P-256"); }

void addExtension(X509* cert, X509V3_CTX* ctx, int nid, const char* value) {
    // Parses the value from OpenSSL's configuration syntax, such as "critical,CA:TRUE", and gives
    // null when it cannot be read.
    X509_EXTENSION* ext = X509V3_EXT_nconf_nid(nullptr, ctx, nid, value);
    if (!ext) throw std::runtime_error("bad certificate extension");
    // The certificate receives its own copy, so the extension is freed here. Position -1 appends
    // it.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// Signed by issuer (self-signed when issuer is null).
X509* makeCert(EVP_PKEY* key, const char* commonName, const char* altNames, bool ca, X509* issuer,
               EVP_PKEY* issuerKey) {
    // Shared by all certificates, so two from the same issuer cannot carry the same serial number.
    static long serial = 1;
    X509* cert = X509_new();
    // Versions count from zero, so 2 means X.509 v3, the version that allows the extensions added
    // below.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), serial++);
    // Valid from an hour ago, which tolerates small clock differences, until seven days from now.
    // That is ample, as the certificates are made anew in each process.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 7L * 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // Without an issuer the certificate names itself, which is what makes it self-signed; the
    // signature below then uses its own key.
    X509_set_issuer_name(cert, issuer ? X509_get_subject_name(issuer) : name);
    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, issuer ? issuer : cert, cert, nullptr, nullptr, 0);
    // A CA needs the right to sign certificates, while a server certificate is limited to server
    // use and lists the names it is valid for. altNames may therefore be null only for a CA.
    if (ca) {
        addExtension(cert, &ctx, NID_basic_constraints, "critical,CA:TRUE");
        addExtension(cert, &ctx, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        addExtension(cert, &ctx, NID_basic_constraints, "CA:FALSE");
        addExtension(cert, &ctx, NID_ext_key_usage, "serverAuth");
        addExtension(cert, &ctx, NID_subject_alt_name, altNames);
    }
    // Signing comes last because the signature covers all the fields and extensions; a change
    // after it would make the certificate invalid.
    X509_sign(cert, issuer ? issuerKey : key, EVP_sha256());
    return cert;
}

// Writes the certificate only, without a key: this is all a client needs to trust the CA.
void writePem(X509* cert, const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file) throw std::runtime_error("cannot write " + path);
    PEM_write_X509(file, cert);
    std::fclose(file);
}

// Two CAs and three server certificates. The server certificates share one key, so the server can
// load the same key whatever certificate its mode selects.
struct Pki {
    EVP_PKEY* serverKey;
    X509 *trusted, *selfSigned, *wrongHost;
    std::string dir, caFile, otherCaFile;

    Pki() {
        char pattern[] = "/tmp/lexavine-net-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("mkdtemp failed");
        dir = pattern;
        EVP_PKEY* caKey = newKey();
        X509* ca = makeCert(caKey, "Lexavine Test CA", nullptr, true, nullptr, nullptr);
        EVP_PKEY* otherKey = newKey();
        X509* other = makeCert(otherKey, "Lexavine Other CA", nullptr, true, nullptr, nullptr);
        serverKey = newKey();
        // The client connects to an IP address, so the alternative names need an IP entry; a DNS
        // entry alone would not match 127.0.0.1.
        trusted = makeCert(serverKey, "127.0.0.1", "IP:127.0.0.1,DNS:localhost", false, ca, caKey);
        // Same names as the trusted one but no CA behind it, so only the check of the issuer can
        // fail.
        selfSigned = makeCert(serverKey, "127.0.0.1", "IP:127.0.0.1,DNS:localhost", false, nullptr, nullptr);
        // Signed by the trusted CA but valid for another host, so only the check of the name can
        // fail.
        wrongHost = makeCert(serverKey, "wrong.example", "DNS:wrong.example", false, ca, caKey);
        caFile = dir + "/ca.pem";
        otherCaFile = dir + "/other-ca.pem";
        writePem(ca, caFile);
        writePem(other, otherCaFile);
    }
    ~Pki() {
        // The overload with an error code does not throw when files cannot be removed, as a
        // destructor must not let an exception out.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

const Pki& pki() {
    // Built on the first call and kept until the process exits. All servers and caFile() use this
    // one instance, so the CA file on disk always matches the certificates being served.
    static Pki instance;
    return instance;
}

// ---- connections ----

struct Connection {
    // One accepted socket, with TLS on top when ssl is set. close() releases ssl and fd; stop is
    // borrowed from the server and is not closed here.
    int fd;
    SSL* ssl = nullptr;
    int stop;

    // Waits for input or the stop signal; false on stop, timeout or error.
    bool waitReadable() const {
        // TLS may already have decrypted more bytes than the last read took. poll() sees only the
        // socket, so without this check it could wait for data that is already here.
        if (ssl && SSL_pending(ssl) > 0) return true;
        pollfd fds[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
        if (poll(fds, 2, 15000) <= 0) return false;
        // The stop signal wins even when input is waiting too. Hang-up and error count as
        // readable, so that the read that follows reports them.
        return !(fds[1].revents & POLLIN) && (fds[0].revents & (POLLIN | POLLHUP | POLLERR));
    }
    // Returns the bytes read, or zero or less on the end of the stream, error, time-out or stop.
    // The callers treat all of those as the end of the connection.
    long read(char* buffer, int size) const {
        if (!waitReadable()) return -1;
        return ssl ? SSL_read(ssl, buffer, size) : ::recv(fd, buffer, static_cast<size_t>(size), 0);
    }
    void write(const std::string& data) const {
        size_t sent = 0;
        // A send may take only part of the data, so the loop goes on from where it stopped. On an
        // error it gives up quietly, since a client that hangs up is normal in these tests.
        while (sent < data.size()) {
            long n = ssl ? SSL_write(ssl, data.data() + sent, static_cast<int>(data.size() - sent))
                         : ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }
    void close(bool reset) {
        if (reset) {
            // Lingering for zero seconds makes close() drop the connection with a reset instead of
            // an orderly end. The TLS goodbye is left out in that case.
            linger hard{1, 0};
            setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        } else if (ssl) {
            SSL_shutdown(ssl);
        }
        if (ssl) SSL_free(ssl);
        ::close(fd);
    }
};

// Reads up to the blank line, splits the head into its parts, then reads as many body bytes as
// Content-Length announces. Returns false if the connection ends first, and the caller then
// records nothing.
bool readRequest(const Connection& connection, RecordedRequest& request) {
    std::string data;
    char buffer[16384];
    size_t end;
    while ((end = data.find("\r\n\r\n")) == std::string::npos) {
        long n = connection.read(buffer, sizeof buffer);
        // Also stops a head that has passed 1 MiB without a blank line.
        if (n <= 0 || data.size() > (1u << 20)) return false;
        data.append(buffer, static_cast<size_t>(n));
    }
    std::string head = data.substr(0, end);
    // The last read may have gone past the blank line, so the bytes after it are already the start
    // of the body.
    std::string body = data.substr(end + 4);
    size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    // For "GET /status HTTP/1.1" the spaces are at 3 and 11, so the method is the first 3
    // characters and the path the 7 characters from position 4.
    size_t space1 = requestLine.find(' '), space2 = requestLine.rfind(' ');
    request.method = requestLine.substr(0, space1);
    request.path = requestLine.substr(space1 + 1, space2 - space1 - 1);
    // pos stands on the line break before each header, hence the + 2. The head was cut before its
    // final break, so the last header finds no next one and ends the loop. Lines are kept exactly
    // as sent, which the header tests rely on.
    for (size_t pos = lineEnd; pos != std::string::npos && pos < head.size();) {
        size_t next = head.find("\r\n", pos + 2);
        request.headerLines.push_back(
            head.substr(pos + 2, next == std::string::npos ? std::string::npos : next - pos - 2));
        pos = next;
    }
    // An absent header gives an empty string, which strtoul turns into 0, so a request without
    // Content-Length has no body to wait for. headerLines must be filled before this.
    size_t length = std::strtoul(request.header("Content-Length").c_str(), nullptr, 10);
    while (body.size() < length) {
        long n = connection.read(buffer, sizeof buffer);
        if (n <= 0) return false;
        body.append(buffer, static_cast<size_t>(n));
    }
    request.body = body;
    return true;
}

const char* reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 400:
            return "Bad Request";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

}  // namespace

// Finds the first header with this name, ignoring case, and strips the blanks before its value:
// "Content-Length: 7" gives "7". An absent header and one without a value both give an empty
// string.
std::string RecordedRequest::header(const std::string& name) const {
    for (const auto& line : headerLines) {
        size_t colon = line.find(':');
        // Comparing the lengths first keeps "Content" from matching "Content-Length", and it also
        // skips lines without a colon.
        if (colon != name.size() || strncasecmp(line.c_str(), name.c_str(), colon) != 0) continue;
        size_t begin = line.find_first_not_of(' ', colon + 1);
        return begin == std::string::npos ? std::string() : line.substr(begin);
    }
    return {};
}

Answer Answer::respond(int status, std::string body, std::vector<std::string> headers) {
    Answer answer;
    answer.status = status;
    answer.body = std::move(body);
    answer.headers = std::move(headers);
    return answer;
}

Answer Answer::redirect(const std::string& location) { return respond(302, "moved", {"Location: " + location}); }

namespace {
// For answers that send no reply, so only the kind matters and the other fields keep their
// defaults.
Answer ofKind(Answer::Kind kind) {
    Answer answer;
    answer.kind = kind;
    return answer;
}
}  // namespace

Answer Answer::close() { return ofKind(Kind::Close); }
Answer Answer::stall() { return ofKind(Kind::Stall); }
Answer Answer::reset() { return ofKind(Kind::Reset); }

TestServer::TestServer(Mode mode) : _mode(mode) {
    signal(SIGPIPE, SIG_IGN);  // TLS writes to a client that hung up must not end the test
    if (pipe(_stopPipe) != 0) throw std::runtime_error("pipe failed");
    _listen = socket(AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    setsockopt(_listen, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The bind leaves the port at zero, so the system picks a free one and getsockname() reads it
    // back into address. Servers in parallel runs thus do not compete for a fixed port.
    if (bind(_listen, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(_listen, 8) != 0 ||
        getsockname(_listen, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("cannot listen on 127.0.0.1");
    _port = ntohs(address.sin_port);
    if (mode != Mode::Plain) {
        const Pki& certs = pki();
        SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
        X509* cert = mode == Mode::Trusted      ? certs.trusted
                     : mode == Mode::SelfSigned ? certs.selfSigned
                                                : certs.wrongHost;
        // The context takes its own reference to the certificate and, below, to the key, so
        // freeing it in the destructor leaves the shared ones intact for the next server.
        SSL_CTX_use_certificate(ctx, cert);
        SSL_CTX_use_PrivateKey(ctx, certs.serverKey);
        _ssl = ctx;
    }
    // Started last, because serve() uses the listening socket, the pipe and the TLS context from
    // its first moment on.
    _thread = std::thread(&TestServer::serve, this);
}

TestServer::~TestServer() {
    char byte = 1;
    // The byte is not read by anyone, so the pipe stays readable and wakes both the accept loop
    // and a connection waiting for input. If it could not be written, the join below might wait
    // forever, so the process is aborted instead.
    if (::write(_stopPipe[1], &byte, 1) != 1) std::abort();
    // The thread uses the descriptors and the TLS context until it returns, so they may be
    // released only after this.
    _thread.join();
    ::close(_listen);
    ::close(_stopPipe[0]);
    ::close(_stopPipe[1]);
    if (_ssl) SSL_CTX_free(static_cast<SSL_CTX*>(_ssl));
}

std::string TestServer::url(const std::string& path) const {
    return std::string(_mode == Mode::Plain ? "http" : "https") + "://127.0.0.1:" + std::to_string(_port) + path;
}

// Queues one answer for one request, first in, first out. The lock lets a test add answers while
// the server is running.
void TestServer::script(Answer answer) {
    std::lock_guard<std::mutex> lock(_mutex);
    _script.push_back(std::move(answer));
}

void TestServer::setDefaultAnswer(Answer answer) {
    std::lock_guard<std::mutex> lock(_mutex);
    _default = std::move(answer);
}

std::vector<RecordedRequest> TestServer::requests() const {
    std::lock_guard<std::mutex> lock(_mutex);
    // Hands out a copy made under the lock, so a caller can go through it while further requests
    // arrive.
    return _requests;
}

bool TestServer::waitForRequests(std::size_t n, double seconds) const {
    std::unique_lock<std::mutex> lock(_mutex);
    // The condition is checked before waiting, so requests that have already arrived count and
    // cannot be missed. n is the total since the server was built; false means that the time ran
    // out.
    return _arrived.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return _requests.size() >= n; });
}

const std::string& TestServer::caFile() { return pki().caFile; }
const std::string& TestServer::otherCaFile() { return pki().otherCaFile; }

int TestServer::closedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The system assigns a free port, which is read back and given up again. The socket was never
    // set to listen, so a connection to that port is refused unless another program takes it in
    // the meantime.
    bind(fd, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

// Connections are handled on this thread one after the other, so a stalled one keeps the next
// waiting until its client hangs up, the stop signal comes or its 15 seconds are over.
void TestServer::serve() {
    for (;;) {
        pollfd fds[2] = {{_listen, POLLIN, 0}, {_stopPipe[0], POLLIN, 0}};
        // There is no time limit, so only a connection or the stop signal wakes the loop. Stop is
        // checked before anything is accepted.
        if (poll(fds, 2, -1) < 0 || (fds[1].revents & POLLIN)) return;
        int fd = accept(_listen, nullptr, nullptr);
        if (fd >= 0) handle(fd);
    }
}

void TestServer::handle(int fd) {
    timeval limit{15, 0};  // a client that never finishes its handshake cannot hang the server
    // Needed because SSL_accept() reads from the socket directly and does not pass through
    // waitReadable() with its own limit.
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    Connection connection{fd, nullptr, _stopPipe[0]};
    if (_ssl) {
        connection.ssl = SSL_new(static_cast<SSL_CTX*>(_ssl));
        SSL_set_fd(connection.ssl, fd);
        // A client that rejects the certificate ends up here, before any request is read, so
        // requests() stays empty. OpenSSL keeps errors per thread, and clearing them stops this
        // failure from lingering into the next connection.
        if (SSL_accept(connection.ssl) <= 0) {
            ERR_clear_error();
            connection.close(true);
            return;
        }
    }
    RecordedRequest request;
    if (!readRequest(connection, request)) {
        connection.close(false);
        return;
    }
    Answer answer;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Recording the request and taking its answer happen under one lock, so the first request
        // gets the first scripted answer, the second the next, and so on.
        _requests.push_back(request);
        if (_script.empty()) {
            answer = _default;
        } else {
            answer = std::move(_script.front());
            _script.pop_front();
        }
    }
    // Sent before the answer goes out, so waitForRequests() returns while a stalled exchange is
    // still open. The cancel and shutdown tests depend on that.
    _arrived.notify_all();
    switch (answer.kind) {
        case Answer::Kind::Respond: {
            std::string reply = "HTTP/1.1 " + std::to_string(answer.status) + " " + reason(answer.status) +
                                "\r\nContent-Length: " + std::to_string(answer.body.size()) +
                                "\r\nConnection: close\r\n";
            // Headers from the script go out unchanged and get their line break here, so they must
            // not bring one themselves.
            for (const auto& header : answer.headers) reply += header + "\r\n";
            connection.write(reply + "\r\n" + answer.body);
            connection.close(false);
            break;
        }
        case Answer::Kind::Close:
            connection.close(false);
            break;
        case Answer::Kind::Stall: {
            char buffer[256];
            // Discards anything the client still sends and returns no answer. The loop ends when
            // the client hangs up, when the server is stopped or after 15 seconds of silence.
            while (connection.read(buffer, sizeof buffer) > 0) {
            }
            connection.close(false);
            break;
        }
        case Answer::Kind::Reset:
            // The client sees its connection reset after a fully received request, unlike Close,
            // which ends it in an orderly way without a reply.
            connection.close(true);
            break;
    }
}

}  // namespace nettest
