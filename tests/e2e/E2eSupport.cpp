/*
 * Plays both sides of a test and makes them comparable. The recorder steps the in-process game
 * through the driver and turns each touch into a script line, with the frames between touches
 * merged into one wait. That script is written into a fresh folder holding linked resources and a
 * copied database, and the desktop program is started on it as a child process and awaited, polled
 * or killed. The player database is then read into "name=value" rows joined by bars, which the
 * lookup and comparison functions work on. The row format and the frame counts tie these parts
 * together, so a change to one needs its counterpart changed too.
 */
#include "tests/e2e/E2eSupport.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "content/Fixture.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "lexavine/DbPassphrase.h"
#include "sqldb/Database.h"
#include "tests/core/LayoutCheck.h"
#include "tests/play/CircleTestSupport.h"
#include "tests/support/ProgramSpawn.h"

namespace fs = std::filesystem;


namespace e2e {

const std::vector<LayoutClass>& layoutClasses() {
    // Built on first use, so callers that ask for it during static initialization find it ready.
    // The names become test name suffixes and capture folder names, so keep them unique and made
    // of letters and digits.
    static const std::vector<LayoutClass> classes{
        {"Phone", {1080, 1920}}, {"Tablet", {1536, 2048}}, {"Wide", {1200, 1920}}, {"Tall", {1080, 2340}}};
    return classes;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LayoutClass.
void PrintTo(const LayoutClass& c, std::ostream* os) {
    *os << c.name << " " << c.frame.width << "x" << c.frame.height;
}

std::string layoutName(const ::testing::TestParamInfo<LayoutClass>& info) { return info.param.name; }

// Built from pointer and length, so the bytes are taken as they are and a zero byte would not end
// the string early.
std::string buildPassphrase() { return std::string(lexavine::kDbPassphrase, lexavine::kDbPassphraseLength); }
std::string testPassphrase() { return std::string(content::kTestPassphrase, content::kTestPassphraseLength); }

namespace {

std::string generatedTree() {
    // The environment variable wins over the path fixed at build time.
    const char* dir = std::getenv("LEXAVINE_RESOURCES");
    return dir ? dir : LEXAVINE_RESOURCES_BUILD_DIR;
}

// The fixture template keyed for the program, made once per test process.
const std::string& programTemplate() {
    // The static's initializer runs once, so every folder made in this process copies the same
    // file. The process id in the name keeps test processes running side by side apart.
    static const std::string path = [] {
        fs::path dir = fs::temp_directory_path() / ("lexavine-e2e-template-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::string error;
        std::string file = (dir / "CDB.db").string();
        if (!content::writeFixtureTemplate(file, buildPassphrase(), &error))
            ADD_FAILURE() << "fixture template: " << error;
        return file;
    }();
    return path;
}

// A file that cannot be opened reads as an empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string frameText(engine::Size frame) {
    return std::to_string(static_cast<int>(frame.width)) + "x" + std::to_string(static_cast<int>(frame.height));
}

}  // namespace

ProgramFolder::ProgramFolder() {
    // With the process id this gives each folder its own root, so one test can hold several.
    static int counter = 0;
    _root = (fs::temp_directory_path() /
             ("lexavine-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)))
                .string();
    // Clears what an earlier process with the same id may have left, since creating a link over an
    // existing one would throw.
    fs::remove_all(_root);
    fs::create_directories(resources());
    fs::create_directories(writable());
    // Links spare a copy of the resources for each run. Removing the folder later deletes the
    // links and not what they point to.
    for (const char* folder : {"common", "backgrounds", "badges", "hd", "sd", "msd", "ssd"})
        fs::create_directory_symlink(fs::path(generatedTree()) / folder, fs::path(resources()) / folder);
    // The template goes only into the resources; the writable folder stays empty, so the program's
    // first run there is a first start.
    fs::copy_file(programTemplate(), resources() + "CDB.db");
}

ProgramFolder::~ProgramFolder() {
    // The overload with an error code keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(_root, ec);
}

Outcome runProgram(const ProgramFolder& folder, const ProgramRun& run) {
    const std::string scriptPath = folder.root() + "/script.txt";
    // The temporary stream closes at the end of this statement, so the script is completely on
    // disk before the program starts.
    std::ofstream(scriptPath) << run.script;
    std::vector<std::string> all{LEXAVINE_PROGRAM,  "--fixed-dt",
                                 "--frame",         frameText(run.frame),
                                 "--resources",     folder.resources(),
                                 "--writable",      folder.writable(),
                                 "--input-script",  scriptPath};
    // Inserted right after the program's path, which has to stay first.
    if (!run.window) all.insert(all.begin() + 1, "--offscreen");
    if (run.clockStart >= 0) all.insert(all.end(), {"--clock-start", std::to_string(run.clockStart)});
    all.insert(all.end(), run.extra.begin(), run.extra.end());
    const std::string outPath = folder.root() + "/stdout.txt", errPath = folder.root() + "/stderr.txt";
    Outcome outcome;
    const pid_t pid = programspawn::start(all, outPath, errPath);
    // When the start fails the status keeps its default of -1.
    if (pid > 0) {
        int status = 0;
        // Polling is needed only when something must happen while the program runs; otherwise the
        // plain wait below blocks until it ends.
        if (run.killAfterSeconds > 0 || run.killWhen || run.watch) {
            const auto deadline = run.killAfterSeconds > 0
                                      ? std::chrono::steady_clock::now() +
                                            std::chrono::microseconds(static_cast<long long>(run.killAfterSeconds * 1e6))
                                      : std::chrono::steady_clock::time_point::max();
            // The log so far, read on from where the last poll stopped rather than from the start each time.
            std::ifstream errors(errPath, std::ios::binary);
            std::string log;
            // The log may not exist at the first poll, so opening is tried again until it works.
            auto readOn = [&]() -> const std::string& {
                if (!errors.is_open()) errors.open(errPath, std::ios::binary);
                char chunk[4096];
                // Reaching the end sets the stream's eof and fail flags, which would stop later
                // reads; clearing them lets the next poll go on. With 5000 new bytes the loop
                // takes 4096, then a short read of 904 that fails but still counts, then 0 and
                // stops.
                errors.clear();
                while (errors.read(chunk, sizeof chunk) || errors.gcount() > 0) log.append(chunk, errors.gcount());
                return log;
            };
            // Zero means the child is still running. Once it has ended, this same call collects it
            // and fills in the status.
            while (waitpid(pid, &status, WNOHANG) == 0) {
                if (std::chrono::steady_clock::now() >= deadline || (run.killWhen && run.killWhen(readOn()))) {
                    ::kill(pid, SIGKILL);
                    outcome.killed = true;
                    // Collects the killed child, so no zombie is left and the status shows how it
                    // really ended.
                    waitpid(pid, &status, 0);
                    break;
                }
                if (run.watch) run.watch(static_cast<int>(pid), errPath);
                std::this_thread::sleep_for(std::chrono::microseconds(run.watch ? 1000 : 500));
            }
        } else {
            waitpid(pid, &status, 0);
        }
        outcome.status = programspawn::exitStatus(status);
        // Ended on its own just before the kill.
        if (outcome.killed && WIFEXITED(status)) outcome.killed = false;
    }
    // Read only after the child has been waited for, so both logs are complete.
    outcome.out = readAll(outPath);
    outcome.err = readAll(errPath);
    return outcome;
}

// --- the player's file ------------------------------------------------------------------------------------------

namespace {

// What the game writes while it is played, without the columns the wall clock fills (dates, times).
const std::pair<const char*, const char*> kPlayerTables[] = {
    {"LevelInfo", "SELECT Level,Sublevel,Childlevel FROM LevelInfo"},
    {"UserData",
     "SELECT Coins,Hints,Arrows,Bombs,Rockets,Wheels,Points,BookViews,PrevDoubleRewards,EnableAds,CurrentBadge,"
     "CurrentBadgeDays FROM UserData"},
    {"UserPref", "SELECT Sound,Music,Notif,Language FROM UserPref"},
    {"Level", "SELECT Levelid,Points,Started,Completed FROM Level ORDER BY Levelid"},
    {"Sublevel", "SELECT Sublevelid,HintsUsed,PointsWon,StarsWon,Started,Completed FROM Sublevel ORDER BY Sublevelid"},
    {"Childlevel",
     "SELECT Childlevelid,HintsUsed,ArrowsUsed,BombsUsed,RocketsUsed,CoinsUsed,WheelSpinUsed,BookViewUsed,PointsWon,"
     "StarsWon,Started,Completed FROM Childlevel WHERE Started<>0 OR Completed<>0 OR PointsWon<>0 ORDER BY "
     "Childlevelid"},
    {"WordData",
     "SELECT Childlevelid,HintUsed,RevealedLetterArrangement,RevealedWords,RevealedBonusWords,Completed FROM WordData "
     "WHERE RevealedWords<>'' OR RevealedBonusWords<>'' OR Completed<>0 OR HintUsed<>0 ORDER BY Childlevelid"},
    {"DailyPuzzleData",
     "SELECT Puzzleid,Started,Completed,RevealedLetterArrangement,RevealedWords,RevealedBonusWords FROM "
     "DailyPuzzleData WHERE Started<>0 OR Completed<>0 OR RevealedWords<>'' ORDER BY Puzzleid"},
    {"DailyPuzzle",
     "SELECT PuzzleId,HintsUsed,ArrowsUsed,BombsUsed,RocketsUsed,CoinsUsed,PointsWon,StarsWon FROM DailyPuzzle "
     "ORDER BY PuzzleId"},
    {"Badges", "SELECT Id,CurrentDays,Started,Unlocked FROM Badges ORDER BY Id"},
    {"WordMeaning", "SELECT Word,Bonus,UseGuess FROM WordMeaning WHERE Bonus<>0 OR UseGuess<>0 ORDER BY Word"},
};

// Gives lines such as "Coins=120|Hints=3", the format that value() and column() take apart again.
std::string rowText(const sqldb::Statement& row) {
    std::string text;
    for (int c = 0; c < row.columnCount(); ++c) {
        if (c > 0) text += "|";
        text += row.columnName(c) + "=" + row.text(c);
    }
    return text;
}

}  // namespace

PlayerState readPlayerFile(const std::string& path, const std::string& passphrase) {
    PlayerState state;
    if (!fs::exists(path)) {
        state.error = "no file " + path;
        return state;
    }
    sqldb::Connection db;
    if (!db.open(path, SQLITE_OPEN_READONLY, passphrase, &state.error)) return state;
    {
        // The rows are joined without a separator: a sound file gives the single row "ok", and
        // reported damage gives some other text while the state still counts as opened.
        sqldb::Statement check = db.prepare("PRAGMA integrity_check");
        while (check.ok() && check.step() == SQLITE_ROW) state.integrity += check.text(0);
        // A file can open and yet fail at its first real read; that ends here with the error set
        // and no tables.
        if (!check.ok()) {
            state.error = db.errorMessage();
            return state;
        }
    }
    state.opened = true;
    for (const auto& table : kPlayerTables) {
        sqldb::Statement rows = db.prepare(table.second);
        // Creates the entry even when no row follows, so a table without rows is present as an
        // empty list.
        std::vector<std::string>& out = state.tables[table.first];
        if (!rows.ok()) {
            // Kept as a row so that an unreadable table does not look like an empty one.
            out.push_back("unreadable: " + db.errorMessage());
            continue;
        }
        while (rows.step() == SQLITE_ROW) out.push_back(rowText(rows));
    }
    return state;
}

long long PlayerState::value(const std::string& tableDotColumn) const {
    const std::size_t dot = tableDotColumn.find('.');
    auto table = tables.find(tableDotColumn.substr(0, dot));
    if (table == tables.end() || table->second.empty()) return -1;
    const std::string key = tableDotColumn.substr(dot + 1) + "=";
    // The bar in front lets the first column match like the others, and searching for bar plus
    // name keeps "Badge" from matching inside "CurrentBadge".
    const std::string& row = "|" + table->second.front();
    const std::size_t at = row.find("|" + key);
    if (at == std::string::npos) return -1;
    // For "|Coins=120|Hints=3" the match is at 0 and the key is 6 long, so reading starts at 7 and
    // stops at the next bar, giving 120.
    return std::atoll(row.c_str() + at + 1 + key.size());
}

std::string column(const std::string& row, const std::string& name) {
    // Bars at both ends let the first and last columns be cut out like the rest. For
    // "Level=1|Sublevel=2" and "Sublevel" the key is found at 8, the value starts at 18 and the
    // closing bar at 19 ends it.
    const std::string line = "|" + row + "|", key = "|" + name + "=";
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return "?";
    const std::size_t from = at + key.size();
    return line.substr(from, line.find('|', from) - from);
}

std::string differences(const PlayerState& expected, const PlayerState& actual) {
    std::string out;
    for (const auto& table : expected.tables) {
        auto other = actual.tables.find(table.first);
        // A named empty list lets the reference below bind to either side without a copy; a table
        // absent from the other state compares as having no rows.
        const std::vector<std::string> none;
        const std::vector<std::string>& rows = other == actual.tables.end() ? none : other->second;
        // Compares whole lines in order, which is why the queries for tables with several rows
        // sort them.
        if (rows == table.second) continue;
        out += table.first + ":\n  expected:\n";
        for (const std::string& r : table.second) out += "    " + r + "\n";
        out += "  stored:\n";
        for (const std::string& r : rows) out += "    " + r + "\n";
    }
    return out;
}

std::string captureFolder(const std::string& group, const std::string& name) {
    fs::path dir = fs::path(LEXAVINE_E2E_CAPTURES) / group / name;
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The trailing slash lets callers append a file name directly.
    return dir.string() + "/";
}

// --- the recorder -----------------------------------------------------------------------------------------------

void ScriptRecorder::step() {
    _driver.step();
    ++_frames;
}

// Each command goes through here, so the wait collected before it is written first. A wait with no
// command after it never reaches the script.
void ScriptRecorder::line(const std::string& text) {
    if (_pendingWait > 0) {
        // Waits count frames: the program steps 1/60 s a frame with --fixed-dt.
        char wait[64];
        // Writes the total once rather than frame by frame, so rounding does not add up: 42 frames
        // become "wait 0.700000000".
        std::snprintf(wait, sizeof wait, "wait %.9f\n", _pendingWait / 60.0);
        _script += wait;
        _pendingWait = 0;
    }
    _script += text + "\n";
}

namespace {
std::string point(const engine::Vec2& p) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f %.2f", p.x, p.y);
    return text;
}
}  // namespace

bool ScriptRecorder::tap(engine::Node* node) {
    if (!node || !engine::Ref::isLive(node)) {
        ADD_FAILURE() << "tap on a node that is gone";
        return false;
    }
    // The centre of the world box, as the driver taps it (it also checks that the node is shown).
    const engine::Rect box = layoutcheck::worldBox(node);
    if (!_driver.tapNode(node)) {
        ADD_FAILURE() << "tap on a node that is not shown";
        return false;
    }
    // Written only after the tap succeeded, so a refused tap leaves no line in the script.
    line("tap " + point(engine::Vec2(box.getMidX(), box.getMidY())));
    return true;
}

void ScriptRecorder::tapAt(const engine::Vec2& p) {
    _driver.tap(p);
    line("tap " + point(p));
}

void ScriptRecorder::swipe(const std::vector<engine::Vec2>& points) {
    if (points.empty()) return;
    std::vector<engine::Vec2> path = points;
    // A swipe needs a segment, so a single point is doubled into one that stays in place.
    if (path.size() == 1) path.push_back(path.front());
    std::string text = "swipe";
    for (const engine::Vec2& p : path) text += " " + point(p);
    line(text);
    _driver.swipe(path, 4);
    // Three points make two segments of 4 frames, so 8 are added here and the release below makes
    // 9. None go to the pending wait, because the program spends them on the swipe line itself.
    _frames += static_cast<int>(path.size() - 1) * 4;
    // The program steps the frame of the release before it reads the next line.
    step();
}

bool ScriptRecorder::swipeWord(const GameGrid* grid, const std::string& word) {
    std::vector<int> tiles = circletest::tilesFor(grid, word);
    // Fewer tiles than letters means the word cannot be spelled; it returns before anything is
    // touched or written.
    if (tiles.size() != word.size()) return false;
    swipe(circletest::pathThrough(grid, tiles));
    return true;
}

void ScriptRecorder::back() {
    _driver.back();
    line("key back");
}

void ScriptRecorder::wait(double seconds) {
    // Rounded to whole frames once, and that count is both stepped here and written to the script:
    // 0.1 s is 6 frames on both sides.
    const int frames = static_cast<int>(std::lround(seconds * 60));
    for (int i = 0; i < frames; ++i) step();
    _pendingWait += frames;
}

bool ScriptRecorder::waitUntil(const std::function<bool()>& pred, double maxSeconds, double settle) {
    const int most = static_cast<int>(std::lround(maxSeconds * 60));
    // Checked before the first step, so a condition that already holds costs no frames beyond the
    // settle time.
    bool held = pred();
    for (int i = 0; i < most && !held; ++i) {
        step();
        ++_pendingWait;
        held = pred();
    }
    // Runs even when the condition never held. If it holds after 90 frames and the settle time is
    // 0.5 s, 30 more are added and the script gets one wait of 2 s.
    wait(settle);
    return held;
}

void ScriptRecorder::capture(const std::string& file) {
    line("capture " + file);
    // The program writes the frame that follows the capture line and reads the next line a frame later.
    step();
}

// As a command it also writes out a wait still pending, so the program plays those last frames
// before it ends.
void ScriptRecorder::quit() { line("quit"); }

}  // namespace e2e
