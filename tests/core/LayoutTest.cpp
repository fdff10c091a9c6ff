// The layout class chosen from the frame's aspect at launch, with its design size, search paths and sheets.
#include <gtest/gtest.h>

#include "core/GameApplication.h"
#include "core/GlobalSettingManager.h"
#include "engine/base/Director.h"
#include "engine/base/GLView.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "tests/core/GameTestSupport.h"
#include "tests/support/ParamNames.h"

namespace {

// Launches the game headlessly at several frame sizes and checks which layout class the
// width-to-height ratio selects. Each LayoutCase pairs a frame with the class, design size and
// resource folder it must produce; the parameterised test launches with that frame, then reads the
// results back from the settings, director, file and sprite frame singletons. A separate test
// covers the two-decimal rounding on its own, without a launch.
enum class LayoutClass { HD, SD, Mid, SSD };

// The flags are summed as 0 or 1, so a sum of 1 proves they exclude each other. The check doesn't
// stop the test: with several set the first in HD, SD, Mid order is returned, and with none set
// SSD is.
LayoutClass chosenClass() {
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    int set = settings->IsHDRes() + settings->IsSDRes() + settings->IsMidRes() + settings->IsSSDRes();
    EXPECT_EQ(set, 1) << "exactly one layout flag";
    if (settings->IsHDRes()) return LayoutClass::HD;
    if (settings->IsSDRes()) return LayoutClass::SD;
    if (settings->IsMidRes()) return LayoutClass::Mid;
    return LayoutClass::SSD;
}

struct LayoutCase {
    float width, height;
    LayoutClass expected;
    float designWidth, designHeight;
    const char* folder;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in LayoutCase's namespace.
void PrintTo(const LayoutCase& c, std::ostream* out) { *out << c.width << "x" << c.height; }

class LayoutTest : public gametest::GameTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(LayoutTest, AspectChoosesClassDesignSizeAndSearchPaths) {
    const LayoutCase& c = GetParam();
    ASSERT_TRUE(launch(engine::Size(c.width, c.height)));
    EXPECT_EQ(chosenClass(), c.expected);
    engine::Size design = engine::Director::getInstance()->getOpenGLView()->getDesignResolutionSize();
    EXPECT_EQ(design.width, c.designWidth);
    EXPECT_EQ(design.height, c.designHeight);
    std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
    // Vector equality also fixes the order and the count: the class folder comes last, after the
    // three shared ones.
    EXPECT_EQ(paths, (std::vector<std::string>{"common", "backgrounds", "badges", c.folder}));
    // The desktop program checks the sheets of the class this names before the game starts.
    EXPECT_STREQ(LayoutClassForFrame(engine::Size(c.width, c.height)).folder, c.folder);
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("AppLogo.png"), nullptr);
    EXPECT_TRUE(GlobalSettingManager::getInstance()->IsAndroid());
}

// Pairs sit close to a bound: 596/1000 = 0.596 rounds up to 0.60 and gives SD, while 594.9/1000 =
// 0.5949 rounds down to 0.59 and gives Mid.
INSTANTIATE_TEST_SUITE_P(
    Aspects, LayoutTest,
    ::testing::Values(LayoutCase{1536, 2048, LayoutClass::HD, 1536, 2048, "hd"},    // 0.75
                      LayoutCase{690, 1000, LayoutClass::HD, 1536, 2048, "hd"},     // exactly 0.69
                      LayoutCase{1200, 1920, LayoutClass::SD, 1200, 1920, "sd"},    // 0.625
                      LayoutCase{596, 1000, LayoutClass::SD, 1200, 1920, "sd"},     // rounds to 0.60
                      LayoutCase{594.9f, 1000, LayoutClass::Mid, 640, 1136, "msd"}, // rounds to 0.59
                      LayoutCase{1080, 1920, LayoutClass::Mid, 640, 1136, "msd"},   // 0.5625
                      LayoutCase{560, 1000, LayoutClass::Mid, 640, 1136, "msd"},    // exactly 0.56
                      LayoutCase{1080, 2340, LayoutClass::SSD, 1125, 2436, "ssd"},  // 0.4615
                      LayoutCase{1080, 2400, LayoutClass::SSD, 1125, 2436, "ssd"}), // 0.45, below the SSD bound
    paramnames::Printed());

TEST(CalculateRoundValue, RoundsToTwoDecimals) {
    EXPECT_FLOAT_EQ(CalculateRoundValue(0.596f), 0.60f);
    EXPECT_FLOAT_EQ(CalculateRoundValue(0.5949f), 0.59f);
    // 0.625 is exact in binary, so this is a true tie and pins rounding half up; half-to-even
    // would give 0.62.
    EXPECT_FLOAT_EQ(CalculateRoundValue(0.625f), 0.63f);
    EXPECT_FLOAT_EQ(CalculateRoundValue(0.0f), 0.0f);
}

}  // namespace
