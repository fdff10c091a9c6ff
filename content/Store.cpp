#include "content/Store.h"

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

#include "content/Schema.h"
#include "content/Sha256.h"

namespace content {

namespace {

struct Db {
    sqlite3* db = nullptr;
    ~Db() {
        if (db) sqlite3_close(db);
    }
};

struct Stmt {
    sqlite3_stmt* st = nullptr;
    ~Stmt() {
        if (st) sqlite3_finalize(st);
    }
};

bool fail(sqlite3* db, const std::string& what, std::string* error) {
    if (error) *error = what + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
    return false;
}

bool open(const std::string& path, int flags, const std::string* key, Db& out, std::string* error) {
    if (sqlite3_open_v2(path.c_str(), &out.db, flags, nullptr) != SQLITE_OK) return fail(out.db, "cannot open " + path, error);
    if (key && sqlite3_key(out.db, key->data(), static_cast<int>(key->size())) != SQLITE_OK)
        return fail(out.db, "cannot key " + path, error);
    return true;
}

bool exec(sqlite3* db, const std::string& sql, std::string* error) {
    char* msg = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg) == SQLITE_OK) return true;
    if (error) *error = sql.substr(0, 60) + ": " + (msg ? msg : "error");
    sqlite3_free(msg);
    return false;
}

std::string quoted(const std::string& name) { return "\"" + name + "\""; }

// Rows in key order: by the first column for tables with a key, else by the whole row.
std::vector<const Row*> canonicalRows(const std::string& name, const Table& t) {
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
            std::snprintf(buf, sizeof buf, "%.17g", v.r);
            return buf;
        }
        case Value::Kind::Text: {
            std::string s = "'";
            for (char c : v.s) s += c == '\'' ? std::string("''") : std::string(1, c);
            return s + "'";
        }
        case Value::Kind::Blob: {
            std::string s = "X'";
            for (unsigned char c : v.s) { s += hex[c >> 4]; s += hex[c & 15]; }
            return s + "'";
        }
    }
    return "NULL";
}

bool fileExists(const std::string& path) { return std::ifstream(path).good(); }

}  // namespace

bool writeModel(const Model& model, const std::string& path, const std::string& key, std::string* error) {
    std::remove(path.c_str());
    Db db;
    if (!open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &key, db, error)) return false;
    if (!exec(db.db, "BEGIN", error)) return false;
    for (const auto& o : schemaObjects())
        if (!exec(db.db, o.sql, error)) return false;
    for (const auto& [name, t] : model.tables) {
        if (t.rows.empty()) continue;
        std::string sql = "INSERT INTO " + quoted(name) + " (";
        for (std::size_t c = 0; c < t.columns.size(); ++c) sql += (c ? "," : "") + quoted(t.columns[c]);
        sql += ") VALUES (";
        for (std::size_t c = 0; c < t.columns.size(); ++c) sql += c ? ",?" : "?";
        sql += ")";
        Stmt st;
        if (sqlite3_prepare_v2(db.db, sql.c_str(), -1, &st.st, nullptr) != SQLITE_OK) return fail(db.db, "prepare " + name, error);
        for (const Row& r : t.rows) {
            sqlite3_reset(st.st);
            for (std::size_t c = 0; c < r.size(); ++c) {
                const Value& v = r[c];
                int k = static_cast<int>(c + 1), rc = SQLITE_OK;
                switch (v.kind) {
                    case Value::Kind::Null: rc = sqlite3_bind_null(st.st, k); break;
                    case Value::Kind::Int: rc = sqlite3_bind_int64(st.st, k, v.i); break;
                    case Value::Kind::Real: rc = sqlite3_bind_double(st.st, k, v.r); break;
                    case Value::Kind::Text: rc = sqlite3_bind_text(st.st, k, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT); break;
                    case Value::Kind::Blob: rc = sqlite3_bind_blob(st.st, k, v.s.data(), static_cast<int>(v.s.size()), SQLITE_TRANSIENT); break;
                }
                if (rc != SQLITE_OK) return fail(db.db, "bind " + name, error);
            }
            if (sqlite3_step(st.st) != SQLITE_DONE) return fail(db.db, "insert into " + name, error);
        }
    }
    if (!exec(db.db, "COMMIT", error)) return false;
    if (sqlite3_close(db.db) != SQLITE_OK) return fail(db.db, "close", error);
    db.db = nullptr;
    return true;
}

