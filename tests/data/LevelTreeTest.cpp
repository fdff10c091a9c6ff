// The level tree, the position row and the badges.
#include <gtest/gtest.h>

#include "data/LocalDBHelper.h"
#include "data/LocalDBManager.h"
#include "tests/data/StoreFixture.h"

namespace {

using engine::Color3B;
using storetest::StoreTest;

// Drives the store's calls for levels, sublevels, childlevels and badges, and checks most results
// through raw SQL on the same tables, so a writer is not judged only by its own reader. The
// fixture starts the store before a test body runs. The tests then read the tree, move the
// position kept in LevelInfo, or restore saved records. Moving the position also sets Completed on
// what lies before it, so the position and completion helpers are often used together.
LocalDBManager* store() { return LocalDBManager::getInstance(); }

class LevelTreeTest : public StoreTest {
protected:
    void SetUp() override {
        StoreTest::SetUp();
        startStore();
    }
    // Joins the three ids into one text such as 1,5,21, so one comparison covers the whole
    // position. In SQLite a NULL in one column makes the joined text NULL.
    std::string position() { return raw().value("SELECT Level||','||Sublevel||','||Childlevel FROM LevelInfo"); }
    // Gives the completed ids in key order with a space after each: 20 and 21 become "20 21 ", and
    // no completed row gives an empty text. Table and key are pasted into the SQL, so pass fixed
    // names.
    std::string completed(const std::string& table, const std::string& key) {
        std::string ids;
        for (const std::string& id : raw().column("SELECT " + key + " FROM " + table + " WHERE Completed=1 ORDER BY " + key))
            ids += id + " ";
        return ids;
    }
};

TEST_F(LevelTreeTest, LevelsNestTheirSublevelsWithParsedColours) {
    std::vector<_LevelData> levels;
    ASSERT_TRUE(store()->getLevelData(levels));
    ASSERT_EQ(levels.size(), 3u);
    std::vector<int> sublevelIds;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].Levelid, static_cast<int>(i) + 1);
        EXPECT_EQ(levels[i].Name, "Level " + std::to_string(i + 1));
        for (const _SublevelData& s : levels[i].Sublevels) sublevelIds.push_back(s.Sublevelid);
        EXPECT_EQ(levels[i].Sublevels.size(), 2u);
    }
    EXPECT_EQ(sublevelIds, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(levels[0].Color, Color3B(192, 57, 43));
    EXPECT_EQ(levels[0].Sublevels[1].Color, Color3B(211, 84, 0));
    EXPECT_EQ(levels[0].Sublevels[1].Name, "2");
}

TEST_F(LevelTreeTest, EmptyLevelColourGivesTheDefault) {
    raw().exec("UPDATE Level SET Color='' WHERE Levelid=2");
    std::vector<_LevelData> levels;
    ASSERT_TRUE(store()->getLevelData(levels));
    // Index 1 is Levelid 2 because the list is ordered by id. An empty colour text does not fail
    // the read.
    EXPECT_EQ(levels[1].Color, Color3B(255, 255, 0));
}

TEST_F(LevelTreeTest, EmptyTablesAndLevelsWithoutSublevels) {
    std::vector<_SublevelData> sublevels;
    // A level without sublevels is a valid answer, true with an empty list, whereas a tree without
    // any level is a failure.
    EXPECT_TRUE(store()->getSublevelData(99, sublevels));
    EXPECT_TRUE(sublevels.empty());
    raw().exec("DELETE FROM Level");
    std::vector<_LevelData> levels;
    EXPECT_FALSE(store()->getLevelData(levels));
}

TEST_F(LevelTreeTest, ChildlevelsOfASublevel) {
    std::vector<_ChildlevelData> children;
    ASSERT_TRUE(store()->getChildlevelData(3, children));
    ASSERT_EQ(children.size(), 8u);
    EXPECT_EQ(children.front().Childlevelid, 9);
    EXPECT_EQ(children.back().Childlevelid, 16);
    for (const _ChildlevelData& c : children) {
        EXPECT_EQ(c.Sublevelid, 3);
        EXPECT_EQ(c.LineColor, Color3B(39, 110, 60));
        EXPECT_FALSE(c.Word.empty());
    }
}

