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
    // Economy, audio.
    void InitializeStep3();
    // Language tables.
    void InitializeStep4();
    // The daily puzzle, the server-wide commands and the local reminders (none of them part of the game yet).
    void InitializeStep5();
    // Every step in one call; nothing in the game uses it.
    void Initialize();

    void SetGameMode(_typeOfGameMode mode) { _gameMode = mode; }
    _typeOfGameMode GetGameMode() const { return _gameMode; }

    void OnGameEnter();

private:
    GameManager() = default;
    static GameManager* ptrGameMgr;

    _typeOfGameMode _gameMode = GAMEMODE_LEVEL;
};
