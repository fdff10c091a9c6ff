// The six bridges against our desktop Java classes in a real JVM.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <regex>
#include <set>
#include <functional>
#include <thread>

#include "engine/base/Director.h"
#include "engine/base/MainThread.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Scene.h"
#include "services/AdsAdMobManager.h"
#include "services/FirebaseEventsManager.h"
#include "services/General.h"
#include "services/JavaBridge.h"
#include "services/NativeShare.h"
#include "services/NetworkInfo.h"
#include "services/NetworkManager.h"
#include "services/Notifications.h"
#include "tests/services/JavaTestSupport.h"

using namespace engine;
using javatest::calls;
using javatest::callStatic;
using javatest::syncJava;
using Strings = std::vector<std::string>;

namespace {
// Both values are markers as well as inputs: tests search the log, and for the guid the analytics
// file too, and fail if they turn up there. They must stay texts that ordinary output would not
// contain.
const char* kGuid = "guid-5d1e-secret";
const char* kToken = "token-7f3a-secret";
// JNI spells class names with slashes, not dots, and callStatic is given them in that form.
const char* kNetworkInfo = "com/corvantel/NetworkDetails/NetworkInfo";
const char* kNotification = "com/corvantel/Notifications/AndroidNotification";
const char* kShare = "com/corvantel/nativeshare/NativeShare";

// The comma operator discards what useJvm returns and leaves kJvm true; the variable exists so
// that the call runs during static initialisation, before a test body starts. Later tests rely on
// the properties set here: the OS version is compared literally, and the push token is the one
// expected after Notifications::Init.
const bool kJvm = (javatest::useJvm(LEXAVINE_CLASSPATH, {"-Dlexavine.osVersion=Desktop Test 1.0",
                                                  std::string("-Dlexavine.push.token=") + kToken,
                                                  "-Dlexavine.share.result=false"}),
                   true);

// Tests share one JVM and the static state of the bridges, so what one test stores, another may
// find. That is why many tests take a baseline count first and put back the handlers or properties
// they changed.
class Bridges : public ::testing::Test {
protected:
    void SetUp() override {
        // The share test counts the children of the running scene, so a scene has to be running
        // before a test body starts.
        Director::getInstance()->runWithScene(Scene::create());
        javatest::clearCalls();
    }
    // No Java callback may outlive the frame loop it posts to.
    void TearDown() override {
        syncJava();
        // Checked after the sync, so that a failure recorded by Java work still under way at the
        // end of the test is counted too.
        EXPECT_TRUE(javatest::callsStartingWith("Desktop.failure").empty());
    }

    // As a member it is built before SetUp and destroyed after TearDown, so the frame loop still
    // exists while TearDown waits for Java.
    engine::testing::Driver driver{javatest::driverOptions()};
};

// The thread is noted when the handler runs and takes part in the comparison, so an expected list
// such as {"Banner", 1, true} checks type, state and thread together.
struct AdReport {
    std::string type;
    int state;
    bool onMainThread;
    bool operator==(const AdReport& o) const {
        return type == o.type && state == o.state && onMainThread == o.onMainThread;
    }
};

// The list is static, so the handler can use it without a capture and a late report never writes
// to a dead stack frame. Calls share that one list: a new call empties what an earlier reference
// still shows.
std::vector<AdReport>& installAdRecorder() {
    static std::vector<AdReport> reports;
    reports.clear();
    AdsAdMobManager::SetAdChangeHandler(
        [](const std::string& type, int state) { reports.push_back({type, state, isMainThread()}); });
    return reports;
}
}  // namespace

