#pragma once
// A fresh store for every test: a temporary folder with the fixture template as the packaged "CDB.db" and an
// empty writable folder, fresh store singletons keyed with the test passphrase, and a manual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "sqldb/Database.h"

namespace storetest {

// Local noon of 2026-03-10 in the test time zone (UTC).
inline constexpr int64_t kTestNow = 1773144000;

// The fixture template, built once per process, encrypted with the test passphrase.
const std::string& fixtureTemplatePath();
std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// A keyed connection of the test's own, for looking at or damaging a file behind the store's back.
class RawDb {
public:
    explicit RawDb(const std::string& path);
    bool exec(const std::string& sql);
    // The first column of every row, as text ("NULL" for SQL NULL).
    std::vector<std::string> column(const std::string& sql);
    std::string value(const std::string& sql);

private:
    sqldb::Connection _db;
};

class StoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string resourceDir() const { return _dir + "/res/"; }
    std::string writableDir() const { return _dir + "/rw/"; }
    std::string templatePath() const { return resourceDir() + "CDB.db"; }
    std::string dbPath() const { return writableDir() + "CDB.db"; }
    // Replaces the packaged template by a copy changed with the given statements.
    void editTemplate(const std::vector<std::string>& statements);
    // The player's file, opened behind the store's back.
    RawDb raw() const { return RawDb(dbPath()); }
    // First start of the game on the current template.
    void startStore();
    // A later start: new singletons over the same files.
    void restartStore();

    engine::ManualClock clock{kTestNow};

private:
    void resetSingletons();
    std::string _dir;
};

}  // namespace storetest
