#pragma once
// The word-of-the-day reminders: 60 daily reminders on the first start, today's reminder erased on each start
// during the first 60 days, and from day 60 a new series when none exists ten days ahead.
#include <string>

#include "services/Notifications.h"

class LocalNotificationManager {
public:
    // Where reminders are created, erased and looked up: the notification bridge unless a test puts its own.
    class ReminderStore {
    public:
        virtual ~ReminderStore() = default;
        virtual void Create(const Notifications::NotificationItemInfo& item) = 0;
        virtual bool Remove(const std::string& identifier) = 0;
        // Schedules a new series (CreateNewLocalNotifications) when no reminder has the identifier.
        virtual void CheckPresent(const std::string& identifier) = 0;
    };

    static LocalNotificationManager* getInstance();
    // Drops the instance (test isolation).
    static void destroyInstance();
    // nullptr puts the notification bridge back.
    static void SetReminderStore(ReminderStore* store);

    // Binds the notification bridge; on Android then runs the reminder plan.
    void Initialize();
    void CreateLocalNotifications();
    void ScheduleDailyRewardNotisForXDays(int count);
    void RemoveDailyRewardNotifs();
    void CheckForNextXDaysAndSchedule(int days);
    void CreateNewLocalNotifications() { ScheduleDailyRewardNotisForXDays(60); }
    // The template chosen by index modulo 4 with the word in place; at most 511 bytes.
    std::string GetDailyWordMeaningMessage(int index, std::string word) const;
    // The daily-reward reminder text; reminders are about words, so nothing schedules it.
    std::string GetInitialDailyRewardMessage() const {
        return "You will miss your daily reward! if you dont play Lexavine today, Play now";
    }
    // Android only (false elsewhere): hands one reminder to the store. Interval and extra are not used there.
    bool ScheduleNotification(std::string& identifier, unsigned long fireTime, unsigned long interval,
                              std::string& message, std::string& extra, unsigned long wordId);
    // "Lexavine_Daily_Reward_%d_%d_%d" with the local day, month and year of the time.
    static std::string ReminderIdentifier(int64_t time);

private:
    LocalNotificationManager() = default;
    static LocalNotificationManager* ptrInstance;
};