// Binds the bridges, then runs a table of wrapper calls and compares the record Java keeps of
// them. A record reads Class.method followed by the arguments, separated by bars, so a wrong
// signature, argument order or conversion shows up as a different text.
TEST_F(Bridges, EveryBridgeBindsAndEachWrapperReachesJavaWithItsSignature) {
    ASSERT_TRUE(General::Init());
    ASSERT_TRUE(AdsAdMobManager::Init("unused"));
    ASSERT_TRUE(FirebaseEventsManager::Init(kGuid));
    ASSERT_TRUE(NativeShare::Init());
    ASSERT_TRUE(NetworkInfo::Init());
    ASSERT_TRUE(Notifications::Init(Notifications::NotificationsTypes(7)));

    Notifications::NotificationItemInfo reminder;
    reminder.identifier = "Lexavine_Daily_Reward_1_2_2024";
    reminder.title = "Lexavine";
    reminder.message = "Did you know the meaning of this word example";
    reminder.secondTitle = "Lexavine";
    reminder.data = "42";
    reminder.fireTime = 1706822400;
    // These strings and the reminder are captured by reference in the table, so they must live
    // until the loop has ended. The line break in the body appears in the record as a backslash
    // and an n.
    std::string subject = "Hey, Check out this cool game", body = "Lexavine\nPlay";

    // The call may hold its own expectation on the return value; reached is the complete record
    // expected in Java, arguments included.
    struct Case {
        std::function<void()> call;
        std::string reached;
    };
    // Row order matters: the reminder is created before it is removed, and the badge is set to 3
    // before 3 is read back. Some rows show a conversion: LogLevelBegin("17", true, false) arrives
    // as 17_again and 0, while LogLevelEnd("D-1", false, true) arrives as D-1 and 1.
    // LogLoginChanged takes four arguments but passes on two, leaving out the ids "g" and "f".
    const Case cases[] = {
        {[] { EXPECT_FALSE(General::GetUUID().empty()); }, "General.GetUUID"},
        {[] { EXPECT_EQ(General::GetOSVersion(), "Desktop Test 1.0"); }, "General.GetOSVersion"},
        {[] { EXPECT_FALSE(General::IsDeviceTablet()); }, "General.IsDeviceTablet"},
        {General::HideSplashScreen, "General.RemoveSplashScreen"},
        {AdsAdMobManager::RequestRewardAds, "AdsAdMobHandler.RequestRewardAds"},
        {AdsAdMobManager::RequestInterstitialAds, "AdsAdMobHandler.RequestInterstitialAds"},
        {AdsAdMobManager::RequestBannerAds, "AdsAdMobHandler.RequestBannerAds"},
        {AdsAdMobManager::PlayRewardAd, "AdsAdMobHandler.PlayRewardAd"},
        {AdsAdMobManager::PlayInterstitial, "AdsAdMobHandler.PlayInterstitial"},
        {AdsAdMobManager::Show, "AdsAdMobHandler.showBanner"},
        {AdsAdMobManager::Hide, "AdsAdMobHandler.hideBanner"},
        {[] { AdsAdMobManager::IsAvailable(); }, "AdsAdMobHandler.isAvailableBanner"},
        {[] { EXPECT_FALSE(AdsAdMobManager::IsPrivacyOptionsAvailable()); }, "AdsAdMobHandler.isPrivacyOptionsAvailable"},
        {AdsAdMobManager::ShowPrivacyOptionsForm, "AdsAdMobHandler.showPrivacyOptionsForm"},
        {[] { FirebaseEventsManager::LogScreenName("LaunchView"); }, "FirebaseEventsHandler.LogScreenName|LaunchView"},
        {[] { FirebaseEventsManager::LogBeforeLogin("FB", "YES"); }, "FirebaseEventsHandler.LogBeforeLogin|FB|YES"},
        {[] { FirebaseEventsManager::LogLoginSuccess("Guest"); }, "FirebaseEventsHandler.LogLoginSuccess|Guest"},
        {[] { FirebaseEventsManager::LogLoginFailed("FB"); }, "FirebaseEventsHandler.LogLoginFailed|FB"},
        {[] { FirebaseEventsManager::LogLoginChanged("Guest", "g", "FB", "f"); },
         "FirebaseEventsHandler.LogLoginChanged|Guest|FB"},
        {FirebaseEventsManager::LogTutorialBegin, "FirebaseEventsHandler.LogTutorialBegin"},
        {FirebaseEventsManager::LogTutorialEnd, "FirebaseEventsHandler.LogTutorialEnd"},
        {[] { FirebaseEventsManager::LogLevelBegin("17", true, false); }, "FirebaseEventsHandler.LogLevelBegin|17_again|0"},
        {[] { FirebaseEventsManager::LogLevelEnd("D-1", false, true); }, "FirebaseEventsHandler.LogLevelEnd|D-1|1"},
        {[] { FirebaseEventsManager::LogEarnedIAP("AdsMopub", "Coins", 100, 0); },
         "FirebaseEventsHandler.LogEarnedIAP|AdsMopub|Coins|100|0"},
        {[] { FirebaseEventsManager::LogSpendIAP("Coins", "Hints", 60, 1234, 1); },
         "FirebaseEventsHandler.LogSpendIAP|Coins|Hints|60|1234|1"},
        {[] { FirebaseEventsManager::LogEventOneParam("event_badge_reveal", "BadgeId", 7); },
         "FirebaseEventsHandler.LogEventOneParam|event_badge_reveal|BadgeId|7"},
        {[] { FirebaseEventsManager::LogEventTwoParam("event_open_screen", "LaunchView", "BadgeView", 18, 0); },
         "FirebaseEventsHandler.LogEventTwoParam|event_open_screen|LaunchView|BadgeView|18|0"},
        {[] { EXPECT_TRUE(NativeShare::ShareMessage("m", "u", nullptr)); }, "NativeShare.ShareMessage|m|u"},
        {[] { EXPECT_TRUE(NativeShare::ShareTextMessage("t", "u", nullptr)); }, "NativeShare.ShareTextMessage|t|u"},
        {[] { EXPECT_FALSE(NativeShare::ShareImage("i", "u", "/nonexistent/WordMeaning1.png", nullptr)); },
         "NativeShare.ShareImage|i|u|/nonexistent/WordMeaning1.png"},
        {[&] { EXPECT_TRUE(NativeShare::ShareEmail(subject, body)); },
         "NativeShare.ShareEmail|Hey, Check out this cool game|Lexavine\\nPlay"},
        {[] { EXPECT_EQ(NetworkInfo::GetConnectionTypeString(), "wifi"); }, "NetworkInfo.NetworkInfo_ConnectionType"},
        {[] { EXPECT_EQ(NetworkInfo::GetCarrierName(), ""); }, "NetworkInfo.NetworkInfo_CarrierName"},
        {[&] { Notifications::CreateNotification(reminder); },
         "AndroidNotification.AndroidNotificationCreate|Lexavine_Daily_Reward_1_2_2024|Lexavine|Did you know the "
         "meaning of this word example|Lexavine|42|1706822400|0"},
        {[] { EXPECT_EQ(Notifications::GetLaunchNotificationType(), Notifications::SourceLocal); },
         "AndroidNotification.AndroidNotificationGetLaunchNotification"},
        {[] { EXPECT_TRUE(Notifications::RemoveNotification("Lexavine_Daily_Reward_1_2_2024")); },
         "AndroidNotification.AndroidNotificationErase|Lexavine_Daily_Reward_1_2_2024"},
        {[] { Notifications::IsNotificationPresent("Lexavine_Daily_Reward_9_2_2024"); },
         "AndroidNotification.IsAndroidNotificationPresent|Lexavine_Daily_Reward_9_2_2024"},
        {[] { Notifications::SetBadgeNumber(3); }, "AndroidNotification.AndroidNotificationSetAppBadge|3"},
        {[] { EXPECT_EQ(Notifications::GetBadgeNumber(), 3); }, "AndroidNotification.AndroidNotificationGetAppBadge"},
    };
    // The whole record must equal a single entry, so a wrapper that calls Java twice or touches
    // another method fails as well. Without the clearing, the entry of the previous row would
    // still be there.
    for (const Case& c : cases) {
        javatest::clearCalls();
        c.call();
        EXPECT_EQ(calls(), Strings{c.reached});
    }
}

