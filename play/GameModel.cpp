#include "play/GameModel.h"

#include <cstdlib>

#include "core/GameManager.h"
#include "core/GlobalSettingManager.h"
#include "data/LocalDBManager.h"
#include "data/StoredNumber.h"
#include "play/DailyPuzzleManager.h"

GameModel::GameModel() = default;

bool GameModel::LoadGameData(int childlevel, int sublevel, bool reload, bool replay) {
    playingChildlevel = childlevel;
    childlevelAlreadyPlayed = replay;
    playingSublevel = sublevel;
    bool loaded = true;
    if (reload) {
        gameData.reset();
        loaded = LocalDBManager::getInstance()->getGameData(childlevel, gameData);
        // Solved, yet still the player's position: the run ended between the puzzle's last word and the move to
        // the next one. It comes back with its stored words, not as a blank board that hides them.
        if (loaded && !replay && gameData.completed != 0) {
            gameData.completed = 0;
            LocalDBManager::parseStoredProgress(gameData);
        }
    }
    gameData.alreadyPlayed = replay;
    GlobalSettingManager::getInstance()->SetPlayingSublevel(sublevel);
    return loaded;
}

bool GameModel::LoadDailyPuzzle() {
    gameData.reset();
    bool loaded = DailyPuzzleManager::getInstance()->GetDailyPuzzle(gameData);
    GlobalSettingManager::getInstance()->SetPlayingSublevel(ReadStoredNumber(gameData.puzzleIdText));
    return loaded;
}

std::string GameModel::getCurrentSublevelBGImage(int& placeId) {
    std::string name = "BG2.jpg";
    if (GameManager::getInstance()->GetGameMode() == GAMEMODE_DAILY_PUZZLE)
        return GlobalSettingManager::getInstance()->GetBackgroundImageForView();
    placeId = playingSublevel;
    LocalDBManager::getInstance()->getGameSublevelBGImage(playingSublevel, name);
    return name;
}
