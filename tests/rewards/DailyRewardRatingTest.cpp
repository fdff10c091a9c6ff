// The daily reward by day number since install with its box reveal, the rating prompt at its milestones, the
// invitations and the promotion's link, on a controllable clock.
#include <gtest/gtest.h>

#include <functional>

#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "engine/base/Application.h"
#include "engine/scene/Sprite.h"
#include "rewards/DailyPuzzleRewardManager.h"
#include "rewards/DailyRewardPopupView.h"
#include "rewards/InviteUserPopupView.h"
#include "rewards/PromoPopupView.h"
#include "rewards/RatingManager.h"
#include "rewards/RatingPopupView.h"
#include "tests/core/ManagerTestSupport.h"
#include "tests/minigames/MiniGameSupport.h"

namespace {

using gametest::kDay;
using gametest::kNoon;

// Each test opens a session at a chosen time, drives the popups by taps and clock steps, and then
// reads the outcome from the database, the recorded economy events and the popup's state. Days are
// offsets of kDay from kNoon, so restart(kNoon + 5 * kDay) is a session on day 5 whose reward row
// is looked up under the number 5. Balances and rows have to be read before the reveal, because
// the grant changes the one and removes the other from the unclaimed list. Time moves by advance
// or step, so animations end at known moments.
class DailyAndRating : public gametest::ManagerTest {
protected:
    // Looked up on each call, so a test that restarts the session does not hold on to an earlier
    // pointer. The cast is unchecked and relies on this type being registered under
    // POPUP_DAILY_REWARD.
    DailyRewardPopupView* daily() {
        return static_cast<DailyRewardPopupView*>(ViewManager::GetInstance()->GetView(POPUP_DAILY_REWARD));
    }
    // An empty result is how the tests recognise a claimed day, so they first assert that the rows
    // were there before the grant.
    std::vector<_DailyRewards> unclaimed(int day) {
        std::vector<_DailyRewards> rows;
        LocalDBManager::getInstance()->getGrantRewards(day, rows);
        return rows;
    }
    // The type is the index into the array: 1 reads hints, 2 coins, up to 5 for rockets. Slot 0 is
    // a filler that keeps the numbering from 1, and the range test comes before the read, so a
    // type outside 1 to 5 gives 0.
    int balanceOf(int type) {
        _UserDetails d;
        EXPECT_TRUE(LocalDBManager::getInstance()->getUserDetails(d));
        const int values[] = {0, d.Hints, d.Coins, d.Arrows, d.Bombs, d.Rockets};
        return type >= 1 && type <= 5 ? values[type] : 0;
    }
    std::vector<std::string> opened;
    // Replaces the real opening of links: each URL is appended to opened in call order, and true
    // reports it as handled. Call it before the tap whose link is to be seen.
    void recordUrls() {
        engine::Application::getInstance()->setOpenURLHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
};

TEST_F(DailyAndRating, TheDayRewardIsOfferedOncePerDayNumberAndCreditedOnceByTheReveal) {
    start(kNoon);  // day 0: the install day offers nothing
    EXPECT_FALSE(daily()->isVisible());
    for (int day : {1, 2, 5}) {  // day 5 after a gap of two days
        SCOPED_TRACE(day);
        // Read before the grant, since the same query has to come back empty after it.
        const std::vector<_DailyRewards> rows = unclaimed(day);
        ASSERT_FALSE(rows.empty());
        restart(kNoon + day * kDay);
        ASSERT_TRUE(daily()->isVisible());
        EXPECT_EQ(daily()->getQuantity(), rows.front().Quantity);
        const int before = balanceOf(rows.front().Type);
        // Created inside the loop and ahead of the taps, so seen holds the announcements of this
        // day alone.
        minigametest::EconomyEvents events;
        // Two boxes tapped within the bounce: one reveal, one grant.
        ASSERT_TRUE(driver().tapNode(daily()->getBox(0)));
        ASSERT_TRUE(driver().tapNode(daily()->getBox(2)));
        // At 0.3 s the untapped box is already gone while nothing has been announced; the grant
        // belongs to the end of the animation, which the further 4 seconds cover.
        driver().advance(0.3);
        EXPECT_FALSE(daily()->getBox(1)->isVisible());
        EXPECT_TRUE(events.seen.empty());
        driver().advance(4.0);
        EXPECT_EQ(balanceOf(rows.front().Type) - before, rows.front().Quantity);
        ASSERT_EQ(events.seen.size(), 1u);
        // rfind with position 0 is a prefix test. The space after the number matters: for a
        // quantity of 3 the prefix "Daily Reward|3 " does not match a message that starts with 30.
        EXPECT_EQ(events.seen[0].rfind("Daily Reward|" + std::to_string(rows.front().Quantity) + " ", 0), 0u);
        EXPECT_FALSE(daily()->isVisible());
        EXPECT_TRUE(unclaimed(day).empty());
        restart(kNoon + day * kDay + 3600);  // later the same day: nothing more
        EXPECT_FALSE(daily()->isVisible());
    }
    EXPECT_FALSE(unclaimed(3).empty());  // a missed day stays unclaimed for good
}

// Leaving the popup with no box chosen closes it without a grant, in contrast to Back during a
// reveal, which the next test covers.
TEST_F(DailyAndRating, BackBeforeATapLeavesTheRowUnclaimed) {
    start(kNoon);
    restart(kNoon + kDay);
    ASSERT_TRUE(daily()->isVisible());
    ViewManager::GetInstance()->HandleBackButton();
    driver().advance(1.0);
    EXPECT_FALSE(daily()->isVisible());
    EXPECT_FALSE(unclaimed(1).empty());
}

// A reveal under way runs to its end whatever comes meanwhile: Back (the popup is left, the grant still
// happens), or the background and back (the day's check runs again, but the popup is not rebuilt over its own
// flying reward). Either way the reward is credited once and the boxes do not come back.
TEST_F(DailyAndRating, ARevealUnderWayEndsInOneGrantAfterBackOrTheBackground) {
    struct Case {
        const char* name;
        // Runs once, between the tap and the end of the reveal.
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"back", [this] { driver().back(); }},
        {"background",
         [this] {
             // No clock step lies between the two calls, so the day number is the same on return
             // and the day's check meets the reward that is still being revealed.
             driver().enterBackground();
             driver().enterForeground();
         }},
    };
    start(kNoon);
    // Each case needs a row of its own, because the one before it has claimed its day: Back uses
    // day 1 and the background day 2.
    int day = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<_DailyRewards> rows = unclaimed(day);
        ASSERT_FALSE(rows.empty());
        restart(kNoon + day * kDay);
        ASSERT_TRUE(daily()->isVisible());
        const int before = balanceOf(rows.front().Type);
        minigametest::EconomyEvents events;
        ASSERT_TRUE(driver().tapNode(daily()->getBox(0)));
        driver().advance(0.6);
        // Without a running reveal the interruption would come too early or too late, and the
        // checks after it would prove nothing about it.
        ASSERT_TRUE(daily()->IsRevealRunning());
        c.meanwhile();
        // Stepping frame by frame catches a box that comes back for a single frame, which one long
        // advance would miss.
        for (int frame = 0; frame < 300; ++frame) {
            driver().step();
            ASSERT_FALSE(daily()->getBox(1)->isVisible()) << frame;
        }
        EXPECT_EQ(balanceOf(rows.front().Type) - before, rows.front().Quantity);
        EXPECT_EQ(events.seen.size(), 1u);
        EXPECT_FALSE(daily()->isVisible());
        EXPECT_TRUE(unclaimed(day).empty());
        ++day;
    }
}

