/*
 * Caches one sublevel's childlevel records and reads them again on a forced load or when none are
 * held.
 */
#include "screens/SublevelModel.h"

#include "data/LocalDBManager.h"

bool SublevelModel::LoadSublevels(int sublevel, bool force) {
    if (!_records.empty() && !force) return true;
    _records.clear();
    bool read = LocalDBManager::getInstance()->getChildlevelData(sublevel, _records);
    _currentSublevel = sublevel;
    return read;
}

std::string SublevelModel::getCurrentSublevelBGImage() {
    std::string image;
    // A successful read with an empty name also gets the default.
    if (!LocalDBManager::getInstance()->getGameSublevelBGImage(_currentSublevel, image) || image.empty())
        return "BG2.jpg";
    return image;
}
