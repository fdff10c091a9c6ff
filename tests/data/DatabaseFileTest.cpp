// The database file, its connection and the read and write conventions.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "content/Fixture.h"
#include "data/EconomyManager.h"
#include "data/LocalDBHelper.h"
#include "data/LocalDBManager.h"
#include "engine/base/Log.h"
#include "tests/data/StoreFixture.h"

namespace {

using storetest::readFile;
using storetest::StoreTest;
using storetest::writeFile;

LocalDBHelper* helper() { return LocalDBHelper::getInstance(); }
LocalDBManager* store() { return LocalDBManager::getInstance(); }

class DatabaseFileTest : public StoreTest {};

TEST_F(DatabaseFileTest, FirstStartCopiesTheTemplateAndWritesTheFirstRows) {
    std::string templateBytes = readFile(templatePath());
    ASSERT_TRUE(helper()->CreateLocalDB());
    EXPECT_EQ(readFile(dbPath()), templateBytes);
    EXPECT_FALSE(std::filesystem::exists(dbPath() + ".part"));
    helper()->DeleteLocalDB();

    startStore();
    EXPECT_TRUE(store()->IsFirstInstall());
    EXPECT_EQ(store()->getDBVersion(), "5");
    EXPECT_EQ(store()->getUserGuid(), LEXAVINE_FALLBACK_PLAYER_ID);
    EXPECT_EQ(store()->getUserFBid(), "0");
    std::string name, email;
    store()->getUserFBNameEmail(name, email);
    EXPECT_EQ(name, "Default");
    EXPECT_EQ(email, "Default");
    EXPECT_EQ(store()->getLoginType(), 0);

    _UserInfo info;
    ASSERT_TRUE(helper()->GetDBUserInfo(info));
    EXPECT_EQ(info.Guid, LEXAVINE_FALLBACK_PLAYER_ID);
    EXPECT_EQ(info.Token, "");
    EXPECT_EQ(info.OsType, 0);
    EXPECT_EQ(info.IDay, 10);
    EXPECT_EQ(info.IMonth, 3);
    EXPECT_EQ(info.IYear, 2026);

    _UserDetails d;
    ASSERT_TRUE(store()->getUserDetails(d));
    std::vector<int> balances{d.Coins,     d.Hints,  d.Arrows,    d.Bombs,        d.Rockets,         d.Wheels,
                              d.BookViews, d.Points, d.EnableAds, d.CurrentBadge, d.CurrentBadgeDays};
    EXPECT_EQ(balances, (std::vector<int>{500, 5, 5, 5, 5, 5, 0, 0, 1, 1, 0}));
    EXPECT_EQ(raw().value("SELECT PrevDoubleRewards FROM UserData"), "0");

    bool sound = false, music = false, notif = false;
    std::string language;
    ASSERT_TRUE(store()->getUserPreference(sound, music, notif, language));
    EXPECT_TRUE(sound && music && notif);
    EXPECT_EQ(language, "en_us");
}

TEST_F(DatabaseFileTest, LaterStartReusesTheFileAndRunsTheUpgradeCheck) {
    startStore();
    ASSERT_TRUE(store()->setUserCoins(123));
    std::string before = readFile(dbPath());
    restartStore();
    EXPECT_FALSE(store()->IsFirstInstall());
    EXPECT_EQ(store()->getUserGuid(), LEXAVINE_FALLBACK_PLAYER_ID);
    _UserDetails d;
    ASSERT_TRUE(store()->getUserDetails(d));
    EXPECT_EQ(d.Coins, 123);
    EXPECT_EQ(raw().column("SELECT Guid FROM User").size(), 1u);
    // Version 5: the upgrade chain changes nothing.
    EXPECT_EQ(readFile(dbPath()), before);
}

TEST_F(DatabaseFileTest, EmptyFileCountsAsAbsentAndIsCopiedAgain) {
    writeFile(dbPath(), "");
    EXPECT_FALSE(helper()->IsLocalDBPresent());
    startStore();
    EXPECT_TRUE(store()->IsFirstInstall());
    EXPECT_EQ(raw().value("SELECT Coins FROM UserData"), "500");
}

TEST_F(DatabaseFileTest, PresenceNeedsAReadableFile) {
    EXPECT_FALSE(helper()->IsLocalDBPresent());
    std::filesystem::create_directory(dbPath());
    EXPECT_FALSE(helper()->IsLocalDBPresent());
    std::filesystem::remove(dbPath());
    writeFile(dbPath(), "x");
    EXPECT_TRUE(helper()->IsLocalDBPresent());
}

TEST_F(DatabaseFileTest, MissingTemplateFailsTheFirstStartAndLeavesNoFile) {
    std::filesystem::remove(templatePath());
    EXPECT_FALSE(store()->Initialize());
    EXPECT_TRUE(store()->IsFirstInstall());
    EXPECT_FALSE(std::filesystem::exists(dbPath()));
    EXPECT_EQ(store()->getUserGuid(), "");
}

// Play goes on over a store whose copy failed; nothing it does may turn the missing file into one that the
// next start takes for the player's, or that start could never copy the template again.
TEST_F(DatabaseFileTest, FailedFirstCopyIsCopiedAgainOnTheNextStart) {
    std::string templateBytes = readFile(templatePath());
    std::filesystem::remove(templatePath());
    EXPECT_FALSE(store()->Initialize());
    EXPECT_FALSE(store()->resetDailyPuzzleData());
    EXPECT_FALSE(helper()->PerformDBLevel4Update());
    EXPECT_FALSE(store()->setUserCoins(1));
    EXPECT_FALSE(helper()->IsLocalDBPresent());

    writeFile(templatePath(), templateBytes);
    restartStore();
    EXPECT_TRUE(store()->IsFirstInstall());
    EXPECT_EQ(raw().value("SELECT Coins FROM UserData"), "500");
}

TEST_F(DatabaseFileTest, CopyReplacesAnExistingFileCompletely) {
    writeFile(dbPath(), std::string(100000, 'z'));
    ASSERT_TRUE(helper()->CreateLocalDB());
    EXPECT_EQ(readFile(dbPath()), readFile(templatePath()));
}

TEST_F(DatabaseFileTest, OneConnectionUntilTheFileIsDeleted) {
    startStore();
    sqlite3* first = nullptr;
    sqlite3* second = nullptr;
    ASSERT_TRUE(helper()->GetDBConnection(first));
    ASSERT_TRUE(helper()->GetDBConnection(second));
    EXPECT_EQ(first, second);
    ASSERT_TRUE(store()->setUserCoins(7));

    ASSERT_TRUE(helper()->DeleteLocalDB());
    EXPECT_FALSE(std::filesystem::exists(dbPath()));
    ASSERT_TRUE(helper()->CreateLocalDB());
    int level = 0, sublevel = 0, childlevel = 0;
    ASSERT_TRUE(helper()->GetCurrentLevelSublevel(level, sublevel, childlevel));
    EXPECT_EQ(raw().column("SELECT Coins FROM UserData").size(), 0u);  // the fresh template's empty table
}

// A key the library does not take (an empty one) opens nothing: the connection would otherwise stand on a
// plain, unencrypted file. The first start then fails and leaves no file, so the next one starts again.
TEST_F(DatabaseFileTest, AKeyTheLibraryRefusesOpensNothing) {
    helper()->SetPassphrase("");
    EXPECT_FALSE(store()->Initialize());
    EXPECT_FALSE(std::filesystem::exists(dbPath()));
    EXPECT_FALSE(std::filesystem::exists(dbPath() + ".new"));
    sqlite3* connection = nullptr;
    EXPECT_FALSE(helper()->GetDBConnection(connection));

    restartStore();
    EXPECT_TRUE(store()->IsFirstInstall());
    EXPECT_EQ(raw().value("SELECT Coins FROM UserData"), "500");
}

// The key of the player's file is derived from the passphrase once per run: the staging copy of the first start
// and the file renamed from it share the template's salt, so the second opening reuses it.
TEST_F(DatabaseFileTest, AStartDerivesTheFileKeyOnce) {
    startStore();
    EXPECT_EQ(raw().value("SELECT Coins FROM UserData"), "500");
    EXPECT_EQ(helper()->KeyDerivations(), 1);
    restartStore();
    _UserDetails d;
    ASSERT_TRUE(store()->getUserDetails(d));
    EXPECT_EQ(d.Coins, 500);
    EXPECT_EQ(helper()->KeyDerivations(), 1);
}

// The program checks the template before the store starts; opened through the store, that check derives the key
// the player's file (a copy, one salt) opens with on a first and on a later start.
TEST_F(DatabaseFileTest, TheTemplateCheckedAtStartSharesTheStartsOneKeyDerivation) {
    {
        sqldb::Connection checked;
        ASSERT_TRUE(helper()->OpenKeyed(checked, templatePath(), SQLITE_OPEN_READONLY, nullptr));
        ASSERT_TRUE(checked.exec("SELECT count(*) FROM sqlite_master"));
    }
    EXPECT_EQ(helper()->KeyDerivations(), 1);
    startStore();
    EXPECT_EQ(raw().value("SELECT Coins FROM UserData"), "500");
    restartStore();
    _UserDetails d;
    ASSERT_TRUE(store()->getUserDetails(d));
    EXPECT_EQ(d.Coins, 500);
    EXPECT_EQ(helper()->KeyDerivations(), 1);
}

// A file of another key does not read with the derived key nor with the passphrase: the check sees it fail.
TEST_F(DatabaseFileTest, AFileOfAnotherKeyDoesNotOpenKeyed) {
    {
        sqldb::Connection other;
        ASSERT_TRUE(other.open(dbPath(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, std::string("another key")));
        ASSERT_TRUE(other.exec("CREATE TABLE Kept (Value TEXT)"));
    }
    sqldb::Connection checked;
    const bool opened = helper()->OpenKeyed(checked, dbPath(), SQLITE_OPEN_READONLY, nullptr);
    EXPECT_FALSE(opened && checked.exec("SELECT count(*) FROM sqlite_master"));
}

// The key derivation done here must be the library's: should the library's defaults ever differ from it (simulated
// by changing them for this process), the derived key does not read the file, and the file opens with the
// passphrase as the library derives it, with nothing of it lost.
void setLibraryKdfIterations(int iterations) {
    sqldb::Connection settings;
    ASSERT_TRUE(settings.open(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr, 0));
    ASSERT_TRUE(settings.exec("PRAGMA cipher_default_kdf_iter = " + std::to_string(iterations)));
}

TEST_F(DatabaseFileTest, AKeyDerivedOtherwiseThanByTheLibraryGivesWayToThePassphrase) {
    setLibraryKdfIterations(4000);
    struct Restore {
        ~Restore() { setLibraryKdfIterations(64000); }
    } restore;
    {
        sqldb::Connection other;
        ASSERT_TRUE(other.open(dbPath(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, content::kTestPassphrase,
                               content::kTestPassphraseLength));
        ASSERT_TRUE(other.exec("CREATE TABLE Kept (Value TEXT)"));
        ASSERT_TRUE(other.exec("INSERT INTO Kept VALUES ('still here')"));
    }
    std::string reason;
    EXPECT_EQ(helper()->CheckLocalDB(reason), LocalDBHelper::FileState::Readable) << reason;
    sqlite3* connection = nullptr;
    ASSERT_TRUE(helper()->GetDBConnection(connection));
    sqldb::Statement read(connection, "SELECT Value FROM Kept");
    ASSERT_EQ(read.step(), SQLITE_ROW);
    EXPECT_EQ(read.text(0), "still here");
}

TEST_F(DatabaseFileTest, DeleteWithoutAPathFails) { EXPECT_FALSE(helper()->DeleteLocalDB()); }

TEST_F(DatabaseFileTest, FoundRuleAgainstCompletedRule) {
    startStore();
    // No badge 999: the found-rule reader keeps its outputs and reports false, the completed-rule one reports true.
    std::string image = "unchanged";
    EXPECT_FALSE(helper()->GetGameSublevelBGImage(999, image));
    EXPECT_EQ(image, "unchanged");
    _BadgeData badge;
    badge.Name = "kept";
    EXPECT_TRUE(helper()->GetBadgeData(999, badge));
    EXPECT_EQ(badge.Name, "kept");
    EXPECT_EQ(badge.Id, 0);
    std::vector<_ChildlevelData> none;
    EXPECT_TRUE(helper()->GetChildlevelData(999, none));
    EXPECT_TRUE(none.empty());
    // A broken statement is an error for both rules.
    raw().exec("DROP TABLE Badges");
    EXPECT_FALSE(helper()->GetBadgeData(1, badge));
}

TEST_F(DatabaseFileTest, StatementListStopsAtItsFirstFailure) {
    startStore();
    bool ok = helper()->UpdateDBData({
        {"UPDATE UserData SET Coins=?", {11}},
        {"UPDATE NoSuchTable SET Coins=?", {22}},
        {"UPDATE UserData SET Hints=?", {33}},
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(raw().value("SELECT Coins FROM UserData"), "11");
    EXPECT_EQ(raw().value("SELECT Hints FROM UserData"), "5");
}

TEST_F(DatabaseFileTest, FailedWritesLogNothing) {
    startStore();
    engine::Log::Capture log;
    EXPECT_FALSE(helper()->UpdateDBData({{"UPDATE NoSuchTable SET A=?", {1}}}));
    EXPECT_EQ(log.entries().size(), 0u);
}

// The file itself refusing writes (here another connection holds it for writing) is said once, at error level,
// with the file named, however many writes it refuses; statement faults and writes that change no row are not the
// file's refusal and stay silent.
TEST_F(DatabaseFileTest, AWriteTheFileRefusesIsLoggedOnceWithTheFile) {
    startStore();
    EXPECT_FALSE(helper()->UpdateDBData({{"UPDATE NoSuchTable SET A=?", {1}}}));
    EXPECT_FALSE(helper()->UpdateDBData({{"UPDATE UserData SET Coins=? WHERE Guid='nobody'", {1}, true}}));
    EXPECT_FALSE(store()->IsWriteRefused());

    storetest::RawDb holder(dbPath());
    ASSERT_TRUE(holder.exec("BEGIN IMMEDIATE"));
    engine::Log::Capture log;
    EXPECT_FALSE(helper()->UpdateDBData({{"UPDATE UserData SET Coins=?", {11}}}));
    EXPECT_FALSE(helper()->BeginTransaction());
    EXPECT_FALSE(store()->setUserCoins(12));
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].level, engine::LogLevel::Error);
    EXPECT_NE(log.entries()[0].text.find(dbPath() + " refused a write (database is locked)"), std::string::npos)
        << log.entries()[0].text;
    EXPECT_TRUE(store()->IsWriteRefused());
    EXPECT_EQ(store()->GetWriteProblem(), log.entries()[0].text);
    ASSERT_TRUE(holder.exec("ROLLBACK"));
    EXPECT_EQ(raw().value("SELECT Coins FROM UserData"), "500");
}

// A first start on a full disk (here a file size limit far below the template's) cannot write the player's file:
// the start fails, no file is left, and the run knows its writes were refused.
TEST_F(DatabaseFileTest, AFirstStartThatCannotWriteTheFileIsARefusedWrite) {
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit small = before;
    small.rlim_cur = 16384;
    void (*signalBefore)(int) = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails instead of killing
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool started = store()->Initialize();
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, signalBefore);
    EXPECT_FALSE(started);
    EXPECT_FALSE(std::filesystem::exists(dbPath()));
    EXPECT_TRUE(store()->IsWriteRefused());
    EXPECT_NE(store()->GetWriteProblem().find(dbPath() + " refused a write"), std::string::npos)
        << store()->GetWriteProblem();
}

TEST_F(DatabaseFileTest, QuotesAndOtherTextsTravelAsBoundValues) {
    startStore();
    std::string name = "O'Brien \"; DROP TABLE User; --", email = "a'b@c";
    ASSERT_TRUE(store()->setUserNameEmail(name, email));
    _UserInfo info;
    ASSERT_TRUE(helper()->GetDBUserInfo(info));
    EXPECT_EQ(info.Name, name);
    EXPECT_EQ(info.Email, email);
}

TEST_F(DatabaseFileTest, WrongPassphraseReadsFalseLogsOnceAndLosesNothing) {
    startStore();
    ASSERT_TRUE(store()->setUserCoins(321));
    std::string bytes = readFile(dbPath());

    LocalDBHelper::destroyInstance();
    LocalDBManager::destroyInstance();
    helper()->SetPassphrase(std::string(39, 'W'));
    engine::Log::Capture log;
    int coinsBefore = -7;
    _UserDetails d;
    d.Coins = coinsBefore;
    EXPECT_FALSE(store()->getUserDetails(d));
    EXPECT_EQ(d.Coins, coinsBefore);
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].text.rfind("error: ", 0), 0u);
    EXPECT_EQ(log.entries()[0].text.substr(log.entries()[0].text.size() - 2), "!\n");
    EXPECT_EQ(log.count("WWWW"), 0u);

