/*
 * Packs frames into texture sheets and writes the property list that tells where each frame lies.
 * packSheets spreads the frames over the sheets, then packInto tries the sizes of textureSizes by
 * rising area until tryPack places the whole list in a fresh MaxRects bin. The lists stay sorted
 * largest first: this steers the placement and keeps the smallest frame at the back, where
 * overflow takes it. sheetPlist reads the positions and the trimmed size that packing leaves in
 * the Sheet, so it has to come last.
 */
#include "assets/tool/Pack.h"

#include <algorithm>
#include <climits>
#include <sstream>
#include <stdexcept>

namespace assetgen {

namespace {

constexpr int kGap = 2;  // pixels between frames; each frame's border is extruded 1 px into it
constexpr int kMaxTexture = 4096;

struct Rect {
  int x, y, w, h;
};

// Touching edges count as inside, so two equal rectangles contain each other; place() has to break
// that tie.
bool contains(const Rect& a, const Rect& b) {
  return b.x >= a.x && b.y >= a.y && b.x + b.w <= a.x + a.w && b.y + b.h <= a.y + a.h;
}

// MaxRects bin with the best-short-side-fit rule.
class MaxRects {
 public:
  MaxRects(int w, int h) { free_.push_back({0, 0, w, h}); }

  // Picks the free rectangle with the least left over on its tighter side, then on the other. A
  // 50x40 request leaves 50 and 10 in a 100x50 space but 10 and 20 in a 60x60 one: the short sides
  // tie at 10, so the smaller long side picks the second. When nothing fits, out stays untouched.
  bool insert(int w, int h, Rect& out) {
    int bestShort = INT_MAX, bestLong = INT_MAX;
    bool found = false;
    for (const Rect& f : free_) {
      if (f.w < w || f.h < h) continue;
      int ls = std::min(f.w - w, f.h - h), ll = std::max(f.w - w, f.h - h);
      if (ls < bestShort || (ls == bestShort && ll < bestLong)) {
        bestShort = ls;
        bestLong = ll;
        out = {f.x, f.y, w, h};
        found = true;
      }
    }
    if (!found) return false;
    place(out);
    return true;
  }

