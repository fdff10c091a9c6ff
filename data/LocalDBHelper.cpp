#include "data/LocalDBHelper.h"

#include <cstdio>

#include "data/DBRow.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "lexavine/DbPassphrase.h"

namespace {
const char kDatabaseName[] = "CDB.db";

// Prepared statement with every value bound; finalized when it goes out of scope.
class Prepared {
public:
    Prepared(sqlite3* connection, const std::string& sql, const std::vector<DBValue>& values) {
        _ok = sqlite3_prepare_v2(connection, sql.c_str(), static_cast<int>(sql.size()), &_statement, nullptr) ==
              SQLITE_OK;
        for (std::size_t i = 0; _ok && i < values.size(); ++i) {
            const DBValue& value = values[i];
            int index = static_cast<int>(i) + 1;
            _ok = (value.kind == DBValue::Integer
                       ? sqlite3_bind_int64(_statement, index, value.integer)
                       : sqlite3_bind_text(_statement, index, value.text.data(), static_cast<int>(value.text.size()),
                                           SQLITE_TRANSIENT)) == SQLITE_OK;
        }
    }
    ~Prepared() { sqlite3_finalize(_statement); }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;

    bool ok() const { return _ok; }
    sqlite3_stmt* get() const { return _statement; }

private:
    sqlite3_stmt* _statement = nullptr;
    bool _ok = false;
};
}  // namespace

LocalDBHelper* LocalDBHelper::ptrInstance = nullptr;

LocalDBHelper* LocalDBHelper::getInstance() {
    if (!ptrInstance) ptrInstance = new LocalDBHelper();
    return ptrInstance;
}

void LocalDBHelper::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

LocalDBHelper::LocalDBHelper() : _passphrase(lexavine::kDbPassphrase, lexavine::kDbPassphraseLength) {}

LocalDBHelper::~LocalDBHelper() { CloseDBConnection(); }

std::string LocalDBHelper::GetLocalWDBPath() {
    if (_path.empty()) _path = engine::FileUtils::getInstance()->getWritablePath() + kDatabaseName;
    return _path;
}

bool LocalDBHelper::IsLocalDBPresent() {
    std::string path = GetLocalWDBPath();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(path) || files->getFileSize(path) <= 0) return false;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

bool LocalDBHelper::CreateLocalDB() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string templatePath = files->fullPathForFilename(kDatabaseName);
    if (templatePath.empty()) return false;
    engine::Data bytes = files->getDataFromFile(templatePath);
    if (bytes.isNull()) return false;
    // Written beside the database and renamed over it, so an interrupted copy never leaves a truncated file.
    return files->writeDataToFile(bytes, GetLocalWDBPath());
}

bool LocalDBHelper::DeleteLocalDB() {
    CloseDBConnection();
    if (_path.empty()) return false;
    return engine::FileUtils::getInstance()->removeFile(_path);
}

bool LocalDBHelper::GetDBConnection(sqlite3*& handle) {
    if (!_connection) {
        sqlite3* opened = nullptr;
        if (sqlite3_open(GetLocalWDBPath().c_str(), &opened) != SQLITE_OK) {
            sqlite3_close(opened);  // the library may hand out a handle even when the open fails
            return false;
        }
        sqlite3_key(opened, _passphrase.data(), static_cast<int>(_passphrase.size()));
        _connection = opened;
    }
    handle = _connection;
    return true;
}

bool LocalDBHelper::CloseDBConnection() {
    if (!_connection) return false;
    sqlite3_close(_connection);
    _connection = nullptr;
    return true;
}

bool LocalDBHelper::RunOne(sqlite3* connection, const DBStatement& statement) {
    Prepared prepared(connection, statement.sql, statement.values);
    if (!prepared.ok()) return false;
    int rc;
    while ((rc = sqlite3_step(prepared.get())) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE;
}

bool LocalDBHelper::UpdateDBData(const std::vector<DBStatement>& statements) {
    sqlite3* connection = nullptr;
    if (!GetDBConnection(connection)) return false;
    for (const DBStatement& statement : statements)
        if (!RunOne(connection, statement)) return false;
    return true;
}

bool LocalDBHelper::RunEach(const std::vector<DBStatement>& statements) {
    sqlite3* connection = nullptr;
    if (!GetDBConnection(connection)) return false;
    bool last = false;
    for (const DBStatement& statement : statements) last = RunOne(connection, statement);
    return last;
}

bool LocalDBHelper::Write(const std::string& sql, const std::vector<DBValue>& values) {
    return UpdateDBData({{sql, values}});
}

LocalDBHelper::ReadOutcome LocalDBHelper::Read(const std::string& sql, const std::vector<DBValue>& values,
                                               const RowReader& onRow) {
    sqlite3* connection = nullptr;
    if (!GetDBConnection(connection)) return {};
    return Read(connection, sql, values, onRow);
}

LocalDBHelper::ReadOutcome LocalDBHelper::Read(sqlite3* connection, const std::string& sql,
                                               const std::vector<DBValue>& values, const RowReader& onRow) {
    ReadOutcome outcome;
    Prepared prepared(connection, sql, values);
    int rc = SQLITE_ERROR;
    if (prepared.ok()) {
        DBRow row(prepared.get());
        while ((rc = sqlite3_step(prepared.get())) == SQLITE_ROW) {
            ++outcome.rows;
            onRow(row);
        }
    }
    outcome.done = rc == SQLITE_DONE;
    if (!outcome.done) engine::log("error: %s!\n", sqlite3_errmsg(connection));
    return outcome;
}

bool LocalDBHelper::ReadInts(const std::string& sql, const std::vector<DBValue>& values,
                             std::initializer_list<int*> outs) {
    return Read(sql, values, [&](const DBRow& row) {
               int column = 0;
               for (int* out : outs) *out = row.integer(column++);
           }).found();
}

bool LocalDBHelper::ReadTexts(const std::string& sql, const std::vector<DBValue>& values,
                              std::initializer_list<std::string*> outs) {
    return Read(sql, values, [&](const DBRow& row) {
               int column = 0;
               for (std::string* out : outs) *out = row.text(column++);
           }).found();
}
