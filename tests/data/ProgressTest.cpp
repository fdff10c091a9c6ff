// Started and completed flags, usage counters of childlevels and daily puzzles, scores and other stored facts.
#include <gtest/gtest.h>

#include "data/LocalDBHelper.h"
#include "data/LocalDBManager.h"
#include "tests/data/StoreFixture.h"

namespace {

using storetest::StoreTest;

// Checks the facts the store keeps about play: flags, usage counters, scores, places, dialog
// counts, reminder words and particle data. Most tests write through the store and then read the
// value back, through its getter or through raw SQL when neighbouring rows matter too. Childlevels
// and daily puzzles have separate tables and separate counters, even where their ids are equal. A
// missing row is mostly reported as false with the outputs untouched, and the exceptions are
// tested here as well.
LocalDBManager* store() { return LocalDBManager::getInstance(); }

class ProgressTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        startStore();
    }
};

TEST_F(ProgressTest, FlagsOfSublevelsAndChildlevels) {
    EXPECT_TRUE(store()->setSublevelStartedStatus(2, 1));
    EXPECT_TRUE(store()->setSublevelCompletedStatus(2, 1));
    EXPECT_TRUE(store()->setChildlevelStartedStatus(7, 1));
    EXPECT_TRUE(store()->setChildlevelCompletedStatus(7, 1));
    int value = -1;
    // The value goes back to -1 before each read; otherwise the 1 from the getter before would
    // hide one that writes nothing.
    for (auto get : {&LocalDBManager::getSublevelStartedStatus, &LocalDBManager::getSublevelCompletedStatus}) {
        value = -1;
        EXPECT_TRUE((store()->*get)(2, value));
        EXPECT_EQ(value, 1);
    }
    for (auto get : {&LocalDBManager::getChildlevelStartedStatus, &LocalDBManager::getChildlevelCompletedStatus}) {
        value = -1;
        EXPECT_TRUE((store()->*get)(7, value));
        EXPECT_EQ(value, 1);
        value = -1;
        EXPECT_FALSE((store()->*get)(999, value));
        EXPECT_EQ(value, -1);
    }
    // The sublevel's flag is its own: no childlevel row changes.
    EXPECT_EQ(raw().value("SELECT count(*) FROM Childlevel WHERE Completed=1"), "1");
    EXPECT_EQ(raw().value("SELECT Started FROM Sublevel WHERE Sublevelid=1"), "0");
}

