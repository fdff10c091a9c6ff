/*
 * Moves a Model between memory and a keyed SQLite file, then checks and fingerprints the result.
 * writeModel replaces the target file and fills it inside one transaction; readModel goes the
 * other way and rebuilds schema, columns and typed rows. checkFile looks at a file from outside:
 * raw bytes first, then a keyed connection, then two opens whose first query has to fail, then
 * leftover journal files. dump turns a Model into SQL text with rows in a canonical order, and
 * digest hashes that text. Errors travel as a false result plus an optional message, except in
 * checkFile, which returns findings.
 */
#include "content/Store.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

#include "content/Schema.h"
#include "content/Sha256.h"
#include "sqldb/Database.h"

namespace content {

namespace {

// Returns false in every case, so callers can write "return fail(...)". Call it before using db
// again, since SQLite's error message describes the most recent call.
bool fail(const sqldb::Connection& db, const std::string& what, std::string* error) {
    if (error) *error = what + ": " + db.errorMessage();
    return false;
}

// A null key opens the file without any key, which checkFile needs for its test that such an open
// gets nowhere.
bool open(const std::string& path, int flags, const std::string* key, sqldb::Connection& out, std::string* error) {
    return out.open(path, flags, key ? key->data() : nullptr, key ? key->size() : 0, error);
}

bool exec(sqldb::Connection& db, const std::string& sql, std::string* error) {
    std::string message;
    if (db.exec(sql, &message)) return true;
    // The first 60 characters are enough to tell which statement failed without printing a whole
    // CREATE statement.
    if (error) *error = sql.substr(0, 60) + ": " + message;
    return false;
}

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// Rows in key order: by the first column for tables with a key, else by the whole row.
std::vector<const Row*> canonicalRows(const std::string& name, const Table& t) {
    // The result points into t.rows, so the table must outlive it and stay unchanged while it is
    // used.
    std::vector<const Row*> rows;
    for (const Row& r : t.rows) rows.push_back(&r);
    const auto& spec = columnsOf(name);
    const bool keyed = !spec.empty() && spec[0].primaryKey;
    std::stable_sort(rows.begin(), rows.end(), [keyed](const Row* a, const Row* b) {
        if (keyed && !a->empty() && !b->empty()) return (*a)[0] < (*b)[0];
        return *a < *b;
    });
    return rows;
}

std::string literal(const Value& v) {
    static const char* hex = "0123456789ABCDEF";
    switch (v.kind) {
        case Value::Kind::Null: return "NULL";
        case Value::Kind::Int: return std::to_string(v.i);
        case Value::Kind::Real: {
            char buf[40];
            // 17 significant digits give back the same double, so different numbers get different
            // text; 0.1 prints as 0.10000000000000001.
            std::snprintf(buf, sizeof buf, "%.17g", v.r);
            return buf;
        }
        case Value::Kind::Text: {
            std::string s = "'";
            // A quote inside the text is doubled as SQL demands: it's becomes 'it''s'.
            for (char c : v.s) s += c == '\'' ? std::string("''") : std::string(1, c);
            return s + "'";
        }
        case Value::Kind::Blob: {
            std::string s = "X'";
            // The loop variable is unsigned because a negative char would index outside the hex
            // table. High nibble first: 31 becomes 1F.
            for (unsigned char c : v.s) { s += hex[c >> 4]; s += hex[c & 15]; }
            return s + "'";
        }
    }
    return "NULL";
}

bool fileExists(const std::string& path) { return std::ifstream(path).good(); }

}  // namespace

bool writeModel(const Model& model, const std::string& path, const std::string& key, std::string* error) {
    // Leftover tables would make the CREATE statements fail, so an old file goes first. The result
    // is ignored because a missing file is the normal case.
    std::remove(path.c_str());
    sqldb::Connection db;
    if (!open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &key, db, error)) return false;
    if (!exec(db, "BEGIN", error)) return false;
    for (const auto& o : schemaObjects())
        if (!exec(db, o.sql, error)) return false;
    for (const auto& [name, t] : model.tables) {
        // The table itself already exists through the schema statements, so nothing is lost by
        // skipping it.
        if (t.rows.empty()) continue;
        std::string sql = "INSERT INTO " + quoted(name) + " (";
        for (std::size_t c = 0; c < t.columns.size(); ++c) sql += (c ? "," : "") + quoted(t.columns[c]);
        sql += ") VALUES (";
        for (std::size_t c = 0; c < t.columns.size(); ++c) sql += c ? ",?" : "?";
        sql += ")";
        // One prepared statement serves all rows of the table and is reset before each. Values are
        // bound by position, so a row must follow the order of t.columns.
        sqldb::Statement st = db.prepare(sql);
        if (!st.ok()) return fail(db, "prepare " + name, error);
        for (const Row& r : t.rows) {
            st.reset();
            for (std::size_t c = 0; c < r.size(); ++c) {
                const Value& v = r[c];
                sqldb::Value bound = sqldb::Value::null();
                switch (v.kind) {
                    case Value::Kind::Null: break;
                    case Value::Kind::Int: bound = sqldb::Value(static_cast<int64_t>(v.i)); break;
                    case Value::Kind::Real: bound = sqldb::Value::real(v.r); break;
                    case Value::Kind::Text: bound = sqldb::Value(v.s); break;
                    case Value::Kind::Blob: bound = sqldb::Value::blob(v.s); break;
                }
                // SQLite numbers parameters from 1, hence c + 1.
                if (!st.bind(static_cast<int>(c + 1), bound)) return fail(db, "bind " + name, error);
            }
            if (st.step() != SQLITE_DONE) return fail(db, "insert into " + name, error);
        }
    }
    if (!exec(db, "COMMIT", error)) return false;
    // Closed by hand so that a failure while closing still reaches the caller.
    if (!db.close()) {
        if (error) *error = "close " + path;
        return false;
    }
    return true;
}

