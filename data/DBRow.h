#pragma once
// Column readers over the current row of a running statement (used by the LocalDBHelper sources only).
#include <sqlcipher/sqlite3.h>

#include <cstdint>
#include <string>

class DBRow {
public:
    explicit DBRow(sqlite3_stmt* statement) : _statement(statement) {}

    int32_t integer(int column) const { return sqlite3_column_int(_statement, column); }
    bool flag(int column) const { return integer(column) != 0; }
    // SQL NULL reads as the empty text.
    std::string text(int column) const {
        const unsigned char* bytes = sqlite3_column_text(_statement, column);
        return bytes ? std::string(reinterpret_cast<const char*>(bytes),
                                   static_cast<std::size_t>(sqlite3_column_bytes(_statement, column)))
                     : std::string();
    }
    float real(int column) const { return static_cast<float>(sqlite3_column_double(_statement, column)); }
    const void* blob(int column, int& length) const {
        const void* bytes = sqlite3_column_blob(_statement, column);
        length = sqlite3_column_bytes(_statement, column);
        return bytes;
    }

private:
    sqlite3_stmt* _statement;
};