    // A start with the wrong key never replaces the file: that would wipe the player's data.
    EXPECT_FALSE(store()->Initialize());
    EXPECT_FALSE(store()->IsFirstInstall());
    EXPECT_FALSE(store()->setUserCoins(1));
    EXPECT_EQ(readFile(dbPath()), bytes);

    restartStore();
    _UserDetails back;
    ASSERT_TRUE(store()->getUserDetails(back));
    EXPECT_EQ(back.Coins, 321);
}

TEST_F(DatabaseFileTest, NoPassphraseOrSecretInTheLog) {
    engine::Log::Capture log;
    startStore();
    store()->setUserToken("push-token-123");
    std::string name = "Name", email = "mail@example.com";
    store()->setUserNameEmail(name, email);
    helper()->GetGameSublevelBGImage(999, name);
    raw().exec("DROP TABLE Level");
    std::vector<_LevelData> levels;
    EXPECT_FALSE(store()->getLevelData(levels));
    EXPECT_EQ(log.count("error: "), 1u);
    for (const char* secret : {content::kTestPassphrase, LEXAVINE_FALLBACK_PLAYER_ID, "push-token-123",
                               "mail@example.com"})
        EXPECT_EQ(log.count(secret), 0u) << secret;
}

// A player's file that is there but does not open (damaged, or made with another build's key) may still hold the
// player's data: it is never replaced. The start logs one error line naming the file and goes on without the
// store; nothing later opens, changes or logs about the file.
struct UnreadableFile {
    const char* name;
    // Damages the player's file of a finished start (the helper is dropped first).
    std::function<void(const std::string& path)> damage;
    // Whether the next start uses another key than the one the file was made with.
    bool otherKey;
};

