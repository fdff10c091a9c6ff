#pragma once
// The result screen's controller: turns the completion events of LevelManager into the model's values and one
// of the view's three presentations (new childlevel, replayed childlevel, daily puzzle), and leads from the
// result screen into the next puzzle.
class GameLevelSubCompletedView;
class GameLevelSubCompletedModel;
class EventChildlevelCompleted;
class EventSublevelCompleted;
class EventLevelCompleted;
class EventChildlevelAlreadyCompleted;
class EventSublevelAlreadyCompleted;
class EventLevelAlreadyCompleted;
class EventDailyPuzzleCompleted;
class EventDailyPuzzleAlreadyCompleted;

class GameLevelSubCompletedController {
public:
    GameLevelSubCompletedController(GameLevelSubCompletedView* view, GameLevelSubCompletedModel* model);
    ~GameLevelSubCompletedController();

    void OnChildlevelCompleted(EventChildlevelCompleted* event);
    void OnSublevelCompleted(EventSublevelCompleted* event);
    void OnLevelCompleted(EventLevelCompleted* event);
    void OnChildlevelAlreadyCompleted(EventChildlevelAlreadyCompleted* event);
    void OnSublevelAlreadyCompleted(EventSublevelAlreadyCompleted* event);
    void OnLevelAlreadyCompleted(EventLevelAlreadyCompleted* event);
    void OnDailyPuzzleCompleted(EventDailyPuzzleCompleted* event);
    void OnDailyPuzzleAlreadyCompleted(EventDailyPuzzleAlreadyCompleted* event);

    // Into the puzzle at the stored position (EventSublevelChanged), or the level map at the end of the content.
    void MoveToNextGameLevel();
    // The same way on after a replayed childlevel or daily puzzle.
    void MoveToNextAlreadyCompleteGameLevel();

private:
    GameLevelSubCompletedView* view;
    GameLevelSubCompletedModel* model;
};
