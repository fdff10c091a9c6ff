#pragma once
// The template as plain tables of typed values: what the generator makes, the writer stores, the
// reader loads back and the validator, digest and dump inspect.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace content {

struct Value {
    enum class Kind { Null, Int, Real, Text, Blob };
    Kind kind = Kind::Null;
    std::int64_t i = 0;
    double r = 0;
    std::string s;  // text or blob bytes

    static Value integer(std::int64_t v) { Value x; x.kind = Kind::Int; x.i = v; return x; }
    static Value real(double v) { Value x; x.kind = Kind::Real; x.r = v; return x; }
    static Value text(std::string v) { Value x; x.kind = Kind::Text; x.s = std::move(v); return x; }
    static Value blob(std::string v) { Value x; x.kind = Kind::Blob; x.s = std::move(v); return x; }
    static Value null() { return Value{}; }

    bool operator==(const Value& o) const {
        return kind == o.kind && i == o.i && r == o.r && s == o.s;
    }
    bool operator!=(const Value& o) const { return !(*this == o); }
    bool operator<(const Value& o) const;
};

using Row = std::vector<Value>;

struct Table {
    std::vector<std::string> columns;
    std::vector<Row> rows;

    // Index of a column; -1 when the table has none of that name.
    int col(const std::string& name) const;
    bool operator==(const Table& o) const { return columns == o.columns && rows == o.rows; }
};

struct Model {
    std::map<std::string, Table> tables;
    // name -> CREATE statement of every table and index, as stored in the file.
    std::map<std::string, std::string> schema;

    Table& operator[](const std::string& name) { return tables[name]; }
    const Table* find(const std::string& name) const {
        auto it = tables.find(name);
        return it == tables.end() ? nullptr : &it->second;
    }
    bool operator==(const Model& o) const { return tables == o.tables && schema == o.schema; }
};

}  // namespace content
