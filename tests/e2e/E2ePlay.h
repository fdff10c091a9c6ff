#pragma once
// A play-through test: the game launched here on a first start in one layout class, played by a ScriptRecorder,
// then the recorded script played by the desktop program on a fresh folder of its own.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "tests/core/GameTestSupport.h"
#include "tests/e2e/E2eSupport.h"

class GameView;
class LaunchView;

namespace e2e {

// Steps of a play-through that need only the running game and a recorder (shared by the tests and the benchmarks).
_viewtypes currentView();
LaunchView* mainMenu();
GameView* gameScreen();
// The game screen shows this childlevel's puzzle, its circle laid out.
bool puzzleOnScreen(int childlevel);
// Waits for the first start's consent notice over the main menu, captures both, and accepts it.
bool acceptConsent(ScriptRecorder& r, const std::string& shots);
// Swipes every word of the puzzle the game screen shows, 0.7 s apart.
void solvePuzzleOnScreen(ScriptRecorder& r);
// From the main menu: Play, the first sublevel's four puzzles solved with their result screens, the sublevel page
// of the next place, and the back key to the level map; captures of each into `shots`. The word count of each
// puzzle goes to `wordCounts` when given.
void playFirstSublevel(ScriptRecorder& r, const std::string& shots, std::vector<std::size_t>* wordCounts = nullptr);

class PlayTest : public gametest::GameTest, public ::testing::WithParamInterface<LayoutClass> {
protected:
    void SetUp() override;
    void TearDown() override;

    ScriptRecorder& recorder() { return *_recorder; }
    _viewtypes current() const;
    LaunchView* menu() const;
    GameView* game() const;

    // Waits for the first start's consent notice over the main menu, captures both, and accepts it.
    bool startAndAcceptConsent(const std::string& shots);
    // The game screen shows this childlevel's puzzle, its circle laid out.
    bool puzzleShown(int childlevel) const;
    // Swipes every word of the puzzle the game screen shows, 0.7 s apart.
    void solveShownPuzzle();

    // The coins stored when the menu first showed.
    long long startCoins() const { return _startCoins; }
    PlayerState recordedState() const;

    // Ends the script, runs the program on it and checks that it ended normally. The script and the program's
    // log are kept in the capture folder (a later run's as script-N.txt and program-log-N.txt).
    void playInProgram(const std::string& shots, double killAfterSeconds = -1);
    // Ends the game here and starts it again on the same folders, as a later start a minute after the last
    // frame, with a new recorder (whose script the next playInProgram runs on the program's same folder).
    bool restartRun();
    // playInProgram, then the program's file must equal the one recorded here; the program's state (empty when
    // the run failed).
    PlayerState playInProgramAndCompare(const std::string& shots);
    // The program's player file; a test failure unless it opens and passes the integrity check.
    PlayerState programState() const;
    const Outcome& outcome() const { return _outcome; }
    const ProgramFolder& programFolder() const { return _program; }

    // Each capture exists and is a PNG of the frame's size.
    void expectCaptured(const std::string& folder, std::initializer_list<const char*> names) const;

private:
    std::unique_ptr<ScriptRecorder> _recorder;
    ProgramFolder _program;
    Outcome _outcome;
    long long _startCoins = -1;
    int _programRuns = 0;
};

}  // namespace e2e
