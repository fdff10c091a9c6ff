/*
 * Turns game events into a loaded puzzle, a stored score and a change of screen. The start
 * handlers set the game mode, have the model load the puzzle and then rebuild the view; the
 * completion handler later reads the same mode to choose the scoring and the progression, so the
 * mode must be set before play begins. Scoring, crediting and moving on run as one database group,
 * and the result screen follows. Server answers take a separate path: they either mark progress or
 * replace the player's data through PlayerRestore.
 */
#include "play/GameController.h"

#include <cstdlib>

#include "core/Events.h"
#include "core/GameManager.h"
#include "core/ViewManager.h"
#include "data/EconomyManager.h"
#include "data/EventEconomyChanged.h"
#include "data/LocalDBManager.h"
#include "data/StoredNumber.h"
#include "play/DailyPuzzleManager.h"
#include "play/GameModel.h"
#include "play/GameView.h"
#include "play/LevelManager.h"
#include "server/BaseNetworkOp.h"
#include "server/PlayerRestore.h"

namespace {

// Penalty weights of the four boosters paid with owned items.
int penalty(int hints, int arrows, int bombs, int rockets) { return hints + 2 * arrows + 4 * bombs + 10 * rockets; }

// The points left after the penalties; a puzzle never scores below the floor of 10.
int pointsAfter(int maximum, int penaltyPoints) {
    int points = maximum - penaltyPoints;
    return points < 1 ? 10 : points;
}

}  // namespace

// Both pointers are borrowed: the destructor does not delete them, and the handlers test them for
// null before use. A handler added to this list must be added to the destructor's list as well.
GameController::GameController(GameView* view, GameModel* model) : view(view), model(model) {
    EventManager::RegisterForEvent(this, &GameController::OnSublevelChanged);
    EventManager::RegisterForEvent(this, &GameController::OnGamelevelComplete);
    EventManager::RegisterForEvent(this, &GameController::OnEconomyChanged);
    EventManager::RegisterForEvent(this, &GameController::OnDailyPuzzleGame);
}

// Without these calls the event manager would keep handlers bound to a destroyed controller.
GameController::~GameController() {
    EventManager::UnRegisterForEvent(this, &GameController::OnSublevelChanged);
    EventManager::UnRegisterForEvent(this, &GameController::OnGamelevelComplete);
    EventManager::UnRegisterForEvent(this, &GameController::OnEconomyChanged);
    EventManager::UnRegisterForEvent(this, &GameController::OnDailyPuzzleGame);
}

void GameController::OnSublevelChanged(EventSublevelChanged* event) {
    if (!event) return;
    GameManager::getInstance()->SetGameMode(GAMEMODE_LEVEL);
    int level = 1, sublevel = 1, childlevel = 1;
    LevelManager::getInstance()->GetCurrentLevelData(level, sublevel, childlevel);
    const int S = event->sublevelId;
    const int C = event->childlevelId;
    if (C == 0) return;
    // A childlevel before the player's current position is a replay. With the position at 57,
    // childlevel 40 is a replay and 57 itself is not.
    const bool replay = C < childlevel;
    LocalDBManager* store = LocalDBManager::getInstance();
    int sublevelStarted = 0, childlevelStarted = 0;
    if (!replay) {
        store->getSublevelStartedStatus(S, sublevelStarted);
        store->getChildlevelStartedStatus(C, childlevelStarted);
    }
    // The load comes before the view and the started marks are touched, so a missing model or a
    // failed load leaves both as they were.
    if (!model || !model->LoadGameData(C, S, true, replay)) return;
    if (view) {
        view->CleanGameView();
        view->LoadGameView();
    }
    if (sublevelStarted == 0) store->setSublevelStartedStatus(S, 1);
    // A replayed childlevel never had its status read above, so its 0 here means nothing and the
    // replay test has to keep it out.
    if (childlevelStarted == 0 && !replay) store->setChildlevelStartedStatus(C, 1);
    ViewManager::GetInstance()->switchView(VIEW_GAME);
}

