// A new player's first session in the desktop program, in each layout class: the first start's consent notice,
// the main menu, Play, every puzzle of the first sublevel solved by swiping its words, each result screen, the
// sublevel page and the level map. The program's player file must then hold what the same play stored here.
#include <gtest/gtest.h>

#include <string>

#include "core/ViewManager.h"
#include "play/GameView.h"
#include "engine/scene/Menu.h"
#include "screens/LaunchView.h"
#include "screens/LoadingManager.h"
#include "services/ConsentPopupView.h"
#include "tests/e2e/E2ePlay.h"

namespace {

using e2e::LayoutClass;

class FirstSublevel : public e2e::PlayTest {};

TEST_P(FirstSublevel, FromTheFirstStartToTheLevelMap) {
    e2e::ScriptRecorder& r = recorder();
    const std::string shots = e2e::captureFolder("first-sublevel", GetParam().name);
    ASSERT_TRUE(startAndAcceptConsent(shots));

    // Play on the main menu starts the stored position's puzzle.
    ASSERT_TRUE(r.tap(menu()->getPlayMenu()->getChildren().at(0)));
    for (int childlevel = 1; childlevel <= 4; ++childlevel) {
        ASSERT_TRUE(r.waitUntil([&] { return puzzleShown(childlevel); }, 12.0, 0.7)) << "childlevel " << childlevel;
        if (childlevel == 1) r.capture(shots + "puzzle-1.png");
        ASSERT_NO_FATAL_FAILURE(solveShownPuzzle());
        if (childlevel == 1) r.capture(shots + "puzzle-1-solved.png");
        ASSERT_TRUE(r.waitUntil([&] { return current() == VIEW_LEVEL_SUBLEVEL_COMPLETED; }, 6.0, 1.0));
        r.capture(shots + "result-" + std::to_string(childlevel) + ".png");
    }
    // The last result's reward box leads to the sublevel page of the next place.
    ASSERT_TRUE(r.waitUntil([&] { return current() == VIEW_SUBLEVEL; }, 15.0, 4.0));
    r.capture(shots + "sublevel-page.png");
    // Back leads to the level map.
    r.back();
    ASSERT_TRUE(r.waitUntil([&] { return current() == VIEW_LEVEL; }, 3.0, 1.5)) << current();
    r.capture(shots + "level-map.png");

    const e2e::PlayerState expected = recordedState();
    EXPECT_EQ(expected.value("LevelInfo.Sublevel"), 2);
    EXPECT_EQ(expected.value("LevelInfo.Childlevel"), 5);
    ASSERT_NO_FATAL_FAILURE(playInProgram(shots));
    const e2e::PlayerState stored = programState();
    EXPECT_EQ(e2e::differences(expected, stored), "");
    EXPECT_EQ(stored.value("LevelInfo.Level"), 1);
    EXPECT_EQ(stored.value("LevelInfo.Sublevel"), 2);
    EXPECT_EQ(stored.value("LevelInfo.Childlevel"), 5);
    EXPECT_EQ(stored.value("UserData.Points"), 40);  // four early childlevels at their full 10 points
    EXPECT_GT(stored.value("UserData.Coins"), startCoins());
    EXPECT_EQ(stored.tables.at("WordData").size(), 4u);
    expectCaptured(shots, {"consent.png", "menu.png", "puzzle-1.png", "puzzle-1-solved.png", "result-1.png",
                           "result-4.png", "sublevel-page.png", "level-map.png"});
}

INSTANTIATE_TEST_SUITE_P(EveryLayoutClass, FirstSublevel, ::testing::ValuesIn(e2e::layoutClasses()),
                         e2e::layoutName);

}  // namespace
