// "Guess The Bird" in the desktop program, in each layout class: from the first start's menu, two wrong answers
// (a heart each), then the first round won by two right answers (a heart back), and the back button to the menu.
//
// Which place is asked comes from the clock, so the two processes ask different places; where the right name
// stands among the three comes from the options' own generator, which every process starts alike, so the same
// taps answer alike in both.
#include <gtest/gtest.h>

#include <string>

#include "core/ViewManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "minigames/GuessBirdView.h"
#include "minigames/MiniGameRandom.h"
#include "screens/LaunchView.h"
#include "tests/e2e/E2ePlay.h"

namespace {

class MiniGameFlow : public e2e::PlayTest {
protected:
    void SetUp() override {
        // As in a new process: the order of the options is drawn from the generator's first values.
        minigame::resetOptionsGenerator();
        e2e::PlayTest::SetUp();
    }
    GuessBirdView* bird() const {
        return static_cast<GuessBirdView*>(ViewManager::GetInstance()->GetView(VIEW_GUESS_BIRD));
    }
    // The next question is up: options shown, nothing running.
    bool asking(int answers) const {
        GuessBirdView* view = bird();
        return current() == VIEW_GUESS_BIRD && view && !view->isBusy() && view->getAnswers() == answers &&
               view->getShownOptions().size() == 3 && ViewManager::GetInstance()->GetCurrentPopup() == nullptr;
    }
    // Taps the right option or the first wrong one, then waits for the next question.
    void answer(bool right, const std::string& shot = "") {
        GuessBirdView* view = bird();
        const int answers = view->getAnswers();
        int position = view->getAnswerPosition();
        if (!right)
            for (int i = 0; i < 3; ++i)
                if (view->getOptions().at(i) != view->getAnswer()) {
                    position = i;
                    break;
                }
        ASSERT_GE(position, 0);
        ASSERT_TRUE(recorder().tap(view->getShownOptions().at(position)));
        if (!shot.empty()) {
            recorder().wait(right ? 0.4 : 1.2);
            recorder().capture(shot);
        }
        ASSERT_TRUE(recorder().waitUntil([&] { return asking(answers + 1); }, 10.0, 1.0)) << "answer " << answers;
    }
};

TEST_P(MiniGameFlow, TwoHeartsLostThenTheFirstRoundWon) {
    e2e::ScriptRecorder& r = recorder();
    const std::string shots = e2e::captureFolder("guess-the-bird", GetParam().name);
    ASSERT_TRUE(startAndAcceptConsent(shots));
    const long long hearts = recordedState().value("UserData.Wheels");
    ASSERT_GE(hearts, 3);

    // "Guess The Bird" is the right end of the mini-game row.
    ASSERT_TRUE(r.tap(menu()->getGamesMenu()->getChildren().at(2)));
    ASSERT_TRUE(r.waitUntil([&] { return asking(0); }, 8.0, 1.0));
    EXPECT_EQ(driver().textOf(bird()->getTitleLabel()), "Guess The Bird");
    r.capture(shots + "question.png");
    ASSERT_NO_FATAL_FAILURE(answer(false, shots + "wrong.png"));
    ASSERT_NO_FATAL_FAILURE(answer(false));
    EXPECT_EQ(driver().textOf(bird()->getHeartCountLabel()), std::to_string(hearts - 2));
    ASSERT_NO_FATAL_FAILURE(answer(true, shots + "right.png"));
    ASSERT_NO_FATAL_FAILURE(answer(true, shots + "round-won.png"));
    EXPECT_EQ(bird()->getRoundNumber(), 2);
    EXPECT_EQ(driver().textOf(bird()->getHeartCountLabel()), std::to_string(hearts - 1));
    r.capture(shots + "next-round.png");
    // The back key does nothing on this screen; its back button leads to the menu.
    ASSERT_TRUE(r.tap(bird()->getTopBar()->getChildren().at(1)));
    ASSERT_TRUE(r.waitUntil([&] { return current() == VIEW_LAUNCH; }, 3.0, 1.5)) << current();
    r.capture(shots + "menu-after.png");

    const e2e::PlayerState stored = playInProgramAndCompare(shots);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(stored.value("UserData.Wheels"), hearts - 1);
    EXPECT_EQ(stored.value("UserData.Coins"), startCoins());
    EXPECT_EQ(stored.value("UserData.Points"), 0);
    EXPECT_EQ(stored.value("LevelInfo.Childlevel"), 1);
    expectCaptured(shots, {"question.png", "wrong.png", "right.png", "round-won.png", "next-round.png",
                           "menu-after.png"});
}

INSTANTIATE_TEST_SUITE_P(EveryLayoutClass, MiniGameFlow, ::testing::ValuesIn(e2e::layoutClasses()),
                         e2e::layoutName);

}  // namespace