void GameController::OnDailyPuzzleGame(EventGameModeDailyPuzzle* event) {
    if (!event) return;
    GameManager::getInstance()->SetGameMode(GAMEMODE_DAILY_PUZZLE);
    _GameData today;
    // Serves as a check that a puzzle exists for today: the local copy is dropped and the model
    // loads the puzzle itself.
    if (!DailyPuzzleManager::getInstance()->GetDailyPuzzle(today)) return;
    if (!model || !model->LoadDailyPuzzle()) return;
    if (view) {
        view->CleanGameView();
        view->LoadGameView();
    }
    ViewManager::GetInstance()->switchView(VIEW_GAME);
}

// When there is no model, the puzzle was already played or the mode is another one, this returns
// 0, writes nothing and leaves stars untouched, so the caller has to initialise it. It credits
// points as a side effect and must run once per solved puzzle.
int GameController::ComputePointStarsWon(int& stars) {
    if (!model) return 0;
    LocalDBManager* store = LocalDBManager::getInstance();
    int hints = 0, arrows = 0, bombs = 0, rockets = 0, coins = 0, pointsWon = 0, starsWon = 0;
    const _GameData& puzzle = model->getGameData();
    switch (GameManager::getInstance()->GetGameMode()) {
        case GAMEMODE_LEVEL: {
            const int C = model->GetPlayingChildlevel();
            int sublevel = 0;
            // Only the four booster counts enter the score; the coins and the earlier points and
            // stars are read because the call delivers them together.
            store->getSublevelGameData(C, sublevel, hints, arrows, bombs, rockets, coins, pointsWon, starsWon);
            if (model->GetChildlevelAlreadyPlayed()) return 0;
            // Integer division adds one point per full hundred. For childlevel 250 the maximum is
            // 12; one hint and one arrow cost 3, which leaves 9, and 9 is at least 12 / 2, so two
            // stars are given.
            const int maximum = C / 100 + 10;
            const int points = pointsAfter(maximum, penalty(hints, arrows, bombs, rockets));
            stars = points == maximum ? 3 : (points >= maximum / 2 ? 2 : 1);
            store->setChildlevelPointStarsWon(C, points, stars);
            EconomyManager::getInstance()->IncrementPoints(points, true);
            return points;
        }
        case GAMEMODE_DAILY_PUZZLE: {
            const int N = ReadStoredNumber(puzzle.puzzleIdText);
            store->getDailyPuzzleGameData(N, hints, arrows, bombs, rockets, coins, pointsWon, starsWon);
            if (puzzle.alreadyPlayed) return 0;
            // Ten points per word, with the two-star limit at half of that. Six words give 60; a
            // bomb and a rocket cost 14, which leaves 46, and 46 is at least 30, so two stars are
            // given.
            const int maximum = 10 * puzzle.numOfWords;
            const int points = pointsAfter(maximum, penalty(hints, arrows, bombs, rockets));
            stars = points == maximum ? 3 : (points >= 5 * puzzle.numOfWords ? 2 : 1);
            store->setDailyPuzzlePointStarsWon(N, points, stars);
            EconomyManager::getInstance()->IncrementPoints(points, true);
            return points;
        }
    }
    return 0;
}

void GameController::OnGamelevelComplete(EventGamelevelCompleted* event) {
    if (!event || !model) return;
    const int mode = GameManager::getInstance()->GetGameMode();
    // Any other mode has neither a score nor a next position, so nothing is stored and the screen
    // stays.
    if (mode != GAMEMODE_LEVEL && mode != GAMEMODE_DAILY_PUZZLE) return;
    // The score, the points and the move on are stored together: a run ended between them would leave a score
    // without its points, or points credited at a position that has not moved (and credited again when the
    // puzzle is solved again).
    LocalDBManager* store = LocalDBManager::getInstance();
    const bool stored = store->storeTogether([&] {
        int stars = 0;
        const int points = ComputePointStarsWon(stars);
        if (mode == GAMEMODE_LEVEL) {
            // The score is computed first because the progression takes the points and stars as
            // arguments. For a replay both are 0.
            LevelManager::getInstance()->MoveNextSubLevel(model->GetPlayingChildlevel(), points, stars);
            return;
        }
        const _GameData& puzzle = model->getGameData();
        DailyPuzzleManager* daily = DailyPuzzleManager::getInstance();
        daily->ResetNewDailyPuzzle(puzzle.timekey);
        // The badge counts a daily puzzle once, so solving one that was already played leaves it
        // alone.
        if (!puzzle.alreadyPlayed) daily->IncrementBadge();
        LevelManager::getInstance()->MoveToLaunchMenu(puzzle.alreadyPlayed, points, stars);
    });
    // Undone writes: the balances in memory go back to what the file holds.
    if (!stored) EconomyManager::getInstance()->LoadData();
    // Reached whether or not the writes were kept, so a failed store does not hold the player on
    // the solved puzzle.
    ViewManager::GetInstance()->switchView(VIEW_LEVEL_SUBLEVEL_COMPLETED);
}

