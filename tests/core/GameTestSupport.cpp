/*
 * Runs the whole game inside a test, on private folders and with a small encrypted content file.
 * SetUp lays out the folders and clears the game's singletons; makeDriver or launch then creates
 * the engine driver and the application, and finishLoading steps frames until loading is over.
 * endRun takes all of that down again in a fixed order and may be used in mid-test to imitate a
 * restart, since the folders stay until TearDown. The player's database can be changed and queried
 * directly through a separate connection. A recording view writes its lifecycle calls to a
 * journal.
 */
#include "tests/core/GameTestSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "content/Fixture.h"
#include "core/AudioManager.h"
#include "core/BasePopupView.h"
#include "core/GameManager.h"
#include "core/GlobalSettingManager.h"
#include "core/LanguageManager.h"
#include "core/ProcessingManager.h"
#include "core/ViewManager.h"
#include "data/EconomyManager.h"
#include "data/LocalDBHelper.h"
#include "data/LocalDBManager.h"
#include "engine/base/Ref.h"
#include "minigames/FreeHeartManager.h"
#include "minigames/GuessBirdManager.h"
#include "minigames/GuessWordManager.h"
#include "play/DailyPuzzleManager.h"
#include "play/LevelManager.h"
#include "rewards/DailyRewardManager.h"
#include "rewards/QuestManager.h"
#include "rewards/RatingManager.h"
#include "screens/FBConnectPopupView.h"
#include "screens/LoadingManager.h"
#include "screens/LoadingView.h"
#include "screens/LoginManager.h"
#include "server/ServerCommands.h"
#include "services/AdManager.h"
#include "services/BannerAdManager.h"
#include "services/LocalNotificationManager.h"
#include "services/NetworkManager.h"
#include "services/PNotificationManager.h"

namespace fs = std::filesystem;

