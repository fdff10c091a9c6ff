/*
 * Puts SQLCipher's C handles behind move-only owners, with a null handle standing for the empty or
 * moved-from state. A Statement compiles and binds in its constructor, after which the caller
 * either drains it with run or alternates step with the column readers, which need a current row.
 * A Connection takes ownership of a raw handle only once opening and keying have both succeeded.
 * Failures come back as result codes or false.
 */
#include "sqldb/Database.h"

#include <limits>
#include <utility>

namespace sqldb {

Statement::Statement(sqlite3* connection, const std::string& sql, const std::vector<Value>& values) {
    // Blank or comment-only SQL prepares with SQLITE_OK but yields no statement, hence the last
    // test.
    _ok =
        connection &&
        sqlite3_prepare_v2(connection, sql.c_str(), static_cast<int>(sql.size()), &_statement, nullptr) == SQLITE_OK &&
        _statement;
    // values[0] goes to parameter 1. The first refused bind ends the loop, so a surplus value
    // leaves ok() false, while parameters without a value read as NULL.
    for (std::size_t i = 0; _ok && i < values.size(); ++i) _ok = bind(static_cast<int>(i) + 1, values[i]);
}

Statement::~Statement() { sqlite3_finalize(_statement); }

Statement::Statement(Statement&& other) noexcept
    : _statement(std::exchange(other._statement, nullptr)), _ok(std::exchange(other._ok, false)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    // Without this test, self-assignment would finalize the statement and then store the dead
    // pointer again.
    if (this != &other) {
        sqlite3_finalize(_statement);
        _statement = std::exchange(other._statement, nullptr);
        _ok = std::exchange(other._ok, false);
    }
    return *this;
}

// The library refuses a bind on a statement that has been stepped and not reset. A failure here is
// only returned; _ok keeps its value.
bool Statement::bind(int index, const Value& value) {
    if (!_statement) return false;
    int rc = SQLITE_MISUSE;
    switch (value.kind) {
        case Value::Null:
            rc = sqlite3_bind_null(_statement, index);
            break;
        case Value::Integer:
            rc = sqlite3_bind_int64(_statement, index, value.integer);
            break;
        case Value::Real:
            rc = sqlite3_bind_double(_statement, index, value.number);
            break;
        case Value::Text:
            // SQLITE_TRANSIENT makes the library copy the bytes now, so the value may be destroyed
            // before the first step. The explicit size keeps embedded zero bytes.
            rc = sqlite3_bind_text(_statement, index, value.text.data(), static_cast<int>(value.text.size()),
                                   SQLITE_TRANSIENT);
            break;
        case Value::Blob:
            rc = sqlite3_bind_blob(_statement, index, value.text.data(), static_cast<int>(value.text.size()),
                                   SQLITE_TRANSIENT);
            break;
    }
    return rc == SQLITE_OK;
}

int Statement::step() { return _statement ? sqlite3_step(_statement) : SQLITE_MISUSE; }

bool Statement::run() {
    // A statement with a failed bind could still step, with NULL in place of the missing value.
    if (!_ok) return false;
    int rc;
    while ((rc = step()) == SQLITE_ROW) {
    }
    return rc == SQLITE_DONE;
}

void Statement::reset() {
    if (_statement) sqlite3_reset(_statement);
}

int Statement::columnCount() const { return sqlite3_column_count(_statement); }

std::string Statement::columnName(int column) const {
    const char* name = sqlite3_column_name(_statement, column);
    return name ? name : "";
}

int Statement::columnType(int column) const { return sqlite3_column_type(_statement, column); }

int64_t Statement::integer64(int column) const { return sqlite3_column_int64(_statement, column); }

int32_t Statement::integer(int column) const {
    int64_t value = integer64(column);
    // The comparison is made in 64 bits before narrowing: 3000000000 returns 2147483647.
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

double Statement::real(int column) const { return sqlite3_column_double(_statement, column); }

std::string Statement::text(int column) const {
    // The text must be fetched before its size, since fetching may convert the value and change
    // the byte count.
    const unsigned char* bytes = sqlite3_column_text(_statement, column);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes),
                               static_cast<std::size_t>(sqlite3_column_bytes(_statement, column)))
                 : std::string();
}

const void* Statement::blob(int column, int& length) const {
    // A zero-length blob gives a null pointer and length 0, just as NULL does; columnType tells
    // them apart.
    const void* bytes = sqlite3_column_blob(_statement, column);
    length = sqlite3_column_bytes(_statement, column);
    return bytes;
}

Connection::Connection(Connection&& other) noexcept : _db(std::exchange(other._db, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        close();
        _db = std::exchange(other._db, nullptr);
    }
    return *this;
}

bool Connection::open(const std::string& path, int flags, const char* key, std::size_t keyLength, std::string* error) {
    // Any earlier connection is dropped first, even if the new open then fails.
    close();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
    const char* what = "cannot open ";
    if (rc == SQLITE_OK && key) {
        // Keying does not read the file, so a wrong key shows up only at the first statement that
        // does.
        rc = sqlite3_key(db, key, static_cast<int>(keyLength));
        what = "cannot key ";
    }
    if (rc != SQLITE_OK) {
        // The library may hand out a handle even when the open fails; it carries the message.
        if (error) *error = what + path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        // The message lives in the handle, so it is copied out before this close.
        sqlite3_close(db);
        return false;
    }
    _db = db;
    return true;
}

bool Connection::close() {
    if (!_db) return true;
    // A statement still alive keeps the connection until it is finalized.
    bool closed = sqlite3_close_v2(_db) == SQLITE_OK;
    _db = nullptr;
    return closed;
}

bool Connection::exec(const std::string& sql, std::string* error) {
    char* message = nullptr;
    int rc = _db ? sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &message) : SQLITE_MISUSE;
    // Some failures leave no message, so the code's generic text stands in.
    if (rc != SQLITE_OK && error) *error = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc == SQLITE_OK;
}

int Connection::changes() const { return _db ? sqlite3_changes(_db) : 0; }

int Connection::errorCode() const { return _db ? sqlite3_errcode(_db) : SQLITE_MISUSE; }

// Returned as a copy because later calls on the connection may overwrite the library's text.
std::string Connection::errorMessage() const { return _db ? sqlite3_errmsg(_db) : "no connection"; }

}  // namespace sqldb
