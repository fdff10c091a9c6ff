#include "screens/SublevelController.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "screens/SublevelModel.h"
#include "screens/SublevelView.h"

SublevelController::SublevelController(SublevelView* view, SublevelModel* model) : _view(view), _model(model) {
    EventManager::RegisterForEvent(this, &SublevelController::OnLevelChanged);
}

// The page lives for the whole run; the handler goes with it so that a test's later run starts clean.
SublevelController::~SublevelController() { EventManager::UnRegisterForEvent(this, &SublevelController::OnLevelChanged); }

void SublevelController::OnLevelChanged(EventLevelChanged* event) {
    if (!event || event->sublevelId == 0) return;
    if (!_model->LoadSublevels(event->sublevelId, true)) return;
    _view->CleanSublevelView();
    _view->LoadSublevelView();
}

void SublevelController::triggerSublevelGameView(int sublevel, int childlevel) {
    if (childlevel == 0) return;
    EventSublevelChanged event(sublevel, childlevel);
    EventManager::FireEvent(event);
}
