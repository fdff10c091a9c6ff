// The resources tree: every name resolves per layout class, the sheets follow the packing rules and the
// frames have the sizes the layouts depend on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "assets/tool/Manifest.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "tests/assets/AssetTestSupport.h"

namespace fs = std::filesystem;
using namespace assettest;

namespace {

// One frame as its sheet lists it: x and y are the corner where it starts in the texture, so it
// covers the columns x to x + w - 1. The one pixel border around it is not part of the rectangle.
struct FrameRect {
  std::string name;
  int x, y, w, h;
};

// What readSheet takes from one property list. w and h are the size the list claims; the packing
// test holds them against the real picture.
struct SheetInfo {
  std::string plist;
  int w = 0, h = 0;
  std::string texture;
  std::vector<FrameRect> frames;
};

// "{{x,y},{w,h}}" or "{w,h}" -> numbers in order.
std::vector<int> numbers(const std::string& s) {
  // Digits and minus signs collect in cur, and any other character closes the number, so
  // "{{2,3},{10,20}}" gives 2, 3, 10, 20. A decimal point closes it too: this reads whole numbers
  // only.
  std::vector<int> out;
  std::string cur;
  for (char c : s) {
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
      cur += c;
    } else if (!cur.empty()) {
      out.push_back(std::stoi(cur));
      cur.clear();
    }
  }
  // Text that ends in a digit has no closing brace to flush the last number.
  if (!cur.empty()) out.push_back(std::stoi(cur));
  return out;
}

// Reads a sheet with the engine's property-list reader.
SheetInfo readSheet(const std::string& fullPath) {
  SheetInfo info;
  info.plist = fullPath;
  engine::ValueMap root = engine::FileUtils::getInstance()->getValueMapFromFile(fullPath);
  const engine::ValueMap& meta = root.at("metadata").asValueMap();
  EXPECT_EQ(meta.at("format").asInt(), 2) << fullPath;
  std::vector<int> size = numbers(meta.at("size").asString());
  // at() throws when the size held fewer than two numbers, which fails the test instead of reading
  // past the vector.
  info.w = size.at(0);
  info.h = size.at(1);
  info.texture = meta.at("textureFileName").asString();
  for (const auto& [name, value] : root.at("frames").asValueMap()) {
    const engine::ValueMap& f = value.asValueMap();
    // The order in r is x, y, w, h. The checks below want each frame unrotated, with no offset and
    // a source size equal to its rectangle, so w and h are the full picture size.
    std::vector<int> r = numbers(f.at("frame").asString());
    EXPECT_EQ(f.at("rotated").asBool(), false) << name;
    EXPECT_EQ(numbers(f.at("offset").asString()), (std::vector<int>{0, 0})) << name;
    EXPECT_EQ(numbers(f.at("sourceSize").asString()), (std::vector<int>{r[2], r[3]})) << name << " is trimmed";
    EXPECT_EQ(numbers(f.at("sourceColorRect").asString()), (std::vector<int>{0, 0, r[2], r[3]})) << name;
    info.frames.push_back({name, r[0], r[1], r[2], r[3]});
  }
  return info;
}

// Runs each test once per layout class against that class's sheets. The sprite frame cache is one
// shared instance, so it is emptied both before the sheets load and after the test.
class ClassResources : public ::testing::TestWithParam<LayoutClass> {
 protected:
  void SetUp() override {
    // This has to come before the sheets load: they are asked for by bare name, and the names are
    // the same in every class, so only the search paths decide whose sheet is read.
    useSearchPathsOf(GetParam());
    // Classes share their frame names, so a frame left from another class could answer for one
    // that this class lacks.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    for (int i = 0; i < GetParam().sheets; ++i) {
      // A fatal failure in SetUp makes gtest skip the test body, so no test runs on half the
      // sheets.
      ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Spritesheet-" + std::to_string(i) + ".plist"))
          << "sheet " << i;
    }
  }
  void TearDown() override { engine::SpriteFrameCache::getInstance()->removeSpriteFrames(); }

  // An unknown name gives a default Size instead of a null access. Tests that compare one frame
  // with another therefore assert a positive width first.
  static engine::Size frameSize(const std::string& name) {
    engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    return f ? f->getOriginalSize() : engine::Size{};
  }
  static void expectSize(const std::string& name, int w, int h) {
    engine::Size s = frameSize(name);
    EXPECT_EQ(int(s.width), w) << name;
    EXPECT_EQ(int(s.height), h) << name;
  }
  std::string classFolder() const { return resourcesRoot() + "/" + GetParam().folder; }
};

