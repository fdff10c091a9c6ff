// The desktop program killed (SIGKILL) at random moments of a scripted play, over and over on one player's folder,
// and started again each time. After every kill the player's file must open, pass the integrity check and hold
// every found word and every balance the game had said on its log that it stored (no balance may change unsaid,
// and the points stay the sum of the solved puzzles' scores), and the next start must show the saved words on the
// board of the puzzle it enters.
//
// Each round records here, on a copy of the program's file as the kill left it, a script that goes on with the
// play from there (menu, Play, swipes of the shown puzzle's words, now and then a bonus word, a hint or a trip back
// to the menu, results, the next puzzle), then runs the program on it and kills it: at any moment, during the
// start, right after its k-th acknowledged write, or near a swipe, a result or a puzzle switch. The moments are
// drawn from a std::mt19937 whose seed is printed (LEXAVINE_CRASH_SEED replaces the shards' seeds). The program
// runs on the recording's wall clock (--clock-start), so what the game draws from the time (which word carries the
// word coins, the day's notices) is what the recording drew, and the play it is killed in is the recorded one.
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/ViewManager.h"
#include "data/LocalDBHelper.h"
#include "data/LocalDBManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "play/GameGrid.h"
#include "play/GameView.h"
#include "play/TileRack.h"
#include "screens/LaunchView.h"
#include "screens/LoadingManager.h"
#include "services/ConsentPopupView.h"
#include "sqldb/Database.h"
#include "tests/e2e/E2ePlay.h"
#include "tests/play/CircleTestSupport.h"

namespace fs = std::filesystem;

namespace {

using e2e::LayoutClass;
using SteadyClock = std::chrono::steady_clock;

constexpr int kKillsPerShard = 40;
constexpr int kMostRounds = 70;  // rounds whose run ended before its kill do not count
// The fixture's content ends at childlevel 28: from this one on no puzzle is finished.
constexpr int kLastFinishedPuzzle = 24;

// The shards run as separate test cases (in parallel under CTest), each on a player's folder of its own, one per
// layout class and a second phone.
const std::vector<LayoutClass>& shards() {
    static const std::vector<LayoutClass> list{{"Shard1Phone", {1080, 1920}},
                                               {"Shard2Tablet", {1536, 2048}},
                                               {"Shard3Wide", {1200, 1920}},
                                               {"Shard4Tall", {1080, 2340}},
                                               {"Shard5Phone", {1080, 1920}}};
    return list;
}

// The balances the game names when it stores them, with their column of UserData.
const std::pair<const char*, const char*> kBalances[] = {
    {"coins", "Coins"},   {"hints", "Hints"},     {"arrows", "Arrows"},         {"bombs", "Bombs"},
    {"rockets", "Rockets"}, {"wheels", "Wheels"}, {"book views", "BookViews"}, {"points", "Points"},
};

// What a run said it had stored, in the order it said it.
struct Acknowledged {
    std::vector<std::pair<int, std::string>> words, bonusWords;  // (puzzle, word)
    std::map<std::string, std::vector<long long>> balances;       // the values of each, in order
    int count = 0;
};

Acknowledged acknowledgedIn(const std::vector<std::string>& lines) {
    static const std::regex word(R"(saved (bonus )?word ([A-Z]+) of puzzle (\d+)$)");
    static const std::regex balance(R"(stored ([a-z ]+) (-?\d+)$)");
    Acknowledged out;
    for (const std::string& line : lines) {
        std::smatch m;
        if (std::regex_search(line, m, word)) {
            (m[1].matched ? out.bonusWords : out.words).emplace_back(std::stoi(m[3]), m[2]);
            ++out.count;
        } else if (std::regex_search(line, m, balance)) {
            out.balances[m[1]].push_back(std::stoll(m[2]));
            ++out.count;
        }
    }
    return out;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int acknowledgementsIn(const std::string& log) { return acknowledgedIn(linesOf(log)).count; }

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');)
        if (!part.empty()) parts.push_back(part);
    return parts;
}

// A puzzle's stored progress.
struct StoredPuzzle {
    std::vector<std::string> words;
    std::set<int> found;
    std::set<std::string> bonusWords;
    int completed = 0;
    bool holds(const std::string& word) const {
        for (int index : found)
            if (index >= 0 && index < static_cast<int>(words.size()) && words[index] == word) return true;
        return false;
    }
};

// The program's player files as the kill left them, copied, opened the way the next start opens them (a rollback
// journal the kill left is played back) and read.
struct Snapshot {
    bool exists = false;
    bool journal = false;  // a rollback journal lay beside the file
    std::string error;
    e2e::PlayerState state;
    std::map<int, StoredPuzzle> puzzles;
    // The points beyond the scores of the solved puzzles (0: each puzzle's points credited once).
    long long unscoredPoints = 0;
};

void copyFolder(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::remove_all(to, ec);
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), fs::path(to) / entry.path().filename());
}

