#pragma once
// The free-heart timer: one heart every 3 hours until the player holds 3. The start of the running period is
// stored (property row 1, column 4, "0" when stopped), so the hours that passed while the game was closed are
// turned into hearts at start-up.
#include <cstdint>

class EventEconomyChanged;

class FreeHeartManager {
public:
    static FreeHeartManager* getInstance();
    // Drops the instance (test isolation).
    static void destroyInstance();

    // The catch-up at start-up.
    void Initialize();
    // Start of the running period in epoch seconds; 0 when stopped.
    int64_t getCurrentHeartTimer() const { return _timerStart; }
    // The heart of an ended period (the hearts popup's countdown reached 0): one heart below the cap, then a new
    // period from now, or the timer stopped at the cap.
    void GrantHeartForTimerClocked();
    // Starts a period from now when the timer is stopped (a mini-game ran out of hearts).
    void StartHeartForTimerClocking();
    // Stops the timer once the player holds 3 or more hearts.
    void OnEconomyChanged(EventEconomyChanged* event);

private:
    FreeHeartManager();
    ~FreeHeartManager();
    static FreeHeartManager* ptrInstance;
    // Stores the new period start (0: stopped) and keeps it.
    void setTimer(int64_t start);

    int64_t _timerStart = 0;
};
