// The database template and the resources tree come from two tools that agree only on picture names:
// every name the template stores must load in every layout class, the way the game loads it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>

#include "content/Store.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "tests/assets/AssetTestSupport.h"

namespace fs = std::filesystem;
using namespace assettest;

namespace {

struct PictureColumn {
  const char* table;
  const char* column;
  bool mayBeEmpty;           // icons are optional: "" means none
  std::int64_t framesAbove;  // rows keyed above this draw the name from the sheets (promotion tiles), 0: none
};

// Level ids above the last level (65) are promotion tiles; the map draws their picture from the sheets.
const PictureColumn kPictureColumns[] = {
    {"Level", "Image", false, 65},  {"Level", "Icon", true, 0},      {"Sublevel", "BkgImage", false, 0},
    {"Sublevel", "Icon", true, 0},  {"Childlevel", "Icon", true, 0}, {"Place", "Img", false, 0},
    {"Badges", "Image", false, 0},
};

bool looksLikePicture(const std::string& s) {
  for (const char* ext : {".png", ".jpg", ".jpeg"}) {
    const std::string e = ext;
    if (s.size() > e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0) return true;
  }
  return false;
}

class TemplatePictures : public ::testing::TestWithParam<LayoutClass> {
 protected:
  void SetUp() override {
    useSearchPathsOf(GetParam());
    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->removeSpriteFrames();
    for (int i = 0; i < GetParam().sheets; ++i)
      ASSERT_TRUE(frames->addSpriteFramesWithFile("Spritesheet-" + std::to_string(i) + ".plist")) << "sheet " << i;
  }
  void TearDown() override { engine::SpriteFrameCache::getInstance()->removeSpriteFrames(); }
};

TEST_P(TemplatePictures, EveryStoredPictureNameLoads) {
  const content::Model& model = templateModel();
  auto* files = engine::FileUtils::getInstance();
  std::set<std::string> covered;
  for (const PictureColumn& pc : kPictureColumns) {
    const content::Table* table = model.find(pc.table);
    ASSERT_NE(table, nullptr) << pc.table;
    const int c = table->col(pc.column);
    ASSERT_GE(c, 0) << pc.table << "." << pc.column;
    covered.insert(std::string(pc.table) + "." + pc.column);
    EXPECT_FALSE(table->rows.empty()) << pc.table;
    for (const content::Row& row : table->rows) {
      const std::string& name = row[static_cast<size_t>(c)].s;
      const std::string where = std::string(pc.table) + "." + pc.column + " of " + std::to_string(row[0].i);
      if (name.empty()) {
        EXPECT_TRUE(pc.mayBeEmpty) << where << " is empty";
      } else if (pc.framesAbove > 0 && row[0].i > pc.framesAbove) {
        EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name), nullptr) << where << ": " << name;
      } else {
        const std::string full = files->fullPathForFilename(name);
        EXPECT_TRUE(!full.empty() && fs::is_regular_file(full)) << where << ": " << name;
      }
    }
  }
  // A picture name in any other column would escape the check above.
  for (const auto& [tableName, table] : model.tables) {
    for (size_t c = 0; c < table.columns.size(); ++c) {
      if (covered.count(tableName + "." + table.columns[c])) continue;
      for (const content::Row& row : table.rows) {
        const content::Value& v = row[c];
        EXPECT_FALSE(v.kind == content::Value::Kind::Text && looksLikePicture(v.s))
            << tableName << "." << table.columns[c] << " holds the unchecked picture " << v.s;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Classes, TemplatePictures, ::testing::ValuesIn(layoutClasses()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
