// Shared helpers of the resources-tree tests: the layout classes, the expected name list and picture headers.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "content/Model.h"

namespace assettest {

struct LayoutClass {
  const char* name;
  const char* folder;
  int sheets;
  int designW, designH;
  int index;  // column of the class in the asset manifest
};

const std::vector<LayoutClass>& layoutClasses();
// Test names print the class's name rather than its bytes.
inline void PrintTo(const LayoutClass& c, std::ostream* os) { *os << c.name; }

std::string resourcesRoot();
// The tree's database template (CDB.db), read once with the build's key; a failure to read it is a test failure.
const content::Model& templateModel();
std::string sourcePath(const std::string& rel);

// The game's asset names from tests/assets/expected_names.txt, with {a..b} ranges expanded.
struct ExpectedNames {
  std::vector<std::string> frames;
  std::vector<std::string> files;
};
const ExpectedNames& expectedNames();

// Points the engine's file utilities at the resources tree with the class's search paths.
void useSearchPathsOf(const LayoutClass& c);

struct PictureSize {
  int w = 0, h = 0;
};
// Size from a PNG's IHDR or a JPEG's SOF header; {0, 0} when unreadable.
PictureSize pictureSize(const std::string& path);

}  // namespace assettest
