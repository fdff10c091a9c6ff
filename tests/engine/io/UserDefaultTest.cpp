/*
 * Checks the key-value store that keeps its entries in UserDefault.xml below the writable path.
 * Tests set values, drop the singletons to act like a new start of the program, and read the
 * values back from the file. Both singletons depend on an order: the writable path has to be set
 * before the store is first used. Other tests cover a broken file, a file that cannot be written
 * and text the file cannot hold.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "tests/engine/io/IoTestSupport.h"

namespace engine::testio {
namespace {

class UserDefaultTest : public ScratchTest {
protected:
    // Fetched anew on each use, because reload destroys the instance and a kept pointer would
    // dangle.
    static UserDefault* prefs() { return UserDefault::getInstance(); }
    // A new process's view: both singletons gone, same writable directory.
    void reload() {
        // The reset also discards the FileUtils instance with its writable path, so the path is
        // set again before prefs() is next called.
        resetSingletons();
        files()->setWritablePath(dir + "writable");
    }
};

TEST_F(UserDefaultTest, MissingKeysGiveTheDefaults) {
    EXPECT_FALSE(prefs()->getBoolForKey("nope"));
    EXPECT_EQ(prefs()->getIntegerForKey("nope"), 0);
    EXPECT_EQ(prefs()->getStringForKey("nope"), "");
    EXPECT_TRUE(prefs()->getBoolForKey("nope", true));
    EXPECT_EQ(prefs()->getIntegerForKey("nope", 7), 7);
    EXPECT_EQ(prefs()->getStringForKey("nope", "d"), "d");
    EXPECT_FALSE(files()->isFileExist(dir + "writable/UserDefault.xml"));  // reading writes nothing
}

TEST_F(UserDefaultTest, EverySetIsWrittenAndSurvivesAReload) {
    prefs()->setBoolForKey("sound", true);
    prefs()->setIntegerForKey("coins", -250);
    prefs()->setStringForKey("name", "Ann");
    EXPECT_EQ(prefs()->getFilePath(), dir + "writable/UserDefault.xml");
    // Read straight after the last set with no flush call, so the setters themselves must have
    // written the file.
    std::string xml = files()->getStringFromFile(dir + "writable/UserDefault.xml");
    EXPECT_NE(xml.find(R"(<entry key="coins" type="integer">-250</entry>)"), std::string::npos) << xml;
    EXPECT_NE(xml.find(R"(<entry key="sound" type="bool">true</entry>)"), std::string::npos) << xml;
    EXPECT_NE(xml.find(R"(<entry key="name" type="string">Ann</entry>)"), std::string::npos) << xml;

    reload();
    EXPECT_TRUE(prefs()->getBoolForKey("sound"));
    EXPECT_EQ(prefs()->getIntegerForKey("coins"), -250);
    EXPECT_EQ(prefs()->getStringForKey("name"), "Ann");

    // The largest 32-bit int; this round also shows that a second set replaces the stored entry.
    prefs()->setIntegerForKey("coins", 2147483647);
    prefs()->setBoolForKey("sound", false);
    prefs()->setStringForKey("name", "");
    reload();
    EXPECT_EQ(prefs()->getIntegerForKey("coins"), 2147483647);
    // The default is the opposite of the stored value, so a lost entry would show.
    EXPECT_FALSE(prefs()->getBoolForKey("sound", true));
    EXPECT_EQ(prefs()->getStringForKey("name", "d"), "");  // set to empty is not missing
}

TEST_F(UserDefaultTest, OddKeysAndValuesRoundTrip) {
    // Each text serves as key and as value, the empty one included. An XML reader turns a raw CR
    // LF into LF, and raw line breaks and tabs in attributes into blanks, so these come back
    // intact only if they are escaped in the file.
    const std::string texts[] = {"",
                                 "with blanks",
                                 "  padded  ",
                                 "<tag attr=\"x\">&amp;'",
                                 "line\nbreak\r\nand\ttab",
                                 "ключ 日本 🎲",
                                 "]]>",
                                 "trailing newline\n"};
    int i = 0;
    for (const auto& t : texts) {
        prefs()->setStringForKey(t, "v:" + t);
        // The prefix gives the number a key of its own, so it does not replace the string stored
        // just before.
        prefs()->setIntegerForKey("n:" + t, ++i);
    }
    reload();
    // Counting restarts so that the same order of texts yields the same numbers, 1 to 8.
    i = 0;
    for (const auto& t : texts) {
        EXPECT_EQ(prefs()->getStringForKey(t), "v:" + t) << t;
        EXPECT_EQ(prefs()->getIntegerForKey("n:" + t), ++i) << t;
    }
}

TEST_F(UserDefaultTest, AMalformedFileStartsEmptyAndIsReplacedOnTheNextSet) {
    // Written before the first prefs() call, so the store meets the cut-off entry when it loads.
    put("writable/UserDefault.xml", "<userDefaultRoot><entry key=\"a\"");
    {
        // Opened before the store is first used, as the entry is logged while loading.
        Log::Capture capture;
        EXPECT_EQ(prefs()->getIntegerForKey("a", 5), 5);
        EXPECT_EQ(capture.count("UserDefault.xml"), 1u);
    }
    prefs()->setIntegerForKey("b", 3);
    // Finding b after this shows that the set wrote a complete file in place of the broken one.
    reload();
    EXPECT_EQ(prefs()->getIntegerForKey("b"), 3);
}

TEST_F(UserDefaultTest, AnUnwritableFileIsLoggedAndKeptInMemory) {
    files()->setWritablePath(dir + "ro");
    ASSERT_TRUE(files()->createDirectory(dir + "ro/UserDefault.xml"));  // a directory where the file should be
    // Covers the first use of the store as well as the set, and the two together may log the file
    // only once.
    Log::Capture capture;
    EXPECT_FALSE(prefs()->setStringForKey("k", "v"));  // kept for this run, but not stored
    EXPECT_EQ(capture.count("UserDefault.xml"), 1u);
    EXPECT_EQ(prefs()->getStringForKey("k"), "v");
}

// The file cannot carry a NUL byte, so a key or text holding one is refused when it is set; what was stored
// before stays, and what a later start reads is exactly what was acknowledged.
TEST_F(UserDefaultTest, KeysAndTextsWithANulByteAreRefused) {
    // The lengths are given because a plain literal would end at the NUL, leaving the acceptable
    // strings "a" and "k".
    const std::string withNul("a\0b", 3), keyWithNul("k\0ey", 4);
    ASSERT_TRUE(prefs()->setStringForKey("text", "before"));
    EXPECT_TRUE(prefs()->setStringForKey("plain", "a"));
    {
        Log::Capture capture;
        EXPECT_FALSE(prefs()->setStringForKey("text", withNul));
        EXPECT_FALSE(prefs()->setStringForKey(keyWithNul, "v"));
        EXPECT_FALSE(prefs()->setIntegerForKey(keyWithNul, 3));
        EXPECT_FALSE(prefs()->setBoolForKey(keyWithNul, true));
        // One entry for each of the four refused calls, whether the NUL is in the key or in the
        // text.
        EXPECT_EQ(capture.count("NUL"), 4u);
    }
    EXPECT_EQ(prefs()->getStringForKey("text"), "before");
    EXPECT_EQ(prefs()->getStringForKey(keyWithNul, "none"), "none");
    reload();
    EXPECT_EQ(prefs()->getStringForKey("text"), "before");
    EXPECT_EQ(prefs()->getStringForKey("plain"), "a");
    // Nothing may have been stored under the part of the key before the NUL either.
    EXPECT_EQ(prefs()->getStringForKey("k", "none"), "none");
    EXPECT_EQ(prefs()->getIntegerForKey(keyWithNul, -1), -1);
}

}  // namespace
}  // namespace engine::testio
