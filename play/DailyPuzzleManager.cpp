#include "play/DailyPuzzleManager.h"

#include <cstdio>

#include "core/GlobalSettingManager.h"
#include "data/LocalDBManager.h"
#include "engine/base/Clock.h"

DailyPuzzleManager* DailyPuzzleManager::ptrInstance = nullptr;

DailyPuzzleManager* DailyPuzzleManager::getInstance() {
    if (!ptrInstance) ptrInstance = new DailyPuzzleManager();
    return ptrInstance;
}

void DailyPuzzleManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

void DailyPuzzleManager::Initialize() { FetchDailyPuzzle(GetCurrDate()); }

std::string DailyPuzzleManager::GetCurrDate() const {
    engine::Clock& clock = engine::clock();
    engine::LocalTime today = clock.toLocal(clock.nowSeconds());
    char key[32];
    std::snprintf(key, sizeof key, "%02d_%02d_%04d", today.day, today.month, today.year);
    return key;
}

void DailyPuzzleManager::hold(const std::string& key) {
    dateKey = key;
    loaded = true;
    newAvailable = !puzzle.alreadyPlayed;
}

void DailyPuzzleManager::FetchDailyPuzzle(std::string key) {
    if (LocalDBManager::getInstance()->getDailyPuzzle(key, puzzle))
        hold(key);
    else
        ResetDailyPuzzleDataAndFetch(key);
}

void DailyPuzzleManager::ResetDailyPuzzleDataAndFetch(std::string key) {
    LocalDBManager* store = LocalDBManager::getInstance();
    if (store->resetDailyPuzzleData() && store->getDailyPuzzle(key, puzzle)) {
        hold(key);
        return;
    }
    loaded = false;
    newAvailable = false;
}

bool DailyPuzzleManager::IsDailyPuzzleAvailable() {
    std::string today = GetCurrDate();
    if (today != dateKey) {
        loaded = false;
        newAvailable = false;
        FetchDailyPuzzle(today);
        return false;
    }
    return loaded;
}

bool DailyPuzzleManager::GetDailyPuzzle(_GameData& out) {
    if (!loaded) return false;
    out.reset();
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    if (settings->GetInvalidateDPCache()) {
        FetchDailyPuzzle(GetCurrDate());
        settings->SetInvalidateDPCache(false);
    }
    out = puzzle;
    return true;
}

void DailyPuzzleManager::ResetNewDailyPuzzle(std::string key) {
    if (key.empty() || key != dateKey) return;
    newAvailable = false;
    LocalDBManager::getInstance()->setDailyPuzzleCompleted(key);
}

void DailyPuzzleManager::SetDailyPuzzleStarted(std::string key) {
    if (key.empty()) return;
    LocalDBManager::getInstance()->setDailyPuzzleStarted(key);
    if (key == dateKey) FetchDailyPuzzle(dateKey);
}

void DailyPuzzleManager::SetDailyPuzzleCompleted(std::string key) {
    if (key.empty() || key != dateKey) return;
    LocalDBManager::getInstance()->setDailyPuzzleCompleted(key);
    FetchDailyPuzzle(dateKey);
}

void DailyPuzzleManager::IncrementBadge() {
    LocalDBManager* store = LocalDBManager::getInstance();
    _UserDetails balances;
    if (!store->getUserDetails(balances)) return;
    _BadgeData badge;
    if (!store->getBadgeData(balances.CurrentBadge, badge)) return;
    // The last badge never advances.
    if (badge.Id == 151) return;
    int days = badge.CurrentDays + 1;
    if (days == badge.UnlockDays) {
        store->setBadgeData(badge.Id, 1, days);
        store->setBadgeData(badge.Id + 1, 0, 0);
        store->setCurrentBadgeAndDays(badge.Id + 1, 0);
    } else {
        store->setBadgeData(badge.Id, 0, days);
        store->setCurrentBadgeAndDays(badge.Id, days);
    }
}
