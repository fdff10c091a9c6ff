// Ads over real JNI: the desktop ad handler loads and plays rewarded videos and interstitials as state changes
// over time, and the game's ad service queues, paces, plays and grants them; the banner; the earn-coins popup.
#include <gtest/gtest.h>

#include <sstream>

#include "core/AudioManager.h"
#include "core/Events.h"
#include "core/GlobalSettingManager.h"
#include "core/ProcessingManager.h"
#include "core/ToastMessageView.h"
#include "core/ViewManager.h"
#include "data/EventEconomyChanged.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/scene/MenuItem.h"
#include "rewards/EarnCoinsPopupView.h"
#include "screens/LoadingManager.h"
#include "screens/LoadingView.h"
#include "services/AdManager.h"
#include "services/AdsAdMobManager.h"
#include "services/BannerAdManager.h"
#include "tests/core/ManagerTestSupport.h"
#include "tests/play/GameScreenSupport.h"
#include "tests/services/JavaTestSupport.h"
#include "tests/support/ParamNames.h"

namespace {

using Strings = std::vector<std::string>;

const bool kJvm = (javatest::useJvm(LEXAVINE_CLASSPATH), true);
const char* kHandler = "com/corvantel/AdsAdMob/AdsAdMobHandler";

struct EconomyEvents {
    EconomyEvents() { EventManager::RegisterForEvent(this, &EconomyEvents::onEvent); }
    ~EconomyEvents() { EventManager::UnRegisterForEvent(this, &EconomyEvents::onEvent); }
    void onEvent(EventEconomyChanged* event) { seen.push_back(event->title + "|" + event->message); }
    Strings seen;
};

class Ads : public gametest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        javatest::setJavaProperty("lexavine.ads.fill", "true");
        javatest::setJavaProperty("lexavine.ads.showFail", "false");
        start(gametest::kNoon);
        ads = AdManager::getInstance();
        settle();
        javatest::clearCalls();
        javatest::callStatic<void>(kHandler, "clearStates", "()V");
        driver().audio().clearCalls();
    }
    void TearDown() override {
        settle();
        EXPECT_TRUE(javatest::callsStartingWith("Desktop.failure").empty());
        ManagerTest::TearDown();
    }
    // Lets the Java side run what is due and hands its reports to the main thread.
    void settle() {
        for (int i = 0; i < 2; ++i) {
            javatest::syncJava();
            driver().step();
        }
    }
    Strings states() {
        Strings lines;
        std::istringstream in(javatest::callStatic<std::string>(kHandler, "states", "()Ljava/lang/String;"));
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        javatest::callStatic<void>(kHandler, "clearStates", "()V");
        return lines;
    }
    Strings adCalls() {
        Strings calls = javatest::callsStartingWith("AdsAdMobHandler.");
        javatest::clearCalls();
        return calls;
    }
    bool videoAvailable() {
        bool flag = true;
        bool available = ads->IsAdRewardVideoAvailable(flag);
        EXPECT_FALSE(flag);
        return available;
    }
    // A rewarded video loaded by the Java side and queued, with the pacing span over.
    void loadVideo() {
        EXPECT_FALSE(videoAvailable());
        settle();
        ASSERT_EQ(ads->GetQueuedAdCount(AD_TYPE_REWARD_VIDEO), 1u);
        EXPECT_EQ(states(), (Strings{"RewardVideo|loading", "RewardVideo|loaded"}));
        driver().manualClock()->advance(61);
        adCalls();
    }
    int queued() { return ProcessingManager::getInstance()->AreCommandsAvailable() ? 1 : 0; }
    ToastMessageView* toast() {
        return static_cast<ToastMessageView*>(GlobalSettingManager::getInstance()->GetSpriteToastMessage());
    }
    // Whether the toast shows the title and message within a few seconds.
    bool toastShows(const std::string& title, const std::string& message) {
        for (int n = 0; n < 400; ++n, driver().step())
            if (toast()->isShowing() && toast()->getTitleText() == title && toast()->getMessageText() == message)
                return true;
        return false;
    }
    AdManager* ads = nullptr;
};

