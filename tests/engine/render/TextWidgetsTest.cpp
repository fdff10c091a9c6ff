// ui::Text areas and fallback, RichText runs, wrapping and link taps.
#include <gtest/gtest.h>

#include "engine/base/Application.h"
#include "engine/base/Director.h"
#include "engine/base/Log.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Driver.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;
using rendertest::kFont;

namespace {

TEST(UiText, AreaWidthOnlyAndNaturalSizes) {
    engine::testing::Driver driver;
    ui::Text* text = ui::Text::create("Some words that wrap somewhere", kFont, 30);
    ASSERT_NE(text, nullptr);
    Size natural = text->getContentSize();
    EXPECT_EQ(natural, text->getVirtualRenderer()->getContentSize());
    // A height of 0 fixes only the width: the words wrap at 200 and the height follows from the
    // number of lines, so it has to exceed that of the unwrapped text.
    text->setTextAreaSize(Size(200, 0));
    EXPECT_EQ(text->getContentSize().width, 200);
    EXPECT_GT(text->getContentSize().height, natural.height);
    text->setTextAreaSize(Size(200, 40));
    EXPECT_EQ(text->getContentSize(), Size(200, 40));  // the area, even though the text is taller
    EXPECT_EQ(driver.textOf(text), "Some words that wrap somewhere");
}

TEST(UiText, MissingFontFallsBackWithOneLine) {
    engine::testing::Driver driver;
    // The capture must exist before the text is created, because the fallback is logged during
    // creation. The two checks below together require a single entry, and that it names the
    // missing font.
    Log::Capture capture;
    ui::Text* text = ui::Text::create("abc", "fonts/Nowhere.ttf", 20);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(capture.entries().size(), 1u);
    EXPECT_EQ(capture.count("fonts/Nowhere.ttf"), 1u);
    // The fallback font is recognised by its measurements: the same string at the same size in
    // kFont must come out equally large.
    EXPECT_EQ(text->getContentSize(), Label::createWithTTF("abc", kFont, 20)->getContentSize());
}

TEST(UiText, TouchScaleOnlyWhileHeldAndTouchEnabled) {
    engine::testing::Driver driver;
    rendertest::LambdaApp app;
    // Filled in by the body, which runs during launch, so the pointer may be used only after
    // launch has succeeded.
    ui::Text* text = nullptr;
    app.body = [&] {
        text = ui::Text::create("Press", kFont, 30);
        text->setPosition(Vec2(100, 100));
        text->setTouchScaleChangeEnabled(true);
        Director::getInstance()->getRunningScene()->addChild(text);
    };
    ASSERT_TRUE(driver.launch(app));
    // Enabling the scale change is not enough by itself; the widget must also accept touches. This
    // touch is ended before touch is enabled, so the next began is a fresh one.
    driver.touchBegin(0, Vec2(100, 100));
    EXPECT_EQ(text->getScale(), 1.0f);  // touch not enabled
    driver.touchEnd(0, Vec2(100, 100));
    text->setTouchEnabled(true);
    driver.touchBegin(0, Vec2(100, 100));
    EXPECT_FLOAT_EQ(text->getScale(), 1.1f);
    driver.touchEnd(0, Vec2(100, 100));
    EXPECT_FLOAT_EQ(text->getScale(), 1.0f);
}

TEST(RichTextMarkup, RunsInheritAttributesAndBreaks) {
    engine::testing::Driver driver;
    auto* rich = ui::RichText::createWithXML(
        "<font face=\"" + kFont + "\" size=\"30\" color=\"#ff8000\">Hi <b>bold</b><br/><a href=\"https://x.org\">"
        "<u>link</u></a> &amp; more</font>");
    ASSERT_NE(rich, nullptr);
    EXPECT_EQ(rich->getPlainText(), "Hi bold\nlink & more");
    const auto& runs = rich->getRuns();
    // The break counts as a run of its own: "Hi ", "bold", the line break, "link" and " & more".
    // That is why the link sits at index 3.
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[1].text, "bold");
    EXPECT_TRUE(runs[1].bold);
    // The bold element sets neither colour nor size, so both come from the enclosing font element:
    // ff8000 gives 255, 128, 0 with full alpha, and the size is 30.
    EXPECT_EQ(runs[1].color, Color4B(255, 128, 0, 255));
    EXPECT_EQ(runs[1].size, 30);
    EXPECT_EQ(runs[3].href, "https://x.org");
    EXPECT_TRUE(runs[3].underline);
    EXPECT_EQ(rich->getLines().size(), 2u);
    EXPECT_EQ(driver.textOf(rich), rich->getPlainText());
}