Snapshot takeSnapshot(const std::string& writable, const std::string& copy) {
    Snapshot snap;
    copyFolder(writable, copy);
    const std::string file = copy + "CDB.db";
    snap.journal = fs::exists(copy + "CDB.db-journal");
    if (!fs::exists(file) || fs::file_size(file) == 0) return snap;
    snap.exists = true;
    {
        sqldb::Connection db;
        if (!db.open(file, SQLITE_OPEN_READWRITE, e2e::buildPassphrase(), &snap.error)) return snap;
        sqldb::Statement rows = db.prepare(
            "SELECT Childlevelid,ListOfWords,RevealedWords,RevealedBonusWords,Completed FROM WordData WHERE "
            "RevealedWords<>'' OR RevealedBonusWords<>'' OR Completed<>0");
        if (!rows.ok()) {
            snap.error = db.errorMessage();
            return snap;
        }
        while (rows.step() == SQLITE_ROW) {
            StoredPuzzle& puzzle = snap.puzzles[static_cast<int>(rows.integer64(0))];
            LocalDBHelper::ParseGameWordsToVector(rows.text(1), puzzle.words);
            for (const std::string& index : split(rows.text(2))) puzzle.found.insert(std::atoi(index.c_str()));
            for (const std::string& word : split(rows.text(3))) puzzle.bonusWords.insert(word);
            puzzle.completed = static_cast<int>(rows.integer64(4));
        }
        sqldb::Statement points = db.prepare(
            "SELECT (SELECT Points FROM UserData)-(SELECT IFNULL(SUM(PointsWon),0) FROM Childlevel)-"
            "(SELECT IFNULL(SUM(PointsWon),0) FROM DailyPuzzle)");
        if (points.ok() && points.step() == SQLITE_ROW) snap.unscoredPoints = points.integer64(0);
    }
    snap.state = e2e::readPlayerFile(file, e2e::buildPassphrase());
    return snap;
}

// The copy keyed as this process's store expects it.
bool rekeyForTests(const std::string& file) {
    sqldb::Connection db;
    if (!db.open(file, SQLITE_OPEN_READWRITE, e2e::buildPassphrase())) return false;
    const std::string key = e2e::testPassphrase();
    return sqlite3_rekey(db.handle(), key.data(), static_cast<int>(key.size())) == SQLITE_OK;
}

int64_t wallNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// A moment of the recorded play, by the frame it falls on.
struct Moment {
    int frame;
    std::string what;
};

struct Round {
    int64_t clockStart = 0;  // the wall clock's epoch seconds at the start, here and in the program
    std::string script;
    int frames = 0;
    int menuFrame = 0;
    std::vector<Moment> moments;
    std::vector<int> acknowledgementFrames;  // the frame by which each acknowledgement of the play here was made
    Acknowledged recorded;                   // what the play here said it stored
    int acknowledgements = 0;
    int boardChecks = 0;       // saved words seen on the board on entering a puzzle
};