TEST_F(DailyAndRating, TheDailyPuzzleScheduleGivesTomorrowsRowsAndOffersThemLikeTheDailyReward) {
    start(kNoon);
    LocalDBManager* store = LocalDBManager::getInstance();
    // Inserted in this order the rows take the ids 1, 2 and 3, and the id serves as the day
    // number. The third is worth 0 and is still returned on day 2, so rows without value are held
    // back at the grant and not at the read.
    for (auto [type, quantity] : {std::pair{2, 30}, std::pair{1, 2}, std::pair{4, 0}}) {
        _DailyRewards row;
        row.Type = type;
        row.Quantity = quantity;
        ASSERT_TRUE(store->insertInstallDailyPuzzleReward(row));
    }
    DailyPuzzleRewardManager* rewards = DailyPuzzleRewardManager::getInstance();
    rewards->Initialize();  // reads today's rows and keeps nothing
    std::vector<_DailyRewards> rows;
    ASSERT_TRUE(rewards->GetDailyPuzzleRewards(rows));  // day 0: the rows of day 1
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Id, 1);
    EXPECT_EQ(rows[0].Type, 2);
    EXPECT_EQ(rows[0].Quantity, 30);
    // A row worth nothing opens nothing; one worth something opens the daily-reward popup.
    _DailyRewards nothing = rows[0];
    nothing.Quantity = 0;
    rewards->GrantDailyReward(nothing);
    EXPECT_EQ(ViewManager::GetInstance()->GetCurrentPopup(), nullptr);
    rewards->ProcessDailyRewards(rows);
    EXPECT_EQ(ViewManager::GetInstance()->GetCurrentPopup(), daily());
    ViewManager::GetInstance()->closePopupView(POPUP_DAILY_REWARD);
    driver().advance(1.0);
    restart(kNoon + 2 * kDay);  // day 2: the rows of day 3
    // Emptied so that the size checked below counts this read alone, whether the call appends or
    // replaces.
    rows.clear();
    ASSERT_TRUE(rewards->GetDailyPuzzleRewards(rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Id, 3);
    // The singleton would otherwise outlive this test and carry its state into the next one. It
    // goes last because rewards points to it.
    DailyPuzzleRewardManager::destroyInstance();
}

