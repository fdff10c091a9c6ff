/*
 * Holds the level map's data in memory, filled from the local database on construction and again
 * when the login updates event arrives.
 */
#include "screens/LevelModel.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GlobalSettingManager.h"
#include "data/LocalDBManager.h"

LevelModel::LevelModel() {
    LoadData();
    EventManager::RegisterForEvent(this, &LevelModel::OnFBUpdatesAvailable);
}

LevelModel::~LevelModel() { EventManager::UnRegisterForEvent(this, &LevelModel::OnFBUpdatesAvailable); }

bool LevelModel::LoadData() {
    // Emptied first, so levels from an earlier read don't stay beside the new ones.
    _levels.clear();
    return LocalDBManager::getInstance()->getLevelData(_levels);
}

std::string LevelModel::getCurrentSublevelBGImage(int&) {
    return GlobalSettingManager::getInstance()->GetBackgroundImageForView();
}

void LevelModel::OnFBUpdatesAvailable(EventFBLoginUpdatesAvailable* event) {
    if (event) LoadData();
}