TEST_F(Ads, ARewardedVideoCreditsOneHundredCoinsOnce) {
    loadVideo();
    AudioManager::getInstance()->PlayMainTheme();
    driver().audio().clearCalls();
    ASSERT_TRUE(videoAvailable());
    const int before = coins();
    EconomyEvents events;
    gametest::EventCounter<EventAdAvailableCheck> checks;
    ProcessingManager::destroyInstance();  // only what the video queues

    ASSERT_TRUE(ads->PlayAd(AD_TYPE_REWARD_VIDEO, false));
    EXPECT_TRUE(GlobalSettingManager::getInstance()->GetIsAdPlayed());
    EXPECT_EQ(ads->GetQueuedAdCount(AD_TYPE_REWARD_VIDEO), 0u);
    settle();
    EXPECT_EQ(states(), (Strings{"RewardVideo|shown", "RewardVideo|rewarded", "RewardVideo|closed"}));
    // Nothing is credited before the command queue runs.
    EXPECT_EQ(coins(), before);
    EXPECT_TRUE(events.seen.empty());
    EXPECT_EQ(javatest::callsStartingWith("FirebaseEventsHandler.LogEarnedIAP"),
              Strings{"FirebaseEventsHandler.LogEarnedIAP|AdsMopub|Coins|100|0"});

    runQueue();
    EXPECT_EQ(coins(), before + 100);
    EXPECT_EQ(events.seen, Strings{"Reward Video |100 Coins have been credited"});
    // The grant's check and the reward report's check; the reward and the close each ask for the next video.
    EXPECT_EQ(checks.count, 2);
    settle();
    EXPECT_EQ(ads->GetQueuedAdCount(AD_TYPE_REWARD_VIDEO), 2u);
    EXPECT_TRUE(toastShows("Reward Video ", "100 Coins have been credited"));

    runQueue();
    runQueue();
    EXPECT_EQ(coins(), before + 100);
    EXPECT_EQ(events.seen.size(), 1u);
}

TEST_F(Ads, TheMusicStopsForAnAdAndStartsAfresh) {
    AudioManager::getInstance()->PlayMainTheme();
    loadVideo();
    ASSERT_TRUE(videoAvailable());
    driver().audio().clearCalls();
    ASSERT_TRUE(ads->PlayAd(AD_TYPE_REWARD_VIDEO, false));
    settle();
    std::vector<std::string> ops;
    for (const engine::AudioCall& call : driver().audio().calls())
        if (call.op.find("BackgroundMusic") != std::string::npos) ops.push_back(call.op + " " + call.path);
    ASSERT_GE(ops.size(), 2u);
    EXPECT_EQ(ops.front().rfind("stopBackgroundMusic", 0), 0u);
    // Started from its beginning, not resumed.
    EXPECT_NE(ops.back().find("playBackgroundMusic"), std::string::npos);
    EXPECT_NE(ops.back().find("sounds/Main.mp3"), std::string::npos);
    for (const std::string& op : ops) EXPECT_EQ(op.find("resumeBackgroundMusic"), std::string::npos) << op;
}

// Seconds after the previous true answer, and whether the next rewarded video is offered.
class RewardPacing : public Ads, public ::testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(RewardPacing, OnePerSixtySecondsStrictly) {
    loadVideo();
    ASSERT_TRUE(videoAvailable());
    ads->AddAdUnit(AD_UNIT_ADMOB, AD_TYPE_REWARD_VIDEO);
    driver().manualClock()->advance(GetParam().first);
    EXPECT_EQ(videoAvailable(), GetParam().second);
    // A refusal does not restart the span.
    if (!GetParam().second) {
        driver().manualClock()->advance(61 - GetParam().first);
        EXPECT_TRUE(videoAvailable());
    }
}

INSTANTIATE_TEST_SUITE_P(Spans, RewardPacing,
                         ::testing::Values(std::make_pair(0, false), std::make_pair(30, false),
                                           std::make_pair(60, false), std::make_pair(61, true)),
                         paramnames::Printed());

