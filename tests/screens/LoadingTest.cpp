// The loading screen runs the start-up steps in order, one per frame, with its bar from 10 to 90 percent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/Events.h"
#include "core/GlobalSettingManager.h"
#include "core/LanguageManager.h"
#include "core/ViewManager.h"
#include "data/EconomyManager.h"
#include "data/LocalDBManager.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "screens/LoadingManager.h"
#include "screens/LoadingView.h"
#include "tests/core/GameTestSupport.h"
#include "tests/support/ParamNames.h"

namespace {

class LoadingTest : public gametest::GameTest {
protected:
    LoadingView* loading() { return static_cast<LoadingView*>(ViewManager::GetInstance()->GetView(VIEW_LOADING)); }
};

TEST_F(LoadingTest, StepsRunInOrderOnePerFrame) {
    ASSERT_TRUE(launch());
    ASSERT_NE(loading(), nullptr);
    EXPECT_TRUE(loading()->isVisible());
    EXPECT_EQ(ViewManager::GetInstance()->GetCurrentViewType(), VIEW_LOADING);
    gametest::EventCounter<EventLoginSuccess> logins;
    struct Seen {
        int bar;
        bool storeOpen, languageReady, viewsCreated;
    };
    std::vector<Seen> frames;
    const std::string db = writableDir() + "CDB.db";
    for (int frame = 1; frame <= 16; ++frame) {
        driver().step();
        frames.push_back({loading()->getBarPercent(), std::filesystem::exists(db),
                          !LanguageManager::getInstance()->getLangString("login_guest").empty(),
                          ViewManager::GetInstance()->IsRegistered(VIEW_FTUE_LAUNCH)});
    }
    // The start check runs 0.1 s after the view is shown (frame 6); then one step per frame.
    std::vector<int> bars;
    for (const Seen& seen : frames) bars.push_back(seen.bar);
    EXPECT_EQ(bars, (std::vector<int>{0, 0, 0, 0, 0, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 90}));
    for (size_t i = 0; i < frames.size(); ++i) {
        SCOPED_TRACE(frames[i].bar);
        EXPECT_EQ(frames[i].storeOpen, frames[i].bar >= 20 && i >= 6);
        EXPECT_EQ(frames[i].languageReady, frames[i].bar >= 50 && i >= 6);
        EXPECT_EQ(frames[i].viewsCreated, frames[i].bar == 90);
    }
    EXPECT_EQ(LoadingManager::GetInstance()->GetLoadingState(), LOADING_STATE_IDLE);
    EXPECT_EQ(loading()->getStepCounter(), 9);
    EXPECT_EQ(logins.count, 1);
}

TEST_F(LoadingTest, ShowingTheLoadingScreenAgainRunsNoStep) {
    ASSERT_TRUE(launch());
    ASSERT_TRUE(finishLoading());
    ViewManager* views = ViewManager::GetInstance();
    views->switchView(VIEW_FTUE_LAUNCH);
    views->switchView(VIEW_LOADING);
    driver().advance(0.5);
    EXPECT_EQ(loading()->getBarPercent(), 90);
    EXPECT_EQ(loading()->getStepCounter(), 9);
}

TEST_F(LoadingTest, AdsFlagFollowsTheStoredBalance) {
    for (int enableAds : {0, 1, 7}) {
        SCOPED_TRACE(enableAds);
        ASSERT_TRUE(launch());
        ASSERT_TRUE(finishLoading());
        LocalDBManager::getInstance()->setAdsEnabled(enableAds != 0);
        if (enableAds == 7) {
            int hints = 0, arrows = 0, bombs = 0, rockets = 0, coins = 0, points = 0, ads = 7, badge = 1, days = 0;
            LocalDBManager::getInstance()->setUserDetails(hints, arrows, bombs, rockets, coins, points, ads, badge,
                                                          days);
        }
        endRun();
        ASSERT_TRUE(launch());
        ASSERT_TRUE(finishLoading());
        EXPECT_EQ(GlobalSettingManager::getInstance()->IsAdsEnabled(), enableAds != 0);
        endRun();
    }
}

}  // namespace

