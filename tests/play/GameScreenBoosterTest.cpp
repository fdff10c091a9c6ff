// The four boosters on the game screen: paid with an owned item, else with coins, else not at all; nothing while
// another one runs; the arrow's tap mode and the rocket's flight; and the back key and back button while a
// booster runs, while the arrow waits and while the solved puzzle waits for its result.
#include <gtest/gtest.h>

#include <string>

#include "core/ToastMessageView.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/scene/Label.h"
#include "play/LetterRack.h"
#include "tests/play/GameScreenSupport.h"

namespace {

struct BoosterCase {
    const char* name;
    int buttonTag;
    int price;
    int item;  // 0 hints, 1 arrows, 2 bombs, 3 rockets
};

const BoosterCase kBoosterCases[] = {
    {"hint", GameView::kTagHint, 100, 0},
    {"arrow", GameView::kTagArrow, 200, 1},
    {"bomb", GameView::kTagBomb, 300, 2},
    {"rocket", GameView::kTagRocketButton, 400, 3},
};

void PrintTo(const BoosterCase& c, std::ostream* out) { *out << c.name; }

// The usage counters of a childlevel: hints, arrows, bombs, rockets, coins.
struct Usage {
    int counts[4] = {0, 0, 0, 0};
    int coins = 0;
};

Usage levelUsage(int childlevel) {
    Usage usage;
    int sublevel = 0, points = 0, stars = 0;
    EXPECT_TRUE(LocalDBManager::getInstance()->getSublevelGameData(childlevel, sublevel, usage.counts[0],
                                                                   usage.counts[1], usage.counts[2], usage.counts[3],
                                                                   usage.coins, points, stars));
    return usage;
}

Usage dailyUsage(int puzzleId) {
    Usage usage;
    int points = 0, stars = 0;
    EXPECT_TRUE(LocalDBManager::getInstance()->getDailyPuzzleGameData(
        puzzleId, usage.counts[0], usage.counts[1], usage.counts[2], usage.counts[3], usage.coins, points, stars));
    return usage;
}

int owned(const _UserDetails& d, int item) {
    const int values[] = {d.Hints, d.Arrows, d.Bombs, d.Rockets};
    return values[item];
}

class GameScreenBoosters : public screentest::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        if (HasFatalFailure()) return;
        enterLevel(1, 2);
        ASSERT_EQ(current(), VIEW_GAME);
    }
    // Balances with `count` of the item and the given coins; none of the other items.
    void give(int item, int count, int coins) {
        int items[4] = {0, 0, 0, 0};
        items[item] = count;
        setBalances(coins, items[0], items[1], items[2], items[3]);
    }
    engine::Label* countLabel(int item) const {
        engine::Label* labels[] = {game()->getHintCountLabel(), game()->getArrowCountLabel(),
                                   game()->getBombCountLabel(), game()->getRocketCountLabel()};
        return labels[item];
    }
    // The centre of a hidden cell of the board, in world coordinates.
    bool hiddenCell(engine::Vec2& point) const {
        for (int row = 0; row < 12; ++row)
            for (int column = 0; column < 12; ++column)
                if (board()->getCellState(row, column) == TileRack::kCellHidden)
                    if (engine::Sprite* tile = board()->getTile(row, column)) {
                        const engine::Rect box = tile->getBoundingBox();
                        point = board()->convertToWorldSpace(engine::Vec2(box.getMidX(), box.getMidY()));
                        return true;
                    }
        return false;
    }
    // Waits until the booster's reveal has ended (busy flags cleared).
    void finishBooster(int item) {
        if (item == 1) {  // the arrow waits for a tap on a hidden cell
            engine::Vec2 cell;
            ASSERT_TRUE(hiddenCell(cell));
            driver().tap(cell);
        }
        driver().advance(2.5);
        ASSERT_FALSE(game()->IsBoosterBusy());
    }
};

class EachBooster : public GameScreenBoosters, public ::testing::WithParamInterface<BoosterCase> {};

