// Binding failures against deficient classes: a missing third method, no "Init", an "Init" answering false, a
// constructor that throws, no constructor without arguments, and no class at all.
#include <gtest/gtest.h>

#include "engine/base/MainThread.h"
#include "services/AdsAdMobManager.h"
#include "services/FirebaseEventsManager.h"
#include "services/General.h"
#include "services/JavaBridge.h"
#include "services/NativeShare.h"
#include "services/NetworkManager.h"
#include "services/Notifications.h"
#include "tests/services/JavaTestSupport.h"

using javatest::calls;
using javatest::callsStartingWith;
using Strings = std::vector<std::string>;

namespace {
// The comma expression runs useJvm while statics are initialised, before main starts the tests,
// because gtest takes global environments only before the run. The value itself is true and serves
// just to carry the call.
const bool kJvm = (javatest::useJvm(LEXAVINE_CLASSPATH), true);

using DeficientClasses = javatest::DriverTest;
}  // namespace

TEST_F(DeficientClasses, AClassLackingItsThirdMethodKeepsTheFirstTwoIdsAndIsNotBound) {
    // The first use binds General; nothing in this process used it before.
    EXPECT_EQ(General::GetUUID(), "");
    const JavaBridge& bridge = General::Bridge();
    // Ids are indexed from 0, so the missing third method is index 2. Index 3 has to be empty too,
    // and two found ids are not enough to make the bridge bound.
    EXPECT_TRUE(bridge.hasMethod(0));
    EXPECT_TRUE(bridge.hasMethod(1));
    EXPECT_FALSE(bridge.hasMethod(2));
    EXPECT_FALSE(bridge.hasMethod(3));
    EXPECT_FALSE(bridge.isBound());

    // On an unbound bridge the wrappers give neutral answers, an empty string or false, and
    // HideSplashScreen simply has to return.
    EXPECT_EQ(General::GetOSVersion(), "");
    EXPECT_EQ(General::GetUUID(), "");
    EXPECT_FALSE(General::IsDeviceTablet());
    General::HideSplashScreen();
    EXPECT_TRUE(javatest::logContains(driver.log(), "TabletTest: g_Obj is not valid, calling IsDevice tablet method"));
    // Five wrapper calls have run by now, yet the journal holds a single constructor entry, so a
    // failed binding is remembered and not tried again by the wrappers.
    EXPECT_EQ(calls(), Strings{"General.<init>"});  // one attempt, no method reached

    EXPECT_FALSE(General::Init());  // a direct call binds afresh
    // The journal is not cleared inside the test, so the count adds up: one object from the first
    // wrapper call and one from Init.
    EXPECT_EQ(callsStartingWith("General.<init>").size(), 2u);
    // Both failed bindings released the object they had made (no frame step pops them here).
    EXPECT_EQ(javatest::callStatic<int32_t>("com/corvantel/desktop/Desktop", "liveTracked", "(Ljava/lang/String;)I",
                                            std::string("General")),
              0);
}

TEST_F(DeficientClasses, AHandlerWithoutInitIsUsableWhileItsBindingAnswersFalse) {
    std::vector<std::string> reports;
    AdsAdMobManager::SetAdChangeHandler(
        [&](const std::string& type, int state) { reports.push_back(type + ":" + std::to_string(state)); });
    // Init's answer and the binding are separate facts here: the class lacks "Init", so this is
    // false, while the bridge is bound and the calls below reach Java.
    EXPECT_FALSE(AdsAdMobManager::Init(""));
    EXPECT_TRUE(AdsAdMobManager::Bridge().isBound());
    EXPECT_TRUE(AdsAdMobManager::IsAvailable());
    AdsAdMobManager::RequestRewardAds();
    // The order matters: syncJava lets the Java callback thread put its report in the main-thread
    // queue, and the step then runs that queue. Stepping first could find it empty.
    javatest::syncJava();
    driver.step();
    EXPECT_EQ(reports, Strings{"RewardVideo:1"});
    // The handler holds a reference to the local vector, so it is taken out before the vector goes
    // away. A late report would otherwise write to a dead object.
    AdsAdMobManager::SetAdChangeHandler(nullptr);
}