class CrashSafety : public e2e::PlayTest {
protected:
    int shard() const {
        const auto& list = shards();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (std::string(list[i].name) == GetParam().name) return static_cast<int>(i);
        return 0;
    }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(_rng) < p; }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_rng); }

    // Every saved word of the shown puzzle is on the board: each of its cells has its letter's tile, shown.
    int expectBoardShows(const StoredPuzzle& stored) {
        GameGrid* grid = game()->getGameGrid();
        TileRack* board = game()->getTileRack();
        const _GameData& puzzle = grid->getPuzzle();
        int checked = 0;
        for (int index : stored.found) {
            if (index < 0 || index >= static_cast<int>(puzzle.words.size())) {
                ADD_FAILURE() << "stored word index " << index << " of puzzle " << puzzle.id;
                continue;
            }
            const std::string& word = puzzle.words[index];
            auto cells = puzzle.wordCells.find(word);
            if (cells == puzzle.wordCells.end()) {
                ADD_FAILURE() << word << " has no cells on the board of puzzle " << puzzle.id;
                continue;
            }
            EXPECT_TRUE(board->isWordFound(index)) << word << " of puzzle " << puzzle.id << " is not counted found";
            for (std::size_t k = 0; k < cells->second.size() && k < word.size(); ++k) {
                const int row = static_cast<int>(cells->second[k].x), column = static_cast<int>(cells->second[k].y);
                engine::Sprite* tile = board->getRevealedTile(row, column);
                const bool shown = tile && tile->isVisible() && !tile->getChildren().empty();
                auto* label = shown ? dynamic_cast<engine::Label*>(tile->getChildren().at(0)) : nullptr;
                EXPECT_TRUE(label && label->getString() == std::string(1, word[k]))
                    << "the board of puzzle " << puzzle.id << " does not show " << word << " at " << row << ","
                    << column;
            }
            ++checked;
        }
        return checked;
    }

    StoredPuzzle storedHere(int id) const {
        _GameData data;
        StoredPuzzle stored;
        if (!LocalDBManager::getInstance()->getGameData(id, data)) return stored;
        stored.words = data.words;
        for (const std::string& index : split(data.revealedWords)) stored.found.insert(std::atoi(index.c_str()));
        return stored;
    }

    // With this word's cells revealed every word of the shown puzzle would be complete on the board.
    bool solvesThePuzzle(const std::string& word) const {
        TileRack* board = game()->getTileRack();
        const _GameData& puzzle = game()->getGameGrid()->getPuzzle();
        std::set<std::pair<int, int>> added;
        if (auto cells = puzzle.wordCells.find(word); cells != puzzle.wordCells.end())
            for (const engine::Vec2& cell : cells->second)
                added.emplace(static_cast<int>(cell.x), static_cast<int>(cell.y));
        for (const auto& entry : puzzle.wordCells) {
            if (entry.first.empty()) continue;
            for (const engine::Vec2& cell : entry.second) {
                const int row = static_cast<int>(cell.x), column = static_cast<int>(cell.y);
                if (board->getCellState(row, column) != TileRack::kCellRevealed && !added.count({row, column}))
                    return false;
            }
        }
        return true;
    }

    engine::Node* hintButton() const {
        for (int column : {GameView::kTagTopBar, GameView::kTagLeftColumn, GameView::kTagRightColumn})
            if (engine::Node* holder = game()->getChildByTag(column))
                if (engine::Node* item = holder->getChildByTag(GameView::kTagHint)) return item;
        return nullptr;
    }

    // A word of the bonus vault the circle can spell, not yet found in this puzzle ("" when none).
    std::string bonusWord() {
        GameGrid* grid = game()->getGameGrid();
        const _GameData& puzzle = grid->getPuzzle();
        std::vector<std::string> candidates;
        for (const auto& entry : LocalDBManager::getInstance()->getBonusWordsMap()) {
            const std::string& word = entry.first;
            if (static_cast<int>(word.size()) < puzzle.shortestWordLength || puzzle.foundBonusWords.count(word) ||
                std::find(puzzle.words.begin(), puzzle.words.end(), word) != puzzle.words.end())
                continue;
            if (circletest::tilesFor(grid, word).size() == word.size()) candidates.push_back(word);
        }
        return candidates.empty() ? std::string() : candidates[static_cast<std::size_t>(pick(
                                                        static_cast<int>(candidates.size())))];
    }

    // Records a round on a copy of the player's files as they are now.
    void recordRound(const std::string& snapshotFolder, Round& round) {
        // A round's play runs on game time, faster than the real one: the next starts after the last one's end,
        // so the wall clock never goes back between the runs on one folder.
        round.clockStart = std::max(wallNow(), _clockAfterLastRound);
        ASSERT_TRUE(relaunch(
            [&] {
                copyFolder(snapshotFolder, writableDir());
                if (fs::exists(writableDir() + "CDB.db")) {
                    ASSERT_TRUE(rekeyForTests(writableDir() + "CDB.db"));
                }
            },
            round.clockStart));
        e2e::ScriptRecorder& r = recorder();
        ViewManager* views = ViewManager::GetInstance();
        const std::size_t logStart = driver().log().size();
        std::size_t scanned = logStart;
        auto noteAcknowledgements = [&] {
            const std::vector<engine::LogEntry> log = driver().log();
            for (; scanned < log.size(); ++scanned)
                if (acknowledgedIn({log[scanned].text}).count > 0) round.acknowledgementFrames.push_back(r.frames());
        };
        auto moment = [&](const std::string& what) {
            noteAcknowledgements();
            round.moments.push_back({r.frames(), what});
        };

        const bool first = !fs::exists(snapshotFolder + "CDB.db");
        ASSERT_TRUE(r.waitUntil(
            [&] {
                return LoadingManager::GetInstance()->GetLoadingState() == LOADING_STATE_IDLE &&
                       current() == VIEW_LAUNCH &&
                       (!first || views->GetCurrentPopup() == views->GetView(POPUP_CONSENT));
            },
            20.0, 1.0))
            << "the start did not reach the main menu: screen " << current();
        if (auto* consent = static_cast<ConsentPopupView*>(views->GetView(POPUP_CONSENT));
            consent && views->GetCurrentPopup() == consent) {
            ASSERT_TRUE(r.tap(consent->getOkButton()));
            ASSERT_TRUE(r.waitUntil([&] { return views->GetCurrentPopup() == nullptr; }, 3.0, 1.0));
        }
        // Another notice over the menu (a new day's reward, say) is closed with the back key.
        auto closePopups = [&](const std::string& where) {
            for (int tries = 0; tries < 3 && views->GetCurrentPopup(); ++tries) {
                moment(views->GetCurrentPopup()->getName() + " " + where);
                r.back();
                r.waitUntil([&] { return views->GetCurrentPopup() == nullptr; }, 3.0, 0.5);
            }
            ASSERT_EQ(views->GetCurrentPopup(), nullptr)
                << "a popup " << where << ": " << views->GetCurrentPopup()->getName();
        };
        ASSERT_NO_FATAL_FAILURE(closePopups("over the menu"));
        round.menuFrame = r.frames();
        moment("menu");

        // The rating prompt comes 1 s after the game screen is entered for some puzzles; it is closed like any
        // other once that second has passed since the puzzle showed (the screen is entered by then), however
        // short the wait for the puzzle settled (`settled` seconds). Before it the play would swipe and leave
        // under a prompt that takes the back key.
        constexpr double kRatingDelay = 1.0, kMargin = 0.1;
        auto putOffRating = [&](double settled) {
            r.wait(std::max(0.4, kRatingDelay + kMargin - settled));
            closePopups("over the puzzle");
        };
        int puzzleId = -1;
        auto enterPuzzle = [&](bool checkBoard) {
            moment("Play");
            ASSERT_TRUE(r.tap(menu()->getPlayMenu()->getChildren().at(0)));
            ASSERT_TRUE(r.waitUntil(
                [&] {
                    return puzzleShown(game() && game()->getGameGrid() ? game()->getGameGrid()->getPuzzle().id : -1);
                },
                12.0, 0.7))
                << "Play did not show a puzzle: screen " << current();
            puzzleId = game()->getGameGrid()->getPuzzle().id;
            moment("puzzle " + std::to_string(puzzleId) + " shown");
            if (checkBoard) round.boardChecks += expectBoardShows(storedHere(puzzleId));
            ASSERT_NO_FATAL_FAILURE(putOffRating(0.7));
        };
        ASSERT_NO_FATAL_FAILURE(enterPuzzle(true));

        const int puzzles = 1 + pick(2);
        for (int n = 0; n < puzzles; ++n) {
            const bool last = n + 1 == puzzles;
            GameGrid* grid = game()->getGameGrid();
            TileRack* board = game()->getTileRack();
            const std::vector<std::string> words = grid->getPuzzle().words;
            std::vector<int> left;
            for (int i = 0; i < static_cast<int>(words.size()); ++i)
                if (!board->isWordFound(i)) left.push_back(i);
            std::shuffle(left.begin(), left.end(), _rng);
            // Shown with every word found (its last run ended before it moved on): a found word swiped again
            // ends it.
            if (left.empty() && puzzleId < kLastFinishedPuzzle) {
                moment("again " + words.front() + " of the solved puzzle " + std::to_string(puzzleId));
                ASSERT_TRUE(r.swipeWord(grid, words.front()));
                r.wait(0.7);
            }
            // A hint on a board without found letters cannot complete a word by itself, whichever letter it
            // reveals (with the words swiped after it, it can: a word may have a single cell of its own).
            if (!left.empty() && left.size() == words.size() && board->getRevealedLetterCount() == 0 &&
                chance(0.3)) {
                if (engine::Node* hint = hintButton()) {
                    moment("hint");
                    ASSERT_TRUE(r.tap(hint));
                    r.waitUntil([&] { return !game()->IsBoosterBusy(); }, 3.0, 0.5);
                }
            }
            const int all = static_cast<int>(left.size());
            int swipes = all > 0 && last && chance(0.4) ? 1 + pick(all) : all;
            // Near the end of the content the puzzles are played without being finished.
            if (puzzleId >= kLastFinishedPuzzle) swipes = std::min(swipes, all - 1);
            // With no word to swipe there, a bonus word still gives the kill a write to strike.
            const int bonusAt = swipes <= 0 ? (puzzleId >= kLastFinishedPuzzle ? 0 : -1)
                                            : (chance(0.4) ? pick(swipes) : -1);
            for (int s = 0; s < std::max(swipes, bonusAt + 1); ++s) {
                if (s == bonusAt) {
                    const std::string bonus = bonusWord();
                    if (!bonus.empty()) {
                        ASSERT_NO_FATAL_FAILURE(closePopups("over the puzzle"));
                        moment("swipe of bonus " + bonus);
                        ASSERT_TRUE(r.swipeWord(grid, bonus));
                        moment("after bonus " + bonus);
                        r.wait(0.7);
                    }
                }
                if (s >= swipes) break;
                const int index = left[static_cast<std::size_t>(s)];
                const std::string& word = words[static_cast<std::size_t>(index)];
                // A word whose every cell the words swiped before (and a hint's letter) revealed is found with
                // them; and a play that stops short must not swipe the word that would find the last ones.
                if (board->isWordFound(index) || (swipes < all && solvesThePuzzle(word))) continue;
                ASSERT_NO_FATAL_FAILURE(closePopups("over the puzzle"));
                moment("swipe of " + word);
                ASSERT_TRUE(r.swipeWord(grid, word)) << "the circle cannot spell " << word;
                moment("after " + word);
                r.wait(0.7);
            }
            if (swipes < all) {
                // Back to the menu by the level map and in again: the board comes back from the store within
                // the run.
                if (chance(0.5)) {
                    ASSERT_NO_FATAL_FAILURE(closePopups("over the puzzle"));
                    moment("back");
                    r.back();
                    ASSERT_TRUE(r.waitUntil([&] { return current() == VIEW_LEVEL; }, 3.0, 1.0))
                        << "back from puzzle " << puzzleId << " left screen " << current() << ", popup "
                        << (views->GetCurrentPopup() ? views->GetCurrentPopup()->getName() : std::string("none"));
                    moment("level map");
                    r.back();
                    ASSERT_TRUE(r.waitUntil(
                        [&] { return current() == VIEW_LAUNCH && views->GetCurrentPopup() == nullptr; }, 3.0, 1.0))
                        << current();
                    moment("menu again");
                    ASSERT_NO_FATAL_FAILURE(enterPuzzle(true));
                    r.wait(0.5);
                }
                break;
            }
            ASSERT_TRUE(r.waitUntil([&] { return current() == VIEW_LEVEL_SUBLEVEL_COMPLETED; }, 6.0, 1.0));
            moment("result of " + std::to_string(puzzleId));
            const int solved = puzzleId;
            ASSERT_TRUE(r.waitUntil(
                [&] {
                    if (current() == VIEW_SUBLEVEL) return true;
                    GameGrid* next = current() == VIEW_GAME ? game()->getGameGrid() : nullptr;
                    return next && next->getPuzzle().id != solved && puzzleShown(next->getPuzzle().id);
                },
                15.0, 0.2))
                << "after the result: screen " << current();
            if (current() == VIEW_SUBLEVEL) {
                moment("sublevel page");
                r.wait(2.0);
                break;
            }
            puzzleId = game()->getGameGrid()->getPuzzle().id;
            moment("puzzle " + std::to_string(puzzleId) + " shown");
            ASSERT_NO_FATAL_FAILURE(putOffRating(0.2));
        }
        r.wait(0.5);
        noteAcknowledgements();
        r.quit();
        round.script = r.script();
        round.frames = r.frames();
        _clockAfterLastRound = round.clockStart + round.frames / 60 + 1;
        const std::vector<engine::LogEntry> log = driver().log();
        std::vector<std::string> lines;
        for (std::size_t i = logStart; i < log.size(); ++i) lines.push_back(log[i].text);
        round.recorded = acknowledgedIn(lines);
        round.acknowledgements = round.recorded.count;
    }

    // Every word and balance acknowledged so far holds in the file, and no balance changed unannounced.
    void expectKept(const Snapshot& snap, const Acknowledged& run, const Acknowledged& recorded,
                    const std::string& context) {
        ASSERT_TRUE(snap.state.opened) << context << snap.error << snap.state.error;
        EXPECT_EQ(snap.state.integrity, "ok") << context;
        for (const auto& word : _savedWords) {
            auto puzzle = snap.puzzles.find(word.first);
            EXPECT_TRUE(puzzle != snap.puzzles.end() && puzzle->second.holds(word.second))
                << context << "lost the found word " << word.second << " of puzzle " << word.first;
        }
        for (const auto& word : _savedBonusWords) {
            auto puzzle = snap.puzzles.find(word.first);
            EXPECT_TRUE(puzzle != snap.puzzles.end() && puzzle->second.bonusWords.count(word.second))
                << context << "lost the bonus word " << word.second << " of puzzle " << word.first;
        }
        EXPECT_EQ(snap.unscoredPoints, 0) << context << "the points are not the sum of the solved puzzles' scores";
        for (const auto& balance : kBalances) {
            const long long stored = snap.state.value(std::string("UserData.") + balance.second);
            auto said = run.balances.find(balance.first);
            const std::size_t saidCount = said == run.balances.end() ? 0 : said->second.size();
            // The kill may land between a write reaching the file and its line reaching the log (the process
            // dies as the call that ends the write returns): then the file holds the change the play made next.
            auto played = recorded.balances.find(balance.first);
            // That allowance holds only while the program plays the recorded game: what it said it stored is
            // what the recording stored, in the same order, up to the kill.
            for (std::size_t i = 0; i < saidCount; ++i) {
                const bool same = played != recorded.balances.end() && i < played->second.size() &&
                                  played->second[i] == said->second[i];
                EXPECT_TRUE(same) << context << "the program's play stored " << balance.first << " "
                                  << said->second[i] << " as its change " << i + 1
                                  << ", not what the recorded play stored";
                if (!same) break;
            }
            const bool nextLanded = played != recorded.balances.end() && saidCount < played->second.size() &&
                                    stored == played->second[saidCount];
            if (saidCount > 0) {
                EXPECT_TRUE(stored == said->second.back() || nextLanded)
                    << context << balance.first << " stored " << stored << ", last said " << said->second.back();
            } else if (_balances.count(balance.first)) {
                EXPECT_TRUE(stored == _balances[balance.first] || nextLanded)
                    << context << balance.first << " changed unannounced: " << _balances[balance.first] << " to "
                    << stored;
            }
            _balances[balance.first] = stored;
        }
    }

    std::mt19937 _rng;
    std::set<std::pair<int, std::string>> _savedWords, _savedBonusWords;
    std::map<std::string, long long> _balances;
    int64_t _clockAfterLastRound = 0;
};

