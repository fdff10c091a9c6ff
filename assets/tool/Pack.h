// Sheet packing (MaxRects, best short side fit) and the sheet property list.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct PackItem {
  std::string name;
  int w = 0, h = 0;
  size_t asset = 0;  // index of the manifest asset
  int x = 0, y = 0;  // frame position in its texture, set by the packer
};

struct Sheet {
  int w = 0, h = 0;
  std::vector<PackItem> items;
};

// Spreads frames over `count` sheets (least used area first, largest frames first) and packs each
// into the smallest power-of-two texture up to 4096x4096. Throws when the frames cannot fit.
std::vector<Sheet> packSheets(std::vector<PackItem> frames, int count);

// The format-2 property list of a sheet, frames sorted by name.
std::string sheetPlist(const Sheet& sheet, const std::string& textureFile);

std::string xmlEscape(const std::string& s);

}  // namespace assetgen
