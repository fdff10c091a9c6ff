#include "play/LevelManager.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "server/SendIAPGrantActivityData.h"

namespace {
constexpr int kReferralChildlevel = 13;  // the position right after childlevel 12
}  // namespace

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

void LevelManager::MoveNextSubLevel(int playedChildlevel, int points, int stars) {
    LocalDBManager* store = LocalDBManager::getInstance();
    if (playedChildlevel < currentChildlevel) {
        int sublevel = 0, level = 0;
        store->getSublevelFromChildlevel(playedChildlevel, sublevel);
        store->getLevelFromSublevel(sublevel, level);
        EventChildlevelAlreadyCompleted event(playedChildlevel, sublevel, level);
        EventManager::FireEvent(event);
        return;
    }
    // The stores' results are not looked at: the position in memory moves on and the event fires regardless.
    int bound = 0;
    const int solved = currentChildlevel++;
    if (solved < lastChildlevel) {
        store->setCurrentChildlevel(currentChildlevel);
        EventChildlevelCompleted event(points, stars, currentChildlevel - 1);
        EventManager::FireEvent(event);
    } else if (currentSublevel++ < lastSublevel) {
        store->setCurrentSublevel(currentSublevel, currentChildlevel);
        if (store->getChildlevelsForSublevel(currentSublevel, bound)) lastChildlevel = bound;
        EventSublevelCompleted event(points, stars, currentSublevel - 1, currentChildlevel - 1);
        EventManager::FireEvent(event);
    } else {
        ++currentLevel;
        store->setCurrentLevelSublevel(currentLevel, currentSublevel, currentChildlevel);
        if (store->getSublevelsForLevel(currentLevel, bound)) lastSublevel = bound;
        if (store->getChildlevelsForSublevel(currentSublevel, bound)) lastChildlevel = bound;
        EventLevelCompleted event(points, stars, currentLevel - 1, currentSublevel - 1, currentChildlevel - 1);
        EventManager::FireEvent(event);
    }
    if (currentChildlevel == kReferralChildlevel) SendIAPGrantActivityData::getInstance()->SendUserReferGrantData();
}

void LevelManager::MoveToLaunchMenu(bool alreadySolved, int points, int stars) {
    if (alreadySolved) {
        EventDailyPuzzleAlreadyCompleted event;
        EventManager::FireEvent(event);
    } else {
        EventDailyPuzzleCompleted event(points, stars);
        EventManager::FireEvent(event);
    }
}

void LevelManager::CheckReferGrantUser(int childlevel) {
    if (childlevel == kReferralChildlevel) SendIAPGrantActivityData::getInstance()->SendUserReferGrantData();
}

void LevelManager::StartCurrentPuzzle() {
    int level = 1, sublevel = 1, childlevel = 1;
    GetCurrentLevelData(level, sublevel, childlevel);
    // The last place of the content: a puzzle started from here would run past it.
    if (IsEndOfContent(level, sublevel)) {
        ViewManager::GetInstance()->switchView(VIEW_LEVEL);
        return;
    }
    EventSublevelChanged event(sublevel, childlevel);
    EventManager::FireEvent(event);
}
