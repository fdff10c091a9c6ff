/*
 * Turns command-line arguments into RunOptions, drives the application through one run, and
 * carries out its requests to open a URL or exit the process. The current application, backend,
 * run hooks and URL record live in function-local statics, created on first use, so other files
 * can register during static initialisation whatever the initialisation order. run() calls the
 * hooks, starts the run clock if one is asked for, gives control to a backend until it returns a
 * status, then puts the former clock back. The backend calls back through launch().
 */
#include "engine/base/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"

extern char** environ;

namespace engine {
namespace {
Application*& instance() {
    static Application* app = nullptr;
    return app;
}
Backend*& backend() {
    static Backend* b = nullptr;
    return b;
}
std::vector<std::function<void(const RunOptions&)>>& runHooks() {
    static std::vector<std::function<void(const RunOptions&)>> hooks;
    return hooks;
}
std::vector<std::string>& opened() {
    static std::vector<std::string> urls;
    return urls;
}
bool& realOpening() {
    static bool enabled = false;
    return enabled;
}

bool hasOpenableScheme(const std::string& url) {
    std::string lower(url.substr(0, 8));
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // bytes above 127 become where char is signed.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* scheme : {"https://", "mailto:", "sms:"})
        if (lower.rfind(scheme, 0) == 0) return true;
    return false;
}

// Hands the URL to xdg-open as a single argument (no shell); the child is reaped off the main thread.
bool spawnOpener(const std::string& url) {
    // Writable copies, because argv takes non-const char pointers; they only need to live until
    // posix_spawnp returns.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        logWithTag(LogLevel::Warn, "engine", "openURL: xdg-open could not be started");
        return false;
    }
    // waitpid blocks until the child exits, and without it the ended child would stay a zombie.
    // The pid is captured by value because this function returns first.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

bool parseSize(const std::string& text, Size& size) {
    int w = 0, h = 0;
    char x = 0;
    // %c does not skip blanks, so "1080x1920" yields three fields but "1080 x 1920" stops after
    // two and is refused. On failure size keeps its old value.
    if (std::sscanf(text.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w <= 0 || h <= 0)
        return false;
    size = Size(static_cast<float>(w), static_cast<float>(h));
    return true;
}

bool parseEpochSeconds(const std::string& text, int64_t& value) {
    char* end = nullptr;
    // strtoll sets errno on overflow but never clears it, so a stale value would reject a good
    // number. The end pointer check refuses trailing text such as "12s".
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    // Up to the year 9999.
    if (text.empty() || errno != 0 || *end != '\0' || v < 0 || v > 253402300799LL) return false;
    value = static_cast<int64_t>(v);
    return true;
}

bool parseInt(const std::string& text, int& value) {
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // The range is checked while the value is still a long, so the narrowing below cannot
    // overflow; strtol's clamped result for a huge number also fails here. Zero passes, negatives
    // do not, so -1 for "no frame limit" comes only from the default.
    if (text.empty() || *end != '\0' || v < 0 || v > 1000000000) return false;
    value = static_cast<int>(v);
    return true;
}
}  // namespace

// Stops at the first bad argument, leaving in out whatever earlier options have stored. A repeated
// option overwrites the earlier value.
bool RunOptions::parse(int argc, const char* const* argv, RunOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            // Advances the loop's own index, so the value is not read again as an option. The next
            // argument is taken whatever it looks like, even with leading dashes.
            v = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--fixed-dt") {
            out.fixedDt = true;
        } else if (arg == "--offscreen") {
            out.offscreen = true;
        } else if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--size") {
            if (!value(v)) return false;
            // The comma expression stores the message and then yields false as the return value.
            if (!parseSize(v, out.frameSize)) return (error = "bad --size " + v, false);
        } else if (arg == "--window-scale") {
            if (!value(v)) return false;
            out.windowScale = std::strtof(v.c_str(), nullptr);
            // Text that is no number converts to 0 and is refused; the negated comparison also
            // catches NaN, which "<= 0" would let through.
            if (!(out.windowScale > 0)) return (error = "bad --window-scale " + v, false);
        } else if (arg == "--frames" || arg == "--capture-every") {
            if (!value(v)) return false;
            if (!parseInt(v, arg == "--frames" ? out.frames : out.captureEvery))
                return (error = "bad " + arg + " " + v, false);
        } else if (arg == "--clock-start") {
            if (!value(v)) return false;
            if (!parseEpochSeconds(v, out.clockStart)) return (error = "bad --clock-start " + v, false);
        } else if (arg == "--resources") {
            if (!value(out.resourceRoot)) return false;
        } else if (arg == "--writable") {
            if (!value(out.writablePath)) return false;
        } else if (arg == "--classpath") {
            if (!value(out.classPath)) return false;
        } else if (arg == "--capture") {
            if (!value(out.capturePath)) return false;
        } else if (arg == "--capture-dir") {
            if (!value(out.captureDir)) return false;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    return true;
}

Application::Application() {
    if (instance()) logWithTag(LogLevel::Warn, "engine", "a second Application replaces the first");
    instance() = this;
}

Application::~Application() {
    // Destroying an application that was already replaced must not unregister its successor.
    if (instance() == this) instance() = nullptr;
}

Application* Application::getInstance() { return instance(); }

void Application::setBackend(Backend* b) { backend() = b; }

void Application::addRunHook(std::function<void(const RunOptions&)> hook) { runHooks().push_back(std::move(hook)); }

int Application::run(const RunOptions& options) {
    for (auto& hook : runHooks()) hook(options);
    // 0 is a valid start (the epoch itself); the default of -1 leaves the wall clock alone.
    if (options.clockStart >= 0) startRunClock(options.clockStart);
    int status = 0;
    // The headless option wins even over a registered backend.
    if (backend() && !options.headless) {
        status = backend()->run(*this, options);
    } else {
        headless::HeadlessBackend fallback;
        status = fallback.run(*this, options);
    }
    stopRunClock();
    return status;
}

bool Application::launch() {
    initGLContextAttrs();
    return applicationDidFinishLaunching();
}

bool Application::openURL(const std::string& url) {
    // An installed handler takes over completely: the URL is neither logged nor recorded, and the
    // handler's answer is returned.
    if (_openURLHandler) return _openURLHandler(url);
    // Only the scheme: an address may carry the player's id or other personal fields.
    log("openURL: %s", url.substr(0, url.find(':')).c_str());
    opened().push_back(url);
    // The opener's result is dropped, so the caller gets true even when no program could be
    // started.
    if (realOpening() && hasOpenableScheme(url)) spawnOpener(url);
    return true;
}

void Application::setRealURLOpeningEnabled(bool enabled) { realOpening() = enabled; }
std::vector<std::string> Application::openedUrls() { return opened(); }
void Application::clearOpenedUrls() { opened().clear(); }

void Application::exitProcess(int code) {
    // With a handler installed this function returns, so callers cannot count on the process
    // having ended.
    if (_exitHandler) {
        _exitHandler(code);
        return;
    }
    Director::getInstance()->end();
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(code);
}

}  // namespace engine
