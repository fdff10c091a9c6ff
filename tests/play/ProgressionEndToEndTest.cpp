// A whole fixture sublevel played by swipes on the driver: each childlevel entered as the way on from the last
// result enters it, solved by swiping its words, scored, advanced and shown on the result screen, until the
// sublevel's reward box leads to the sublevel page. The stored position, points, flags, coins and the screens
// passed through are checked.
#include <gtest/gtest.h>

#include <vector>

#include "play/GameLevelSubCompletedView.h"
#include "play/GameView.h"
#include "play/LevelManager.h"
#include "tests/play/CircleTestSupport.h"
#include "tests/play/ResultTestSupport.h"

namespace {

using resulttest::EventLog;

class ProgressionEndToEnd : public uikittest::LoadedGameTest {
protected:
    void SetUp() override {
        WordMeaningBucket::destroyInstance();
        LoadedGameTest::SetUp();
        if (HasFatalFailure()) return;
        views = ViewManager::GetInstance();
        for (_viewtypes type : {VIEW_LAUNCH, VIEW_LEVEL, VIEW_BADGE, VIEW_SUBLEVEL})
            if (!views->GetView(type)) views->RegisterView(type, gametest::makeRecordingView("stand-in", journal));
        game = static_cast<GameView*>(views->GetView(VIEW_GAME));
        ASSERT_NE(game, nullptr);
        ASSERT_NE(views->GetView(VIEW_LEVEL_SUBLEVEL_COMPLETED), nullptr);
    }
    void TearDown() override {
        LoadedGameTest::TearDown();
        WordMeaningBucket::destroyInstance();
    }
    // Steps one frame at a time, noting each screen that becomes current.
    void advanceNoting(double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5); ++frame) {
            driver().step();
            const _viewtypes now = views->GetCurrentViewType();
            if (screens.empty() || screens.back() != now) screens.push_back(now);
        }
    }
    void swipe(const std::string& word) {
        std::vector<int> tiles = circletest::tilesFor(game->getGameGrid(), word);
        ASSERT_EQ(tiles.size(), word.size()) << word;
        driver().swipe(circletest::pathThrough(game->getGameGrid(), tiles), 3);
        advanceNoting(0.7);
    }
    int coins() {
        _UserDetails details{};
        EXPECT_TRUE(LocalDBManager::getInstance()->getUserDetails(details));
        return details.Coins;
    }
    int points() {
        int value = 0;
        EXPECT_TRUE(EconomyManager::getInstance()->GetPoints(value));
        return value;
    }

    ViewManager* views = nullptr;
    GameView* game = nullptr;
    gametest::Journal journal;
    std::vector<_viewtypes> screens;
};