namespace {

// A return from the background in any frame of loading re-enters as written, and loading still ends in the
// one login hand-over.
class ForegroundDuringLoading : public gametest::GameTest, public ::testing::WithParamInterface<int> {};

TEST_P(ForegroundDuringLoading, LoadingStillEndsInOneLogin) {
    for (bool laterStart : {false, true}) {
        SCOPED_TRACE(laterStart);
        if (laterStart) {
            ASSERT_TRUE(launch());
            ASSERT_TRUE(finishLoading());
            endRun();
        }
        ASSERT_TRUE(launch());
        gametest::EventCounter<EventLoginSuccess> logins;
        for (int frame = 0; frame < GetParam(); ++frame) driver().step();
        driver().enterBackground();
        driver().enterForeground();
        ASSERT_TRUE(finishLoading());
        driver().advance(0.5);
        EXPECT_EQ(logins.count, 1);
        EXPECT_EQ(LocalDBManager::getInstance()->getLoginType(), LOGIN_GUEST);
        // No wait popup is left over; a popup on screen (the consent question of a first start) is current.
        ViewManager* views = ViewManager::GetInstance();
        EXPECT_FALSE(views->GetView(POPUP_WAIT)->isVisible());
        EXPECT_NE(views->GetCurrentPopup(), views->GetView(POPUP_WAIT));
        if (BaseView* popup = views->GetCurrentPopup()) {
            EXPECT_TRUE(popup->isVisible());
        }
        EXPECT_TRUE(views->GetPopupsBeneath().empty());
        endRun();
    }
}

// Before the store opens, after it opened, after the last manager step, after the hand-over.
INSTANTIATE_TEST_SUITE_P(Frames, ForegroundDuringLoading, ::testing::Values(0, 8, 12, 15), paramnames::Printed());

// A player's file that does not open (here: bytes that are no database) is reported by one error line naming
// it, the start goes on without the store, and the file stays exactly as it was.
TEST_F(LoadingTest, AnUnreadablePlayerFileIsReportedOnceAndKept) {
    const std::string db = writableDir() + "CDB.db";
    std::string noise(8192, '\0');
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 7919 % 251);
    {
        std::ofstream out(db, std::ios::binary);
        out << noise;
    }
    ASSERT_TRUE(launch());
    engine::Log::Capture log;  // the store opens during the loading steps
    ASSERT_TRUE(finishLoading());
    driver().advance(2.0);
    EXPECT_TRUE(LocalDBManager::getInstance()->IsPlayerFileUnreadable());
    EXPECT_EQ(log.count("CDB.db"), 1u);
    EXPECT_EQ(log.count("not a database"), 1u);
    EXPECT_EQ(log.count("error: "), 0u);
    std::vector<engine::LogEntry> errors;
    for (const engine::LogEntry& entry : log.entries())
        if (entry.text.find("CDB.db") != std::string::npos) errors.push_back(entry);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].level, engine::LogLevel::Error);
    EXPECT_NE(errors[0].text.find("kept unchanged"), std::string::npos);
    std::ifstream in(db, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), noise);
    EXPECT_FALSE(std::filesystem::exists(db + ".new"));
}

// The logo's picture differs in size between the layout classes; on the loading screen it takes the same share
// of the screen in all four, whole and below the top bar's height, above the bar.
}  // namespace

namespace engine {
// Found by the parameter's own namespace; this file's only.
static void PrintTo(const Size& size, std::ostream* out) { *out << size.width << "x" << size.height; }
}  // namespace engine

namespace {

class LoadingLogo : public LoadingTest, public ::testing::WithParamInterface<engine::Size> {};

TEST_P(LoadingLogo, TakesTheSameShareOfTheScreenInEveryClass) {
    ASSERT_TRUE(launch(GetParam()));
    ASSERT_NE(loading(), nullptr);
    engine::Sprite* logo = loading()->getLogo();
    ASSERT_NE(logo, nullptr);
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 origin = director->getVisibleOrigin();
    const engine::Size visible = director->getVisibleSize();
    const engine::Rect box = logo->getBoundingBox();
    EXPECT_NEAR(box.size.width / visible.width, LoadingView::kLogoWidthShare, 0.005);
    EXPECT_NEAR(box.getMidX(), origin.x + visible.width / 2, 1);
    EXPECT_GE(box.getMinX(), origin.x);
    EXPECT_LE(box.getMaxX(), origin.x + visible.width);
    EXPECT_LE(box.getMaxY(), origin.y + visible.height - 0.04f * visible.height) << "under the top bar's band";
    const engine::Rect bar = loading()->getProgressBar()->getBoundingBox();
    EXPECT_GT(box.getMinY(), bar.getMaxY() + 0.1f * visible.height);
}

INSTANTIATE_TEST_SUITE_P(Classes, LoadingLogo,
                         ::testing::Values(engine::Size(1080, 1920), engine::Size(1536, 2048),
                                           engine::Size(1200, 1920), engine::Size(1080, 2340)),
                         [](const auto& info) {
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

}  // namespace
