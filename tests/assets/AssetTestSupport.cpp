/*
 * Locates the resources tree and the source tree for the asset tests and reads from them the data
 * those tests compare against. Both roots go through one helper that prefers an environment
 * variable over the build's path, and the other lookups build on them. The template model and the
 * expected names are loaded on first use and kept in function statics, so later callers in the
 * process share one copy. Picture sizes come from header bytes alone, without decoding the
 * picture.
 */
#include "tests/assets/AssetTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include "content/Store.h"
#include "engine/io/FileUtils.h"
#include "lexavine/DbPassphrase.h"

namespace assettest {

// The entries stand in the order of their index field, so position and manifest column agree; keep
// the two in step when adding a class.
const std::vector<LayoutClass>& layoutClasses() {
  static const std::vector<LayoutClass> classes = {{"HD", "hd", 10, 1536, 2048, 0},
                                                   {"SD", "sd", 4, 1200, 1920, 1},
                                                   {"Mid", "msd", 2, 640, 1136, 2},
                                                   {"SSD", "ssd", 5, 1125, 2436, 3}};
  return classes;
}

namespace {

// The environment wins; the build's own paths are the fallback.
std::string env(const char* name, const char* fallback) {
  const char* v = std::getenv(name);
  // A variable that is set but empty counts as unset.
  return v && *v ? v : fallback;
}

// Expands one {a..b} range per line, recursively for several.
void expand(const std::string& line, std::vector<std::string>& out) {
  static const std::regex range(R"(\{(\d+)\.\.(\d+)\})");
  std::smatch m;
  if (!std::regex_search(line, m, range)) {
    out.push_back(line);
    return;
  }
  int a = std::stoi(m[1]), b = std::stoi(m[2]);
  // The leftmost range is replaced first and the result expanded again, so "a{1..2}_{3..4}" gives
  // a1_3, a1_4, a2_3, a2_4. A range whose start exceeds its end adds nothing.
  for (int v = a; v <= b; ++v) expand(m.prefix().str() + std::to_string(v) + m.suffix().str(), out);
}

}  // namespace

std::string resourcesRoot() { return env("LEXAVINE_RESOURCES", LEXAVINE_RESOURCES_BUILD_DIR); }

const content::Model& templateModel() {
  static const content::Model model = [] {
    content::Model m;
    std::string error;
    const std::string key(lexavine::kDbPassphrase, lexavine::kDbPassphraseLength);
    // The failure is non-fatal and reported on the first call only; the model is kept as it
    // stands, so tests still have to check that the tables they need are there.
    if (!content::readModel(resourcesRoot() + "/CDB.db", key, m, &error)) ADD_FAILURE() << "CDB.db: " << error;
    return m;
  }();
  return model;
}
std::string sourcePath(const std::string& rel) { return env("LEXAVINE_SOURCE_DIR", LEXAVINE_SOURCE_BUILD_DIR) + "/" + rel; }

const ExpectedNames& expectedNames() {
  static const ExpectedNames names = [] {
    ExpectedNames n;
    std::ifstream in(sourcePath("tests/assets/expected_names.txt"));
    // Throwing leaves the static uninitialised, so the next caller tries the file again.
    if (!in) throw std::runtime_error("cannot read expected_names.txt");
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      size_t space = line.find(' ');
      std::string kind = line.substr(0, space), name = line.substr(space + 1);
      // Each line is a kind, a space and a name; the name may hold further spaces, as only the
      // first one splits. Any kind but "frame" lands in files.
      expand(name, kind == "frame" ? n.frames : n.files);
    }
    return n;
  }();
  return names;
}

void useSearchPathsOf(const LayoutClass& c) {
  auto* files = engine::FileUtils::getInstance();
  files->setDefaultResourceRootPath(resourcesRoot());
  files->setSearchPaths({"common", "backgrounds", "badges", c.folder});
}

PictureSize pictureSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto be16 = [&](size_t i) { return (d[i] << 8) | d[i + 1]; };
  if (d.size() >= 24 && d[0] == 0x89 && d[1] == 'P') {
    return {int((d[16] << 24) | (d[17] << 16) | (d[18] << 8) | d[19]), int((d[20] << 24) | (d[21] << 16) | (d[22] << 8) | d[23])};
  }
  if (d.size() >= 4 && d[0] == 0xFF && d[1] == 0xD8) {
    size_t i = 2;
    while (i + 9 < d.size() && d[i] == 0xFF) {
      int marker = d[i + 1];
      // Counted from the segment's 0xFF byte, the height is at 5 and the width at 7: for a segment
      // at offset 20 they are read from 25 and 27. The loop's i + 9 bound keeps these reads inside
      // the data.
      if (marker == 0xC0 || marker == 0xC1 || marker == 0xC2) return {be16(i + 7), be16(i + 5)};
      // The stored length counts its own two bytes but not the marker's two, hence the extra 2.
      i += 2 + static_cast<size_t>(be16(i + 2));
    }
  }
  return {};
}

}  // namespace assettest