// Writes five events and reads them back from the file, checking the tail of the lines exactly and
// the time only by its key, since its value changes from run to run.
TEST_F(Bridges, AnalyticsEventsAreAppendedAsJsonLinesWithoutPlayerIds) {
    ASSERT_TRUE(FirebaseEventsManager::Init(kGuid));
    std::string file = javatest::writableDir() + "analytics.jsonl";
    // The file is appended to and may already hold lines of other tests, so the new ones are found
    // by counting from here.
    std::size_t before = javatest::readLines(file).size();

    // Two characters beyond ASCII: one of two UTF-8 bytes and one of four. JNI's modified UTF-8
    // writes the four-byte kind as a surrogate pair of six bytes, so the text survives only if it
    // is converted on the way.
    FirebaseEventsManager::LogScreenName("Caf\xC3\xA9 \xF0\x9F\x98\x80");
    FirebaseEventsManager::LogLevelBegin("1207", true, false);
    FirebaseEventsManager::LogLevelEnd("1207", false, false);
    // Passes two player ids on purpose; the expected line holds just "Guest" and "FB".
    FirebaseEventsManager::LogLoginChanged("Guest", kGuid, "FB", "fb-id-99");
    FirebaseEventsManager::LogEventTwoParam("event_open_screen", "LaunchView", "BadgeView", 18, 0);

    Strings lines = javatest::readLines(file);
    // An assertion rather than an expectation, because the loop below indexes lines[before + i] up
    // to before + 4.
    ASSERT_EQ(lines.size(), before + 5);
    const char* expected[] = {
        "\"event\":\"LogScreenName\",\"params\":[\"Caf\xC3\xA9 \xF0\x9F\x98\x80\"]}",
        "\"event\":\"LogLevelBegin\",\"params\":[\"1207_again\",0]}",
        "\"event\":\"LogLevelEnd\",\"params\":[\"1207\",0]}",
        "\"event\":\"LogLoginChanged\",\"params\":[\"Guest\",\"FB\"]}",
        "\"event\":\"LogEventTwoParam\",\"params\":[\"event_open_screen\",\"LaunchView\",\"BadgeView\",18,0]}",
    };
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string& line = lines[before + i];
        EXPECT_EQ(line.rfind("{\"time\":", 0), 0u) << line;
        EXPECT_NE(line.find(expected[i]), std::string::npos) << line;
    }
    // Searches the complete file, not just the five new lines, so events written earlier are
    // covered as well.
    std::string all = javatest::readFile(file);
    EXPECT_EQ(all.find(kGuid), std::string::npos);
    EXPECT_EQ(all.find("fb-id-99"), std::string::npos);
    EXPECT_FALSE(javatest::logContains(driver.log(), kGuid));
}