TEST_P(ClassResources, EveryFrameNameResolvesThroughTheSpriteFrameCache) {
  // EXPECT lets the loop go on, so one run reports all the missing names.
  for (const std::string& name : expectedNames().frames)
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name), nullptr) << name;
}

TEST_P(ClassResources, EveryFileResolvesThroughTheSearchPaths) {
  auto* files = engine::FileUtils::getInstance();
  for (const std::string& name : expectedNames().files) {
    std::string full = files->fullPathForFilename(name);
    ASSERT_FALSE(full.empty()) << name;
    EXPECT_TRUE(fs::is_regular_file(full)) << name;
    // The switch pictures are the only per-class standalone files: each class resolves its own.
    if (name.rfind("extensions/", 0) == 0) {
      EXPECT_EQ(full, classFolder() + "/" + name);
    }
  }
}

TEST_P(ClassResources, SheetsFollowThePackingRules) {
  // SetUp loads just the sheets numbered below the class's count. Counting the files on disk also
  // catches a leftover sheet with a higher number.
  int plists = 0;
  for (const auto& entry : fs::directory_iterator(classFolder()))
    if (entry.path().extension() == ".plist") ++plists;
  EXPECT_EQ(plists, GetParam().sheets);

  // Declared outside the sheet loop, because the cache finds a frame by name alone: a name must be
  // unique across all sheets of the class, not just within one.
  std::set<std::string> names;
  for (int i = 0; i < GetParam().sheets; ++i) {
    SheetInfo sheet = readSheet(classFolder() + "/Spritesheet-" + std::to_string(i) + ".plist");
    EXPECT_EQ(sheet.texture, "Spritesheet-" + std::to_string(i) + ".png");
    // The size comes from the picture file itself. Frame rectangles are pixel positions, so a list
    // that disagrees with its texture would cut out the wrong areas.
    PictureSize tex = pictureSize(classFolder() + "/" + sheet.texture);
    EXPECT_EQ(tex.w, sheet.w);
    EXPECT_EQ(tex.h, sheet.h);
    for (int side : {sheet.w, sheet.h}) {
      EXPECT_TRUE(side > 0 && side <= 4096) << side << " in sheet " << i;
    }
    EXPECT_FALSE(sheet.frames.empty()) << "sheet " << i;
    // Trimmed: the texture ends with the frames' extruded borders, it holds no empty band on the right or below.
    int right = 0, bottom = 0;
    // The + 1 is the extruded border. A frame at x = 1 with w = 100 fills columns 1 to 100, its
    // border is column 101, and the texture must be at least 102 wide.
    for (const FrameRect& f : sheet.frames) right = std::max(right, f.x + f.w + 1), bottom = std::max(bottom, f.y + f.h + 1);
    EXPECT_EQ(sheet.w, right) << "sheet " << i;
    EXPECT_EQ(sheet.h, bottom) << "sheet " << i;
    for (size_t a = 0; a < sheet.frames.size(); ++a) {
      const FrameRect& f = sheet.frames[a];
      // insert gives false in second when the name is already there, from this sheet or an earlier
      // one.
      EXPECT_TRUE(names.insert(f.name).second) << f.name << " repeats in " << GetParam().folder;
      EXPECT_TRUE(f.x >= 0 && f.y >= 0 && f.x + f.w <= sheet.w && f.y + f.h <= sheet.h) << f.name;
      // Starting at a + 1 visits each pair once and never compares a frame with itself.
      for (size_t b = a + 1; b < sheet.frames.size(); ++b) {
        const FrameRect& g = sheet.frames[b];
        // Two rectangles are apart when one ends at or before the start of the other on either
        // axis. Touching is allowed: a frame at x = 0 with w = 10 is apart from one at x = 10.
        bool apart = f.x + f.w <= g.x || g.x + g.w <= f.x || f.y + f.h <= g.y || g.y + g.h <= f.y;
        EXPECT_TRUE(apart) << f.name << " overlaps " << g.name;
      }
    }
  }
}

