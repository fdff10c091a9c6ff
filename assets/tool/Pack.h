// Sheet packing (MaxRects, best short side fit) and the sheet property list.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct PackItem {
  std::string name;
  int w = 0, h = 0;
  size_t asset = 0;  // index of the manifest asset
  int sheet = -1;    // the sheet asked for, -1 for any
  int x = 0, y = 0;  // frame position in its texture, set by the packer
};

struct Sheet {
  int w = 0, h = 0;
  std::vector<PackItem> items;
};

// Puts each frame on the sheet it asks for (the others on the least used sheet, largest frames first) and packs
// each sheet into the smallest texture up to 4096x4096 that holds it, trimmed to its frames: no texture pixel
// lies right of or below every frame's gap. A sheet that overflows hands its smallest frames on to the next one.
// Throws when the frames cannot fit or a sheet stays empty.
std::vector<Sheet> packSheets(std::vector<PackItem> frames, int count);

// The format-2 property list of a sheet, frames sorted by name.
std::string sheetPlist(const Sheet& sheet, const std::string& textureFile);

std::string xmlEscape(const std::string& s);

}  // namespace assetgen
