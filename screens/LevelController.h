#pragma once
// Fires the level map's navigation events: to a sublevel's page, and into the current puzzle.
class LevelView;
class LevelModel;
class EventLoginSuccess;

class LevelController {
public:
    LevelController(LevelView* view, LevelModel* model) : _view(view), _model(model) {}
    virtual ~LevelController() = default;

    // Nothing for 0; otherwise EventLevelChanged with the id, then the sublevel page.
    void triggerSublevelView(int sublevelId);
    // Starts the current childlevel; at the end of the content the map stays.
    void MoveToNextGameLevel();
    void OnLoginSuccess(EventLoginSuccess*) {}

private:
    [[maybe_unused]] LevelView* _view;
    [[maybe_unused]] LevelModel* _model;
};
