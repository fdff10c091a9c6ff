// The game screen once it has been left, or while something else stands over it: a swipe held across Back or
// across a reload of the circle matches nothing, the rating prompt armed on entering does not follow the player
// to another screen, and a booster is not paid for a puzzle that is not in front of the player.
#include <gtest/gtest.h>

#include <functional>

#include "data/PropertyManager.h"
#include "play/LetterRack.h"
#include "rewards/RatingManager.h"
#include "tests/play/CircleTestSupport.h"
#include "tests/play/GameScreenSupport.h"

namespace {

class GameScreenLeaving : public screentest::GameScreenTest {
protected:
    std::string strip() const { return game()->getLetterRack()->getText(); }
    std::string storedWords(int childlevel) const {
        _GameData saved;
        EXPECT_TRUE(LocalDBManager::getInstance()->getGameData(childlevel, saved));
        return saved.revealedWords;
    }
    BaseView* popup() const { return ViewManager::GetInstance()->GetCurrentPopup(); }
};

TEST_F(GameScreenLeaving, ASwipeHeldAcrossBackOrAReloadMatchesNothingAndTheNextStartsClean) {
    struct Case {
        const char* name;
        std::function<void()> leave;
        _viewtypes shownAfter;
        int childlevel;  // a fresh puzzle each, so that its first word is still to find
    };
    const Case cases[] = {
        {"back", [this] { driver().back(); }, VIEW_LEVEL, 2},
        {"reload",
         [this] {
             game()->CleanGameView();
             game()->LoadGameView();
         },
         VIEW_GAME, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterLevel(1, c.childlevel);
        driver().advance(1.0);
        const std::string word = words().front();
        const int childlevel = model()->getGameData().id;
        const std::string before = storedWords(childlevel);
        std::vector<engine::Vec2> path = circletest::pathThrough(circle(), circletest::tilesFor(circle(), word));
        ASSERT_EQ(path.size(), 2 * word.size() - 1);
        gametest::EventCounter<EventWordFoundInGameGrid> found;
        gametest::EventCounter<EventEmptyLetterRack> emptied;
        driver().touchBegin(0, path.front());
        for (std::size_t i = 1; i < path.size(); ++i) {
            driver().touchMove(0, path[i]);
            driver().step();
        }
        ASSERT_EQ(strip(), word);
        c.leave();
        EXPECT_EQ(emptied.count, 1);
        EXPECT_EQ(strip(), "");
        driver().touchEnd(0, path.back());
        driver().advance(2.5);
        EXPECT_EQ(found.count, 0);
        EXPECT_EQ(storedWords(childlevel), before);
        EXPECT_EQ(current(), c.shownAfter);

        if (current() != VIEW_GAME) enterLevel(1, c.childlevel);
        driver().advance(1.0);
        path = circletest::pathThrough(circle(), circletest::tilesFor(circle(), word));  // a reload may move tiles
        driver().touchBegin(1, path.front());
        EXPECT_EQ(strip(), word.substr(0, 1));
        for (std::size_t i = 1; i < path.size(); ++i) {
            driver().touchMove(1, path[i]);
            driver().step();
        }
        driver().touchEnd(1, path.back());
        driver().step();
        EXPECT_EQ(found.count, 1);
        ViewManager::GetInstance()->switchView(VIEW_LEVEL);
    }
}

TEST_F(GameScreenLeaving, TheRatingPromptDoesNotFollowThePlayerOffTheScreen) {
    std::string state = "0";
    ASSERT_TRUE(PropertyManager::getInstance()->SetProperty(1, 2, state));
    ASSERT_TRUE(LocalDBManager::getInstance()->setCurrentLevelSublevel(2, 4, 20));
    ASSERT_TRUE(RatingManager::GetInstance()->Initialize());
    const _viewtypes leaveTo[] = {VIEW_LEVEL, VIEW_LAUNCH};
    for (_viewtypes to : leaveTo) {
        SCOPED_TRACE(to);
        enterLevel(4, 20);
        ASSERT_EQ(current(), VIEW_GAME);
        driver().advance(0.5);
        if (to == VIEW_LEVEL)
            driver().back();
        else
            ViewManager::GetInstance()->switchView(to);
        driver().advance(1.5);
        EXPECT_EQ(current(), to);
        EXPECT_EQ(popup(), nullptr);
        ASSERT_TRUE(PropertyManager::getInstance()->GetProperty(1, 2, state));
        EXPECT_EQ(state, "0");  // not recorded as shown: it is still due the next time
    }
}

TEST_F(GameScreenLeaving, ABoosterIsNotPaidForAPuzzleThatIsNotInFront) {
    setBalances(1000, 1, 1, 1, 1);
    const std::function<void()> boosters[] = {[this] { game()->menuCallbackUseHint(nullptr); },
                                              [this] { game()->menuCallbackUseBomb(nullptr); },
                                              [this] { game()->menuCallbackUseRocket(nullptr); },
                                              [this] { game()->menuCallbackUseArrow(nullptr); }};
    struct Case {
        const char* name;
        std::function<void()> away;
    };
    const Case cases[] = {
        {"left", [] { ViewManager::GetInstance()->switchView(VIEW_LEVEL); }},
        {"under a popup", [] { ViewManager::GetInstance()->showPopupView(POPUP_SETTINGS); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterLevel(1, 2);
        driver().advance(1.0);
        const std::string before = storedWords(model()->getGameData().id);
        c.away();
        for (const auto& use : boosters) use();
        driver().advance(2.0);
        const _UserDetails after = balances();
        EXPECT_EQ(after.Coins, 1000);
        EXPECT_EQ(after.Hints + after.Bombs + after.Rockets + after.Arrows, 4);
        EXPECT_EQ(storedWords(model()->getGameData().id), before);
        EXPECT_FALSE(game()->IsBoosterBusy());
        if (popup()) ViewManager::GetInstance()->closePopupView(POPUP_SETTINGS);
    }
}

// The word-found banner fades with its screen's tasks: one left half faded is not on the next puzzle.
TEST_F(GameScreenLeaving, TheWordFoundBannerLeftMidFadeIsNotOnTheNextPuzzle) {
    enterLevel(4, 16);  // EAT, EAST, SEAT, TEAS
    driver().advance(1.0);
    engine::Node* banner = game()->getChildByTag(GameView::kTagBanner);
    ASSERT_NE(banner, nullptr);
    // Words in a row until the streak earns a banner, the last word kept back (a solved puzzle holds Back).
    const std::vector<std::string> all = words();
    bool shown = false;
    for (std::size_t i = 0; i + 1 < all.size() && !shown; ++i) {
        ASSERT_TRUE(swipeWord(all[i]));
        shown = stepUntil([&] { return banner->isVisible() && banner->getOpacity() < 200; }, 150) >= 0;
    }
    ASSERT_TRUE(shown);
    driver().back();
    ASSERT_EQ(current(), VIEW_LEVEL);
    enterLevel(1, 2);
    driver().advance(0.2);
    EXPECT_FALSE(banner->isVisible());
}

}  // namespace
