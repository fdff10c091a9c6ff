// The word-of-the-day reminder plan, the push token and word notifications, and the ad managers' start.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>

#include "core/Events.h"
#include "core/GlobalSettingManager.h"
#include "data/LocalDBManager.h"
#include "engine/base/Clock.h"
#include "services/AdManager.h"
#include "services/BannerAdManager.h"
#include "services/LocalNotificationManager.h"
#include "services/PNotificationManager.h"
#include "services/ScreenshotHelper.h"
#include "tests/core/ManagerTestSupport.h"

namespace {

using gametest::kDay;
using gametest::kNoon;

// 21:30 UTC on 31 January 2024.
constexpr int64_t kJanuaryEvening = 1706736600;

// Registers its own address for as long as it lives, so it must stay in place: a copy would not be
// registered, yet its destructor would unregister.
struct WordProbe {
    WordProbe() { EventManager::RegisterForEvent(this, &WordProbe::onWord); }
    ~WordProbe() { EventManager::UnRegisterForEvent(this, &WordProbe::onWord); }
    void onWord(EventShowNotifyWord* event) { ids.push_back(event->wordId); }
    std::vector<std::string> ids;
};

class ServiceManagersTest : public gametest::ManagerTest {};

TEST_F(ServiceManagersTest, FirstStartSchedulesSixtyDailyReminders) {
    // The recorder has to exist before start, since the plan is made during the start.
    gametest::RecordingReminders reminders;
    start(kJanuaryEvening);
    // One reminder a day for 60 days, as far as the word table has words longer than five letters.
    std::vector<std::string> words;
    std::vector<int> ids;
    // The word count comes from the same query with the same limit of 60, so the test does not
    // depend on how many words the table holds.
    ASSERT_TRUE(LocalDBManager::getInstance()->getRandomWordMeanings(words, ids, 60));
    // At least 30 are needed because entry 29 is read below.
    ASSERT_GE(words.size(), 30u);
    ASSERT_EQ(reminders.created.size(), words.size());
    const auto& first = reminders.created.front();
    // Day and month are written without leading zeros. One day after 31 January at 21:30 is 1
    // February, hence "1_2_2024".
    EXPECT_EQ(first.identifier, "Lexavine_Daily_Reward_1_2_2024");
    EXPECT_EQ(first.fireTime, static_cast<uint64_t>(kJanuaryEvening + kDay));
    EXPECT_EQ(first.title, "Lexavine");
    EXPECT_EQ(first.secondTitle, "Lexavine");
    EXPECT_EQ(first.kind, Notifications::SourceLocal);
    // rfind with position 0 can match at the start alone, so a result of 0 means "begins with".
    // Entries 0 and 4 share their opening, while entry 1 has another.
    EXPECT_EQ(first.message.rfind("Did you know the meaning of this word ", 0), 0u);
    EXPECT_EQ(reminders.created[1].message.rfind("What does this word ", 0), 0u);
    EXPECT_EQ(reminders.created[4].message.rfind("Did you know the meaning of this word ", 0), 0u);
    for (size_t i = 0; i < reminders.created.size(); ++i)
        EXPECT_EQ(reminders.created[i].fireTime, static_cast<uint64_t>(kJanuaryEvening + (i + 1) * kDay));
    // Entry 29 fires 30 days after 31 January. February 2024 has 29 days, so that is 1 March; in a
    // common year it would be 2 March.
    EXPECT_EQ(reminders.created[29].identifier, "Lexavine_Daily_Reward_1_3_2024");  // across the leap day
    std::string word, meaning;
    // The data field carries the word's id, from which the word in the message can be found again.
    EXPECT_TRUE(LocalDBManager::getInstance()->getWordMeaningFromId(first.data, word, meaning));
    EXPECT_EQ(first.message, "Did you know the meaning of this word " + word);
    EXPECT_TRUE(reminders.removed.empty());
}

TEST_F(ServiceManagersTest, LaterStartsEraseTodayUntilDaySixtyThenLookAhead) {
    start(kNoon);
    // Created after the first start, so the initial series is not recorded and the lists below
    // begin empty.
    gametest::RecordingReminders reminders;
    restart(kNoon + 3600);  // again on the install day: nothing
    EXPECT_TRUE(reminders.removed.empty());
    EXPECT_TRUE(reminders.created.empty());
    // Day 59 after the install on 10 March is 8 May, and the reminder for that same day is
    // removed. No look ahead happens yet.
    restart(kNoon + 59 * kDay);
    EXPECT_EQ(reminders.removed, std::vector<std::string>{"Lexavine_Daily_Reward_8_5_2026"});
    EXPECT_TRUE(reminders.looked.empty());
    reminders.removed.clear();
    // Sets the recorder's answer to a lookup: the reminder asked for exists.
    reminders.present = true;
    // From day 60, 9 May, the start stops erasing and looks ten days ahead to 19 May. As that
    // reminder is found, nothing new is created.
    restart(kNoon + 60 * kDay);
    EXPECT_TRUE(reminders.removed.empty());
    EXPECT_EQ(reminders.looked, std::vector<std::string>{"Lexavine_Daily_Reward_19_5_2026"});
    EXPECT_TRUE(reminders.created.empty());
    reminders.present = false;  // none ten days ahead: a new series from the next day
    // Day 61 is 10 May, so the new series begins on 11 May.
    restart(kNoon + 61 * kDay);
    ASSERT_FALSE(reminders.created.empty());
    EXPECT_EQ(reminders.created.front().identifier, "Lexavine_Daily_Reward_11_5_2026");
}

TEST_F(ServiceManagersTest, RemindersKeepOneADateAndTheTimeOfDayAcrossDaylightSaving) {
    start(kNoon);
    // The destructor puts UTC back even when an ASSERT leaves the test early, so the zone does not
    // leak into later tests.
    struct Zone {
        Zone() { setZone("America/New_York"); }
        ~Zone() { setZone("UTC"); }
        static void setZone(const char* zone) {
            setenv("TZ", zone, 1);
            // The C library keeps its zone data between calls, so a changed TZ is applied
            // explicitly.
            tzset();
        }
    } zone;
    struct Case {
        const char* name;
        int64_t now;  // 23:30 on the eve of the spring change, 00:30 on the day before the autumn change
        int hour;
        const char *first, *second, *tenDaysAhead;
    };
    // These times break a plan that adds 24 hours per day. In spring, 23:30 on 9 March plus 24
    // hours is 00:30 on 11 March, so 10 March would be skipped. In autumn, 00:30 on 2 November
    // plus 48 hours is 23:30 on 3 November, so that date would come twice.
    const Case cases[] = {
        {"spring", 1710045000, 23, "Lexavine_Daily_Reward_10_3_2024", "Lexavine_Daily_Reward_11_3_2024",
         "Lexavine_Daily_Reward_19_3_2024"},
        {"autumn", 1730521800, 0, "Lexavine_Daily_Reward_3_11_2024", "Lexavine_Daily_Reward_4_11_2024",
         "Lexavine_Daily_Reward_12_11_2024"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setClock(c.now);
        gametest::RecordingReminders reminders;
        // With the look-ahead answered "present", the check at the end of the loop records its
        // lookup and adds no reminders.
        reminders.present = true;
        LocalNotificationManager* plan = LocalNotificationManager::getInstance();
        plan->ScheduleDailyRewardNotisForXDays(60);
        ASSERT_GE(reminders.created.size(), 30u);
        EXPECT_EQ(reminders.created[0].identifier, c.first);
        EXPECT_EQ(reminders.created[1].identifier, c.second);
        std::set<std::string> identifiers;
        for (const auto& item : reminders.created) {
            identifiers.insert(item.identifier);
            engine::LocalTime local = engine::clock().toLocal(static_cast<int64_t>(item.fireTime));
            // Compared as minutes of the local day: 23:30 is 1410 and 00:30 is 30, on both sides
            // of the clock change.
            EXPECT_EQ(local.hour * 60 + local.minute, c.hour * 60 + 30) << item.identifier;
        }
        // A set drops duplicates, so equal sizes mean that no two reminders share an identifier. A
        // shared one would leave two dates that cannot be told apart by name.
        EXPECT_EQ(identifiers.size(), reminders.created.size());
        plan->CheckForNextXDaysAndSchedule(10);
        EXPECT_EQ(reminders.looked, std::vector<std::string>{c.tenDaysAhead});
    }
}

TEST_F(ServiceManagersTest, MessagesAreCutAndOnlyAndroidSchedules) {
    start(kNoon);
    LocalNotificationManager* plan = LocalNotificationManager::getInstance();
    EXPECT_EQ(plan->GetDailyWordMeaningMessage(6, "SPLENDID"), "How do you use the word SPLENDID in speaking");
    struct Cut {
        std::string word;
        size_t bytes;
    };
    // "Did you hear the word " is 22 bytes: a 2-byte character across byte 511 is left out whole.
    for (const Cut& c : {Cut{std::string(600, 'a'), 511u}, Cut{std::string(488, 'a') + "\xC3\xA9" + "x", 510u},
                         Cut{std::string(487, 'a') + "\xC3\xA9" + "x", 511u}}) {
        // The limit is 511 bytes. With 488 letters the text before the é is 510 bytes, and its two
        // bytes would end at 512, so it is dropped. With 487 letters it ends exactly at 511 and
        // stays, and the x is cut.
        const std::string message = plan->GetDailyWordMeaningMessage(3, c.word);
        EXPECT_EQ(message.size(), c.bytes);
        // 0xC3 is the first byte of é, so a message ending in it would hold half a character.
        EXPECT_NE(static_cast<unsigned char>(message.back()), 0xC3u);
    }
    gametest::RecordingReminders reminders;
    std::string id = "x", message = "m", extra;
    EXPECT_TRUE(plan->ScheduleNotification(id, 5, 0, message, extra, 42));
    ASSERT_EQ(reminders.created.size(), 1u);
    // The numeric id 42 travels as text.
    EXPECT_EQ(reminders.created[0].data, "42");
    GlobalSettingManager::destroyInstance();  // a platform other than Android
    EXPECT_FALSE(plan->ScheduleNotification(id, 5, 0, message, extra, 42));
    // A refused reminder must not reach the recorder, so the count stays at the one made above.
    EXPECT_EQ(reminders.created.size(), 1u);
}

TEST_F(ServiceManagersTest, TokenIsStoredOnceAndMarkedWhenNobodyIsLoggedIn) {
    start(kNoon);
    PNotificationManager* push = PNotificationManager::getInstance();
    // The token enters through Notifications and not through the push manager, so this also covers
    // the link between the two.
    Notifications::SetRemoteNotificationToken("token-after-login");
    EXPECT_EQ(LocalDBManager::getInstance()->getUserToken(), "token-after-login");
    EXPECT_FALSE(push->IsTokenUpdatePending());
    // Changing the stored value behind the manager makes a write visible: storing the token again
    // would bring back "token-after-login".
    ASSERT_TRUE(LocalDBManager::getInstance()->setUserToken("changed-behind"));
    push->OnNotificationTokenChanged();  // the same token again: not written
    EXPECT_EQ(LocalDBManager::getInstance()->getUserToken(), "changed-behind");
    GlobalSettingManager::getInstance()->SetLoggedIn(false);
    Notifications::SetRemoteNotificationToken("token-before-login");
    EXPECT_EQ(push->getNotifToken(), "token-before-login");
    // Without a login the token is kept in the manager and marked, so that it can still be dealt
    // with later.
    EXPECT_TRUE(push->IsTokenUpdatePending());
}

TEST_F(ServiceManagersTest, OnlyAWordNotificationWithAPayloadShowsTheWord) {
    start(kNoon);
    WordProbe probe;
    struct Case {
        const char* type;
        const char* payload;
    };
    // The type has to match in full and in case, and the payload must not be empty. Of the four
    // items just the first meets this, so the probe ends with the single id "17".
    for (const Case& c : {Case{"eventWordNotify", "17"}, Case{"eventWordNotify", ""}, Case{"eventwordnotify", "18"},
                          Case{"eventWordNotifyX", "19"}}) {
        Notifications::NotificationItemInfo item;
        item.kind = Notifications::SourceRemote;
        item.identifier = c.type;
        item.payload = c.payload;
        PNotificationManager::getInstance()->OnRemotePushNotification(item);
    }
    EXPECT_EQ(probe.ids, std::vector<std::string>{"17"});
}

TEST_F(ServiceManagersTest, AdManagersStartWithTheLogin) {
    start(kNoon);
    EXPECT_EQ(AdManager::getInstance()->GetRewardStamp(), kNoon);
    BannerAdManager* banner = BannerAdManager::getInstance();
    // Checked for null and not used after the second Initialize, since the provider it points to
    // is replaced there.
    IBannerAd* first = banner->GetCurrentProvider();
    ASSERT_NE(first, nullptr);
    banner->Initialize();  // a later login replaces the provider
    EXPECT_EQ(banner->GetProviderCount(), 1u);
    EXPECT_NE(banner->GetCurrentProvider(), nullptr);
}

TEST_F(ServiceManagersTest, TheScreenshotHelperCapturesIntoTheFirstFreeBoardFileAndRemembersIt) {
    start(kNoon);
    ScreenshotHelper* helper = ScreenshotHelper::getInstance();
    // A recognisable value shows that a failed query leaves the caller's string alone.
    std::string path = "unchanged";
    EXPECT_FALSE(helper->getScreenshotFullFileName(path));
    EXPECT_EQ(path, "unchanged");
    // An earlier picture under the first name is replaced.
    const std::string first = writableDir() + "GameGrid0.png";
    std::ofstream(first) << "an earlier picture";
    // True means that a capture was asked for, not that the file is written. The result is known
    // after the frames below.
    ASSERT_TRUE(helper->takeScreenshot());
    driver().stepFrames(2);  // written after the next frame is drawn, answered as the one after begins
    ASSERT_TRUE(helper->getScreenshotFullFileName(path));
    EXPECT_EQ(path, first);
    // A file longer than the old text shows that the picture really was written over it.
    EXPECT_GT(std::filesystem::file_size(first), std::string("an earlier picture").size());
    // A capture that fails leaves no file remembered.
    driver().failNextCapture();
    // Still true, because the failure comes to light later. The name remembered from the first
    // capture must then be gone as well.
    ASSERT_TRUE(helper->takeScreenshot());
    driver().stepFrames(2);
    EXPECT_FALSE(helper->getScreenshotFullFileName(path));
    // Drops the helper with its remembered state, so the next test begins with a new one.
    ScreenshotHelper::destroyInstance();
}

TEST_F(ServiceManagersTest, WithEveryBoardFileNameTakenNoScreenshotIsAskedFor) {
    start(kNoon);
    // Directories are used because an ordinary file under the name would be replaced, as the test
    // above shows. The loop takes the numbers 0 to 99.
    for (int i = 0; i < 100; ++i)
        std::filesystem::create_directories(writableDir() + "GameGrid" + std::to_string(i) + ".png");
    // The count is compared before and after, so earlier captures by the driver do not matter.
    const std::size_t captures = driver().captures().size();
    EXPECT_FALSE(ScreenshotHelper::getInstance()->takeScreenshot());
    // Gives a capture that was wrongly asked for the frames it needs to show up in the count.
    driver().stepFrames(2);
    std::string path;
    EXPECT_FALSE(ScreenshotHelper::getInstance()->getScreenshotFullFileName(path));
    EXPECT_EQ(driver().captures().size(), captures);
    ScreenshotHelper::destroyInstance();
}

}  // namespace
