/*
 * Reads the tab-separated picture table and copies its choices into the params of the matching
 * manifest assets, which the recipes later draw from. It must therefore run after the manifest is
 * expanded and before anything is drawn. Assets and rows meet by file name.
 */
#include "assets/tool/Pictures.h"

#include "assets/tool/Creatures.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace assetgen {

bool isPlaceKind(const std::string& kind) {
  for (const char* k : {"city", "mountain", "river", "lake", "island", "park", "falls", "canyon", "desert", "sea"})
    if (kind == k) return true;
  return false;
}

std::map<std::string, PictureRow> loadPictureTable(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read the picture table " + path);
  std::map<std::string, PictureRow> table;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (number == 1 || line.empty()) continue;  // the header
    std::vector<std::string> fields;
    std::istringstream cells(line);
    std::string cell;
    while (std::getline(cells, cell, '\t')) fields.push_back(cell);
    auto fail = [&](const std::string& why) {
      return std::runtime_error(path + ":" + std::to_string(number) + ": " + why);
    };
    if (fields.size() < 3) throw fail("expected file, kind, seed and name");
    // getline yields no cell after a trailing tab, so a row with an empty name has three fields
    // and gets an empty string here.
    PictureRow row{fields[1], fields.size() > 3 ? fields[3] : std::string()};
    if (row.kind != "badge" && !isPlaceKind(row.kind)) throw fail("unknown kind \"" + row.kind + "\"");
    // A later row for the same file replaces the earlier one.
    table[fields[0]] = row;
  }
  return table;
}

void applyPictureTable(Manifest& m, const std::map<std::string, PictureRow>& table) {
  std::map<std::string, int> seen;  // badges so far per emblem (creature or first letter)
  for (Asset& a : m.assets) {
    auto it = table.find(a.name);
    if (it == table.end()) continue;
    if (a.recipe == "scene" && it->second.kind != "badge") a.params["place"] = it->second.kind;
    if (a.recipe == "badge" && it->second.kind == "badge" && !it->second.name.empty()) {
      const std::string& name = it->second.name;
      const std::string emblem = badgeEmblemOf(name);
      a.params["name"] = name;
      // Badges that share an emblem get variants 0, 1, 2 in manifest order, so that they can
      // differ. Without an emblem the first letter groups them; the "letter " prefix keeps such a
      // group apart from an emblem's name.
      a.params["variant"] = std::to_string(seen[emblem.empty() ? "letter " + name.substr(0, 1) : emblem]++);
    }
  }
}

}  // namespace assetgen
