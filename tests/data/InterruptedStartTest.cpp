// A start killed at any moment: a first start, the rebuild of an old file and the wipe, each run in a child
// process that a SIGKILL stops right before one of its file operations (every write, sync, truncation, deletion
// and open the database library makes). Whatever the moment, the next start finds no player file (and makes a
// first start) or a complete one that still holds the player.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <sstream>

#include "data/EconomyManager.h"
#include "data/LocalDBHelper.h"
#include "data/LocalDBManager.h"
#include "sqldb/Database.h"
#include "tests/data/StoreFixture.h"

namespace {

namespace fs = std::filesystem;
using storetest::readFile;
using storetest::StoreTest;
using storetest::writeFile;

// --- A file layer that counts the library's file operations and kills the process at a chosen one ---

struct KillPlan {
    long target = 0;  // 0: never
    long count = 0;
    int journalFd = -1;  // one line per operation: its kind and file
};
KillPlan plan;
sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs countingVfs;
sqlite3_io_methods countingMethods;

struct CountingFile {
    sqlite3_file base;
    const char* name;  // valid until the file is closed
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

void operation(const char* kind, const char* name) {
    ++plan.count;
    if (plan.journalFd >= 0) {
        std::string line = std::string(kind) + " " + (name ? fs::path(name).filename().string() : "-") + "\n";
        if (::write(plan.journalFd, line.data(), line.size()) < 0) {
        }
    }
    if (plan.count == plan.target) ::kill(::getpid(), SIGKILL);
}

CountingFile* counted(sqlite3_file* file) { return reinterpret_cast<CountingFile*>(file); }

int fileClose(sqlite3_file* f) { return counted(f)->real()->pMethods->xClose(counted(f)->real()); }
int fileRead(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
    return counted(f)->real()->pMethods->xRead(counted(f)->real(), out, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* in, int amount, sqlite3_int64 offset) {
    operation("write", counted(f)->name);
    return counted(f)->real()->pMethods->xWrite(counted(f)->real(), in, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    operation("truncate", counted(f)->name);
    return counted(f)->real()->pMethods->xTruncate(counted(f)->real(), size);
}
int fileSync(sqlite3_file* f, int flags) {
    operation("sync", counted(f)->name);
    return counted(f)->real()->pMethods->xSync(counted(f)->real(), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return counted(f)->real()->pMethods->xFileSize(counted(f)->real(), size);
}
int fileLock(sqlite3_file* f, int level) { return counted(f)->real()->pMethods->xLock(counted(f)->real(), level); }
int fileUnlock(sqlite3_file* f, int level) { return counted(f)->real()->pMethods->xUnlock(counted(f)->real(), level); }
int fileCheckReservedLock(sqlite3_file* f, int* out) {
    return counted(f)->real()->pMethods->xCheckReservedLock(counted(f)->real(), out);
}
int fileControl(sqlite3_file* f, int op, void* arg) {
    return counted(f)->real()->pMethods->xFileControl(counted(f)->real(), op, arg);
}
int fileSectorSize(sqlite3_file* f) { return counted(f)->real()->pMethods->xSectorSize(counted(f)->real()); }
int fileDeviceCharacteristics(sqlite3_file* f) {
    return counted(f)->real()->pMethods->xDeviceCharacteristics(counted(f)->real());
}

int vfsOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    operation("open", name);
    CountingFile* wrapper = counted(file);
    wrapper->name = name;
    int rc = realVfs->xOpen(realVfs, name, wrapper->real(), flags, outFlags);
    // Version 1 of the methods: no shared memory or memory mapping, which a rollback journal does not need.
    wrapper->base.pMethods = wrapper->real()->pMethods ? &countingMethods : nullptr;
    return rc;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) {
    operation("delete", name);
    return realVfs->xDelete(realVfs, name, syncDir);
}

void installCountingVfs() {
    realVfs = sqlite3_vfs_find(nullptr);
    countingVfs = *realVfs;
    countingVfs.zName = "counting";
    countingVfs.szOsFile = static_cast<int>(sizeof(CountingFile)) + realVfs->szOsFile;
    countingVfs.xOpen = vfsOpen;
    countingVfs.xDelete = vfsDelete;
    countingMethods = sqlite3_io_methods();
    countingMethods.iVersion = 1;
    countingMethods.xClose = fileClose;
    countingMethods.xRead = fileRead;
    countingMethods.xWrite = fileWrite;
    countingMethods.xTruncate = fileTruncate;
    countingMethods.xSync = fileSync;
    countingMethods.xFileSize = fileSize;
    countingMethods.xLock = fileLock;
    countingMethods.xUnlock = fileUnlock;
    countingMethods.xCheckReservedLock = fileCheckReservedLock;
    countingMethods.xFileControl = fileControl;
    countingMethods.xSectorSize = fileSectorSize;
    countingMethods.xDeviceCharacteristics = fileDeviceCharacteristics;
    sqlite3_vfs_register(&countingVfs, 1);
}

enum class Outcome { Finished, Killed, Failed };

// Runs body in a child process killed right before its target-th file operation (0: never); the operations
// the child went through are written to journalPath.
Outcome runChild(long target, const std::function<void()>& body, const std::string& journalPath) {
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        plan.target = target;
        plan.journalFd = ::open(journalPath.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
        installCountingVfs();
        body();
        ::_exit(0);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return Outcome::Failed;
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return Outcome::Killed;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Outcome::Finished : Outcome::Failed;
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// The moments to kill at: around every change of the database file operated on (the new file's first and last
// operations, the first one after the rename) and evenly between, every one for a short run. Each moment costs
// a few key derivations, so a long run is sampled.
std::vector<long> killPoints(const std::vector<std::string>& journal) {
    std::set<long> points;
    std::string previousFile;
    const long count = static_cast<long>(journal.size()), spacing = std::max(1L, count / 20);
    for (long n = 1; n <= count; ++n) {
        const std::string& line = journal[n - 1];
        std::string file = line.substr(line.find(' ') + 1);
        file = file.substr(0, file.find('-'));  // a journal belongs to its database
        if (file != previousFile) {
            points.insert(n);
            if (n > 1) points.insert(n - 1);
        }
        previousFile = file;
        if (n % spacing == 0) points.insert(n);
    }
    return std::vector<long>(points.begin(), points.end());
}

struct Scenario {
    const char* name;
    // The player's file before the interrupted run: none (a first install) or one with coins 4321.
    bool playerFileBefore;
    // Whether the child wipes the store (ReInitialize) after its start.
    bool wipe;
    // Whether the finished run leaves the player of the old file (a wipe starts a new one).
    bool keepsThePlayer;
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

class InterruptedStartTest : public StoreTest, public ::testing::WithParamInterface<Scenario> {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        if (!GetParam().playerFileBefore) return;
        startStore();
        ASSERT_TRUE(LocalDBManager::getInstance()->setUserCoins(4321));
        ASSERT_TRUE(LocalDBManager::getInstance()->setCurrentLevelSublevel(2, 4, 18));
        _guid = LocalDBManager::getInstance()->getUserGuid();
        // Stored version 0: the next start rebuilds the file from the template.
        raw().exec("UPDATE DBDataInfo SET Version='0'");
        LocalDBHelper::destroyInstance();
        _playerFile = readFile(dbPath());
    }

    // Back to the state before the interrupted run, leftovers of the last one removed.
    void resetFiles() {
        LocalDBHelper::destroyInstance();
        for (const auto& entry : fs::directory_iterator(writableDir())) fs::remove_all(entry.path());
        if (GetParam().playerFileBefore) writeFile(dbPath(), _playerFile);
    }

    // The player's file as the killed run left it: absent, or whole with its player's rows.
    void expectNoFileOrACompleteOne(bool& present) {
        std::error_code ec;
        present = fs::exists(dbPath(), ec) && fs::file_size(dbPath(), ec) > 0;
        if (!present) return;
        storetest::RawDb db(dbPath());
        EXPECT_EQ(db.value("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(db.value("SELECT count(*) FROM User"), "1");
        EXPECT_EQ(db.value("SELECT count(*) FROM UserData"), "1");
        EXPECT_EQ(db.value("SELECT count(*) FROM UserPref"), "1");
    }

    std::string _playerFile, _guid;
};

TEST_P(InterruptedStartTest, EveryNextStartFindsAFirstStartOrTheCompleteFile) {
    const Scenario& scenario = GetParam();
    const std::string journalPath = resourceDir() + "operations.txt";
    auto child = [this, scenario] {
        restartStore();
        if (scenario.wipe) LocalDBManager::getInstance()->ReInitialize();
    };

    resetFiles();
    ASSERT_EQ(runChild(0, child, journalPath), Outcome::Finished);
    const std::vector<long> points = killPoints(lines(readFile(journalPath)));
    ASSERT_GT(points.size(), 10u) << readFile(journalPath);

    for (long point : points) {
        SCOPED_TRACE("killed before file operation " + std::to_string(point));
        resetFiles();
        Outcome outcome = runChild(point, child, journalPath);
        ASSERT_EQ(outcome, Outcome::Killed);
        bool present = false;
        expectNoFileOrACompleteOne(present);
        EXPECT_TRUE(present || !scenario.playerFileBefore);

        restartStore();
        LocalDBManager* store = LocalDBManager::getInstance();
        EXPECT_EQ(store->IsFirstInstall(), !present);
        ASSERT_TRUE(EconomyManager::getInstance()->Initialize());
        _UserDetails balances;
        ASSERT_TRUE(store->getUserDetails(balances));
        if (!scenario.playerFileBefore) {
            EXPECT_EQ(balances.Coins, 500);
        } else if (scenario.keepsThePlayer) {
            // Untouched (and rebuilt now) or rebuilt before the kill: the player is still there.
            EXPECT_EQ(store->getUserGuid(), _guid);
            EXPECT_EQ(balances.Coins, 4321);
            int level = 0, sublevel = 0, childlevel = 0;
            ASSERT_TRUE(store->getCurrentLevelSublevel(level, sublevel, childlevel));
            EXPECT_EQ(std::vector<int>({level, sublevel, childlevel}), std::vector<int>({2, 4, 18}));
            EXPECT_EQ(raw().value("SELECT Version FROM DBDataInfo"), "5");
        } else {
            // The old player or the fresh one of the wipe, never a file without either.
            EXPECT_TRUE(balances.Coins == 4321 || balances.Coins == 500) << balances.Coins;
        }
        if (HasFailure()) break;  // one moment's story is enough
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, InterruptedStartTest,
                         ::testing::Values(Scenario{"FirstStart", false, false, false},
                                           Scenario{"Rebuild", true, false, true}, Scenario{"Wipe", true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
