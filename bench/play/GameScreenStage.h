#pragma once
// The whole game run headless on the packaged template up to the login hand-over, and the largest kind of
// puzzle the game plays (an 8-letter circle over a 12 by 12 board) found in the content and entered on the game
// screen as the main menu's Play does. Shared by the game screen's benchmark and its memory probe.
#include <string>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/GameApplication.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "engine/io/FileUtils.h"
#include "engine/testing/Driver.h"
#include "play/GameView.h"

namespace screenbench {

struct HandOver {
    HandOver() { EventManager::RegisterForEvent(this, &HandOver::OnLoginSuccess); }
    ~HandOver() { EventManager::UnRegisterForEvent(this, &HandOver::OnLoginSuccess); }
    void OnLoginSuccess(EventLoginSuccess*) { reached = true; }
    bool reached = false;
};

class Stage {
public:
    Stage(const std::string& resources, const std::string& writable)
        : driver([&] {
              engine::testing::DriverOptions options;
              options.frameSize = engine::Size(1080, 1920);
              options.resourceRoot = resources;
              options.writablePath = writable;
              return options;
          }()) {
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(resources);
        engine::FileUtils::getInstance()->setWritablePath(writable);
    }

    // Launches and steps until the login hand-over; false when it does not come.
    bool start() {
        HandOver handOver;
        if (!driver.launch(app)) return false;
        for (int frame = 0; frame < 600 && !handOver.reached; ++frame) driver.step();
        return handOver.reached;
    }

    // The first childlevel with an 8-letter circle and a 12 by 12 board; false when the content has none.
    bool findLargestPuzzle() {
        LocalDBManager* store = LocalDBManager::getInstance();
        for (int id = 1; id <= 5000; ++id) {
            _GameData puzzle;
            if (!store->getGameData(id, puzzle) || puzzle.words.empty()) continue;
            if (puzzle.word.size() == 8 && puzzle.numOfRows == 12 && puzzle.numOfColumns == 12) {
                childlevel = id;
                return store->getSublevelFromChildlevel(id, sublevel);
            }
        }
        return false;
    }

    // Fires the event the main menu fires; true when the game screen is the current screen afterwards.
    bool enter() {
        EventSublevelChanged event(sublevel, childlevel);
        EventManager::FireEvent(event);
        return ViewManager::GetInstance()->GetCurrentViewType() == VIEW_GAME;
    }

    GameView* game() const { return static_cast<GameView*>(ViewManager::GetInstance()->GetView(VIEW_GAME)); }

    engine::testing::Driver driver;
    GameApplication app;
    int sublevel = 0;
    int childlevel = 0;
};

}  // namespace screenbench