void GameController::OnEconomyChanged(EventEconomyChanged* event) {
    // Only the values: re-entering the whole screen here would restart its music and sounds on every coin.
    if (event && view) view->RefreshEconomyValues();
}

// The full score before penalties, for example 80 for eight words, and 0 without a model.
int GameController::ComputeDPEstimatedPoints() const { return model ? 10 * model->getGameData().numOfWords : 0; }

// The id is that of a childlevel, as the status written shows. Ids below 1 are ignored.
void GameController::UpdateSublevelStarted(int id) {
    if (id >= 1) LocalDBManager::getInstance()->setChildlevelStartedStatus(id, 1);
}

void GameController::UpdateSublevelCompleted(int id) {
    if (id >= 1) LocalDBManager::getInstance()->setChildlevelCompletedStatus(id, 1);
}

void GameController::Callback(BaseNetworkOp* op, const void* userData) {
    if (op) HandleRequestAnswer(op, userData);
}

void GameController::HandleRequestAnswer(BaseNetworkOp* op, const void* userData) {
    if (op->GetStatus() != BaseNetworkOp::STATUS_SUCCESS) return;
    // The op's own copy of the caller's user data: the childlevel id in decimal, or the daily date key.
    const std::string data = userData ? *static_cast<const std::string*>(userData) : std::string();
    LocalDBManager* store = LocalDBManager::getInstance();
    switch (op->GetTypeCode()) {
        case GAME_REQUEST_SUBLEVEL_STARTED:
        case GAME_REQUEST_SUBLEVEL_COMPLETED: {
            // An answer that asks for a client update replaces the player's data as a whole. The
            // single mark below is then skipped even when the restore fails, and the launch screen
            // is shown only when it succeeds.
            if (store->getLoginType() == LOGIN_FACEBOOK && op->GetClientUpdate()) {
                if (FetchDataAndPopulateDB(op)) ViewManager::GetInstance()->switchView(VIEW_LAUNCH);
                return;
            }
            const int id = ReadStoredNumber(data);
            if (id < 1) return;
            if (op->GetTypeCode() == GAME_REQUEST_SUBLEVEL_STARTED)
                store->setChildlevelStartedStatus(id, 1);
            else
                store->setChildlevelCompletedStatus(id, 1);
            return;
        }
        case GAME_REQUEST_DAILY_STARTED:
        case GAME_REQUEST_DAILY_COMPLETED:
            if (data.empty()) return;
            if (op->GetTypeCode() == GAME_REQUEST_DAILY_STARTED)
                DailyPuzzleManager::getInstance()->SetDailyPuzzleStarted(data);
            else
                DailyPuzzleManager::getInstance()->SetDailyPuzzleCompleted(data);
            return;
        default:
            return;
    }
}

// Works in three steps: check the answer, store the parts as one group, then take it up. The &&
// chain stops at the first part that fails, and its false tells storeAllOrNothing to keep none of
// them. TakeUp comes last so that it never runs for data that was not stored.
bool GameController::FetchDataAndPopulateDB(BaseNetworkOp* op) {
    const rapidjson::Value& answer = op->GetAnswer();
    if (!PlayerRestore::IsRestorable(answer, false)) return false;
    if (!LocalDBManager::getInstance()->storeAllOrNothing(
            [&] { return PopulateIAPDetails(op) && PopulatePrefDetails(op) && PopulateLevelDetails(op); }))
        return false;
    PlayerRestore::TakeUp(answer, false);
    return true;
}

bool GameController::PopulateIAPDetails(BaseNetworkOp* op) { return PlayerRestore::StoreBalances(op->GetAnswer()); }

bool GameController::PopulatePrefDetails(BaseNetworkOp* op) { return PlayerRestore::StorePreferences(op->GetAnswer()); }

bool GameController::PopulateLevelDetails(BaseNetworkOp* op) { return PlayerRestore::StoreLevels(op->GetAnswer()); }