// A Java method that calls back before it returns: the callback's work waits for the main thread's queue, so no
// game handler runs inside the wrapper's Java call.
TEST_F(DeficientClasses, AnAdReportDuringPlayRewardAdRunsAtTheNextFrameStep) {
    std::vector<std::string> reports;
    AdsAdMobManager::SetAdChangeHandler(
        [&](const std::string& type, int state) { reports.push_back(type + ":" + std::to_string(state)); });
    AdsAdMobManager::Init("");
    AdsAdMobManager::PlayRewardAd();
    EXPECT_EQ(calls(), Strings{"AdsAdMobHandler.PlayRewardAd"});
    // No syncJava is needed, since the report is made during the play call and is already queued
    // when that call returns. An empty list here shows that it was deferred.
    EXPECT_TRUE(reports.empty());
    driver.step();
    EXPECT_EQ(reports, Strings{"RewardVideo:4"});
    AdsAdMobManager::SetAdChangeHandler(nullptr);
}

TEST_F(DeficientClasses, ANotificationDuringTheLaunchTypeReadRunsAtTheNextFrameStep) {
    std::vector<std::string> launches;
    Notifications::SetLaunchNotificationCallback(
        [&](Notifications::NotificationItemInfo item) { launches.push_back(item.identifier + ":" + item.payload); });
    Notifications::Init(Notifications::NotificationsTypes(7));
    // Drops whatever the handler may have received up to now, so the checks below see just the
    // notification raised by the type read.
    launches.clear();
    EXPECT_EQ(Notifications::GetLaunchNotificationType(), Notifications::SourceRemote);
    EXPECT_TRUE(launches.empty());
    driver.step();
    // The handler joins identifier and payload with a colon, so this entry is an "eventWordNotify"
    // item with payload "7".
    EXPECT_EQ(launches, Strings{"eventWordNotify:7"});
    Notifications::SetLaunchNotificationCallback(nullptr);
}

TEST_F(DeficientClasses, AnInitAnsweringFalseLeavesTheBridgeWorking) {
    EXPECT_FALSE(Notifications::Init(Notifications::NotificationsTypes(7)));
    EXPECT_TRUE(Notifications::Bridge().isBound());
    EXPECT_EQ(Notifications::GetLaunchNotificationType(), Notifications::SourceRemote);
    // The extra parentheses are required: the preprocessor splits macro arguments at commas inside
    // braces, but not at commas inside parentheses.
    EXPECT_EQ(calls(), (Strings{"AndroidNotification.Init", "AndroidNotification.AndroidNotificationGetLaunchNotification"}));
}

TEST_F(DeficientClasses, AConstructorThatThrowsGivesNoObjectAndTheExceptionIsCleared) {
    EXPECT_FALSE(FirebaseEventsManager::Init("guid"));
    EXPECT_TRUE(javatest::logContains(driver.log(), "Java exception in NewObject"));
    const JavaBridge& bridge = FirebaseEventsManager::Bridge();
    EXPECT_FALSE(bridge.isBound());
    // Without an object no method id may be kept, whichever methods the class has.
    for (std::size_t i = 0; i < 13; ++i) EXPECT_FALSE(bridge.hasMethod(i));
    FirebaseEventsManager::LogScreenName("LaunchView");
    // The constructor entry is written before the throw. It stays the sole entry after
    // LogScreenName, so that wrapper neither binds again nor reaches Java.
    EXPECT_EQ(calls(), Strings{"FirebaseEventsHandler.<init>"});
}

TEST_F(DeficientClasses, NoConstructorWithoutArgumentsLeavesConnectivityDown) {
    EXPECT_FALSE(NetworkInfo::Init());
    EXPECT_FALSE(NetworkInfo::Bridge().isBound());
    EXPECT_FALSE(NetworkInfo::Bridge().hasMethod(0));
    NetworkManager::getInstance()->Initialize();
    // The manager has to start on top of the failed binding and settle on "not available".
    EXPECT_FALSE(NetworkManager::getInstance()->GetNetworkAvailable());
    EXPECT_EQ(NetworkInfo::GetConnectionTypeString(), "unknown");
    // The prefix covers constructor and methods alike, so an empty result means that no code of
    // the class left an entry.
    EXPECT_TRUE(callsStartingWith("NetworkInfo.").empty());
}

TEST_F(DeficientClasses, AMissingClassSharesNothing) {
    EXPECT_FALSE(NativeShare::Init());
    bool called = false;
    EXPECT_FALSE(NativeShare::ShareMessage("m", "u", [&](std::string, bool) { called = true; }));
    // Forty frames give a wrongly queued callback time to run while the flag it refers to still
    // exists.
    driver.stepFrames(40);
    EXPECT_FALSE(called);
}
