// The text table and the font names.
#include <gtest/gtest.h>

#include "core/FontManager.h"
#include "core/LanguageManager.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/RichText.h"
#include "tests/core/uikit/UikitTestSupport.h"

namespace {

// Checks the text table and the two font names against fixed expectations. TextTable drops the
// LanguageManager singleton before and after each test, so a test meets an unfilled table until it
// calls Initialize itself, and the tests read the table through text(). The consent texts are also
// run through the rich-text parser, and their raw markup is searched for what the parsed runs
// cannot show. FontFiles needs a loaded game instead, because it looks files up through the search
// paths.
class TextTable : public ::testing::Test {
protected:
    void SetUp() override { LanguageManager::destroyInstance(); }
    void TearDown() override { LanguageManager::destroyInstance(); }
    std::string text(const char* key) { return LanguageManager::getInstance()->getLangString(key); }
};

TEST_F(TextTable, IsEmptyBeforeItIsFilled) {
    // Reading before Initialize must give an empty text rather than fail, and the same key must
    // answer once the table is filled.
    EXPECT_EQ(text("option_yes"), "");
    LanguageManager::getInstance()->Initialize();
    EXPECT_EQ(text("option_yes"), "Yes");
}

TEST_F(TextTable, HoldsTheTextsExactlyWithTheirBlanksPlaceholdersAndLineBreaks) {
    LanguageManager::getInstance()->Initialize();
    // Stray blanks, the %d and %s placeholders and the line break are part of the expected value,
    // so the comparison is exact: a trimmed text would fail here.
    const std::pair<const char*, const char*> cases[] = {
        {"login_fb", "Play as FB User"},
        {"level_complete", "LEVEL %d COMPLETE"},
        {"coming_soonlangdet", "%s language is coming soon!"},
        {"dailyreward_detail", "You have been granted 10 hints for playing today, enjoy! "},
        {"Wheelspin_DoubleReward", " (Double Reward)"},
        {"rating_message", "Enjoying the Lexavine game,please support us by rating the game. Thank you!"},
        {"fb_nowallmsg", "We will never post to your wall without your \npermission"},
        {"close_app", "Exit Lexavine"},
        {"close_appyesno", "Are you sure you want to exit the app ?"},
        {"head_comingsoon", "Coming Soon !!!"},
        {"setting_sound", "Sound"},
        {"settings_sound", "Sound"},
        {"notification_letsdo", "OK"},
        {"optout_head", "OPT-OUT STEPS"},
        {"consent_ok", "OK"},
    };
    for (const auto& c : cases) EXPECT_EQ(text(c.first), c.second) << c.first;
}

TEST_F(TextTable, AKeyThatIsNotInTheTableGivesAnEmptyText) {
    LanguageManager::getInstance()->Initialize();
    // Lookup is an exact match: a change of case or one trailing blank makes a different key, and
    // a miss gives the empty text.
    for (const char* key : {"", "Option_yes", "option_yes ", "missing_key", "loading_message_ssd"})
        EXPECT_EQ(text(key), "") << key;
}

TEST_F(TextTable, FillingItTwiceChangesNothing) {
    LanguageManager::getInstance()->Initialize();
    // The two texts are joined so that one comparison after the second Initialize covers both.
    std::string before = text("consent_message") + text("optout_internet_adv_msg3");
    LanguageManager::getInstance()->Initialize();
    EXPECT_EQ(text("consent_message") + text("optout_internet_adv_msg3"), before);
}

TEST_F(TextTable, TheOptOutParagraphNamesBothOptOutHostsAsPlainText) {
    LanguageManager::getInstance()->Initialize();
    const std::string paragraph = text("optout_internet_adv_msg3");
    const std::string hosts = std::string("please visit ") + LEXAVINE_ADCHOICES_HOST + " and/or " +
                              LEXAVINE_AD_OPTOUT_HOST + ". Please note";
    EXPECT_NE(paragraph.find(hosts), std::string::npos) << paragraph;
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means the
    // paragraph starts with this sentence.
    EXPECT_EQ(paragraph.rfind("Corvantel may display to you behaviorally targeted advertising.", 0), 0u);
    EXPECT_EQ(paragraph.find('<'), std::string::npos);
}

TEST_F(TextTable, TheConsentMarkupIsWellFormedWithTwoLinksAtItsSize) {
    LanguageManager::getInstance()->Initialize();
    const std::string host = LEXAVINE_WEB_HOST;
    // Both variants carry the same words and links and differ in font size, 30 against 60.
    for (auto [key, size] : {std::make_pair("consent_message", 30.0f), std::make_pair("consent_message_ssd", 60.0f)}) {
        engine::ui::RichText* rich = engine::ui::RichText::createWithXML(text(key));
        ASSERT_NE(rich, nullptr) << key;
        // The two blanks after "our" are expected: the plain text is the runs joined without any
        // clean-up.
        EXPECT_EQ(rich->getPlainText(), "Tap OK to accept our  Terms of Service and Privacy Policy");
        const auto& runs = rich->getRuns();
        // White text and blue link alternate, giving four runs. Stopping here on a wrong count
        // keeps the loop below inside the four-element arrays.
        ASSERT_EQ(runs.size(), 4u);
        const char* colours[] = {"#ffffff", "#0000ff", "#ffffff", "#0000ff"};
        const std::string links[] = {"", host + "/termservice/index.html", "", host + "/privacy/index.html"};
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_FLOAT_EQ(runs[i].size, size);
            EXPECT_EQ(runs[i].color, std::string(colours[i]) == "#ffffff" ? engine::Color4B(255, 255, 255, 255)
                                                                           : engine::Color4B(0, 0, 255, 255));
            EXPECT_EQ(runs[i].href, links[i]) << key << " run " << i;
        }
        // The face resolves through the search paths, which this test has none of: it is read from the markup.
        const std::string font = "<font face=\"fonts/arial.ttf\" size=\"" + std::to_string(static_cast<int>(size)) + "\"";
        std::size_t fonts = 0;
        // Each search resumes one character after the last hit, so every opening font tag is
        // counted once; four hits mean one per run.
        for (std::size_t at = text(key).find(font); at != std::string::npos; at = text(key).find(font, at + 1)) ++fonts;
        EXPECT_EQ(fonts, 4u) << key;
        EXPECT_NE(text(key).find("<a href=\"" + host + "/privacy/index.html\"><font "), std::string::npos);
        EXPECT_NE(text(key).find("Privacy Policy</font></a>"), std::string::npos);
    }
}

class FontFiles : public uikittest::LoadedGameTest {};

TEST_F(FontFiles, BothFontsAreFoundThroughTheSearchPaths) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The names are resolved to a full path first, and the existence check is made on that result.
    for (const std::string& font : {FontManager::getGridFontName(), FontManager::getFontName()})
        EXPECT_TRUE(files->isFileExist(files->fullPathForFilename(font))) << font;
    EXPECT_EQ(FontManager::getInstance(), FontManager::getInstance());
}

}  // namespace
