// The result screen after a first solve, a replay and a daily puzzle: its values, the count-up, the rating
// words, the progress in the sublevel, the bonus coins, the reward box, the quest credit, the interstitial
// cadence and every way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ToastMessageView.h"
#include "core/CustomSlider.h"
#include "data/EventEconomyChanged.h"
#include "engine/audio/RecordingAudio.h"
#include "engine/scene/Label.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "tests/play/ResultTestSupport.h"

namespace {

using resulttest::EventLog;
using resulttest::kFixtureReward;

class ResultScreen : public resulttest::ResultTest {
protected:
    // Steps until the label shows another text; the seconds stepped, or -1 after `limit` seconds.
    double untilChanged(engine::Node* label, double limit) {
        // The text is remembered before any step and compared before each one, so the result is
        // the time of the frames really stepped, at 60 to the second.
        const std::string before = text(label);
        const double dt = 1.0 / 60;
        for (double t = 0; t <= limit; t += dt) {
            if (text(label) != before) return t;
            driver().step();
        }
        // A negative result lets a caller's EXPECT_NEAR fail plainly when the label stays
        // unchanged, instead of looping without end.
        return -1;
    }
    // The texts the label shows, each once, over the seconds.
    std::vector<std::string> textsOver(engine::Node* label, double seconds) {
        // Starting with the present text means a label that stays as it is gives exactly one
        // entry, which is what the replay tests compare with.
        std::vector<std::string> seen{text(label)};
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            driver().step();
            // Only the last entry is compared, so a text that returns after a different one is
            // listed again, and the order of changes is kept.
            if (text(label) != seen.back()) seen.push_back(text(label));
        }
        return seen;
    }
};

TEST_F(ResultScreen, AFirstSolveCountsUpAndShowsTheProgressTheRatingAndThenGoesOn) {
    placeAt(1, 1, 3);
    setPoints(100);
    // Snapshots from before the solve. They are asserted non-empty because comparing two empty
    // maps later would pass without proving that any quest was credited.
    auto quests12 = questProgress(QUEST_ACTION_POINTS), quests13 = questProgress(QUEST_ACTION_PUZZLES);
    ASSERT_FALSE(quests12.empty());
    ASSERT_FALSE(quests13.empty());
    EventLog<EventSublevelChanged> next;
    solve(3, 23, 3);

    GameLevelSubCompletedModel* model = result->getModel();
    int stars = 0;
    EXPECT_EQ(model->GetPointStarsWon(stars), 23);
    EXPECT_EQ(stars, 3);
    // The value is the solved childlevel 3, not the sublevel 1 it belongs to; the title takes the
    // same number.
    EXPECT_EQ(model->GetCurrSublevel(), 3);
    EXPECT_TRUE(model->GetSublevelAnimation());
    EXPECT_FALSE(model->GetLevelAnimation());
    EXPECT_EQ(current(), VIEW_LEVEL_SUBLEVEL_COMPLETED);
    EXPECT_TRUE(result->isVisible());
    EXPECT_EQ(text(result->getTitleLabel()), "LEVEL 3 COMPLETE");
    EXPECT_EQ(text(result->getRatingLabel()), "Marvelous!");
    // Childlevel 3 is the third of the four in sublevel 1, so two were done before it: 2 of 4
    // gives a bar at 50 percent. The puzzle just solved is added only by the later progress step.
    EXPECT_EQ(text(result->getProgressLabel()), "Progress  2/4");
    EXPECT_EQ(result->getProgressBar()->getPercent(), 50);
    EXPECT_TRUE(result->getProgressLabel()->isVisible());
    EXPECT_TRUE(result->getRewardIcon()->isVisible());  // sublevel 1 has a reward
    // Mode 1 goes with the way on to the next puzzle; the tests below see 0 when a reward box
    // opens and 2 after a daily first solve.
    EXPECT_EQ(result->getExitMode(), 1);
    EXPECT_EQ(text(result->getCoinLabel()), std::to_string(coins()));

    // The pop-in (1.8 s) and the panel's growth (0.2 s), then five steps 0.1 s apart ending on the total.
    EXPECT_EQ(text(result->getScoreLabel()), "100");
    // Growth ends at 2.0 s and the first written value follows one interval of 0.1 s later, hence
    // 2.1 s.
    double first = untilChanged(result->getScoreLabel(), 3.0);
    EXPECT_NEAR(first, 2.1, 0.05);
    std::vector<std::string> counted{text(result->getScoreLabel())};
    for (int step = 0; step < 4; ++step) {
        double gap = untilChanged(result->getScoreLabel(), 0.5);
        EXPECT_NEAR(gap, 0.1, 0.02);
        counted.push_back(text(result->getScoreLabel()));
    }
    // The step is the integer part of 23 / 5, which is 4. Four steps give 104 to 116, and the last
    // one jumps by the remaining 7 to the exact total of 123.
    EXPECT_EQ(counted, (std::vector<std::string>{"104", "108", "112", "116", "123"}));
    EXPECT_EQ(points(), 123);

    // The progress moves one step 4.2 s after the start.
    driver().advance(4.15 - 2.5);
    // The count-up used about 2.5 s: 2.1 s to the first value and four gaps of 0.1 s. The advance
    // above therefore stops at about 4.15 s, just before the progress step.
    EXPECT_EQ(text(result->getProgressLabel()), "Progress  2/4");
    driver().advance(0.1);
    EXPECT_EQ(text(result->getProgressLabel()), "Progress  3/4");
    EXPECT_EQ(result->getProgressBar()->getPercent(), 75);

    // Then the rating burst, and at 5.9 s the next childlevel at the stored position, with the quest credit.
    driver().advance(5.85 - 4.25);
    // Checked just before the exit as well, so an early change of puzzle or an early quest credit
    // would fail here and not pass unnoticed in the checks after it.
    EXPECT_EQ(next.size(), 0u);
    EXPECT_EQ(questProgress(QUEST_ACTION_POINTS), quests12);
    driver().advance(0.1);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next.events[0].sublevelId, 1);
    EXPECT_EQ(next.events[0].childlevelId, 4);
    EXPECT_EQ(questProgress(QUEST_ACTION_POINTS), plus(quests12, 23));
    // Point quests grow by the 23 points won, puzzle quests by one for the solve.
    EXPECT_EQ(questProgress(QUEST_ACTION_PUZZLES), plus(quests13, 1));
    EXPECT_EQ(readyInterstitialCount(), 0u);
    // The command queue commits the credited progress to the store.
    runQueue();
    // The progress checked so far may live in memory only; these rows are read from the store
    // after the queue has run.
    std::map<int, _QuestData> stored;
    ASSERT_TRUE(LocalDBManager::getInstance()->getAllQuests(stored));
    for (const auto& entry : plus(quests12, 23)) EXPECT_EQ(stored[entry.first].progress, entry.second) << entry.first;
    for (const auto& entry : plus(quests13, 1)) EXPECT_EQ(stored[entry.first].progress, entry.second) << entry.first;
}

