/*
 * Pays out free hearts over time, with one number as its state: the start of the running period,
 * where 0 means stopped. setTimer() writes that number to the property store and to memory
 * together. Initialize() reads it back and pays for the time that has passed,
 * GrantHeartForTimerClocked() pays for a single finished period, and StartHeartForTimerClocking()
 * begins one. Economy events stop the timer when the cap is reached by other means.
 */
#include "minigames/FreeHeartManager.h"

#include <cstdlib>
#include <string>

#include "data/DBRecords.h"
#include "data/EconomyManager.h"
#include "data/EventEconomyChanged.h"
#include "data/LocalDBManager.h"
#include "data/PropertyManager.h"
#include "core/EventManager.h"
#include "core/GlobalSettingManager.h"
#include "engine/base/Clock.h"
#include "services/FirebaseEventsManager.h"

namespace {
constexpr int kTimerRow = 1, kTimerColumn = 4;
constexpr int kHeartCap = 3;
}  // namespace

FreeHeartManager* FreeHeartManager::ptrInstance = nullptr;

FreeHeartManager* FreeHeartManager::getInstance() {
    if (!ptrInstance) ptrInstance = new FreeHeartManager();
    return ptrInstance;
}

void FreeHeartManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

// Paired with the destructor, so that no event is sent to a deleted manager.
FreeHeartManager::FreeHeartManager() { EventManager::RegisterForEvent(this, &FreeHeartManager::OnEconomyChanged); }

FreeHeartManager::~FreeHeartManager() { EventManager::UnRegisterForEvent(this, &FreeHeartManager::OnEconomyChanged); }

void FreeHeartManager::setTimer(int64_t start) {
    std::string text = std::to_string(start);
    PropertyManager::getInstance()->SetProperty(kTimerRow, kTimerColumn, text);
    _timerStart = start;
}

void FreeHeartManager::Initialize() {
    std::string text;
    if (!PropertyManager::getInstance()->GetProperty(kTimerRow, kTimerColumn, text)) return;
    // From here on, each early return leaves the timer stopped in memory, except the one for an
    // unfinished first period.
    _timerStart = 0;
    // Text without a leading number parses as 0, which reads as stopped.
    int64_t start = std::strtoll(text.c_str(), nullptr, 10);
    if (start == 0) return;
    _UserDetails details{};
    if (!LocalDBManager::getInstance()->getUserDetails(details)) return;
    int64_t now = engine::clock().nowSeconds();
    int64_t elapsed = now - start;
    // A clock that went back gives nothing and leaves the stored start for the next period to overwrite.
    if (elapsed <= 0) return;
    // Part hours are dropped: 10799 seconds count as 2 hours and pay nothing, 10800 count as 3.
    int64_t hours = static_cast<int64_t>(static_cast<double>(elapsed) / 3600.0);
    int held = details.Wheels;
    // The old start is kept, so the time already waited still counts.
    if (hours < 3) {
        _timerStart = start;
        return;
    }
    if (held >= kHeartCap) return;
    // One heart for 3 to 5 hours, up to two for 6 to 8, and a full refill from 9. After 7 hours a
    // player with 1 heart gets 2 and the timer stops; one with 0 gets 2 and a new period starts.
    int grant = 1;
    if (hours >= 9)
        grant = kHeartCap - held;
    else if (hours >= 6)
        grant = held == 0 ? 2 : kHeartCap - held;
    EconomyManager::getInstance()->IncrementWheels(grant, true);
    // The time beyond the granted periods is dropped: a new period starts now unless the cap is reached.
    setTimer(held + grant >= kHeartCap ? 0 : now);
}

void FreeHeartManager::GrantHeartForTimerClocked() {
    _UserDetails details{};
    LocalDBManager::getInstance()->getUserDetails(details);
    const int held = details.Wheels;
    if (held >= kHeartCap) {
        setTimer(0);
        return;
    }
    int64_t now = engine::clock().nowSeconds();
    bool credited = EconomyManager::getInstance()->IncrementWheels(1, true);
    // The count was read before the increment, so held + 1 is the new total: 2 becomes 3 and stops
    // the timer. This comes before the event below, so a handler that asks for the timer gets the
    // new value.
    setTimer(held + 1 >= kHeartCap ? 0 : now);
    // Only a heart that was stored is announced.
    if (!credited) return;
    const std::string title = "Heart Reward", message = "1 Hearts have been credited";
    EventEconomyChanged event(ECONOMY_CHANGED_HEARTS, title, message);
    EventManager::FireEvent(event);
    FirebaseEventsManager::LogEarnedIAP("HeartWaitCompleted", "Hearts", 1, 0);
    GlobalSettingManager::getInstance()->ShowToastMessage(title, message);
}

void FreeHeartManager::StartHeartForTimerClocking() {
    // A running period is not restarted, or the time already waited would be lost.
    if (_timerStart != 0) return;
    setTimer(engine::clock().nowSeconds());
}

void FreeHeartManager::OnEconomyChanged(EventEconomyChanged*) {
    _UserDetails details{};
    if (!LocalDBManager::getInstance()->getUserDetails(details)) return;
    if (details.Wheels >= kHeartCap) setTimer(0);
}
