#pragma once
// A small RAII layer over the SQLCipher C interface, shared by the player store, the content tool and the tests:
// a connection keyed before its first statement, statements with bound values, stepping and column reads. It
// adds no transaction of its own: what a caller runs is committed statement by statement unless it asks for more.
#include <sqlcipher/sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sqldb {

// A value bound to one statement parameter: integers and texts convert implicitly, the rest by name.
struct Value {
    enum Kind { Null, Integer, Real, Text, Blob };
    Value(int value) : kind(Integer), integer(value) {}
    Value(int64_t value) : kind(Integer), integer(value) {}
    Value(std::string value) : kind(Text), text(std::move(value)) {}
    Value(const char* value) : kind(Text), text(value) {}
    static Value null() { return Value(Null); }
    static Value real(double value) {
        Value v(Real);
        v.number = value;
        return v;
    }
    static Value blob(std::string bytes) {
        Value v(Blob);
        v.text = std::move(bytes);
        return v;
    }

    Kind kind;
    int64_t integer = 0;
    double number = 0;
    std::string text;  // the bytes of a text or a blob

private:
    explicit Value(Kind k) : kind(k) {}
};

// One prepared statement, finalized when it goes out of scope. Column readers read the current row.
class Statement {
public:
    Statement() = default;
    // Prepares the whole text and binds the values to parameters 1, 2, ...; ok() tells whether both worked.
    Statement(sqlite3* connection, const std::string& sql, const std::vector<Value>& values = {});
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return _ok; }
    sqlite3_stmt* handle() const { return _statement; }

    // Parameter index from 1.
    bool bind(int index, const Value& value);
    // SQLITE_ROW, SQLITE_DONE or the error code.
    int step();
    // Steps to the end: true when the statement finished without an error.
    bool run();
    // Ready to run again with new values (the old ones stay bound until replaced).
    void reset();

    int columnCount() const;
    std::string columnName(int column) const;
    // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
    int columnType(int column) const;
    int64_t integer64(int column) const;
    // Read in 64 bits and saturated to the 32-bit limits, so a huge stored value never wraps into another.
    int32_t integer(int column) const;
    bool flag(int column) const { return integer64(column) != 0; }
    double real(int column) const;
    // SQL NULL reads as the empty text.
    std::string text(int column) const;
    // The blob's bytes (valid until the next step); length gets their number.
    const void* blob(int column, int& length) const;

private:
    sqlite3_stmt* _statement = nullptr;
    bool _ok = false;
};

// One connection, closed when it goes out of scope.
class Connection {
public:
    Connection() = default;
    ~Connection() { close(); }
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the file with the flags and applies the key (its bytes, no terminator) before any statement; a null
    // key leaves the file plain. False, holding nothing, when the open or the keying fails; error gets why.
    bool open(const std::string& path, int flags, const char* key, std::size_t keyLength, std::string* error = nullptr);
    bool open(const std::string& path, int flags, const std::string& key, std::string* error = nullptr) {
        return open(path, flags, key.data(), key.size(), error);
    }
    bool isOpen() const { return _db != nullptr; }
    sqlite3* handle() const { return _db; }
    // Closes at once, or when the last statement still alive is finalized.
    bool close();

    // Runs one or more statements without values; error gets the library's message.
    bool exec(const std::string& sql, std::string* error = nullptr);
    Statement prepare(const std::string& sql, const std::vector<Value>& values = {}) const {
        return Statement(_db, sql, values);
    }
    // Rows changed by the last finished INSERT, UPDATE or DELETE.
    int changes() const;
    // The result code and message of the last call that failed.
    int errorCode() const;
    std::string errorMessage() const;

private:
    sqlite3* _db = nullptr;
};

}  // namespace sqldb
