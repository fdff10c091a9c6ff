// Label metrics: line height, wrapping, fixed areas, effects, and the same numbers in both backends.
#include <gtest/gtest.h>

#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Log.h"
#include "engine/render/FontCache.h"
#include "engine/scene/Label.h"
#include "engine/testing/Driver.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using rendertest::kFont;

namespace {

// The driver is a member, so the engine is up before a test body starts and each test gets a new
// one.
class LabelTest : public ::testing::Test {
protected:
    engine::testing::Driver driver;
    // Takes the height from the font itself, so the expectations hold without metrics written into
    // the tests.
    float lineHeight(float size) { return float(FontCache::getInstance().getFont(kFont, size)->height()); }
};

TEST_F(LabelTest, OneLineIsExactlyOneLineHighAndValidAtOnce) {
    Label* label = Label::createWithTTF("Test", kFont, 40);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize().height, label->getLineHeight());
    EXPECT_EQ(label->getLineHeight(), lineHeight(40));
    EXPECT_GT(label->getContentSize().width, 0);
    EXPECT_EQ(label->getStringNumLines(), 1);
    float before = label->getContentSize().width;
    // The size is read straight after the change with no frame stepped, so the label must bring
    // its layout up to date by itself.
    label->setString("Test Test");
    EXPECT_GT(label->getContentSize().width, before);
}

TEST_F(LabelTest, WrapsByWordsThenCharactersWithinTheWidth) {
    Label* probe = Label::createWithTTF("brown", kFont, 40);
    // The case widths are multiples of this measured word, which keeps them independent of the
    // font's exact numbers.
    float word = probe->getContentSize().width;
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // Width 0 means no limit, so only newlines break. At 2.5 words two words and a space fit but a
    // third does not. With no space to break at, 1.2 words hold five letters and the sixth starts
    // a new line. An empty line between two newlines keeps its place.
    const Case cases[] = {
        {"brown brown brown", word * 2.5f, {"brown brown", "brown"}},
        {"brown\nbrown", 0, {"brown", "brown"}},
        {"brown  ", word + 1, {"brown  "}},  // trailing spaces do not count
        {"brownbrownbrown", word * 1.2f, {"brown", "brown", "brown"}},
        {"a\n\nb", 0, {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        Label* label = Label::createWithTTF(c.text, kFont, 40, Size(c.width, 0));
        ASSERT_NE(label, nullptr);
        std::vector<std::string> lines;
        // The line's text keeps trailing spaces but its width leaves them out, which is why the
        // limit check also holds for the case that ends in two spaces.
        for (const auto& line : label->getLayout().lines) {
            lines.push_back(line.text());
            if (c.width > 0) {
                EXPECT_LE(line.width, c.width) << c.text;
            }
        }
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(label->getContentSize().height, float(c.lines.size()) * label->getLineHeight()) << c.text;
        // A label with a set width reports that width, not the width of its longest line.
        if (c.width > 0) {
            EXPECT_EQ(label->getContentSize().width, c.width) << c.text;
        }
    }
}

TEST_F(LabelTest, FixedAreaKeepsItsSizeAndAlignsLines) {
    Label* label = Label::createWithTTF("ab", kFont, 30, Size(300, 200), TextHAlignment::RIGHT, TextVAlignment::BOTTOM);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size(300, 200));
    const TextLine& line = label->getLayout().lines[0];
    // The line's right edge meets the area's right edge. Below, top is measured downwards, so top
    // plus the line height reaches the bottom at 200.
    EXPECT_FLOAT_EQ(line.x + line.width, 300);
    EXPECT_FLOAT_EQ(line.top + label->getLineHeight(), 200);
    label->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    // Fetched again because the earlier reference belongs to the layout from before the alignment
    // changed.
    const TextLine& centred = label->getLayout().lines[0];
    EXPECT_FLOAT_EQ(centred.x * 2 + centred.width, 300);
    EXPECT_FLOAT_EQ(centred.top * 2 + label->getLineHeight(), 200);
}

TEST_F(LabelTest, OutlineAndBoldWidenTheText) {
    Label* plain = Label::createWithTTF("Wide words", kFont, 40);
    Label* outlined = Label::createWithTTF("Wide words", kFont, 40);
    Label* bold = Label::createWithTTF("Wide words", kFont, 40);
    outlined->enableOutline(Color4B::BLACK, 3);
    bold->enableBold();
    // An outline of 3 adds 3 on each side, so both the width and the line height grow by 6.
    EXPECT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 6);
    EXPECT_EQ(outlined->getLineHeight(), plain->getLineHeight() + 6);
    EXPECT_GT(bold->getContentSize().width, plain->getContentSize().width);
    outlined->enableOutline(Color4B::WHITE, 3);  // colour only: same size
    EXPECT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 6);
    outlined->disableEffect();
    EXPECT_EQ(outlined->getContentSize(), plain->getContentSize());
}