TEST_F(Ads, NoVideoIsOfferedWithinSixtySecondsOfTheLogin) {
    EXPECT_FALSE(videoAvailable());
    settle();
    ASSERT_EQ(ads->GetQueuedAdCount(AD_TYPE_REWARD_VIDEO), 1u);
    driver().manualClock()->advance(60);
    EXPECT_FALSE(videoAvailable());
    EXPECT_FALSE(ads->PlayAd(AD_TYPE_OFFERWALL, false));
    driver().manualClock()->advance(1);
    EXPECT_TRUE(videoAvailable());
}

TEST_F(Ads, WithoutFillEachFailedLoadAsksOnceMore) {
    javatest::setJavaProperty("lexavine.ads.fill", "false");
    EXPECT_FALSE(videoAvailable());
    settle();
    EXPECT_EQ(states(), (Strings{"RewardVideo|loading", "RewardVideo|failed"}));
    EXPECT_EQ(ads->GetQueuedAdCount(AD_TYPE_REWARD_VIDEO), 0u);
    EXPECT_FALSE(ads->PlayAd(AD_TYPE_REWARD_VIDEO, false));
    EXPECT_EQ(adCalls(), Strings{"AdsAdMobHandler.RequestRewardAds"});
    // The failure queued one new request, made when the queue runs.
    runQueue();
    settle();
    EXPECT_EQ(adCalls(), Strings{"AdsAdMobHandler.RequestRewardAds"});
    javatest::setJavaProperty("lexavine.ads.fill", "true");
    runQueue();
    settle();
    EXPECT_EQ(ads->GetQueuedAdCount(AD_TYPE_REWARD_VIDEO), 1u);
}

TEST_F(Ads, AFailedShowGrantsNothingAndLoadsAnother) {
    loadVideo();
    ASSERT_TRUE(videoAvailable());
    const int before = coins();
    AudioManager::getInstance()->PlayMainTheme();
    driver().audio().clearCalls();
    javatest::setJavaProperty("lexavine.ads.showFail", "true");
    ASSERT_TRUE(ads->PlayAd(AD_TYPE_REWARD_VIDEO, false));
    settle();
    javatest::setJavaProperty("lexavine.ads.showFail", "false");
    EXPECT_EQ(states(), Strings{"RewardVideo|failed"});
    EXPECT_TRUE(driver().audio().callsOf("stopBackgroundMusic").empty());
    runQueue();
    settle();
    EXPECT_EQ(coins(), before);
    EXPECT_EQ(ads->GetQueuedAdCount(AD_TYPE_REWARD_VIDEO), 1u);
    // The spent ad is gone on the Java side too: playing again before the new one came does nothing.
    EXPECT_EQ(adCalls(), (Strings{"AdsAdMobHandler.PlayRewardAd", "AdsAdMobHandler.RequestRewardAds"}));
}

TEST_F(Ads, TheInterstitialPlaysOnlyWhileAdsAreEnabled) {
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    settings->SetAdsEnabled(true);
    EXPECT_FALSE(ads->IsAdInterAvailable());
    settle();
    EXPECT_EQ(states(), (Strings{"Interstit|loading", "Interstit|loaded"}));
    ASSERT_TRUE(ads->IsAdInterAvailable());

    settings->SetAdsEnabled(false);
    EXPECT_FALSE(ads->IsAdInterAvailable());
    EXPECT_FALSE(ads->PlayAd(AD_TYPE_INTERSTITIAL, false));
    EXPECT_EQ(ads->GetQueuedAdCount(AD_TYPE_INTERSTITIAL), 1u);

    settings->SetAdsEnabled(true);
    AudioManager::getInstance()->PlayMainTheme();
    driver().audio().clearCalls();
    adCalls();
    ASSERT_TRUE(ads->PlayAd(AD_TYPE_INTERSTITIAL, false));
    settle();
    EXPECT_EQ(states(), (Strings{"Interstit|shown", "Interstit|closed"}));
    EXPECT_EQ(driver().audio().callsOf("stopBackgroundMusic").size(), 1u);
    EXPECT_EQ(driver().audio().callsOf("playBackgroundMusic").size(), 1u);
    // The close asks for the next one.
    runQueue();
    settle();
    EXPECT_EQ(adCalls(), (Strings{"AdsAdMobHandler.PlayInterstitial", "AdsAdMobHandler.RequestInterstitialAds"}));
    EXPECT_TRUE(ads->IsAdInterAvailable());
}

