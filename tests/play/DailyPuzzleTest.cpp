// The daily puzzle across a change of date, the solve of the held puzzle, the badge-days step and the reader of
// the server's daily-puzzle answer.
#include <gtest/gtest.h>

#include <string>

#include "core/Events.h"
#include "data/LocalDBManager.h"
#include "play/DailyPuzzleManager.h"
#include "server/ServerJson.h"
#include "tests/core/ManagerTestSupport.h"

namespace {

using gametest::kNoon;

class DailyPuzzleTest : public gametest::ManagerTest {
protected:
    void SetUp() override {
        ManagerTest::SetUp();
        start(kNoon);
        daily = DailyPuzzleManager::getInstance();
        store = LocalDBManager::getInstance();
    }
    _UserDetails balances() {
        _UserDetails details;
        EXPECT_TRUE(store->getUserDetails(details));
        return details;
    }
    _BadgeData badge(int id) {
        _BadgeData data;
        EXPECT_TRUE(store->getBadgeData(id, data));
        return data;
    }
    DailyPuzzleManager* daily = nullptr;
    LocalDBManager* store = nullptr;
};

TEST_F(DailyPuzzleTest, AfterMidnightTheFirstAskOnlyReloadsAndTheNextOpensTheNewDay) {
    ASSERT_EQ(daily->GetDateKey(), "10_03_2026");
    EXPECT_TRUE(daily->IsDailyPuzzleAvailable());
    _GameData first;
    ASSERT_TRUE(daily->GetDailyPuzzle(first));
    setClock(kNoon + 12 * 3600 + 60);  // 00:01 on the 11th
    EXPECT_FALSE(daily->IsDailyPuzzleAvailable());
    EXPECT_EQ(daily->GetDateKey(), "11_03_2026");
    EXPECT_TRUE(daily->IsDailyPuzzleAvailable());
    EXPECT_TRUE(daily->IsNewDailyPuzzleAvailable());
    _GameData second;
    ASSERT_TRUE(daily->GetDailyPuzzle(second));
    EXPECT_EQ(second.timekey, "11_03_2026");
    EXPECT_EQ(second.id, first.id + 1);
}

TEST_F(DailyPuzzleTest, ASolveOfTheHeldPuzzleMakesEveryLaterCopyAReplay) {
    const std::string key = daily->GetDateKey();
    daily->ResetNewDailyPuzzle("11_03_2026");  // not the held key: nothing changes
    EXPECT_TRUE(daily->IsNewDailyPuzzleAvailable());
    bool solved = true;
    ASSERT_TRUE(store->getDailyPuzzleCompleted(key, solved));
    EXPECT_FALSE(solved);

    daily->ResetNewDailyPuzzle(key);
    EXPECT_FALSE(daily->IsNewDailyPuzzleAvailable());
    ASSERT_TRUE(store->getDailyPuzzleCompleted(key, solved));
    EXPECT_TRUE(solved);
    // No board save flagged a reload, yet the copy is a replay: no points or badge day a second time.
    _GameData copy;
    ASSERT_TRUE(daily->GetDailyPuzzle(copy));
    EXPECT_TRUE(copy.alreadyPlayed);
}

struct BadgeStep {
    const char* name;
    int current;         // the player's current badge
    int daysBeforeUnlock;  // the badge's days set to UnlockDays minus this (-1: 0 days)
    int expectCurrent;   // the current badge afterwards (0: the same)
    bool expectUnlocked;
};

void PrintTo(const BadgeStep& step, std::ostream* out) { *out << step.name; }

const BadgeStep kBadgeSteps[] = {
    {"one_day_short_unlocks", 3, 1, 4, true},
    {"fresh_badge_gains_a_day", 3, -1, 3, false},
    {"last_badge_never_advances", 151, 1, 151, false},
    {"missing_badge_row_changes_nothing", 999, -1, 999, false},
};

class BadgeDays : public DailyPuzzleTest, public ::testing::WithParamInterface<BadgeStep> {};

TEST_P(BadgeDays, OneStepAdvancesByExactlyOneDay) {
    const BadgeStep& step = GetParam();
    _BadgeData before;
    int days = 0;
    if (store->getBadgeData(step.current, before) && before.Id != 0) {
        days = step.daysBeforeUnlock < 0 ? 0 : before.UnlockDays - step.daysBeforeUnlock;
        ASSERT_TRUE(store->setBadgeData(step.current, 0, days));
    }
    ASSERT_TRUE(store->setCurrentBadgeAndDays(step.current, days));
    daily->IncrementBadge();
    const _UserDetails after = balances();
    EXPECT_EQ(after.CurrentBadge, step.expectCurrent);
    if (step.current == 999 || step.current == 151) {
        EXPECT_EQ(after.CurrentBadgeDays, days);
        return;
    }
    const _BadgeData worked = badge(step.current);
    EXPECT_EQ(worked.Unlocked, step.expectUnlocked ? 1 : 0);
    EXPECT_EQ(worked.CurrentDays, days + 1);
    EXPECT_EQ(worked.Started, 1);
    if (step.expectUnlocked) {
        const _BadgeData next = badge(step.current + 1);
        EXPECT_EQ(next.Started, 1);
        EXPECT_EQ(next.CurrentDays, 0);
        EXPECT_EQ(after.CurrentBadgeDays, 0);
    } else {
        EXPECT_EQ(after.CurrentBadgeDays, days + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, BadgeDays, ::testing::ValuesIn(kBadgeSteps),
                         [](const ::testing::TestParamInfo<BadgeStep>& info) { return info.param.name; });

// A daily-puzzle answer for 01_01_2030 with one member replaced (or removed, when the value is empty).
std::string answer(const std::string& name = "", const std::string& value = "") {
    const std::pair<const char*, const char*> members[] = {
        {"type", "\"dailyPuzzle\""},
        {"puzzle_id", "\"9001\""},
        {"word", "\"CAT\""},
        {"listofwords", "\"CAT,ACT\""},
        {"listofbonuswords", "\"TA\""},
        {"letterarrangement", "\"(0,0,C)(0,1,A)(0,2,T)|(1,0,A)(1,1,C)(1,2,T)|\""},
        {"numOfrows", "\"2\""},
        {"numOfcols", "\"3\""},
        {"numberofwords", "\"2\""},
        {"timekey", "\"01_01_2030\""},
        {"wordmeaning", "[{\"Word\":\"CAT\",\"Meaning\":\"a small cat\"},{\"Word\":\"ACT\"},7]"},
        {"wordarrangement", "[{\"Word\":\"CAT\",\"Arrangement\":\"(0,0,C)(0,1,A)(0,2,T)|\"}]"},
    };
    std::string data;
    for (const auto& member : members) {
        std::string text = member.second;
        if (name == member.first) {
            if (value.empty()) continue;
            text = value;
        }
        data += (data.empty() ? "" : ",") + std::string("\"") + member.first + "\":" + text;
    }
    return "{\"data\":{" + data + "}}";
}

struct AnswerCase {
    const char* name;
    std::string text;
};

void PrintTo(const AnswerCase& c, std::ostream* out) { *out << c.name; }

class RejectedAnswer : public DailyPuzzleTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(RejectedAnswer, IsNeitherStoredNorHeld) {
    rapidjson::Document document;
    ASSERT_TRUE(serverjson::Parse(GetParam().text, document));
    gametest::EventCounter<EventDailyPuzzleAvailable> available;
    const std::string held = daily->GetDateKey();
    _GameData record;
    EXPECT_FALSE(DailyPuzzleManager::ReadDailyPuzzleAnswer(document, record));
    EXPECT_FALSE(daily->TakeDailyPuzzleAnswer(document));
    _GameData stored;
    EXPECT_FALSE(store->getDailyPuzzle("01_01_2030", stored));
    EXPECT_EQ(daily->GetDateKey(), held);
    EXPECT_EQ(available.count, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RejectedAnswer,
    ::testing::Values(AnswerCase{"no_data", "{\"type\":\"dailyPuzzle\"}"},
                      AnswerCase{"data_not_an_object", "{\"data\":[1,2]}"},
                      AnswerCase{"other_type", answer("type", "\"userCmd\"")},
                      AnswerCase{"no_wordarrangement", answer("wordarrangement")},
                      AnswerCase{"no_wordmeaning", answer("wordmeaning")},
                      AnswerCase{"wordmeaning_not_an_array", answer("wordmeaning", "{}")},
                      AnswerCase{"wordarrangement_not_an_array", answer("wordarrangement", "\"x\"")},
                      AnswerCase{"word_as_a_number", answer("word", "7")},
                      AnswerCase{"rows_as_a_number", answer("numOfrows", "2")},
                      AnswerCase{"timekey_null", answer("timekey", "null")},
                      AnswerCase{"no_timekey", answer("timekey")},
                      AnswerCase{"rows_above_12", answer("numOfrows", "\"13\"")},
                      AnswerCase{"no_columns", answer("numOfcols", "\"0\"")},
                      AnswerCase{"no_words", answer("numberofwords", "\"0\"")},
                      AnswerCase{"no_puzzle_id", answer("puzzle_id")}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

TEST_F(DailyPuzzleTest, AnAcceptedAnswerIsStoredHeldAndAnnounced) {
    rapidjson::Document document;
    ASSERT_TRUE(serverjson::Parse(answer("listofbonuswords", "null"), document));
    _GameData record;
    ASSERT_TRUE(DailyPuzzleManager::ReadDailyPuzzleAnswer(document, record));
    EXPECT_EQ(record.puzzleIdText, "9001");
    EXPECT_EQ(record.listOfBonusWords, "");
    EXPECT_EQ(record.numOfRows, 2);
    EXPECT_EQ(record.numOfColumns, 3);
    EXPECT_EQ(record.numOfWords, 2);
    ASSERT_EQ(record.wordMeanings.size(), 1u);  // the elements without both members are skipped
    EXPECT_EQ(record.wordMeanings["CAT"], "a small cat");
    EXPECT_EQ(record.wordArrangements.size(), 1u);

    gametest::EventCounter<EventDailyPuzzleAvailable> available;
    ASSERT_TRUE(daily->TakeDailyPuzzleAnswer(document));
    EXPECT_EQ(available.count, 1);
    EXPECT_EQ(daily->GetDateKey(), "01_01_2030");
    EXPECT_TRUE(daily->IsNewDailyPuzzleAvailable());
    _GameData held;
    ASSERT_TRUE(daily->GetDailyPuzzle(held));
    EXPECT_EQ(held.id, 9001);
    EXPECT_EQ(held.words.size(), 2u);
    EXPECT_EQ(held.listOfBonusWords, "");

    // The same date delivered again stores nothing new; it is still held and announced while unsolved.
    ASSERT_TRUE(daily->TakeDailyPuzzleAnswer(document));
    EXPECT_EQ(available.count, 2);
}

}  // namespace