// The first entry of shown is the text before counting starts, followed by the five values
// written.
struct CountUp {
    const char* name;
    int before, won;
    std::vector<std::string> shown;
};

void PrintTo(const CountUp& c, std::ostream* out) { *out << c.name; }

class ResultCountUp : public ResultScreen, public ::testing::WithParamInterface<CountUp> {};

TEST_P(ResultCountUp, ShowsFiveValuesAndEndsOnTheExactTotal) {
    placeAt(1, 1, 2);
    setPoints(GetParam().before);
    solve(2, GetParam().won, 2);
    // Sampling begins halfway between the start of the count at 2.0 s and its first value at 2.1
    // s. Samples taken every 0.1 s then fall between two writes, where a frame of rounding does
    // not matter.
    driver().advance(2.05);
    std::vector<std::string> shown{text(result->getScoreLabel())};
    for (int frame = 0; frame < 40; ++frame) {
        driver().step();
        shown.push_back(text(result->getScoreLabel()));
    }
    // One value per step: the label is written five times, 0.1 s apart.
    std::vector<std::string> distinctSteps{shown[0]};
    // Six frames are 0.1 s. Of the 41 samples, indexes 0, 6, up to 36 are taken, which makes
    // seven; the seventh comes after the last write and is cut off by the resize.
    for (std::size_t i = 6; i < shown.size(); i += 6) distinctSteps.push_back(shown[i]);
    distinctSteps.resize(6);
    EXPECT_EQ(distinctSteps, GetParam().shown);
    EXPECT_EQ(shown.back(), GetParam().shown.back());
}

