// Sharing, the opened addresses, the reminders in the Java side's schedule, the push token, a launch from a
// reminder and the settings popup, on the headless driver with our Java classes in a real JVM.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "core/AudioManager.h"
#include "core/CustomMenuItemSprite.h"
#include "core/Events.h"
#include "core/GlobalSettingManager.h"
#include "core/MessagePopupView.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/ui/Switch.h"
#include "rewards/InviteUserPopupView.h"
#include "screens/LoginManager.h"
#include "services/GenericUtils.h"
#include "services/LocalNotificationManager.h"
#include "services/NativeShareHelper.h"
#include "services/SettingsPopupModel.h"
#include "services/SettingsPopupView.h"
#include "tests/core/GameTestSupport.h"
#include "tests/core/ManagerTestSupport.h"
#include "tests/services/JavaTestSupport.h"

namespace fs = std::filesystem;
using gametest::kDay;
using gametest::kNoon;
using gametest::EventCounter;

namespace {

// Handed to Java as a system property and later compared with the stored token, so both ends use
// this one constant.
const char* kToken = "push-token-4b7e";
// Written with slashes, the form in which JNI looks up a class.
const char* kNotification = "com/corvantel/Notifications/AndroidNotification";
// System properties given as -D options are read when the VM is created, so they have to be passed
// here and cannot be set per test.
const bool kJvm = (javatest::useJvm(LEXAVINE_CLASSPATH, {std::string("-Dlexavine.push.token=") + kToken,
                                                         "-Dlexavine.share.result=false"}),
                   true);

// 21:30 UTC on 31 January 2024.
constexpr int64_t kJanuaryEvening = 1706736600;

// The name is appended as it is, so the directory must end in a separator.
std::string javaFile(const std::string& name) { return javatest::writableDir() + name; }

// The Java side's schedule: "field:identifier" to value.
std::map<std::string, std::string> schedule() {
    javatest::syncJava();  // the store is written from the callback thread
    std::map<std::string, std::string> entries;
    std::ifstream in(javaFile("notifications.properties"));
    std::string line;
    while (std::getline(in, line)) {
        // A Java properties file carries comment lines that begin with a hash, such as the date
        // written on saving.
        if (line.empty() || line[0] == '#') continue;
        // Characters go to the key until the first unescaped equals sign, then to the value. The
        // format escapes colons in keys, so "fire\:A=5" is read as key "fire:A" and value "5".
        std::string key, value, *out = &key;
        for (size_t i = 0; i < line.size(); ++i) {
            // The backslash is dropped and the next character taken literally, so an escaped
            // equals sign does not end the key. A backslash at the very end has nothing to escape
            // and is kept.
            if (line[i] == '\\' && i + 1 < line.size()) {
                *out += line[++i];
            } else if (line[i] == '=' && out == &key) {
                // Later equals signs belong to the value, because out no longer points to the key:
                // "a=b=c" gives "a" and "b=c".
                out = &value;
            } else {
                *out += line[i];
            }
        }
        entries[key] = value;
    }
    return entries;
}

// Reminders a series holds: one a day for 60 days, as far as the word table has words longer than five letters.
size_t longWords() {
    std::vector<std::string> words;
    std::vector<int> ids;
    // The expected count comes from the same table the game draws on, so the tests hold for a
    // table with fewer than 60 fitting words. A failed query gives 0, which the callers' minimum
    // of 31 rejects.
    if (!LocalDBManager::getInstance()->getRandomWordMeanings(words, ids, 60)) return 0;
    return words.size();
}

// A reminder has several entries, such as fire, title and data. Counting the fire entries alone
// counts each reminder once.
size_t reminderCount(const std::map<std::string, std::string>& entries) {
    size_t count = 0;
    for (const auto& [key, value] : entries)
        if (key.rfind("fire:Lexavine_Daily_Reward_", 0) == 0) ++count;
    return count;
}

// The newest share in the outbox, as text, and whether its picture came with it.
std::string lastShare(bool* withPicture = nullptr) {
    // With an empty outbox this stays 0, and the text is then looked for under share-0.
    int newest = 0;
    for (const auto& entry : fs::directory_iterator(javaFile("outbox"))) {
        // The number after "share-" is compared as a number, since by text share-9 would come
        // after share-10. stoi stops at the dot, so "12.json" gives 12.
        std::string name = entry.path().filename().string();
        if (name.rfind("share-", 0) == 0 && entry.path().extension() == ".json")
            newest = std::max(newest, std::stoi(name.substr(6)));
    }
    std::string base = javaFile("outbox/share-" + std::to_string(newest));
    // A picture is stored beside the text under the same number, so its presence is checked by
    // name.
    if (withPicture) *withPicture = fs::exists(base + ".png");
    return javatest::readFile(base + ".json");
}

// Listens for as long as it exists; unregistering in the destructor keeps the event manager from
// calling an object that is gone.
struct WordProbe {
    WordProbe() { EventManager::RegisterForEvent(this, &WordProbe::onWord); }
    ~WordProbe() { EventManager::UnRegisterForEvent(this, &WordProbe::onWord); }
    // Every announcement is collected, so a test can tell one showing of a word from two.
    void onWord(EventShowNotifyWord* event) { ids.push_back(event->wordId); }
    std::vector<std::string> ids;
};

// Does not start the game in SetUp: each test picks its own start time, because the reminders are
// dated from it. What the Java side wrote for an earlier test is removed first, since the JVM and
// its directory stay for the whole process.
class ShareRemindersTest : public gametest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        // Left-over reminders would be counted as the next test's own. Removing a missing file or
        // directory is no error, so the first test needs no special case.
        fs::remove(javaFile("notifications.properties"));
        fs::remove_all(javaFile("outbox"));
        javatest::clearCalls();
        engine::Application::clearOpenedUrls();
        // The bridge keeps the last token for the process: each test's store starts without one.
        Notifications::SetRemoteNotificationToken("");
    }
    void TearDown() override {
        javatest::syncJava();
        ManagerTest::TearDown();
    }
    // Lets the Java callback thread's deliveries reach the main thread.
    void deliver() {
        javatest::syncJava();
        driver().stepFrames(2);
    }
    // Leaves the popup open and gives null if the registered view is of another class.
    SettingsPopupView* openSettings() {
        EXPECT_TRUE(ViewManager::GetInstance()->showPopupView(POPUP_SETTINGS));
        driver().stepFrames(30);
        return dynamic_cast<SettingsPopupView*>(ViewManager::GetInstance()->GetView(POPUP_SETTINGS));
    }
};

