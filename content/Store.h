#pragma once
// The encrypted file: writing a model, reading it back, the file-level checks, dump and digest.
#include <string>
#include <vector>

#include "content/Model.h"
#include "content/Validator.h"

namespace content {

// Writes the model into a new file at path in one transaction, keyed before the first statement.
bool writeModel(const Model& model, const std::string& path, const std::string& key, std::string* error);
// Reads every table (rows in rowid order) and the schema; false when the file does not open with the key.
bool readModel(const std::string& path, const std::string& key, Model& out, std::string* error);
// File rules: opens with the key (cipher 3.x, integrity ok), not without it nor with another key,
// no plain header, journal mode DELETE and no journal beside it, at most 16 MB.
std::vector<Finding> checkFile(const std::string& path, const std::string& key);

// Canonical SQL text of the content (schema, then rows in key order) and its SHA-256.
std::string dump(const Model& model);
std::string digest(const Model& model);

}  // namespace content
