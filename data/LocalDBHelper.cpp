#include "data/LocalDBHelper.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "lexavine/DbPassphrase.h"

namespace {
const char kDatabaseName[] = "CDB.db";

// Flushes a file (or a folder's entries) to the device, so a rename that follows never outlives the bytes it
// names after a power loss.
bool syncPath(const std::string& path, bool directory) {
    int fd = ::open(path.c_str(), O_RDONLY | (directory ? O_DIRECTORY : 0));
    if (fd < 0) return false;
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// The cipher's own derivation of a file key from the passphrase and the file's salt (its first bytes), and the
// raw-key form in which the cipher takes a key that needs no derivation.
constexpr std::size_t kSaltBytes = 16;
constexpr int kKeyBytes = 32;
constexpr int kKdfIterations = 64000;

std::string rawKeyText(const std::string& passphrase, const std::string& salt) {
    unsigned char key[kKeyBytes];
    if (PKCS5_PBKDF2_HMAC_SHA1(passphrase.data(), int(passphrase.size()),
                               reinterpret_cast<const unsigned char*>(salt.data()), int(salt.size()), kKdfIterations,
                               kKeyBytes, key) != 1)
        return "";
    static const char kHex[] = "0123456789ABCDEF";
    std::string text = "x'";
    for (unsigned char byte : key) text += {kHex[byte >> 4], kHex[byte & 15]};
    OPENSSL_cleanse(key, sizeof key);
    return text + "'";
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash + 1);
}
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

LocalDBHelper::FileState LocalDBHelper::CheckLocalDB(std::string& reason) {
    const std::string path = GetLocalWDBPath();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT) return FileState::Absent;
        reason = std::strerror(errno);
        return FileState::Unreadable;
    }
    if (!S_ISREG(info.st_mode)) {
        reason = "not a regular file";
        return FileState::Unreadable;
    }
    if (info.st_size == 0) return FileState::Absent;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        reason = std::strerror(errno);
        return FileState::Unreadable;
    }
    std::fclose(file);
    sqlite3* connection = nullptr;
    if (!GetDBConnection(connection)) {
        reason = _openError;
        return FileState::Unreadable;
    }
    // The key only shows to be wrong (or the bytes not a database) at the first page read.
    sqldb::Statement probe(connection, "SELECT count(*) FROM sqlite_master");
    if (!probe.ok() || probe.step() != SQLITE_ROW) {
        reason = sqlite3_errmsg(connection);
        probe = sqldb::Statement();
        CloseDBConnection();
        return FileState::Unreadable;
    }
    return FileState::Readable;
}

void LocalDBHelper::RefuseLocalDB() {
    CloseDBConnection();
    _refused = true;
}

bool LocalDBHelper::CopyTemplate(const std::string& target) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string templatePath = files->fullPathForFilename(kDatabaseName);
    if (templatePath.empty()) return false;
    engine::Data bytes = files->getDataFromFile(templatePath);
    if (bytes.isNull()) return false;
    // Written beside the target and renamed over it, so an interrupted copy never leaves a truncated file.
    if (files->writeDataToFile(bytes, target)) return true;
    NoteRefusedWrite("the template's copy could not be written");
    return false;
}

bool LocalDBHelper::CreateLocalDB() { return CopyTemplate(GetLocalWDBPath()); }

void LocalDBHelper::DiscardStaging() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string staging = StagingPath();
    for (const std::string& leftover : {staging, staging + "-journal", staging + ".part"})
        if (files->isFileExist(leftover)) files->removeFile(leftover);
}

bool LocalDBHelper::InstallNewDB(const std::function<bool()>& fill) {
    if (_refused) return false;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string path = GetLocalWDBPath(), staging = StagingPath();
    CloseDBConnection();
    DiscardStaging();
    if (!CopyTemplate(staging)) return false;
    _stagingTarget = staging;
    bool filled = fill();
    CloseDBConnection();
    _stagingTarget.clear();
    if (!filled || !syncPath(staging, false)) {
        DiscardStaging();
        return false;
    }
    // A rollback journal still lying beside the database belongs to the content being replaced; left there, it
    // would be played back into the new file.
    if (files->isFileExist(path + "-journal")) files->removeFile(path + "-journal");
    if (!files->renameFile(staging, path)) {
        DiscardStaging();
        return false;
    }
    syncPath(folderOf(path), true);
    return true;
}

bool LocalDBHelper::BeginTransaction() {
    sqlite3* connection = nullptr;
    if (!ConnectionForWrite(connection)) return false;
    if (_connection.exec("BEGIN IMMEDIATE")) return true;
    NoteFailedWrite(connection);
    return false;
}

bool LocalDBHelper::CommitTransaction() {
    if (!_connection.isOpen()) return false;
    if (_connection.exec("COMMIT")) return true;
    NoteFailedWrite(_connection.handle());
    _connection.exec("ROLLBACK");
    return false;
}

bool LocalDBHelper::RollbackTransaction() { return _connection.isOpen() && _connection.exec("ROLLBACK"); }

bool LocalDBHelper::ConnectionForWrite(sqlite3*& connection) {
    if (GetDBConnection(connection)) return true;
    // A file refused at the start was reported then; any other open that fails refuses the write.
    if (!_refused) NoteRefusedWrite(_openError);
    return false;
}