bool readModel(const std::string& path, const std::string& key, Model& out, std::string* error) {
    // Whatever out held is dropped first; after a false result it may hold the tables read so far.
    out = Model{};
    sqldb::Connection db;
    if (!open(path, SQLITE_OPEN_READONLY, &key, db, error)) return false;
    std::vector<std::string> tables;
    {
        sqldb::Statement st = db.prepare("SELECT type, name, sql FROM sqlite_master ORDER BY name");
        if (!st.ok()) return fail(db, "read the schema of " + path, error);
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) {
            std::string type = st.text(0), name = st.text(1);
            out.schema[name] = st.text(2);
            if (type == "table") tables.push_back(name);
        }
        if (rc != SQLITE_DONE) return fail(db, "read the schema of " + path, error);
    }
    for (const std::string& name : tables) {
        // Rowid order gives the rows back in a fixed sequence, which the position-based id checks
        // of the validator need. It also means each table must have a rowid.
        sqldb::Statement st = db.prepare("SELECT * FROM " + quoted(name) + " ORDER BY rowid");
        if (!st.ok()) return fail(db, "read " + name, error);
        Table& t = out.tables[name];
        const int n = st.columnCount();
        for (int c = 0; c < n; ++c) t.columns.push_back(st.columnName(c));
        int rc;
        while ((rc = st.step()) == SQLITE_ROW) {
            Row row;
            for (int c = 0; c < n; ++c) {
                switch (st.columnType(c)) {
                    case SQLITE_INTEGER: row.push_back(Value::integer(st.integer64(c))); break;
                    case SQLITE_FLOAT: row.push_back(Value::real(st.real(c))); break;
                    case SQLITE_TEXT: row.push_back(Value::text(st.text(c))); break;
                    case SQLITE_BLOB: {
                        int length = 0;
                        const char* p = static_cast<const char*>(st.blob(c, length));
                        // SQLite hands out a null pointer for an empty blob, and std::string must
                        // not be built from null.
                        row.push_back(Value::blob(std::string(p ? p : "", static_cast<std::size_t>(length))));
                        break;
                    }
                    default: row.push_back(Value::null());
                }
            }
            t.rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) return fail(db, "read " + name, error);
    }
    return true;
}

