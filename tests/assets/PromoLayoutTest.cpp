// The promotion picture's title tiles and play button never cover each other and stay inside the picture, at the
// file's size and at the level-map tile's size in every class.
#include <gtest/gtest.h>

#include <algorithm>

#include "assets/tool/Recipes.h"

namespace {

struct Canvas {
  int w, h;
};

void PrintTo(const Canvas& c, std::ostream* out) { *out << c.w << "x" << c.h; }

class PromoLayout : public ::testing::TestWithParam<Canvas> {};

TEST_P(PromoLayout, TheButtonCoversNoTileAndAllStayInside) {
  const Canvas c = GetParam();
  const assetgen::PromoLayout layout = assetgen::promoLayout(c.w, c.h, 5);
  ASSERT_EQ(layout.tiles.size(), 5u);
  EXPECT_LE(layout.buttonX + layout.buttonR, c.w);
  for (size_t i = 0; i < layout.tiles.size(); ++i) {
    const assetgen::Box& t = layout.tiles[i];
    SCOPED_TRACE(i);
    EXPECT_GE(t.x, 0);
    EXPECT_GE(t.y, 0);
    EXPECT_LE(t.y + t.h, c.h);
    // Nearest point of the tile to the button's centre lies outside the button (with its outline).
    const double nx = std::clamp(layout.buttonX, t.x, t.x + t.w), ny = std::clamp(layout.buttonY, t.y, t.y + t.h);
    const double dx = nx - layout.buttonX, dy = ny - layout.buttonY;
    EXPECT_GT(dx * dx + dy * dy, (layout.buttonR * 1.1) * (layout.buttonR * 1.1));
    if (i > 0) {
      EXPECT_GT(t.x, layout.tiles[i - 1].x + layout.tiles[i - 1].w);
    }
  }
}

// The file in common/, and the frame in hd, sd, msd and ssd.
INSTANTIATE_TEST_SUITE_P(Sizes, PromoLayout,
                         ::testing::Values(Canvas{900, 420}, Canvas{1380, 420}, Canvas{1076, 328}, Canvas{580, 176},
                                           Canvas{1007, 307}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