TEST_F(ProgressTest, ChildlevelCountersAddInsideTheStatement) {
    // The method names say Sublevel, but the id passed is a Childlevelid. Two calls must give 2,
    // which shows that the stored value is added to. The sum over the table is 2 as well, so no
    // other row was counted.
    struct Case {
        bool (LocalDBManager::*increment)(int);
        const char* column;
    } cases[] = {
        {&LocalDBManager::incrementSublevelHintUsed, "HintsUsed"},
        {&LocalDBManager::incrementSublevelArrowUsed, "ArrowsUsed"},
        {&LocalDBManager::incrementSublevelBombUsed, "BombsUsed"},
        {&LocalDBManager::incrementSublevelRocketUsed, "RocketsUsed"},
        {&LocalDBManager::incrementSublevelWheelUsed, "WheelSpinUsed"},
        {&LocalDBManager::incrementSublevelBookViewUsed, "BookViewUsed"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE((store()->*c.increment)(5));
        EXPECT_TRUE((store()->*c.increment)(5));
        EXPECT_EQ(raw().value(std::string("SELECT ") + c.column + " FROM Childlevel WHERE Childlevelid=5"), "2")
            << c.column;
        EXPECT_EQ(raw().value(std::string("SELECT sum(") + c.column + ") FROM Childlevel"), "2") << c.column;
        EXPECT_TRUE((store()->*c.increment)(999)) << c.column;  // no row: nothing changes, still a success
    }
    EXPECT_TRUE(store()->incrementSublevelCoinUsed(5, 200));
    // A negative amount is added like a positive one: 200-50=150.
    EXPECT_TRUE(store()->incrementSublevelCoinUsed(5, -50));
    EXPECT_EQ(raw().value("SELECT CoinsUsed FROM Childlevel WHERE Childlevelid=5"), "150");

    int sublevel = 0, hints = 0, arrows = 0, bombs = 0, rockets = 0, coins = 0, points = 0, stars = 0;
    ASSERT_TRUE(store()->setChildlevelPointStarsWon(5, 90, 3));
    // The first output is the sublevel that childlevel 5 belongs to, here 2; the next four are
    // counters raised twice above. This reader does not return the wheel and book view counters.
    ASSERT_TRUE(store()->getSublevelGameData(5, sublevel, hints, arrows, bombs, rockets, coins, points, stars));
    EXPECT_EQ(std::vector<int>({sublevel, hints, arrows, bombs, rockets, coins, points, stars}),
              std::vector<int>({2, 2, 2, 2, 2, 150, 90, 3}));
}

// The increments take the puzzle id as text, while the score setter and the reader take a number;
// "4" and 4 reach the same row.
TEST_F(ProgressTest, DailyCountersKeyedByTheIdText) {
    struct Case {
        bool (LocalDBManager::*increment)(std::string);
        const char* column;
    } cases[] = {
        {&LocalDBManager::incrementDailyPuzzleHintUsed, "HintsUsed"},
        {&LocalDBManager::incrementDailyPuzzleArrowUsed, "ArrowsUsed"},
        {&LocalDBManager::incrementDailyPuzzleBombUsed, "BombsUsed"},
        {&LocalDBManager::incrementDailyPuzzleRocketUsed, "RocketsUsed"},
        {&LocalDBManager::incrementDailyPuzzleWheelUsed, "WheelSpinUsed"},
        {&LocalDBManager::incrementDailyPuzzleBookViewUsed, "BookViewUsed"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE((store()->*c.increment)("4"));
        EXPECT_EQ(raw().value(std::string("SELECT ") + c.column + " FROM DailyPuzzle WHERE PuzzleId=4"), "1")
            << c.column;
    }
    EXPECT_TRUE(store()->incrementDailyPuzzleCoinUsed("4", 300));
    ASSERT_TRUE(store()->setDailyPuzzlePointStarsWon(4, 70, 2));
    int hints = 0, arrows = 0, bombs = 0, rockets = 0, coins = 0, points = 0, stars = 0;
    ASSERT_TRUE(store()->getDailyPuzzleGameData(4, hints, arrows, bombs, rockets, coins, points, stars));
    EXPECT_EQ(std::vector<int>({hints, arrows, bombs, rockets, coins, points, stars}),
              std::vector<int>({1, 1, 1, 1, 300, 70, 2}));
    // Hints used in a daily puzzle must not show up in any childlevel, including the one that
    // shares the number 4.
    EXPECT_EQ(raw().value("SELECT sum(HintsUsed) FROM Childlevel"), "0");

    // The variable still holds 1 from the read above, so -1 is needed to see that a missing puzzle
    // leaves it alone.
    hints = -1;
    EXPECT_FALSE(store()->getDailyPuzzleGameData(999, hints, arrows, bombs, rockets, coins, points, stars));
    EXPECT_EQ(hints, -1);
}

TEST_F(ProgressTest, HintCounterOfEveryChildlevelOfASublevel) {
    EXPECT_TRUE(store()->incrementHintUsedInSublevel(3));
    // Sublevel 3 has eight childlevels, 9 to 16. The column counted is HintUsed in WordData, not
    // HintsUsed in Childlevel.
    EXPECT_EQ(raw().value("SELECT count(*) FROM WordData WHERE HintUsed=1"), "8");
}

TEST_F(ProgressTest, SingleRowFacts) {
    std::string country = "c", state = "s", place = "p", description = "d", image;
    ASSERT_TRUE(store()->getGameSublevelBGImage(4, image));
    EXPECT_EQ(image, "BG4.jpg");
    ASSERT_TRUE(store()->getSublevelPlaceDetails(4, country, state, place, description));
    // The place belongs to the background image: sublevel 4 has BG4.jpg, which is the Img value of
    // its Place row.
    EXPECT_EQ(place, raw().value("SELECT Place FROM Place WHERE Img='BG4.jpg'"));
    EXPECT_FALSE(description.empty());
    raw().exec("DELETE FROM Place WHERE Img='BG4.jpg'");
    std::string kept = "kept";
    // Without a place row the call still succeeds and writes none of its outputs, so true does not
    // mean that texts were found. One variable can stand for all four because nothing is written.
    EXPECT_TRUE(store()->getSublevelPlaceDetails(4, kept, kept, kept, kept));
    EXPECT_EQ(kept, "kept");

    int subType = 0, count = 0;
    ASSERT_TRUE(store()->getSurfaceData(SURFACE_DIALOG_FB_CONNECT, subType, count));
    EXPECT_EQ(subType, 1);
    EXPECT_EQ(count, 3);
    ASSERT_TRUE(store()->setSurfaceData(SURFACE_DIALOG_FB_CONNECT, 0, 2));
    ASSERT_TRUE(store()->getSurfaceData(SURFACE_DIALOG_FB_CONNECT, subType, count));
    EXPECT_EQ(count, 2);

    int day = -1;
    ASSERT_TRUE(store()->getLastInviteAction(day, 0));
    EXPECT_EQ(day, 0);
    ASSERT_TRUE(store()->setLastInviteAction(6));
    ASSERT_TRUE(store()->getLastInviteAction(day, 0));
    EXPECT_EQ(day, 6);

    int sublevel = 0;
    ASSERT_TRUE(store()->mapMonthToSublevel(2, sublevel));
    EXPECT_EQ(std::to_string(sublevel), raw().value("SELECT Sublevel FROM MonthToSublevel WHERE Month=2"));
    // Months without a row in MonthToSublevel, such as 13, are a failed read.
    EXPECT_FALSE(store()->mapMonthToSublevel(13, sublevel));
}

// The choice is random, so only its properties are checked: the number asked for, more than five
// characters per word, and ids that match the words by index. Asking for 0 words succeeds and adds
// nothing.
TEST_F(ProgressTest, RandomWordsForReminders) {
    std::vector<std::string> words;
    std::vector<int> ids;
    EXPECT_TRUE(store()->getRandomWordMeanings(words, ids, 0));
    EXPECT_TRUE(words.empty());
    ASSERT_TRUE(store()->getRandomWordMeanings(words, ids, 3));
    ASSERT_EQ(words.size(), 3u);
    ASSERT_EQ(ids.size(), 3u);
    for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_GT(words[i].size(), 5u);
        std::string word, meaning;
        ASSERT_TRUE(store()->getWordMeaningFromId(std::to_string(ids[i]), word, meaning));
        EXPECT_EQ(word, words[i]);
    }
}

TEST_F(ProgressTest, ParticleRowsAndArchive) {
    std::vector<_ParticleEffects> effects;
    EXPECT_FALSE(store()->getParticleEffectForSublevel(1, effects));
    raw().exec("INSERT INTO ParticleEffect (Sublevelid,Type,Effect,PosX,PosY,SDPosX,SDPosY,HDPosX,HDPosY,MoveEffect,"
               "Image1,Image2,TriggerReset) VALUES (1,2,'particles/a.plist',0.25,0.5,1,2,3,4,1,'i1.png','i2.png',7)");
    ASSERT_TRUE(store()->getParticleEffectForSublevel(1, effects));
    ASSERT_EQ(effects.size(), 1u);
    // Loading a row creates no particle system; the pointer is null at this stage.
    EXPECT_EQ(effects[0].particleSystem, nullptr);
    EXPECT_EQ(effects[0].Effect, "particles/a.plist");
    EXPECT_FLOAT_EQ(effects[0].PosX, 0.25f);
    EXPECT_FLOAT_EQ(effects[0].HDPosY, 4.0f);
    EXPECT_EQ(effects[0].TriggerReset, 7);

    std::unique_ptr<unsigned char[]> archive;
    int length = 0;
    ASSERT_TRUE(store()->getsetPartilceFilesData(archive, length));
    ASSERT_GT(length, 4);
    // P and K are the first two bytes of a ZIP archive.
    EXPECT_EQ(archive[0], 'P');
    EXPECT_EQ(archive[1], 'K');
    // Starts as true so that false must come from the store. Reading the archive does not set the
    // flag; that takes the separate call below.
    bool extracted = true;
    ASSERT_TRUE(store()->getParticlesExtracted(extracted));
    EXPECT_FALSE(extracted);
    ASSERT_TRUE(store()->setParticlesExtracted());
    ASSERT_TRUE(store()->getParticlesExtracted(extracted));
    EXPECT_TRUE(extracted);

    raw().exec("DELETE FROM UtilsData");
    std::unique_ptr<unsigned char[]> none;
    // An empty UtilsData table is a failed read, and the caller's pointer stays null.
    EXPECT_FALSE(store()->getsetPartilceFilesData(none, length));
    EXPECT_EQ(none, nullptr);
}

}  // namespace
