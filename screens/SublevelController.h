#pragma once
// Prepares the sublevel page for a new sublevel and starts the puzzle of a tapped tile.
class SublevelView;
class SublevelModel;
class EventLevelChanged;
class EventLoginSuccess;

class SublevelController {
public:
    SublevelController(SublevelView* view, SublevelModel* model);
    virtual ~SublevelController();

    void OnLevelChanged(EventLevelChanged* event);
    // EventSublevelChanged with both ids; nothing for childlevel 0.
    void triggerSublevelGameView(int sublevel, int childlevel);
    void OnLoginSuccess(EventLoginSuccess*) {}

private:
    SublevelView* _view;
    SublevelModel* _model;
};
