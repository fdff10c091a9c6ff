// A queued grant credits once at the queue's next tick, with its event and its toast.
#include <gtest/gtest.h>

#include <limits>

#include "core/GlobalSettingManager.h"
#include "core/ProcessingManager.h"
#include "core/ToastMessageView.h"
#include "data/EventEconomyChanged.h"
#include "data/GrantEconomyCommand.h"
#include "data/LocalDBManager.h"
#include "tests/core/uikit/UikitTestSupport.h"

namespace {

// Checks that a grant changes the stored balance, fires one EventEconomyChanged and shows a toast,
// or that a refused one does none of this. EconomyEvents registers in its constructor and
// unregisters in its destructor, so it records just the events fired within its scope, as copies.
// Balances are read back from the local database instead of being taken from the command. Accepted
// grants travel through the queue and its tick, while refused ones are executed directly, because
// their return value is part of the check.
struct EconomyEvents {
    EconomyEvents() { EventManager::RegisterForEvent(this, &EconomyEvents::onChanged); }
    ~EconomyEvents() { EventManager::UnRegisterForEvent(this, &EconomyEvents::onChanged); }
    void onChanged(EventEconomyChanged* event) { seen.push_back(*event); }
    std::vector<EventEconomyChanged> seen;
};

class GrantTest : public uikittest::LoadedGameTest {
protected:
    // Returns a fresh copy per call, so a value taken before a grant stays unchanged for the
    // comparison. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    _UserDetails stored() {
        _UserDetails details;
        EXPECT_TRUE(LocalDBManager::getInstance()->getUserDetails(details));
        return details;
    }
    ToastMessageView* toast() {
        return static_cast<ToastMessageView*>(GlobalSettingManager::getInstance()->GetSpriteToastMessage());
    }
    // Queues the grant and steps past the queue's next tick.
    void grantAndTick(_enumEconomyType type, int amount) {
        ProcessingManager::getInstance()->AddCommand(new GrantEconomyCommand(type, amount));
        // The queue runs empty at its tick, and 300 frames cover one whole 5-second period. A
        // failing ASSERT leaves this helper, not the test that called it.
        ASSERT_GE(stepUntil([] { return !ProcessingManager::getInstance()->AreCommandsAvailable(); }, 300), 0);
    }
};

struct GrantCase {
    _enumEconomyType type;
    int amount;
    // A pointer to member lets one loop check different fields: stored().*balance reads Coins for
    // a coin row and Hints for a hint row.
    int32_t _UserDetails::*balance;
    const char* title;
    const char* message;
};

TEST_F(GrantTest, EachKindCreditsItsBalanceOnceAndAnnouncesIt) {
    // The trailing blanks in two of the titles belong to the expected text. The last row shows
    // that a negative amount is booked and announced too: the rows before it added 5 + 3 + 2 = 10
    // hints, so taking 2 leaves 8 more than at the start.
    const GrantCase cases[] = {
        {ECONOMY_COINS, 50, &_UserDetails::Coins, "Reward Video ", "50 Coins have been credited"},
        {ECONOMY_FB_LOGIN_REWARD_COINS, 200, &_UserDetails::Coins, "FB Login ", "200 Coins have been credited"},
        {ECONOMY_HINT, 5, &_UserDetails::Hints, "Ad Reward", "5 Hints have been credited"},
        {ECONOMY_SHARE_REWARD_HINTS, 3, &_UserDetails::Hints, "Share Reward", "3 Hints have been credited"},
        {ECONOMY_SHARE_REWARD_HINTS_ALT, 2, &_UserDetails::Hints, "Share Reward", "2 Hints have been credited"},
        {ECONOMY_BOOK_VIEW, 5, &_UserDetails::BookViews, "Ad Reward", "5 Book View have been credited"},
        {ECONOMY_WHEEL, 1, &_UserDetails::Wheels, "Ad Reward", "1 Wheel Spin have been credited"},
        {ECONOMY_HINT, -2, &_UserDetails::Hints, "Ad Reward", "-2 Hints have been credited"},
    };
    for (const GrantCase& c : cases) {
        // Lives for one row, so its count starts at zero again for the next.
        EconomyEvents events;
        int32_t before = stored().*c.balance;
        grantAndTick(c.type, c.amount);
        EXPECT_EQ(stored().*c.balance, before + c.amount) << c.message;
        ASSERT_EQ(events.seen.size(), 1u) << c.message;
        EXPECT_EQ(events.seen[0].reason, ECONOMY_CHANGED_GRANT);
        EXPECT_EQ(events.seen[0].title, c.title);
        EXPECT_EQ(events.seen[0].message, c.message);
        driver().advance(5);  // the command ran once: nothing more happens
        EXPECT_EQ(stored().*c.balance, before + c.amount);
        EXPECT_EQ(events.seen.size(), 1u);
    }
}

TEST_F(GrantTest, TheToastShowsTheSameTitleAndMessage) {
    grantAndTick(ECONOMY_COINS, 50);
    // The toast follows the credit with a delay of its own, up to 150 frames or 2.5 s.
    ASSERT_GE(stepUntil([&] { return toast()->isVisible(); }, 150), 0);
    EXPECT_EQ(toast()->getTitleText(), "Reward Video ");
    EXPECT_EQ(toast()->getMessageText(), "50 Coins have been credited");
}

TEST_F(GrantTest, UnhandledKindsAndZeroAmountsChangeAndAnnounceNothing) {
    EconomyEvents events;
    _UserDetails before = stored();
    // Two reasons for a refusal: the first three kinds are not handled even with a positive
    // amount, the last two are handled but get zero.
    for (auto [type, amount] : {std::make_pair(ECONOMY_BOMB, 3), std::make_pair(ECONOMY_ARROW, 1),
                                std::make_pair(ECONOMY_ROCKET, 1), std::make_pair(ECONOMY_COINS, 0), std::make_pair(ECONOMY_HINT, 0)}) {
        // Lives on the stack, so it must not go to the queue, which deletes what it is given.
        GrantEconomyCommand command(type, amount);
        EXPECT_FALSE(command.Execute()) << type << " " << amount;
    }
    _UserDetails after = stored();
    EXPECT_EQ(after.Coins, before.Coins);
    EXPECT_EQ(after.Hints, before.Hints);
    EXPECT_EQ(after.Bombs, before.Bombs);
    EXPECT_EQ(after.Arrows, before.Arrows);
    EXPECT_EQ(after.Rockets, before.Rockets);
    EXPECT_TRUE(events.seen.empty());
    driver().advance(6);
    EXPECT_FALSE(toast()->isVisible());
}

TEST_F(GrantTest, ACreditThatWouldOverflowIsRefusedQuietly) {
    // Puts at least 10 coins in the balance, since 0 plus the int32 maximum of 2147483647 would
    // still fit. From 10 the sum would pass the range, and the credit has to be refused as a
    // whole.
    ASSERT_TRUE(EconomyManager::getInstance()->IncrementCoins(10, true));
    EconomyEvents events;
    int32_t coins = stored().Coins;
    GrantEconomyCommand command(ECONOMY_COINS, std::numeric_limits<int32_t>::max());
    EXPECT_FALSE(command.Execute());
    EXPECT_EQ(stored().Coins, coins);
    EXPECT_TRUE(events.seen.empty());
    driver().advance(6);
    EXPECT_FALSE(toast()->isVisible());
}

}  // namespace