TEST_F(LevelTreeTest, SingleValueReaders) {
    // The five readers share one signature, so a table of member pointers puts them through the
    // same checks. Two of them return the last id, not a count: level 2 has two sublevels but
    // gives 4.
    struct Case {
        const char* name;
        bool (LocalDBManager::*read)(int, int&);
        int argument, expected;
    } cases[] = {
        {"sublevel of childlevel 9", &LocalDBManager::getSublevelFromChildlevel, 9, 3},
        {"level of sublevel 4", &LocalDBManager::getLevelFromSublevel, 4, 2},
        {"last sublevel of level 2", &LocalDBManager::getSublevelsForLevel, 2, 4},
        {"last childlevel of sublevel 3", &LocalDBManager::getChildlevelsForSublevel, 3, 16},
        {"reward coins of sublevel 2", &LocalDBManager::getRewardCoinsForSublevel, 2, 0},
    };
    for (const Case& c : cases) {
        // Starting at -1 tells a written 0, as expected for the reward coins, from a value that
        // was not set.
        int value = -1;
        EXPECT_TRUE((store()->*c.read)(c.argument, value)) << c.name;
        EXPECT_EQ(value, c.expected) << c.name;
        int untouched = -1;
        EXPECT_FALSE((store()->*c.read)(999, untouched)) << c.name;
        EXPECT_EQ(untouched, -1) << c.name;
    }
    std::string name, image, levelName, sublevelName, levelImage;
    ASSERT_TRUE(store()->getCurrentLevelNameImage(2, name, image));
    EXPECT_EQ(name, "Level 2");
    EXPECT_EQ(image, "Tile3.jpg");
    ASSERT_TRUE(store()->getSublevelNameImage(5, levelName, sublevelName, levelImage));
    EXPECT_EQ(levelName, "Level 3");
    EXPECT_EQ(sublevelName, "5");
    EXPECT_EQ(levelImage, "Tile4.jpg");
}

TEST_F(LevelTreeTest, PositionSetters) {
    int level = 0, sublevel = 0, childlevel = 0;
    ASSERT_TRUE(store()->getCurrentLevelSublevel(level, sublevel, childlevel));
    EXPECT_EQ(std::vector<int>({level, sublevel, childlevel}), std::vector<int>({1, 1, 1}));

    // Only the direct predecessors are marked, sublevel 5-1=4 and childlevel 21-1=20. The level
    // stays 1 although sublevel 5 belongs to level 3: this setter does not derive it.
    EXPECT_TRUE(store()->setCurrentSublevel(5, 21));
    EXPECT_EQ(position(), "1,5,21");
    EXPECT_EQ(completed("Sublevel", "Sublevelid"), "4 ");
    EXPECT_EQ(completed("Childlevel", "Childlevelid"), "20 ");

    EXPECT_TRUE(store()->setCurrentChildlevel(22));
    EXPECT_EQ(position(), "1,5,22");
    EXPECT_EQ(completed("Childlevel", "Childlevelid"), "20 21 ");

    EXPECT_TRUE(store()->setCurrentLevel(3));
    EXPECT_EQ(position(), "3,5,22");
    EXPECT_EQ(completed("Level", "Levelid"), "2 ");
}

TEST_F(LevelTreeTest, FirstPositionCompletesNothing) {
    // The predecessor of id 1 would be 0, which matches no row, so the call succeeds without a
    // completion mark.
    EXPECT_TRUE(store()->setCurrentLevelSublevel(1, 1, 1));
    EXPECT_EQ(completed("Level", "Levelid") + completed("Sublevel", "Sublevelid") +
                  completed("Childlevel", "Childlevelid"),
              "");
    EXPECT_EQ(raw().value("SELECT Started FROM Level WHERE Levelid=1"), "1");
}

TEST_F(LevelTreeTest, SettersRunEveryStatementAndReportTheLast) {
    raw().exec("DROP TABLE LevelInfo");
    // The position itself was not stored: a failure, though the completion marks ran.
    EXPECT_FALSE(store()->setCurrentSublevel(3, 9));
    EXPECT_EQ(completed("Sublevel", "Sublevelid"), "2 ");
    EXPECT_EQ(completed("Childlevel", "Childlevelid"), "8 ");
    // With a second table gone the call still fails, yet the mark on level 1 must arrive.
    raw().exec("DROP TABLE Childlevel");
    EXPECT_FALSE(store()->setCurrentLevelSublevel(2, 4, 18));
    EXPECT_EQ(completed("Level", "Levelid"), "1 ");
}

TEST_F(LevelTreeTest, RebuildPositionMarksEverythingBefore) {
    // The setters mark one predecessor; this call marks the whole range. For 2,4,18 that is level
    // 1, sublevels 1 to 3 and childlevels 1 to 17, the last in Childlevel and in WordData.
    EXPECT_TRUE(LocalDBHelper::getInstance()->SetAllCurrentLevelSublevelUpdates(2, 4, 18));
    EXPECT_EQ(position(), "2,4,18");
    EXPECT_EQ(completed("Level", "Levelid"), "1 ");
    EXPECT_EQ(completed("Sublevel", "Sublevelid"), "1 2 3 ");
    EXPECT_EQ(raw().value("SELECT count(*) FROM Childlevel WHERE Completed=1 AND Started=1"), "17");
    // The text 10 is Started=1 followed by Completed=0: the current childlevel is open, not
    // solved.
    EXPECT_EQ(raw().value("SELECT Started||Completed FROM Childlevel WHERE Childlevelid=18"), "10");
    EXPECT_EQ(raw().value("SELECT Started||Completed FROM Sublevel WHERE Sublevelid=4"), "10");
    EXPECT_EQ(raw().value("SELECT count(*) FROM WordData WHERE Completed=1"), "17");
}

