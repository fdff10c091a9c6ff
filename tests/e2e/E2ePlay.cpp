/*
 * Plays a script of taps and swipes twice: first on the app running inside the test, while a
 * recorder notes each step, then in the built program, fed the recorded script. The free functions
 * wait for a screen, act through the recorder and capture images; the PlayTest methods wrap them
 * around the fixture's own recorder. Each run leaves its own player file, and the two are compared
 * at the end. SetUp must have launched the app before any step, and the recorder lives no longer
 * than the driver it was built on.
 */
#include "tests/e2e/E2ePlay.h"

#include <filesystem>
#include <fstream>

#include "core/ViewManager.h"
#include "engine/render/Image.h"
#include "play/GameGrid.h"
#include "play/GameView.h"
#include "screens/LaunchView.h"
#include "screens/LoadingManager.h"
#include "services/ConsentPopupView.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"

namespace e2e {

// The consent notice has to be kept before the launch, and the recorder needs the launched driver.
// A failed launch returns early and leaves the recorder null, which TearDown allows for.
void PlayTest::SetUp() {
    gametest::GameTest::SetUp();
    keepConsentNotice();
    ASSERT_TRUE(launch(GetParam().frame));
    _recorder = std::make_unique<ScriptRecorder>(driver());
}

void PlayTest::TearDown() {
    if (HasFailure()) {
        std::fprintf(stderr, "script:\n%s\n", _recorder ? _recorder->script().c_str() : "");
        // Prints at most the last 6000 bytes: with 10000 bytes of output, the text starts at
        // offset 4000.
        std::fprintf(stderr, "program stderr (end):\n%s\n",
                     _outcome.err.substr(_outcome.err.size() > 6000 ? _outcome.err.size() - 6000 : 0).c_str());
    }
    _recorder.reset();
    gametest::GameTest::TearDown();
}

_viewtypes currentView() { return ViewManager::GetInstance()->GetCurrentViewType(); }

LaunchView* mainMenu() { return static_cast<LaunchView*>(ViewManager::GetInstance()->GetView(VIEW_LAUNCH)); }

GameView* gameScreen() { return static_cast<GameView*>(ViewManager::GetInstance()->GetView(VIEW_GAME)); }

bool puzzleOnScreen(int childlevel) {
    if (currentView() != VIEW_GAME || ViewManager::GetInstance()->GetCurrentPopup() != nullptr) return false;
    GameGrid* grid = gameScreen()->getGameGrid();
    // The id check keeps the previous puzzle, still on screen, from passing for the next one. The
    // letter count is tested before the tile at index 0 is asked for.
    return grid && grid->getPuzzle().id == childlevel && grid->getLetterCount() > 0 &&
           grid->getTileForLetterIndex(0) != nullptr;
}

bool acceptConsent(ScriptRecorder& r, const std::string& shots) {
    ViewManager* views = ViewManager::GetInstance();
    ConsentPopupView* consent = nullptr;
    const bool shown = r.waitUntil(
        [&] {
            // Fetched anew on each poll, and left set for the tap on its button after the wait.
            consent = static_cast<ConsentPopupView*>(views->GetView(POPUP_CONSENT));
            return LoadingManager::GetInstance()->GetLoadingState() == LOADING_STATE_IDLE &&
                   currentView() == VIEW_LAUNCH && consent && views->GetCurrentPopup() == consent;
        },
        20.0, 1.0);
    // Fatal gtest assertions need a void function, so this one records the failure and returns
    // false to the caller.
    EXPECT_TRUE(shown) << "no consent notice over the main menu: screen " << currentView() << ", loading "
                       << LoadingManager::GetInstance()->GetLoadingState() << ", popup "
                       << (views->GetCurrentPopup() ? views->GetCurrentPopup()->getName() : std::string("none"));
    if (!shown) return false;
    r.capture(shots + "consent.png");
    if (!r.tap(consent->getOkButton())) return false;
    const bool closed = r.waitUntil([&] { return views->GetCurrentPopup() == nullptr; }, 3.0, 1.0);
    EXPECT_TRUE(closed) << "the consent notice stayed";
    r.capture(shots + "menu.png");
    return closed;
}

void solvePuzzleOnScreen(ScriptRecorder& r) {
    GameGrid* grid = gameScreen()->getGameGrid();
    // A copy, so the loop does not depend on the grid's puzzle while the swipes change the game.
    const std::vector<std::string> words = grid->getPuzzle().words;
    for (const std::string& word : words) {
        // A failure here leaves only this function, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(r.swipeWord(grid, word)) << "the circle cannot spell " << word;
        r.wait(0.7);
    }
}

void playFirstSublevel(ScriptRecorder& r, const std::string& shots, std::vector<std::size_t>* wordCounts) {
    // Play on the main menu starts the stored position's puzzle.
    ASSERT_TRUE(r.tap(mainMenu()->getPlayMenu()->getChildren().at(0)));
    // Nothing is tapped between puzzles: each result screen moves on by itself, and the next pass
    // waits for the following id. A full run adds four entries to wordCounts, if given.
    for (int childlevel = 1; childlevel <= 4; ++childlevel) {
        ASSERT_TRUE(r.waitUntil([&] { return puzzleOnScreen(childlevel); }, 12.0, 0.7)) << "childlevel " << childlevel;
        if (childlevel == 1) r.capture(shots + "puzzle-1.png");
        if (wordCounts) wordCounts->push_back(gameScreen()->getGameGrid()->getPuzzle().words.size());
        ASSERT_NO_FATAL_FAILURE(solvePuzzleOnScreen(r));
        if (childlevel == 1) r.capture(shots + "puzzle-1-solved.png");
        ASSERT_TRUE(r.waitUntil([&] { return currentView() == VIEW_LEVEL_SUBLEVEL_COMPLETED; }, 6.0, 1.0));
        r.capture(shots + "result-" + std::to_string(childlevel) + ".png");
    }
    // The last result's reward box leads to the sublevel page of the next place.
    ASSERT_TRUE(r.waitUntil([&] { return currentView() == VIEW_SUBLEVEL; }, 15.0, 4.0));
    r.capture(shots + "sublevel-page.png");
    // Back leads to the level map.
    r.back();
    ASSERT_TRUE(r.waitUntil([&] { return currentView() == VIEW_LEVEL; }, 3.0, 1.5)) << currentView();
    r.capture(shots + "level-map.png");
}

_viewtypes PlayTest::current() const { return currentView(); }

LaunchView* PlayTest::menu() const { return mainMenu(); }

GameView* PlayTest::game() const { return gameScreen(); }

bool PlayTest::startAndAcceptConsent(const std::string& shots) {
    const bool accepted = acceptConsent(*_recorder, shots);
    // The coins are read after the notice and before any puzzle, as the baseline for later checks.
    _startCoins = recordedState().value("UserData.Coins");
    return accepted;
}

bool PlayTest::puzzleShown(int childlevel) const { return puzzleOnScreen(childlevel); }

void PlayTest::solveShownPuzzle() { solvePuzzleOnScreen(*_recorder); }

PlayerState PlayTest::recordedState() const { return readPlayerFile(writableDir() + "CDB.db", testPassphrase()); }

void PlayTest::playInProgram(const std::string& shots, double killAfterSeconds) {
    // The quit step must be recorded before the script is read below, so that the program ends by
    // itself.
    _recorder->quit();
    ProgramRun run;
    run.frame = GetParam().frame;
    run.script = _recorder->script();
    run.killAfterSeconds = killAfterSeconds;
    _outcome = runProgram(_program, run);
    // The first run writes script.txt, the second script-2.txt, so a later run keeps the earlier
    // files. Both files are written before the status check, so a failed run leaves them too.
    const std::string suffix = ++_programRuns == 1 ? "" : "-" + std::to_string(_programRuns);
    std::ofstream(shots + "script" + suffix + ".txt") << run.script;
    std::ofstream(shots + "program-log" + suffix + ".txt") << _outcome.err;
    // A run that is to be killed has no clean exit status to check.
    if (killAfterSeconds > 0) return;
    ASSERT_EQ(_outcome.status, 0) << _outcome.err;
}

PlayerState PlayTest::playInProgramAndCompare(const std::string& shots) {
    const PlayerState expected = recordedState();
    playInProgram(shots);
    // A fatal failure in playInProgram returns only from there. The state returned here is then
    // empty, so callers check HasFatalFailure before looking up its tables.
    if (HasFatalFailure()) return {};
    PlayerState stored = programState();
    EXPECT_EQ(differences(expected, stored), "");
    return stored;
}

bool PlayTest::restartRun() {
    // Read before endRun, while the first run's driver still exists. If it reads 1000, the second
    // run starts at 1060. The old recorder's script goes with it, so a caller that needs it plays
    // it in the program first.
    const int64_t lastFrame = driver().manualClock()->nowSeconds();
    _recorder.reset();
    endRun();
    makeDriver(GetParam().frame);
    // The new driver's clock would start before the times the first run stored.
    driver().manualClock()->set(lastFrame + 60);
    if (!driver().launch(*_app)) return false;
    _recorder = std::make_unique<ScriptRecorder>(driver());
    return true;
}

PlayerState PlayTest::programState() const {
    // The program's file opens with the build's passphrase, the in-test file with the test's own.
    PlayerState state = readPlayerFile(_program.playerFile(), buildPassphrase());
    EXPECT_TRUE(state.opened) << state.error;
    EXPECT_EQ(state.integrity, "ok");
    return state;
}

void PlayTest::expectCaptured(const std::string& folder, std::initializer_list<const char*> names) const {
    for (const char* name : names) {
        engine::Image image;
        // A missing image ends the check at once, while a wrong size is noted and the remaining
        // names are still checked.
        ASSERT_TRUE(image.initWithImageFile(folder + name)) << name << " was not captured";
        EXPECT_EQ(image.getWidth(), static_cast<int>(GetParam().frame.width)) << name;
        EXPECT_EQ(image.getHeight(), static_cast<int>(GetParam().frame.height)) << name;
    }
}

}  // namespace e2e
