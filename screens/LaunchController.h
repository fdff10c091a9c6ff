#pragma once
// Starts play from the main menu and keeps its values current on every balance change.
class LaunchView;
class LaunchModel;
class EventEconomyChanged;
class EventLoginSuccess;

class LaunchController {
public:
    LaunchController(LaunchView* view, LaunchModel* model);
    virtual ~LaunchController();

    // Refreshes what shows a value, whether or not the menu is the current view; the rest of the refresh
    // (music, sounds, particles, consent) belongs to showing the menu.
    void OnEconomyChanged(EventEconomyChanged* event);
    void OnLoginSuccess(EventLoginSuccess*) {}
    // Fires EventSublevelChanged with the current sublevel and childlevel.
    void MovetoGameView();
    void MovetoDailyPuzzleGameView();

private:
    LaunchView* _view;
    [[maybe_unused]] LaunchModel* _model;
};
