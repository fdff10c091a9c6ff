/*
 * Schedules one word reminder per day after the first install and looks after the series on later
 * runs. Initialize installs the absence handler, starts Notifications and, on Android, lets
 * CreateLocalNotifications choose between scheduling the series and removing or checking single
 * reminders. Reminders are addressed by an identifier made from their calendar date, so creation,
 * removal and checking must all use ReminderIdentifier. These three operations go through
 * reminders(), which returns the installed store or else the one backed by Notifications.
 */
#include "services/LocalNotificationManager.h"

#include <cstdio>
#include <vector>

#include "core/GlobalSettingManager.h"
#include "data/LocalDBManager.h"
#include "engine/base/Clock.h"

namespace {

constexpr int64_t kDay = 86400;
constexpr int kSeriesDays = 60;

// The store used when none is installed. CheckPresent returns nothing, so its caller cannot act on
// an answer directly.
class BridgeReminderStore : public LocalNotificationManager::ReminderStore {
public:
    void Create(const Notifications::NotificationItemInfo& item) override { Notifications::CreateNotification(item); }
    bool Remove(const std::string& identifier) override { return Notifications::RemoveNotification(identifier); }
    void CheckPresent(const std::string& identifier) override { Notifications::IsNotificationPresent(identifier); }
};

// Not owned: an installed store must outlive its use here, and destroyInstance does not reset it.
// Null selects the default store again.
LocalNotificationManager::ReminderStore* installedStore = nullptr;

// The same local time of day, whole calendar days later: adding days * 86400 s near a daylight-saving change
// lands an hour off and can put two reminders on one date and none on the next.
int64_t sameTimeDaysLater(int64_t time, int days) {
    engine::Clock& clock = engine::clock();
    engine::LocalTime local = clock.toLocal(time);
    // The day may pass the end of the month, such as 30 + 5 = 35, so fromLocal has to normalise it
    // as mktime does.
    local.day += days;
    // A negative flag asks for daylight saving to be worked out for the new date; keeping today's
    // flag could shift the hour.
    local.isDst = -1;
    return clock.fromLocal(local);
}

LocalNotificationManager::ReminderStore& reminders() {
    static BridgeReminderStore bridge;
    return installedStore ? *installedStore : bridge;
}

}  // namespace

LocalNotificationManager* LocalNotificationManager::ptrInstance = nullptr;

LocalNotificationManager* LocalNotificationManager::getInstance() {
    if (!ptrInstance) ptrInstance = new LocalNotificationManager();
    return ptrInstance;
}

void LocalNotificationManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

void LocalNotificationManager::SetReminderStore(ReminderStore* store) { installedStore = store; }

void LocalNotificationManager::Initialize() {
    // Installed before Init so that it is already in place when notifications start. It fetches
    // the instance when called, so it holds no pointer that destroyInstance would leave dangling.
    Notifications::SetNotificationAbsentHandler([] { getInstance()->CreateNewLocalNotifications(); });
    Notifications::Init(static_cast<Notifications::NotificationsTypes>(
        Notifications::NotificationBadge | Notifications::NotificationSound | Notifications::NotificationAlert));
    if (GlobalSettingManager::getInstance()->IsAndroid()) CreateLocalNotifications();
}

void LocalNotificationManager::CreateLocalNotifications() {
    if (LocalDBManager::getInstance()->IsFirstInstall()) {
        ScheduleDailyRewardNotisForXDays(kSeriesDays);
        return;
    }
    RemoveDailyRewardNotifs();
    // The first series reaches 60 days past the install, so only from then on is it worth asking
    // whether a reminder exists 10 days ahead.
    if (GlobalSettingManager::getInstance()->GetDaysPassedInstall() >= kSeriesDays) CheckForNextXDaysAndSchedule(10);
}