namespace {

// Runs a one-value query; the step's result code goes to rc.
std::string scalar(const sqldb::Connection& db, const char* sql, int& rc) {
    sqldb::Statement st = db.prepare(sql);
    if (!st.ok()) {
        rc = db.errorCode();
        return "";
    }
    rc = st.step();
    // No row and an SQL error both give an empty string; rc tells them apart.
    return rc == SQLITE_ROW ? st.text(0) : "";
}

}  // namespace

std::vector<Finding> checkFile(const std::string& path, const std::string& key) {
    std::vector<Finding> out;
    auto add = [&](const char* rule, const std::string& msg) { out.push_back({rule, "file", 0, msg}); };
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) { add("file-readable", "cannot read " + path); return out; }
    // The stream was opened at its end, so the position is the file size. The seek back to 0 is
    // needed before the header can be read.
    const auto size = static_cast<long long>(in.tellg());
    if (size > 16LL * 1024 * 1024) add("file-readable", "the template exceeds 16 MB");
    in.seekg(0);
    // Zero-filled, so a file shorter than 16 bytes simply compares as different.
    char head[16] = {};
    in.read(head, 16);
    // The length 16 is given because the header includes its closing zero byte, which a plain C
    // string would lose.
    if (std::string(head, 16) == std::string("SQLite format 3\0", 16)) add("file-encrypted", "the file starts with the plain SQLite header");
    {
        sqldb::Connection db;
        std::string error;
        int rc;
        if (!open(path, SQLITE_OPEN_READONLY, &key, db, &error)) {
            add("file-readable", error);
        } else {
            if (scalar(db, "PRAGMA cipher_version", rc).compare(0, 2, "3.") != 0) add("file-readable", "cipher_version is not 3.x");
            if (scalar(db, "PRAGMA integrity_check", rc) != "ok") add("file-readable", "integrity_check is not ok");
            if (scalar(db, "PRAGMA journal_mode", rc) != "delete") add("journal", "journal mode is not DELETE");
        }
    }
    std::string wrong = key;
    // Changes just the first character, so for a non-empty key the length stays equal while the
    // key surely differs.
    if (!wrong.empty()) wrong[0] = wrong[0] == 'A' ? 'B' : 'A';
    const std::string* keys[] = {nullptr, &wrong};
    for (const std::string* k : keys) {
        sqldb::Connection db;
        // A wrong key shows up when the first page is read, so the query's code is what counts.
        // Starting from SQLITE_OK means anything but SQLITE_NOTADB becomes a finding.
        int rc = SQLITE_OK;
        if (open(path, SQLITE_OPEN_READONLY, k, db, nullptr)) scalar(db, "SELECT count(*) FROM sqlite_master", rc);
        if (rc != SQLITE_NOTADB) add("file-encrypted", k ? "a wrong key does not fail with SQLITE_NOTADB" : "the file opens without the key");
    }
    for (const char* suffix : {"-wal", "-journal", "-shm"})
        if (fileExists(path + suffix)) add("journal", std::string("a ") + suffix + " file lies beside the template");
    return out;
}

std::string dump(const Model& model) {
    std::string out;
    for (const auto& [name, sql] : model.schema) out += sql + ";\n";
    for (const auto& [name, t] : model.tables)
        for (const Row* r : canonicalRows(name, t)) {
            out += "INSERT INTO " + quoted(name) + " VALUES(";
            for (std::size_t c = 0; c < r->size(); ++c) out += (c ? "," : "") + literal((*r)[c]);
            out += ");\n";
        }
    return out;
}

// Two encrypted files with the same content differ in their bytes because of the random salt;
// hashing the dump makes them comparable.
std::string digest(const Model& model) { return sha256Hex(dump(model)); }

}  // namespace content