bool readModel(const std::string& path, const std::string& key, Model& out, std::string* error) {
    out = Model{};
    Db db;
    if (!open(path, SQLITE_OPEN_READONLY, &key, db, error)) return false;
    std::vector<std::string> tables;
    {
        Stmt st;
        if (sqlite3_prepare_v2(db.db, "SELECT type, name, sql FROM sqlite_master ORDER BY name", -1, &st.st, nullptr) != SQLITE_OK)
            return fail(db.db, "read the schema of " + path, error);
        int rc;
        while ((rc = sqlite3_step(st.st)) == SQLITE_ROW) {
            std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st.st, 0));
            std::string name = reinterpret_cast<const char*>(sqlite3_column_text(st.st, 1));
            const unsigned char* sql = sqlite3_column_text(st.st, 2);
            out.schema[name] = sql ? reinterpret_cast<const char*>(sql) : "";
            if (type == "table") tables.push_back(name);
        }
        if (rc != SQLITE_DONE) return fail(db.db, "read the schema of " + path, error);
    }
    for (const std::string& name : tables) {
        Stmt st;
        std::string sql = "SELECT * FROM " + quoted(name) + " ORDER BY rowid";
        if (sqlite3_prepare_v2(db.db, sql.c_str(), -1, &st.st, nullptr) != SQLITE_OK) return fail(db.db, "read " + name, error);
        Table& t = out.tables[name];
        const int n = sqlite3_column_count(st.st);
        for (int c = 0; c < n; ++c) t.columns.push_back(sqlite3_column_name(st.st, c));
        int rc;
        while ((rc = sqlite3_step(st.st)) == SQLITE_ROW) {
            Row row;
            for (int c = 0; c < n; ++c) {
                switch (sqlite3_column_type(st.st, c)) {
                    case SQLITE_INTEGER: row.push_back(Value::integer(sqlite3_column_int64(st.st, c))); break;
                    case SQLITE_FLOAT: row.push_back(Value::real(sqlite3_column_double(st.st, c))); break;
                    case SQLITE_TEXT:
                        row.push_back(Value::text(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st.st, c)),
                                                              static_cast<std::size_t>(sqlite3_column_bytes(st.st, c)))));
                        break;
                    case SQLITE_BLOB: {
                        const char* p = static_cast<const char*>(sqlite3_column_blob(st.st, c));
                        row.push_back(Value::blob(std::string(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st.st, c)))));
                        break;
                    }
                    default: row.push_back(Value::null());
                }
            }
            t.rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) return fail(db.db, "read " + name, error);
    }
    return true;
}

namespace {

// Runs a one-value query; the step's result code goes to rc.
std::string scalar(sqlite3* db, const char* sql, int& rc) {
    Stmt st;
    rc = sqlite3_prepare_v2(db, sql, -1, &st.st, nullptr);
    if (rc != SQLITE_OK) return "";
    rc = sqlite3_step(st.st);
    if (rc != SQLITE_ROW) return "";
    const unsigned char* t = sqlite3_column_text(st.st, 0);
    return t ? reinterpret_cast<const char*>(t) : "";
}

}  // namespace

std::vector<Finding> checkFile(const std::string& path, const std::string& key) {
    std::vector<Finding> out;
    auto add = [&](const char* rule, const std::string& msg) { out.push_back({rule, "file", 0, msg}); };
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) { add("file-readable", "cannot read " + path); return out; }
    const auto size = static_cast<long long>(in.tellg());
    if (size > 16LL * 1024 * 1024) add("file-readable", "the template exceeds 16 MB");
    in.seekg(0);
    char head[16] = {};
    in.read(head, 16);
    if (std::string(head, 16) == std::string("SQLite format 3\0", 16)) add("file-encrypted", "the file starts with the plain SQLite header");
    {
        Db db;
        std::string error;
        int rc;
        if (!open(path, SQLITE_OPEN_READONLY, &key, db, &error)) {
            add("file-readable", error);
        } else {
            if (scalar(db.db, "PRAGMA cipher_version", rc).compare(0, 2, "3.") != 0) add("file-readable", "cipher_version is not 3.x");
            if (scalar(db.db, "PRAGMA integrity_check", rc) != "ok") add("file-readable", "integrity_check is not ok");
            if (scalar(db.db, "PRAGMA journal_mode", rc) != "delete") add("journal", "journal mode is not DELETE");
        }
    }
    std::string wrong = key;
    if (!wrong.empty()) wrong[0] = wrong[0] == 'A' ? 'B' : 'A';
    const std::string* keys[] = {nullptr, &wrong};
    for (const std::string* k : keys) {
        Db db;
        int rc = SQLITE_OK;
        if (open(path, SQLITE_OPEN_READONLY, k, db, nullptr)) scalar(db.db, "SELECT count(*) FROM sqlite_master", rc);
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

std::string digest(const Model& model) { return sha256Hex(dump(model)); }

}  // namespace content
