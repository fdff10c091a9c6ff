// The desktop program's input script, played into the headless engine.
#include <gtest/gtest.h>

#include "engine/backend/sdl/InputScript.h"
#include "engine/base/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/testing/Driver.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using engine::sdl::InputScript;

namespace {

// A sprite without a texture but with a rect is a solid box, so no picture file is needed. Each
// call makes a new sprite, which gives a menu item separate normal and selected images.
Sprite* block(float w, float h) {
    Sprite* s = Sprite::create();
    s->setTextureRect(Rect(0, 0, w, h));
    return s;
}

// Plays the script one call per frame step, as the desktop loop does; stops when it is done or after a limit.
int play(engine::testing::Driver& driver, InputScript& script, const InputScript::Actions& actions, int limit = 600) {
    int frames = 0;
    // A quit that reaches the driver ends the loop too, and the limit turns a script that never
    // finishes into a failed expectation instead of a hang.
    while (!script.finished() && !driver.ended() && frames < limit) {
        // The script acts before the step, so its input is there for the frame that follows.
        script.advance(1.0 / 60, actions);
        driver.step();
        ++frames;
    }
    return frames;
}

TEST(InputScript, TapsDriveAMenuButton) {
    engine::testing::Driver driver;
    rendertest::LambdaApp app;
    int taps = 0;
    app.body = [&] {
        auto* item = MenuItemSprite::create(block(100, 50), block(100, 50), [&](Ref*) { ++taps; });
        Menu* menu = Menu::create(item);
        // Centred here, the 100 by 50 button spans x 50 to 150 and y 75 to 125: the tap at (60,
        // 90) is inside, the one at (10, 10) outside.
        menu->setPosition(Vec2(100, 100));
        Director::getInstance()->getRunningScene()->addChild(menu);
    };
    ASSERT_TRUE(driver.launch(app));
    InputScript script;
    std::string error;
    // The comment line and the blank line must be accepted and do nothing.
    ASSERT_TRUE(script.parse("# two taps on the button, one beside it\ntap 100 100\nwait 0.5\ntap 60 90\n\ntap 10 10\n"
                             "quit\n",
                             error))
        << error;
    // The engine's own actions are used, so a tap travels through the menu to the callback and
    // quit ends the driver.
    int frames = play(driver, script, InputScript::Actions::forEngine());
    EXPECT_EQ(taps, 2);
    EXPECT_TRUE(driver.ended());
    // 0.5 s at 1/60 s per call is 30 calls, plus one for the lines around the wait. The tolerance
    // covers rounding in the summed time.
    EXPECT_NEAR(frames, 31, 1);  // the wait holds the script for 0.5 s of frames
}

TEST(InputScript, SwipeMovesOneStepPerFrameThenReleases) {
    engine::testing::Driver driver;
    std::vector<std::string> events;
    InputScript::Actions actions;
    // Makes a touch callback that logs its kind, id and point. It keeps a reference to events,
    // which must outlive the actions. The coordinates are cut to whole numbers, so the swipe is
    // chosen to step by whole units.
    auto record = [&](const char* kind) {
        return [&events, kind](int id, const Vec2& p) {
            events.push_back(std::string(kind) + " " + std::to_string(id) + " " + std::to_string(int(p.x)) + "," +
                             std::to_string(int(p.y)));
        };
    };
    actions.touchBegan = record("began");
    actions.touchMoved = record("moved");
    actions.touchEnded = record("ended");
    actions.back = [&] { events.push_back("back"); };
    actions.background = [&] { events.push_back("background"); };
    actions.foreground = [&] { events.push_back("foreground"); };
    actions.capture = [&](const std::string& f) { events.push_back("capture " + f); };
    actions.quit = [&] { events.push_back("quit"); };
    InputScript script;
    std::string error;
    // Each leg of the swipe takes four steps whatever its length: 40 units go in steps of 10, 80
    // units in steps of 20.
    ASSERT_TRUE(script.parse("swipe 0 0 40 0 40 80\nkey back\nbackground\nforeground\ncapture a.png\nquit\n", error));
    // No application is launched and quit is only recorded here, so the loop ends because the
    // script is finished, not because the driver has ended.
    play(driver, script, actions);
    std::vector<std::string> expected{"began 0 0,0",    "moved 0 10,0",  "moved 0 20,0",  "moved 0 30,0",
                                      "moved 0 40,0",   "moved 0 40,20", "moved 0 40,40", "moved 0 40,60",
                                      "moved 0 40,80",  "ended 0 40,80", "back",          "background",
                                      "foreground",     "capture a.png", "quit"};
    // The release repeats the last point and has no move of its own, and the lines after the swipe
    // run in script order.
    EXPECT_EQ(events, expected);
}

// A capture is of the frame stepped after its line: the line after it acts one frame later, outside the frame
// being captured, and still acts.
TEST(InputScript, TheLineAfterACaptureActsInTheFrameAfterIt) {
    // The number before each event is the frame it happened in. Lines before a capture share its
    // frame, while those after it wait for the next, so captures in a row take a frame each. In
    // the last case the swipe begins in frame 1, moves in frames 2 to 5 and is released along with
    // its last move.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"capture a.png\ntap 5 5\nquit\n", {"0 capture a.png", "1 began", "1 ended", "1 quit"}},
        {"capture a.png\nkey back\ncapture b.png\ncapture c.png\nquit\n",
         {"0 capture a.png", "1 back", "1 capture b.png", "2 capture c.png", "3 quit"}},
        {"tap 5 5\ncapture a.png\nswipe 0 0 4 0\n",
         {"0 began", "0 ended", "0 capture a.png", "1 began", "2 moved", "3 moved", "4 moved", "5 moved",
          "5 ended"}},
    };
    for (const auto& c : cases) {
        int frame = 0;
        std::vector<std::string> events;
        // Reads frame by reference at the moment of the event, so the number is that of the
        // advance call now running.
        auto note = [&](const std::string& what) { events.push_back(std::to_string(frame) + " " + what); };
        InputScript::Actions actions;
        actions.touchBegan = [&](int, const Vec2&) { note("began"); };
        actions.touchMoved = [&](int, const Vec2&) { note("moved"); };
        actions.touchEnded = [&](int, const Vec2&) { note("ended"); };
        actions.back = [&] { note("back"); };
        actions.capture = [&](const std::string& f) { note("capture " + f); };
        actions.quit = [&] { note("quit"); };
        InputScript script;
        std::string error;
        ASSERT_TRUE(script.parse(c.first, error)) << error;
        // No driver is stepped: a frame here is one advance call. The count goes up after the
        // call, so everything done within it gets the same number, and the limit of 20 stops a
        // script that hangs.
        for (; !script.finished() && frame < 20; ++frame) script.advance(1.0 / 60, actions);
        EXPECT_EQ(events, c.second) << c.first;
    }
}

TEST(InputScript, BadLinesAreRejectedWithTheirNumber) {
    // Covers arguments that are absent, negative or not numeric, unknown commands and keys, and
    // extra words. The case with two lines shows that counting starts at 1 and that a good first
    // line does not hide a bad second one.
    const std::pair<const char*, const char*> cases[] = {
        {"tap 1\n", "line 1"},           {"wait\n", "line 1"},        {"wait -1\n", "line 1"},
        {"tap 1 2\nfly 3\n", "line 2"},  {"swipe 1 2\n", "line 1"},   {"key home\n", "line 1"},
        {"capture\n", "line 1"},         {"tap a b\n", "line 1"},     {"quit now\n", "line 1"},
    };
    for (const auto& c : cases) {
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.parse(c.first, error)) << c.first;
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // message begins with the line number and leaves the rest of its wording free.
        EXPECT_EQ(error.rfind(c.second, 0), 0u) << c.first << " -> " << error;
    }
    InputScript script;
    std::string error;
    // A file that cannot be opened is reported through the return value, as a bad line is.
    EXPECT_FALSE(script.loadFile("/nonexistent/script.txt", error));
}

}  // namespace