namespace gametest {

namespace {

// The fixture template, built once per test process.
const std::string& fixtureTemplate() {
    // The initializer of a static local runs once, so all tests share one build. The process id in
    // the folder name keeps test processes that run side by side from writing to the same file.
    static const std::string path = [] {
        fs::path dir = fs::temp_directory_path() / ("lexavine-core-fixture-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::string error;
        std::string file = (dir / "CDB.db").string();
        if (!content::writeFixtureTemplate(file, content::kTestPassphrase, &error))
            ADD_FAILURE() << "fixture template: " << error;
        return file;
    }();
    return path;
}

// Stands for a plain view or a popup, depending on a flag. As it derives from BasePopupView in
// both cases, each override has to choose the matching base version itself.
class RecordingView : public BasePopupView {
public:
    RecordingView(std::string name, Journal& journal, bool popup) : _name(std::move(name)), _journal(journal) {
        _isPopup = popup;
    }
    bool init() override {
        if (!_isPopup) return BaseView::init();
        _frameStyle = 0;
        return BasePopupView::init();
    }
    void Initialize() override {
        // Noted before the base call, so anything the base sets off is journaled after it.
        _journal.note(_name + ".Initialize");
        if (_isPopup) PopupViewBase::Initialize();
        else BaseView::Initialize();
    }
    void Cleanup() override {
        _journal.note(_name + ".Cleanup");
        if (_isPopup) PopupViewBase::Cleanup();
        else BaseView::Cleanup();
    }
    void PreparePopupOpen() override { _journal.note(_name + ".PreparePopupOpen"); }
    void PreparePopupClose() override { _journal.note(_name + ".PreparePopupClose"); }

private:
    std::string _name;
    Journal& _journal;
    bool _isPopup = false;
};

}  // namespace

// Returns null when init fails; the view is then already deleted. Otherwise the caller receives
// the reference that came with new.
BaseView* makeRecordingView(const std::string& name, Journal& journal, bool popup) {
    auto* view = new RecordingView(name, journal, popup);
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    return view;
}

void resetGameSingletons() {
    ViewManager::destroyInstance();
    LoginManager::destroyInstance();
    LoadingManager::destroyInstance();
    GameManager::destroyInstance();
    GlobalSettingManager::destroyInstance();
    LanguageManager::destroyInstance();
    AudioManager::destroyInstance();
    EconomyManager::destroyInstance();
    LocalDBManager::destroyInstance();
    LocalDBHelper::destroyInstance();
    // The managers of the later subsystems that the start-up steps and login handlers start.
    FreeHeartManager::destroyInstance();
    GuessBirdManager::destroyInstance();
    GuessWordManager::destroyInstance();
    DailyPuzzleManager::destroyInstance();
    LevelManager::destroyInstance();
    DailyRewardManager::destroyInstance();
    QuestManager::destroyInstance();
    RatingManager::destroyInstance();
    UserCommandsManager::destroyInstance();
    GlobalCommandsManager::destroyInstance();
    AdManager::destroyInstance();
    BannerAdManager::destroyInstance();
    LocalNotificationManager::destroyInstance();
    PNotificationManager::destroyInstance();
    ProcessingManager::destroyInstance();
    FBConnectManager::destroyInstance();
    // NetworkManager is reset in place and not destroyed. The handler is removed first, so that
    // going offline does not call into the run that has just ended.
    NetworkManager::SetInternetAvailableHandler(nullptr);
    NetworkManager::getInstance()->OnConnectivityChanged(NetworkInfo::ConnectionNone);
}

void GameTest::SetUp() {
    static int counter = 0;
    _dir = (fs::temp_directory_path() /
            ("lexavine-core-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)))
               .string();
    // A process id can be reused, so a folder of the same name may remain from an earlier run that
    // was cut short.
    fs::remove_all(_dir);
    fs::create_directories(resourceDir());
    fs::create_directories(writableDir());
    // The environment variable takes precedence over the folder compiled into the test.
    const char* generated = std::getenv("LEXAVINE_RESOURCES");
    if (!generated) generated = LEXAVINE_RESOURCES_BUILD_DIR;
    for (const char* folder : {"common", "backgrounds", "badges", "hd", "sd", "msd", "ssd"})
        fs::create_directory_symlink(fs::path(generated) / folder, fs::path(resourceDir()) / folder);
    // The asset folders above are only linked, but the database is copied, so each test has a file
    // of its own.
    fs::copy_file(fixtureTemplate(), resourceDir() + "CDB.db");
    resetGameSingletons();
}

void GameTest::TearDown() {
    // The engine's log tells why a run went astray.
    if (HasFailure() && _driver)
        for (const engine::LogEntry& entry : _driver->log()) std::fprintf(stderr, "log: %s\n", entry.text.c_str());
    // Ends the run after the log was printed, as the log belongs to the driver, and before the
    // folders go, as the game may still use files in them.
    endRun();
    std::error_code ec;
    // The overload with an error code does not throw, so a failed cleanup does not fail the test.
    fs::remove_all(_dir, ec);
}

// The driver comes first because it sets the folders, and the passphrase is set before anything is
// launched. For a second run in one test, call endRun() first; the assignment would otherwise
// build the new driver while the old one still exists.
engine::testing::Driver& GameTest::makeDriver(engine::Size frame) {
    engine::testing::DriverOptions options;
    options.frameSize = frame;
    options.resourceRoot = resourceDir();
    options.writablePath = writableDir();
    _driver = std::make_unique<engine::testing::Driver>(options);  // points the file utilities at both folders
    _app = std::make_unique<GameApplication>();
    LocalDBHelper::getInstance()->SetPassphrase(
        std::string(content::kTestPassphrase, content::kTestPassphraseLength));
    return *_driver;
}

bool GameTest::launch(engine::Size frame) { return makeDriver(frame).launch(*_app); }

bool GameTest::finishLoading() {
    bool idle = false;
    // Looks at the state before each step, so a game that is already idle advances no frame. After
    // 60 steps it gives up and returns false.
    for (int frame = 0; frame < 60 && !idle; ++frame) {
        idle = LoadingManager::GetInstance()->GetLoadingState() == LOADING_STATE_IDLE;
        if (!idle) _driver->step();
    }
    // A first start ends on the main menu with the consent notice over it; tests of other things start with
    // it accepted, as a player would.
    if (idle && !_keepConsent && ViewManager::GetInstance()->GetCurrentPopup() ==
                                     ViewManager::GetInstance()->GetView(POPUP_CONSENT))
        ViewManager::GetInstance()->closePopupView(POPUP_CONSENT);
    return idle;
}

void GameTest::endRun() {
    // The scene goes first (its views unregister their handlers), then the game's singletons.
    _driver.reset();
    // Resetting an empty pointer does nothing, so TearDown may call this again after a test has
    // ended its run itself.
    _app.reset();
    resetGameSingletons();
}

void GameTest::storeLoginType(_enumClientLoginType type) { LocalDBManager::getInstance()->setLoginType(type); }

void GameTest::setConnection(bool online) {
    NetworkManager::getInstance()->OnConnectivityChanged(online ? NetworkInfo::ConnectionWifi
                                                                : NetworkInfo::ConnectionNone);
}

namespace {
// Keying succeeds whatever the key; reading the schema shows whether it unlocks the file.
void openPlayerFile(sqldb::Connection& db, const std::string& path) {
    std::string error;
    // A fatal assertion leaves only this helper and not its caller. Callers therefore test
    // isOpen(), and the connection is closed below when the key does not fit.
    ASSERT_TRUE(db.open(path, SQLITE_OPEN_READWRITE, content::kTestPassphrase, content::kTestPassphraseLength, &error))
        << error;
    if (!db.exec("SELECT count(*) FROM sqlite_master", &error)) {
        db.close();
        FAIL() << "the test key does not unlock " << path << ": " << error;
    }
}
}  // namespace

void GameTest::execOnPlayerFile(const std::string& sql, const std::vector<sqldb::Value>& values) {
    sqldb::Connection db;
    openPlayerFile(db, writableDir() + "CDB.db");
    if (!db.isOpen()) return;
    sqldb::Statement statement = db.prepare(sql, values);
    ASSERT_TRUE(statement.ok()) << db.errorMessage();
    EXPECT_TRUE(statement.run()) << db.errorMessage();
}

// Joins columns with commas and ends each row with a semicolon: two rows (1, a) and (2, b) give
// "1,a;2,b;". No rows and a failed open both give an empty string, the latter with a test failure.
std::string GameTest::playerFileRows(const std::string& sql) {
    sqldb::Connection db;
    openPlayerFile(db, writableDir() + "CDB.db");
    std::string text;
    if (!db.isOpen()) return text;
    sqldb::Statement rows = db.prepare(sql);
    // ASSERT needs a function that returns void, so this one uses EXPECT and the loop checks ok()
    // again before stepping.
    EXPECT_TRUE(rows.ok()) << db.errorMessage();
    while (rows.ok() && rows.step() == SQLITE_ROW)
        for (int c = 0; c < rows.columnCount(); ++c) text += rows.text(c) + (c + 1 < rows.columnCount() ? "," : ";");
    return text;
}

}  // namespace gametest
