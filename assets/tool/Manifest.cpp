/*
 * Reads the text manifest and expands each asset row into one asset per combination of the values
 * in its name pattern. loadManifest walks the lines once, filling tables and sheet groups and
 * expanding rows as it meets them, so a table must stand above the rows that use it. For each
 * combination, expandRow puts the bound values into the size and parameter fields and resolves the
 * sizes. Sheet groups are matched against frame names after the last line, so they may stand
 * anywhere.
 */
#include "assets/tool/Manifest.h"

#include <fnmatch.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace assetgen {

namespace {

using Table = std::map<std::string, std::array<std::string, kClassCount>>;

// Stripping "\r" as well lets files with CRLF line ends parse the same way.
std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  std::istringstream in(s);
  while (std::getline(in, cur, sep)) out.push_back(trim(cur));
  // getline yields nothing after a final separator, so the empty last field is added here: "a|b|"
  // gives "a", "b" and "". An empty string gives no fields at all.
  if (!s.empty() && s.back() == sep) out.push_back("");
  return out;
}

// Being noreturn, it can end a branch of a function that must return a value.
[[noreturn]] void fail(int line, const std::string& what) {
  throw std::runtime_error("manifest line " + std::to_string(line) + ": " + what);
}

// One expansion group of a name pattern: its values and, for "{@table}", the table it walks.
struct Group {
  // For a table group these are the table's keys; for other groups the table name stays empty.
  std::vector<std::string> values;
  std::string table;
};

// The values chosen for one combination. If two groups walk the same table, keyOf holds the key of
// the later one.
struct Binding {
  std::vector<std::string> values;            // value per group, in order
  std::map<std::string, std::string> keyOf;   // table name -> bound key
};

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a replacement that contains the searched text
  // cannot loop forever.
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
}

// Splits a pattern into literal pieces and groups; pieces.size() == groups.size() + 1.
void parsePattern(const std::string& pat, const std::map<std::string, Table>& tables, int line,
                  std::vector<std::string>& pieces, std::vector<Group>& groups) {
  // "btn_{a,b}_{1..3}" gives the pieces "btn_", "_" and "", with the two groups between them.
  pieces.assign(1, "");
  for (size_t i = 0; i < pat.size(); ++i) {
    if (pat[i] != '{') {
      pieces.back() += pat[i];
      continue;
    }
    size_t close = pat.find('}', i);
    if (close == std::string::npos) fail(line, "unclosed '{' in " + pat);
    std::string body = pat.substr(i + 1, close - i - 1);
    Group g;
    size_t dots = body.find("..");
    if (!body.empty() && body[0] == '@') {
      auto t = tables.find(body.substr(1));
      if (t == tables.end()) fail(line, "unknown table " + body);
      g.table = body.substr(1);
      // The table is a std::map, so its keys come in sorted order and not in the order of the
      // manifest rows.
      for (const auto& kv : t->second) g.values.push_back(kv.first);
    } else if (dots != std::string::npos) {
      int a = std::stoi(body.substr(0, dots)), b = std::stoi(body.substr(dots + 2));
      if (b < a) fail(line, "empty range " + body);
      // Both ends are included and numbers are not padded: "{8..11}" gives 8, 9, 10, 11.
      for (int v = a; v <= b; ++v) g.values.push_back(std::to_string(v));
    } else {
      g.values = split(body, ',');
    }
    groups.push_back(g);
    // A new piece is opened even if no text follows, which keeps pieces one longer than groups.
    pieces.emplace_back();
    // The loop's ++i then steps past the closing brace.
    i = close;
  }
}

// Placeholders count from 1 and {n} stands for the last group's value. With the values "a" and
// "3", "x{1}_{n}" becomes "xa_3".
std::string substitute(std::string s, const Binding& b) {
  for (size_t i = 0; i < b.values.size(); ++i) replaceAll(s, "{" + std::to_string(i + 1) + "}", b.values[i]);
  if (!b.values.empty()) replaceAll(s, "{n}", b.values.back());
  return s;
}

// "64x32" is width by height, and a single number gives a square. Exceptions from stoi are turned
// into an error with the manifest line.
Size parseDims(const std::string& s, int line) {
  size_t x = s.find('x');
  try {
    if (x == std::string::npos) {
      int v = std::stoi(s);
      return {v, v};
    }
    return {std::stoi(s.substr(0, x)), std::stoi(s.substr(x + 1))};
  } catch (const std::exception&) {
    fail(line, "bad size '" + s + "'");
  }
}

