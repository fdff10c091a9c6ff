#include "play/LevelManager.h"

#include "data/LocalDBManager.h"

LevelManager* LevelManager::ptrInstance = nullptr;

LevelManager* LevelManager::getInstance() {
    if (!ptrInstance) ptrInstance = new LevelManager();
    return ptrInstance;
}

void LevelManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

void LevelManager::Initialize() {
    LocalDBManager* store = LocalDBManager::getInstance();
    int level = currentLevel, sublevel = currentSublevel, childlevel = currentChildlevel;
    if (!store->getCurrentLevelSublevel(level, sublevel, childlevel)) return;
    currentLevel = level;
    currentSublevel = sublevel;
    currentChildlevel = childlevel;
    int bound = 0;
    if (store->getSublevelsForLevel(currentLevel, bound)) lastSublevel = bound;
    if (store->getChildlevelsForSublevel(currentSublevel, bound)) lastChildlevel = bound;
}

bool LevelManager::GetCurrentLevelData(int& level, int& sublevel, int& childlevel) {
    int storedLevel = 0, storedSublevel = 0, storedChildlevel = 0;
    if (LocalDBManager::getInstance()->getCurrentLevelSublevel(storedLevel, storedSublevel, storedChildlevel)) {
        currentLevel = level = storedLevel;
        currentSublevel = sublevel = storedSublevel;
        currentChildlevel = childlevel = storedChildlevel;
    }
    return true;
}
