// The content tool's picture table is the one source of what the template's places and badges show: the
// generator draws each place picture as its place's kind and each badge from its name, and no two badges look
// alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "assets/tool/Creatures.h"
#include "assets/tool/Manifest.h"
#include "assets/tool/Pictures.h"
#include "content/Store.h"
#include "engine/render/Image.h"
#include "tests/assets/AssetTestSupport.h"

using namespace assettest;

namespace {

// Keyed by picture file name; each row gives the kind and the name the picture was made for.
const std::map<std::string, assetgen::PictureRow>& pictureTable() {
  static const auto table = assetgen::loadPictureTable(resourcesRoot() + "/pictures.tsv");
  return table;
}

// The manifest as the build's generator run saw it: with the picture table applied.
const assetgen::Manifest& generatorManifest() {
  // Built once and never changed afterwards, so the pointers handed out by assetNamed stay valid
  // for the whole run.
  static const assetgen::Manifest m = [] {
    assetgen::Manifest manifest = assetgen::loadManifest(sourcePath("assets/manifest.txt"));
    assetgen::applyPictureTable(manifest, pictureTable());
    return manifest;
  }();
  return m;
}

// A linear search returning the first match, or null when the manifest has no such name; callers
// assert on that before using the result.
const assetgen::Asset* assetNamed(const std::string& name) {
  for (const assetgen::Asset& a : generatorManifest().assets)
    if (a.name == name) return &a;
  return nullptr;
}

// Follows each place from the template through the picture table to the manifest's asset, and
// checks at each step that the name or kind still agrees. A mismatch in any of the three sources
// therefore shows up with the picture's file name.
TEST(PlacePictures, EachPlaceOfTheTemplateIsDrawnAsItsKind) {
  const content::Table* place = templateModel().find("Place");
  ASSERT_NE(place, nullptr);
  ASSERT_FALSE(place->rows.empty());
  std::set<std::string> kinds;
  for (const content::Row& row : place->rows) {
    const std::string& img = row[static_cast<size_t>(place->col("Img"))].s;
    const std::string& name = row[static_cast<size_t>(place->col("Place"))].s;
    auto it = pictureTable().find(img);
    ASSERT_NE(it, pictureTable().end()) << img << " (" << name << ") is not in pictures.tsv";
    EXPECT_EQ(it->second.name, name) << img;
    EXPECT_TRUE(assetgen::isPlaceKind(it->second.kind)) << img << ": " << it->second.kind;
    const assetgen::Asset* asset = assetNamed(img);
    ASSERT_NE(asset, nullptr) << img;
    EXPECT_EQ(asset->recipe, "scene") << img;
    EXPECT_EQ(assetgen::sceneKindOf(*asset), it->second.kind) << img << " (" << name << ")";
    kinds.insert(it->second.kind);
  }
  // Guards against a table that gives nearly all places the same kind, which the checks in the
  // loop would accept.
  EXPECT_GE(kinds.size(), 5u) << "the places cover many kinds";
}

// The generated pictures themselves: a desert's foreground is sand, a sea's is water.
double warmthOfForeground(const std::string& file) {
  engine::Image image;
  // NaN compares false both ways, so a picture that cannot be loaded fails the sand check and the
  // water check alike.
  if (!image.initWithImageFile(resourcesRoot() + "/backgrounds/" + file)) return NAN;
  double sum = 0;
  int n = 0;
  // Only the bottom tenth is sampled, at every fourth pixel in both directions: with a height of
  // 2048 the rows start at 1843.
  for (int y = image.getHeight() * 9 / 10; y < image.getHeight(); y += 4)
    for (int x = 0; x < image.getWidth(); x += 4) {
      engine::Color4B c = image.getPixel(x, y);
      // Red minus blue is high for sand and low or negative for water: a pixel of (230, 200, 120)
      // adds 110, one of (40, 90, 140) adds -100.
      sum += double(c.r) - double(c.b);
      ++n;
    }
  return sum / n;
}

TEST(PlacePictures, DesertsShowSandAndSeasShowWater) {
  std::vector<double> desert, sea;
  for (const auto& [file, row] : pictureTable()) {
    if (row.kind == "desert") desert.push_back(warmthOfForeground(file));
    if (row.kind == "sea") sea.push_back(warmthOfForeground(file));
  }
  // With no picture of a kind the loops below would check nothing and pass.
  ASSERT_FALSE(desert.empty());
  ASSERT_FALSE(sea.empty());
  // The limits leave a gap: a foreground averaging between 60 and 80 fails as either kind.
  for (double w : desert) EXPECT_GT(w, 80) << "a desert without sand in front";
  for (double w : sea) EXPECT_LT(w, 60) << "a sea without water in front";
}

TEST(BadgePictures, NamesTheGeneratorCanDrawShowTheirCreature) {
  // Related names share one emblem, as PONY does with HORSE and PUPPY with DOG, so the emblem
  // alone cannot tell such badges apart.
  const std::pair<const char*, const char*> cases[] = {
      {"ANT", "ant"},     {"HORSE", "horse"}, {"PONY", "horse"},   {"DOG", "dog"},     {"PUPPY", "dog"},
      {"BIRD", "bird"},   {"HAWK", "raptor"}, {"HEN", "hen"},      {"FISH", "fish"},   {"SNAKE", "snake"},
      {"CAT", "cat"},     {"COW", "cow"},     {"SPIDER", "spider"}, {"ELEPHANT", "elephant"},
      {"VIRUS", ""},      {"EGG", ""},        {"BADGE 12", ""}};
  for (const auto& [name, emblem] : cases) EXPECT_EQ(assetgen::badgeEmblemOf(name), emblem) << name;
  // Every badge of the template is drawn from its name.
  const content::Table* badges = templateModel().find("Badges");
  ASSERT_NE(badges, nullptr);
  for (const content::Row& row : badges->rows) {
    const std::string& image = row[static_cast<size_t>(badges->col("Image"))].s;
    const assetgen::Asset* asset = assetNamed(image);
    ASSERT_NE(asset, nullptr) << image;
    // This ties the manifest entry to the template: a badge renamed in one but not the other fails
    // here.
    EXPECT_EQ(asset->param("name"), row[static_cast<size_t>(badges->col("Name"))].s) << image;
  }
}

// The badge's look at a small size: colour and the white emblem, sampled on a grid.
std::vector<int> thumbnail(const std::string& file) {
  engine::Image image;
  std::vector<int> out;
  if (!image.initWithImageFile(resourcesRoot() + "/badges/" + file)) return out;
  // One sample is taken from the middle of each cell: a width of 280 gives a step of 10 and
  // samples at 5, 15 and so on up to 275. The step comes from the width and serves for the rows
  // too, so the badge is taken to be square.
  const int grid = 28, step = image.getWidth() / grid;
  for (int y = 0; y < grid; ++y)
    for (int x = 0; x < grid; ++x) {
      engine::Color4B c = image.getPixel(x * step + step / 2, y * step + step / 2);
      out.push_back(c.r);
      out.push_back(c.g);
      out.push_back(c.b);
    }
  return out;
}

TEST(BadgePictures, NoTwoBadgesLookAlike) {
  const content::Table* badges = templateModel().find("Badges");
  ASSERT_NE(badges, nullptr);
  std::vector<std::pair<std::string, std::vector<int>>> thumbs;
  for (const content::Row& row : badges->rows) {
    const std::string& image = row[static_cast<size_t>(badges->col("Image"))].s;
    thumbs.push_back({image, thumbnail(image)});
    // A loaded thumbnail has 28 x 28 x 3 = 2352 values, so ruling out empty ones means all have
    // the same length and the comparison below can index two of them together.
    ASSERT_FALSE(thumbs.back().second.empty()) << image;
  }
  // Each pair is compared once, so the work grows with the square of the number of badges; the
  // small thumbnails keep that affordable.
  for (size_t i = 0; i < thumbs.size(); ++i)
    for (size_t j = i + 1; j < thumbs.size(); ++j) {
      const std::vector<int>& a = thumbs[i].second;
      const std::vector<int>& b = thumbs[j].second;
      double diff = 0;
      for (size_t k = 0; k < a.size(); ++k) diff += std::abs(a[k] - b[k]);
      // The mean difference per colour channel, on a scale of 0 to 255. If 5% of the values differ
      // by 100 and the rest match, the mean is 5 and the pair passes; at 3% it is 3 and the pair
      // counts as alike.
      diff /= double(a.size());
      EXPECT_GT(diff, 4.0) << thumbs[i].first << " and " << thumbs[j].first << " look alike";
    }
}

}  // namespace
