// Without a Java VM (desktop runs without a class path) every bridge fails its binding and every wrapper answers
// its failure value; the native-side state still follows its rules.
#include <gtest/gtest.h>

#include "engine/jni/JniHelper.h"
#include "services/AdsAdMobManager.h"
#include "services/FirebaseEventsManager.h"
#include "services/General.h"
#include "services/JavaBridge.h"
#include "services/NativeShare.h"
#include "services/NetworkManager.h"
#include "services/Notifications.h"

// The check for a null VM is an ASSERT because the failure values below are what the wrappers
// answer without a VM. In a process that already runs a JVM the test stops here instead of
// reporting a string of misleading differences.
TEST(WithoutJavaVm, EveryBindingFailsAndEveryWrapperAnswersItsFailureValue) {
    ASSERT_EQ(engine::JniHelper::getJavaVM(), nullptr);
    EXPECT_EQ(General::GetUUID(), "");
    EXPECT_EQ(General::GetOSVersion(), "");
    EXPECT_FALSE(General::IsDeviceTablet());
    EXPECT_FALSE(General::Init());
    EXPECT_FALSE(AdsAdMobManager::Init("x"));
    EXPECT_FALSE(AdsAdMobManager::IsAvailable());
    EXPECT_FALSE(FirebaseEventsManager::Init("guid"));
    // The call returns nothing, so what is shown here is that an unbound bridge lets it pass
    // without a crash.
    FirebaseEventsManager::LogEventOneParam("event_readyfor_play", "ready", 0);
    EXPECT_FALSE(NativeShare::Init());
    EXPECT_FALSE(NativeShare::ShareMessage("m", "u", nullptr));
    EXPECT_FALSE(Notifications::Init(Notifications::NotificationsTypes(7)));
    EXPECT_EQ(Notifications::GetLaunchNotificationType(), Notifications::SourceLocal);
    EXPECT_EQ(Notifications::GetBadgeNumber(), 0);
    EXPECT_FALSE(Notifications::RemoveNotification("Lexavine_Daily_Reward_1_1_2025"));
    bool absentHandled = false;
    Notifications::SetNotificationAbsentHandler([&] { absentHandled = true; });
    Notifications::IsNotificationPresent("Lexavine_Daily_Reward_1_1_2025");
    EXPECT_FALSE(absentHandled);  // an unbound bridge schedules nothing
    // The handler captures a local by reference and would outlive it, so it is taken off before
    // the test returns.
    Notifications::SetNotificationAbsentHandler(nullptr);
}

TEST(WithoutJavaVm, ConnectivityIsTakenAsDownAndNoEventFires) {
    int fired = 0;
    // The handler goes in before Initialize, so an event fired during the start would be counted
    // and break the zero below.
    NetworkManager::SetInternetAvailableHandler([&] { ++fired; });
    NetworkManager::getInstance()->Initialize();
    EXPECT_FALSE(NetworkManager::getInstance()->GetNetworkAvailable());
    EXPECT_EQ(NetworkInfo::GetConnectionTypeString(), "unknown");
    EXPECT_EQ(NetworkInfo::GetConnectionType(), NetworkInfo::ConnectionNone);
    EXPECT_EQ(fired, 0);
    // The calls go straight to the native entry for a change. From none to Wifi makes fired 1,
    // Wifi to mobile makes it 2, and the drop to none leaves it at 2.
    NetworkManager::getInstance()->OnConnectivityChanged(NetworkInfo::ConnectionWifi);
    NetworkManager::getInstance()->OnConnectivityChanged(NetworkInfo::ConnectionMobile);
    EXPECT_EQ(fired, 2);  // a change of type fires again
    NetworkManager::getInstance()->OnConnectivityChanged(NetworkInfo::ConnectionNone);
    EXPECT_FALSE(NetworkManager::getInstance()->GetNetworkAvailable());
    EXPECT_EQ(fired, 2);
    NetworkManager::SetInternetAvailableHandler(nullptr);
}

// The first step relies on no token being stored earlier in this process, since the empty token
// must equal the stored one.
TEST(WithoutJavaVm, TheTokenChangedCallbackRunsOnlyForAChangedToken) {
    int changes = 0;
    Notifications::SetNotificationTokenChangedCallback([&] { ++changes; });
    Notifications::SetRemoteNotificationToken("");  // empty and none stored: equal
    EXPECT_EQ(changes, 0);
    Notifications::SetRemoteNotificationToken("abc");
    Notifications::SetRemoteNotificationToken("abc");
    EXPECT_EQ(changes, 1);
    // The new token begins with the stored one, so a comparison that stopped at the old length
    // would miss this change.
    Notifications::SetRemoteNotificationToken("abcd");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Notifications::GetRemoteNotificationToken(), "abcd");
    Notifications::SetNotificationTokenChangedCallback(nullptr);
}
