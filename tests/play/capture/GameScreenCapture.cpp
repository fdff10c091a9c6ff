// Renders the game screen with the software renderer mid-puzzle and writes pictures of it, for looking at its
// layout in a frame size: two words swiped on the sixtieth puzzle (the first caught while the finger still holds
// it, then in its flight to the board), then a rocket in flight, then the arrow waiting for a tile, then a praise
// banner:
//   play_game_capture --offscreen --size 1536x2048 --writable DIR/
//     ->  DIR/game-swipe.png, game-flight.png, game-rocket.png, game-arrow.png, game-banner.png
#include <cstdio>
#include <string>
#include <vector>

#include "core/Events.h"
#include "core/GameApplication.h"
#include "core/ViewManager.h"
#include "data/EconomyManager.h"
#include "data/LocalDBManager.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "play/GameGrid.h"
#include "play/GameModel.h"
#include "play/GameView.h"
#include "tests/core/capture/CaptureSupport.h"
#include "tests/play/capture/PlayCaptureSupport.h"

namespace {

using capturetool::capture;

engine::Vec2 held;  // where a held finger rests

GameView* game() { return static_cast<GameView*>(ViewManager::GetInstance()->GetView(VIEW_GAME)); }

// Swipes the word of that index; with `letGo` false the finger stays on its last letter (let go by `lift`).
void swipeWord(std::size_t index, bool letGo = true) {
    if (!game()) return;
    const std::vector<std::string>& words = game()->getModel()->getGameData().words;
    if (index < words.size()) held = capturetool::swipeAcross(game()->getGameGrid(), words[index], letGo);
}

void lift() { engine::Director::getInstance()->getEventDispatcher()->touchEnded(0, held); }

class CaptureApplication : public GameApplication {
public:
    bool applicationDidFinishLaunching() override {
        if (!GameApplication::applicationDidFinishLaunching()) return false;
        engine::Node* steps = engine::Node::create();
        engine::Director::getInstance()->getRunningScene()->addChild(steps);
        // Loading and the guest login take well under two seconds.
        steps->scheduleOnce([](float) { enter(60); }, 2.0f, "enter");
        // The circle's pop-in (0.6 s) is over before the finger comes down.
        steps->scheduleOnce([](float) { swipeWord(0, false); }, 2.65f, "first word held");
        steps->scheduleOnce([](float) { capture("game-swipe.png"); }, 2.7f, "swipe capture");
        steps->scheduleOnce([](float) { lift(); }, 2.75f, "first word");
        steps->scheduleOnce([](float) { capture("game-flight.png"); }, 3.0f, "flight capture");
        steps->scheduleOnce([](float) { swipeWord(1); }, 3.5f, "second word");
        steps->scheduleOnce([](float) { game()->menuCallbackUseRocket(nullptr); }, 6.5f, "rocket");
        steps->scheduleOnce([](float) { capture("game-rocket.png"); }, 7.1f, "rocket capture");
        steps->scheduleOnce([](float) { game()->menuCallbackUseArrow(nullptr); }, 9.0f, "arrow");
        steps->scheduleOnce([](float) { capture("game-arrow.png"); }, 9.5f, "arrow capture");
        steps->scheduleOnce([](float) { enter(61); }, 10.0f, "again");
        steps->scheduleOnce([](float) { swipeWord(0); }, 10.5f, "third word");
        steps->scheduleOnce([](float) { swipeWord(1); }, 10.6f, "fourth word");
        steps->scheduleOnce([](float) { capture("game-banner.png"); }, 11.4f, "banner capture");
        steps->scheduleOnce([](float) { engine::Director::getInstance()->end(); }, 12.0f, "end");
        return true;
    }

private:
    static void enter(int childlevel) {
        int sublevel = 1;
        LocalDBManager::getInstance()->getSublevelFromChildlevel(childlevel, sublevel);
        EconomyManager* economy = EconomyManager::getInstance();
        economy->IncrementRockets(1, true);
        economy->IncrementArrows(1, true);
        EventSublevelChanged event(sublevel, childlevel);
        EventManager::FireEvent(event);
    }
};

}  // namespace

int main(int argc, char** argv) {
    return capturetool::runCapture<CaptureApplication>(argc, argv, "play_game_capture", LEXAVINE_RESOURCES_BUILD_DIR);
}