TEST_F(LevelTreeTest, RestoredProgressMovesThePositionBehindIt) {
    _SublevelDBData first;
    first.childlevelId = 9;
    first.hintsUsed = 2;
    first.pointsWon = 30;
    first.starsWon = 3;
    first.started = 1;
    first.completed = 1;
    _SublevelDBData last = first;
    last.childlevelId = 16;
    std::vector<_SublevelDBData> records{first, last};
    EXPECT_TRUE(store()->setLevelSublevelDetails(records));
    EXPECT_EQ(raw().value("SELECT HintsUsed||','||PointsWon||','||StarsWon FROM Childlevel WHERE Childlevelid=9"),
              "2,30,3");
    // The last record, childlevel 16, is completed, so the position moves on to 17, which lies in
    // sublevel 4 of level 2.
    EXPECT_EQ(position(), "2,4,17");

    // A last record that is not completed is itself the position: 24 stays 24, in sublevel 5 of
    // level 3.
    records.back().completed = 0;
    records.back().childlevelId = 24;
    EXPECT_TRUE(store()->setLevelSublevelDetails(records));
    EXPECT_EQ(position(), "3,5,24");
}

// A record of a childlevel the content lacks stored nothing; the list stops there and the position stays, as it
// does when the position behind the last record lies outside the level tree.
TEST_F(LevelTreeTest, RestoreOfAChildlevelWithoutARowFailsAndLeavesThePosition) {
    ASSERT_TRUE(store()->setCurrentSublevel(2, 6));
    const std::string last = raw().value("SELECT max(Childlevelid) FROM Childlevel");
    _SublevelDBData known;
    known.childlevelId = 9;
    known.pointsWon = 30;
    known.started = 1;
    for (int unknown : {99999, -1, std::stoi(last)}) {
        SCOPED_TRACE(unknown);
        _SublevelDBData missing = known;
        missing.childlevelId = unknown;
        missing.completed = 1;  // at the last childlevel: the position behind it is outside the tree
        std::vector<_SublevelDBData> records{missing, known};
        // The last childlevel has a row, so it goes to the end of the list, where its successor
        // decides the position. The ids without a row go first, so the list stops before the known
        // record.
        if (unknown == std::stoi(last)) records = {known, missing};
        EXPECT_FALSE(store()->setLevelSublevelDetails(records));
        EXPECT_EQ(position(), "1,2,6");
    }
    // The 30 comes from the third round, where record 9 precedes the failing one.
    EXPECT_EQ(raw().value("SELECT PointsWon FROM Childlevel WHERE Childlevelid=9"), "30")
        << "the known record before the last one was written (the caller stores a restore all or nothing)";
}

TEST_F(LevelTreeTest, EmptyRestoreLeavesThePosition) {
    ASSERT_TRUE(store()->setCurrentSublevel(2, 6));
    std::vector<_SublevelDBData> none;
    // An empty list has no last record to derive a position from, so it counts as a failure.
    EXPECT_FALSE(store()->setLevelSublevelDetails(none));
    EXPECT_EQ(position(), "1,2,6");
    std::vector<_ChildlevelData> children;
    EXPECT_FALSE(store()->setChildlevelDetails(children));
}

TEST_F(LevelTreeTest, Badges) {
    std::vector<_BadgeData> badges;
    ASSERT_TRUE(store()->getAllBadgeData(badges));
    ASSERT_EQ(badges.size(), 151u);
    EXPECT_EQ(badges[0].Name, "ANT");
    EXPECT_EQ(badges[0].Image, "bg_1.png");
    EXPECT_EQ(badges[0].Started, 1);

    EXPECT_TRUE(store()->setBadgeData(3, 1, 3));
    // Reading the badge back by its id shows that the change was stored.
    _BadgeData badge;
    ASSERT_TRUE(store()->getBadgeData(3, badge));
    EXPECT_EQ(badge.Id, 3);
    EXPECT_EQ(badge.Started, 1);
    EXPECT_EQ(badge.Unlocked, 1);
    EXPECT_EQ(badge.CurrentDays, 3);
    EXPECT_EQ(badge.UnlockDays, 3);
}

}  // namespace