// The rows differ in what the integer division by five leaves: 23 gives steps of 4 with a larger
// last one, 3 gives steps of 0 so that the label stays at 50 until it becomes 53, and 10 divides
// evenly into steps of 2.
INSTANTIATE_TEST_SUITE_P(
    Table, ResultCountUp,
    ::testing::Values(CountUp{"TwentyThreeOnAHundred", 100, 23, {"100", "104", "108", "112", "116", "123"}},
                      CountUp{"BelowFive", 50, 3, {"50", "50", "50", "50", "50", "53"}},
                      CountUp{"Ten", 0, 10, {"0", "2", "4", "6", "8", "10"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultScreen, RatingWordsRotateFromOneResultToTheNextAndTheBurstCyclesItsTextures) {
    // Seven words, with the first repeated at the end to prove that the list wraps.
    const std::vector<std::string> three{"Marvelous!", "Splendid!", "Fabulous!", "Fantastic!", "Spectacular!",
                                         "Brilliant!", "Terrific!", "Marvelous!"};
    placeAt(1, 1, 1);
    std::vector<std::string> shown;
    // Each solve moves the position on by one, so childlevels 1, 2 and 3 are all first solves and
    // each takes a rating word.
    for (int childlevel = 1; childlevel <= 3; ++childlevel) {
        solve(childlevel, 10, 3);
        shown.push_back(text(result->getRatingLabel()));
    }
    EXPECT_EQ(shown, std::vector<std::string>(three.begin(), three.begin() + 3));
    // The direct calls continue where the three screens stopped, at "Fantastic!", since both draw
    // on the same place in the list.
    for (std::size_t i = 3; i < three.size(); ++i) EXPECT_EQ(result->GetJobCompleteMessage(3), three[i]);
    // Each star count keeps its own place in its own list: the one-star list starts at its first
    // word although the three-star list has already gone round.
    EXPECT_EQ(result->GetJobCompleteMessage(1), "Good Job!");
    EXPECT_EQ(result->GetJobCompleteMessage(1), "Well Done!");
    EXPECT_EQ(result->GetJobCompleteMessage(2), "Awesome!");
    // A star value outside 1 to 3 moves no list on.
    EXPECT_EQ(result->GetJobCompleteMessage(0), "Good Job!");
    EXPECT_EQ(result->GetJobCompleteMessage(4), "Good Job!");
    // The third one-star word follows although "Good Job!" was returned twice for invalid values,
    // so those calls did not use up a word.
    EXPECT_EQ(result->GetJobCompleteMessage(1), "Congratulation!");
    EXPECT_EQ(result->GetJobCompleteMessage(2), "Great Going!");
    EXPECT_EQ(result->GetJobCompleteMessage(3), "Splendid!");

    // Each burst takes the next feather texture; the tenth uses the first again.
    const int start = result->getFeatherIndex();
    // Nine bursts on top of any starting index lead back to it only if the textures form a cycle
    // whose length divides nine.
    for (int burst = 0; burst < 9; ++burst) result->onCompleteParticleEffect(nullptr);
    EXPECT_EQ(result->getFeatherIndex(), start);
    EXPECT_TRUE(result->getPetalBurst()->isActive());
}

TEST_F(ResultScreen, AReplayShowsAlreadyDoneWithoutCountingAndContinuesAtTheStoredPosition) {
    placeAt(1, 2, 7);
    setPoints(300);
    // A first solve before shows the progress; the replay after it must not.
    solve(7, 12, 2);
    // The first result is cut off after half a second, long before its own exit at 5.9 s. Its
    // remaining steps must not run on behind the replay and credit quests or move to another
    // puzzle.
    driver().advance(0.5);
    auto quests12 = questProgress(QUEST_ACTION_POINTS), quests13 = questProgress(QUEST_ACTION_PUZZLES);
    const int coinsBefore = coins();
    EventLog<EventSublevelChanged> next;
    EventLog<EventEconomyChanged> economy;
    GlobalSettingManager::getInstance()->SetCurrGameBonusWords(2);
    solve(3, 0, 0, 2);
    EXPECT_TRUE(result->getModel()->GetSublevelAnimation());
    EXPECT_EQ(result->getModel()->GetCurrSublevel(), 3);
    EXPECT_EQ(text(result->getTitleLabel()), "LEVEL 3 COMPLETE");
    EXPECT_EQ(text(result->getRatingLabel()), "Already Done");
    EXPECT_FALSE(result->getProgressLabel()->isVisible());
    EXPECT_FALSE(result->getProgressBar()->isVisible());
    EXPECT_FALSE(result->getRewardIcon()->isVisible());
    // The total of 300 and 12 is shown at once: the points of the first solve were already
    // credited, although its count-up never began.
    EXPECT_EQ(text(result->getScoreLabel()), "312");
    EXPECT_EQ(textsOver(result->getScoreLabel(), 4.3), std::vector<std::string>{"312"});
    EXPECT_EQ(next.size(), 0u);
    driver().advance(0.15);  // 4.4 s: the way on
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next.events[0].sublevelId, 2);
    // The way on leads to 8, the position reached by solving 7; the replayed childlevel 3 does not
    // lead on to 4.
    EXPECT_EQ(next.events[0].childlevelId, 8);
    // The extra seconds pass the time at which the first result would have ended, so anything left
    // over from it would show in the checks below.
    driver().advance(3);
    EXPECT_EQ(coins(), coinsBefore);  // no bonus coins, no reward
    EXPECT_EQ(economy.size(), 0u);
    EXPECT_EQ(questProgress(QUEST_ACTION_POINTS), quests12);
    EXPECT_EQ(questProgress(QUEST_ACTION_PUZZLES), quests13);
}

TEST_F(ResultScreen, ADailyFirstSolveCountsUpCreditsBonusCoinsAndPointsAndOpensTheBadges) {
    placeAt(1, 1, 2);
    setPoints(40);
    auto quests12 = questProgress(QUEST_ACTION_POINTS), quests13 = questProgress(QUEST_ACTION_PUZZLES);
    const int coinsBefore = coins();
    EventLog<EventSublevelChanged> next;
    solveDaily(false, 30, 2, 1);
    EXPECT_FALSE(result->getModel()->GetDailyPuzzleAlreadyPlayedAnimation());
    EXPECT_EQ(text(result->getTitleLabel()), "DAILY PUZZLE COMPLETE");
    EXPECT_EQ(text(result->getRatingLabel()), "Complete");
    EXPECT_FALSE(result->getProgressLabel()->isVisible());
    EXPECT_EQ(result->getExitMode(), 2);
    EXPECT_EQ(text(result->getScoreLabel()), "40");
    // The function takes its sublevel by reference, so it needs an object and not a literal; the
    // temporary one lives until the end of the full expression. A daily puzzle has to show the
    // background held by the settings manager.
    EXPECT_EQ(result->getModel()->getCurrentSublevelBGImage(*std::make_unique<int>(1)),
              GlobalSettingManager::getInstance()->GetBackgroundImageForView());
    // The last count-up value is written at 2.5 s, so at 2.6 s the label shows 40 + 30 = 70.
    driver().advance(2.6);
    EXPECT_EQ(text(result->getScoreLabel()), "70");
    // One bonus word: the exit comes 1.8 + 0.2 + 2 + 1 + 0.2 + 0.5 + 1.2 = 6.9 s after the start.
    driver().advance(6.85 - 2.6);
    EXPECT_EQ(current(), VIEW_LEVEL_SUBLEVEL_COMPLETED);
    EXPECT_EQ(coins(), coinsBefore + 1);
    driver().advance(0.1);
    EXPECT_EQ(current(), VIEW_BADGE);
    // The daily route ends on the badge view, so no puzzle may be started alongside it.
    EXPECT_EQ(next.size(), 0u);
    EXPECT_EQ(questProgress(QUEST_ACTION_POINTS), plus(quests12, 30));
    // A daily solve credits only the point quests; the quests that count puzzles keep their
    // progress.
    EXPECT_EQ(questProgress(QUEST_ACTION_PUZZLES), quests13);
}

TEST_F(ResultScreen, ADailyReplayKeepsThePreviousScoreAndEndsInLevelPlay) {
    placeAt(1, 2, 6);
    setPoints(80);
    solveDaily(false, 25, 3);
    // Only the start of the first daily result runs, so its quest credit at the exit is still
    // outstanding and must not arrive during the replay.
    driver().advance(0.2);
    auto quests12 = questProgress(QUEST_ACTION_POINTS);
    EventLog<EventSublevelChanged> next;
    solveDaily(true, 0, 0);
    int stars = 0;
    // The replay passes 0 points and 0 stars, yet the model still gives the 25 and 3 of the daily
    // solve before it.
    EXPECT_EQ(result->getModel()->GetPointStarsWon(stars), 25);
    EXPECT_EQ(stars, 3);
    EXPECT_TRUE(result->getModel()->GetDailyPuzzleAlreadyPlayedAnimation());
    EXPECT_EQ(text(result->getRatingLabel()), "Already Done");
    EXPECT_EQ(text(result->getScoreLabel()), "105");
    // 1.8 + 0.2 + 0.5 + 0.2 + 1.2 = 3.9 s, then level play at the stored position.
    EXPECT_EQ(textsOver(result->getScoreLabel(), 3.85), std::vector<std::string>{"105"});
    EXPECT_EQ(next.size(), 0u);
    driver().advance(0.1);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next.events[0].sublevelId, 2);
    // Still childlevel 6, because neither daily solve moves the stored position.
    EXPECT_EQ(next.events[0].childlevelId, 6);
    driver().advance(1);
    EXPECT_EQ(questProgress(QUEST_ACTION_POINTS), quests12);
}

TEST_F(ResultScreen, BonusCoinsLeaveOneASecondAndTheBalanceRisesOnceAsTheLastLeaves) {
    placeAt(1, 1, 2);
    const int before = coins();
    solve(2, 10, 2, 3);
    EXPECT_EQ(result->getBonusWordCount(), 3);
    EXPECT_EQ(result->getCoinsAtLoad(), before);
    // Flying coins are recognised by their picture: visible sprites among the screen's children
    // that share the sprite frame of the reward picture, leaving out that picture and the child
    // with tag 6. The dynamic_cast comes before the static_cast so that labels and other nodes are
    // skipped.
    auto flying = [&] {
        int count = 0;
        for (engine::Node* child : result->getChildren())
            if (child->isVisible() && child != result->getRewardPicture() && child->getTag() != 6 &&
                dynamic_cast<engine::Sprite*>(child) &&
                static_cast<engine::Sprite*>(child)->getSpriteFrame() ==
                    result->getRewardPicture()->getSpriteFrame())
                ++count;
        return count;
    };
    // The count-up starts at 2.0 s; the coins leave at 3.0, 4.0 and 5.0 s and land a second later.
    driver().advance(2.95);
    EXPECT_EQ(flying(), 0);
    driver().advance(0.1);
    EXPECT_EQ(flying(), 1);
    EXPECT_EQ(coins(), before);
    driver().advance(1.0);  // 4.05 s: the first landed, the second left
    // The label runs ahead of the balance: it rises as each coin lands, while the economy still
    // holds the old amount until the last coin leaves.
    EXPECT_EQ(text(result->getCoinLabel()), std::to_string(before + 1));
    EXPECT_EQ(coins(), before);
    driver().advance(0.9);  // 4.95 s
    EXPECT_EQ(coins(), before);
    driver().advance(0.1);  // 5.05 s: the third left, and the balance took all three
    EXPECT_EQ(coins(), before + 3);
    // The third coin is still in the air, so the label is one behind the balance here and catches
    // up when it lands.
    EXPECT_EQ(text(result->getCoinLabel()), std::to_string(before + 2));
    driver().advance(1.0);
    EXPECT_EQ(text(result->getCoinLabel()), std::to_string(before + 3));
    driver().advance(0.5);
    EXPECT_EQ(flying(), 0);  // faded and removed
    EXPECT_EQ(coins(), before + 3);
}

TEST_F(ResultScreen, WithoutBonusWordsNoCoinFliesAndNoneIsCredited) {
    placeAt(1, 1, 2);
    const int before = coins();
    // Counted before the solve. An equal count at 3.5 s shows that no coin sprite was added, since
    // the first would have left at 3.0 s.
    const std::size_t children = result->getChildrenCount();
    solve(2, 10, 2, 0);
    driver().advance(3.5);
    EXPECT_EQ(result->getChildrenCount(), children);
    driver().advance(3);
    EXPECT_EQ(coins(), before);
    EXPECT_EQ(text(result->getCoinLabel()), std::to_string(before));
}

TEST_F(ResultScreen, AFinishedSublevelWithRewardCoinsOpensTheBoxGrantsAndShowsTheSublevelPage) {
    // Sublevel 3 holds childlevels 9 to 16, so this solve finishes it, and sublevel 3 has reward
    // coins.
    placeAt(2, 3, 16);
    readyInterstitials(1);  // childlevel 16 meets the cadence, but the box route has no ad
    const int before = coins();
    EventLog<EventSublevelChanged> next;
    EventLog<EventOpenSublevelPlace> place;
    EventLog<EventLevelChanged> page;
    EventLog<EventEconomyChanged> economy;
    auto quests13 = questProgress(QUEST_ACTION_PUZZLES);
    solve(16, 14, 2);
    // Seven of the eight childlevels were done before this one: 16 is the eighth counted from 9.
    EXPECT_EQ(text(result->getProgressLabel()), "Progress  7/8");
    EXPECT_EQ(result->getExitMode(), 0);
    EXPECT_EQ(result->getRewardCoins(), kFixtureReward);
    int completed = 0;
    ASSERT_TRUE(LocalDBManager::getInstance()->getSublevelCompletedStatus(3, completed));
    EXPECT_EQ(completed, 1);

    // 5.9 s: the progress is hidden and the box moves to the middle and opens.
    driver().advance(5.95);
    EXPECT_FALSE(result->getProgressLabel()->isVisible());
    EXPECT_FALSE(result->getProgressBar()->isVisible());
    EXPECT_FALSE(result->getRewardIcon()->isVisible());
    EXPECT_TRUE(result->getBoxBottom()->isVisible());
    EXPECT_TRUE(result->getBoxLid()->isVisible());
    // The quest credit comes as the box starts to move, without waiting for the grant at its end.
    EXPECT_EQ(questProgress(QUEST_ACTION_PUZZLES), plus(quests13, 1));
    driver().advance(1.6);  // the reward has come forward with its amount
    EXPECT_FALSE(result->getBoxBottom()->isVisible());
    EXPECT_TRUE(result->getRewardPicture()->isVisible());
    EXPECT_TRUE(result->getRewardAmountLabel()->isVisible());
    EXPECT_EQ(text(result->getRewardAmountLabel()), "+20");
    EXPECT_FLOAT_EQ(result->getRewardPicture()->getScale(), 2.0f);
    driver().advance(1.1);  // three coins drop into the counter
    int dropped = 0;
    for (engine::Node* child : result->getChildren()) dropped += child->getTag() == GameLevelSubCompletedView::kDroppedRewardTag;
    // The number of coin sprites is only a picture of the reward: three drop for an amount of 20.
    EXPECT_EQ(dropped, 3);
    EXPECT_FALSE(result->getRewardPicture()->isVisible());
    // The balance must stay as it was while the coins are still dropping; the grant follows after
    // them.
    EXPECT_EQ(coins(), before);
    EXPECT_EQ(current(), VIEW_LEVEL_SUBLEVEL_COMPLETED);

    // About 3.5 s after the box's first move: the grant, the notice, and the sublevel page.
    driver().advance(1.2);
    EXPECT_EQ(coins(), before + kFixtureReward);
    // A single notice for the whole amount, not one for each dropped sprite.
    ASSERT_EQ(economy.size(), 1u);
    EXPECT_EQ(economy.events[0].reason, ECONOMY_CHANGED_REWARD);
    EXPECT_EQ(economy.events[0].title, "Game Level Complete Reward");
    EXPECT_EQ(economy.events[0].message, "20 Coins have been credited");
    EXPECT_EQ(place.size(), 1u);
    ASSERT_EQ(page.size(), 1u);
    // The page opens at the finished sublevel 3, although the stored position has already moved on
    // to sublevel 4.
    EXPECT_EQ(page.events[0].sublevelId, 3);
    EXPECT_EQ(current(), VIEW_SUBLEVEL);
    EXPECT_EQ(next.size(), 0u);
    EXPECT_EQ(readyInterstitialCount(), 1u);
    // The screen is kept and used again, so the dropped sprites have to be gone and the box and
    // picture back in their first state before the next result.
    dropped = 0;
    for (engine::Node* child : result->getChildren()) dropped += child->getTag() == GameLevelSubCompletedView::kDroppedRewardTag;
    EXPECT_EQ(dropped, 0);
    EXPECT_FALSE(result->getBoxBottom()->isVisible());
    EXPECT_FLOAT_EQ(result->getRewardPicture()->getScale(), 1.0f);

    // The toast carries the same notice under "Level Complete".
    auto* toast = static_cast<ToastMessageView*>(GlobalSettingManager::getInstance()->GetSpriteToastMessage());
    std::vector<std::string> texts;
    // The toast may appear some time later, so up to six seconds are stepped until it shows any
    // text; the loop ends at the first frame that does.
    for (int frame = 0; frame < 6 * 60 && texts.empty(); ++frame) {
        driver().step();
        if (toast->isVisible())
            for (engine::Node* child : toast->getChildren().at(0)->getChildren())
                if (!text(child).empty()) texts.push_back(text(child));
    }
    // Sorted because the order of the toast's children is of no concern here; digits sort before
    // letters.
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"20 Coins have been credited", "Level Complete"}));
}