// Lets Java report a lost network, a loaded ad, a new token and a launch, and checks the native
// state twice: after the callbacks have arrived, when it must be unchanged, and after one frame,
// when the changes must all be there.
TEST_F(Bridges, JavaThreadCallbacksChangeNothingUntilTheMainThreadQueueRuns) {
    int internetAvailable = 0;
    NetworkManager::SetInternetAvailableHandler([&] { ++internetAvailable; });
    NetworkManager::getInstance()->Initialize();
    ASSERT_TRUE(NetworkManager::getInstance()->GetNetworkAvailable());
    // Initialize has already called the handler once, with no frame run in between; the later
    // counts build on this 1.
    ASSERT_EQ(internetAvailable, 1);

    std::vector<AdReport>& ads = installAdRecorder();
    ASSERT_TRUE(AdsAdMobManager::Init(""));
    ASSERT_TRUE(Notifications::Init(Notifications::NotificationsTypes(7)));
    // Two steps are needed to settle: the sync lets the Java thread finish its callbacks, and the
    // frame then runs what they queued for the main thread.
    syncJava();
    driver.step();  // the token Init sends is in place now
    int tokenChanges = 0;
    // Set after the first token has settled, so that token is not counted and the expected count
    // below is 1.
    Notifications::SetNotificationTokenChangedCallback([&] { ++tokenChanges; });
    std::vector<Notifications::NotificationItemInfo> launches;
    Notifications::SetLaunchNotificationCallback([&](Notifications::NotificationItemInfo item) {
        EXPECT_TRUE(isMainThread());
        launches.push_back(item);
    });
    // Drops whatever was reported while the bridges were starting up.
    ads.clear();

    callStatic<void>(kNetworkInfo, "switchTo", "(Ljava/lang/String;)V", std::string("none"));
    AdsAdMobManager::RequestInterstitialAds();
    ASSERT_TRUE(callStatic<bool>(kNotification, "deliverToken", "(Ljava/lang/String;)Z", std::string("token-new")));
    callStatic<void>(kNotification, "launchFromRemote", "(Ljava/lang/String;Ljava/lang/String;)V",
                     std::string("eventWordNotify"), std::string("77"));
    // The launch type can be read at once, before the queued launch callback has run.
    EXPECT_EQ(Notifications::GetLaunchNotificationType(), Notifications::SourceRemote);
    syncJava();  // every callback has arrived on the Java thread

    // Java already says "none" here, yet the old answer has to stand until the main thread takes
    // the change over.
    EXPECT_TRUE(NetworkManager::getInstance()->GetNetworkAvailable());
    EXPECT_TRUE(ads.empty());
    EXPECT_EQ(Notifications::GetRemoteNotificationToken(), kToken);
    EXPECT_EQ(tokenChanges, 0);
    EXPECT_TRUE(launches.empty());

    driver.step();
    EXPECT_FALSE(NetworkManager::getInstance()->GetNetworkAvailable());
    // Losing the network does not call the handler, so the count stays at 1; it rises to 2 below
    // when "mobile" brings the connection back.
    EXPECT_EQ(internetAvailable, 1);
    EXPECT_EQ(ads, (std::vector<AdReport>{{"Interstit", 1, true}}));
    EXPECT_EQ(Notifications::GetRemoteNotificationToken(), "token-new");
    EXPECT_EQ(tokenChanges, 1);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].kind, Notifications::SourceRemote);
    EXPECT_EQ(launches[0].identifier, "eventWordNotify");
    EXPECT_EQ(launches[0].payload, "77");
    // A launch from a remote message fills the identifier and the payload; the fields that belong
    // to a local reminder stay empty.
    EXPECT_TRUE(launches[0].message.empty() && launches[0].data.empty());

    callStatic<void>(kNetworkInfo, "switchTo", "(Ljava/lang/String;)V", std::string("mobile"));
    syncJava();
    driver.step();
    EXPECT_TRUE(NetworkManager::getInstance()->GetNetworkAvailable());
    EXPECT_EQ(internetAvailable, 2);
    EXPECT_FALSE(javatest::logContains(driver.log(), kToken));
    EXPECT_FALSE(javatest::logContains(driver.log(), "token-new"));
    // The connection type lives in the JVM and outlasts this test, and others expect to find
    // "wifi".
    callStatic<void>(kNetworkInfo, "switchTo", "(Ljava/lang/String;)V", std::string("wifi"));
    // The handler refers to a local counter, so it must not stay installed after the test returns.
    NetworkManager::SetInternetAvailableHandler(nullptr);
}

// Counterpart to the queued case: no sync and no frame run here, so the listener is reached only
// if the callback is passed on directly.
TEST_F(Bridges, ConnectivityCallbackRunsAtOnceWhenAlreadyOnTheMainThread) {
    struct Recorder : NetworkInfoEventListener {
        std::vector<NetworkInfo::ConnectionTypes> seen;
        void OnConnectivityChanged(NetworkInfo::ConnectionTypes type) override { seen.push_back(type); }
    } recorder;
    ASSERT_TRUE(NetworkInfo::Init());
    NetworkInfo::AddNetworkInfoEventListener(&recorder);
    // Added a second time on purpose: the single entry expected in seen shows that a listener
    // registered twice is told once.
    NetworkInfo::AddNetworkInfoEventListener(&recorder);
    callStatic<void>(kNetworkInfo, "reportHere", "()V");  // the native runs on this, the main, thread
    EXPECT_EQ(recorder.seen, std::vector<NetworkInfo::ConnectionTypes>{NetworkInfo::ConnectionWifi});
    // One removal has to undo both additions, which the unchanged size after the second report
    // proves. The recorder is on the stack, so it must also be off the list before the test ends.
    NetworkInfo::RemoveNetworkInfoEventListener(&recorder);
    callStatic<void>(kNetworkInfo, "reportHere", "()V");
    EXPECT_EQ(recorder.seen.size(), 1u);
}

