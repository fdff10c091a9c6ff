/*
 * Runs a small recording application through launch, background, foreground and exit, and checks
 * the order of the callbacks and the number of frames the director counts. The later tests cover
 * the URL path, from a recorder or handler to a real child process, and the parser of the desktop
 * options. The director and the switch for real URL opening are shared by the whole process, so
 * tests that change them put them back.
 */
#include "engine/base/Application.h"

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "EngineTestSupport.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/base/Clock.h"
#include "engine/base/Scheduler.h"

using namespace engine;

namespace {

// Notes each lifecycle callback in order. It does the least a launch needs: a view, a design size
// and a running scene.
class RecordingApp : public Application {
public:
    std::vector<std::string> calls;
    bool launchResult = true;
    void initGLContextAttrs() override { calls.push_back("attrs"); }
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        Director* director = Director::getInstance();
        // A view may already be there, for instance from whoever launches the application; only a
        // missing one is created.
        if (!director->getOpenGLView()) director->setOpenGLView(GLView::create("app"));
        director->getOpenGLView()->setDesignResolutionSize(640, 1136, ResolutionPolicy::NO_BORDER);
        director->runWithScene(Scene::create());
        // Returned after the scene is already running, so a false result tests that run() heeds
        // the value and not just a missing scene.
        return launchResult;
    }
    void applicationDidEnterBackground() override {
        calls.push_back("background");
        Director::getInstance()->stopAnimation();
    }
    void applicationWillEnterForeground() override {
        calls.push_back("foreground");
        Director::getInstance()->startAnimation();
    }
};

// The three frames stepped in the background are not counted: 3 before, still 3 after, then 4 once
// the animation has started again.
TEST(ApplicationLifecycle, LaunchBackgroundForegroundThroughTheDriver) {
    engine::testing::Driver driver;
    RecordingApp app;
    EXPECT_EQ(Application::getInstance(), &app);
    ASSERT_TRUE(driver.launch(app));
    // The size is the design size, not that of the window's frame.
    EXPECT_EQ(Director::getInstance()->getWinSize(), Size(640, 1136));
    driver.stepFrames(3);
    driver.enterBackground();
    driver.stepFrames(3);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 3u);
    driver.enterForeground();
    driver.step();
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 4u);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"attrs", "launch", "background", "foreground"}));
}

TEST(ApplicationLifecycle, HeadlessRunStepsTheFramesAndAFailedLaunchEndsRun) {
    engine::testing::Driver driver;
    RecordingApp app;
    RunOptions options;
    options.frames = 12;
    options.frameSize = Size(1080, 1920);
    EXPECT_EQ(app.run(options), 0);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 12u);
    EXPECT_TRUE(Director::getInstance()->isEnded());
    // The first run has ended the director and left 12 frames on it; the second needs a fresh one
    // for its count of 0 to mean anything.
    Director::reset();
    app.launchResult = false;
    EXPECT_EQ(app.run(options), 1);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 0u);
}

// A replayed run must see the recorded run's wall time: the clock at launch and after each frame's step.
TEST(ApplicationLifecycle, AClockStartGivesTheRunAWallClockMovedOnlyByItsFrames) {
    engine::testing::Driver driver;
    // Kept as an address, to show later that the very same clock object is in use again.
    Clock* before = &engine::clock();
    struct TimedApp : RecordingApp {
        int64_t atLaunch = -1;
        std::vector<int64_t> atFrames;
        bool applicationDidFinishLaunching() override {
            atLaunch = engine::clock().nowMicros();
            // Registered before the base class launches, with the application as target, so that
            // the first frame is recorded too.
            Director::getInstance()->getScheduler()->scheduleUpdate(
                [this](float) { atFrames.push_back(engine::clock().nowMicros()); }, this, 0);
            return RecordingApp::applicationDidFinishLaunching();
        }
    } app;
    RunOptions options;
    options.frames = 3;
    options.clockStart = 1798761600;  // 2027-01-01 UTC
    ASSERT_EQ(app.run(options), 0);
    EXPECT_EQ(app.atLaunch, 1798761600LL * 1000000);
    ASSERT_EQ(app.atFrames.size(), 3u);
    const double dt = Director::getInstance()->getAnimationInterval();
    // An update sees the time before its own frame is added: frame 0 still reads the launch time,
    // frame 1 reads one interval more, about 16667 µs. The tolerance is one microsecond.
    for (std::size_t i = 0; i < app.atFrames.size(); ++i)
        EXPECT_NEAR(static_cast<double>(app.atFrames[i] - app.atLaunch), i * dt * 1e6, 1) << "frame " << i;
    EXPECT_EQ(&engine::clock(), before) << "the clock in use before the run is back";
    // The callback captures the application, which is destroyed before the driver, so it must not
    // stay in the scheduler.
    Director::getInstance()->getScheduler()->unscheduleAllForTarget(&app);
}

// Under the driver an exit only stores its code and ends the director; the test process goes on,
// and the two later steps add no frame.
TEST(ApplicationExit, TheDriversRecorderKeepsTheCodeAndEndsTheDirector) {
    engine::testing::Driver driver;
    RecordingApp app;
    driver.launch(app);
    driver.step();
    EXPECT_FALSE(driver.exitCode().has_value());
    app.exitProcess(3);
    EXPECT_EQ(driver.exitCode(), 3);
    EXPECT_TRUE(driver.ended());
    driver.stepFrames(2);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 1u);
}