TEST_F(ResultScreen, TheBoxOfTheNextFinishedSublevelOpensAgain) {
    placeAt(1, 1, 4);
    solve(4, 10, 1);
    driver().advance(10);
    ASSERT_EQ(current(), VIEW_SUBLEVEL);
    // Taken after the first reward was granted, so the difference at the end is the second box's
    // reward alone.
    const int before = coins();
    placeAt(2, 4, 20);
    solve(20, 10, 1);
    driver().advance(10);
    EXPECT_EQ(coins(), before + kFixtureReward);
    EXPECT_EQ(current(), VIEW_SUBLEVEL);
}

TEST_F(ResultScreen, TheSoundsOfAFirstSolveWithABonusWordAndTheRewardBoxInTheirOrder) {
    placeAt(1, 1, 4);
    driver().audio().clearCalls();
    solve(4, 23, 3, 1);
    driver().advance(11);
    ASSERT_EQ(current(), VIEW_SUBLEVEL);
    std::vector<std::string> played;
    // Only the file name after the last slash is kept, which makes the comparison independent of
    // the sound folder. Without a slash, find_last_of gives npos, and adding 1 wraps it to 0, so
    // the whole path remains.
    for (const engine::AudioCall& call : driver().audio().callsOf("playEffect"))
        played.push_back(call.path.substr(call.path.find_last_of('/') + 1));
    // Six pops belong to the pop-in and five ticks to the five count-up values, one for each write
    // of the score label.
    const std::vector<std::string> pop(6, "UIPopup2.mp3"), count(5, "incrementcounter.mp3");
    std::vector<std::string> expected = pop;
    expected.insert(expected.end(), count.begin(), count.end());
    for (const char* file : {"singlecoinselect2_3.mp3", "singlecoindrop.mp3", "levelprogressbar.mp3",
                             "leveloverfirework1.mp3", "dailyrewardwon3.mp3", "coindrop.mp3"})
        expected.push_back(file);
    EXPECT_EQ(played, expected);
}

