/*
 * Gives the main menu its balances, texts and pictures from the local store and the settings
 * object. The balance getters call LoadData and then answer from the kept copy, so a failed read
 * yields the last good value.
 */
#include "screens/LaunchModel.h"

#include <cstdio>

#include "core/GlobalSettingManager.h"
#include "data/LocalDBManager.h"

LaunchModel::LaunchModel() { LoadData(); }

bool LaunchModel::LoadData() {
    // Read into a temporary, so a failed read cannot leave the kept copy half overwritten.
    _UserDetails read;
    if (!LocalDBManager::getInstance()->getUserDetails(read)) return false;
    _details = read;
    _dailyPuzzleAvailable = true;
    return true;
}

int LaunchModel::getPoints() {
    LoadData();
    return _details.Points;
}

int LaunchModel::getWheels() {
    LoadData();
    return _details.Wheels;
}

int LaunchModel::getHints() {
    LoadData();
    return _details.Hints;
}

int LaunchModel::getBookViews() {
    LoadData();
    return _details.BookViews;
}

bool LaunchModel::getCurrentSublevel(std::string& text) {
    int level = 0, sublevel = 0, childlevel = 0;
    if (!LocalDBManager::getInstance()->getCurrentLevelSublevel(level, sublevel, childlevel)) return false;
    char buffer[32];
    // Only the childlevel is shown: 245 gives "LEVEL 245". The prefix, the longest int and the
    // terminator need 18 of the 32 bytes.
    std::snprintf(buffer, sizeof buffer, "LEVEL %d", childlevel);
    text = buffer;
    return true;
}

std::string LaunchModel::getCurrentSublevelBGImage(int&) {
    return GlobalSettingManager::getInstance()->GetBackgroundImageForView();
}

void LaunchModel::getLevelNameImageData(std::string& name, std::string& image) {
    LocalDBManager* store = LocalDBManager::getInstance();
    int level = 1, sublevel = 1, childlevel = 1;
    // Without a position both strings stay as the caller passed them.
    if (!store->getCurrentLevelSublevel(level, sublevel, childlevel)) return;
    if (!store->getCurrentLevelNameImage(level, name, image)) {
        name = "Level 1";
        image = "Cart_small.png";
    }
}
