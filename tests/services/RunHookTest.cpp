// The desktop start: Application::run creates the JVM from the class path, and a launching game binds all six
// bridges and logs analytics to the file in its writable directory.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Application.h"
#include "engine/jni/JvmHost.h"
#include "services/AdsAdMobManager.h"
#include "services/FirebaseEventsManager.h"
#include "services/General.h"
#include "services/NativeShare.h"
#include "services/NetworkInfo.h"
#include "services/Notifications.h"
#include "tests/services/JavaTestSupport.h"

namespace {
// A backend without a main loop: it launches the application and returns at once, so run comes
// back as soon as the game has started. A failed launch becomes exit code 1.
class LaunchOnly : public engine::Backend {
public:
    int run(engine::Application& app, const engine::RunOptions&) override { return app.launch() ? 0 : 1; }
};

class BridgedGame : public engine::Application {
public:
    // One result for each bridge, in binding order, kept so the test can check them after run has
    // returned.
    std::vector<bool> bound;
    bool applicationDidFinishLaunching() override {
        // Elements of a braced list are evaluated from left to right, so General is bound before
        // GetUUID is asked for the id; unbound, it would answer an empty string.
        bound = {General::Init(),     AdsAdMobManager::Init(""), FirebaseEventsManager::Init(General::GetUUID()),
                 NativeShare::Init(), NetworkInfo::Init(),       Notifications::Init(Notifications::NotificationsTypes(7))};
        FirebaseEventsManager::LogScreenName("LoadingView");
        FirebaseEventsManager::LogEventOneParam("event_readyfor_play", "ready", 0);
        return true;
    }
};
}  // namespace

TEST(DesktopStart, TheRunHookStartsTheJvmAndTheGameBindsAllSixBridgesAndLogsAnalytics) {
    // mkdtemp writes the final name over the six X characters, so this must be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/lexavine-run-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string writable = std::string(pattern) + "/";

    // Installed before run, because the hook is what turns the class path in the options into a
    // running JVM.
    engine::JvmHost::installRunHook();
    LaunchOnly backend;
    engine::Application::setBackend(&backend);
    BridgedGame game;
    engine::RunOptions options;
    options.classPath = LEXAVINE_CLASSPATH;
    options.writablePath = writable;
    EXPECT_EQ(game.run(options), 0);
    // The backend is a local object, so the application lets go of it before it disappears.
    engine::Application::setBackend(nullptr);

    EXPECT_TRUE(engine::JvmHost::running());
    EXPECT_EQ(game.bound, std::vector<bool>(6, true));
    std::vector<std::string> lines = javatest::readLines(writable + "analytics.jsonl");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"event\":\"LogScreenName\",\"params\":[\"LoadingView\"]"), std::string::npos);
    EXPECT_NE(lines[1].find("\"params\":[\"event_readyfor_play\",\"ready\",0]"), std::string::npos);
    // The id is handed to the analytics binding but must not turn up in the written file.
    EXPECT_EQ(javatest::readFile(writable + "analytics.jsonl").find(General::GetUUID()), std::string::npos);
    std::string command = "rm -rf '" + writable + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}
