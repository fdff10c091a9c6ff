// The daily puzzle in the desktop program, in each layout class: from the first start's menu, the daily-puzzle
// button, the puzzle solved by swiping its words, the result screen, the badges screen winning the first badge,
// its popup closed, and back to the menu. The program's player file must hold what the same play stored here.
#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.h"
#include "core/ViewManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "play/GameView.h"
#include "rewards/BadgesPopupView.h"
#include "screens/LaunchView.h"
#include "tests/e2e/E2ePlay.h"

namespace {

class DailyPuzzleFlow : public e2e::PlayTest {};

TEST_P(DailyPuzzleFlow, FromTheMenuToTheBadgesScreenAndBack) {
    e2e::ScriptRecorder& r = recorder();
    const std::string shots = e2e::captureFolder("daily-puzzle", GetParam().name);
    ASSERT_TRUE(startAndAcceptConsent(shots));
    ViewManager* views = ViewManager::GetInstance();

    // The daily-puzzle button sits below Play in the centre column.
    ASSERT_TRUE(r.tap(menu()->getPlayMenu()->getChildren().at(2)));
    ASSERT_TRUE(r.waitUntil(
        [&] { return GameManager::getInstance()->GetGameMode() == GAMEMODE_DAILY_PUZZLE && puzzleShown(1); }, 12.0,
        0.7));
    r.capture(shots + "daily-puzzle.png");
    ASSERT_NO_FATAL_FAILURE(solveShownPuzzle());
    r.capture(shots + "daily-puzzle-solved.png");
    // The points count up for 2.6 s.
    ASSERT_TRUE(r.waitUntil([&] { return current() == VIEW_LEVEL_SUBLEVEL_COMPLETED; }, 6.0, 3.0));
    r.capture(shots + "result.png");

    // The result leads to the badges screen, which stamps the first badge and celebrates it in the popup.
    ASSERT_TRUE(r.waitUntil([&] { return current() == VIEW_BADGE; }, 15.0, 1.0));
    r.capture(shots + "badges.png");
    auto* popup = static_cast<BadgesPopupView*>(views->GetView(POPUP_BADGES));
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(r.waitUntil([&] { return views->GetCurrentPopup() == popup; }, 10.0, 1.5));
    EXPECT_EQ(popup->getBadgeId(), 1);
    EXPECT_EQ(driver().textOf(popup->getTitleLabel()), "New Badge");
    r.capture(shots + "badge-popup.png");
    ASSERT_TRUE(r.tap(popup->getCloseButton()));
    ASSERT_TRUE(r.waitUntil([&] { return views->GetCurrentPopup() == nullptr; }, 3.0, 1.0));
    EXPECT_EQ(current(), VIEW_BADGE);
    r.capture(shots + "badges-after.png");
    r.back();
    ASSERT_TRUE(r.waitUntil([&] { return current() == VIEW_LAUNCH; }, 3.0, 1.5)) << current();
    r.capture(shots + "menu-after.png");

    const e2e::PlayerState stored = playInProgramAndCompare(shots);
    ASSERT_FALSE(HasFatalFailure());
    // Puzzle 1 is today's: completed, its words revealed.
    ASSERT_EQ(stored.tables.at("DailyPuzzleData").size(), 1u);
    EXPECT_EQ(stored.value("DailyPuzzleData.Puzzleid"), 1);
    EXPECT_EQ(stored.value("DailyPuzzleData.Completed"), 1);
    EXPECT_EQ(stored.tables.at("DailyPuzzleData")[0].find("RevealedWords=|"), std::string::npos);
    EXPECT_GT(stored.value("DailyPuzzle.PointsWon"), 0);
    // The first badge (one day) is won and the second is the one in progress.
    EXPECT_EQ(stored.value("UserData.CurrentBadge"), 2);
    EXPECT_EQ(stored.value("UserData.CurrentBadgeDays"), 0);
    const std::vector<std::string>& badges = stored.tables.at("Badges");
    ASSERT_GE(badges.size(), 2u);
    EXPECT_EQ(badges[0], "Id=1|CurrentDays=1|Started=1|Unlocked=1");
    EXPECT_EQ(badges[1], "Id=2|CurrentDays=0|Started=1|Unlocked=0");
    EXPECT_EQ(stored.value("UserData.Points"), stored.value("DailyPuzzle.PointsWon"));
    EXPECT_GE(stored.value("UserData.Coins"), startCoins());
    // The level play's position is untouched.
    EXPECT_EQ(stored.value("LevelInfo.Childlevel"), 1);
    EXPECT_TRUE(stored.tables.at("WordData").empty());
    expectCaptured(shots, {"consent.png", "menu.png", "daily-puzzle.png", "daily-puzzle-solved.png", "result.png",
                           "badges.png", "badge-popup.png", "badges-after.png", "menu-after.png"});
}

INSTANTIATE_TEST_SUITE_P(EveryLayoutClass, DailyPuzzleFlow, ::testing::ValuesIn(e2e::layoutClasses()),
                         e2e::layoutName);

}  // namespace
