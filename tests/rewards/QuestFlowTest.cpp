// Quests fed by play, the claim with its renewal, the daily reset across midnight, and the claim through the
// quests page and the claim popup, on a controllable clock.
#include <gtest/gtest.h>

#include "core/GlobalSettingManager.h"
#include "core/ToastMessageView.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "rewards/ClaimRewardPopupView.h"
#include "rewards/QuestManager.h"
#include "rewards/QuestView.h"
#include "tests/core/ManagerTestSupport.h"
#include "tests/minigames/MiniGameSupport.h"

namespace {

using gametest::kDay;
using gametest::kNoon;

// Play reaches the quests through IncrementTarget, which changes the progress in memory at once,
// while runQueue carries it to the database; the tests therefore compare GetAllQuests with stored.
// A claim credits the rewards, announces them and renews the quest with a new target and the next
// iteration. It is tested both by a direct call and by way of the quests page and its popup, which
// claimQuestFive opens. Restarting the session at another time exercises the daily reset.
class QuestFlow : public gametest::ManagerTest {
protected:
    // Reads the database afresh and returns a copy, so stored()[id] indexes a temporary map; an id
    // without a row gives a default quest and no error.
    std::map<int, _QuestData> stored() {
        std::map<int, _QuestData> quests;
        EXPECT_TRUE(LocalDBManager::getInstance()->getAllQuests(quests));
        return quests;
    }
    _UserDetails balances() {
        _UserDetails details;
        EXPECT_TRUE(LocalDBManager::getInstance()->getUserDetails(details));
        return details;
    }
    QuestManager* quests() { return QuestManager::getInstance(); }
    // Leaves the quests page as the current view and returns the popup 0.3 s after the tap, an
    // offset the timing checks below have to include.
    ClaimRewardPopupView* claimQuestFive();
};

TEST_F(QuestFlow, EachActionAdvancesItsQuestsAndTheQueueStoresThem) {
    // Each action is paired with the quests it must feed. One action can feed several, and a quest
    // that is not listed has to stay where it was.
    const std::pair<_enumQuestActionType, std::vector<int>> cases[] = {
        {QUEST_ACTION_GOOD_JOB, {1, 5}},
        {static_cast<_enumQuestActionType>(2), {6}},
        {static_cast<_enumQuestActionType>(9), {13}},
        {QUEST_ACTION_CHAMPION, {14}},
        {QUEST_ACTION_BONUS_WORDS, {2, 15}},
        {QUEST_ACTION_POINTS, {4}},
        {QUEST_ACTION_PUZZLES, {16}},
    };
    start(kNoon);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        // Has to be a copy: GetAllQuests returns a reference, and through that the progress before
        // would change along with the progress after.
        const std::map<int, _QuestData> before = quests()->GetAllQuests();
        quests()->IncrementTarget(c.first, 3);
        for (const auto& entry : quests()->GetAllQuests()) {
            const bool fed = std::find(c.second.begin(), c.second.end(), entry.first) != c.second.end();
            EXPECT_EQ(entry.second.progress - before.at(entry.first).progress, fed ? 3 : 0) << entry.first;
        }
        // The checks above read the memory; the stored rows are compared once the queue has run.
        runQueue();
        for (int id : c.second) EXPECT_EQ(stored()[id].progress, quests()->GetAllQuests().at(id).progress) << id;
    }
}

