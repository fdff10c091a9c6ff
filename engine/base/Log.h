#pragma once
// The engine's log: any thread, serialised; the text is kept exactly as formatted.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error };

struct LogEntry {
    LogLevel level;
    std::string tag;
    std::string text;
};

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWithTag(LogLevel level, const char* tag, const char* format, ...) __attribute__((format(printf, 3, 4)));

class Log {
public:
    using Sink = std::function<void(const LogEntry&)>;
    // Replaces the sink (default: stderr, adding a newline only if the text lacks one). Empty restores stderr.
    static void setSink(Sink sink);
    static void write(LogLevel level, const std::string& tag, const std::string& text);

    // Collects every entry written while it lives (and still forwards to the previous sink when asked).
    class Capture {
    public:
        explicit Capture(bool forward = false);
        ~Capture();
        std::vector<LogEntry> entries() const;
        // Entries whose text contains the fragment.
        std::size_t count(const std::string& fragment) const;
        void clear();

    private:
        struct State;
        State* _state;
    };
};

}  // namespace engine
