// Renders the result screen with the software renderer and writes pictures of it, for looking at its layout in
// a frame size: a first solve that finishes the first sublevel (during the count-up, then with the reward box
// open) and a replay:
//   play_result_capture --offscreen --size 1536x2048 --writable DIR/
//     ->  DIR/result-first.png, result-reward.png, result-replay.png
#include <cstdio>
#include <string>

#include "core/GameApplication.h"
#include "core/GameManager.h"
#include "core/GlobalSettingManager.h"
#include "core/ViewManager.h"
#include "data/EconomyManager.h"
#include "data/LocalDBManager.h"
#include "engine/base/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "play/LevelManager.h"
#include "tests/core/capture/CaptureSupport.h"

namespace {

using capturetool::capture;

// The end of a level puzzle as the game controller hands it over.
void solve(int childlevel, int won, int stars, int bonusWords) {
    GameManager::getInstance()->SetGameMode(GAMEMODE_LEVEL);
    GlobalSettingManager::getInstance()->SetCurrGameBonusWords(bonusWords);
    EconomyManager::getInstance()->IncrementPoints(won, true);
    LevelManager::getInstance()->MoveNextSubLevel(childlevel, won, stars);
    ViewManager::GetInstance()->switchView(VIEW_LEVEL_SUBLEVEL_COMPLETED);
}

class CaptureApplication : public GameApplication {
public:
    bool applicationDidFinishLaunching() override {
        if (!GameApplication::applicationDidFinishLaunching()) return false;
        engine::Node* steps = capturetool::addStepsNode();
        // Loading and the guest login take well under two seconds. With two bonus words the box opens at
        // 7.9 s and shows its reward from 9.4 s to 10.4 s after the result.
        steps->scheduleOnce([](float) { firstSolve(); }, 2.0f, "first");
        steps->scheduleOnce([](float) { capture("result-first.png"); }, 4.6f, "first capture");
        steps->scheduleOnce([](float) { capture("result-reward.png"); }, 11.8f, "reward capture");
        steps->scheduleOnce([](float) { solve(1, 0, 0, 0); }, 14.0f, "replay");
        steps->scheduleOnce([](float) { capture("result-replay.png"); }, 17.5f, "replay capture");
        steps->scheduleOnce([](float) { engine::Director::getInstance()->end(); }, 18.0f, "end");
        return true;
    }

private:
    // The last childlevel of the first sublevel, solved with two bonus words.
    static void firstSolve() {
        LocalDBManager* store = LocalDBManager::getInstance();
        int last = 0;
        store->getChildlevelsForSublevel(1, last);
        store->setCurrentLevelSublevel(1, 1, last);
        LevelManager::getInstance()->Initialize();
        EconomyManager::getInstance()->IncrementPoints(480, true);
        solve(last, 24, 3, 2);
    }
};

}  // namespace

int main(int argc, char** argv) {
    return capturetool::runCapture<CaptureApplication>(argc, argv, "play_result_capture",
                                                       LEXAVINE_RESOURCES_BUILD_DIR);
}
