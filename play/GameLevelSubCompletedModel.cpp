/*
 * Fetches the result screen's level name, picture and background from the local database, falling
 * back to fixed values when a row cannot be read.
 */
#include "play/GameLevelSubCompletedModel.h"

#include "core/GameManager.h"
#include "core/GlobalSettingManager.h"
#include "data/LocalDBManager.h"

void GameLevelSubCompletedModel::getLevelNameImageData(std::string& name, std::string& image) {
    LocalDBManager* store = LocalDBManager::getInstance();
    int level = 0, sublevel = 0, childlevel = 0;
    if (!store->getCurrentLevelSublevel(level, sublevel, childlevel)) return;
    if (!store->getCurrentLevelNameImage(level, name, image)) {
        name = "Level 1";
        image = "Cart_small.png";
    }
}

std::string GameLevelSubCompletedModel::getCurrentSublevelBGImage(int& sublevel) {
    std::string image = "BG2.jpg";
    // A daily puzzle returns before any database lookup, so the caller's sublevel keeps its value.
    if (GameManager::getInstance()->GetGameMode() == GAMEMODE_DAILY_PUZZLE)
        return GlobalSettingManager::getInstance()->GetBackgroundImageForView();
    LocalDBManager* store = LocalDBManager::getInstance();
    store->getSublevelFromChildlevel(currSublevel, sublevel);
    // Read into a separate string so that a failed read cannot disturb the default image.
    std::string stored;
    if (store->getGameSublevelBGImage(sublevel, stored)) image = stored;
    return image;
}
