// A new player's first minutes, offscreen, with touches as a finger makes them, and a picture of each step, for
// looking at the game without a display (scripts/play.sh runs it when there is none):
//   app_tour_capture --offscreen --size 1080x1920 --writable DIR/
//     ->  DIR/tour-1-menu.png, tour-2-swiping.png, tour-3-word.png, tour-4-result.png, tour-5-levelmap.png,
//         tour-6-popup.png
// The first-install notice is answered with OK; Play opens the first puzzle; its first word is pictured during
// and after the swipe; the rest of its words are swiped; then the result screen, the next puzzle left with the
// back key for the level map, and the settings popup over the map.
#include <cstdio>
#include <string>
#include <vector>

#include "core/GameApplication.h"
#include "core/ViewManager.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Node.h"
#include "play/GameGrid.h"
#include "play/GameModel.h"
#include "play/GameView.h"
#include "screens/LaunchView.h"
#include "tests/core/capture/CaptureSupport.h"
#include "tests/play/capture/PlayCaptureSupport.h"

namespace {

using capturetool::capture;

GameView* game() { return dynamic_cast<GameView*>(ViewManager::GetInstance()->GetCurrentView()); }

const std::vector<std::string>& words() {
    static const std::vector<std::string> none;
    return game() ? game()->getModel()->getGameData().words : none;
}

void tapPlay() {
    auto* menu = dynamic_cast<LaunchView*>(ViewManager::GetInstance()->GetCurrentView());
    if (!menu || !menu->getPlayMenu() || menu->getPlayMenu()->getChildren().empty()) return;
    engine::Node* play = menu->getPlayMenu()->getChildren().at(0);
    const engine::Size size = play->getContentSize();
    const engine::Vec2 at = play->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    engine::EventDispatcher* input = engine::Director::getInstance()->getEventDispatcher();
    input->touchBegan(0, at);
    input->touchEnded(0, at);
}

engine::Vec2 finger;

class TourApplication : public capturetool::StepsApplication {
protected:
    void scheduleSteps(engine::Node* steps) override {
        // Loading and the guest login take well under two seconds; each screen then gets time for its entrance.
        steps->scheduleOnce([](float) { capture("tour-1-menu.png"); }, 3.0f, "menu");
        steps->scheduleOnce([](float) { tapPlay(); }, 3.5f, "play");
        steps->scheduleOnce([](float) {
            if (!words().empty()) finger = capturetool::swipeAcross(game()->getGameGrid(), words().front(), false);
        }, 5.5f, "first word");
        steps->scheduleOnce([](float) { capture("tour-2-swiping.png"); }, 5.6f, "swiping");
        steps->scheduleOnce([](float) {
            engine::Director::getInstance()->getEventDispatcher()->touchEnded(0, finger);
        }, 5.8f, "let go");
        steps->scheduleOnce([](float) { capture("tour-3-word.png"); }, 7.5f, "word");
        // The rest of the first puzzle's words, one a second, while its screen is up.
        for (std::size_t i = 1; i < 12; ++i)
            steps->scheduleOnce([i](float) {
                if (game() && i < words().size()) capturetool::swipeAcross(game()->getGameGrid(), words()[i]);
            }, 7.0f + 1.2f * static_cast<float>(i), "word " + std::to_string(i));
        // Once the result screen is up: its picture after its count-up; once it has moved on to the next puzzle,
        // the back key to the level map, and a popup over the map.
        steps->schedule([steps](float) {
            if (ViewManager::GetInstance()->GetCurrentViewType() != VIEW_LEVEL_SUBLEVEL_COMPLETED) return;
            steps->unschedule("result");
            steps->scheduleOnce([](float) { capture("tour-4-result.png"); }, 3.0f, "result capture");
            steps->schedule([steps](float) {
                if (ViewManager::GetInstance()->GetCurrentViewType() != VIEW_GAME) return;
                steps->unschedule("next puzzle");
                steps->scheduleOnce([](float) { ViewManager::GetInstance()->HandleBackButton(); }, 1.5f, "back");
                steps->scheduleOnce([](float) { capture("tour-5-levelmap.png"); }, 3.0f, "map capture");
                steps->scheduleOnce([](float) { ViewManager::GetInstance()->showPopupView(POPUP_SETTINGS); }, 3.5f,
                                    "popup");
                steps->scheduleOnce([](float) { capture("tour-6-popup.png"); }, 4.5f, "popup capture");
                steps->scheduleOnce([](float) { engine::Director::getInstance()->end(); }, 5.0f, "end");
            }, "next puzzle");
        }, "result");
        // A tour that never reaches the result screen still ends.
        steps->scheduleOnce([](float) { engine::Director::getInstance()->end(); }, 60.0f, "give up");
    }
};

}  // namespace

int main(int argc, char** argv) { return capturetool::run<TourApplication>("app_tour_capture", argc, argv); }
