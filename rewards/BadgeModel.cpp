/*
 * Keeps a copy of the badge table, read at construction and again when the login update event
 * arrives.
 */
#include "rewards/BadgeModel.h"

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GlobalSettingManager.h"
#include "data/LocalDBManager.h"

BadgeModel::BadgeModel() {
    LoadData();
    EventManager::RegisterForEvent(this, &BadgeModel::OnFBUpdatesAvailable);
}

// Unregistering keeps the event manager from calling a model that is gone.
BadgeModel::~BadgeModel() { EventManager::UnRegisterForEvent(this, &BadgeModel::OnFBUpdatesAvailable); }

void BadgeModel::OnFBUpdatesAvailable(EventFBLoginUpdatesAvailable*) { LoadData(); }

void BadgeModel::LoadData() {
    badges.clear();
    LocalDBManager::getInstance()->getAllBadgeData(badges);
}

std::string BadgeModel::getCurrentSublevelBGImage(int&) {
    return GlobalSettingManager::getInstance()->GetBackgroundImageForView();
}