// Follows one share result from Java to its callback: the sync brings it over, a frame starts the
// delay as a child of the running scene, and thirty more frames end it.
TEST_F(Bridges, ShareResultReachesTheLastCallbackHalfASecondAfterItArrives) {
    ASSERT_TRUE(NativeShare::Init());
    Strings results;
    // Makes a callback that keeps a reference to results and a copy of the name pointer; the names
    // are literals, so the pointer stays valid. A successful result "sent" for the callback
    // "second" is stored as "second:sent:ok".
    auto recorder = [&](const char* name) {
        return [&results, name](std::string text, bool ok) {
            results.push_back(std::string(name) + ":" + text + ":" + (ok ? "ok" : "failed"));
        };
    };
    ASSERT_TRUE(NativeShare::ShareMessage("first", "https://example.invalid/app", recorder("first")));
    // There is one slot for a callback, so this share replaces the callback of the first, which is
    // never called.
    ASSERT_TRUE(NativeShare::ShareTextMessage("second", "https://example.invalid/app", recorder("second")));
    Scene* scene = Director::getInstance()->getRunningScene();
    // The pending delay shows as one extra child of the scene, so this baseline tells whether it
    // is running and whether it was removed afterwards.
    std::size_t children = scene->getChildrenCount();

    ASSERT_TRUE(callStatic<bool>(kShare, "deliverResult", "(Ljava/lang/String;Z)Z", std::string("sent"), true));
    syncJava();
    driver.step();  // handed over: the delay starts
    EXPECT_EQ(scene->getChildrenCount(), children + 1);
    // Thirty frames make the half second, so 29 must not be enough. The frame that started the
    // delay does not count towards it.
    driver.stepFrames(29);
    EXPECT_TRUE(results.empty());
    driver.step();  // 0.5 s later
    EXPECT_EQ(results, Strings{"second:sent:ok"});
    EXPECT_EQ(scene->getChildrenCount(), children);

    ASSERT_TRUE(callStatic<bool>(kShare, "deliverResult", "(Ljava/lang/String;Z)Z", std::string("again"), false));
    syncJava();
    // Forty frames are more than the delay takes, so a callback that was wrongly kept would have
    // fired by now.
    driver.stepFrames(40);
    EXPECT_EQ(results.size(), 1u);  // the slot was empty
    EXPECT_EQ(scene->getChildrenCount(), children);
}

TEST_F(Bridges, SharesAreWrittenToTheOutboxUnderOurOwnNames) {
    ASSERT_TRUE(NativeShare::Init());
    ASSERT_TRUE(NativeShare::ShareMessage("../../etc/evil", "https://example.invalid/app", nullptr));
    // Reads the outbox by number in rising order and skips numbers that give no text, so the last
    // element is the highest-numbered share among 1 to 99. Shares of other tests may come before
    // it.
    Strings shares;
    for (int n = 1; n < 100; ++n) {
        std::string text = javatest::readFile(javatest::writableDir() + "outbox/share-" + std::to_string(n) + ".json");
        if (!text.empty()) shares.push_back(text);
    }
    ASSERT_FALSE(shares.empty());
    // The path-like message must appear as plain content of a numbered file and have no part in
    // the file's name. The line break at the end belongs to the file.
    EXPECT_EQ(shares.back(),
              "{\"kind\":\"ShareMessage\",\"message\":\"../../etc/evil\",\"url\":\"https://example.invalid/app\"}\n");
}

TEST_F(Bridges, AShareThatCannotBeWrittenPrintsNoneOfItsData) {
    ASSERT_TRUE(NativeShare::Init());
    // The marker goes into the title and into the image path, so a message quoting either of them
    // would give it away.
    const std::string marker = "private-7c1d";
    ::testing::internal::CaptureStderr();  // the JVM's System.err writes to the same descriptor
    EXPECT_FALSE(NativeShare::ShareImage("title " + marker, "https://example.invalid/app",
                                         "/nonexistent/" + marker + "/WordMeaning1.png", nullptr));
    std::string printed = ::testing::internal::GetCapturedStderr();
    // Proves that the failure was in fact reported; without it, the missing marker below could
    // just mean that nothing was printed.
    EXPECT_NE(printed.find("share not written"), std::string::npos) << printed;
    EXPECT_EQ(printed.find(marker), std::string::npos) << printed;
    EXPECT_FALSE(javatest::logContains(driver.log(), marker));
}