TEST_F(DailyAndRating, ABoxLidTurnsBackBeforeTheRewardRisesAndNoLidGoesStraightOn) {
    start(kNoon);
    DailyRewardPopupView* popup = daily();
    popup->onStartBoxTopMovement(nullptr);  // the boxes have no lid: nothing runs
    driver().advance(0.5);
    // Passes both when no reward picture exists yet and when it exists but is hidden.
    EXPECT_FALSE(popup->getRewardPicture() && popup->getRewardPicture()->isVisible());
    engine::Sprite* lid = engine::Sprite::createWithSpriteFrameName("YellowFlowerGift.png");
    // A null lid would take the path without a lid tested above, so the sprite has to exist before
    // the turn can be checked.
    ASSERT_NE(lid, nullptr);
    popup->addChild(lid);
    popup->onStartBoxTopMovement(lid);
    driver().advance(0.3);
    EXPECT_FLOAT_EQ(lid->getRotation(), -90.0f);
}

TEST_F(DailyAndRating, ThePromptComesAtMilestonesOncePerChildlevelUntilAccepted) {
    struct Case {
        const char* state;
        int childlevel;
        bool show;
    };
    // The state is a flag followed by the childlevels already asked at. With flag 0, 20, 40 and
    // 6000 prompt, while 19, 700 and 900 do not; flag 1, an empty state and malformed ones such as
    // "x" or "0,," stay quiet. In the last case 4294967316 is 2^32 + 20: cut to 32 bits it would
    // read as 20 and wrongly count as already asked.
    const Case cases[] = {{"0", 20, true},     {"0,20,", 20, false}, {"0,20,", 40, true}, {"0", 700, false},
                          {"0", 900, false},   {"1", 20, false},     {"", 20, false},     {"x", 40, false},
                          {"0,,", 40, false},  {"0", 6000, true},    {"0", 19, false},
                          // A stored childlevel past 32 bits saturates; it never wraps round onto this one.
                          {"0,4294967316,", 20, true}};
    start(kNoon);
    RatingManager* rating = RatingManager::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " at " + std::to_string(c.childlevel));
        // State and childlevel are both rewritten for each case, so no result depends on the case
        // before.
        setProperty(1, 2, c.state);
        ASSERT_TRUE(LocalDBManager::getInstance()->setCurrentLevelSublevel(1, 1, c.childlevel));
        EXPECT_EQ(rating->IsRatingShow(), c.show);
    }
    setProperty(1, 2, "0");
    ASSERT_TRUE(LocalDBManager::getInstance()->setCurrentLevelSublevel(1, 1, 40));
    // Appends the current childlevel and a comma to the stored state, so "0" becomes "0,40," and
    // the same childlevel is not asked about again.
    rating->RatingShownForLevel();
    EXPECT_EQ(property(1, 2), "0,40,");
    EXPECT_FALSE(rating->IsRatingShow());
}

