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
#include "engine/scene/MenuItem.h"

namespace e2e {

void PlayTest::SetUp() {
    gametest::GameTest::SetUp();
    keepConsentNotice();
    ASSERT_TRUE(launch(GetParam().frame));
    _recorder = std::make_unique<ScriptRecorder>(driver());
}

void PlayTest::TearDown() {
    if (HasFailure()) {
        std::fprintf(stderr, "script:\n%s\n", _recorder ? _recorder->script().c_str() : "");
        std::fprintf(stderr, "program stderr (end):\n%s\n",
                     _outcome.err.substr(_outcome.err.size() > 6000 ? _outcome.err.size() - 6000 : 0).c_str());
    }
    _recorder.reset();
    gametest::GameTest::TearDown();
}

bool PlayTest::relaunch(const std::function<void()>& prepare, int64_t wallSeconds) {
    _recorder.reset();
    endRun();
    if (prepare) prepare();
    makeDriver(GetParam().frame);
    if (wallSeconds > 0) driver().manualClock()->set(wallSeconds);
    const bool launched = driver().launch(*_app);
    _recorder = std::make_unique<ScriptRecorder>(driver());
    return launched;
}

_viewtypes PlayTest::current() const { return ViewManager::GetInstance()->GetCurrentViewType(); }

LaunchView* PlayTest::menu() const { return static_cast<LaunchView*>(ViewManager::GetInstance()->GetView(VIEW_LAUNCH)); }

GameView* PlayTest::game() const { return static_cast<GameView*>(ViewManager::GetInstance()->GetView(VIEW_GAME)); }

bool PlayTest::startAndAcceptConsent(const std::string& shots) {
    ViewManager* views = ViewManager::GetInstance();
    ConsentPopupView* consent = nullptr;
    const bool shown = _recorder->waitUntil(
        [&] {
            consent = static_cast<ConsentPopupView*>(views->GetView(POPUP_CONSENT));
            return LoadingManager::GetInstance()->GetLoadingState() == LOADING_STATE_IDLE &&
                   current() == VIEW_LAUNCH && consent && views->GetCurrentPopup() == consent;
        },
        20.0, 1.0);
    EXPECT_TRUE(shown) << "no consent notice over the main menu: screen " << current() << ", loading "
                       << LoadingManager::GetInstance()->GetLoadingState() << ", popup "
                       << (views->GetCurrentPopup() ? views->GetCurrentPopup()->getName() : std::string("none"));
    if (!shown) return false;
    _recorder->capture(shots + "consent.png");
    if (!_recorder->tap(consent->getOkButton())) return false;
    const bool closed = _recorder->waitUntil([&] { return views->GetCurrentPopup() == nullptr; }, 3.0, 1.0);
    EXPECT_TRUE(closed) << "the consent notice stayed";
    _recorder->capture(shots + "menu.png");
    _startCoins = recordedState().value("UserData.Coins");
    return closed;
}

bool PlayTest::puzzleShown(int childlevel) const {
    if (current() != VIEW_GAME || ViewManager::GetInstance()->GetCurrentPopup() != nullptr) return false;
    GameGrid* grid = game()->getGameGrid();
    return grid && grid->getPuzzle().id == childlevel && grid->getLetterCount() > 0 &&
           grid->getTileForLetterIndex(0) != nullptr;
}

void PlayTest::solveShownPuzzle() {
    GameGrid* grid = game()->getGameGrid();
    const std::vector<std::string> words = grid->getPuzzle().words;
    for (const std::string& word : words) {
        ASSERT_TRUE(_recorder->swipeWord(grid, word)) << "the circle cannot spell " << word;
        _recorder->wait(0.7);
    }
}

PlayerState PlayTest::recordedState() const { return readPlayerFile(writableDir() + "CDB.db", testPassphrase()); }

void PlayTest::playInProgram(const std::string& shots, double killAfterSeconds) {
    _recorder->quit();
    ProgramRun run;
    run.frame = GetParam().frame;
    run.script = _recorder->script();
    run.killAfterSeconds = killAfterSeconds;
    _outcome = runProgram(_program, run);
    std::ofstream(shots + "script.txt") << run.script;
    std::ofstream(shots + "program-log.txt") << _outcome.err;
    if (killAfterSeconds > 0) return;
    ASSERT_EQ(_outcome.status, 0) << _outcome.err;
}

PlayerState PlayTest::programState() const {
    PlayerState state = readPlayerFile(_program.playerFile(), buildPassphrase());
    EXPECT_TRUE(state.opened) << state.error;
    EXPECT_EQ(state.integrity, "ok");
    return state;
}

void PlayTest::expectCaptured(const std::string& folder, std::initializer_list<const char*> names) const {
    for (const char* name : names) {
        engine::Image image;
        ASSERT_TRUE(image.initWithImageFile(folder + name)) << name << " was not captured";
        EXPECT_EQ(image.getWidth(), static_cast<int>(GetParam().frame.width)) << name;
        EXPECT_EQ(image.getHeight(), static_cast<int>(GetParam().frame.height)) << name;
    }
}

}  // namespace e2e