TEST_F(Ads, TheBannerIsShownWhenLoadedAndHidden) {
    BannerAdManager* banner = BannerAdManager::getInstance();
    ASSERT_NE(banner->GetCurrentProvider(), nullptr);
    EXPECT_FALSE(banner->IsAdAvailable());
    banner->ShowAd();
    EXPECT_TRUE(javatest::callsStartingWith("AdsAdMobHandler.showBanner").empty());

    gametest::EventCounter<EventBannerAdAvailable> available;
    AdsAdMobManager::RequestBannerAds();
    settle();
    EXPECT_EQ(available.count, 1);
    EXPECT_TRUE(banner->IsAdAvailable());
    adCalls();
    banner->ShowAd();
    banner->HideAd();
    EXPECT_EQ(adCalls(), (Strings{"AdsAdMobHandler.isAvailableBanner", "AdsAdMobHandler.showBanner",
                                  "AdsAdMobHandler.hideBanner"}));

    // Each login replaces the provider; the old one is freed with its map entry.
    for (int login = 0; login < 3; ++login) banner->Initialize();
    EXPECT_EQ(banner->GetProviderCount(), 1u);
    ASSERT_NE(banner->GetCurrentProvider(), nullptr);
    adCalls();
    banner->HideAd();
    EXPECT_EQ(adCalls(), Strings{"AdsAdMobHandler.hideBanner"});
}

TEST_F(Ads, ReportsOutsideTheTableAreIgnored) {
    ProcessingManager::destroyInstance();
    for (auto [type, state] : {std::make_pair("Interstitial", 1), std::make_pair("RewardVideo", 0),
                               std::make_pair("RewardVideo", 6), std::make_pair("Banner", 2), std::make_pair("", 1)})
        ads->OnAdChangeEvent(type, state);
    EXPECT_EQ(ads->GetQueuedAdCount(AD_TYPE_INTERSTITIAL), 0u);
    EXPECT_EQ(ads->GetQueuedAdCount(AD_TYPE_REWARD_VIDEO), 0u);
    EXPECT_EQ(queued(), 0);
}

// A report that arrives between the binding of the ad bridge and the first login still reaches the ad service.
class AdsDuringLoading : public gametest::ManagerTest {};

TEST_F(AdsDuringLoading, AVideoLoadedBeforeTheFirstLoginIsQueued) {
    javatest::setJavaProperty("lexavine.ads.fill", "true");
    ASSERT_TRUE(launch());
    auto* loading = static_cast<LoadingView*>(ViewManager::GetInstance()->GetView(VIEW_LOADING));
    ASSERT_NE(loading, nullptr);
    // Up to the frame whose step bound the bridge; the next frame's step logs the player in.
    for (int frame = 0; frame < 30 && loading->getStepCounter() < 8; ++frame) driver().step();
    ASSERT_EQ(loading->getStepCounter(), 8);
    AdsAdMobManager::RequestRewardAds();
    javatest::syncJava();
    // The report is handed over at the start of the next frame, before that frame's login.
    driver().step();
    ASSERT_EQ(LoadingManager::GetInstance()->GetLoadingState(), LOADING_STATE_IDLE);
    EXPECT_EQ(AdManager::getInstance()->GetQueuedAdCount(AD_TYPE_REWARD_VIDEO), 1u);
}