TEST_F(DailyAndRating, LaterKeepsAskingAndAcceptingOpensTheStorePageAndEndsThePrompt) {
    start(kNoon);
    recordUrls();
    // Stored before Initialize, so the manager starts from a state that has been asked once and
    // not accepted.
    setProperty(1, 2, "0,20,");
    ASSERT_TRUE(RatingManager::GetInstance()->Initialize());
    auto* popup = static_cast<RatingPopupView*>(ViewManager::GetInstance()->GetView(POPUP_RATING));
    ASSERT_TRUE(ViewManager::GetInstance()->showPopupView(POPUP_RATING));
    ASSERT_TRUE(driver().tapNode(popup->getLaterButton()));
    driver().advance(0.3);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(property(1, 2), "0,20,");
    EXPECT_TRUE(opened.empty());
    ASSERT_TRUE(ViewManager::GetInstance()->showPopupView(POPUP_RATING));
    ASSERT_TRUE(driver().tapNode(popup->getAcceptButton()));
    driver().advance(0.3);
    EXPECT_FALSE(popup->isVisible());
    // Accepting replaces the whole state, list included, with the flag 1; Later left it as it was.
    EXPECT_EQ(property(1, 2), "1");
    EXPECT_FALSE(RatingManager::GetInstance()->IsRatingCheckRequired());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_NE(opened[0].find("play.google.com"), std::string::npos);
    // At 40 the state "0,20," would prompt again, so the refusal here comes from the acceptance
    // alone.
    ASSERT_TRUE(LocalDBManager::getInstance()->setCurrentLevelSublevel(1, 1, 40));
    EXPECT_FALSE(RatingManager::GetInstance()->IsRatingShow());
}

TEST_F(DailyAndRating, InvitationsKeepThePopupOpenAndThePromotionOpensTheOtherGame) {
    start(kNoon);
    recordUrls();
    auto* invite = static_cast<InviteUserPopupView*>(ViewManager::GetInstance()->GetView(POPUP_INVITE_USER));
    ASSERT_TRUE(ViewManager::GetInstance()->showPopupView(POPUP_INVITE_USER));
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(driver().tapNode(invite->getButton(i)));
        driver().advance(0.3);
        EXPECT_TRUE(invite->isVisible()) << i;
    }
    ViewManager::GetInstance()->closePopupView(POPUP_INVITE_USER);
    auto* promo = static_cast<PromoPopupView*>(ViewManager::GetInstance()->GetView(POPUP_PROMO));
    ASSERT_TRUE(ViewManager::GetInstance()->showPopupView(POPUP_PROMO));
    ASSERT_TRUE(driver().tapNode(promo->getTile()));
    driver().advance(0.3);
    // Comparing the whole list also shows that the three invitation taps opened no link through
    // the handler, which has been recording since before them.
    EXPECT_EQ(opened, std::vector<std::string>{PromoPopupView::StorePage()});
    EXPECT_TRUE(promo->isVisible());
}

}  // namespace
