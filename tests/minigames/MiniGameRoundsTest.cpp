// The rounds both mini-games share, played by tapping the shown options: hearts won per round, hearts lost per
// wrong answer, the encouragement words, the hand-over when the hearts run out, and the interstitial cadence.
#include <gtest/gtest.h>

#include "core/BaseView.h"
#include "core/CustomSlider.h"
#include "core/GlobalSettingManager.h"
#include "engine/scene/Label.h"
#include "minigames/FreeHeartManager.h"
#include "minigames/GuessBirdView.h"
#include "minigames/GuessWordView.h"
#include "services/AdManager.h"
#include "tests/minigames/MiniGameSupport.h"

namespace {

using minigametest::EconomyEvents;
using minigametest::kRoundReward;

class MiniGameRounds : public minigametest::MiniGameTest, public ::testing::WithParamInterface<_viewtypes> {};

TEST_P(MiniGameRounds, RoundsOfTwoFourAndEightWinOneTwoAndThreeHearts) {
    startWithHearts(1);
    MiniGameView* view = open(GetParam());
    EconomyEvents events;
    struct Round {
        int needed, reward;
    };
    int hearts = 1;
    for (Round round : {Round{2, 1}, Round{4, 2}, Round{8, 3}, Round{8, 3}}) {
        ASSERT_EQ(view->getNeeded(), round.needed);
        ASSERT_EQ(view->getReward(), round.reward);
        EXPECT_EQ(driver().textOf(view->getRewardLabel()), "+" + std::to_string(round.reward));
        for (int n = 0; n < round.needed; ++n) {
            answer(view, true);
            if (n + 1 < round.needed) {
                EXPECT_EQ(view->getProgressBar()->getPercent(), (n + 1) * 100 / round.needed);
            }
        }
        driver().advance(kRoundReward);
        hearts += round.reward;
        EXPECT_EQ(wheels(), hearts);
        ASSERT_FALSE(events.seen.empty());
        EXPECT_EQ(events.seen.back(), "Guess Word|" + std::to_string(round.reward) + " Hearts have been credited");
        EXPECT_EQ(driver().textOf(view->getHeartCountLabel()), std::to_string(hearts));
    }
    EXPECT_EQ(view->getRoundNumber(), 5);
    EXPECT_EQ(events.seen.size(), 4u);
}

TEST_P(MiniGameRounds, AWrongAnswerCostsAHeartAndStepsTheBarBack) {
    startWithHearts(3);
    MiniGameView* view = open(GetParam());
    EconomyEvents events;
    answer(view, true);
    ASSERT_EQ(view->getCorrectCount(), 1);
    ASSERT_EQ(view->getProgressBar()->getPercent(), 50);
    const std::string expectedAnswer = view->getAnswer();
    tapOption(view, false);
    // Just before the next question the right answer is written and the bar is back at 0.
    driver().advance(minigametest::kWrongAnswer - 0.5);
    EXPECT_EQ(view->getCorrectCount(), 0);
    EXPECT_EQ(view->getProgressBar()->getPercent(), 0);
    EXPECT_TRUE(view->getAnswerLabel()->isVisible());
    EXPECT_EQ(driver().textOf(view->getAnswerLabel()), "Word : " + expectedAnswer);
    EXPECT_EQ(wheels(), 2);
    EXPECT_EQ(events.seen, std::vector<std::string>{"Guess Word|Lost 1 heart"});
    EXPECT_EQ(driver().textOf(view->getHeartCountLabel()), "2");
    driver().advance(0.7);
    EXPECT_FALSE(view->getAnswerLabel()->isVisible());
    EXPECT_FALSE(view->getShownOptions().empty());
    // With no right answer in the round, a wrong one leaves the bar at 0.
    answer(view, false);
    EXPECT_EQ(view->getCorrectCount(), 0);
    EXPECT_EQ(wheels(), 1);
}

TEST_P(MiniGameRounds, EncouragementWordsFollowTheRightAnswers) {
    startWithHearts(3);
    MiniGameView* view = open(GetParam());
    auto shownAfter = [&](bool right) {
        tapOption(view, right);
        driver().advance(right ? 0.3 : 0.2 + 0.1 + 1.9);
        std::string shown = driver().textOf(view->getEncouragementLabel());
        driver().advance(right ? minigametest::kRightAnswer + kRoundReward : minigametest::kWrongAnswer);
        return shown;
    };
    EXPECT_EQ(shownAfter(true), "Well Done!");
    EXPECT_EQ(shownAfter(true), "Congratulation!");
    EXPECT_EQ(shownAfter(false), "Incorrect!");
    // The wrong answer moved the word back by one.
    EXPECT_EQ(shownAfter(true), "Congratulation!");
    EXPECT_EQ(shownAfter(true), "Marvelous!");
    EXPECT_EQ(shownAfter(true), "Splendid!");
    EXPECT_EQ(shownAfter(true), "Fabulous!");
    EXPECT_EQ(shownAfter(true), "Well Done!");
}

TEST_P(MiniGameRounds, ASecondTapDuringAnAnswerIsIgnored) {
    startWithHearts(3);
    MiniGameView* view = open(GetParam());
    tapOption(view, true);
    driver().advance(0.25);
    ASSERT_TRUE(view->isBusy());
    // The options are hidden now; a tap where the wrong option was changes nothing.
    view->menuCallbackOption1(nullptr);
    view->menuCallbackOption2(nullptr);
    EXPECT_EQ(view->getAnswers(), 1);
    EXPECT_EQ(view->getCorrectCount(), 1);
}

TEST_P(MiniGameRounds, LosingTheLastHeartStartsTheTimerAndOpensTheHeartsPopup) {
    startWithHearts(1);
    MiniGameView* view = open(GetParam());
    answer(view, false);
    EXPECT_EQ(wheels(), 0);
    const int64_t timer = FreeHeartManager::getInstance()->getCurrentHeartTimer();
    EXPECT_GE(timer, now() - 1);
    EXPECT_LE(timer, now());
    EXPECT_EQ(property(1, 4), std::to_string(FreeHeartManager::getInstance()->getCurrentHeartTimer()));
    BaseView* popup = ViewManager::GetInstance()->GetCurrentPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup, ViewManager::GetInstance()->GetView(POPUP_BUY_HEARTS));
    EXPECT_TRUE(popup->isVisible());
    // The main menu comes first when it is part of the game.
    if (ViewManager::GetInstance()->IsRegistered(VIEW_LAUNCH)) {
        EXPECT_EQ(ViewManager::GetInstance()->GetCurrentViewType(), VIEW_LAUNCH);
    }
}

