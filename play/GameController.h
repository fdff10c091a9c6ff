#pragma once
// The game screen's controller: starts a childlevel or the daily puzzle when another screen asks for one,
// scores the solved puzzle and hands over to the level progression and the result screen.
#include <string>

#include "server/IRequestCallBack.h"

class GameView;
class GameModel;
class _GameData;
class EventSublevelChanged;
class EventGamelevelCompleted;
class EventEconomyChanged;
class EventGameModeDailyPuzzle;
class EventLoginSuccess;

// Type codes of the server requests whose answers the controller handles.
enum _enumGameRequestCode {
    GAME_REQUEST_SUBLEVEL_STARTED = 1,
    GAME_REQUEST_SUBLEVEL_COMPLETED = 2,
    GAME_REQUEST_DAILY_STARTED = 8,
    GAME_REQUEST_DAILY_COMPLETED = 9,
};

class GameController : public IRequestCallBack {
public:
    GameController(GameView* view, GameModel* model);
    ~GameController() override;

    void OnSublevelChanged(EventSublevelChanged* event);
    void OnDailyPuzzleGame(EventGameModeDailyPuzzle* event);
    void OnGamelevelComplete(EventGamelevelCompleted* event);
    // Refreshes only what shows a value (booster counts and coins), whichever screen is current.
    void OnEconomyChanged(EventEconomyChanged* event);
    void OnLoginSuccess(EventLoginSuccess*) {}

    // Points of the solved puzzle; sets `stars`, stores both and adds the points to the player's total.
    int ComputePointStarsWon(int& stars);

    // Arithmetic helpers (the scoring applies the same rules itself).
    static int ComputeEstimatedPoints(int childlevel) { return childlevel / 100 + 10; }
    int ComputeDPEstimatedPoints() const;
    static int ComputePenaltyPoints(int, int hints, int arrows, int bombs, int rockets, int) {
        return hints + 2 * arrows + 4 * bombs + 10 * rockets;
    }
    static int ComputeDPPenaltyPoints(int hints, int arrows, int bombs, int rockets, int) {
        return hints + 2 * arrows + 4 * bombs + 10 * rockets;
    }
    static int ComputeStars(int maximum, int points) { return points == maximum ? 3 : (points < maximum / 2 ? 1 : 2); }
    void UpdateSublevelStarted(int id);
    void UpdateSublevelCompleted(int id);

    // Server hooks; the server layer is dormant.
    void SendSublevelStarted(int, int, int) {}
    void SendDailyPuzzleStarted(_GameData&) {}
    void SendSublevelCompleted(int) {}
    void SendUserIAPData() {}
    void SendDailyPuzzleCompleted(_GameData&) {}

    void Callback(BaseNetworkOp* op, const void* userData) override;
    // The answer rules once the request's type code, status and "updateClient" flag are known. For codes 1 and
    // 2 `userData` points to the childlevel id (int); for 8 and 9 to the daily date key (NUL-terminated text).
    // The request owns the user data.
    void HandleRequestAnswer(int typeCode, int status, bool updateClient, const void* userData);

private:
    GameView* view;
    GameModel* model;
};