TEST_P(ClassResources, FramesHaveTheirManifestSizes) {
  assetgen::Manifest m = assetgen::loadManifest(sourcePath("assets/manifest.txt"));
  int frames = 0;
  for (const assetgen::Asset& a : m.assets) {
    if (a.kind != assetgen::Kind::Frame) continue;
    ++frames;
    expectSize(a.name, a.size[GetParam().index].w, a.size[GetParam().index].h);
  }
  // Ties the manifest to the expected names. The loop above sees only what the manifest lists, so
  // a frame dropped from it would otherwise go unnoticed.
  EXPECT_EQ(frames, static_cast<int>(expectedNames().frames.size()));
}

// Sizes the layouts are computed from, per class: HD, SD, mid, SSD.
struct FixedSize {
  const char* name;
  // First index is the layout class, in the order of LayoutClass::index; the second is 0 for the
  // width and 1 for the height.
  int sizes[4][2];
};

const FixedSize kFixedSizes[] = {
    {"Back.png", {{120, 120}, {94, 94}, {50, 50}, {88, 88}}},
    {"Emptybutton.png", {{110, 110}, {86, 86}, {46, 46}, {80, 80}}},
    {"Shuffle.png", {{150, 150}, {117, 117}, {63, 63}, {110, 110}}},
    {"Bomb.png", {{150, 150}, {117, 117}, {63, 63}, {110, 110}}},
    {"Rocket.png", {{150, 150}, {117, 117}, {63, 63}, {110, 110}}},
    {"Idea.png", {{150, 150}, {117, 117}, {63, 63}, {110, 110}}},
    {"Arrow.png", {{150, 150}, {117, 117}, {63, 63}, {110, 110}}},
    {"GameBoardBlack.png", {{700, 700}, {584, 584}, {364, 364}, {680, 680}}},
    {"GameBoardWhite.png", {{700, 700}, {584, 584}, {364, 364}, {680, 680}}},
    {"LetterSequenceHolder.png", {{496, 165}, {387, 129}, {207, 69}, {360, 120}}},
    {"ArrowBottomBlockerPopup.png", {{1690, 848}, {1320, 800}, {704, 494}, {1238, 944}}},
    {"BoardTile3.png", {{210, 210}, {175, 175}, {109, 109}, {204, 204}}},
    {"BoardTile4.png", {{196, 196}, {164, 164}, {102, 102}, {190, 190}}},
    {"BoardTile5.png", {{182, 182}, {152, 152}, {95, 95}, {177, 177}}},
    {"BoardTile6.png", {{175, 175}, {146, 146}, {91, 91}, {170, 170}}},
    {"BoardTile7.png", {{161, 161}, {134, 134}, {84, 84}, {156, 156}}},
    {"BoardTile8.png", {{147, 147}, {123, 123}, {76, 76}, {143, 143}}},
    {"Hand.png", {{189, 221}, {158, 184}, {98, 114}, {184, 214}}},
    {"AppLogo.png", {{1400, 540}, {390, 150}, {442, 170}, {520, 200}}},
    {"KnowledgeIndicatorBase.png", {{700, 700}, {660, 660}, {300, 300}, {800, 800}}},
    {"AppLogo_Small.png", {{720, 300}, {336, 140}, {302, 126}, {456, 190}}},
    {"SublevelIndvItem.png", {{216, 216}, {168, 168}, {91, 91}, {158, 158}}},
    {"BadgeItem.png", {{240, 240}, {187, 187}, {101, 101}, {175, 175}}},
    {"LevelTile1.png", {{1210, 346}, {944, 270}, {508, 145}, {883, 253}}},
    {"LevelTile4.png", {{1210, 1102}, {944, 860}, {508, 463}, {883, 804}}},
    {"LevelMainTile.png", {{1380, 420}, {1076, 328}, {580, 176}, {1007, 307}}},
    {"Promo1.jpg", {{1380, 420}, {1076, 328}, {580, 176}, {1007, 307}}},
};

