// The result screen in every layout class: each text, the score panel, the bar and the coin counter lie inside
// the visible window, and none covers another; so does the reward amount while the reward box is open.
#include <gtest/gtest.h>

#include "core/CustomSlider.h"
#include "core/GlobalSettingManager.h"
#include "core/ViewManager.h"
#include "data/EconomyManager.h"
#include "data/LocalDBManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "play/GameLevelSubCompletedView.h"
#include "play/LevelManager.h"
#include "tests/core/LayoutCheck.h"
#include "tests/core/uikit/UikitTestSupport.h"

namespace {

using layoutcheck::describe;
using layoutcheck::expectLaidOut;
using layoutcheck::inside;
using layoutcheck::visible;
using layoutcheck::worldBox;

class ResultLayout : public uikittest::LoadedGameTest, public ::testing::WithParamInterface<uikittest::LayoutClass> {
protected:
    ResultLayout() : LoadedGameTest(GetParam().frame) {}
    void SetUp() override {
        LoadedGameTest::SetUp();
        views = ViewManager::GetInstance();
        result = static_cast<GameLevelSubCompletedView*>(views->GetView(VIEW_LEVEL_SUBLEVEL_COMPLETED));
        ASSERT_NE(result, nullptr);
    }
    void solve(int level, int sublevel, int childlevel, int won, int stars, int bonusWords) {
        ASSERT_TRUE(LocalDBManager::getInstance()->setCurrentLevelSublevel(level, sublevel, childlevel));
        LevelManager::getInstance()->Initialize();
        GlobalSettingManager::getInstance()->SetCurrGameBonusWords(bonusWords);
        ASSERT_TRUE(EconomyManager::getInstance()->IncrementPoints(won, true));
        LevelManager::getInstance()->MoveNextSubLevel(childlevel, won, stars);
        ASSERT_TRUE(views->switchView(VIEW_LEVEL_SUBLEVEL_COMPLETED));
    }
    engine::Node* caption() {
        for (engine::Node* child : result->getScorePanel()->getChildren())
            if (driver().textOf(child) == "WISDOM") return child;
        return nullptr;
    }
    // The shown texts and pieces of the screen, none covering another, all inside the window.
    void expectScreenLaidOut(bool withProgress) {
        layoutcheck::Parts parts{
            {"title", result->getTitleLabel()},
            {"rating", result->getRatingLabel()},
            {"coin counter", result->getCoinCounter()},
        };
        if (withProgress) {
            parts.push_back({"progress", result->getProgressLabel()});
            parts.push_back({"bar", result->getProgressBar()});
        }
        parts.push_back({"score panel", result->getScorePanel()});
        expectLaidOut(parts, result);
        // The score and its caption inside the panel, apart from each other.
        expectLaidOut({{"score", result->getScoreLabel()}, {"caption", caption()}}, result->getScorePanel());
        EXPECT_TRUE(inside(worldBox(result->getCoinLabel()), worldBox(result->getCoinCounter())));
    }

    ViewManager* views = nullptr;
    GameLevelSubCompletedView* result = nullptr;
};

TEST_P(ResultLayout, AFirstSolveWithTheRewardBox) {
    EconomyManager::getInstance()->IncrementCoins(98765, true);  // a wide balance
    solve(1, 1, 4, 1234, 2, 2);
    // At rest after the count-up and the progress step (two bonus words: 6.2 s).
    driver().advance(6.3);
    expectScreenLaidOut(true);
    EXPECT_EQ(driver().textOf(result->getRatingLabel()), "Awesome!");
    // The reward has come forward with its amount (the progress is hidden then): 7.9 s + 1.5 s.
    driver().advance(9.6 - 6.3);
    ASSERT_TRUE(result->getRewardAmountLabel()->isVisible());
    expectLaidOut({{"title", result->getTitleLabel()},
                   {"reward amount", result->getRewardAmountLabel()},
                   {"rating", result->getRatingLabel()},
                   {"coin counter", result->getCoinCounter()},
                   {"score panel", result->getScorePanel()}},
                  result);
    EXPECT_TRUE(inside(worldBox(result->getRewardPicture()), visible()))
        << describe(worldBox(result->getRewardPicture()));
}

// The widest rating word beside the coin counter.
TEST_P(ResultLayout, TheWidestRatingWord) {
    result->GetJobCompleteMessage(1);
    result->GetJobCompleteMessage(1);
    solve(1, 1, 2, 10, 1, 0);
    driver().advance(4.3);
    ASSERT_EQ(driver().textOf(result->getRatingLabel()), "Congratulation!");
    expectScreenLaidOut(true);
}

TEST_P(ResultLayout, AReplay) {
    solve(1, 2, 7, 10, 1, 0);
    driver().advance(0.1);
    LevelManager::getInstance()->MoveNextSubLevel(2, 0, 0);
    ASSERT_TRUE(views->switchView(VIEW_LEVEL_SUBLEVEL_COMPLETED));
    driver().advance(3.5);  // at rest after the panel's pulse
    EXPECT_EQ(driver().textOf(result->getRatingLabel()), "Already Done");
    expectScreenLaidOut(false);
}

INSTANTIATE_TEST_SUITE_P(LayoutClasses, ResultLayout, ::testing::ValuesIn(uikittest::kLayoutClasses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