TEST_F(QuestFlow, AClaimCreditsAnnouncesAndRenews) {
    // Coins and hints are the expected changes in balance, target and iteration the values after
    // the renewal. Rockets and bombs are checked through the message text.
    struct Case {
        int id;
        std::string message;
        int coins, hints, target, iteration;
    };
    const Case cases[] = {
        {1, "5 Coins have been credited", 5, 0, 20, 2},
        {5, "20 Coins,1 Hint have been credited", 20, 1, 30, 2},
        {3, "260 Coins,1 Rocket,1 Bomb have been credited", 260, 0, 5, 2},
        {4, "50 Coins,1 Rocket have been credited", 50, 0, 100, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Each case runs in a session of its own, closed by endRun below, so each quest goes from
        // iteration 1 to 2.
        start(kNoon + 2 * kDay);
        const _UserDetails before = balances();
        minigametest::EconomyEvents events;
        // Called with no progress made, and the reward is still credited: whether a quest is
        // complete is decided before this call, not inside it.
        quests()->ProcessQuestRewardsClaim(c.id);
        EXPECT_EQ(events.seen, std::vector<std::string>{"Quest Rewards!|" + c.message});
        EXPECT_EQ(balances().Coins - before.Coins, c.coins);
        EXPECT_EQ(balances().Hints - before.Hints, c.hints);
        const _QuestData& quest = quests()->GetAllQuests().at(c.id);
        EXPECT_EQ(quest.target, c.target);
        EXPECT_EQ(quest.iteration, c.iteration);
        EXPECT_EQ(quest.progress, 0);
        EXPECT_FALSE(quest.rewards.empty());
        // The queue is not run here, so the renewal has to be in the database by the time the
        // claim returns.
        const _QuestData row = stored()[c.id];
        EXPECT_EQ(row.target, c.target);
        EXPECT_EQ(row.iteration, c.iteration);
        // The stored date is day, month and year without leading zeros. The session starts two
        // days after kNoon, so the day is two higher than kNoon's own.
        if (c.id == 1 || c.id == 3) {
            EXPECT_EQ(row.date, "12-3-2026");
        }
        endRun();
    }
}

TEST_F(QuestFlow, ClaimWithNothingCreditedAnnouncesNothingAndStillRenews) {
    start(kNoon);
    std::map<int, _QuestData> restored = quests()->GetAllQuests();
    restored[4].actiontype = 15;  // an action with no rewards
    // The copy still carries the rewards quest 4 had before; that they are expected to be empty
    // afterwards means they are worked out again from the action type.
    quests()->ReadQuestsFromServerData(restored);
    ASSERT_TRUE(quests()->GetAllQuests().at(4).rewards.empty());
    minigametest::EconomyEvents events;
    quests()->ProcessQuestRewardsClaim(4);
    EXPECT_TRUE(events.seen.empty());
    EXPECT_EQ(quests()->GetAllQuests().at(4).iteration, 2);
    _QuestData untouched;
    // A target that would show up if it were overwritten: GetQuest must leave its output alone for
    // an unknown id, below the range or above it.
    untouched.target = -7;
    quests()->GetQuest(0, untouched);
    quests()->GetQuest(99, untouched);
    EXPECT_EQ(untouched.target, -7);
}

// Two minutes pass between the sessions, so the reset follows the calendar date and not 24 elapsed
// hours. The same action feeds quest 1, which is daily, and quest 5, which is not.
TEST_F(QuestFlow, DailyQuestsStartAgainAfterMidnightAndLongOnesKeepTheirProgress) {
    start(kNoon + 12 * 3600 - 60);  // 23:59
    quests()->IncrementTarget(QUEST_ACTION_GOOD_JOB, 4);
    // The progress has to be stored before the restart, or there would be nothing for the new
    // session to reset or keep.
    runQueue();
    restart(kNoon + 12 * 3600 + 60);  // 00:01 the next day
    EXPECT_EQ(quests()->GetAllQuests().at(1).progress, 0);
    EXPECT_EQ(quests()->GetAllQuests().at(1).date, "11-3-2026");
    EXPECT_EQ(quests()->GetAllQuests().at(5).progress, 4);
    EXPECT_EQ(stored()[1].progress, 0);
}

TEST_F(QuestFlow, TheMarkerShowsWhileARewardWaits) {
    start(kNoon);
    EXPECT_FALSE(quests()->ShowQuestNew());
    quests()->IncrementTarget(QUEST_ACTION_POINTS, 60);  // past the target of 50 in one step
    EXPECT_TRUE(quests()->ShowQuestNew());
    EXPECT_TRUE(quests()->IsRewardClaimPresent());
    quests()->ProcessQuestRewardsClaim(4);
    // The renewal set the progress back to 0 with a target of 100, so nothing is left to claim.
    EXPECT_FALSE(quests()->ShowQuestNew());
}

// Quest 4 counts points to a target of 50: the completion toast comes when a step lands on the target exactly;
// a step past it completes the quest silently, and the quest can be claimed either way.
struct PointsStep {
    // Points added after a first step of 45: 5 lands on 50, 15 ends at 60.
    int then;
    bool toast;
};

class QuestCompletionToast : public QuestFlow, public ::testing::WithParamInterface<PointsStep> {};

TEST_P(QuestCompletionToast, OnlyAStepOntoTheTargetAnnouncesTheQuest) {
    start(kNoon);
    auto* toast = static_cast<ToastMessageView*>(GlobalSettingManager::getInstance()->GetSpriteToastMessage());
    ASSERT_NE(toast, nullptr);
    // Looks at the toast before each step, for up to 300 frames, and stops at the first match. The
    // title is compared as well, so a toast about something else does not count.
    auto toastSeen = [&] {
        bool seen = false;
        for (int frame = 0; frame < 300 && !seen; ++frame, driver().step())
            seen = toast->isShowing() && toast->getTitleText() == "Quest Reward!";
        return seen;
    };
    quests()->IncrementTarget(QUEST_ACTION_POINTS, 45);
    runQueue();
    EXPECT_FALSE(toastSeen());
    EXPECT_FALSE(quests()->ShowQuestNew());
    quests()->IncrementTarget(QUEST_ACTION_POINTS, GetParam().then);
    runQueue();
    EXPECT_EQ(toastSeen(), GetParam().toast);
    // The progress is stored as counted and not capped at the target: 45 + 15 is kept as 60.
    EXPECT_EQ(stored()[4].progress, 45 + GetParam().then);
    EXPECT_TRUE(quests()->ShowQuestNew());
    EXPECT_TRUE(quests()->IsRewardClaimPresent());
}

INSTANTIATE_TEST_SUITE_P(Steps, QuestCompletionToast,
                         ::testing::Values(PointsStep{5, true}, PointsStep{15, false}),
                         [](const ::testing::TestParamInfo<PointsStep>& info) {
                             // The names must be unique within the suite, which holds as long as
                             // one value expects the toast and the other does not.
                             return info.param.toast ? std::string("OntoTheTarget") : std::string("PastTheTarget");
                         });

TEST(QuestBar, PercentIsTruncatedAndZeroWithoutATarget) {
    // Columns are progress, target and percent. 1 of 3 is 33.3 and gives 33; a target of 0 or
    // below gives 0, which also avoids a division by zero.
    const int cases[][3] = {{0, 5, 0}, {1, 3, 33}, {4, 5, 80}, {5, 5, 100}, {3, 0, 0}, {3, -2, 0}};
    for (const auto& c : cases) EXPECT_EQ(QuestView::ProgressPercent(c[0], c[1]), c[2]) << c[0] << "/" << c[1];
}

// Quest 5 (20 coins and a hint) made claimable, the quests page shown and its claim tapped.
ClaimRewardPopupView* QuestFlow::claimQuestFive() {
    quests()->IncrementTarget(QUEST_ACTION_GOOD_JOB, 15);  // quest 5 reaches 15
    ViewManager* views = ViewManager::GetInstance();
    // The progress is made first, so that the page comes up with row 5 claimable. The checks are
    // EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(views->switchView(VIEW_QUEST));
    auto* page = static_cast<QuestView*>(views->GetView(VIEW_QUEST));
    const QuestView::Row& row = page->getRows().at(5);
    EXPECT_TRUE(row.claim->isVisible());
    EXPECT_FALSE(row.bar->isVisible());
    // Row 6 is not fed by this action, so it shows that the claim button stays hidden on an
    // unfinished quest.
    EXPECT_FALSE(page->getRows().at(6).claim->isVisible());
    EXPECT_TRUE(driver().tapNode(row.claim));
    driver().advance(0.3);
    return static_cast<ClaimRewardPopupView*>(views->GetView(POPUP_CLAIM_REWARD));
}

TEST_F(QuestFlow, ClaimThroughThePageAndThePopupCreditsOnceAndShowsTheNextIteration) {
    start(kNoon);
    ViewManager* views = ViewManager::GetInstance();
    auto* page = static_cast<QuestView*>(views->GetView(VIEW_QUEST));
    const _UserDetails before = balances();
    minigametest::EconomyEvents events;
    ClaimRewardPopupView* popup = claimQuestFive();
    EXPECT_TRUE(popup->isVisible());
    // The page hands the quest over to the popup through this setting, not through an argument.
    EXPECT_EQ(GlobalSettingManager::getInstance()->GetRewardClaimQuestId(), 5);
    ASSERT_EQ(popup->getSlots().size(), 2u);
    // With the popup open, nothing is credited yet; that comes within the 5 seconds that follow,
    // before the popup closes by itself.
    EXPECT_TRUE(events.seen.empty());
    driver().advance(5.0);
    EXPECT_EQ(events.seen, std::vector<std::string>{"Quest Rewards!|20 Coins,1 Hint have been credited"});
    EXPECT_EQ(balances().Coins - before.Coins, 20);
    EXPECT_EQ(balances().Hints - before.Hints, 1);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(views->GetCurrentViewType(), VIEW_QUEST);
    const QuestView::Row& renewed = page->getRows().at(5);
    EXPECT_FALSE(renewed.claim->isVisible());
    EXPECT_EQ(driver().textOf(renewed.progress), "0/30");
    EXPECT_EQ(driver().textOf(page->getCoinLabel()), std::to_string(balances().Coins));
}

TEST_F(QuestFlow, TheRewardIconsSpreadOutThenComeForwardToTheOneCentrePoint) {
    start(kNoon);
    ClaimRewardPopupView* popup = claimQuestFive();
    ASSERT_EQ(popup->getSlots().size(), 2u);
    engine::Sprite* coins = popup->getSlots()[0].first;
    engine::Sprite* hint = popup->getSlots()[1].first;
    // 1.1 s after the popup opened the two icons stand apart in the reward row (x - d and x + d).
    driver().advance(0.8);
    EXPECT_LT(coins->getPositionX(), popup->getCentrePoint().x);
    EXPECT_GT(hint->getPositionX(), popup->getCentrePoint().x);
    // Their move forward ends 1.6 s after the opening; both wait at the centre for their flight to the basket.
    driver().advance(0.8);
    // The clock stands at 0.3 + 0.8 + 0.8 = 1.9 s, which is 0.3 s after the move has ended.
    for (engine::Sprite* icon : {coins, hint}) {
        EXPECT_NEAR(icon->getPositionX(), popup->getCentrePoint().x, 0.01f);
        EXPECT_NEAR(icon->getPositionY(), popup->getCentrePoint().y, 0.01f);
        EXPECT_FLOAT_EQ(icon->getScale(), 2.0f);
    }
}

}  // namespace