 private:
  // Free rectangles may overlap. A 30x20 frame in the corner of an empty 100x100 bin leaves 70x100
  // beside it and 100x80 below it, which share a 70x80 area, so a placement has to cut every free
  // rectangle it overlaps.
  void place(const Rect& used) {
    std::vector<Rect> next;
    for (const Rect& f : free_) {
      if (used.x >= f.x + f.w || used.x + used.w <= f.x || used.y >= f.y + f.h || used.y + used.h <= f.y) {
        next.push_back(f);
        continue;
      }
      if (used.x > f.x) next.push_back({f.x, f.y, used.x - f.x, f.h});
      if (used.x + used.w < f.x + f.w) next.push_back({used.x + used.w, f.y, f.x + f.w - used.x - used.w, f.h});
      if (used.y > f.y) next.push_back({f.x, f.y, f.w, used.y - f.y});
      if (used.y + used.h < f.y + f.h) next.push_back({f.x, used.y + used.h, f.w, f.y + f.h - used.y - used.h});
    }
    free_.clear();
    for (size_t i = 0; i < next.size(); ++i) {
      bool inside = false;
      for (size_t j = 0; j < next.size() && !inside; ++j) {
        if (i == j) continue;
        // A rectangle inside another adds nothing. Of equal ones the first survives; without the
        // index test they would remove each other and their space would be lost.
        inside = contains(next[j], next[i]) && (!contains(next[i], next[j]) || j < i);
      }
      if (!inside) free_.push_back(next[i]);
    }
  }
  std::vector<Rect> free_;
};

bool tryPack(std::vector<PackItem>& items, int w, int h) {
  MaxRects bin(w, h);
  for (PackItem& it : items) {
    Rect r{0, 0, 0, 0};
    // The frame is booked with its gap and then moved in by half of it, one pixel on each side. A
    // failed attempt leaves some positions set; the next size overwrites them.
    if (!bin.insert(it.w + kGap, it.h + kGap, r)) return false;
    it.x = r.x + kGap / 2;
    it.y = r.y + kGap / 2;
  }
  return true;
}

// Candidate textures in steps of kStep pixels, no more than 4:1, smallest area first, then the squarer one.
constexpr int kStep = 32;
const std::vector<std::pair<int, int>>& textureSizes() {
  static const std::vector<std::pair<int, int>> sizes = [] {
    std::vector<std::pair<int, int>> all;
    for (int w = kStep; w <= kMaxTexture; w += kStep)
      for (int h = kStep; h <= kMaxTexture; h += kStep)
        if (w <= 4 * h && h <= 4 * w) all.push_back({w, h});
    // The last rule settles mirrored sizes, which keeps the order fixed: 64x64 comes before
    // 128x32, and 64x32 before 32x64.
    std::sort(all.begin(), all.end(), [](auto a, auto b) {
      long aa = long(a.first) * a.second, bb = long(b.first) * b.second;
      if (aa != bb) return aa < bb;
      if (std::abs(a.first - a.second) != std::abs(b.first - b.second))
        return std::abs(a.first - a.second) < std::abs(b.first - b.second);
      return a.first > b.first;
    });
    return all;
  }();
  return sizes;
}

bool packInto(Sheet& sheet) {
  long area = 0;
  int maxW = 0, maxH = 0;
  for (const PackItem& it : sheet.items) {
    area += long(it.w + kGap) * (it.h + kGap);
    maxW = std::max(maxW, it.w + kGap);
    maxH = std::max(maxH, it.h + kGap);
  }
  for (auto [w, h] : textureSizes()) {
    if (long(w) * h < area || w < maxW || h < maxH) continue;
    if (tryPack(sheet.items, w, h)) {
      // Trimmed to the frames and their extruded borders: the rest of the candidate holds nothing.
      sheet.w = sheet.h = 0;
      for (const PackItem& it : sheet.items) {
        sheet.w = std::max(sheet.w, it.x + it.w + kGap / 2);
        sheet.h = std::max(sheet.h, it.y + it.h + kGap / 2);
      }
      return true;
    }
  }
  return false;
}

bool byAreaThenName(const PackItem& a, const PackItem& b) {
  long aa = long(a.w) * a.h, bb = long(b.w) * b.h;
  if (aa != bb) return aa > bb;
  return a.name < b.name;
}

}  // namespace

std::vector<Sheet> packSheets(std::vector<PackItem> frames, int count) {
  std::sort(frames.begin(), frames.end(), byAreaThenName);
  std::vector<Sheet> sheets(static_cast<size_t>(count));
  std::vector<long> used(static_cast<size_t>(count), 0);
  // Frames with a fixed sheet go first, so that their area counts when the others look for the
  // least used sheet.
  for (PackItem& f : frames) {
    if (f.sheet < 0) continue;
    if (f.sheet >= count) throw std::runtime_error(f.name + " asks for a sheet that does not exist");
    used[static_cast<size_t>(f.sheet)] += long(f.w) * f.h;
    sheets[static_cast<size_t>(f.sheet)].items.push_back(f);
  }
  for (PackItem& f : frames) {
    if (f.sheet >= 0) continue;
    // With used areas of 100 and 40, a frame of area 50 goes to the second sheet and raises it to
    // 90. Ties go to the lower index.
    size_t best = static_cast<size_t>(std::min_element(used.begin(), used.end()) - used.begin());
    used[best] += long(f.w) * f.h;
    sheets[best].items.push_back(f);
  }
  for (size_t i = 0; i < sheets.size(); ++i) {
    // Tested only when the loop reaches the sheet, because overflow from the one before may have
    // filled it by then.
    if (sheets[i].items.empty()) throw std::runtime_error("a sheet received no frames");
    while (!packInto(sheets[i])) {
      // A lone frame that fails here would fail on the next sheet too, since all sheets try the
      // same sizes.
      if (i + 1 == sheets.size() || sheets[i].items.size() == 1)
        throw std::runtime_error("frames do not fit into the sheets");
      // Overflow: the smallest frame moves on to the next sheet.
      sheets[i + 1].items.push_back(sheets[i].items.back());
      sheets[i].items.pop_back();
      std::sort(sheets[i + 1].items.begin(), sheets[i + 1].items.end(), byAreaThenName);
    }
  }
  return sheets;
}

std::string xmlEscape(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string sheetPlist(const Sheet& sheet, const std::string& textureFile) {
  // Sorting pointers leaves the sheet's own packing order alone.
  std::vector<const PackItem*> items;
  for (const PackItem& it : sheet.items) items.push_back(&it);
  std::sort(items.begin(), items.end(), [](const PackItem* a, const PackItem* b) { return a->name < b->name; });
  std::ostringstream o;
  o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
       "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
       "<plist version=\"1.0\">\n<dict>\n <key>frames</key>\n <dict>\n";
  for (const PackItem* it : items) {
    o << "  <key>" << xmlEscape(it->name) << "</key>\n  <dict>\n"
      << "   <key>frame</key><string>{{" << it->x << "," << it->y << "},{" << it->w << "," << it->h << "}}</string>\n"
      << "   <key>offset</key><string>{0,0}</string>\n"
      << "   <key>rotated</key><false/>\n"
      << "   <key>sourceColorRect</key><string>{{0,0},{" << it->w << "," << it->h << "}}</string>\n"
      << "   <key>sourceSize</key><string>{" << it->w << "," << it->h << "}</string>\n"
      << "  </dict>\n";
  }
  o << " </dict>\n <key>metadata</key>\n <dict>\n"
    << "  <key>format</key><integer>2</integer>\n"
    << "  <key>size</key><string>{" << sheet.w << "," << sheet.h << "}</string>\n"
    << "  <key>textureFileName</key><string>" << xmlEscape(textureFile) << "</string>\n"
    << " </dict>\n</dict>\n</plist>\n";
  return o.str();
}

}  // namespace assetgen