TEST_P(CrashSafety, KillsAtRandomMomentsOfPlayLoseNothingStored) {
    const int shardIndex = shard();
    const char* given = std::getenv("LEXAVINE_CRASH_SEED");
    const unsigned baseSeed = given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10))
                                    : 20261227u + 7919u * static_cast<unsigned>(shardIndex);
    const e2e::ProgramFolder& program = programFolder();
    const std::string snapshot = program.root() + "/snapshot/", shots = e2e::captureFolder("crash", GetParam().name);
    fs::create_directories(snapshot);
    std::printf("[crash] %s: seed %u\n", GetParam().name, baseSeed);

    const auto shardStart = SteadyClock::now();
    // The program's pace, measured on its runs: wall time before the script's first frame and per frame.
    double startupSeconds = 0.5, secondsPerFrame = 1.0 / 60;
    int kills = 0, afterWrites = 0, rounds = 0, boardChecks = 0, journals = 0;
    bool hadFile = false;
    std::map<std::string, int> modes;
    auto runAndCheck = [&](int roundNumber, bool kill) {
        const unsigned seed = baseSeed * 1000u + static_cast<unsigned>(roundNumber);
        _rng.seed(seed);
        Round round;
        ASSERT_NO_FATAL_FAILURE(recordRound(snapshot, round)) << "round " << roundNumber << ", seed " << seed;
        boardChecks += round.boardChecks;

        e2e::ProgramRun run;
        run.frame = GetParam().frame;
        run.script = round.script;
        run.clockStart = round.clockStart;
        std::string mode = "none", target;
        double delay = -1;
        // The wall time at which the program made each acknowledgement, seen on its stderr; a kill may wait for
        // the k-th one (0: none) and then `after` seconds more.
        struct Watch {
            SteadyClock::time_point start = SteadyClock::now();
            std::vector<double> seen;
            int waitFor = -1;
            double after = 0;
        };
        auto watch = std::make_shared<Watch>();
        run.killWhen = [watch](const std::string& err) {
            const double now = std::chrono::duration<double>(SteadyClock::now() - watch->start).count();
            for (int n = acknowledgementsIn(err); static_cast<int>(watch->seen.size()) < n;) watch->seen.push_back(now);
            if (watch->waitFor < 0) return false;
            if (watch->waitFor == 0) return now >= watch->after;
            return static_cast<int>(watch->seen.size()) >= watch->waitFor &&
                   now >= watch->seen[static_cast<std::size_t>(watch->waitFor - 1)] + watch->after;
        };
        if (kill) {
            auto at = [&](int frame) { return startupSeconds + frame * secondsPerFrame; };
            const int draw = pick(100);
            const std::vector<int>& acks = round.acknowledgementFrames;
            if (draw < 25) {
                mode = "any moment";
                watch->waitFor = 0;
                watch->after = std::uniform_real_distribution<double>(0.05, 1.05 * at(round.frames))(_rng);
            } else if (draw < 35) {
                mode = "start-up";
                watch->waitFor = 0;
                watch->after = std::uniform_real_distribution<double>(0.05, at(round.menuFrame))(_rng);
            } else if (draw < 75 && !acks.empty()) {
                mode = "after a write";
                watch->waitFor = 1 + pick(static_cast<int>(acks.size()));
                watch->after = std::uniform_real_distribution<double>(0, 0.02)(_rng);
                target = "acknowledgement " + std::to_string(watch->waitFor);
            } else {
                // Timed from the last acknowledgement before the moment, where there is one.
                mode = "near a moment";
                const Moment& m = round.moments[static_cast<std::size_t>(pick(static_cast<int>(round.moments.size())))];
                target = m.what;
                int before = 0;
                while (before < static_cast<int>(acks.size()) && acks[static_cast<std::size_t>(before)] <= m.frame)
                    ++before;
                const double offset = before > 0 ? (m.frame - acks[static_cast<std::size_t>(before - 1)]) * secondsPerFrame
                                                 : at(m.frame);
                watch->waitFor = before;
                watch->after = std::max(0.0, offset + std::normal_distribution<double>(0, 10 * secondsPerFrame)(_rng));
            }
            delay = watch->after;
            // Whatever the program does differently, the kill comes by the end of the script.
            run.killAfterSeconds = 1.5 * at(round.frames) + 2;
            ++modes[mode];
        }
        const auto start = SteadyClock::now();
        const e2e::Outcome outcome = e2e::runProgram(program, run);
        const double wall = std::chrono::duration<double>(SteadyClock::now() - start).count();
        std::ofstream(shots + "round-" + std::to_string(roundNumber) + "-script.txt") << run.script;
        std::ofstream(shots + "round-" + std::to_string(roundNumber) + "-log.txt") << outcome.err;
        if (!outcome.killed) {
            ASSERT_EQ(outcome.status, 0) << "round " << roundNumber << ", seed " << seed << ":\n" << outcome.err;
        }
        // The program's pace: from the first acknowledgement seen to the last one (or to the end of a whole run).
        {
            const std::vector<int>& acks = round.acknowledgementFrames;
            const std::size_t seen = std::min(watch->seen.size(), acks.size());
            bool measured = false;
            if (seen > 0) {
                const int lastFrame = outcome.killed ? acks[seen - 1] : round.frames;
                const double lastWall = outcome.killed ? watch->seen[seen - 1] : wall;
                if (lastFrame > acks[0] + 60) {
                    secondsPerFrame = (lastWall - watch->seen[0]) / (lastFrame - acks[0]);
                    startupSeconds = std::max(0.0, watch->seen[0] - acks[0] * secondsPerFrame);
                    measured = true;
                }
            }
            // A whole run with no writes to time it by (the end of the content leaves little to store) that was
            // quicker than the pace says: the pace was taken under a heavier load, and kills timed from it would
            // all come after the end. The whole run scales it back.
            const double planned = startupSeconds + round.frames * secondsPerFrame;
            if (!measured && !outcome.killed && wall < planned) {
                startupSeconds *= wall / planned;
                secondsPerFrame *= wall / planned;
            }
        }
        const Acknowledged said = acknowledgedIn(linesOf(outcome.err));
        for (const auto& word : said.words) _savedWords.insert(word);
        for (const auto& word : said.bonusWords) _savedBonusWords.insert(word);
        const Snapshot snap = takeSnapshot(program.writable(), snapshot);
        journals += snap.journal;
        std::printf("[crash] %s round %d (seed %u): kill %s%s%s (+%.3f s), %s after %.2f s, %d of %d writes "
                    "acknowledged, %zu puzzles with progress%s\n",
                    GetParam().name, roundNumber, seed, mode.c_str(), target.empty() ? "" : " at ", target.c_str(),
                    delay, outcome.killed ? "killed" : "ended", wall, said.count, round.acknowledgements,
                    snap.puzzles.size(), snap.journal ? ", a rollback journal left" : "");
        std::fflush(stdout);
        if (outcome.killed) {
            ++kills;
            afterWrites += said.count > 0;
        }
        const std::string context = "round " + std::to_string(roundNumber) + " (seed " + std::to_string(seed) +
                                    ", " + mode + " " + target + ", delay " + std::to_string(delay) + " s): ";
        if (!snap.exists) {
            EXPECT_FALSE(hadFile) << context << "the player's file is gone";
            EXPECT_EQ(said.count, 0) << context << "writes acknowledged without a file";
            return;
        }
        hadFile = true;
        ASSERT_NO_FATAL_FAILURE(expectKept(snap, said, round.recorded, context));
    };

    // The first run plays out (it times the program); then every round is killed; the last run plays out again
    // on what the kills left, and its recording checks the last kill's board.
    ASSERT_NO_FATAL_FAILURE(runAndCheck(rounds++, false));
    while (kills < kKillsPerShard && rounds < kMostRounds) {
        ASSERT_NO_FATAL_FAILURE(runAndCheck(rounds++, true));
        if (HasFailure()) break;
    }
    ASSERT_NO_FATAL_FAILURE(runAndCheck(rounds++, false));

    const double wall = std::chrono::duration<double>(SteadyClock::now() - shardStart).count();
    std::string byMode;
    for (const auto& m : modes) byMode += " " + m.first + " " + std::to_string(m.second) + ";";
    std::printf("[crash] %s: %d kills in %d rounds, %d after an acknowledged write (%.0f%%), %d saved words seen on "
                "re-entered boards, %d rollback journals left;%s %.1f s\n",
                GetParam().name, kills, rounds, afterWrites, kills ? 100.0 * afterWrites / kills : 0.0, boardChecks,
                journals, byMode.c_str(), wall);
    EXPECT_GE(kills, kKillsPerShard);
    // A good share of the kills must strike a run that has stored something, not only start-ups.
    EXPECT_GE(afterWrites * 3, kills);
    std::fflush(stdout);
    EXPECT_GT(boardChecks, 0);
}

INSTANTIATE_TEST_SUITE_P(Shards, CrashSafety, ::testing::ValuesIn(shards()), e2e::layoutName);

}  // namespace
