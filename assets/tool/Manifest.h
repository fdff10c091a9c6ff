// The asset manifest: one row per asset or pattern, expanded into concrete assets.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

namespace assetgen {

enum class Kind { Frame, Image, Jpg, Font, Music, Sfx, Particle, Ptex };
enum class Where { Class, Common, Backgrounds, Badges, ClassFile };

constexpr int kClassCount = 4;
// Layout classes in the order of the manifest columns.
constexpr std::array<const char*, kClassCount> kClassFolders = {"hd", "sd", "msd", "ssd"};
constexpr std::array<const char*, kClassCount> kClassNames = {"hd", "sd", "mid", "ssd"};
// Size factor against HD, in hundredths.
constexpr std::array<int, kClassCount> kClassK = {100, 78, 42, 73};
constexpr std::array<int, kClassCount> kClassSheets = {10, 4, 2, 5};

struct Size {
  int w = 0;
  int h = 0;
  bool valid() const { return w > 0 && h > 0; }
};

struct Asset {
  std::string name;   // relative path inside its folder, e.g. "Back.png" or "sounds/Main.mp3"
  Kind kind = Kind::Frame;
  Where where = Where::Class;
  std::array<Size, kClassCount> size;  // per class; non-class assets use size[0]
  std::string recipe;
  std::map<std::string, std::string> params;
  // Frames: the sheet of each class that holds it (from the manifest's @sheet groups); -1 lets the packer choose.
  std::array<int, kClassCount> sheet = {-1, -1, -1, -1};
  int line = 0;

  std::string param(const std::string& key, const std::string& fallback = "") const;
  double num(const std::string& key, double fallback) const;
  bool perClass() const { return where == Where::Class || where == Where::ClassFile; }
};

struct Manifest {
  std::vector<Asset> assets;
};

// Parses and expands the manifest; throws std::runtime_error with the line number on errors. An "@sheet hd sd mid
// ssd" block lists frame-name patterns (shell wildcards) whose frames go to those sheets; a frame named by two
// blocks, or a sheet number a class does not have, is an error.
Manifest loadManifest(const std::string& path);

// Folder (relative to the resources root) that holds an asset for class c.
std::string folderOf(const Asset& a, int c);

}  // namespace assetgen