TEST_P(MiniGameRounds, AHeartIsNeverTakenBelowZero) {
    startWithHearts(1);
    MiniGameView* view = open(GetParam());
    EconomyEvents events;
    tapOption(view, false);
    // Another game spent the last heart while this answer was blinking.
    driver().advance(1.0);
    setHearts(0);
    EventEconomyChanged spent(ECONOMY_CHANGED_HEARTS, "Guess Word", "Lost 1 heart");
    EventManager::FireEvent(spent);
    events.seen.clear();
    driver().advance(minigametest::kWrongAnswer);
    EXPECT_EQ(wheels(), 0);
    EXPECT_TRUE(events.seen.empty());
    EXPECT_EQ(ViewManager::GetInstance()->GetCurrentPopup(), ViewManager::GetInstance()->GetView(POPUP_BUY_HEARTS));
}

TEST_P(MiniGameRounds, LeavingDuringTheRewardFlightCreditsNothing) {
    startWithHearts(1);
    MiniGameView* view = open(GetParam());
    answer(view, true);
    tapOption(view, true);
    // The flight starts 1.5 s after the last right answer is taken and lasts 0.5 s.
    driver().advance(minigametest::kRightAnswer + 0.25);
    ASSERT_EQ(wheels(), 1);
    ASSERT_TRUE(ViewManager::GetInstance()->switchView(VIEW_FTUE_LAUNCH));
    driver().advance(3.0);
    EXPECT_EQ(wheels(), 1);
}

TEST_P(MiniGameRounds, EveryThirdAnswerPlaysAnInterstitialWhenOneIsReady) {
    startWithHearts(3);
    GlobalSettingManager::getInstance()->SetAdsEnabled(true);
    AdManager* ads = AdManager::getInstance();
    for (int n = 0; n < 3; ++n) ads->AddAdUnit(AD_UNIT_ADMOB, AD_TYPE_INTERSTITIAL);
    MiniGameView* view = open(GetParam());
    answer(view, true);
    answer(view, true);
    driver().advance(kRoundReward);
    EXPECT_EQ(ads->GetQueuedAdCount(AD_TYPE_INTERSTITIAL), 3u);
    tapOption(view, true);
    // The third answer: the ad starts when the next question would come, and the question follows 1.0 s later.
    driver().advance(minigametest::kRightAnswer + 0.1);
    EXPECT_EQ(ads->GetQueuedAdCount(AD_TYPE_INTERSTITIAL), 2u);
    EXPECT_TRUE(view->getShownOptions().empty());
    driver().advance(1.0);
    EXPECT_FALSE(view->getShownOptions().empty());
}

TEST_P(MiniGameRounds, OpeningAgainStartsAtRoundOne) {
    startWithHearts(3);
    MiniGameView* view = open(GetParam());
    answer(view, true);
    answer(view, true);
    driver().advance(kRoundReward);
    ASSERT_EQ(view->getRoundNumber(), 2);
    ASSERT_TRUE(ViewManager::GetInstance()->switchView(VIEW_FTUE_LAUNCH));
    view = open(GetParam());
    EXPECT_EQ(view->getRoundNumber(), 1);
    EXPECT_EQ(view->getNeeded(), 2);
    EXPECT_EQ(view->getCorrectCount(), 0);
    // The answers count runs on over openings.
    EXPECT_EQ(view->getAnswers(), 2);
}

INSTANTIATE_TEST_SUITE_P(BothGames, MiniGameRounds, ::testing::Values(VIEW_GUESS_WORD, VIEW_GUESS_BIRD),
                         [](const auto& info) { return info.param == VIEW_GUESS_WORD ? "GuessWord" : "GuessBird"; });

}  // namespace
