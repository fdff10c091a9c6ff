#include "play/DailyPuzzleManager.h"

#include <cstdio>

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
