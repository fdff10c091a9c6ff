/*
 * Carries the result of a finished puzzle from the completion events to the result screen. The
 * handlers share one pattern: fill the model, then have the view clean itself and load a
 * presentation, in that order because the view's loaders read points, stars and childlevel back
 * out of the model. First completions bring points and stars, while replays leave the model's
 * earlier points as they are. A missing model or event ends a handler at once; a missing view
 * still lets the model be filled. When its animations are over, the view calls back here to move
 * on.
 */
#include "play/GameLevelSubCompletedController.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "play/GameLevelSubCompletedModel.h"
#include "play/GameLevelSubCompletedView.h"
#include "play/LevelManager.h"

namespace {
// The last place of the content: a puzzle started from here would run past it.
constexpr int kLastLevel = 65;
// Compared together with kLastLevel: sublevel 316 counts as the end only while the level is 65.
constexpr int kLastSublevel = 316;
}  // namespace

// Keeps both pointers without owning them; the view creates this object and deletes it before the
// model. Every event registered here needs its counterpart in the destructor, so a new handler
// means a line in both places.
GameLevelSubCompletedController::GameLevelSubCompletedController(GameLevelSubCompletedView* view,
                                                                 GameLevelSubCompletedModel* model)
    : view(view), model(model) {
    EventManager::RegisterForEvent(this, &GameLevelSubCompletedController::OnChildlevelCompleted);
    EventManager::RegisterForEvent(this, &GameLevelSubCompletedController::OnSublevelCompleted);
    EventManager::RegisterForEvent(this, &GameLevelSubCompletedController::OnLevelCompleted);
    EventManager::RegisterForEvent(this, &GameLevelSubCompletedController::OnChildlevelAlreadyCompleted);
    EventManager::RegisterForEvent(this, &GameLevelSubCompletedController::OnSublevelAlreadyCompleted);
    EventManager::RegisterForEvent(this, &GameLevelSubCompletedController::OnLevelAlreadyCompleted);
    EventManager::RegisterForEvent(this, &GameLevelSubCompletedController::OnDailyPuzzleCompleted);
    EventManager::RegisterForEvent(this, &GameLevelSubCompletedController::OnDailyPuzzleAlreadyCompleted);
}

// Takes back each registration made in the constructor, since the registrations name this object,
// which is about to go.
GameLevelSubCompletedController::~GameLevelSubCompletedController() {
    EventManager::UnRegisterForEvent(this, &GameLevelSubCompletedController::OnChildlevelCompleted);
    EventManager::UnRegisterForEvent(this, &GameLevelSubCompletedController::OnSublevelCompleted);
    EventManager::UnRegisterForEvent(this, &GameLevelSubCompletedController::OnLevelCompleted);
    EventManager::UnRegisterForEvent(this, &GameLevelSubCompletedController::OnChildlevelAlreadyCompleted);
    EventManager::UnRegisterForEvent(this, &GameLevelSubCompletedController::OnSublevelAlreadyCompleted);
    EventManager::UnRegisterForEvent(this, &GameLevelSubCompletedController::OnLevelAlreadyCompleted);
    EventManager::UnRegisterForEvent(this, &GameLevelSubCompletedController::OnDailyPuzzleCompleted);
    EventManager::UnRegisterForEvent(this, &GameLevelSubCompletedController::OnDailyPuzzleAlreadyCompleted);
}

void GameLevelSubCompletedController::OnChildlevelCompleted(EventChildlevelCompleted* event) {
    if (!model || !event) return;
    model->SetSublevelAnimation();
    model->SetPointStarsWon(event->points, event->stars);
    model->SetCurrSublevel(event->childlevelId);
    if (!view) return;
    view->CleanGameLevelSubCompletedView();
    view->LoadGameLevelSubCompletedView();
}

// Besides filling the model, this handler stores the sublevel as completed. The write stands
// before the view check, so it happens even when there is no screen to show the result.
void GameLevelSubCompletedController::OnSublevelCompleted(EventSublevelCompleted* event) {
    if (!model || !event) return;
    model->SetSublevelAnimation();
    model->SetPointStarsWon(event->points, event->stars);
    model->SetCurrSublevel(event->childlevelId);
    LocalDBManager::getInstance()->setSublevelCompletedStatus(event->sublevelId, 1);
    if (!view) return;
    view->CleanGameLevelSubCompletedView();
    view->LoadGameLevelSubCompletedView();
}