TEST_P(EachBooster, AnOwnedItemIsUsedFirstAndCountsAgainstThePuzzle) {
    const BoosterCase& c = GetParam();
    give(c.item, 1, 50);
    const int revealedBefore = board()->getRevealedLetterCount();
    ASSERT_TRUE(tapButton(c.buttonTag));
    const _UserDetails after = balances();
    EXPECT_EQ(owned(after, c.item), 0);
    EXPECT_EQ(after.Coins, 50);
    EXPECT_EQ(driver().textOf(countLabel(c.item)), "0");  // shown at once
    const Usage usage = levelUsage(2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(usage.counts[i], i == c.item ? 1 : 0) << i;
    EXPECT_EQ(usage.coins, 0);
    EXPECT_EQ(game()->GetWordStreak(), 0);
    finishBooster(c.item);
    EXPECT_GT(board()->getRevealedLetterCount(), revealedBefore);
}

TEST_P(EachBooster, WithoutTheItemItCostsItsPriceInCoins) {
    const BoosterCase& c = GetParam();
    give(c.item, 0, c.price);
    ASSERT_TRUE(tapButton(c.buttonTag));
    const _UserDetails after = balances();
    EXPECT_EQ(after.Coins, 0);
    EXPECT_EQ(driver().textOf(game()->getCoinsLabel()), "0");
    const Usage usage = levelUsage(2);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(usage.counts[i], 0) << i;
    EXPECT_EQ(usage.coins, c.price);
    finishBooster(c.item);
}

TEST_P(EachBooster, WithNeitherItemNorEnoughCoinsNothingHappens) {
    const BoosterCase& c = GetParam();
    give(c.item, 0, c.price - 1);
    const int revealedBefore = board()->getRevealedLetterCount();
    ASSERT_TRUE(tapButton(c.buttonTag));
    EXPECT_EQ(balances().Coins, c.price - 1);
    EXPECT_FALSE(game()->IsBoosterBusy());
    EXPECT_FALSE(game()->getArrowBlocker()->isVisible());
    EXPECT_FALSE(GlobalSettingManager::getInstance()->GetProcessingIAPArrow());
    driver().advance(2.5);
    EXPECT_EQ(board()->getRevealedLetterCount(), revealedBefore);
    EXPECT_EQ(levelUsage(2).coins, 0);
}

// While the rocket flies (1.3 s from the tap to the reveal) no other booster, not even a second rocket, is paid.
TEST_P(EachBooster, NothingIsPaidWhileTheRocketFlies) {
    const BoosterCase& c = GetParam();
    setBalances(1000, 1, 1, 1, 2);
    ASSERT_TRUE(tapButton(GameView::kTagRocketButton));
    ASSERT_TRUE(game()->IsRocketBusy());
    const _UserDetails before = balances();
    ASSERT_TRUE(tapButton(c.buttonTag));
    const _UserDetails after = balances();
    EXPECT_EQ(owned(after, c.item), owned(before, c.item));
    EXPECT_EQ(after.Coins, before.Coins);
    EXPECT_FALSE(game()->getArrowBlocker()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Boosters, EachBooster, ::testing::ValuesIn(kBoosterCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameScreenBoosters, TheRocketFliesUpAndRevealsAWord) {
    setBalances(0, 0, 0, 0, 1);
    const int found = board()->getFoundWordCount();
    ASSERT_TRUE(tapButton(GameView::kTagRocketButton));
    engine::Sprite* rocket = game()->getRocketSprite();
    EXPECT_TRUE(rocket->isVisible());
    const float start = rocket->getPositionY();
    driver().advance(0.5);
    EXPECT_GT(rocket->getPositionY(), start);
    EXPECT_TRUE(game()->IsRocketBusy());
    EXPECT_EQ(board()->getFoundWordCount(), found);
    driver().advance(0.9);  // 1.4 s after the callback
    EXPECT_FALSE(rocket->isVisible());
    EXPECT_EQ(board()->getFoundWordCount(), found + 1);
    EXPECT_FALSE(game()->IsBoosterBusy());
}

TEST_F(GameScreenBoosters, TheArrowWaitsForATapOnAHiddenCell) {
    setBalances(0, 0, 1, 0, 0);
    ASSERT_TRUE(tapButton(GameView::kTagArrow));
    EXPECT_TRUE(game()->IsArrowBusy());
    EXPECT_TRUE(game()->getArrowBlocker()->isVisible());
    EXPECT_TRUE(game()->getBlockerListener()->isSwallowTouches());
    EXPECT_TRUE(board()->isArrowSelect());
    EXPECT_TRUE(GlobalSettingManager::getInstance()->GetProcessingIAPArrow());
    // A swipe on the circle is stopped by the blocker: no letter reaches the strip, no word is found.
    const int foundBefore = circle()->getFoundCount();
    ASSERT_TRUE(swipeWord(words().at(0)));
    EXPECT_EQ(circle()->getFoundCount(), foundBefore);
    EXPECT_TRUE(circle()->getPickedTiles().empty());
    EXPECT_TRUE(game()->IsArrowBusy());
    // A tap on a hidden cell reaches the board through the blocker.
    engine::Vec2 cell;
    ASSERT_TRUE(hiddenCell(cell));
    const int revealed = board()->getRevealedLetterCount();
    driver().tap(cell);
    EXPECT_FALSE(game()->getArrowBlocker()->isVisible());
    EXPECT_FALSE(game()->getBlockerListener()->isSwallowTouches());
    driver().advance(1.0);
    EXPECT_EQ(board()->getRevealedLetterCount(), revealed + 1);
    EXPECT_FALSE(game()->IsBoosterBusy());
    EXPECT_FALSE(GlobalSettingManager::getInstance()->GetProcessingIAPArrow());
}

TEST_F(GameScreenBoosters, DailyBoostersCountAgainstTheDailyPuzzle) {
    enterDaily();
    ASSERT_EQ(current(), VIEW_GAME);
    const int puzzle = std::atoi(model()->GetDailyPuzzleID().c_str());
    setBalances(100, 1, 0, 0, 0);
    ASSERT_TRUE(tapButton(GameView::kTagHint));
    ASSERT_TRUE(tapButton(GameView::kTagHint));  // the second one is paid with coins
    const Usage usage = dailyUsage(puzzle);
    EXPECT_EQ(usage.counts[0], 1);
    EXPECT_EQ(usage.coins, 100);
    EXPECT_EQ(levelUsage(2).counts[0], 0);
    EXPECT_EQ(levelUsage(2).coins, 0);
}

// --- the back key and the back button -------------------------------------------------------------------------

class GameScreenBack : public GameScreenBoosters {
protected:
    // The notice the toast view shows next (it shows one every 5 s).
    std::string nextToastTitle() {
        auto* toast = static_cast<ToastMessageView*>(GlobalSettingManager::getInstance()->GetSpriteToastMessage());
        if (stepUntil([&] { return toast->isShowing(); }, 330) < 0) return "";
        return toast->getTitleText();
    }
};

TEST_F(GameScreenBack, TheBackKeyLeavesForTheLevelMapWhenNothingRuns) {
    driver().back();
    EXPECT_EQ(current(), VIEW_LEVEL);
    EXPECT_FALSE(game()->isVisible());
}

TEST_F(GameScreenBack, TheBackKeyStaysWhileTheRocketFlies) {
    setBalances(0, 0, 0, 0, 1);
    ASSERT_TRUE(tapButton(GameView::kTagRocketButton));
    driver().back();
    EXPECT_EQ(current(), VIEW_GAME);
    ASSERT_TRUE(tapButton(GameView::kTagBack));
    EXPECT_EQ(current(), VIEW_GAME);
    driver().advance(1.5);  // the reveal ends the booster
    ASSERT_FALSE(game()->IsBoosterBusy());
    driver().back();
    EXPECT_EQ(current(), VIEW_LEVEL);
}

TEST_F(GameScreenBack, TheBackKeyShowsTheArrowNoticeWhileTheArrowWaits) {
    setBalances(0, 0, 1, 0, 0);
    ASSERT_TRUE(tapButton(GameView::kTagArrow));
    driver().back();
    EXPECT_EQ(current(), VIEW_GAME);
    EXPECT_EQ(nextToastTitle(), "Arrow");
    // The back button lies outside the board: the blocker keeps the tap from it.
    ASSERT_TRUE(tapButton(GameView::kTagBack));
    EXPECT_EQ(current(), VIEW_GAME);
    EXPECT_TRUE(game()->IsArrowBusy());
}

TEST_F(GameScreenBack, NeitherBackLeavesWhileTheSolvedPuzzleWaitsForItsResult) {
    for (const std::string& word : std::vector<std::string>(words())) {
        ASSERT_TRUE(swipeWord(word)) << word;
        driver().advance(0.6);
        if (!game()->IsPlaying()) break;
    }
    ASSERT_FALSE(game()->IsPlaying());
    ASSERT_EQ(current(), VIEW_GAME);
    driver().back();
    EXPECT_EQ(current(), VIEW_GAME);
    ASSERT_TRUE(tapButton(GameView::kTagBack));
    EXPECT_EQ(current(), VIEW_GAME);
    EXPECT_FALSE(game()->IsBoosterBusy());
    // The result screen follows 2.0 s after the last word.
    driver().advance(2.0);
    EXPECT_EQ(current(), VIEW_LEVEL_SUBLEVEL_COMPLETED);
}

TEST_F(GameScreenBack, TheBackButtonLeavesForTheMapInLevelPlayAndTheMenuInTheDailyPuzzle) {
    ASSERT_TRUE(tapButton(GameView::kTagBack));
    EXPECT_EQ(current(), VIEW_LEVEL);
    enterDaily();
    ASSERT_EQ(current(), VIEW_GAME);
    EXPECT_FALSE(game()->IsBoosterBusy());  // a new puzzle clears what the last back set
    ASSERT_TRUE(tapButton(GameView::kTagBack));
    EXPECT_EQ(current(), VIEW_LAUNCH);
}

// A screen the game does not have (yet) leaves the player on a working game screen.
TEST_F(GameScreenBack, TheBackButtonToAMissingScreenLeavesTheButtonsWorking) {
    ViewManager::GetInstance()->RegisterView(VIEW_LEVEL, nullptr);
    ASSERT_TRUE(tapButton(GameView::kTagBack));
    EXPECT_EQ(current(), VIEW_GAME);
    EXPECT_FALSE(game()->IsBoosterBusy());
    EXPECT_FALSE(GlobalSettingManager::getInstance()->GetProcessingIAPArrow());
    setBalances(0, 1, 0, 0, 0);
    ASSERT_TRUE(tapButton(GameView::kTagHint));
    EXPECT_EQ(balances().Hints, 0);
}

}  // namespace
