/*
 * Passes log entries from any thread to one process-wide sink, one at a time. The printf-style
 * functions format first and then hand over to Log::write, which holds the log mutex while the
 * sink runs. A Capture puts its own sink in place and restores the former one when it ends, so
 * nested captures must end in reverse order.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>

namespace engine {
namespace {
std::mutex& logMutex() {
    // Allocated once and not deleted, so code that logs from static destructors at exit still
    // finds a usable mutex.
    static auto* m = new std::mutex();
    return *m;
}

void stderrSink(const LogEntry& e) {
    static const char* names[] = {"D", "I", "W", "E"};
    std::string line = std::string(names[static_cast<int>(e.level)]) + "/" + (e.tag.empty() ? "lexavine" : e.tag) +
                       ": " + e.text;
    if (line.empty() || line.back() != '\n') line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

Log::Sink& currentSink() {
    static auto* sink = new Log::Sink(stderrSink);
    return *sink;
}

std::string vformat(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    // Measuring uses up a va_list, hence the copy; the original serves the second pass. "ab" gives
    // n = 2, and size() + 1 then covers the terminating null.
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, format, args);
    return out;
}
}  // namespace

void Log::setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(logMutex());
    currentSink() = sink ? std::move(sink) : Sink(stderrSink);
}

void Log::write(LogLevel level, const std::string& tag, const std::string& text) {
    // The mutex is not recursive and stays held during the sink call, so a sink must not log or
    // replace the sink.
    std::lock_guard<std::mutex> lock(logMutex());
    currentSink()(LogEntry{level, tag, text});
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    Log::write(LogLevel::Info, "", text);
}

void logWithTag(LogLevel level, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    Log::write(level, tag ? tag : "", text);
}

struct Log::Capture::State {
    mutable std::mutex mutex;
    std::vector<LogEntry> entries;
    Log::Sink previous;
};

Log::Capture::Capture(bool forward) : _state(new State) {
    std::lock_guard<std::mutex> lock(logMutex());
    _state->previous = currentSink();
    State* state = _state;
    Log::Sink previous = forward ? state->previous : Log::Sink();
    currentSink() = [state, previous](const LogEntry& e) {
        {
            std::lock_guard<std::mutex> l(state->mutex);
            state->entries.push_back(e);
        }
        if (previous) previous(e);
    };
}

Log::Capture::~Capture() {
    {
        // Taking the log mutex waits for a write in progress, so no sink call is still using the
        // state when it is deleted.
        std::lock_guard<std::mutex> lock(logMutex());
        currentSink() = _state->previous;
    }
    delete _state;
}

std::vector<LogEntry> Log::Capture::entries() const {
    std::lock_guard<std::mutex> l(_state->mutex);
    return _state->entries;
}

std::size_t Log::Capture::count(const std::string& fragment) const {
    std::lock_guard<std::mutex> l(_state->mutex);
    std::size_t n = 0;
    for (const auto& e : _state->entries)
        if (e.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void Log::Capture::clear() {
    std::lock_guard<std::mutex> l(_state->mutex);
    _state->entries.clear();
}

}  // namespace engine
