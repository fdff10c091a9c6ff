// The advance after a solved puzzle: the stored position moves on by one childlevel, carrying into the next
// sublevel and level, with exactly one completion event; replays and daily puzzles only announce.
#include <gtest/gtest.h>

#include "tests/play/ResultTestSupport.h"

namespace {

using resulttest::EventLog;

// Counts every completion event while alive.
struct CompletionEvents {
    EventLog<EventChildlevelCompleted> childlevel;
    EventLog<EventSublevelCompleted> sublevel;
    EventLog<EventLevelCompleted> level;
    EventLog<EventChildlevelAlreadyCompleted> replay;
    EventLog<EventDailyPuzzleCompleted> daily;
    EventLog<EventDailyPuzzleAlreadyCompleted> dailyReplay;
    // Summing the six logs lets one check on 1 prove both that the expected event fired and that
    // no other kind fired beside it.
    std::size_t total() const {
        return childlevel.size() + sublevel.size() + level.size() + replay.size() + daily.size() + dailyReplay.size();
    }
};

// Sublevel and childlevel numbers run on through the whole content instead of restarting: the
// puzzle after 1/1/4 is 1/2/5, and the one after 1/2/8 is 2/3/9.
struct Advance {
    const char* name;
    int level, sublevel, childlevel;                // the position before; the current childlevel is solved
    int nextLevel, nextSublevel, nextChildlevel;    // stored afterwards
    int lastSublevel, lastChildlevel;               // bounds afterwards
    char event;                                     // 'c' childlevel, 's' sublevel, 'l' level completed
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Advance; a failing row is then reported by its name instead of its raw bytes.
void PrintTo(const Advance& a, std::ostream* out) { *out << a.name; }

class Progression : public resulttest::ResultTest {};

class ProgressionAdvance : public resulttest::ResultTest, public ::testing::WithParamInterface<Advance> {};

TEST_P(ProgressionAdvance, StoresTheNextPositionAndFiresExactlyOneEvent) {
    const Advance& c = GetParam();
    placeAt(c.level, c.sublevel, c.childlevel);
    LevelManager* levels = LevelManager::getInstance();
    // Created after placeAt, so that only events of the move itself are counted.
    CompletionEvents events;
    // The 17 points and 2 stars are not used to find the next position; they have to come back
    // unchanged in the event checked below.
    levels->MoveNextSubLevel(c.childlevel, 17, 2);

    EXPECT_EQ(events.total(), 1u);
    expectPosition(c.nextLevel, c.nextSublevel, c.nextChildlevel);
    EXPECT_EQ(levels->GetLastSublevel(), c.lastSublevel);
    EXPECT_EQ(levels->GetLastChildlevel(), c.lastChildlevel);

    // The store is read directly here, because the completed marks have to be saved and not merely
    // announced.
    LocalDBManager* store = LocalDBManager::getInstance();
    int completed = 0;
    switch (c.event) {
        case 'c':
            // The size is asserted before indexing: with an empty log, events[0] would read past
            // the end of the vector.
            ASSERT_EQ(events.childlevel.size(), 1u);
            EXPECT_EQ(events.childlevel.events[0].points, 17);
            EXPECT_EQ(events.childlevel.events[0].stars, 2);
            EXPECT_EQ(events.childlevel.events[0].childlevelId, c.childlevel);
            break;
        case 's':
            ASSERT_EQ(events.sublevel.size(), 1u);
            EXPECT_EQ(events.sublevel.events[0].points, 17);
            EXPECT_EQ(events.sublevel.events[0].stars, 2);
            // The ids are those of the solved puzzle, although the position has already moved on:
            // for 1/1/4 the event says sublevel 1, childlevel 4, while the store holds 1/2/5.
            EXPECT_EQ(events.sublevel.events[0].sublevelId, c.sublevel);
            EXPECT_EQ(events.sublevel.events[0].childlevelId, c.childlevel);
            ASSERT_TRUE(store->getSublevelCompletedStatus(c.sublevel, completed));
            EXPECT_EQ(completed, 1);
            break;
        // Finishing a level also finishes its last sublevel, but only the level event may fire;
        // the total of 1 above rules out an additional sublevel event.
        case 'l':
            ASSERT_EQ(events.level.size(), 1u);
            EXPECT_EQ(events.level.events[0].points, 17);
            EXPECT_EQ(events.level.events[0].stars, 2);
            EXPECT_EQ(events.level.events[0].levelId, c.level);
            EXPECT_EQ(events.level.events[0].sublevelId, c.sublevel);
            EXPECT_EQ(events.level.events[0].childlevelId, c.childlevel);
            break;
    }
    // The position store marks the solved childlevel completed.
    ASSERT_TRUE(store->getChildlevelCompletedStatus(c.childlevel, completed));
    EXPECT_EQ(completed, 1);
}

// The bounds decide the event. Childlevel 4 is the last of sublevel 1, but sublevel 2 still
// belongs to level 1, so the result is 's'. Childlevel 8 ends sublevel 2, which is the last of
// level 1, so the carry reaches the level and the result is 'l'.
INSTANTIATE_TEST_SUITE_P(
    Table, ProgressionAdvance,
    ::testing::Values(
        Advance{"InsideASublevel", 1, 1, 2, 1, 1, 3, 2, 4, 'c'},
        Advance{"ThirdToLastOfALongSublevel", 2, 3, 14, 2, 3, 15, 4, 16, 'c'},
        Advance{"LastChildlevelOfASublevel", 1, 1, 4, 1, 2, 5, 2, 8, 's'},
        Advance{"LastSublevelOfALevel", 1, 2, 8, 2, 3, 9, 4, 16, 'l'},
        // The last childlevel of the content moves on like any other: no advance rule stops; the bounds of
        // the level and sublevel that have no rows keep their values.
        Advance{"EndOfTheContent", 3, 6, 28, 4, 7, 29, 6, 28, 'l'}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Progression, AReplayOnlyAnnouncesWithItsSublevelAndLevel) {
    placeAt(2, 3, 10);
    CompletionEvents events;
    // Childlevel 3 lies before the current 10, which makes this a replay; its 99 points and 3
    // stars must not have any effect on the position.
    LevelManager::getInstance()->MoveNextSubLevel(3, 99, 3);
    ASSERT_EQ(events.total(), 1u);
    ASSERT_EQ(events.replay.size(), 1u);
    EXPECT_EQ(events.replay.events[0].childlevelId, 3);
    // Sublevel and level are those of the replayed childlevel 3, not the current 2/3.
    EXPECT_EQ(events.replay.events[0].sublevelId, 1);
    EXPECT_EQ(events.replay.events[0].levelId, 1);
    expectPosition(2, 3, 10);
    EXPECT_EQ(LevelManager::getInstance()->GetLastChildlevel(), 16);
}

TEST_F(Progression, AReplayOfAChildlevelWithoutRowsNamesSublevelAndLevelZero) {
    // The table above ends the content at childlevel 28, so both 40 and 35 lie beyond it; 35 is
    // still below the current 40 and therefore counts as a replay.
    placeAt(4, 7, 40);
    CompletionEvents events;
    LevelManager::getInstance()->MoveNextSubLevel(35, 10, 1);
    ASSERT_EQ(events.replay.size(), 1u);
    EXPECT_EQ(events.replay.events[0].sublevelId, 0);
    EXPECT_EQ(events.replay.events[0].levelId, 0);
}

TEST_F(Progression, SolvingAWholeSublevelInARowFiresOneEventPerPuzzle) {
    placeAt(1, 2, 5);
    CompletionEvents events;
    // Each call relies on the position stored by the one before: had 5 not moved on to 6, the call
    // with 6 would not solve the current childlevel.
    for (int childlevel = 5; childlevel <= 9; ++childlevel) LevelManager::getInstance()->MoveNextSubLevel(childlevel, 5, 1);
    ASSERT_EQ(events.total(), 5u);
    ASSERT_EQ(events.childlevel.size(), 4u);  // 5, 6, 7, and 9, the first of sublevel 3
    EXPECT_EQ(events.childlevel.events.back().childlevelId, 9);
    ASSERT_EQ(events.level.size(), 1u);  // 8 ends sublevel 2, the last of level 1
    EXPECT_EQ(events.level.events[0].childlevelId, 8);
    expectPosition(2, 3, 10);
    EXPECT_EQ(LevelManager::getInstance()->GetLastChildlevel(), 16);
}

TEST_F(Progression, ADailyPuzzleNeverMovesThePosition) {
    placeAt(1, 2, 6);
    for (bool again : {false, true}) {
        // Declared inside the loop, so each pass starts with empty logs and the total of 1 holds
        // for the replay as well as for the first solve.
        CompletionEvents events;
        LevelManager::getInstance()->MoveToLaunchMenu(again, 31, 3);
        ASSERT_EQ(events.total(), 1u);
        if (again) {
            EXPECT_EQ(events.dailyReplay.size(), 1u);
        } else {
            ASSERT_EQ(events.daily.size(), 1u);
            EXPECT_EQ(events.daily.events[0].points, 31);
            EXPECT_EQ(events.daily.events[0].stars, 3);
        }
        expectPosition(1, 2, 6);
    }
}

}  // namespace
