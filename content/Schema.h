#pragma once
// The permanent schema of the template: the statements the file holds, byte for byte.
#include <string>
#include <vector>

namespace content {

struct SchemaObject {
    std::string name;
    std::string type;   // "table" or "index"
    std::string table;  // the table an index belongs to (the table itself for a table)
    std::string sql;    // without the final ';'
};

struct ColumnDef {
    std::string name;
    char type;        // 'I' integer, 'T' text, 'R' real, 'B' blob
    bool primaryKey;  // INTEGER PRIMARY KEY
};

const std::vector<SchemaObject>& schemaObjects();
// The columns of a table, parsed from its statement; empty for an unknown table.
const std::vector<ColumnDef>& columnsOf(const std::string& table);
std::vector<std::string> tableNames();

}  // namespace content
