// More binding failures: a missing last method, an "Init" that throws, natives that cannot be registered, and
// launch types outside the known ones.
#include <gtest/gtest.h>

#include "services/AdsAdMobManager.h"
#include "services/FirebaseEventsManager.h"
#include "services/General.h"
#include "services/JavaBridge.h"
#include "services/Notifications.h"
#include "tests/services/JavaTestSupport.h"

using javatest::calls;
using Strings = std::vector<std::string>;

namespace {
// LEXAVINE_CLASSPATH comes from the build and decides which Java classes these tests meet. The
// call sits in a static initialiser so that the environment is registered before gtest starts its
// run.
const bool kJvm = (javatest::useJvm(LEXAVINE_CLASSPATH), true);

using DeficientClasses = javatest::DriverTest;
}  // namespace

TEST_F(DeficientClasses, TheLastMethodMissingFailsTheBindingAndWrappersDoNotRetry) {
    EXPECT_FALSE(General::Init());
    const JavaBridge& bridge = General::Bridge();
    // Lookup goes as far as index 2 and fails at index 3, so three usable ids still count as a
    // failed binding.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(bridge.hasMethod(i));
    EXPECT_FALSE(bridge.hasMethod(3));
    EXPECT_FALSE(bridge.isBound());
    EXPECT_EQ(General::GetUUID(), "");
    EXPECT_FALSE(General::IsDeviceTablet());
    // Here Init made the one attempt, and the two wrapper calls after it add no second constructor
    // entry.
    EXPECT_EQ(calls(), Strings{"General.<init>"});
}

TEST_F(DeficientClasses, AnInitThatThrowsAnswersFalseAndLeavesTheBridgeWorking) {
    EXPECT_FALSE(FirebaseEventsManager::Init("guid-b"));
    EXPECT_TRUE(javatest::logContains(driver.log(), "Java exception in CallBooleanMethod"));
    EXPECT_TRUE(FirebaseEventsManager::Bridge().isBound());
    FirebaseEventsManager::LogScreenName("GameView");
    // Init is in the journal because the call reached Java before it threw. The second entry shows
    // that the exception was cleared, as JNI calls such as this one are not allowed while an
    // exception is pending.
    EXPECT_EQ(calls(), (Strings{"FirebaseEventsHandler.Init|guid-b", "FirebaseEventsHandler.LogScreenName|GameView"}));
}

TEST_F(DeficientClasses, NativesThatCannotBeRegisteredDoNotStopTheBinding) {
    EXPECT_TRUE(AdsAdMobManager::Init(""));
    EXPECT_TRUE(javatest::logContains(driver.log(), "Java exception in RegisterNatives"));
    AdsAdMobManager::RequestRewardAds();
    // Calls from C++ to Java do not depend on registered natives, so both entries appear despite
    // the logged failure.
    EXPECT_EQ(calls(), (Strings{"AdsAdMobHandler.Init", "AdsAdMobHandler.RequestRewardAds"}));
}

TEST_F(DeficientClasses, LaunchTypesOutsideOneAndTwoCountAsNone) {
    ASSERT_TRUE(Notifications::Init(Notifications::NotificationsTypes(7)));
    EXPECT_EQ(Notifications::GetLaunchNotificationType(), Notifications::SourceLocal);  // Java said 3
    // The type passed in does not decide the next answer: SourceRemote is set, yet the read gives
    // SourceLocal because Java's reply is -1.
    Notifications::SetLaunchNotificationType(Notifications::SourceRemote, nullptr);
    EXPECT_EQ(Notifications::GetLaunchNotificationType(), Notifications::SourceLocal);  // Java said -1
}
