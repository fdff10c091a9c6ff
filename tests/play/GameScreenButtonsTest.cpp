// The game screen's other buttons and prompts: settings, word book, shuffle and free coins with their busy and
// playing tests, and the rating prompt on entering at a milestone.
#include <gtest/gtest.h>

#include <string>

#include "core/ToastMessageView.h"
#include "data/PropertyManager.h"
#include "engine/audio/RecordingAudio.h"
#include "rewards/RatingManager.h"
#include "services/AdManager.h"
#include "tests/core/ManagerTestSupport.h"
#include "tests/play/GameScreenSupport.h"

namespace {

class GameScreenButtons : public screentest::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        // A fatal failure inside a called function returns only from that function, so it has to
        // be checked here before going on.
        if (HasFatalFailure()) return;
        standInPopups({POPUP_SETTINGS, POPUP_RATING, POPUP_BOOK});
        if (HasFatalFailure()) return;
    }
    BaseView* popup() const { return ViewManager::GetInstance()->GetCurrentPopup(); }
    BaseView* view(_viewtypes type) const { return ViewManager::GetInstance()->GetView(type); }
    // Waits for the next toast and gives its title. A negative result from stepUntil counts as a
    // timeout and gives an empty title, which then fails the caller's comparison. The 330 steps
    // must outlast the 5 s between two toasts.
    std::string nextToastTitle() {
        auto* toast = static_cast<ToastMessageView*>(GlobalSettingManager::getInstance()->GetSpriteToastMessage());
        if (stepUntil([&] { return toast->isShowing(); }, 330) < 0) return "";
        return toast->getTitleText();
    }
};

TEST_F(GameScreenButtons, SettingsOpenUnlessABoosterRuns) {
    enterLevel(1, 2);
    // One rocket and no coins: the first tap uses the item and keeps the screen busy for the 1.3 s
    // flight, which the later advance of 1.5 s outlasts.
    setBalances(0, 0, 0, 0, 1);
    ASSERT_TRUE(tapButton(GameView::kTagRocketButton));
    ASSERT_TRUE(tapButton(GameView::kTagSettings));
    EXPECT_EQ(popup(), nullptr);
    driver().advance(1.5);
    ASSERT_TRUE(tapButton(GameView::kTagSettings));
    EXPECT_EQ(popup(), view(POPUP_SETTINGS));
}

TEST_F(GameScreenButtons, TheWordBookOpensWhilePlayingEvenWithItsPictureHidden) {
    enterLevel(1, 2);
    ASSERT_FALSE(game()->getBookButtonImage()->isVisible());
    ASSERT_TRUE(tapButton(GameView::kTagBook));
    EXPECT_EQ(popup(), view(POPUP_BOOK));
}

TEST_F(GameScreenButtons, ShuffleAsksTheCircleAndPlaysItsSound) {
    enterLevel(1, 2);
    gametest::EventCounter<EventShuffleBoardLetters> shuffles;
    // Entering the level plays sounds of its own, so the record is emptied just before the tap.
    driver().audio().clearCalls();
    ASSERT_TRUE(tapButton(GameView::kTagShuffle));
    EXPECT_EQ(shuffles.count, 1);
    int shuffleSounds = 0, clicks = 0;
    for (const engine::AudioCall& call : driver().audio().callsOf("playEffect")) {
        shuffleSounds += call.path.find("shuffle") != std::string::npos;
        clicks += call.path.find("click") != std::string::npos;
    }
    EXPECT_EQ(shuffleSounds, 1);
    EXPECT_EQ(clicks, 0);  // the shuffle button has no click of its own
}

TEST_F(GameScreenButtons, FreeCoinsPlayAReadyVideoOrSayThereIsNone) {
    enterLevel(1, 2);
    ASSERT_TRUE(tapButton(GameView::kTagEarnCoins));
    EXPECT_EQ(nextToastTitle(), "Reward video!");
    // The flag is still false after the refused tap, so finding it true below can only come from
    // the second one.
    EXPECT_FALSE(GlobalSettingManager::getInstance()->GetIsAdPlayed());
    // A ready video, more than a minute after the last one.
    AdManager* ads = AdManager::getInstance();
    ads->AddAdUnit(AD_UNIT_ADMOB, AD_TYPE_REWARD_VIDEO);
    driver().manualClock()->set(driver().manualClock()->nowSeconds() + 61);
    ASSERT_TRUE(tapButton(GameView::kTagEarnCoins));
    EXPECT_TRUE(GlobalSettingManager::getInstance()->GetIsAdPlayed());
    // The one unit added above has been taken from the queue by playing it.
    EXPECT_EQ(ads->GetQueuedAdCount(AD_TYPE_REWARD_VIDEO), 0u);
}

TEST_F(GameScreenButtons, OnlyTheBookAndTheBoostersStopWhenThePuzzleIsSolved) {
    enterLevel(1, 2);
    // Firing the completion event directly ends play without swiping every word.
    EventGameGridComplete complete;
    EventManager::FireEvent(complete);
    ASSERT_FALSE(game()->IsPlaying());
    gametest::EventCounter<EventShuffleBoardLetters> shuffles;
    // Every item and plenty of coins are at hand, so an unchanged balance shows a refusal and not
    // a lack of means.
    setBalances(1000, 1, 1, 1, 1);
    for (int tag :
         {GameView::kTagBook, GameView::kTagShuffle, GameView::kTagHint, GameView::kTagBomb, GameView::kTagEarnCoins})
        ASSERT_TRUE(tapButton(tag)) << tag;
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(shuffles.count, 0);
    EXPECT_EQ(balances().Hints, 1);
    EXPECT_EQ(balances().Bombs, 1);
    ASSERT_TRUE(tapButton(GameView::kTagSettings));  // settings have no playing test
    EXPECT_EQ(popup(), view(POPUP_SETTINGS));
}

TEST_F(GameScreenButtons, TheRatingPromptComesOneSecondAfterEnteringAtAMilestoneOnce) {
    std::string state = "0";
    // The stored state and the position at childlevel 20 are in place before the manager is
    // initialised and the level entered.
    ASSERT_TRUE(PropertyManager::getInstance()->SetProperty(1, 2, state));
    ASSERT_TRUE(LocalDBManager::getInstance()->setCurrentLevelSublevel(2, 4, 20));
    ASSERT_TRUE(RatingManager::GetInstance()->Initialize());
    enterLevel(4, 20);
    ASSERT_EQ(current(), VIEW_GAME);
    driver().advance(0.9);
    EXPECT_EQ(popup(), nullptr);
    driver().advance(0.2);
    EXPECT_EQ(popup(), view(POPUP_RATING));
    ASSERT_TRUE(PropertyManager::getInstance()->GetProperty(1, 2, state));
    // The childlevel of the prompt is appended to the stored state: "0" becomes "0,20,".
    EXPECT_EQ(state, "0,20,");
    // Shown again at the same childlevel: no second prompt.
    ViewManager::GetInstance()->closePopupView(POPUP_RATING);
    // Leaving for the map first makes the next enterLevel a real second entry; the 1.5 s that
    // follow outlast the one-second delay, so a missing prompt is meaningful.
    ViewManager::GetInstance()->switchView(VIEW_LEVEL);
    enterLevel(4, 20);
    driver().advance(1.5);
    EXPECT_EQ(popup(), nullptr);
}

}  // namespace