TEST_F(ShareRemindersTest, SharesReachTheOutboxWithTheirTextsAndPicture) {
    start(kNoon);
    const std::string picture = writableDir() + "page.png";
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // share reads it. Any content will do, as the test checks that a picture arrives and not what
    // it shows.
    std::ofstream(picture) << "not really a png";
    const std::string store = GenericUtils::getInstance()->GetAppDownloadLink();
    // One way of sharing with the kind and the two texts its outbox entry must hold, and whether a
    // picture goes with it.
    struct Case {
        const char* name;
        std::function<bool()> share;
        std::string kind, first, second;
        bool picture;
    };
    // The mail's expected text holds a backslash and an n as two characters, because it is
    // compared with raw JSON, where a line break is written that way.
    const Case cases[] = {
        {"text", [] { return NativeShareHelper::getInstance()->ShareTextMessage(); }, "ShareTextMessage",
         NativeShareHelper::kPuzzleText, store, false},
        {"other", [] { return NativeShareHelper::getInstance()->ShareOtherMessage(); }, "ShareMessage",
         NativeShareHelper::kPuzzleText, store, false},
        {"picture", [&] { return NativeShareHelper::getInstance()->ShareWordMeaning(picture); }, "ShareImage",
         NativeShareHelper::kBadgeText, store, true},
        {"grid", [&] { return NativeShareHelper::getInstance()->ShareGameGrid(picture); }, "ShareImage",
         NativeShareHelper::kPuzzleText, std::string(LEXAVINE_OTHER_GAME_HOST) + "/download?Id=%s", true},
        {"mail", [] { GenericUtils::getInstance()->SendAppAndroidShareMail(); return true; }, "ShareEmail",
         NativeShareHelper::kInviteSubject,
         std::string("Lexavine\\n") + NativeShareHelper::kInviteTagline + "\\n\\n" + store, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.share());
        bool withPicture = false;
        const std::string json = lastShare(&withPicture);
        EXPECT_NE(json.find("\"kind\":\"" + c.kind + "\""), std::string::npos) << json;
        // The colon and both quotes pin down the whole value but leave the field's name open, so
        // one check serves kinds that may file their texts under different names.
        EXPECT_NE(json.find(":\"" + c.first + "\""), std::string::npos) << json;
        EXPECT_NE(json.find(":\"" + c.second + "\""), std::string::npos) << json;
        EXPECT_EQ(withPicture, c.picture);
    }
}