// Makes Java throw once in four wrappers, with return types of string, bool, number and none, then
// repeats the call to show that the bridge still works.
TEST_F(Bridges, PendingJavaExceptionsAreClearedAndTheWrapperAnswersItsFailureValue) {
    ASSERT_TRUE(General::Init());
    ASSERT_TRUE(NativeShare::Init());
    ASSERT_TRUE(Notifications::Init(Notifications::NotificationsTypes(7)));
    // Gives the badge a value other than 0, so the failure answer 0 and the proper answer 4 can be
    // told apart.
    Notifications::SetBadgeNumber(4);
    struct Case {
        const char* method;
        std::function<void()> failing;  // the call while Java throws
        std::function<void()> next;     // the same call afterwards
    };
    const Case cases[] = {
        {"General.GetOSVersion", [] { EXPECT_EQ(General::GetOSVersion(), ""); },
         [] { EXPECT_EQ(General::GetOSVersion(), "Desktop Test 1.0"); }},
        {"NativeShare.ShareMessage", [] { EXPECT_FALSE(NativeShare::ShareMessage("m", "u", nullptr)); },
         [] { EXPECT_TRUE(NativeShare::ShareMessage("m", "u", nullptr)); }},
        {"AndroidNotification.AndroidNotificationGetAppBadge", [] { EXPECT_EQ(Notifications::GetBadgeNumber(), 0); },
         [] { EXPECT_EQ(Notifications::GetBadgeNumber(), 4); }},
        {"General.RemoveSplashScreen", [] { General::HideSplashScreen(); }, [] { General::HideSplashScreen(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        javatest::failNext(c.method);
        // Emptied before the failing call, so the logged exception found afterwards belongs to
        // this row and not to an earlier one.
        driver.logCapture().clear();
        c.failing();
        EXPECT_TRUE(javatest::logContains(driver.log(), "Java exception"));
        c.next();  // a pending exception would abort the VM here (-Xcheck:jni)
        // Java records the throwing call too, so two entries mean that both attempts got there.
        EXPECT_EQ(javatest::callsStartingWith(c.method).size(), 2u);
        javatest::clearCalls();
    }
}

// A JNI global reference keeps its Java object alive, so binding again without releasing the old
// one would leave several objects counted; after three Init calls one may remain.
TEST_F(Bridges, RebindingReleasesTheObjectItReplaces) {
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(General::Init());
    EXPECT_EQ(callStatic<int32_t>("com/corvantel/desktop/Desktop", "liveTracked", "(Ljava/lang/String;)I",
                                  std::string("General")),
              1);
}

// Device ids and push tokens are random version-4 UUIDs, a new one each time one is made.
TEST_F(Bridges, MadeIdsAreDistinctVersionFourUuids) {
    // The third group must begin with 4, the version, and the fourth with 8, 9, a or b, which are
    // the hex digits whose top two bits are 10, the standard UUID variant.
    const std::regex uuid4("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        std::string id = callStatic<std::string>("com/corvantel/desktop/Desktop", "randomId", "()Ljava/lang/String;");
        EXPECT_TRUE(std::regex_match(id, uuid4)) << id;
        seen.insert(id);
    }
    // A set drops duplicates, so one repeated id among the 64 would make it smaller.
    EXPECT_EQ(seen.size(), 64u);
}

TEST_F(Bridges, DeviceFactsAndTheTabletTrace) {
    std::string id = General::GetUUID();
    // 32 hex digits and 4 hyphens make 36 characters.
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(General::GetUUID(), id);
    // The file must equal the id exactly, so a line break at its end would already fail.
    EXPECT_EQ(javatest::readFile(javatest::writableDir() + "device-id"), id);
    EXPECT_FALSE(General::IsATTCheckEnabled());
    General::RequestAdAccess();

    // Starts from an empty log, because the traces below are compared as a complete list and
    // earlier tablet checks would add to it.
    driver.logCapture().clear();
    EXPECT_FALSE(General::IsDeviceTablet());
    Strings traces;
    // Keeps error entries with this one tag; other log output may come in between without
    // disturbing the comparison, but the three traces must keep their order.
    for (const LogEntry& e : driver.log()) {
        if (e.tag == "Quoinbury-android" && e.level == LogLevel::Error) traces.push_back(e.text);
    }
    EXPECT_EQ(traces, (Strings{"TabletTest: env is valid, calling IsDevice tablet method",
                               "TabletTest: g_Obj is valid, calling IsDevice tablet method",
                               "TabletTest: In IsDeviceTablet method, We do not have a tablet device"}));
    EXPECT_FALSE(javatest::logContains(driver.log(), id));
}

// Takes ads through loading, playing and a failed load. The states seen are 1 for loaded and 2 for
// not filled, and a played reward ad goes 3, 5, 4: shown, rewarded, closed.
TEST_F(Bridges, AdsLoadAndReportShownRewardedAndClosedFromTheJavaThread) {
    std::vector<AdReport>& ads = installAdRecorder();
    ASSERT_TRUE(AdsAdMobManager::Init(""));
    AdsAdMobManager::RequestRewardAds();
    AdsAdMobManager::RequestBannerAds();
    syncJava();
    driver.step();
    EXPECT_EQ(ads, (std::vector<AdReport>{{"RewardVideo", 1, true}, {"Banner", 1, true}}));

    ads.clear();
    AdsAdMobManager::PlayRewardAd();
    AdsAdMobManager::PlayInterstitial();  // none loaded: nothing happens
    // The stand-in reports each state as its own step of Java work; all three have come once the closing has.
    for (int round = 0; round < 20 && ads.size() < 3; ++round) {
        // One round may bring just part of the reports, so it is repeated; the limit of 20 turns a
        // report that never comes into a failed comparison instead of an endless loop.
        syncJava();
        driver.step();
    }
    // The reward comes before the closing, and the interstitial that was not loaded adds no entry.
    EXPECT_EQ(ads, (std::vector<AdReport>{{"RewardVideo", 3, true}, {"RewardVideo", 5, true}, {"RewardVideo", 4, true}}));

    AdsAdMobBannerAd banner;
    // True because the banner requested at the start of this test has been loaded.
    EXPECT_TRUE(banner.IsAvailable());
    banner.Show();
    banner.Hide();
    EXPECT_EQ(javatest::callsStartingWith("AdsAdMobHandler.").back(), "AdsAdMobHandler.hideBanner");

    ads.clear();
    javatest::setJavaProperty("lexavine.ads.fill", "false");
    AdsAdMobManager::RequestInterstitialAds();
    // Set back right after the request, before the sync, so the setting has to take effect while
    // the request is being made. Later ad tests need it to be true again.
    javatest::setJavaProperty("lexavine.ads.fill", "true");
    syncJava();
    driver.step();
    EXPECT_EQ(ads, (std::vector<AdReport>{{"Interstit", 2, true}}));
    AdsAdMobManager::SetAdChangeHandler(nullptr);
}

namespace {
// Builds reminders with the same titles and fire time, so tests vary just the identifier, the
// message and the data.
Notifications::NotificationItemInfo reminderItem(const std::string& identifier, const std::string& message,
                                                 const std::string& data = "") {
    Notifications::NotificationItemInfo reminder;
    reminder.identifier = identifier;
    reminder.title = reminder.secondTitle = "Lexavine";
    reminder.message = message;
    reminder.data = data;
    reminder.fireTime = 1706995800;
    return reminder;
}
}  // namespace

// Follows a reminder from creation through the presence check and the stored file to a launch,
// which hands it over and removes it.
TEST_F(Bridges, RemindersAreKeptAndTheLaunchingOneIsDelivered) {
    ASSERT_TRUE(Notifications::Init(Notifications::NotificationsTypes(7)));
    int absent = 0;
    Notifications::SetNotificationAbsentHandler([&] { ++absent; });
    std::vector<Notifications::NotificationItemInfo> launches;
    Notifications::SetLaunchNotificationCallback(
        [&](Notifications::NotificationItemInfo item) { launches.push_back(item); });

    Notifications::NotificationItemInfo reminder =
        reminderItem("Lexavine_Daily_Reward_3_2_2024", "What does this word gallant stand for", "314");
    Notifications::CreateNotification(reminder);
    // The absent handler is called during the question itself, with no sync or frame: a known
    // identifier leaves the count at 0, an unknown one raises it to 1.
    Notifications::IsNotificationPresent(reminder.identifier);
    EXPECT_EQ(absent, 0);
    Notifications::IsNotificationPresent("Lexavine_Daily_Reward_4_2_2024");
    EXPECT_EQ(absent, 1);
    syncJava();  // the store is written from the callback thread
    EXPECT_NE(javatest::readFile(javatest::writableDir() + "notifications.properties").find("gallant"),
              std::string::npos);

    ASSERT_TRUE(callStatic<bool>(kNotification, "launchFromReminder", "(Ljava/lang/String;)Z", reminder.identifier));
    EXPECT_EQ(Notifications::GetLaunchNotificationType(), Notifications::SourceLocalLaunch);
    syncJava();
    EXPECT_TRUE(launches.empty());
    driver.step();
    ASSERT_EQ(launches.size(), 1u);
    // The delivered item carries this fixed event name instead of the reminder's own identifier;
    // the reminder's data, "314", arrives as the payload.
    EXPECT_EQ(launches[0].identifier, "eventWordNotify");
    EXPECT_EQ(launches[0].payload, "314");
    EXPECT_EQ(Notifications::GetLaunchNotificationType(), Notifications::SourceLocal);  // once per launch
    EXPECT_FALSE(Notifications::RemoveNotification(reminder.identifier));               // delivered, so gone

    // Created again because the launch above used up the stored one.
    Notifications::CreateNotification(reminder);
    ASSERT_TRUE(callStatic<bool>(kNotification, "fire", "(Ljava/lang/String;)Z", reminder.identifier));
    ASSERT_TRUE(callStatic<bool>(kNotification, "toastAndUnregister", "(Ljava/lang/String;)Z", std::string("hi")));
    syncJava();
    driver.step();
    // The two Java calls together add exactly one launch to the earlier one.
    EXPECT_EQ(launches.size(), 2u);
    Notifications::SetNotificationAbsentHandler(nullptr);
    Notifications::SetLaunchNotificationCallback(nullptr);
}

// The Java side keeps the store it last read or wrote, yet a file changed by someone else (a previous run, a
// tool) is what the next question reads.
TEST_F(Bridges, RemindersFollowTheirFileWhenSomethingElseRewritesIt) {
    ASSERT_TRUE(Notifications::Init(Notifications::NotificationsTypes(7)));
    int absent = 0;
    Notifications::SetNotificationAbsentHandler([&] { ++absent; });
    Notifications::NotificationItemInfo reminder = reminderItem("Lexavine_Daily_Reward_5_2_2024", "kept");
    Notifications::CreateNotification(reminder);
    // Confirms that the reminder is known before the file is touched, so the later absence can
    // come only from the rewritten file.
    Notifications::IsNotificationPresent(reminder.identifier);
    ASSERT_EQ(absent, 0);
    // Lets the pending write finish first; otherwise it could land on top of the contents put
    // there next.
    syncJava();

    const std::string file = javatest::writableDir() + "notifications.properties";
    // In a properties file a colon inside a key is escaped by a backslash, which the C++ literal
    // doubles. The temporary stream closes at the end of the statement, so the text is on disk
    // before the next question.
    std::ofstream(file, std::ios::trunc) << "fire\\:Lexavine_Daily_Reward_6_2_2024=1707082200\n";
    Notifications::IsNotificationPresent(reminder.identifier);
    EXPECT_EQ(absent, 1);
    // The fire entry alone is enough for a reminder to count as present, so the count stays at 1.
    Notifications::IsNotificationPresent("Lexavine_Daily_Reward_6_2_2024");
    EXPECT_EQ(absent, 1);

    // A file that is gone counts as an empty store, so even the reminder found a moment ago is now
    // absent.
    std::remove(file.c_str());
    Notifications::IsNotificationPresent("Lexavine_Daily_Reward_6_2_2024");
    EXPECT_EQ(absent, 2);
    Notifications::SetNotificationAbsentHandler(nullptr);
}

// A first start places sixty reminders in a row: while they come, the store is answered from memory and not
// written; it is written once, with all of them, when the calls have stopped.
TEST_F(Bridges, ABurstOfRemindersWritesTheStoreOnceAfterIt) {
    ASSERT_TRUE(Notifications::Init(Notifications::NotificationsTypes(7)));
    // Finishes writes still waiting from before, which would otherwise be counted as part of the
    // burst.
    syncJava();
    int absent = 0;
    Notifications::SetNotificationAbsentHandler([&] { ++absent; });
    const std::string file = javatest::writableDir() + "notifications.properties";
    std::remove(file.c_str());
    // The counter belongs to the JVM and is not reset between tests, so only its growth is
    // compared.
    const int writesBefore = callStatic<int>(kNotification, "storeWrites", "()I");
    // Far longer than the burst takes: nothing is written while it lasts.
    javatest::setJavaProperty("lexavine.notifications.saveDelayMs", "3600000");
    for (int day = 1; day <= 60; ++day)
        Notifications::CreateNotification(reminderItem("Lexavine_Daily_Reward_" + std::to_string(day) + "_3_2024",
                                                       "word " + std::to_string(day)));
    Notifications::IsNotificationPresent("Lexavine_Daily_Reward_60_3_2024");
    EXPECT_EQ(absent, 0);
    // Returns although a save is still waiting for its hour, so it can be used here to show that
    // nothing has been written.
    syncJava();
    EXPECT_EQ(callStatic<int>(kNotification, "storeWrites", "()I"), writesBefore);
    EXPECT_FALSE(std::ifstream(file).good());

    // The last change of the burst, with no wait left: one write holds every reminder.
    javatest::setJavaProperty("lexavine.notifications.saveDelayMs", "0");
    // This change brings the save forward, and the single write that follows must hold the 60
    // waiting reminders as well as the new one.
    Notifications::CreateNotification(reminderItem("Lexavine_Daily_Reward_61_3_2024", "word 61"));
    syncJava();
    EXPECT_EQ(callStatic<int>(kNotification, "storeWrites", "()I"), writesBefore + 1);
    const std::string text = javatest::readFile(file);
    for (int day = 1; day <= 61; ++day)
        EXPECT_NE(text.find("fire\\:Lexavine_Daily_Reward_" + std::to_string(day) + "_3_2024="), std::string::npos)
            << day;
    Notifications::SetNotificationAbsentHandler(nullptr);
}

// Whatever characters a reminder holds, read back from its file it is what was stored.
TEST_F(Bridges, AReminderReadBackFromItsFileIsWhatWasStored) {
    ASSERT_TRUE(Notifications::Init(Notifications::NotificationsTypes(7)));
    std::vector<Notifications::NotificationItemInfo> launches;
    Notifications::SetLaunchNotificationCallback(
        [&](Notifications::NotificationItemInfo item) { launches.push_back(item); });
    // The identifier holds a leading space and the characters = : # !, which separate keys or
    // start comments in a properties file. The data adds a backslash, tab, line breaks, a form
    // feed and a character that Java keeps as a surrogate pair.
    Notifications::NotificationItemInfo reminder =
        reminderItem(" Daily Reward=7: #1!", "caf\u00e9 \u201cword\u201d",
                     "  lead = caf\u00e9: #1! back\\slash\ttab\r\nnext\f \U0001F600");
    Notifications::CreateNotification(reminder);
    syncJava();

    // The same entries written again by someone else (with a comment more): the next question reads the file.
    const std::string file = javatest::writableDir() + "notifications.properties";
    const std::string text = javatest::readFile(file);
    // Makes sure the store has been written before its text is put back; an empty text would erase
    // the reminder.
    ASSERT_NE(text.find("lead"), std::string::npos);
    // Binary mode keeps the bytes as they were read. The added comment line makes the file differ
    // from what Java last wrote without changing an entry.
    std::ofstream(file, std::ios::trunc | std::ios::binary) << text << "# kept\n";
    // True means that the awkward identifier was found again as a key; the payload compared below
    // covers the value.
    ASSERT_TRUE(callStatic<bool>(kNotification, "launchFromReminder", "(Ljava/lang/String;)Z", reminder.identifier));
    EXPECT_EQ(Notifications::GetLaunchNotificationType(), Notifications::SourceLocalLaunch);
    syncJava();
    driver.step();
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].payload, reminder.data);
    Notifications::SetLaunchNotificationCallback(nullptr);
}

TEST_F(Bridges, APushTokenArrivesAfterInitAndAnUnchangedOneChangesNothing) {
    Notifications::SetNotificationTokenChangedCallback(nullptr);
    // Starting from an empty token makes the one that Init brings a real change. The callback is
    // removed first, so this reset is not reported to one set earlier.
    Notifications::SetRemoteNotificationToken("");
    int changes = 0;
    Notifications::SetNotificationTokenChangedCallback([&] { ++changes; });
    ASSERT_TRUE(Notifications::Init(Notifications::NotificationsTypes(7)));
    syncJava();
    driver.step();
    EXPECT_EQ(Notifications::GetRemoteNotificationToken(), kToken);
    EXPECT_EQ(changes, 1);
    // Java accepts the delivery, but the token equals the one already held, so the count must stay
    // at 1.
    ASSERT_TRUE(callStatic<bool>(kNotification, "deliverToken", "(Ljava/lang/String;)Z", std::string(kToken)));
    syncJava();
    driver.step();
    EXPECT_EQ(changes, 1);
    // Set directly on the main thread, the change is reported at once without a frame; setting the
    // same empty token again is not reported.
    Notifications::SetRemoteNotificationToken("");
    EXPECT_EQ(changes, 2);
    Notifications::SetRemoteNotificationToken("");
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(javatest::logContains(driver.log(), kToken));
    Notifications::SetNotificationTokenChangedCallback(nullptr);
}
