// Properties of table Settings by row and column, and the key/value storage.
#include <gtest/gtest.h>

#include "data/LocalDBHelper.h"
#include "data/LocalDBManager.h"
#include "data/PropertyManager.h"
#include "data/UserDefaultStorage.h"
#include "engine/io/UserDefault.h"
#include "tests/data/StoreFixture.h"

namespace {

using storetest::StoreTest;

// Checks two ways of storing small values: numbered text columns in a row of Settings, and
// key/value pairs over the user preferences. A property is addressed by row id and column number,
// where 7 means Param7, and Param1 doubles as the list of ad network switches. The key/value test
// drops and reopens the preferences, so its values must come from storage and not from memory.
PropertyManager* properties() { return PropertyManager::getInstance(); }

class PropertiesTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        startStore();
    }
};

TEST_F(PropertiesTest, TemplateStateAndOneTextAtATime) {
    std::string text;
    ASSERT_TRUE(properties()->GetProperty(1, 2, text));
    EXPECT_EQ(text, "0");
    std::string zero = "0", started = "1773144000";
    ASSERT_TRUE(properties()->SetProperty(1, 4, started));
    ASSERT_TRUE(properties()->GetProperty(1, 4, text));
    EXPECT_EQ(text, "1773144000");
    ASSERT_TRUE(properties()->SetProperty(1, 4, zero));
    ASSERT_TRUE(properties()->GetProperty(1, 4, text));
    EXPECT_EQ(text, "0");
    // Param2 is still 0 after the writes to Param4: setting one property leaves its neighbour
    // alone.
    EXPECT_EQ(raw().value("SELECT Param2||'/'||Param4 FROM Settings WHERE Id=1"), "0/0");
}

TEST_F(PropertiesTest, MissingRowAndMissingColumn) {
    std::string text = "kept";
    // A missing row is a success that leaves the text as it was, so callers can preset a default.
    // A column outside 1 to 10 is a failure, for reading at 0 and 11 and for writing at 11.
    EXPECT_TRUE(properties()->GetProperty(2, 1, text));
    EXPECT_EQ(text, "kept");
    EXPECT_FALSE(properties()->GetProperty(1, 11, text));
    EXPECT_FALSE(properties()->GetProperty(1, 0, text));
    std::string value = "x";
    EXPECT_FALSE(properties()->SetProperty(1, 11, value));
    EXPECT_EQ(LocalDBHelper::GetSettingsColumnName(7), "Param7");
}

TEST_F(PropertiesTest, TwoTextsAndAllTen) {
    std::string a = "alpha", b = "beta", first, second;
    ASSERT_TRUE(properties()->SetProperties(1, 5, a, 9, b));
    ASSERT_TRUE(properties()->GetProperties(1, 5, first, 9, second));
    EXPECT_EQ(first + "," + second, "alpha,beta");

    std::vector<std::string> texts;
    ASSERT_TRUE(LocalDBManager::getInstance()->getAllSettingsState(texts, 1));
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts[0], "0000000000");
    EXPECT_EQ(texts[4], "alpha");
    // Fewer than ten texts are refused. With eleven, the first ten are stored and the rest is
    // dropped.
    std::vector<std::string> nine(9, "n");
    EXPECT_FALSE(LocalDBManager::getInstance()->setAllSettingsState(nine, 1));
    std::vector<std::string> ten{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "ignored"};
    ASSERT_TRUE(LocalDBManager::getInstance()->setAllSettingsState(ten, 1));
    EXPECT_EQ(raw().value("SELECT Param1||Param2||Param3||Param4||Param5||Param6||Param7||Param8||Param9||Param10 "
                          "FROM Settings"),
              "abcdefghij");
}

TEST_F(PropertiesTest, AdNetworkSwitches) {
    std::array<signed char, 10> states{};
    std::string alternating = "1010101010";
    ASSERT_TRUE(properties()->SetProperty(1, 1, alternating));
    ASSERT_TRUE(properties()->GetAdNetworksState(states));
    EXPECT_EQ(states, (std::array<signed char, 10>{1, 0, 1, 0, 1, 0, 1, 0, 1, 0}));
    // One character stands for one network. The x at index 2 is no digit and reads as 0, while the
    // 9 at index 8 stays 9: values are digits, not just on or off.
    std::string odd = "12x4567890";
    ASSERT_TRUE(properties()->SetProperty(1, 1, odd));
    ASSERT_TRUE(properties()->GetAdNetworksState(states));
    EXPECT_EQ(states[2], 0);
    EXPECT_EQ(states[9], 0);
    EXPECT_EQ(states[8], 9);
    // Five characters cannot fill ten switches, so the read fails.
    std::string shortText = "10101";
    ASSERT_TRUE(properties()->SetProperty(1, 1, shortText));
    EXPECT_FALSE(properties()->GetAdNetworksState(states));

    ASSERT_TRUE(properties()->SetAdNetworksState(std::array<signed char, 10>{}));
    EXPECT_EQ(raw().value("SELECT Param1 FROM Settings"), "0000000000");
    std::array<signed char, 10> digits{9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    ASSERT_TRUE(properties()->SetAdNetworksState(digits));
    ASSERT_TRUE(properties()->GetAdNetworksState(states));
    EXPECT_EQ(states, digits);
}

TEST_F(PropertiesTest, KeyValueStorageOverTheUserPreferences) {
    engine::UserDefault::destroyInstance();
    UserDefaultStorage storage;
    EXPECT_TRUE(storage.LoadAll());
    int number = -1;
    bool flag = true;
    std::string text = "x";
    // A key that was never set is a success and yields 0, false or an empty text; the start values
    // differ so that the write is visible.
    EXPECT_TRUE(storage.getInt("never-set", number));
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(storage.getBool("never-set", flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(storage.getString("never-set", text));
    EXPECT_EQ(text, "");
    EXPECT_TRUE(storage.setInt("n", 42));
    EXPECT_TRUE(storage.setBool("b", true));
    EXPECT_TRUE(storage.setString("s", "it's"));
    EXPECT_TRUE(storage.SaveAll());
    // Saving must come before this call, as the next storage object has to find the values without
    // the old instance.
    engine::UserDefault::destroyInstance();
    UserDefaultStorage reopened;
    reopened.getInt("n", number);
    reopened.getBool("b", flag);
    reopened.getString("s", text);
    EXPECT_EQ(number, 42);
    EXPECT_TRUE(flag);
    EXPECT_EQ(text, "it's");
    // What cannot be stored as given is refused, not acknowledged.
    EXPECT_FALSE(reopened.setString("s", std::string("a\0b", 3)));
    // The refused text held a zero byte between a and b; the earlier value must survive the
    // refusal.
    EXPECT_TRUE(reopened.getString("s", text));
    EXPECT_EQ(text, "it's");
    engine::UserDefault::destroyInstance();
}

}  // namespace
