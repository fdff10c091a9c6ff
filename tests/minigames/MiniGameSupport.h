#pragma once
// Shared by the mini-game tests: a started game at a fixed time with a chosen heart balance, a record of the
// balance-change events, and answers given by tapping the shown option buttons.
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/ViewManager.h"
#include "data/EconomyManager.h"
#include "data/EventEconomyChanged.h"
#include "engine/scene/MenuItemSprite.h"
#include "minigames/MiniGameRandom.h"
#include "minigames/MiniGameView.h"
#include "tests/core/ManagerTestSupport.h"

namespace minigametest {

struct EconomyEvents {
    EconomyEvents() { EventManager::RegisterForEvent(this, &EconomyEvents::onEvent); }
    ~EconomyEvents() { EventManager::UnRegisterForEvent(this, &EconomyEvents::onEvent); }
    void onEvent(EventEconomyChanged* event) { seen.push_back(event->title + "|" + event->message); }
    std::vector<std::string> seen;
};

// The whole timeline of an answer, from the tap to the next question: the button's bounce, then a right
// answer's 0.5 s and 1.0 s, or a wrong answer's 0.1 s, 1.8 s of blinking, 0.5 s, 0.4 s of the heart, 0.5 s
// and 2.0 s.
inline constexpr double kButtonDelay = 0.2;
inline constexpr double kRightAnswer = kButtonDelay + 0.5 + 1.0;
inline constexpr double kWrongAnswer = kButtonDelay + 0.1 + 1.8 + 0.5 + 0.4 + 0.5 + 2.0;
// A won round adds the reward's flight (1.0 s wait, 0.5 s flight) and 1.0 s before the next question.
inline constexpr double kRoundReward = 1.0 + 0.5 + 1.0;

class MiniGameTest : public gametest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        minigame::resetOptionsGenerator();
    }
    void startWithHearts(int hearts) {
        start(gametest::kNoon);
        setHearts(hearts);
    }
    void setHearts(int hearts) { ASSERT_TRUE(EconomyManager::getInstance()->IncrementWheels(hearts - wheels(), true)); }
    MiniGameView* open(_viewtypes type) {
        EXPECT_TRUE(ViewManager::GetInstance()->switchView(type));
        return static_cast<MiniGameView*>(ViewManager::GetInstance()->GetView(type));
    }
    // Taps the right option, or the first wrong one.
    void tapOption(MiniGameView* view, bool right) {
        std::vector<engine::MenuItemSprite*> shown = view->getShownOptions();
        ASSERT_FALSE(shown.empty());
        int position = view->getAnswerPosition();
        if (!right) {
            position = -1;
            for (std::size_t i = 0; i < shown.size(); ++i)
                if (view->getOptions().at(i) != view->getAnswer()) {
                    position = static_cast<int>(i);
                    break;
                }
        }
        ASSERT_GE(position, 0);
        ASSERT_TRUE(driver().tapNode(shown.at(position)));
    }
    void answer(MiniGameView* view, bool right) {
        tapOption(view, right);
        // Each one-shot step fires on the first frame at or after its time: a little slack covers the frames.
        driver().advance((right ? kRightAnswer : kWrongAnswer) + 0.2);
    }
};

}  // namespace minigametest