TEST_F(ResultScreen, TheBackKeyLeavesTheResultScreenAloneAndItsWayOnStands) {
    placeAt(1, 1, 2);
    EventLog<EventSublevelChanged> next;
    solve(2, 10, 2);
    driver().advance(1.0);
    driver().back();
    // One more frame lets the key press be handled before the view is checked.
    driver().step();
    EXPECT_EQ(current(), VIEW_LEVEL_SUBLEVEL_COMPLETED);
    EXPECT_TRUE(result->isVisible());
    // This reaches about 6.0 s, just past the normal exit at 5.9 s, so the key has neither
    // cancelled nor delayed the way on.
    driver().advance(5.0);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next.events[0].childlevelId, 3);
}

struct Reward {
    const char* name;
    int coins;
    int dropped;  // coin sprites flying into the counter
};

void PrintTo(const Reward& r, std::ostream* out) { *out << r.name; }

class ResultReward : public ResultScreen, public ::testing::WithParamInterface<Reward> {};

// Sublevel 1 ends at childlevel 4, below the cadence's first interstitial.
TEST_P(ResultReward, TheBoxDropsUpToThreeCoinsAndGrantsTheWholeReward) {
    const Reward& c = GetParam();
    // The reward is changed before the solve, so that the screen loads the new amount when it
    // opens.
    setRewardCoins(1, c.coins);
    placeAt(1, 1, 4);
    const int before = coins();
    EventLog<EventEconomyChanged> economy;
    EventLog<EventLevelChanged> page;
    solve(4, 10, 1);
    // An amount of zero or below shows no reward icon, just as for a sublevel without a reward.
    EXPECT_EQ(result->getRewardIcon()->isVisible(), c.coins >= 1);
    driver().advance(8.6);  // the box opened at 5.9 s, the coins left at 8.4 s
    int dropped = 0;
    for (engine::Node* child : result->getChildren())
        dropped += child->getTag() == GameLevelSubCompletedView::kDroppedRewardTag;
    // One sprite for each coin up to three: 1 gives 1, 2 gives 2, 50 gives 3, and 0 or -5 gives
    // none.
    EXPECT_EQ(dropped, c.dropped);
    driver().advance(2.0);
    EXPECT_EQ(current(), VIEW_SUBLEVEL);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page.events[0].sublevelId, 1);
    if (c.coins > 0) {
        // The balance grows by the full amount, so 50 coins are granted although only three were
        // seen dropping.
        EXPECT_EQ(coins(), before + c.coins);
        ASSERT_EQ(economy.size(), 1u);
        EXPECT_EQ(economy.events[0].message, std::to_string(c.coins) + " Coins have been credited");
    } else {
        // No box to open: nothing is granted, and the screen still leaves.
        EXPECT_FALSE(result->getBoxBottom()->isVisible());
        EXPECT_EQ(coins(), before);
        EXPECT_EQ(economy.size(), 0u);
    }
}

