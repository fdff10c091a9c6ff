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

TEST_P(FirstSublevel, FromTheFirstStartToTheLevelMap) {
    e2e::ScriptRecorder& r = recorder();
    const std::string shots = e2e::captureFolder("first-sublevel", GetParam().name);
    ASSERT_TRUE(startAndAcceptConsent(shots));
    std::vector<std::size_t> wordCounts;

    ASSERT_NO_FATAL_FAILURE(e2e::playFirstSublevel(r, shots, &wordCounts));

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
        const std::string indices = e2e::column(found[k], "RevealedWords");
        EXPECT_EQ(static_cast<std::size_t>(std::count(indices.begin(), indices.end(), ',')), wordCounts[k]) << found[k];
    }
    const std::vector<std::string>& childlevels = stored.tables.at("Childlevel");
    ASSERT_GE(childlevels.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(e2e::column(childlevels[k], "Childlevelid"), std::to_string(k + 1));
        EXPECT_EQ(e2e::column(childlevels[k], "Completed"), "1") << childlevels[k];
        EXPECT_EQ(e2e::column(childlevels[k], "PointsWon"), "10") << childlevels[k];
    }
    expectCaptured(shots, {"consent.png", "menu.png", "puzzle-1.png", "puzzle-1-solved.png", "result-1.png",
                           "result-4.png", "sublevel-page.png", "level-map.png"});
}

INSTANTIATE_TEST_SUITE_P(EveryLayoutClass, FirstSublevel, ::testing::ValuesIn(e2e::layoutClasses()),
                         e2e::layoutName);

}  // namespace
