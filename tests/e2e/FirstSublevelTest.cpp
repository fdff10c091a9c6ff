// A new player's first session in the desktop program, in each layout class: the first start's consent notice,
// the main menu, Play, every puzzle of the first sublevel solved by swiping its words, each result screen, the
// sublevel page and the level map. The program's player file must then hold what the same play stored here.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ViewManager.h"
#include "play/GameView.h"
#include "engine/scene/Menu.h"
#include "play/GameGrid.h"
#include "screens/LaunchView.h"
#include "screens/LoadingManager.h"
#include "services/ConsentPopupView.h"
#include "tests/e2e/E2ePlay.h"

namespace {

using e2e::LayoutClass;

class FirstSublevel : public e2e::PlayTest {};

// The value of one column in a row line of a PlayerState table.
std::string column(const std::string& row, const std::string& name) {
    const std::string line = "|" + row + "|", key = "|" + name + "=";
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return "?";
    const std::size_t from = at + key.size();
    return line.substr(from, line.find('|', from) - from);
}

TEST_P(FirstSublevel, FromTheFirstStartToTheLevelMap) {
    e2e::ScriptRecorder& r = recorder();
    const std::string shots = e2e::captureFolder("first-sublevel", GetParam().name);
    ASSERT_TRUE(startAndAcceptConsent(shots));
    std::vector<std::size_t> wordCounts;

    // Play on the main menu starts the stored position's puzzle.
    ASSERT_TRUE(r.tap(menu()->getPlayMenu()->getChildren().at(0)));
    for (int childlevel = 1; childlevel <= 4; ++childlevel) {
        ASSERT_TRUE(r.waitUntil([&] { return puzzleShown(childlevel); }, 12.0, 0.7)) << "childlevel " << childlevel;
        if (childlevel == 1) r.capture(shots + "puzzle-1.png");
        wordCounts.push_back(game()->getGameGrid()->getPuzzle().words.size());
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
    // Every word of the four puzzles is stored as found, and each childlevel as started and completed.
    const std::vector<std::string>& found = stored.tables.at("WordData");
    ASSERT_EQ(found.size(), 4u);
    for (std::size_t k = 0; k < found.size(); ++k) {
        const std::string indices = column(found[k], "RevealedWords");
        EXPECT_EQ(static_cast<std::size_t>(std::count(indices.begin(), indices.end(), ',')), wordCounts[k]) << found[k];
    }
    const std::vector<std::string>& childlevels = stored.tables.at("Childlevel");
    ASSERT_GE(childlevels.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(column(childlevels[k], "Childlevelid"), std::to_string(k + 1));
        EXPECT_EQ(column(childlevels[k], "Completed"), "1") << childlevels[k];
        EXPECT_EQ(column(childlevels[k], "PointsWon"), "10") << childlevels[k];
    }
    expectCaptured(shots, {"consent.png", "menu.png", "puzzle-1.png", "puzzle-1-solved.png", "result-1.png",
                           "result-4.png", "sublevel-page.png", "level-map.png"});
}

INSTANTIATE_TEST_SUITE_P(EveryLayoutClass, FirstSublevel, ::testing::ValuesIn(e2e::layoutClasses()),
                         e2e::layoutName);

}  // namespace
