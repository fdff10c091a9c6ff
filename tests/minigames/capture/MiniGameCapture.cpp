// Renders both mini-game screens with a question and the hearts popup with the software renderer and writes a
// picture of each, for looking at the layout of a frame size:
//   minigames_capture --offscreen --size 1536x2048 --writable DIR/   ->  DIR/guessword.png, guessbird.png, hearts.png
#include <cstdio>
#include <string>

#include "core/GameApplication.h"
#include "core/ViewManager.h"
#include "engine/base/Director.h"
#include "engine/scene/Node.h"
#include "tests/core/capture/CaptureSupport.h"

namespace {

using capturetool::capture;

class CaptureApplication : public GameApplication {
public:
    bool applicationDidFinishLaunching() override {
        if (!GameApplication::applicationDidFinishLaunching()) return false;
        engine::Node* steps = capturetool::addStepsNode();
        steps->scheduleOnce([](float) { ViewManager::GetInstance()->switchView(VIEW_GUESS_WORD); }, 2.0f, "word");
        steps->scheduleOnce([](float) { capture("guessword.png"); }, 2.5f, "word capture");
        steps->scheduleOnce([](float) { ViewManager::GetInstance()->switchView(VIEW_GUESS_BIRD); }, 3.0f, "bird");
        steps->scheduleOnce([](float) { capture("guessbird.png"); }, 3.5f, "bird capture");
        steps->scheduleOnce([](float) { ViewManager::GetInstance()->showPopupView(POPUP_BUY_HEARTS); }, 4.0f, "hearts");
        steps->scheduleOnce([](float) { capture("hearts.png"); }, 4.5f, "hearts capture");
        steps->scheduleOnce([](float) { engine::Director::getInstance()->end(); }, 5.0f, "end");
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) { return capturetool::run<CaptureApplication>("minigames_capture", argc, argv); }
