/*
 * Turns choices on the level map into events and page switches, taking the position to play from
 * LevelManager rather than from the map.
 */
#include "screens/LevelController.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ViewManager.h"
#include "play/LevelManager.h"

void LevelController::triggerSublevelView(int sublevelId) {
    if (sublevelId == 0) return;
    EventLevelChanged event;
    event.sublevelId = sublevelId;
    EventManager::FireEvent(event);
    ViewManager::GetInstance()->switchView(VIEW_SUBLEVEL);
}

void LevelController::MoveToNextGameLevel() {
    // The level serves only the end-of-content test; the event carries the other two.
    int level = 1, sublevel = 1, childlevel = 1;
    LevelManager::getInstance()->GetCurrentLevelData(level, sublevel, childlevel);
    if (LevelManager::IsEndOfContent(level, sublevel)) return;
    EventSublevelChanged event(sublevel, childlevel);
    EventManager::FireEvent(event);
}