void PrintTo(const UnreadableFile& c, std::ostream* out) { *out << c.name; }

class UnreadableFileTest : public StoreTest, public ::testing::WithParamInterface<UnreadableFile> {};

TEST_P(UnreadableFileTest, IsKeptUnchangedAndLoggedOnce) {
    startStore();
    ASSERT_TRUE(store()->setUserCoins(321));
    LocalDBHelper::destroyInstance();
    if (GetParam().damage) GetParam().damage(dbPath());
    const std::string bytes = readFile(dbPath());

    LocalDBHelper::destroyInstance();
    LocalDBManager::destroyInstance();
    const std::string otherKey(39, 'K');
    if (GetParam().otherKey) helper()->SetPassphrase(otherKey);
    engine::Log::Capture log;
    EXPECT_FALSE(store()->Initialize());
    EXPECT_FALSE(store()->IsFirstInstall());
    EXPECT_TRUE(store()->IsPlayerFileUnreadable());
    ASSERT_EQ(log.entries().size(), 1u);
    const engine::LogEntry line = log.entries()[0];
    EXPECT_EQ(line.level, engine::LogLevel::Error);
    EXPECT_NE(line.text.find(dbPath()), std::string::npos) << line.text;
    EXPECT_NE(line.text.find("kept unchanged"), std::string::npos) << line.text;
    EXPECT_EQ(store()->GetPlayerFileProblem(), line.text);
    for (const std::string& secret : {std::string(content::kTestPassphrase), otherKey})
        EXPECT_EQ(line.text.find(secret), std::string::npos);

    // The rest of the run: reads and writes fail quietly, and neither a wipe nor a repair touches the file.
    _UserDetails d;
    EXPECT_FALSE(store()->getUserDetails(d));
    EXPECT_FALSE(EconomyManager::getInstance()->Initialize());
    EXPECT_FALSE(store()->setUserCoins(1));
    store()->ReInitialize();
    EXPECT_FALSE(store()->runForceDBUpgrade());
    EXPECT_FALSE(helper()->RunDBUpgrade());
    EXPECT_FALSE(store()->resetDailyPuzzleData());
    EXPECT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(readFile(dbPath()), bytes);
    for (const char* suffix : {".new", "-journal", ".part"}) EXPECT_FALSE(std::filesystem::exists(dbPath() + suffix));
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableFileTest,
    ::testing::Values(
        UnreadableFile{"RandomBytes",
                       [](const std::string& path) {
                           std::string noise(8192, '\0');
                           for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 7919 % 251);
                           writeFile(path, noise);
                       },
                       false},
        UnreadableFile{"Truncated",
                       [](const std::string& path) {
                           std::string bytes = readFile(path);
                           writeFile(path, bytes.substr(0, bytes.size() / 2));
                       },
                       false},
        UnreadableFile{"AnotherBuildsKey", nullptr, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A file the process may not read (another owner, no permissions). Run in a child without root's rights, which
// would read it anyway; the child reports by its exit code.
TEST_F(DatabaseFileTest, FileWithoutReadPermissionIsKeptUnchanged) {
    startStore();
    ASSERT_TRUE(store()->setUserCoins(321));
    LocalDBHelper::destroyInstance();
    const std::string bytes = readFile(dbPath());
    ASSERT_EQ(::chmod(dbPath().c_str(), 0), 0);
    const uid_t nobody = 65534;
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(writableDir().c_str(), nobody, nobody), 0);
    }

    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(nobody) != 0 || ::setuid(nobody) != 0)) ::_exit(3);
        restartStore();
        LocalDBManager* started = LocalDBManager::getInstance();
        bool kept = !started->IsFirstInstall() && started->IsPlayerFileUnreadable() &&
                    started->GetPlayerFileProblem().find(dbPath()) != std::string::npos;
        ::_exit(kept ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    ASSERT_EQ(::chmod(dbPath().c_str(), 0600), 0);
    EXPECT_EQ(readFile(dbPath()), bytes);
    EXPECT_FALSE(std::filesystem::exists(dbPath() + ".new"));
}

}  // namespace
