/*
 * Brings up the game's managers in ordered groups, so that a caller can spread start-up over
 * several calls. The object is created on first use and also holds the game mode. The start-up
 * methods keep no record of having run, so calling them once and in order is up to the caller.
 */
#include "core/GameManager.h"

#include "core/AudioManager.h"
#include "core/LanguageManager.h"
#include "data/EconomyManager.h"
#include "data/LocalDBManager.h"
#include "minigames/FreeHeartManager.h"
#include "play/DailyPuzzleManager.h"
#include "screens/LoginManager.h"
#include "server/ServerCommands.h"
#include "services/LocalNotificationManager.h"
#include "services/NetworkManager.h"
#include "services/PNotificationManager.h"

GameManager* GameManager::ptrGameMgr = nullptr;

GameManager* GameManager::getInstance() {
    if (!ptrGameMgr) ptrGameMgr = new GameManager();
    return ptrGameMgr;
}

void GameManager::destroyInstance() {
    delete ptrGameMgr;
    // Without the reset getInstance would hand out the deleted object; with it the next call
    // builds a new one, back in GAMEMODE_LEVEL.
    ptrGameMgr = nullptr;
}

void GameManager::InitializeStep1() {
    NetworkManager::getInstance()->Initialize();
    LocalDBManager::getInstance()->Initialize();
}

void GameManager::InitializeStep3() {
    EconomyManager::getInstance()->Initialize();
    AudioManager::getInstance()->Initialize();
    FreeHeartManager::getInstance()->Initialize();
}

void GameManager::InitializeStep4() {
    LanguageManager::getInstance()->Initialize();
    PNotificationManager::getInstance()->Initialize();
}

void GameManager::InitializeStep5() {
    DailyPuzzleManager::getInstance()->Initialize();
    GlobalCommandsManager::getInstance()->Initialize();
    LocalNotificationManager::getInstance()->Initialize();
}

void GameManager::Initialize() {
    // Every step but the free hearts.
    InitializeStep1();
    // Called directly, because InitializeStep3 would also run FreeHeartManager.
    EconomyManager::getInstance()->Initialize();
    AudioManager::getInstance()->Initialize();
    InitializeStep4();
    InitializeStep5();
}

void GameManager::OnGameEnter() { LoginManager::GetInstance()->OnGameEnter(); }
