#pragma once
// The bridge to the Java notification class: local notifications, the launch type, the app badge, and the
// remote notifications and push tokens it reports (handed to the main thread).
#include <cstdint>
#include <functional>
#include <string>

class JavaBridge;

class Notifications {
public:
    // Bit set of notification kinds; the Android binding does not use it.
    enum NotificationsTypes : unsigned { NotificationBadge = 1, NotificationSound = 2, NotificationAlert = 4 };
    // A record's kind, and how the app was launched: 0 a reminder made here (as a launch: not from a
    // notification), 1 launched from a local reminder, 2 a remote notification.
    enum NotificationSourceTypes : int32_t { SourceLocal = 0, SourceLocalLaunch = 1, SourceRemote = 2 };

    struct NotificationItemInfo {
        int32_t kind = SourceLocal;
        std::string identifier;  // a reminder's identifier; a remote notification's type
        std::string message;
        uint64_t fireTime = 0;  // epoch seconds
        uint64_t repeatInterval = 0;
        int16_t flag = 0;
        std::string payload;
        std::string sound, category, attachment;  // set by no code
        std::string title;
        std::string secondTitle;
        std::string data;  // a reminder's word id
    };

    // Binds the Java class and registers the five natives; answers the Java Init (false on any failure).
    static bool Init(NotificationsTypes types);
    static void CreateNotification(const NotificationItemInfo& item);
    static bool RemoveNotification(const std::string& identifier);
    // When Java finds no such notification, a new series of reminders is scheduled (absent handler).
    static void IsNotificationPresent(std::string identifier);
    // Stores and answers the Java launch type when it is 1 or 2, else 0.
    static NotificationSourceTypes GetLaunchNotificationType();
    static void SetLaunchNotificationType(NotificationSourceTypes type, void* unused);
    static std::string GetRemoteNotificationToken();
    // Stores a token that differs from the stored one and then calls the token-changed callback.
    static void SetRemoteNotificationToken(const std::string& token);
    static void SetLaunchNotificationCallback(std::function<void(NotificationItemInfo)> callback);
    static void SetNotificationTokenChangedCallback(std::function<void()> callback);
    static int GetBadgeNumber();
    static void SetBadgeNumber(int number);
    static bool IsPushNotificationEnabled();
    static void OnRegister();
    static void OnUnregister();
    static void OnToast(const std::string& text);

    // What IsNotificationPresent runs when Java answers false: the reminder manager schedules a new series.
    static void SetNotificationAbsentHandler(std::function<void()> handler);

    static const JavaBridge& Bridge();
};
