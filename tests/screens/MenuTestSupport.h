#pragma once
// The loaded game on its main menu, with helpers to put the player anywhere in the fixture's level tree
// (3 levels of 2 sublevels; sublevels of 4, 4, 8, 4, 4 and 4 childlevels, ids 1 to 28), to record the
// events that start puzzles and open pages, and to stand in for screens that are not part of the game yet.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "core/Events.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "engine/scene/MenuItem.h"
#include "tests/core/GameTestSupport.h"
#include "tests/core/uikit/UikitTestSupport.h"

namespace menutest {

// The first and last childlevel of each fixture sublevel, and the level of each sublevel.
inline int firstChildOf(int sublevel) {
    static const int first[] = {0, 1, 5, 9, 17, 21, 25};
    return first[sublevel];
}
inline int levelOf(int sublevel) { return (sublevel + 1) / 2; }

// Every EventSublevelChanged, EventLevelChanged and EventGameModeDailyPuzzle while alive.
class NavigationRecorder {
public:
    NavigationRecorder() {
        EventManager::RegisterForEvent(this, &NavigationRecorder::onSublevel);
        EventManager::RegisterForEvent(this, &NavigationRecorder::onLevel);
        EventManager::RegisterForEvent(this, &NavigationRecorder::onDaily);
    }
    ~NavigationRecorder() {
        EventManager::UnRegisterForEvent(this, &NavigationRecorder::onSublevel);
        EventManager::UnRegisterForEvent(this, &NavigationRecorder::onLevel);
        EventManager::UnRegisterForEvent(this, &NavigationRecorder::onDaily);
    }
    void onSublevel(EventSublevelChanged* e) { puzzles.push_back({e->sublevelId, e->childlevelId}); }
    void onLevel(EventLevelChanged* e) { pages.push_back(e->sublevelId); }
    void onDaily(EventGameModeDailyPuzzle*) { ++daily; }
    std::vector<std::pair<int, int>> puzzles;
    std::vector<int> pages;
    int daily = 0;
};

class MenuTest : public uikittest::LoadedGameTest {
protected:
    explicit MenuTest(engine::Size frame = engine::Size(1080, 1920)) : LoadedGameTest(frame) {}

    ViewManager* views() { return ViewManager::GetInstance(); }
    LocalDBManager* store() { return LocalDBManager::getInstance(); }
    _viewtypes current() { return views()->GetCurrentViewType(); }

    // Sublevels before `sublevel` and childlevels before `childlevel` completed, the position stored, and the
    // sublevel and childlevel started when asked.
    void playUpTo(int sublevel, int childlevel, bool started = true) {
        for (int s = 1; s < sublevel; ++s) {
            store()->setSublevelStartedStatus(s, 1);
            store()->setSublevelCompletedStatus(s, 1);
        }
        for (int c = 1; c < childlevel; ++c) {
            store()->setChildlevelStartedStatus(c, 1);
            store()->setChildlevelCompletedStatus(c, 1);
        }
        if (started) {
            store()->setSublevelStartedStatus(sublevel, 1);
            store()->setChildlevelStartedStatus(childlevel, 1);
        }
        store()->setCurrentLevelSublevel(levelOf(sublevel), sublevel, childlevel);
    }
    // Shows the view again (a refresh), as a switch from elsewhere does.
    void show(_viewtypes type) {
        views()->switchView(type);
        driver().advance(1.0);
    }
    // Registers a recording stand-in for a type the game has no class for yet.
    void standIn(_viewtypes type, const std::string& name, bool popup = false) {
        views()->RegisterView(type, gametest::makeRecordingView(name, journal, popup));
    }
    // Taps the node and lets its button's bounce and callback run.
    void press(engine::Node* node) {
        ASSERT_NE(node, nullptr);
        ASSERT_TRUE(driver().tapNode(node));
        driver().advance(0.3);
    }

    gametest::Journal journal;
};

}  // namespace menutest
