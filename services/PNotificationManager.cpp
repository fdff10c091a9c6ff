/*
 * Both callbacks registered by Initialize lead back to the singleton. A changed token is fetched
 * from the bridge, written through LocalDBManager and then held in _token; a notification item is
 * filtered and fired as an event.
 */
#include "services/PNotificationManager.h"

#include "core/Events.h"
#include "core/GlobalSettingManager.h"
#include "data/LocalDBManager.h"

PNotificationManager* PNotificationManager::ptrInstance = nullptr;

PNotificationManager* PNotificationManager::getInstance() {
    if (!ptrInstance) ptrInstance = new PNotificationManager();
    return ptrInstance;
}

void PNotificationManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

void PNotificationManager::Initialize() {
    // The callbacks reach the manager through getInstance, so they stay valid for the whole process.
    Notifications::SetNotificationTokenChangedCallback([] { getInstance()->OnNotificationTokenChanged(); });
    Notifications::SetLaunchNotificationCallback(
        [](Notifications::NotificationItemInfo item) { getInstance()->OnRemotePushNotification(std::move(item)); });
    _token = LocalDBManager::getInstance()->getUserToken();
    // With a token already stored, or off iOS, nothing is fetched here and the first update waits
    // for the changed callback.
    if (_token.empty() && GlobalSettingManager::getInstance()->IsIOS()) OnNotificationTokenChanged();
}

void PNotificationManager::OnNotificationTokenChanged() {
    std::string token = Notifications::GetRemoteNotificationToken();
    // An empty token must not overwrite the stored one, and an equal one needs no write.
    if (token.empty() || token == _token) return;
    LocalDBManager::getInstance()->setUserToken(token);
    _token = token;
    if (!GlobalSettingManager::getInstance()->IsLoggedIn()) _pendingUpdate = true;
}

void PNotificationManager::OnRemotePushNotification(Notifications::NotificationItemInfo item) {
    // Other identifiers and items without a payload are dropped silently.
    if (item.identifier != "eventWordNotify" || item.payload.empty()) return;
    EventShowNotifyWord event(item.payload);
    EventManager::FireEvent(event);
}
