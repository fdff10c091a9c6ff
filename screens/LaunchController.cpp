/*
 * Turns main-menu choices into game events and balance changes into a refresh of the view. It
 * listens from construction to destruction and keeps a plain pointer to the view, so the view must
 * live as long as the controller does.
 */
#include "screens/LaunchController.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "data/EventEconomyChanged.h"
#include "play/LevelManager.h"
#include "screens/LaunchView.h"

LaunchController::LaunchController(LaunchView* view, LaunchModel* model) : _view(view), _model(model) {
    EventManager::RegisterForEvent(this, &LaunchController::OnEconomyChanged);
}

LaunchController::~LaunchController() { EventManager::UnRegisterForEvent(this, &LaunchController::OnEconomyChanged); }

void LaunchController::OnEconomyChanged(EventEconomyChanged* event) {
    if (event && _view) _view->RefreshValues();
}

void LaunchController::MovetoGameView() {
    // The ones stand if GetCurrentLevelData leaves them unwritten; level is read but not sent.
    int level = 1, sublevel = 1, childlevel = 1;
    LevelManager::getInstance()->GetCurrentLevelData(level, sublevel, childlevel);
    EventSublevelChanged event;
    event.sublevelId = sublevel;
    event.childlevelId = childlevel;
    EventManager::FireEvent(event);
}

void LaunchController::MovetoDailyPuzzleGameView() {
    EventGameModeDailyPuzzle event;
    EventManager::FireEvent(event);
}