void LocalNotificationManager::ScheduleDailyRewardNotisForXDays(int count) {
    if (count < 1) return;
    int64_t now = engine::clock().nowSeconds();
    std::vector<std::string> words;
    std::vector<int> ids;
    if (!LocalDBManager::getInstance()->getRandomWordMeanings(words, ids, count)) return;
    // A table with fewer long words than asked for gives fewer reminders.
    size_t available = words.size() < ids.size() ? words.size() : ids.size();
    for (size_t i = 0; i < available && i < static_cast<size_t>(count); ++i) {
        int64_t offset = static_cast<int64_t>(i + 1) * kDay;
        // The first word (i = 0) fires tomorrow at the current time of day, the last of 60 on the
        // sixtieth day. Going by calendar days gives each reminder its own date and so its own
        // identifier.
        int64_t fireTime = sameTimeDaysLater(now, static_cast<int>(i + 1));
        std::string identifier = ReminderIdentifier(fireTime);
        std::string message = GetDailyWordMeaningMessage(static_cast<int>(i), words[i]);
        std::string extra;
        ScheduleNotification(identifier, static_cast<unsigned long>(fireTime), static_cast<unsigned long>(offset),
                             message, extra, static_cast<unsigned long>(ids[i]));
    }
}

void LocalNotificationManager::RemoveDailyRewardNotifs() {
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    // Starting from today makes an unreadable install date erase nothing.
    int day = 0, month = 0, year = 0;
    settings->GetCurrentDate(day, month, year);
    LocalDBManager::getInstance()->getInstallDate(day, month, year);
    int days = settings->GetDaysPastDate(day, month, year);
    // Days 1 to 59 after the install qualify. On day 0 there is nothing to remove for today,
    // because the series starts the day after.
    if (days > 0 && days < kSeriesDays) reminders().Remove(ReminderIdentifier(engine::clock().nowSeconds()));
}

void LocalNotificationManager::CheckForNextXDaysAndSchedule(int days) {
    reminders().CheckPresent(ReminderIdentifier(sameTimeDaysLater(engine::clock().nowSeconds(), days)));
}

std::string LocalNotificationManager::GetDailyWordMeaningMessage(int index, std::string word) const {
    static const char* const kTemplates[] = {
        "Did you know the meaning of this word %s",
        "What does this word %s stand for",
        "How do you use the word %s in speaking",
        "Did you hear the word %s from someone",
    };
    // The double remainder keeps a negative index inside the table: -1 % 4 is -1, adding 4 gives
    // 3, so the last template is used.
    const std::string pattern = kTemplates[((index % 4) + 4) % 4];
    const size_t at = pattern.find("%s");
    // The word is spliced in rather than formatted, so a percent sign in it stays plain text. Each
    // template must contain "%s", because the position found is used unchecked.
    std::string message = pattern.substr(0, at) + word.c_str() + pattern.substr(at + 2);
    // At most 511 bytes, cut at the last whole UTF-8 character: the Java side takes only valid text.
    constexpr size_t kMaxBytes = 511;
    if (message.size() <= kMaxBytes) return message;
    // message[length] is the first byte to be dropped. While it is a continuation byte the cut
    // would split a character, so the cut moves back: with a two-byte character at 510 and 511 it
    // ends at 510 and drops both bytes.
    size_t length = kMaxBytes;
    while (length > 0 && (static_cast<unsigned char>(message[length]) & 0xC0) == 0x80) --length;
    message.resize(length);
    return message;
}

// Answers false and creates nothing off Android; true means the item was handed to the store, not
// that it was delivered.
bool LocalNotificationManager::ScheduleNotification(std::string& identifier, unsigned long fireTime, unsigned long,
                                                    std::string& message, std::string&, unsigned long wordId) {
    if (!GlobalSettingManager::getInstance()->IsAndroid()) return false;
    Notifications::NotificationItemInfo item;
    item.kind = Notifications::SourceLocal;
    item.identifier = identifier;
    item.message = message;
    item.fireTime = fireTime;
    item.flag = 0;
    item.title = "Lexavine";
    item.secondTitle = "Lexavine";
    item.data = std::to_string(wordId);
    reminders().Create(item);
    return true;
}

std::string LocalNotificationManager::ReminderIdentifier(int64_t time) {
    int day = 0, month = 0, year = 0;
    GlobalSettingManager::getInstance()->GetDate(static_cast<std::time_t>(time), day, month, year);
    char identifier[64];
    // Numbers are not padded: day 5, month 3, year 2024 give "Lexavine_Daily_Reward_5_3_2024". Two
    // times on one date share an identifier, which lets a reminder be found at any hour of its
    // day. Even three 11-character numbers need only 57 characters plus the terminator, so the
    // buffer suffices.
    std::snprintf(identifier, sizeof identifier, "Lexavine_Daily_Reward_%d_%d_%d", day, month, year);
    return identifier;
}
