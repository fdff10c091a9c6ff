// Renders the navigation screens with the software renderer and writes one picture of each, for looking at
// the layout of a frame size (the player is put in the third sublevel first):
//   screens_capture --offscreen --size 1536x2048 --writable DIR/
//   ->  DIR/menu.png, levelmap.png, sublevel.png, place.png, fbconnect.png
// With --end-of-content it only stores the player at the end of the content (level 65, sublevel 316, every
// sublevel before it solved) in DIR's database and prints where Play and the map's button of sublevel 315
// stand, for an input script of the desktop program run on the same folder.
#include <cstdio>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameApplication.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "engine/base/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "screens/LaunchView.h"
#include "screens/LevelView.h"
#include "tests/core/capture/CaptureSupport.h"

namespace {

using capturetool::capture;

// Sublevels 1 and 2 solved, sublevel 3 running at its fourth puzzle.
void putPlayerInSublevelThree() {
    LocalDBManager* store = LocalDBManager::getInstance();
    for (int s = 1; s <= 3; ++s) store->setSublevelStartedStatus(s, 1);
    for (int s = 1; s <= 2; ++s) store->setSublevelCompletedStatus(s, 1);
    std::vector<_ChildlevelData> puzzles;
    store->getChildlevelData(3, puzzles);
    if (puzzles.size() < 4) return;
    const int current = puzzles[3].Childlevelid;
    for (int c = 1; c <= current; ++c) store->setChildlevelStartedStatus(c, 1);
    for (int c = 1; c < current; ++c) store->setChildlevelCompletedStatus(c, 1);
    int level = 1;
    store->getLevelFromSublevel(3, level);
    store->setCurrentLevelSublevel(level, 3, current);
    EventFBLoginUpdatesAvailable reread;  // the level map reads its list again
    EventManager::FireEvent(reread);
}

void putPlayerAtTheEnd() {
    LocalDBManager* store = LocalDBManager::getInstance();
    for (int s = 1; s <= 316; ++s) store->setSublevelStartedStatus(s, 1);
    for (int s = 1; s < 316; ++s) store->setSublevelCompletedStatus(s, 1);
    std::vector<_ChildlevelData> puzzles;
    store->getChildlevelData(316, puzzles);
    const int current = puzzles.empty() ? 1 : puzzles.front().Childlevelid;
    store->setChildlevelStartedStatus(current, 1);
    store->setCurrentLevelSublevel(65, 316, current);
    EventFBLoginUpdatesAvailable reread;
    EventManager::FireEvent(reread);
}

engine::Vec2 centreOf(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
}

bool endOfContent = false;

class CaptureApplication : public capturetool::StepsApplication {
protected:
    void scheduleSteps(engine::Node* steps) override {
        if (endOfContent) {
            steps->scheduleOnce([](float) {
                putPlayerAtTheEnd();
                ViewManager* views = ViewManager::GetInstance();
                views->switchView(VIEW_LAUNCH);
                auto* menu = static_cast<LaunchView*>(views->GetView(VIEW_LAUNCH));
                const engine::Vec2 play = centreOf(menu->getPlayMenu()->getChildren().at(0));
                std::printf("play %.0f %.0f\n", play.x, play.y);
                views->switchView(VIEW_LEVEL);
            }, 2.0f, "end");
            steps->scheduleOnce([](float) {
                auto* map = static_cast<LevelView*>(ViewManager::GetInstance()->GetView(VIEW_LEVEL));
                if (engine::Node* item = map->getSublevelItem(315)) {
                    const engine::Vec2 at = centreOf(item);
                    std::printf("sublevel315 %.0f %.0f\n", at.x, at.y);
                }
                engine::Director::getInstance()->end();
            }, 3.0f, "print");
            return;
        }
        // Loading and the login take well under two seconds; each screen then gets time for its entrance.
        steps->scheduleOnce([](float) { putPlayerInSublevelThree(); ViewManager::GetInstance()->switchView(VIEW_LAUNCH); },
                            2.0f, "menu");
        steps->scheduleOnce([](float) { capture("menu.png"); }, 3.5f, "menu capture");
        steps->scheduleOnce([](float) { ViewManager::GetInstance()->switchView(VIEW_LEVEL); }, 4.0f, "map");
        steps->scheduleOnce([](float) { capture("levelmap.png"); }, 5.0f, "map capture");
        steps->scheduleOnce([](float) { openPage(3, false); }, 5.5f, "page");
        steps->scheduleOnce([](float) { capture("sublevel.png"); }, 6.5f, "page capture");
        steps->scheduleOnce([](float) { openPage(2, true); }, 7.0f, "place");
        steps->scheduleOnce([](float) { capture("place.png"); }, 11.0f, "place capture");
        steps->scheduleOnce([](float) {
            ViewManager::GetInstance()->switchView(VIEW_LAUNCH);
            ViewManager::GetInstance()->showPopupView(POPUP_FB_CONNECT);
        }, 11.5f, "popup");
        steps->scheduleOnce([](float) { capture("fbconnect.png"); }, 12.5f, "popup capture");
        steps->scheduleOnce([](float) { engine::Director::getInstance()->end(); }, 13.0f, "end");
    }

private:
    // As the level map opens a page; with `place`, as the result screen does after a sublevel's last puzzle.
    static void openPage(int sublevel, bool place) {
        if (place) {
            EventOpenSublevelPlace opening;
            EventManager::FireEvent(opening);
        }
        EventLevelChanged changed(sublevel);
        EventManager::FireEvent(changed);
        ViewManager::GetInstance()->switchView(VIEW_SUBLEVEL);
    }
};

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == "--end-of-content") endOfContent = true;
        else args.push_back(argv[i]);
    }
    argc = static_cast<int>(args.size());
    argv = args.data();
    return capturetool::run<CaptureApplication>("screens_capture", argc, argv);
}