// The table does not come from the manifest, so a size changed there fails here even when the
// frames still match their manifest entries.
TEST_P(ClassResources, LayoutFramesHaveTheirFixedSizes) {
  const int c = GetParam().index;
  for (const FixedSize& f : kFixedSizes) expectSize(f.name, f.sizes[c][0], f.sizes[c][1]);
}

TEST_P(ClassResources, TheSmallLogoIsSmallerThanTheLogo) {
  const engine::Size logo = frameSize("AppLogo.png"), small = frameSize("AppLogo_Small.png");
  // Without this, a missing small logo with an empty size would count as smaller than the logo.
  ASSERT_GT(small.width, 0);
  EXPECT_LT(small.width, logo.width);
  EXPECT_LT(small.height, logo.height);
}

TEST_P(ClassResources, BoardCellsOfOneVariantShareTheirSquareSize) {
  // The key is the suffix of the frame names, so "8_6" stands for gridsizeblack8_6.png and its two
  // relatives. The four sides follow the class index.
  static const std::map<std::string, std::array<int, 4>> cells = {
      {"3_2", {246, 192, 102, 180}}, {"3", {228, 192, 102, 180}},  {"5", {142, 140, 78, 168}},
      {"7", {102, 98, 56, 110}},     {"8", {134, 104, 54, 98}},    {"8_6", {124, 104, 54, 98}},
      {"8_7", {106, 98, 54, 98}},    {"8_8", {90, 84, 50, 98}},    {"10", {108, 84, 44, 78}},
      {"10_7", {106, 84, 44, 78}},   {"10_8", {92, 84, 44, 78}},   {"10_9", {80, 76, 44, 78}},
      {"10_10", {72, 68, 40, 78}},   {"12", {90, 70, 36, 66}},     {"12_9", {80, 70, 36, 66}},
      {"12_10", {72, 68, 36, 66}},   {"12_11", {64, 62, 36, 66}},  {"12_12", {60, 56, 32, 66}}};
  const int c = GetParam().index;
  for (const auto& [v, sides] : cells) {
    int side = sides[static_cast<size_t>(c)];
    // The cap is rounded to a whole pixel before comparing. In class 0 the 246 pixel cell of
    // variant 3_2 thus needs a designW of about 1535 or more.
    EXPECT_LE(side, std::lround(0.16 * GetParam().designW)) << v;  // the aesthetic cap
    for (const char* family : {"gridsizeblack", "gridsizewhite", "blankgridsize"}) expectSize(family + v + ".png", side, side);
  }
}

TEST_P(ClassResources, LetterCircleTilesAndMasksFitTheDisc) {
  // R is the full width of the disc, not its radius, which is why it is halved below.
  const float R = frameSize("GameBoardBlack.png").width;
  ASSERT_GT(R, 0);
  for (int n = 3; n <= 8; ++n) {
    const float side = frameSize("BoardTile" + std::to_string(n) + ".png").width;
    // Tile centres sit 0.6 of a side in from the rim. Neighbours among n evenly spaced centres are
    // 2 * ring * sin(pi / n) apart: in class 0 with n = 8, ring is 350 - 88.2 = 261.8 and the
    // distance about 200, more than the side of 147.
    const float ring = R / 2 - 0.6f * side;
    // Neighbouring tiles on the ring never overlap.
    EXPECT_GE(2 * ring * std::sin(float(M_PI) / n), side) << n << " tiles";
    // The tolerance leaves room for rounding to a whole pixel either way: a side of 210 gives
    // 157.5, so 157 and 158 both pass.
    EXPECT_NEAR(frameSize("BoardTileMask" + std::to_string(n) + ".png").width, 0.75f * side, 0.51f) << n;
  }
  const float tile3 = frameSize("BoardTile3.png").width;
  EXPECT_NEAR(frameSize("Hand.png").width, 0.9f * tile3, 1.0f);
  EXPECT_NEAR(frameSize("Hand.png").height, 1.05f * tile3, 1.0f);
  // The strip holder is 1.5 size references high and the disc keeps clear of the button columns.
  EXPECT_NEAR(frameSize("LetterSequenceHolder.png").height, 1.5f * frameSize("Emptybutton.png").height, 1.0f);
  // The right side is the room left beside a centred disc. In class 0 the button needs 1.3 * 150 =
  // 195, so with a disc of 700 designW must exceed 1090.
  EXPECT_LT(1.3f * frameSize("Shuffle.png").width, GetParam().designW / 2.0f - R / 2);
}

