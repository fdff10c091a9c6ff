// The database template's picture table ("pictures.tsv", written by the content tool beside CDB.db): what each
// place picture shows and each badge's name, so the pictures match the rows that name them.
#pragma once

#include <map>
#include <string>

#include "assets/tool/Manifest.h"

namespace assetgen {

struct PictureRow {
  std::string kind;  // a place kind ("falls", "desert", ...) or "badge"
  std::string name;  // the place's or the badge's name
};

// The place kinds a scene can show, as the content tool names them.
bool isPlaceKind(const std::string& kind);

// file -> row. Throws std::runtime_error when the file cannot be read, a row is malformed or names an unknown kind.
std::map<std::string, PictureRow> loadPictureTable(const std::string& path);

// Gives every scene asset named in the table its place kind (param "place") and every badge its name (param
// "name"). Pictures the table does not name keep their own choice.
void applyPictureTable(Manifest& m, const std::map<std::string, PictureRow>& table);

// The place kind the scene recipe draws for an asset: its "place" param, else one chosen from its seed.
std::string sceneKindOf(const Asset& a);

}  // namespace assetgen
