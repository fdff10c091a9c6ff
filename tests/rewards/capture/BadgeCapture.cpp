// Renders the badges screen and the badge popup with the software renderer and writes pictures of them, for
// looking at their layout in a frame size: the list with badge 5 in progress, one more day on it, the badge won
// being stamped, and the popup celebrating it:
//   rewards_badge_capture --offscreen --size 1536x2048 --writable DIR/
//     ->  DIR/badges-list.png, badges-stamp.png, badges-popup.png
#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameApplication.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "engine/base/Director.h"
#include "play/DailyPuzzleManager.h"
#include "tests/core/capture/CaptureSupport.h"

namespace {

using capturetool::capture;

// The player works on `current` with `days` days, every badge before it won.
void standAt(int current, int days) {
    LocalDBManager* store = LocalDBManager::getInstance();
    for (int id = 1; id < current; ++id) {
        _BadgeData badge;
        store->getBadgeData(id, badge);
        store->setBadgeData(id, 1, badge.UnlockDays);
    }
    store->setBadgeData(current, 0, days);
    store->setCurrentBadgeAndDays(current, days);
    EventFBLoginUpdatesAvailable updated;
    EventManager::FireEvent(updated);
}

class CaptureApplication : public GameApplication {
public:
    bool applicationDidFinishLaunching() override {
        if (!GameApplication::applicationDidFinishLaunching()) return false;
        engine::Node* steps = capturetool::addStepsNode();
        ViewManager* views = ViewManager::GetInstance();
        steps->scheduleOnce([views](float) {
            standAt(5, 6);
            views->switchView(VIEW_BADGE);
        }, 2.0f, "list");
        steps->scheduleOnce([](float) { capture("badges-list.png"); }, 2.5f, "list capture");
        // The last day of badge 5: shown again, it is stamped and badge 6 starts.
        steps->scheduleOnce([views](float) {
            DailyPuzzleManager::getInstance()->IncrementBadge();
            views->switchView(VIEW_GAME);
            views->switchView(VIEW_BADGE);
        }, 3.0f, "won");
        steps->scheduleOnce([](float) { capture("badges-stamp.png"); }, 5.2f, "stamp capture");
        steps->scheduleOnce([](float) { capture("badges-popup.png"); }, 7.7f, "popup capture");
        steps->scheduleOnce([](float) { engine::Director::getInstance()->end(); }, 8.5f, "end");
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    return capturetool::runCapture<CaptureApplication>(argc, argv, "rewards_badge_capture",
                                                       LEXAVINE_RESOURCES_BUILD_DIR);
}