// The earn-coins popup, opened through the view registry, and its three buttons.
class EarnCoins : public Ads {
protected:
    EarnCoinsPopupView* open() {
        EXPECT_TRUE(ViewManager::GetInstance()->showPopupView(POPUP_EARN_COINS));
        driver().advance(0.3);
        return static_cast<EarnCoinsPopupView*>(ViewManager::GetInstance()->GetView(POPUP_EARN_COINS));
    }
    void tap(EarnCoinsPopupView* popup, int button) {
        ASSERT_TRUE(driver().tapNode(popup->getButtons().at(button)));
        driver().advance(0.3);
    }
};

TEST_F(EarnCoins, TheVideoButtonPlaysAReadyVideoAndTheCoinsFollow) {
    EarnCoinsPopupView* popup = open();
    ASSERT_NE(popup, nullptr);
    tap(popup, 0);  // none loaded yet: the toast, and one is asked for
    EXPECT_TRUE(toastShows("Reward video!", "Reward video are not available! please try later"));
    settle();
    driver().manualClock()->advance(61);
    const int before = coins();
    tap(popup, 0);
    settle();
    EXPECT_EQ(states(), (Strings{"RewardVideo|loading", "RewardVideo|loaded", "RewardVideo|shown",
                                 "RewardVideo|rewarded", "RewardVideo|closed"}));
    EXPECT_EQ(ViewManager::GetInstance()->GetCurrentPopup(), popup);
    runQueue();
    EXPECT_EQ(coins(), before + 100);
    // Within 60 s the video button shows its toast even with the next video queued.
    settle();
    ASSERT_EQ(ads->GetQueuedAdCount(AD_TYPE_REWARD_VIDEO), 2u);
    adCalls();
    tap(popup, 0);
    EXPECT_TRUE(adCalls().empty());
    EXPECT_TRUE(toastShows("Reward video!", "Reward video are not available! please try later"));
}

TEST_F(EarnCoins, OffersAndSurveysAreNeverReady) {
    EarnCoinsPopupView* popup = open();
    ASSERT_NE(popup, nullptr);
    tap(popup, 1);
    EXPECT_TRUE(toastShows("Offers!", "Offers are not available! please try later"));
    tap(popup, 2);
    EXPECT_TRUE(toastShows("Surveys!", "Surveys are not available! please try later"));
    EXPECT_EQ(ViewManager::GetInstance()->GetCurrentPopup(), popup);
    EXPECT_FALSE(GlobalSettingManager::getInstance()->GetIsAdPlayed());
}

// From the game screen's free-coins button to the credit, over the Java ad handler.
class FreeCoinsButton : public screentest::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        javatest::setJavaProperty("lexavine.ads.fill", "true");
        javatest::setJavaProperty("lexavine.ads.showFail", "false");
        javatest::callStatic<void>(kHandler, "clearStates", "()V");
    }
    void TearDown() override {
        settle();
        GameScreenTest::TearDown();
    }
    void settle() {
        for (int i = 0; i < 2; ++i) {
            javatest::syncJava();
            driver().step();
        }
    }
};

TEST_F(FreeCoinsButton, AWatchedVideoCreditsOneHundredCoinsOnce) {
    enterLevel(1, 2);
    setBalances(40, 0, 0, 0, 0);
    ASSERT_TRUE(tapButton(GameView::kTagEarnCoins));  // none loaded yet: one is asked for
    settle();
    ASSERT_EQ(AdManager::getInstance()->GetQueuedAdCount(AD_TYPE_REWARD_VIDEO), 1u);
    driver().manualClock()->set(driver().manualClock()->nowSeconds() + 61);
    ProcessingManager::destroyInstance();
    EconomyEvents events;
    ASSERT_TRUE(tapButton(GameView::kTagEarnCoins));
    settle();
    const std::string states = javatest::callStatic<std::string>(kHandler, "states", "()Ljava/lang/String;");
    EXPECT_NE(states.find("RewardVideo|shown\nRewardVideo|rewarded\nRewardVideo|closed"), std::string::npos)
        << states;
    ProcessingManager::getInstance()->ProcessCommands();
    ProcessingManager::getInstance()->ProcessCommands();
    EXPECT_EQ(balances().Coins, 140);
    EXPECT_EQ(events.seen, Strings{"Reward Video |100 Coins have been credited"});
}

}  // namespace