void GameLevelSubCompletedController::OnLevelCompleted(EventLevelCompleted* event) {
    if (!model || !event) return;
    model->SetLevelAnimation();
    model->SetPointStarsWon(event->points, event->stars);
    model->SetCurrSublevel(event->childlevelId);
    if (!view) return;
    view->CleanGameLevelSubCompletedView();
    view->LoadGameLevelSubCompletedView();
}

// A replay brings no points: the level and sublevel are noted instead, and the view loads the
// presentation that shows the total without counting up.
void GameLevelSubCompletedController::OnChildlevelAlreadyCompleted(EventChildlevelAlreadyCompleted* event) {
    if (!model || !event) return;
    model->SetSublevelAnimation();
    model->SetAlreadyCompleteLevelSublevel(event->levelId, event->sublevelId);
    model->SetCurrSublevel(event->childlevelId);
    if (!view) return;
    view->CleanGameLevelSubCompletedView();
    view->LoadGameLevelSubAlreadyCompletedView();
}

void GameLevelSubCompletedController::OnSublevelAlreadyCompleted(EventSublevelAlreadyCompleted* event) {
    if (!model || !event) return;
    model->SetSublevelAnimation();
    model->SetAlreadyCompleteLevelSublevel(event->levelId, event->sublevelId);
    model->SetCurrSublevel(event->sublevelId);
    if (!view) return;
    view->CleanGameLevelSubCompletedView();
    view->LoadGameLevelSubAlreadyCompletedView();
}

void GameLevelSubCompletedController::OnLevelAlreadyCompleted(EventLevelAlreadyCompleted* event) {
    if (!model || !event) return;
    model->SetLevelAnimation();
    model->SetAlreadyCompleteLevelSublevel(event->levelId, event->sublevelId);
    model->SetCurrSublevel(event->sublevelId);
    if (!view) return;
    view->CleanGameLevelSubCompletedView();
    view->LoadGameLevelSubAlreadyCompletedView();
}

// The false flag makes LoadDailyPuzzleCompletedView count the won points up. The replay handler
// below passes true to the same loader, which then shows the total at once. Neither touches the
// model's childlevel.
void GameLevelSubCompletedController::OnDailyPuzzleCompleted(EventDailyPuzzleCompleted* event) {
    if (!model || !event) return;
    model->SetDailyPuzzleAlreadyPlayedAnimation(false);
    model->SetPointStarsWon(event->points, event->stars);
    if (!view) return;
    view->CleanGameLevelSubCompletedView();
    view->LoadDailyPuzzleCompletedView();
}

void GameLevelSubCompletedController::OnDailyPuzzleAlreadyCompleted(EventDailyPuzzleAlreadyCompleted* event) {
    if (!model || !event) return;
    model->SetDailyPuzzleAlreadyPlayedAnimation(true);
    if (!view) return;
    view->CleanGameLevelSubCompletedView();
    view->LoadDailyPuzzleCompletedView();
}

// The position comes from LevelManager and not from the model, so the model's childlevel has no
// influence on where the player goes next. The three values start at 1 as the position used if the
// call leaves them alone.
void GameLevelSubCompletedController::MoveToNextGameLevel() {
    int level = 1, sublevel = 1, childlevel = 1;
    LevelManager::getInstance()->GetCurrentLevelData(level, sublevel, childlevel);
    // Both parts must match: level 65 with sublevel 315 still goes on to a puzzle, 65 with 316
    // opens the level map and fires no event.
    if (level == kLastLevel && sublevel == kLastSublevel) {
        ViewManager::GetInstance()->switchView(VIEW_LEVEL);
        return;
    }
    EventSublevelChanged event(sublevel, childlevel);
    EventManager::FireEvent(event);
}

void GameLevelSubCompletedController::MoveToNextAlreadyCompleteGameLevel() { MoveToNextGameLevel(); }
