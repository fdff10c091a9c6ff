#pragma once
// Starts the game's managers in the start-up steps that the loading view runs one per frame, keeps the game
// mode that the puzzle-play classes and the economy consult, and hands the return to the foreground on to the
// login manager.
#include "core/Enums.h"

class GameManager {
public:
    static GameManager* getInstance();
    static void destroyInstance();

    // Network monitor, then the database.
    void InitializeStep1();
    void InitializeStep2() {}
    // Economy, audio, then the free-heart catch-up.
    void InitializeStep3();
    // Language tables, then the push-token and launch-notification callbacks.
    void InitializeStep4();
    // The daily puzzle, the server-wide commands, then the local reminders.
    void InitializeStep5();
    // Every step but the free hearts in one call; nothing in the game uses it.
    void Initialize();

    void SetGameMode(_typeOfGameMode mode) { _gameMode = mode; }
    _typeOfGameMode GetGameMode() const { return _gameMode; }

    void OnGameEnter();

private:
    GameManager() = default;
    static GameManager* ptrGameMgr;

    _typeOfGameMode _gameMode = GAMEMODE_LEVEL;
};