// Scales by the class's percentage and rounds to nearest: at 50 percent, 25 becomes (1250 + 50) /
// 100 = 13.
int scaleK(int v, int c) { return (v * kClassK[c] + 50) / 100; }

// Turns one size field into a Size for class c. The field can be empty or "-" for none, "k" to
// scale hd, "@table" or "@table.key" to look it up, or literal dimensions.
Size resolveSize(const std::string& field, int c, const Size& hd, const std::map<std::string, Table>& tables,
                 const Binding& b, int line) {
  if (field == "-" || field.empty()) return {};
  if (field == "k") {
    if (!hd.valid()) fail(line, "'k' needs an HD size");
    return {scaleK(hd.w, c), scaleK(hd.h, c)};
  }
  if (field[0] == '@') {
    std::string ref = field.substr(1), key;
    // A key after the dot names the row directly. Without one, the name pattern must have walked
    // that table, and its current key is used.
    size_t dot = ref.find('.');
    if (dot != std::string::npos) {
      key = ref.substr(dot + 1);
      ref = ref.substr(0, dot);
    } else {
      auto k = b.keyOf.find(ref);
      if (k == b.keyOf.end()) fail(line, "table " + ref + " has no bound key");
      key = k->second;
    }
    auto t = tables.find(ref);
    if (t == tables.end()) fail(line, "unknown table " + ref);
    auto row = t->second.find(key);
    if (row == t->second.end()) fail(line, "table " + ref + " has no key " + key);
    // "k" in a table scales that row's HD value.
    if (row->second[c] == "k") {
      // Column 0 has to be literal dimensions, because a "k" there would reach parseDims and fail
      // as a bad size.
      Size base = parseDims(row->second[0], line);
      return {scaleK(base.w, c), scaleK(base.h, c)};
    }
    return parseDims(row->second[c], line);
  }
  return parseDims(field, line);
}

Kind parseKind(const std::string& s, int line) {
  static const std::map<std::string, Kind> kinds = {
      {"frame", Kind::Frame}, {"image", Kind::Image}, {"jpg", Kind::Jpg},           {"font", Kind::Font},
      {"music", Kind::Music}, {"sfx", Kind::Sfx},     {"particle", Kind::Particle}, {"ptex", Kind::Ptex}};
  auto it = kinds.find(s);
  if (it == kinds.end()) fail(line, "unknown kind " + s);
  return it->second;
}

Where parseWhere(const std::string& s, int line) {
  static const std::map<std::string, Where> wheres = {{"class", Where::Class},
                                                      {"common", Where::Common},
                                                      {"backgrounds", Where::Backgrounds},
                                                      {"badges", Where::Badges},
                                                      {"class-file", Where::ClassFile}};
  auto it = wheres.find(s);
  if (it == wheres.end()) fail(line, "unknown folder kind " + s);
  return it->second;
}

void expandRow(const std::vector<std::string>& f, const std::map<std::string, Table>& tables, int line,
               Manifest& out) {
  std::vector<std::string> pieces;
  std::vector<Group> groups;
  parsePattern(f[0], tables, line, pieces, groups);
  Kind kind = parseKind(f[1], line);
  Where where = parseWhere(f[2], line);
  if (kind == Kind::Frame && where != Where::Class) fail(line, "frames live in the class sheets");

  // One index per group, advanced like an odometer at the end of each pass.
  std::vector<size_t> idx(groups.size(), 0);
  for (;;) {
    Binding b;
    std::string name = pieces[0];
    for (size_t g = 0; g < groups.size(); ++g) {
      const std::string& v = groups[g].values[idx[g]];
      b.values.push_back(v);
      if (!groups[g].table.empty()) b.keyOf[groups[g].table] = v;
      name += v + pieces[g + 1];
    }
    Asset a;
    a.name = name;
    a.kind = kind;
    a.where = where;
    a.recipe = f[7];
    a.line = line;
    // The HD size comes first because "k" in the other columns scales it.
    Size hd = resolveSize(substitute(f[3], b), 0, {}, tables, b, line);
    // Assets that are not per class use only the first size column.
    int classes = a.perClass() ? kClassCount : 1;
    for (int c = 0; c < classes; ++c) a.size[c] = c == 0 ? hd : resolveSize(substitute(f[3 + c], b), c, hd, tables, b, line);
    for (const std::string& tok : split(substitute(f[8], b), ' ')) {
      // Repeated spaces produce empty tokens.
      if (tok.empty()) continue;
      size_t eq = tok.find('=');
      if (eq == std::string::npos) fail(line, "parameter without '=': " + tok);
      // Splits at the first '=', so "a=b=c" stores "b=c" under "a". A repeated key keeps its last
      // value.
      a.params[tok.substr(0, eq)] = tok.substr(eq + 1);
    }
    out.assets.push_back(std::move(a));

    size_t g = groups.size();
    // The last group moves fastest, and a wrapped index carries to the group on its left. Groups
    // of 2 and 3 values give 6 assets; the carry out of the first group ends the expansion.
    while (g > 0) {
      --g;
      if (++idx[g] < groups[g].values.size()) break;
      idx[g] = 0;
      if (g == 0) return;
    }
    // A name without groups yields one asset, and nothing above would end the loop.
    if (groups.empty()) return;
  }
}

}  // namespace