void LocalDBHelper::NoteFailedWrite(sqlite3* connection) {
    // Errors of the file, not of the statement: a constraint or a statement that does not fit the schema is the
    // caller's to report.
    switch (sqlite3_errcode(connection) & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_PERM:
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_PROTOCOL:
            NoteRefusedWrite(sqlite3_errmsg(connection));
            break;
        default:
            break;
    }
}

void LocalDBHelper::NoteRefusedWrite(const std::string& why) {
    if (!_writeProblem.empty()) return;
    _writeProblem = "the player's file " + GetLocalWDBPath() + " refused a write (" + why +
                    "); the game goes on, and what it could not store is lost when it ends";
    engine::logWithTag(engine::LogLevel::Error, "", "%s", _writeProblem.c_str());
}

bool LocalDBHelper::DeleteLocalDB() {
    CloseDBConnection();
    if (_path.empty()) return false;
    return engine::FileUtils::getInstance()->removeFile(_path);
}

bool LocalDBHelper::GetDBConnection(sqlite3*& handle) {
    if (!_connection.isOpen()) {
        if (_refused) return false;
        const std::string& path = _stagingTarget.empty() ? GetLocalWDBPath() : _stagingTarget;
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        if (!OpenKeyed(_connection, path, flags, &_openError)) return false;
        // A file being built is nobody's until it is renamed into place (and synced then): its statements need
        // not wait for the disk.
        if (!_stagingTarget.empty()) _connection.exec("PRAGMA synchronous=OFF");
    }
    handle = _connection.handle();
    return true;
}

bool LocalDBHelper::OpenKeyed(sqldb::Connection& connection, const std::string& path, int flags,
                              std::string* error) {
    // Keyed before any statement; a key the library does not take counts as a failed open.
    const std::string key = KeyFor(path);
    if (!connection.open(path, flags, key.data(), key.size(), error)) return false;
    if (key == _passphrase) return true;
    // A derived key that does not read the file (another cipher setting) gives way to the passphrase.
    sqldb::Statement probe(connection.handle(), "SELECT count(*) FROM sqlite_master");
    const bool reads = probe.ok() && probe.step() == SQLITE_ROW;
    probe = sqldb::Statement();
    if (reads) return true;
    _derivingRefused = true;
    _derivedKeys.clear();
    return connection.open(path, flags, _passphrase, error);
}

std::string LocalDBHelper::KeyFor(const std::string& path) {
    if (_derivingRefused) return _passphrase;
    std::string salt(kSaltBytes, '\0');
    std::FILE* file = std::fopen(path.c_str(), "rb");
    const bool salted = file && std::fread(&salt[0], 1, kSaltBytes, file) == kSaltBytes;
    if (file) std::fclose(file);
    if (!salted) return _passphrase;  // a new file: the cipher makes its salt
    auto known = _derivedKeys.find(salt);
    if (known != _derivedKeys.end()) return known->second;
    std::string key = rawKeyText(_passphrase, salt);
    ++_keyDerivations;
    if (key.empty()) return _passphrase;
    return _derivedKeys[salt] = key;
}

bool LocalDBHelper::CloseDBConnection() {
    if (!_connection.isOpen()) return false;
    _connection.close();
    return true;
}

bool LocalDBHelper::RunOne(sqlite3* connection, const DBStatement& statement) {
    sqldb::Statement prepared(connection, statement.sql, statement.values);
    if (!prepared.run()) {
        NoteFailedWrite(connection);
        return false;
    }
    return !statement.changesRow || sqlite3_changes(connection) > 0;
}

bool LocalDBHelper::UpdateDBData(const std::vector<DBStatement>& statements) {
    sqlite3* connection = nullptr;
    if (!ConnectionForWrite(connection)) return false;
    // No transaction: statements that ran before a failure stay applied.
    for (const DBStatement& statement : statements)
        if (!RunOne(connection, statement)) return false;
    return true;
}

bool LocalDBHelper::UpdateDBDataAtOnce(const std::vector<DBStatement>& statements) {
    sqlite3* connection = nullptr;
    if (!GetDBConnection(connection)) return false;
    if (!sqlite3_get_autocommit(connection) || !_connection.exec("BEGIN IMMEDIATE")) return UpdateDBData(statements);
    // A failed statement undoes only itself, so committing keeps exactly what ran before it.
    const bool all = UpdateDBData(statements);
    if (sqlite3_get_autocommit(connection)) return false;  // the library gave the transaction up (a disk error)
    if (_connection.exec("COMMIT")) return all;
    _connection.exec("ROLLBACK");
    return false;
}

bool LocalDBHelper::RunEach(const std::vector<DBStatement>& statements) {
    sqlite3* connection = nullptr;
    if (!ConnectionForWrite(connection)) return false;
    bool last = false, rowsChanged = true;
    for (const DBStatement& statement : statements) {
        last = RunOne(connection, statement);
        if (statement.changesRow && !last) rowsChanged = false;
    }
    return last && rowsChanged;
}

bool LocalDBHelper::Write(const std::string& sql, const std::vector<DBValue>& values) {
    return UpdateDBData({{sql, values}});
}

bool LocalDBHelper::WriteRow(const std::string& sql, const std::vector<DBValue>& values) {
    return UpdateDBData({{sql, values, true}});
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
    sqldb::Statement statement(connection, sql, values);
    int rc = SQLITE_ERROR;
    if (statement.ok()) {
        while ((rc = statement.step()) == SQLITE_ROW) {
            ++outcome.rows;
            onRow(statement);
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