TEST_F(ShareRemindersTest, EachInvitationButtonReachesItsChannelAndIsLogged) {
    start(kNoon);
    auto* invite = static_cast<InviteUserPopupView*>(ViewManager::GetInstance()->GetView(POPUP_INVITE_USER));
    ASSERT_NE(invite, nullptr);
    ASSERT_TRUE(ViewManager::GetInstance()->showPopupView(POPUP_INVITE_USER));
    driver().advance(0.3);
    // The order is that of the button indexes 0 to 2, which the loop uses for both.
    const struct {
        const char* kind;
        const char* event;
    } channels[] = {{"ShareEmail", "event_invite_friends_email"},
                    {"ShareTextMessage", "event_invite_friends_text"},
                    {"ShareMessage", "event_invite_friends_more"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(channels[i].kind);
        // Waiting and then clearing in each round leaves exactly this button's event for the
        // comparison below.
        javatest::syncJava();
        javatest::clearCalls();
        ASSERT_TRUE(driver().tapNode(invite->getButton(i)));
        driver().advance(0.3);
        javatest::syncJava();
        // The outbox keeps the earlier rounds' shares, so the highest number is the one this tap
        // made.
        const std::string json = lastShare();
        EXPECT_NE(json.find(std::string("\"kind\":\"") + channels[i].kind + "\""), std::string::npos) << json;
        EXPECT_EQ(javatest::callsStartingWith("FirebaseEventsHandler.LogEventOneParam"),
                  std::vector<std::string>{std::string("FirebaseEventsHandler.LogEventOneParam|") + channels[i].event +
                                           "|send|0"});
    }
}

TEST_F(ShareRemindersTest, AddressesOpenAsRecordedWithTheSupportMailFields) {
    start(kNoon);
    // The expected address is percent-encoded: %0A is a line break, %20 a space. The fixed fields
    // and the quotes around the id stay readable.
    EXPECT_EQ(GenericUtils::SupportMailAddress("abc"),
              std::string("mailto:") + LEXAVINE_SUPPORT_MAIL +
                  "?subject=Hi&body=U-'abc'%0AAppId-9-And%0AV-'1.0.21'%0APlease%20write%20your%20comments%20below"
                  "%0A%0A");
    // An id cannot add fields or recipients to the mail.
    EXPECT_NE(GenericUtils::SupportMailAddress("a&cc=x@y.z'%").find("U-'a%26cc%3Dx%40y.z%27%25'"), std::string::npos);
    const std::string guid = LocalDBManager::getInstance()->getUserGuid();
    // Checked first, because with an empty id neither the address comparison nor the log search
    // below would say anything about the player.
    ASSERT_FALSE(guid.empty());
    GenericUtils* utils = GenericUtils::getInstance();
    utils->SendSupportMail();
    utils->OpenAppRatingsURL();
    utils->OpenPrivacyPolicy();
    utils->SendAppShareMail();
    utils->SendAppSMS();
    const std::vector<std::string> opened = engine::Application::openedUrls();
    // The five calls above are recorded in order, so the indexes below follow that order; the
    // ASSERT protects them.
    ASSERT_EQ(opened.size(), 5u);
    EXPECT_EQ(opened[0], GenericUtils::SupportMailAddress(guid));
    EXPECT_EQ(opened[1], LEXAVINE_STORE_PAGE);
    EXPECT_EQ(opened[2], LEXAVINE_PRIVACY_PAGE);
    // Searching backwards from position 0 can match at the start alone, which makes this a test
    // for a prefix.
    EXPECT_EQ(opened[3].rfind("mailto:?subject=Hey,%20Check%20out%20this%20cool%20game&body=Lexavine%0A", 0), 0u);
    EXPECT_EQ(opened[4], std::string("sms:&body=Lexavine%20-%20Hey!%20Can%20you%20solve%20this%20challenging%20word"
                                     "%20puzzle%0A") + LEXAVINE_STORE_PAGE);
    // The player's id goes into the mail address but must stay out of the log.
    EXPECT_FALSE(javatest::logContains(driver().log(), guid));
}

TEST_F(ShareRemindersTest, FirstStartPutsSixtyDatedRemindersIntoTheJavaSchedule) {
    start(kJanuaryEvening);
    deliver();
    const auto entries = schedule();
    ASSERT_EQ(reminderCount(entries), longWords());
    // The last case below lies 31 days after the start and so needs a thirty-first reminder to
    // exist.
    ASSERT_GE(longWords(), 31u);
    struct Case {
        const char* id;
        int64_t fire;
        const char* prefix;
    };
    // The ids hold day, month and year without leading zeros. Starting on 31 January gives
    // 1_2_2024 first; 31 days on is 2_3_2024, since February 2024 has 29 days, so both a month's
    // end and a leap day are crossed.
    for (const Case& c : {Case{"Lexavine_Daily_Reward_1_2_2024", kJanuaryEvening + kDay, "Did you know the meaning"},
                          Case{"Lexavine_Daily_Reward_2_2_2024", kJanuaryEvening + 2 * kDay, "What does this word"},
                          Case{"Lexavine_Daily_Reward_3_2_2024", kJanuaryEvening + 3 * kDay, "How do you use"},
                          Case{"Lexavine_Daily_Reward_4_2_2024", kJanuaryEvening + 4 * kDay, "Did you hear"},
                          Case{"Lexavine_Daily_Reward_2_3_2024", kJanuaryEvening + 31 * kDay, "How do you use"}}) {
        SCOPED_TRACE(c.id);
        const std::string id = c.id;
        // Each reminder fires at the time of day of the start, a whole number of days later.
        EXPECT_EQ(entries.at("fire:" + id), std::to_string(c.fire));
        EXPECT_EQ(entries.at("title:" + id), "Lexavine");
        EXPECT_EQ(entries.at("subtitle:" + id), "Lexavine");
        EXPECT_EQ(entries.at("flag:" + id), "0");
        std::string word, meaning;
        // The data field is the word's id; looking it up gives the word that the message must
        // contain.
        ASSERT_TRUE(LocalDBManager::getInstance()->getWordMeaningFromId(entries.at("data:" + id), word, meaning));
        const std::string message = entries.at("message:" + id);
        EXPECT_EQ(message.rfind(c.prefix, 0), 0u) << message;
        // The first reminder, one day after the start, has index 0. The last case gives 31 - 1 =
        // 30, whose message opens like that of index 2.
        const int index = static_cast<int>((c.fire - kJanuaryEvening) / kDay) - 1;
        EXPECT_EQ(message, LocalNotificationManager::getInstance()->GetDailyWordMeaningMessage(index, word));
    }
}

TEST_F(ShareRemindersTest, LaterStartsEraseTodayUntilDaySixtyThenScheduleANewSeries) {
    start(kNoon);  // 10 March 2026: one reminder a day from 11 March
    const size_t series = longWords();
    // A series of this length reaches past both dates checked after the first restart.
    ASSERT_GE(series, 31u);
    restart(kNoon + 3 * kDay);  // 13 March: that day's reminder goes
    deliver();
    // A snapshot of the file at this moment, so it has to be read again after each restart.
    auto entries = schedule();
    EXPECT_EQ(entries.count("fire:Lexavine_Daily_Reward_13_3_2026"), 0u);
    EXPECT_EQ(entries.count("fire:Lexavine_Daily_Reward_14_3_2026"), 1u);
    // One entry less in all: the reminders for 11 and 12 March are still in the store, and just
    // the one for the day of the restart is gone.
    EXPECT_EQ(reminderCount(entries), series - 1);
    restart(kNoon + 60 * kDay);  // day 60: nothing erased; none on 19 May, so a new series from 10 May
    deliver();
    entries = schedule();
    EXPECT_EQ(entries.at("fire:Lexavine_Daily_Reward_10_5_2026"), std::to_string(kNoon + 61 * kDay));
    // The first series lost one reminder and the second is whole, which gives (series - 1) +
    // series. The two cannot share a date, because 60 words from 11 March end on 9 May.
    EXPECT_EQ(reminderCount(entries), 2 * series - 1);
    restart(kNoon + 61 * kDay);  // 11 May: the new series reaches ten days ahead, nothing erased or added
    deliver();
    entries = schedule();
    EXPECT_EQ(entries.count("fire:Lexavine_Daily_Reward_11_5_2026"), 1u);
    // The same total as after the previous start shows that this one neither erased the reminder
    // of its own day nor added another.
    EXPECT_EQ(reminderCount(entries), 2 * series - 1);
}

// The token comes from the Java thread, so deliver must run before the store is read. It counts as
// changed because SetUp emptied the bridge's copy; an equal token would not run the callback.
TEST_F(ShareRemindersTest, TheDeliveredPushTokenIsStored) {
    start(kNoon);
    deliver();
    EXPECT_EQ(LocalDBManager::getInstance()->getUserToken(), kToken);
    // The token belongs in the database and must not appear in the log.
    EXPECT_FALSE(javatest::logContains(driver().log(), kToken));
}

TEST_F(ShareRemindersTest, ALaunchFromAReminderShowsItsWord) {
    start(kJanuaryEvening);
    deliver();
    const std::string id = "Lexavine_Daily_Reward_1_2_2024";
    // Read before the run ends, because the launch takes this reminder out of the schedule.
    const std::string wordId = schedule().at("data:" + id);
    // The game ends but the JVM goes on, so the launch recorded next is still there when the game
    // starts again.
    endRun();
    // The signature takes one string and returns a boolean; a false answer would leave nothing to
    // test.
    ASSERT_TRUE(javatest::callStatic<bool>(kNotification, "launchFromReminder", "(Ljava/lang/String;)Z", id));
    // Created before the start, since a word announced while the game comes up would otherwise be
    // missed.
    WordProbe probe;
    // One day and one minute after the first start, which is 60 seconds past the time this
    // reminder was due.
    start(kJanuaryEvening + kDay + 60);
    deliver();
    // Comparing the whole list proves that the word was announced once, not merely at least once.
    EXPECT_EQ(probe.ids, std::vector<std::string>{wordId});
    EXPECT_EQ(schedule().count("fire:" + id), 0u);
}

// Member pointers let a single test body serve both switches: each case names where the switch
// sits, where its value is stored and where it takes effect.
struct SwitchCase {
    const char* name;
    // Getter of the switch on the popup, the part that the test taps.
    engine::ui::Switch* (SettingsPopupView::*toggle)() const;
    // Getter on a settings model, used on a newly made one to see the stored value.
    bool (SettingsPopupModel::*stored)() const;
    // What the audio manager currently goes by.
    bool (AudioManager::*applied)() const;
    // Name of the analytics event, whose state argument is 0 for off and 1 for on.
    const char* analytics;
};

// googletest finds this by argument lookup and prints the case's name; without it a failure would
// show the raw bytes of the struct.
void PrintTo(const SwitchCase& c, std::ostream* out) { *out << c.name; }

class SettingsSwitchTest : public ShareRemindersTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SettingsSwitchTest, ASwitchIsStoredAnnouncedAndApplied) {
    const SwitchCase& c = GetParam();
    start(kNoon);
    // Both events are counted in both cases, and the sums are checked so that the body need not
    // know which counter should move.
    EventCounter<EventSignalMusicStateChange> music;
    EventCounter<EventSignalSoundStateChange> sound;
    SettingsPopupView* popup = openSettings();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(music.count + sound.count, 0);  // opening writes and announces nothing
    engine::ui::Switch* toggle = (popup->*c.toggle)();
    // The loop expects the first tap to switch off, so it depends on a fresh store starting with
    // the switch on.
    ASSERT_TRUE(toggle->isOn());
    for (bool expected : {false, true}) {
        ASSERT_TRUE(driver().tapNode(toggle));
        driver().stepFrames(30);
        EXPECT_EQ(toggle->isOn(), expected);
        SettingsPopupModel stored;  // what the database holds
        EXPECT_EQ((stored.*c.stored)(), expected);
        EXPECT_EQ((AudioManager::getInstance()->*c.applied)(), expected);
    }
    // Two taps give two announcements in all; an extra one from the other switch would raise the
    // sum.
    EXPECT_EQ(music.count + sound.count, 2);
    javatest::syncJava();
    // Each state must be logged once: 0 from the first tap and 1 from the second.
    for (int value : {0, 1})
        EXPECT_EQ(javatest::callsStartingWith(std::string("FirebaseEventsHandler.LogEventOneParam|") + c.analytics +
                                              "|state|" + std::to_string(value))
                      .size(),
                  1u);
    // The choice holds at the next start.
    ASSERT_TRUE(driver().tapNode(toggle));
    // The restart ends the run that the popup and the switch belonged to, so the settings are
    // opened again below instead of using the old pointers.
    restart(kNoon + 60);
    EXPECT_FALSE((AudioManager::getInstance()->*c.applied)());
    EXPECT_FALSE((openSettings()->*c.toggle)()->isOn());
}

