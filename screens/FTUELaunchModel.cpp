/*
 * Supplies the first-launch screen with its background picture from the settings object and the
 * level's name and picture from the local store.
 */
#include "screens/FTUELaunchModel.h"

#include "core/GlobalSettingManager.h"
#include "data/LocalDBManager.h"

std::string FTUELaunchModel::getCurrentSublevelBGImage(int&) {
    return GlobalSettingManager::getInstance()->GetBackgroundImageForView();
}

int FTUELaunchModel::getLevelNameImageData(std::string& name, std::string& image) {
    LocalDBManager* store = LocalDBManager::getInstance();
    int level = 1, sublevel = 1, childlevel = 1;
    // Without a position, name and image stay as the caller passed them; the result is 0 either
    // way.
    if (!store->getCurrentLevelSublevel(level, sublevel, childlevel)) return 0;
    if (!store->getCurrentLevelNameImage(level, name, image)) {
        name = "Level 1";
        image = "Cart_small.png";
    }
    return 0;
}