TEST_P(ClassResources, PopupFramesFitTheVisibleArea) {
  for (const char* name : {"Popupbackground.png", "DictionaryPopup.png", "BonusWordsPopup.png", "MessagePopup.png",
                           "Popupsmallbackground.png", "ToastPopup.png", "PlaceDesc.png", "ImageHolder.png"}) {
    engine::Size s = frameSize(name);
    // Limits follow the design size of the class, so a popup that fits one class can still fail in
    // another.
    EXPECT_LE(s.width, 0.9f * GetParam().designW) << name;
    EXPECT_LE(s.height, 0.8f * GetParam().designH) << name;
  }
}

// The class name becomes the test name's suffix, for which gtest accepts only letters, digits and
// underscores, and no duplicates.
INSTANTIATE_TEST_SUITE_P(Classes, ClassResources, ::testing::ValuesIn(layoutClasses()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SharedFolders, HoldNoSheetAndShadowNoClassFile) {
  const std::string root = resourcesRoot();
  for (const char* shared : {"common", "backgrounds", "badges"}) {
    // rfind with position 0 returns 0 only if the name starts with the prefix, so this rejects
    // sheets at any depth of the shared folders.
    for (const auto& e : fs::recursive_directory_iterator(root + "/" + shared))
      EXPECT_NE(e.path().filename().string().rfind("Spritesheet-", 0), 0u) << e.path();
  }
  for (const LayoutClass& c : layoutClasses()) {
    const fs::path folder = root + "/" + c.folder;
    for (const auto& e : fs::recursive_directory_iterator(folder)) {
      // Folders may exist on both sides under the same name; only files can hide one another.
      if (!e.is_regular_file()) continue;
      // The path below the class folder is what a lookup asks for, so equal file names in
      // different subfolders do not clash.
      const fs::path rel = fs::relative(e.path(), folder);
      for (const char* shared : {"common", "backgrounds", "badges"})
        EXPECT_FALSE(fs::exists(fs::path(root) / shared / rel)) << rel << " is shadowed by " << shared;
    }
  }
}

TEST(StandalonePictures, HaveTheirFixedSizes) {
  const std::string root = resourcesRoot();
  for (int i = 1; i <= 316; ++i) {
    PictureSize s = pictureSize(root + "/backgrounds/BG" + std::to_string(i) + ".jpg");
    EXPECT_TRUE(s.w == 576 && s.h == 1024) << "BG" << i;
  }
  for (int i = 1; i <= 151; ++i) {
    PictureSize s = pictureSize(root + "/badges/bg_" + std::to_string(i) + ".png");
    EXPECT_TRUE(s.w == 224 && s.h == 224) << "bg_" << i;
  }
  // Level-map pictures keep the aspect of the level tile they fill.
  const double tileAspect = 1380.0 / 420.0;
  for (int i = 1; i <= 8; ++i) {
    PictureSize s = pictureSize(root + "/backgrounds/Tile" + std::to_string(i) + ".jpg");
    // Keeps a zero height out of the division below.
    ASSERT_GT(s.h, 0) << "Tile" << i;
    // Two percent of 3.286 is about 0.066, so a picture 420 high may be from 1353 to 1407 wide.
    EXPECT_NEAR(double(s.w) / s.h, tileAspect, 0.02 * tileAspect) << "Tile" << i;
  }
  // The standalone file differs from the sheet frame of the same name, which is 1380 by 420 in
  // class 0, so each has its own check.
  PictureSize promo = pictureSize(root + "/common/Promo1.jpg");
  EXPECT_TRUE(promo.w == 900 && promo.h == 420);
  PictureSize hearts = pictureSize(root + "/common/Hearts25.png");
  EXPECT_TRUE(hearts.w == 1000 && hearts.h == 300);
  for (int i = 1; i <= 9; ++i) {
    PictureSize f = pictureSize(root + "/common/particles/Feather" + std::to_string(i) + ".png");
    EXPECT_TRUE(f.w == 64 && f.h == 64) << "Feather" << i;
  }
}

}  // namespace