INSTANTIATE_TEST_SUITE_P(
    Switches, SettingsSwitchTest,
    ::testing::Values(SwitchCase{"music", &SettingsPopupView::getMusicSwitch, &SettingsPopupModel::getMusicEnabled,
                                 &AudioManager::IsMusicOn, "event_music_change"},
                      SwitchCase{"sound", &SettingsPopupView::getSoundSwitch, &SettingsPopupModel::getSoundEnabled,
                                 &AudioManager::IsSoundOn, "event_sound_change"}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

// The button stands in no menu, so the test checks how it is built and then runs its callback for
// two kinds of player: first the guest of a fresh start, then one whose login type is set by hand.
TEST_F(ShareRemindersTest, TheUnplacedFacebookButtonConnectsAGuestAndLogsOutAFacebookPlayer) {
    start(kNoon);
    SettingsPopupView* popup = openSettings();
    ASSERT_NE(popup, nullptr);
    engine::MenuItem* facebook = popup->getFacebookButton();
    ASSERT_NE(facebook, nullptr);
    ASSERT_NE(popup->getFacebookSpacer(), nullptr);
    // Built and kept, but in no menu: the player never sees them.
    EXPECT_EQ(facebook->getParent(), nullptr);
    EXPECT_EQ(popup->getFacebookSpacer()->getParent(), nullptr);
    EXPECT_NE(driver().dumpTree(facebook).find("Connect"), std::string::npos);
    // The cache hands out one shared frame for a name, so comparing pointers is enough to
    // recognise the picture.
    engine::SpriteFrame* icon = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("facebook_large.png");
    bool hasIcon = false;
    // The icon sits two levels down: the button's children are its pictures, and the sprite is a
    // child of one of those.
    for (engine::Node* picture : facebook->getChildren())
        for (engine::Node* child : picture->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child)) hasIcon = hasIcon || sprite->getSpriteFrame() == icon;
    EXPECT_TRUE(hasIcon);
    // Out of the scene its bounce never runs, so its callback is run as the bounce's end would run it.
    auto press = [&] {
        static_cast<CustomMenuItemSprite*>(facebook)->onPeformedUserActions();
        driver().advance(0.3);
    };
    ViewManager* views = ViewManager::GetInstance();
    // A guest is offered the Facebook connection.
    press();
    EXPECT_EQ(views->GetCurrentPopup(), views->GetView(POPUP_FB_CONNECT));
    // Closed by hand, so that the message box can be the current popup in the second half.
    views->closePopupView(POPUP_FB_CONNECT);
    // A Facebook player is asked whether to log out; Yes logs out and starts over on the first-launch screen.
    GlobalSettingManager::getInstance()->SetLoginType(LOGIN_FACEBOOK);
    // The settings are shown again after the login type has changed. The lambda still presses the
    // button taken at the first opening, so the test relies on getting the same popup back.
    popup = openSettings();
    press();
    auto* message = static_cast<MessagePopupView*>(GlobalSettingManager::getInstance()->GetCustomMessagePopup());
    // An ASSERT, because the lines below read and operate this message box.
    ASSERT_EQ(views->GetCurrentPopup(), message);
    EXPECT_EQ(message->getTitle(), "Facebook Logout");
    EXPECT_TRUE(message->areButtonsShown());
    // Clears what the earlier steps logged, so the comparison at the end holds the logout alone.
    javatest::clearCalls();
    // The handler for Yes is called directly with a null sender instead of tapping the button.
    message->menuCallClickYes(nullptr);
    driver().advance(0.3);
    EXPECT_FALSE(LoginManager::GetInstance()->IsLoggedIn());
    EXPECT_TRUE(GlobalSettingManager::getInstance()->getFirstLogin());
    EXPECT_EQ(views->GetCurrentViewType(), VIEW_FTUE_LAUNCH);
    EXPECT_FALSE(popup->isVisible());
    javatest::syncJava();
    EXPECT_EQ(javatest::callsStartingWith("FirebaseEventsHandler.LogEventOneParam|logout_success"),
              std::vector<std::string>{"FirebaseEventsHandler.LogEventOneParam|logout_success|FB|1"});
}

TEST_F(ShareRemindersTest, FiveMusicOnsInOneShowingRepairAndEndTheApp) {
    start(kNoon);
    LocalDBManager* store = LocalDBManager::getInstance();
    const std::string guid = store->getUserGuid();
    std::vector<int> exits;
    // The handler notes the exit code, which lets the test see whether and when the application
    // asks to end.
    _app->setExitHandler([&](int code) { exits.push_back(code); });
    SettingsPopupView* popup = openSettings();
    ASSERT_NE(popup, nullptr);
    engine::ui::Switch* music = popup->getMusicSwitch();
    // The switch starts on, so each round is one tap off and one tap on. A call with 4 makes eight
    // taps, counts four ons and leaves the switch on again.
    auto toggleTwice = [&](int times) {
        for (int i = 0; i < 2 * times; ++i) {
            driver().tapNode(music);
            driver().stepFrames(2);
        }
    };
    toggleTwice(4);  // four ons, then a new showing starts counting again
    ViewManager::GetInstance()->closePopupView(POPUP_SETTINGS);
    popup = openSettings();
    toggleTwice(1);
    // One round in the new showing gives 1; had the count carried over from the four before, the
    // repair would already have run.
    EXPECT_EQ(popup->getMusicOnCount(), 1);
    toggleTwice(3);
    EXPECT_EQ(popup->getMusicOnCount(), 4);
    ASSERT_TRUE(driver().tapNode(music));  // off
    driver().stepFrames(2);
    ASSERT_TRUE(driver().tapNode(music));  // the fifth on: the repair
    driver().stepFrames(2);
    // The fifth on sets the count back to 0 as it starts the repair.
    EXPECT_EQ(popup->getMusicOnCount(), 0);
    driver().advance(3.0f);
    bool toast = false;
    // The toast is found by its text among all visible nodes, because the test holds no pointer to
    // it.
    for (const auto& node : driver().visibleNodes())
        toast = toast || node.text.find("Repair operation completed") != std::string::npos;
    EXPECT_TRUE(toast);
    // The message stays readable for at least these three seconds; the exit follows within the
    // next 0.6 and comes exactly once, with code 0.
    EXPECT_TRUE(exits.empty());
    driver().advance(0.6f);
    EXPECT_EQ(exits, std::vector<int>{0});
    // Ends the repaired run; its popup, switch and store pointers are not used after this.
    endRun();
    start(kNoon + 60);  // the repaired store opens with the same player
    // The database manager is fetched anew for the new run, and the same id shows that the repair
    // kept the player's data instead of starting an empty store.
    EXPECT_EQ(LocalDBManager::getInstance()->getUserGuid(), guid);
}

}  // namespace