std::string Asset::param(const std::string& key, const std::string& fallback) const {
  auto it = params.find(key);
  return it == params.end() ? fallback : it->second;
}

// The fallback covers only a missing key; text that is not a number makes std::stod throw.
double Asset::num(const std::string& key, double fallback) const {
  auto it = params.find(key);
  return it == params.end() ? fallback : std::stod(it->second);
}

Manifest loadManifest(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open manifest " + path);
  Manifest m;
  std::map<std::string, Table> tables;
  // Table being filled, or null outside a table block. Map elements do not move, so the pointer
  // stays valid as tables are added.
  Table* table = nullptr;
  struct SheetGroup {
    std::array<int, kClassCount> sheet;
    std::vector<std::string> patterns;
    int line;
  };
  std::vector<SheetGroup> sheetGroups;
  bool inSheetGroup = false;
  std::string raw;
  int line = 0;
  while (std::getline(in, raw)) {
    ++line;
    std::string s = trim(raw);
    if (s.empty() || s[0] == '#') continue;
    if (s.rfind("@table ", 0) == 0) {
      // Naming an existing table again reopens it and adds to its rows.
      table = &tables[trim(s.substr(7))];
      continue;
    }
    if (s.rfind("@sheet ", 0) == 0) {
      std::vector<std::string> numbers;
      for (const std::string& tok : split(s.substr(7), ' '))
        if (!tok.empty()) numbers.push_back(tok);
      if (numbers.size() != kClassCount) fail(line, "@sheet takes one sheet number per class");
      SheetGroup group{{}, {}, line};
      for (int c = 0; c < kClassCount; ++c) {
        group.sheet[c] = std::atoi(numbers[c].c_str());
        if (group.sheet[c] < 0 || group.sheet[c] >= kClassSheets[c])
          fail(line, std::string("no sheet ") + numbers[c] + " in class " + kClassNames[c]);
      }
      sheetGroups.push_back(group);
      inSheetGroup = true;
      continue;
    }
    if (s == "@end") {
      table = nullptr;
      inSheetGroup = false;
      continue;
    }
    // Patterns may spread over several lines until @end, and blank ones between spaces are
    // dropped.
    if (inSheetGroup) {
      for (const std::string& tok : split(s, ' '))
        if (!tok.empty()) sheetGroups.back().patterns.push_back(tok);
      continue;
    }
    std::vector<std::string> f = split(s, '|');
    // Inside a table block each line is a key and its class values; a repeated key replaces the
    // earlier row.
    if (table) {
      if (f.size() != 1 + kClassCount) fail(line, "a table row has a key and four values");
      (*table)[f[0]] = {f[1], f[2], f[3], f[4]};
      continue;
    }
    if (f.size() != 9) fail(line, "expected 9 fields, got " + std::to_string(f.size()));
    expandRow(f, tables, line, m);
  }
  if (table || inSheetGroup) fail(line, "block without @end");
  for (Asset& a : m.assets) {
    if (a.kind != Kind::Frame) continue;
    const SheetGroup* chosen = nullptr;
    for (const SheetGroup& g : sheetGroups)
      for (const std::string& pattern : g.patterns)
        if (fnmatch(pattern.c_str(), a.name.c_str(), 0) == 0) {
          // Several patterns of one group may match the same frame, but a match in a second group
          // is an error.
          if (chosen && chosen != &g) fail(g.line, a.name + " is already in the group of line " + std::to_string(chosen->line));
          chosen = &g;
        }
    // Frames that match no group keep the sheet values they were created with.
    if (chosen) a.sheet = chosen->sheet;
  }
  return m;
}

// The class index c matters only for the two class kinds; the shared folders ignore it.
std::string folderOf(const Asset& a, int c) {
  switch (a.where) {
    case Where::Class:
    case Where::ClassFile:
      return kClassFolders[c];
    case Where::Common:
      return "common";
    case Where::Backgrounds:
      return "backgrounds";
    case Where::Badges:
      return "badges";
  }
  return "common";
}

}  // namespace assetgen
