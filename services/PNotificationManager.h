#pragma once
// Keeps the device's push token in the player's row and turns a word notification from the Java side into
// EventShowNotifyWord.
#include <string>

#include "server/IRequestCallBack.h"
#include "services/Notifications.h"

class PNotificationManager : public IRequestCallBack {
public:
    static PNotificationManager* getInstance();
    // Drops the instance (test isolation).
    static void destroyInstance();

    // Hangs both callbacks on the notification bridge and takes up the stored token.
    void Initialize();
    void OnNotificationTokenChanged();
    void OnRemotePushNotification(Notifications::NotificationItemInfo item);
    // Reporting the token to the server is not part of the game.
    void SendNotifyToken() {}
    // The token update held back until a login; the server is not told on the device, so nothing is sent.
    void SendPendingTokenUpdate() {}
    std::string getNotifToken() const { return _token; }
    bool IsTokenUpdatePending() const { return _pendingUpdate; }
    // No request is sent for the token.
    void Callback(BaseNetworkOp*, const void*) override {}

private:
    PNotificationManager() = default;
    static PNotificationManager* ptrInstance;

    std::string _token;
    // A token arrived before any login.
    bool _pendingUpdate = false;
};
