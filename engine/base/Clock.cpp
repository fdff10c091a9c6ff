/*
 * Supplies wall time and local date conversion through one replaceable process-wide clock. clock()
 * falls back to a static system clock when none is set, and a run clock is a ManualClock placed
 * over whatever was set before, owned here from startRunClock to stopRunClock.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {
Clock*& current() {
    static Clock* c = nullptr;
    return c;
}
}  // namespace

LocalTime Clock::toLocal(int64_t epochSeconds) {
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    LocalTime lt;
    // std::tm counts years from 1900 and months from 0: January 2026 arrives as 126 and 0.
    lt.year = tm.tm_year + 1900;
    lt.month = tm.tm_mon + 1;
    lt.day = tm.tm_mday;
    lt.hour = tm.tm_hour;
    lt.minute = tm.tm_min;
    lt.second = tm.tm_sec;
    lt.weekday = tm.tm_wday;
    lt.yearDay = tm.tm_yday;
    lt.isDst = tm.tm_isdst;
    return lt;
}

// weekday and yearDay are not passed on, since mktime ignores them on input.
int64_t Clock::fromLocal(const LocalTime& lt) {
    std::tm tm{};
    tm.tm_year = lt.year - 1900;
    tm.tm_mon = lt.month - 1;
    tm.tm_mday = lt.day;
    tm.tm_hour = lt.hour;
    tm.tm_min = lt.minute;
    tm.tm_sec = lt.second;
    tm.tm_isdst = lt.isDst;
    return static_cast<int64_t>(std::mktime(&tm));
}

int64_t SystemClock::nowSeconds() { return nowMicros() / 1000000; }

int64_t SystemClock::nowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

Clock& clock() {
    static SystemClock system;
    Clock* c = current();
    return c ? *c : system;
}

void setClock(Clock* c) { current() = c; }

namespace {
ManualClock*& runClock() {
    static ManualClock* c = nullptr;
    return c;
}
Clock*& clockBeforeRun() {
    static Clock* c = nullptr;
    return c;
}
}  // namespace

void startRunClock(int64_t epochSeconds) {
    // Must come first: otherwise an earlier run clock would be saved as the one to restore.
    stopRunClock();
    clockBeforeRun() = current();
    runClock() = new ManualClock(epochSeconds);
    setClock(runClock());
}

void advanceRunClock(double seconds) {
    if (runClock()) runClock()->advance(seconds);
}

void stopRunClock() {
    if (!runClock()) return;
    // A clock that other code installed during the run stays in place.
    if (current() == runClock()) setClock(clockBeforeRun());
    clockBeforeRun() = nullptr;
    delete runClock();
    runClock() = nullptr;
}

}  // namespace engine
