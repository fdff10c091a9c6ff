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

    // Answers of the requests the game would send about its puzzles (acted on only when they succeeded): for 1
    // and 2 a Facebook player's restore when the answer asks for one ("updateClient"), else the childlevel is
    // marked started or completed; for 8 and 9 the daily puzzle of the date key is.
    void Callback(BaseNetworkOp* op, const void* userData) override;
    // `userData` points to the op's copy of the caller's text: the childlevel id in decimal (1 and 2) or the
    // daily date key (8 and 9).
    void HandleRequestAnswer(BaseNetworkOp* op, const void* userData);
    // Restores balances, preferences and levels from the answer's "update" block, all or nothing; false,
    // changing nothing, when the block is not whole.
    bool FetchDataAndPopulateDB(BaseNetworkOp* op);
    // The writes of one part (nothing when the answer lacks it); false when a write was not stored.
    bool PopulateIAPDetails(BaseNetworkOp* op);
    bool PopulatePrefDetails(BaseNetworkOp* op);
    bool PopulateLevelDetails(BaseNetworkOp* op);

private:
    GameView* view;
    GameModel* model;
};