// The rows lie on both sides of the two limits, the three-sprite maximum and the amount of one
// from which a box opens.
INSTANTIATE_TEST_SUITE_P(Table, ResultReward,
                         ::testing::Values(Reward{"Two", 2, 2}, Reward{"Fifty", 50, 3}, Reward{"One", 1, 1},
                                           Reward{"None", 0, 0}, Reward{"Negative", -5, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultScreen, AChildlevelOutsideTheTreeShowsAnEmptyBarAndGoesOn) {
    // The position beyond the content's last childlevel: its sublevel cannot be read, so nothing divides.
    placeAt(4, 7, 29);
    EventLog<EventSublevelChanged> next;
    solve(29, 10, 2);
    // The unreadable sublevel counts as having 0 childlevels, so the bar stays at 0 percent
    // instead of taking a share of nothing.
    EXPECT_EQ(text(result->getProgressLabel()), "Progress  28/0");
    EXPECT_EQ(result->getProgressBar()->getPercent(), 0);
    EXPECT_FALSE(result->getRewardIcon()->isVisible());
    EXPECT_EQ(result->getExitMode(), 1);
    driver().advance(4.3);
    // The time of the progress step at 4.2 s has passed: an ordinary result would now have moved
    // up by one, but this one stays as it is.
    EXPECT_EQ(text(result->getProgressLabel()), "Progress  28/0");
    EXPECT_EQ(result->getProgressBar()->getPercent(), 0);
    driver().advance(1.7);
    ASSERT_EQ(next.size(), 1u);
    // The position still moves on to 30, so missing rows do not hold the player on the result
    // screen.
    EXPECT_EQ(next.events[0].childlevelId, 30);
}

// Both flags are needed: adReady says whether an ad is waiting, adPlays whether the cadence is
// expected to use it. A row with an ad ready and none played shows that the cadence holds it back.
struct Exit {
    const char* name;
    int level, sublevel, childlevel;  // the puzzle solved is the current childlevel
    bool adReady;
    bool adPlays;
    char route;  // 'n' next puzzle, 'p' sublevel page
};

void PrintTo(const Exit& e, std::ostream* out) { *out << e.name; }

class ResultExit : public ResultScreen, public ::testing::WithParamInterface<Exit> {};

TEST_P(ResultExit, TheInterstitialCadenceAndTheRoute) {
    const Exit& c = GetParam();
    placeAt(c.level, c.sublevel, c.childlevel);
    if (c.adReady) readyInterstitials(1);
    EventLog<EventSublevelChanged> next;
    EventLog<EventLevelChanged> page;
    solve(c.childlevel, 10, 2);
    driver().advance(5.95);  // the exit step of a result without bonus words
    // The waiting ad stays only when the cadence passes it over; with none ready or with one
    // played the count is 0.
    EXPECT_EQ(readyInterstitialCount(), c.adReady && !c.adPlays ? 1u : 0u);
    EXPECT_EQ(GlobalSettingManager::getInstance()->GetIsAdPlayed(), c.adPlays);
    if (c.adPlays) {
        // The screen does not wait for the ad's end: the next puzzle comes 1 s later.
        EXPECT_EQ(next.size(), 0u);
        // The two advances bracket the delay: the exit at 5.9 s plus 1 s is 6.9 s, checked at 6.85
        // s and again at 7.0 s.
        driver().advance(0.9);
        EXPECT_EQ(next.size(), 0u);
        driver().advance(0.15);
    }
    int level = 0, sublevel = 0, childlevel = 0;
    // Read after the solve, so these are the values the next puzzle has to start with.
    storedPosition(level, sublevel, childlevel);
    if (c.route == 'n') {
        ASSERT_EQ(next.size(), 1u);
        EXPECT_EQ(next.events[0].sublevelId, sublevel);
        EXPECT_EQ(next.events[0].childlevelId, childlevel);
        EXPECT_EQ(page.size(), 0u);
    } else {
        EXPECT_EQ(next.size(), 0u);
        ASSERT_EQ(page.size(), 1u);
        // The page is opened for the sublevel just solved, not for the one the position has moved
        // on to.
        EXPECT_EQ(page.events[0].sublevelId, c.sublevel);
        EXPECT_EQ(current(), VIEW_SUBLEVEL);
    }
}

// Up to sublevel 4 the rows play an ad at the even childlevels 6, 8 and 18 and none at 5, 7 and
// 19; in sublevel 5 the odd 21 and 23 play one too. At the end of an unrewarded sublevel a played
// ad replaces the sublevel page by the next puzzle.
INSTANTIATE_TEST_SUITE_P(
    Table, ResultExit,
    ::testing::Values(Exit{"Childlevel5NeverHasAnAd", 1, 2, 5, true, false, 'n'},
                      Exit{"Childlevel6WithAnAd", 1, 2, 6, true, true, 'n'},
                      Exit{"Childlevel6WithoutAnAd", 1, 2, 6, false, false, 'n'},
                      Exit{"Childlevel7IsOdd", 1, 2, 7, true, false, 'n'},
                      Exit{"Childlevel19IsOdd", 2, 4, 19, true, false, 'n'},
                      Exit{"Childlevel18WithAnAd", 2, 4, 18, true, true, 'n'},
                      Exit{"Childlevel21WithAnAd", 3, 5, 21, true, true, 'n'},
                      Exit{"Childlevel23WithAnAd", 3, 5, 23, true, true, 'n'},
                      // Sublevels 2 and 6 have no reward coins.
                      Exit{"UnrewardedSublevelEndWithAnAdGoesStraightOn", 1, 2, 8, true, true, 'n'},
                      Exit{"UnrewardedSublevelEndWithoutAnAdShowsThePage", 1, 2, 8, false, false, 'p'},
                      Exit{"LastSublevelWithoutAnAdShowsThePage", 3, 6, 28, false, false, 'p'}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultScreen, WithAdsDisabledNoInterstitialPlays) {
    // Childlevel 22 lies between 21 and 23, which both play a waiting ad in the table above, so
    // here only the disabled setting holds it back.
    placeAt(3, 5, 22);
    readyInterstitials(1);
    GlobalSettingManager::getInstance()->SetAdsEnabled(false);
    EventLog<EventSublevelChanged> next;
    solve(22, 10, 2);
    driver().advance(5.95);
    EXPECT_EQ(readyInterstitialCount(), 1u);
    EXPECT_FALSE(GlobalSettingManager::getInstance()->GetIsAdPlayed());
    // Without an ad there is no extra second to wait, and the next puzzle has already been
    // started.
    EXPECT_EQ(next.size(), 1u);
}

TEST_F(ResultScreen, EveryReplayShowsAnInterstitialWhenOneIsReady) {
    placeAt(3, 5, 22);
    // Childlevels 1 and 3 lie below 6, the first in the table to play an ad, so the cadence of
    // first solves does not limit replays. Each pass needs a new ad because the one before used it
    // up.
    for (int replayed : {1, 3}) {
        readyInterstitials(1);
        EventLog<EventSublevelChanged> next;
        solve(replayed, 0, 0);
        // Just past a replay's exit at 4.4 s: the ad has been taken, and the next puzzle is still
        // held back for the second that follows.
        driver().advance(4.45);
        EXPECT_EQ(readyInterstitialCount(), 0u) << replayed;
        EXPECT_EQ(next.size(), 0u);
        driver().advance(1.0);
        ASSERT_EQ(next.size(), 1u);
        // Both passes continue at 22, since a replay leaves the stored position alone.
        EXPECT_EQ(next.events[0].childlevelId, 22);
    }
}

struct EndOfContent {
    int sublevel;
    bool levelMap;
};

void PrintTo(const EndOfContent& e, std::ostream* out) { *out << "sublevel " << e.sublevel; }

class ResultEndOfContent : public ResultScreen, public ::testing::WithParamInterface<EndOfContent> {};

TEST_P(ResultEndOfContent, TheWayOnOpensTheLevelMapOnlyAtTheLastPlace) {
    ASSERT_TRUE(LocalDBManager::getInstance()->setCurrentLevelSublevel(65, GetParam().sublevel, 3000));
    EventLog<EventSublevelChanged> next;
    // The controller is called directly, so the choice of route is tested without a result screen
    // running through its timed steps.
    result->getController()->MoveToNextGameLevel();
    if (GetParam().levelMap) {
        EXPECT_EQ(next.size(), 0u);
        EXPECT_EQ(current(), VIEW_LEVEL);
    } else {
        ASSERT_EQ(next.size(), 1u);
        EXPECT_EQ(next.events[0].sublevelId, GetParam().sublevel);
        EXPECT_EQ(next.events[0].childlevelId, 3000);
        EXPECT_NE(current(), VIEW_LEVEL);
    }
    int level = 0, sublevel = 0, childlevel = 0;
    LevelManager::getInstance()->GetCurrentLevelData(level, sublevel, childlevel);
    EXPECT_EQ(LevelManager::getInstance()->GetCurrentSublevel(), GetParam().sublevel);
}

// The rows share level 65 and childlevel 3000, so the sublevel alone decides: 316 opens the level
// map, 315 starts the stored puzzle.
INSTANTIATE_TEST_SUITE_P(Table, ResultEndOfContent,
                         ::testing::Values(EndOfContent{316, true}, EndOfContent{315, false}),
                         [](const auto& info) { return "Sublevel" + std::to_string(info.param.sublevel); });

TEST_F(ResultScreen, TheLastPuzzleOfTheContentLeadsToTheLevelMap) {
    // A store whose content ends at level 65, sublevel 316: the replay's way on finds the end.
    ASSERT_TRUE(LocalDBManager::getInstance()->setCurrentLevelSublevel(65, 316, 3001));
    // The level manager has to take over the new position first; with 3001 as the current
    // childlevel, solving 3 is then a replay.
    LevelManager::getInstance()->Initialize();
    EventLog<EventSublevelChanged> next;
    solve(3, 0, 0);
    // A replay without a ready ad leaves at 4.4 s, so the map is already open at 4.5 s.
    driver().advance(4.5);
    EXPECT_EQ(next.size(), 0u);
    EXPECT_EQ(current(), VIEW_LEVEL);
}

TEST_F(ResultScreen, TheBackgroundIsThePictureOfTheCompletedChildlevelsSublevel) {
    placeAt(2, 3, 12);
    solve(12, 5, 1);
    // Set to a wrong value on purpose: the call has to overwrite it with 3, the sublevel of
    // childlevel 12, and not pick the picture from the number passed in.
    int sublevel = 1;
    EXPECT_EQ(result->getModel()->getCurrentSublevelBGImage(sublevel), "BG3.jpg");
    EXPECT_EQ(sublevel, 3);
    // The start values tell a written output from an untouched one: the name must no longer be
    // empty, and the image no longer "kept".
    std::string name, image = "kept";
    result->getModel()->getLevelNameImageData(name, image);
    EXPECT_FALSE(name.empty());
    EXPECT_NE(image, "kept");
}

}  // namespace