TEST(RichTextMarkup, MalformedMarkupLogsAndFails) {
    engine::testing::Driver driver;
    Log::Capture capture;
    // The font element is never closed. Creation must give up with a null result rather than
    // return the part read so far, and log exactly one entry.
    EXPECT_EQ(ui::RichText::createWithXML("<font size=\"3\">open"), nullptr);
    EXPECT_EQ(capture.entries().size(), 1u);
}

TEST(RichTextMarkup, WrapsAtTheBoxWidthLinesAsTallAsTheirTallestFont) {
    engine::testing::Driver driver;
    auto* rich = ui::RichText::createWithXML("<font size=\"20\">small words here </font><font size=\"40\">BIG</font>"
                                             "<font size=\"20\"> and then some more small words</font>");
    ASSERT_NE(rich, nullptr);
    rich->setContentSize(Size(260, 400));
    const auto& lines = rich->getLines();
    ASSERT_GE(lines.size(), 2u);
    float tallest = 0, small = 0;
    for (const auto& line : lines) {
        EXPECT_LE(line.width, 260);
        bool hasBig = false;
        // A piece refers to its run by index. The three font elements make runs 0, 1 and 2, so a
        // line holds the size 40 text when one of its pieces has run 1.
        for (const auto& piece : line.pieces) hasBig |= piece.run == 1;
        (hasBig ? tallest : small) = line.height;
    }
    EXPECT_GT(tallest, small);
    EXPECT_EQ(lines[0].top, 0);  // from the box top
    EXPECT_EQ(rich->getContentSize(), Size(260, 400));  // the box does not adapt
}

// A link tap opens its URL and the popup beneath never sees it; other taps fall through.
TEST(RichTextLinks, LinkTapOpensTheUrlAndOtherTapsFallThrough) {
    engine::testing::Driver driver;
    rendertest::LambdaApp app;
    ui::RichText* rich = nullptr;
    Layer* popup = nullptr;
    int popupTouches = 0;
    app.body = [&] {
        popup = Layer::create();
        auto* listener = EventListenerTouchOneByOne::create();
        // The comma expression counts the touch and then returns true to claim it. The rich text
        // is a child of the popup and is asked first, so the count rises only for touches it lets
        // through.
        listener->onTouchBegan = [&](Touch*, Event*) { return ++popupTouches, true; };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, popup);
        rich = ui::RichText::createWithXML("<font size=\"30\">Read <a href=\"https://example.org/terms\">the terms</a></font>");
        rich->setContentSize(Size(400, 100));
        rich->setPosition(Vec2(100, 100));  // anchor middle: box (-100..300, 50..150)
        popup->addChild(rich);
        Director::getInstance()->getRunningScene()->addChild(popup);
    };
    ASSERT_TRUE(driver.launch(app));
    driver.step();
    ASSERT_EQ(rich->getLinkAreas().size(), 1u);
    // Link areas are in the rich text's own coordinates, so the middle of the rectangle is
    // converted to world space before it is tapped.
    Rect link = rich->getLinkAreas()[0].rect;
    Vec2 onLink = rich->convertToWorldSpace(Vec2(link.getMidX(), link.getMidY()));
    driver.tap(onLink);
    EXPECT_EQ(driver.openedUrls(), std::vector<std::string>{"https://example.org/terms"});
    EXPECT_EQ(popupTouches, 0);
    // Local (5, 90) is world (-95, 140), close to the top left corner of the box and over "Read",
    // well before the link starts.
    driver.tap(rich->convertToWorldSpace(Vec2(5, 90)));  // plain text: falls through
    EXPECT_EQ(popupTouches, 1);
    // Released off the link: nothing opens.
    driver.touchBegin(0, onLink);
    // The link claimed this touch when it began, so the popup does not count it either, although
    // the finger is lifted elsewhere.
    driver.touchEnd(0, rich->convertToWorldSpace(Vec2(5, 5)));
    EXPECT_EQ(driver.openedUrls().size(), 1u);
    // Hidden ancestor: the link declines.
    popup->setVisible(false);
    driver.tap(onLink);
    EXPECT_EQ(driver.openedUrls().size(), 1u);
    // One count comes from the tap on plain text and one from this last tap. The popup's own
    // listener is still called while the popup is hidden, so the link has to check the visibility
    // of its ancestors itself.
    EXPECT_EQ(popupTouches, 2);
}

}  // namespace