TEST(ApplicationOpenURL, RecordsByDefaultAndAHandlerTakesOver) {
    engine::testing::Driver driver;
    RecordingApp app;
    EXPECT_TRUE(app.openURL("https://example.org/a b"));
    EXPECT_EQ(driver.openedUrls(), std::vector<std::string>{"https://example.org/a b"});
    // The log names the scheme but not the address, which may hold private data.
    EXPECT_EQ(driver.logCapture().count("openURL: https"), 1u);
    EXPECT_EQ(driver.logCapture().count("example.org"), 0u);
    std::string seen;
    // The handler replaces the recorder: its result is what openURL() returns, and the recorded
    // list stays at one entry.
    app.setOpenURLHandler([&](const std::string& url) {
        seen = url;
        return false;
    });
    EXPECT_FALSE(app.openURL("mailto:x@example.org"));
    EXPECT_EQ(seen, "mailto:x@example.org");
    EXPECT_EQ(driver.openedUrls().size(), 1u);
}

// A stand-in xdg-open on PATH records how it was called.
class RealOpening : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp() writes the chosen name over the X characters, so this must be a writable
        // array.
        char tmpl[] = "/tmp/lexavine-open-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        record = dir + "/calls";
        std::ofstream script(dir + "/xdg-open");
        // Each call appends one line, the number of arguments and the first of them, so "1|..."
        // proves that the URL arrived in one piece.
        script << "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" << record << "'\n";
        // Closed before use, so that the script is complete on disk and no longer open for writing
        // when it is run.
        script.close();
        chmod((dir + "/xdg-open").c_str(), 0755);
        oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (dir + ":" + oldPath).c_str(), 1);
        Application::setRealURLOpeningEnabled(true);
    }
    void TearDown() override {
        // The switch is static; left on, later tests would start real programs.
        Application::setRealURLOpeningEnabled(false);
        setenv("PATH", oldPath.c_str(), 1);
        std::remove(record.c_str());
        std::remove((dir + "/xdg-open").c_str());
        // rmdir() removes only an empty directory, so the files go first.
        rmdir(dir.c_str());
    }
    // Waits for the child processes to have written `lines` lines.
    std::vector<std::string> calls(std::size_t lines) {
        std::vector<std::string> out;
        // The children run on their own, so the file is read anew every 10 ms, for about 5 s at
        // most. After that the lines found so far are returned, and the caller's comparison shows
        // what is absent.
        for (int attempt = 0; attempt < 500; ++attempt) {
            out.clear();
            std::ifstream in(record);
            for (std::string line; std::getline(in, line);) out.push_back(line);
            if (out.size() >= lines) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return out;
    }
    std::string dir, record, oldPath;
};

TEST_F(RealOpening, OnlyAllowedSchemesReachXdgOpenAsOneArgumentWithoutAShell) {
    engine::testing::Driver driver;
    RecordingApp app;
    for (const char* refused :
         {"file:///etc/passwd", "javascript:alert(1)", "ftp://example.org", "httpx://x", "--help https://example.org",
          "http://example.org/plain", "market://details?id=com.example"})
        EXPECT_TRUE(app.openURL(refused));  // recorded, never opened
    // With a shell in between, the semicolon would end the command and touch would create the file
    // checked below; the space would also split the argument.
    const std::string tricky = "https://example.org/?q=1;touch " + dir + "/pwned&x=$(id) `id`";
    app.openURL(tricky);
    app.openURL("mailto:support@example.org?subject=Hi%20there");
    app.openURL("SMS:&body=Lexavine");
    std::vector<std::string> got = calls(3);
    // The three children may finish in any order. Sorting puts the capital S before the lower-case
    // schemes; that entry also shows that the scheme's case does not matter.
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"1|SMS:&body=Lexavine", "1|" + tricky,
                                             "1|mailto:support@example.org?subject=Hi%20there"}));
    EXPECT_NE(access((dir + "/pwned").c_str(), F_OK), 0);
    // Seven refused and three opened: the recorder keeps both kinds.
    EXPECT_EQ(driver.openedUrls().size(), 10u);
}

// Values follow their option as a separate argument, so "res dir" keeps its space, and switches
// such as --offscreen take none.
TEST(RunOptionsParse, ReadsTheDesktopOptionsAndRejectsUnknownOnes) {
    const char* argv[] = {"prog",    "--size",      "1080x2340", "--offscreen", "--frames",       "300", "--capture",
                          "out.png", "--resources", "res dir",   "--fixed-dt",  "--window-scale", "0.5",
                          "--clock-start", "1798761600"};
    RunOptions o;
    std::string error;
    ASSERT_TRUE(RunOptions::parse(15, argv, o, error)) << error;
    EXPECT_EQ(o.clockStart, 1798761600);
    EXPECT_EQ(o.frameSize, Size(1080, 2340));
    EXPECT_TRUE(o.offscreen);
    EXPECT_TRUE(o.fixedDt);
    EXPECT_EQ(o.frames, 300);
    EXPECT_EQ(o.capturePath, "out.png");
    EXPECT_EQ(o.resourceRoot, "res dir");
    EXPECT_FLOAT_EQ(o.windowScale, 0.5f);
    // Covers a size without a height, options whose value is absent, an unknown name, negative
    // numbers and text in place of a number.
    for (auto bad : {std::vector<const char*>{"prog", "--size", "10"},
                     {"prog", "--frames"},
                     {"prog", "--nope"},
                     {"prog", "--frames", "-3"},
                     {"prog", "--clock-start", "-1"},
                     {"prog", "--clock-start", "soon"},
                     {"prog", "--clock-start"}}) {
        RunOptions r;
        EXPECT_FALSE(RunOptions::parse(static_cast<int>(bad.size()), bad.data(), r, error));
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