TEST_F(LabelTest, PixelSizeIsTheRoundedFontSize) {
    EXPECT_EQ(FontCache::pixelSizeFor(19.6f), 20);
    // 0.2 would round to 0, so the result is held to at least 1.
    EXPECT_EQ(FontCache::pixelSizeFor(0.2f), 1);
    Label* a = Label::createWithTTF("x", kFont, 19.6f);
    Label* b = Label::createWithTTF("x", kFont, 20);
    EXPECT_EQ(a->getContentSize(), b->getContentSize());
}

TEST_F(LabelTest, MissingOrBadFontLogsAndFails) {
    rendertest::ScratchDir dir;
    // This file exists but holds no font, while the other one in the loop does not exist at all.
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("no font here", dir / "bad.ttf"));
    for (std::string file : {std::string("fonts/none.ttf"), dir / "bad.ttf"}) {
        // A new capture for each file, so the count of one entry covers that file alone.
        Log::Capture capture;
        EXPECT_EQ(Label::createWithTTF("x", file, 20), nullptr) << file;
        EXPECT_EQ(capture.entries().size(), 1u) << file;
        // Looks for the name after the last slash, so the log line may give the file with or
        // without its directory.
        EXPECT_EQ(capture.count(file.substr(file.rfind('/') + 1)), 1u) << file;
    }
}

// Sizes of a fixed set of labels, measured by whichever backend is running.
std::vector<Size> measureLabels() {
    // Both runs fill this in the same order, so equal indices mean the same label: 4 texts, 2
    // widths and 2 styles give 16 sizes.
    std::vector<Size> sizes;
    const char* texts[] = {"Test", "The quick brown fox jumps over the lazy dog", "Line one\nLine two", "Ünïcödé"};
    for (const char* text : texts)
        for (float width : {0.f, 240.f}) {
            Label* label = Label::createWithTTF(text, kFont, 36, Size(width, 0));
            label->enableOutline(Color4B::BLACK, 2);
            sizes.push_back(label->getContentSize());
            // The fractional size brings the rounding to whole pixels into the comparison.
            Label* bold = Label::createWithTTF(text, kFont, 28.4f, Size(width, 0));
            bold->enableBold();
            sizes.push_back(bold->getContentSize());
        }
    return sizes;
}

TEST(LabelBackends, SameNumbersHeadlessAndOffscreen) {
    std::vector<Size> headless;
    {
        // The inner block ends this driver before the other backend starts, so the two engines are
        // not up together.
        engine::testing::Driver driver;
        headless = measureLabels();
    }
    std::vector<Size> offscreen;
    rendertest::ScratchDir dir;
    rendertest::LambdaApp app;
    // Measures during launch, while the offscreen backend is running, so a single frame is enough.
    app.body = [&] { offscreen = measureLabels(); };
    RunOptions options;
    options.offscreen = true;
    options.frames = 1;
    options.frameSize = Size(200, 200);
    options.writablePath = dir.path;
    engine::sdl::SdlBackend backend;
    ASSERT_EQ(backend.run(app, options), 0);
    // Must come before the loop: if the body had not run, offscreen would be empty and indexing it
    // would go out of range.
    ASSERT_EQ(offscreen.size(), headless.size());
    for (std::size_t i = 0; i < headless.size(); ++i) EXPECT_EQ(offscreen[i], headless[i]) << i;
}

}  // namespace