TEST_F(ProgressionEndToEnd, TheFirstSublevelFromItsFirstPuzzleToTheSublevelPage) {
    LocalDBManager* store = LocalDBManager::getInstance();
    int lastChildlevel = 0;
    ASSERT_TRUE(store->getChildlevelsForSublevel(1, lastChildlevel));
    ASSERT_EQ(lastChildlevel, 4);
    const int pointsBefore = points(), coinsBefore = coins();
    int coinsAtLastResult = 0;
    EventLog<EventSublevelChanged> entered;
    EventLog<EventChildlevelCompleted> childlevelDone;
    EventLog<EventSublevelCompleted> sublevelDone;
    EventLog<EventLevelChanged> page;

    // The main menu's Play at the stored position.
    int level = 0, sublevel = 0, childlevel = 0;
    ASSERT_TRUE(store->getCurrentLevelSublevel(level, sublevel, childlevel));
    ASSERT_EQ(childlevel, 1);
    EventSublevelChanged play(sublevel, childlevel);
    EventManager::FireEvent(play);
    advanceNoting(1.0);

    for (int id = 1; id <= lastChildlevel; ++id) {
        ASSERT_EQ(views->GetCurrentViewType(), VIEW_GAME) << "childlevel " << id;
        const _GameData puzzle = game->getGameGrid()->getPuzzle();
        ASSERT_EQ(puzzle.id, id);
        for (const std::string& word : puzzle.words) swipe(word);
        // 2 s after the last word the puzzle is scored and the result screen shows it.
        advanceNoting(2.0);
        ASSERT_EQ(views->GetCurrentViewType(), VIEW_LEVEL_SUBLEVEL_COMPLETED) << "childlevel " << id;
        coinsAtLastResult = coins();
        // The result's way on: the next childlevel 5.9 s later, or the reward box and the sublevel page.
        advanceNoting(id < lastChildlevel ? 6.5 : 10.5);
    }

    EXPECT_EQ(views->GetCurrentViewType(), VIEW_SUBLEVEL);
    std::vector<_viewtypes> expected;
    for (int id = 1; id <= lastChildlevel; ++id) {
        expected.push_back(VIEW_GAME);
        expected.push_back(VIEW_LEVEL_SUBLEVEL_COMPLETED);
    }
    expected.push_back(VIEW_SUBLEVEL);
    EXPECT_EQ(screens, expected);

    // Each childlevel was entered once, at the stored position; three childlevel results and one sublevel end.
    ASSERT_EQ(entered.size(), 4u);
    for (int id = 1; id <= 4; ++id) {
        EXPECT_EQ(entered.events[id - 1].sublevelId, 1);
        EXPECT_EQ(entered.events[id - 1].childlevelId, id);
    }
    ASSERT_EQ(childlevelDone.size(), 3u);
    ASSERT_EQ(sublevelDone.size(), 1u);
    EXPECT_EQ(sublevelDone.events[0].sublevelId, 1);
    EXPECT_EQ(sublevelDone.events[0].childlevelId, 4);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page.events[0].sublevelId, 1);

    // The position, the scores and flags, the points and the sublevel's reward.
    ASSERT_TRUE(store->getCurrentLevelSublevel(level, sublevel, childlevel));
    EXPECT_EQ(level, 1);
    EXPECT_EQ(sublevel, 2);
    EXPECT_EQ(childlevel, 5);
    EXPECT_EQ(LevelManager::getInstance()->GetLastChildlevel(), 8);
    int won = 0;
    for (int id = 1; id <= 4; ++id) {
        int sublevelOf = 0, hints = 0, arrows = 0, bombs = 0, rockets = 0, spent = 0, pointsWon = 0, starsWon = 0;
        ASSERT_TRUE(store->getSublevelGameData(id, sublevelOf, hints, arrows, bombs, rockets, spent, pointsWon,
                                               starsWon));
        EXPECT_EQ(pointsWon, 10) << id;  // nothing spent: the full points of an early childlevel
        EXPECT_EQ(starsWon, 3) << id;
        won += pointsWon;
        int flag = 0;
        ASSERT_TRUE(store->getChildlevelCompletedStatus(id, flag));
        EXPECT_EQ(flag, 1) << id;
        ASSERT_TRUE(store->getChildlevelStartedStatus(id, flag));
        EXPECT_EQ(flag, 1) << id;
    }
    EXPECT_EQ(points(), pointsBefore + won);
    int flag = 0;
    ASSERT_TRUE(store->getSublevelCompletedStatus(1, flag));
    EXPECT_EQ(flag, 1);
    ASSERT_TRUE(store->getSublevelStartedStatus(1, flag));
    EXPECT_EQ(flag, 1);
    ASSERT_TRUE(store->getChildlevelCompletedStatus(5, flag));
    EXPECT_EQ(flag, 0);
    // The board's word coins came during play; the result screen added the reward box (no bonus words).
    EXPECT_GE(coinsAtLastResult, coinsBefore);
    EXPECT_EQ(coins(), coinsAtLastResult + resulttest::kFixtureReward);
}

}  // namespace
