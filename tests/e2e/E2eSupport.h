#pragma once
// The desktop program played the way a user plays it: a separate process, offscreen, driven by an input script.
//
// The script is not written by hand. A ScriptRecorder plays the same game in this process on the headless driver
// (same frame size, same fixture content, the same 1/60 s steps the program takes with --fixed-dt) and writes
// every touch it makes, at the frame it makes it, as a script line: taps land on the centres of the buttons the
// game shows, swipes go through the centres of the circle's tiles spelling the puzzle's words, and waits last
// until what the next step needs is on screen (plus a margin for what the program does differently, such as the
// Java side's ads). The program then plays that script on its own folders, and its player file is compared with
// what the recorded game stored.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/testing/Driver.h"

class GameGrid;
namespace engine {
class Node;
}

namespace e2e {

struct LayoutClass {
    const char* name;
    engine::Size frame;
};
// The four layout classes, one frame size each.
const std::vector<LayoutClass>& layoutClasses();
void PrintTo(const LayoutClass& c, std::ostream* os);
std::string layoutName(const ::testing::TestParamInfo<LayoutClass>& info);

// The player's files of one program run: res/ holds the generated tree with the fixture template (keyed with the
// build's passphrase, the only one the program knows), writable/ the player's folder. Removed at the end.
class ProgramFolder {
public:
    ProgramFolder();
    ~ProgramFolder();
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;
    std::string resources() const { return _root + "/res/"; }
    std::string writable() const { return _root + "/writable/"; }
    std::string playerFile() const { return writable() + "CDB.db"; }
    std::string root() const { return _root; }

private:
    std::string _root;
};

struct ProgramRun {
    engine::Size frame{1080, 1920};
    std::string script;              // the input script's text
    double killAfterSeconds = -1;    // > 0: SIGKILL after this much real time
    // Asked with the program's stderr so far while it runs; true sends the SIGKILL at once.
    std::function<bool(const std::string& err)> killWhen;
    std::vector<std::string> extra;  // further options
    // >= 0: the program's wall clock starts here (epoch seconds) and moves with its frames, as the recording's
    // driver clock did (--clock-start); otherwise it runs on the real time.
    int64_t clockStart = -1;
    bool window = false;             // a window on $DISPLAY in place of the offscreen renderer
    // Called with the program's process id about every millisecond while it runs, and given its stderr so far.
    std::function<void(int pid, const std::string& errPath)> watch;
};

struct Outcome {
    int status = -1;      // exit status; 128 + signal when killed
    bool killed = false;  // ended by our SIGKILL
    std::string out, err;
};

// Runs build/app/lexavine --offscreen --fixed-dt (or in a window) on the folder's resources and writable folder.
Outcome runProgram(const ProgramFolder& folder, const ProgramRun& run);

// The build's passphrase and the tests' one, as the cipher takes them.
std::string buildPassphrase();
std::string testPassphrase();

// The player's state as stored: one text line per row of each table the game writes while it is played (values
// that come from the wall clock left out), and the file's integrity check.
struct PlayerState {
    bool opened = false;
    std::string error;
    std::string integrity;  // "ok" for a sound file
    std::map<std::string, std::vector<std::string>> tables;
    // The first row's value of a column, -1 when absent ("UserData.Coins", "LevelInfo.Childlevel").
    long long value(const std::string& tableDotColumn) const;
};
PlayerState readPlayerFile(const std::string& path, const std::string& passphrase);
// The value of one column in a row line of a PlayerState table ("?" when the row has no such column).
std::string column(const std::string& row, const std::string& name);
// The tables on which two states differ, with both rows, for a failure message; empty when equal.
std::string differences(const PlayerState& expected, const PlayerState& actual);

// Folder under the build tree where a test keeps its captures ("<build>/e2e-captures/<group>/<name>/").
std::string captureFolder(const std::string& group, const std::string& name);

// Plays the in-process game on the driver and writes the matching input script.
class ScriptRecorder {
public:
    explicit ScriptRecorder(engine::testing::Driver& driver) : _driver(driver) {}

    // Taps the centre of the node's world box (a test failure when it is not shown).
    bool tap(engine::Node* node);
    void tapAt(const engine::Vec2& point);
    // Touch 0 through the points, as the program's swipe moves it (4 moves a segment, one frame each).
    void swipe(const std::vector<engine::Vec2>& points);
    // The word through the tiles that spell it (with the circle's centre between two tiles); false when the
    // circle cannot spell it.
    bool swipeWord(const GameGrid* grid, const std::string& word);
    void back();
    void wait(double seconds);
    // Steps until pred() holds (at most maxSeconds of game time), then `settle` seconds more; the script waits as
    // long. False when it never held.
    bool waitUntil(const std::function<bool()>& pred, double maxSeconds, double settle = 0.5);
    // A capture of the next frame into the file (absolute path); that frame is stepped before the next command.
    void capture(const std::string& file);
    void quit();

    const std::string& script() const { return _script; }
    int frames() const { return _frames; }

private:
    void step();
    void line(const std::string& text);

    engine::testing::Driver& _driver;
    std::string _script;
    int _pendingWait = 0;  // frames stepped since the last command, not yet written as a wait
    int _frames = 0;
};

}  // namespace e2e
