#pragma once
// Wall time. Game code takes every wall-clock value, local date and random seed from clock().
#include <cstdint>

namespace engine {

struct LocalTime {
    int year = 1970, month = 1 /*1-12*/, day = 1, hour = 0, minute = 0, second = 0;
    int weekday = 4 /*0 = Sunday*/, yearDay = 0 /*0-365*/, isDst = -1;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t nowSeconds() = 0;  // epoch seconds
    virtual int64_t nowMicros() = 0;   // epoch microseconds
    // localtime_r semantics under the process time zone.
    virtual LocalTime toLocal(int64_t epochSeconds);
    // mktime semantics: normalises out-of-range fields, honours isDst 0 / 1 / -1.
    virtual int64_t fromLocal(const LocalTime& local);
};

class SystemClock : public Clock {
public:
    int64_t nowSeconds() override;
    int64_t nowMicros() override;
};

// A clock that moves only when told to.
class ManualClock : public Clock {
public:
    explicit ManualClock(int64_t seconds = 1767225600 /* 2026-01-01 UTC */, int64_t micros = 0) { set(seconds, micros); }
    void set(int64_t seconds, int64_t micros = 0) { _micros = seconds * 1000000 + micros; }
    void advance(double seconds) { _micros += static_cast<int64_t>(seconds * 1e6 + (seconds >= 0 ? 0.5 : -0.5)); }
    int64_t nowSeconds() override { return _micros >= 0 ? _micros / 1000000 : -((-_micros + 999999) / 1000000); }
    int64_t nowMicros() override { return _micros; }

private:
    int64_t _micros = 0;
};

// The clock in use (a SystemClock unless replaced). setClock(nullptr) restores the system clock.
Clock& clock();
void setClock(Clock* clock);

// A run's own wall clock (the desktop's --clock-start): from `epochSeconds` it moves only by the frames' steps,
// which the backends give it after each frame, so a run replays the wall time of a recorded one frame for frame.
void startRunClock(int64_t epochSeconds);
void advanceRunClock(double seconds);  // nothing without a run clock
void stopRunClock();  // back to the clock in use before

}  // namespace engine
