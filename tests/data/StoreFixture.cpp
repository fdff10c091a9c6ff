/*
 * Gives each test its own store on disk: a folder with a copy of an encrypted template, an empty
 * writable folder and singletons pointed at both. The template is built once for a given build of
 * the test program and then copied, so tests can change their copy freely. SetUp prepares the
 * files and the singletons but does not open the store; a test may edit the template first and
 * then call startStore. RawDb opens the same files on a second connection and reports its errors
 * as test failures.
 */
#include "tests/data/StoreFixture.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>

#include "content/Fixture.h"
#include "core/GameManager.h"
#include "data/EconomyManager.h"
#include "data/LocalDBHelper.h"
#include "data/LocalDBManager.h"
#include "engine/io/FileUtils.h"

namespace fs = std::filesystem;

namespace storetest {

const std::string& fixtureTemplatePath() {
    // Building the fixture takes about a second, and CTest runs every test in its own process: the template is
    // kept in the temporary folder under a name tied to this test program's build, so each build makes it once.
    static const std::string path = [] {
        std::error_code ec;
        fs::path self = fs::read_symlink("/proc/self/exe", ec);
        // Path, modification time and size together form the key, so a rebuilt program gets a new
        // folder and does not pick up a template made by older code.
        auto stamp = fs::last_write_time(self, ec).time_since_epoch().count();
        std::string key = std::to_string(std::hash<std::string>()(self.string() + "|" + std::to_string(stamp) + "|" +
                                                                   std::to_string(fs::file_size(self, ec))));
        fs::path dir = fs::temp_directory_path() / ("lexavine-data-fixture-" + key);
        if (fs::exists(dir / "CDB.db")) return (dir / "CDB.db").string();
        // The template is built in a folder private to this process and then renamed as a whole,
        // so another process finds either no folder or a complete one, never a half-written
        // database.
        fs::path scratch = fs::temp_directory_path() / ("lexavine-data-fixture-tmp-" + std::to_string(::getpid()));
        fs::remove_all(scratch, ec);
        fs::create_directories(scratch);
        std::string error;
        if (!content::writeFixtureTemplate((scratch / "CDB.db").string(), content::kTestPassphrase, &error))
            ADD_FAILURE() << "fixture template: " << error;
        fs::rename(scratch, dir, ec);  // another process may have won the race: then its copy is used
        fs::remove_all(scratch, ec);
        return (dir / "CDB.db").string();
    }();
    return path;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
    // Truncates first, so that a shorter text leaves nothing of the old content behind.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

RawDb::RawDb(const std::string& path) {
    std::string error;
    if (!_db.open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, content::kTestPassphrase,
                  content::kTestPassphraseLength, &error))
        ADD_FAILURE() << error;
}

bool RawDb::exec(const std::string& sql) {
    std::string message;
    bool ok = _db.exec(sql, &message);
    if (!ok) ADD_FAILURE() << sql << ": " << message;
    return ok;
}

std::vector<std::string> RawDb::column(const std::string& sql) {
    std::vector<std::string> values;
    sqldb::Statement statement = _db.prepare(sql);
    if (!statement.ok()) {
        ADD_FAILURE() << sql << ": " << _db.errorMessage();
        return values;
    }
    while (statement.step() == SQLITE_ROW)
        values.push_back(statement.columnType(0) == SQLITE_NULL ? "NULL" : statement.text(0));
    return values;
}

// Returns the last row when there are several. The "<no row>" text keeps a missing row apart from
// a stored empty string.
std::string RawDb::value(const std::string& sql) {
    std::vector<std::string> values = column(sql);
    return values.empty() ? "<no row>" : values.back();
}

void StoreTest::SetUp() {
    static int counter = 0;
    // The process id separates tests running in parallel, and the counter separates tests within
    // one process.
    _dir = (fs::temp_directory_path() /
            ("lexavine-data-" + std::to_string(::getpid()) + "-" + std::to_string(++counter)))
               .string();
    fs::remove_all(_dir);
    fs::create_directories(resourceDir());
    fs::create_directories(writableDir());
    fs::copy_file(fixtureTemplatePath(), templatePath());
    engine::setClock(&clock);
    resetSingletons();
}

// The singletons go before the folder, since they may still hold files in it. The clock is a
// member of this fixture, so the engine must let go of it before the fixture is destroyed.
void StoreTest::TearDown() {
    LocalDBHelper::destroyInstance();
    LocalDBManager::destroyInstance();
    EconomyManager::destroyInstance();
    engine::FileUtils::destroyInstance();
    engine::setClock(nullptr);
    std::error_code ec;
    fs::remove_all(_dir, ec);
}

// Old instances are dropped first, then the paths and the passphrase are set, all before anything
// opens the database.
void StoreTest::resetSingletons() {
    LocalDBHelper::destroyInstance();
    LocalDBManager::destroyInstance();
    EconomyManager::destroyInstance();
    engine::FileUtils::destroyInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setDefaultResourceRootPath(resourceDir());
    files->setSearchPaths({});
    files->setWritablePath(writableDir());
    LocalDBHelper::getInstance()->SetPassphrase(
        std::string(content::kTestPassphrase, content::kTestPassphraseLength));
    GameManager::getInstance()->SetGameMode(GAMEMODE_LEVEL);
}

void StoreTest::editTemplate(const std::vector<std::string>& statements) {
    // The connection closes at the end of this function, so the edits are complete before a store
    // is started on the template.
    RawDb db(templatePath());
    for (const std::string& sql : statements) db.exec(sql);
}

// A failed ASSERT returns only from this function; the calling test goes on with the failure
// recorded.
void StoreTest::startStore() { ASSERT_TRUE(LocalDBManager::getInstance()->Initialize()); }

void StoreTest::restartStore() {
    resetSingletons();
    LocalDBManager::getInstance()->Initialize();
}

}  // namespace storetest
