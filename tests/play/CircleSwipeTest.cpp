// Swipes on the letter circle: picking, dropping by moving back, the line and the strip, the shake, releases
// anywhere, refused touches and a second finger.
#include <gtest/gtest.h>

#include "core/GlobalSettingManager.h"
#include "engine/scene/Label.h"
#include "tests/play/CircleTestSupport.h"

namespace {

using circletest::CircleTest;
using circletest::PlayJournal;
using Entries = std::vector<std::string>;

// Drives the letter circle with simulated touches and checks three results: the picked state kept
// in each tile's record, the events and sounds in a journal, and what the line and strip show. The
// fixture loads a five-letter puzzle in which letter index 0 is A and 4 is E, so tests address
// tiles by index. A journal has to be created before the first touch, since it hears only events
// fired after it registers. Some tests bypass touches and call the line, the strip's events or the
// circle's reset methods directly.
class CircleSwipeTest : public CircleTest {
protected:
    // The base fixture must run first because it creates the host, board, circle and strip that
    // load() dereferences.
    void SetUp() override {
        CircleTest::SetUp();
        // A failed ASSERT leaves only the function it stands in, so without this check the set-up
        // would go on to load into parts that may still be null.
        if (HasFatalFailure()) return;
        // Word indices follow this list: ABC is "word 0" in the journal. Any other spelling, such
        // as ABD or a lone E, counts as wrong.
        puzzle = madePuzzle("ABCDE", {"ABC", "EDA"});
        load(puzzle);
    }
    // Moves touch 0 from where it is onto the tile, through the circle's centre.
    void moveOnto(int letterIndex, int id = 0) {
        // A straight move between two tiles could touch a tile lying between them and pick it too;
        // the detour through the empty middle prevents that.
        driver().touchMove(id, circleCentre());
        driver().touchMove(id, tilePoint(letterIndex));
        driver().step();
    }
    // Kept for the whole test, as colours are compared with it and one test loads it a second
    // time.
    _GameData puzzle;
};

TEST_F(CircleSwipeTest, PickingFiresTheLetterAndColoursTheTile) {
    PlayJournal journal(driver());
    driver().touchBegin(0, tilePoint(1));
    // The journal collects new sounds just before it notes an event, so this order shows that the
    // sound was played before the event reached the journal.
    EXPECT_EQ(journal.take(), (Entries{"sound tileselect", "select B"}));
    engine::Sprite* tile = grid->getTileForLetterIndex(1);
    EXPECT_TRUE(picked(1));
    EXPECT_EQ(tile->getOpacity(), 255);
    EXPECT_EQ(tile->getColor(), puzzle.lineColor);
    EXPECT_EQ(tile->getChildByTag(GameGrid::kTagTileLabel)->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(strip->getText(), "B");
    driver().touchEnd(0, tilePoint(1));
    // The look and the record are reset by the release itself; no frame is stepped in between.
    EXPECT_FALSE(picked(1));
    EXPECT_EQ(tile->getOpacity(), 0);
    EXPECT_EQ(tile->getColor(), puzzle.boardColor);
    EXPECT_EQ(tile->getChildByTag(GameGrid::kTagTileLabel)->getColor(), puzzle.tileTextColor);
}

// Whether a swipe exists is decided where the touch begins. This one begins in the empty middle,
// so passing over A and C later picks nothing and the release reports no word, not even a wrong
// one.
TEST_F(CircleSwipeTest, ATouchBetweenTilesStartsNoSwipe) {
    PlayJournal journal(driver());
    driver().touchBegin(0, circleCentre());
    driver().touchMove(0, tilePoint(0));
    driver().touchMove(0, tilePoint(2));
    driver().touchEnd(0, tilePoint(2));
    driver().step();
    EXPECT_TRUE(journal.take().empty());
    EXPECT_FALSE(grid->IsSwiping());
    EXPECT_TRUE(grid->getPickedTiles().empty());
    EXPECT_EQ(strip->getText(), "");
}

TEST_F(CircleSwipeTest, MovingBackDropsTheLaterTilesLastFirst) {
    PlayJournal journal(driver());
    driver().touchBegin(0, tilePoint(0));
    moveOnto(1);
    moveOnto(2);
    moveOnto(3);
    EXPECT_EQ(journal.with("select"), (Entries{"select A", "select B", "select C", "select D"}));
    // There is one segment fewer than picked tiles: four tiles give three segments, and after
    // going back to B two tiles leave one.
    EXPECT_EQ(grid->getLine()->getSegments().size(), 3u);
    EXPECT_EQ(strip->getText(), "ABCD");
    journal.take();

    moveOnto(1);
    // Each dropped tile gets its own sound and event, and D goes before C because the picks are
    // undone from the end.
    EXPECT_EQ(journal.take(), (Entries{"sound tiledeselect", "drop D", "sound tiledeselect", "drop C"}));
    EXPECT_EQ(grid->getLine()->getSegments().size(), 1u);
    EXPECT_EQ(grid->getLine()->getTip(), grid->getTileForLetterIndex(1)->getPosition());
    EXPECT_EQ(strip->getText(), "AB");
    EXPECT_FALSE(picked(2));
    EXPECT_FALSE(picked(3));

    // Moving onto the last picked tile again changes nothing.
    driver().touchMove(0, tilePoint(1) + engine::Vec2(2, 2));
    driver().step();
    EXPECT_TRUE(journal.take().empty());

    moveOnto(3);
    EXPECT_EQ(journal.take(), (Entries{"sound tileselect", "select D"}));
    auto* record = static_cast<_GridTileData*>(grid->getTileForLetterIndex(3)->getUserData());
    // Pick orders count from 1 and dropped numbers are used again: D was fourth in ABCD, but after
    // the return to B it is picked third.
    EXPECT_EQ(record->pickOrder, 3);
    EXPECT_EQ(strip->getText(), "ABD");

    driver().touchEnd(0, tilePoint(3));
    // ABD is not in the puzzle. The wrong-word sound is missing here because it comes later,
    // during the strip's shake.
    EXPECT_EQ(journal.take(), (Entries{"empty wrong"}));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(picked(i)) << i;
    EXPECT_FALSE(grid->IsSwiping());
}

TEST_F(CircleSwipeTest, TheLineJoinsThePickedTilesAndRunsToTheFinger) {
    // The expected radius depends on the resolution class, so the test asks the same setting
    // instead of fixing one number.
    const float width = GlobalSettingManager::getInstance()->IsMidRes() ? 10.0f : 20.0f;
    LineContainer* line = grid->getLine();
    driver().touchBegin(0, tilePoint(0));
    driver().step();
    EXPECT_TRUE(line->getPrimitives().empty());  // nothing before the finger moves

    const engine::Vec2 finger = circleCentre();
    driver().touchMove(0, finger);
    driver().step();
    ASSERT_EQ(line->getPrimitives().size(), 1u);  // only the live segment
    const auto& live = line->getPrimitives()[0];
    EXPECT_EQ(live.type, engine::DrawNode::Primitive::Type::Segment);
    EXPECT_EQ(live.radius, width);
    EXPECT_EQ(live.points[0], grid->getTileForLetterIndex(0)->getPosition());
    // The line is drawn in the circle's own coordinates. Tile positions are already in that space,
    // while the finger's world point has to be converted.
    EXPECT_EQ(live.points[1], grid->convertToNodeSpace(finger));
    EXPECT_FLOAT_EQ(live.color.b, puzzle.lineColor.b / 255.0f);

    driver().touchMove(0, tilePoint(2));
    driver().step();
    ASSERT_EQ(line->getPrimitives().size(), 2u);
    // The segment joining the two picked tiles must come first in the drawing; only the number of
    // primitives accounts for the second one.
    EXPECT_EQ(line->getPrimitives()[0].points[0], grid->getTileForLetterIndex(0)->getPosition());
    EXPECT_EQ(line->getPrimitives()[0].points[1], grid->getTileForLetterIndex(2)->getPosition());

    driver().touchEnd(0, tilePoint(2));
    driver().step();
    EXPECT_EQ(line->getLineType(), LINE_TYPE_NONE);
    EXPECT_TRUE(line->getSegments().empty());
    EXPECT_TRUE(line->getPrimitives().empty());
}

TEST_F(CircleSwipeTest, RemovingALineFromAnEmptyListChangesNothing) {
    LineContainer* line = grid->getLine();
    // Removing must tolerate an empty list, and the AddLine that follows shows the list is still
    // usable.
    line->RemoveLine();
    EXPECT_TRUE(line->getSegments().empty());
    line->setTip(engine::Vec2(1, 2));
    line->AddLine(engine::Vec2(3, 4));
    EXPECT_EQ(line->getTip(), engine::Vec2(1, 2));  // the circle moves the tip itself
    ASSERT_EQ(line->getSegments().size(), 1u);
    EXPECT_EQ(line->getSegments()[0].end, engine::Vec2(3, 4));
}

TEST_F(CircleSwipeTest, ASwipeOverOneTileIsAWrongWordAndTheStripShakes) {
    PlayJournal journal(driver());
    const engine::Vec2 home = strip->getLabel()->getPosition();
    driver().touchBegin(0, tilePoint(4));
    driver().touchEnd(0, tilePoint(4));
    EXPECT_EQ(journal.take(), (Entries{"sound tileselect", "select E", "empty wrong"}));
    EXPECT_EQ(strip->getText(), "E");  // the wrong word stays while it shakes
    EXPECT_TRUE(strip->isShaking());
    driver().advance(0.05);
    EXPECT_LT(strip->getLabel()->getPositionX(), home.x);  // first to the left
    driver().advance(0.1);
    // The time adds up over the calls: no sound by 0.15, one by 0.25, and the second by 0.45, when
    // the text and the holder are gone as well. Changing the shake's timing means changing these
    // steps.
    EXPECT_EQ(journal.count("sound wrongword3_4"), 0);
    driver().advance(0.1);
    EXPECT_EQ(journal.count("sound wrongword3_4"), 1);
    EXPECT_EQ(strip->getText(), "E");
    driver().advance(0.2);
    EXPECT_EQ(journal.count("sound wrongword3_4"), 2);
    EXPECT_EQ(strip->getText(), "");
    EXPECT_FALSE(strip->getHolder()->isVisible());
    // The label must return to exactly where it began, or repeated shakes would make it drift.
    EXPECT_EQ(strip->getLabel()->getPosition(), home);
}

TEST_F(CircleSwipeTest, APickDuringTheShakeStartsTheStripAfresh) {
    PlayJournal journal(driver());
    const engine::Vec2 home = strip->getLabel()->getPosition();
    swipeTiles({1, 0});  // "BA": wrong
    EXPECT_TRUE(strip->isShaking());
    // 0.1 falls inside the shake but before its first sound, so the count of zero at the end
    // proves that the sounds were stopped too.
    driver().advance(0.1);
    driver().touchBegin(0, tilePoint(2));
    EXPECT_FALSE(strip->isShaking());
    EXPECT_EQ(strip->getLabel()->getPosition(), home);
    EXPECT_EQ(strip->getText(), "C");
    // Longer than the whole shake, so anything left running from it would have cleared the C by
    // now.
    driver().advance(0.6);  // the stopped shake clears nothing later
    EXPECT_EQ(strip->getText(), "C");
    EXPECT_TRUE(strip->getHolder()->isVisible());
    EXPECT_EQ(journal.count("sound wrongword3_4"), 0);
    driver().touchEnd(0, tilePoint(2));
}

TEST_F(CircleSwipeTest, TheStripCutsTheLastOccurrenceOfADroppedLetter) {
    _GameData eve = madePuzzle("EVEN", {"EVEN"});
    load(eve);
    driver().touchBegin(0, tilePoint(0));
    moveOnto(1);
    moveOnto(2);
    EXPECT_EQ(strip->getText(), "EVE");
    moveOnto(1);
    // The drop event names just the letter, so the strip has to choose which E goes. Cutting the
    // first one would leave VE instead of EV.
    EXPECT_EQ(strip->getText(), "EV");
    driver().touchEnd(0, tilePoint(1));
}

TEST_F(CircleSwipeTest, TheStripIgnoresADropOfALetterItDoesNotShowButKeepsItsHolder) {
    // The events are fired by hand with no tile picked, which shows that the strip follows events
    // alone.
    EventSelectedLetter a("A");
    EventManager::FireEvent(a);
    EventRemoveDeselectedLetter z("Z");
    EventManager::FireEvent(z);
    EXPECT_EQ(strip->getText(), "A");
    EXPECT_TRUE(strip->getHolder()->isVisible());
    // Never longer than 24 letters.
    for (int i = 0; i < 30; ++i) {
        EventSelectedLetter b("B");
        EventManager::FireEvent(b);
    }
    // One A and thirty Bs were sent, 31 letters in all; those beyond the limit are discarded.
    EXPECT_EQ(strip->getText().size(), 24u);
    // False means the word was not wrong, so the strip empties at once instead of shaking first.
    EventEmptyLetterRack right(false);
    EventManager::FireEvent(right);
    EXPECT_EQ(strip->getText(), "");
    EXPECT_FALSE(strip->getHolder()->isVisible());
    EXPECT_FALSE(strip->isShaking());
}

TEST_F(CircleSwipeTest, TheStripTakesThePuzzlesLineColourForItsHolderAndWhiteLetters) {
    LetterRack* fresh = LetterRack::create();
    ASSERT_NE(fresh, nullptr);
    host->addChild(fresh);
    // This strip is initialised but given no puzzle, so it still has its default colour, while the
    // fixture's strip was loaded during set-up.
    fresh->InitializeLetterRack(400, 80);
    EXPECT_EQ(fresh->getLabel()->getColor(), engine::Color3B(253, 245, 166));  // until the first puzzle
    EXPECT_FALSE(fresh->getHolder()->isVisible());
    EXPECT_EQ(strip->getLabel()->getColor(), engine::Color3B(255, 255, 255));
    EXPECT_EQ(strip->getHolder()->getColor(), puzzle.lineColor);
    fresh->removeFromParent();
}

TEST_F(CircleSwipeTest, AReleaseOutsideTheCircleStillEndsTheSwipeWithItsWord) {
    PlayJournal journal(driver());
    std::vector<engine::Vec2> path = pathThrough({0, 1, 2});
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // The circle's area ends at 0.40 of the window height (0.02 offset plus 0.38), so 0.95 lies
    // well outside it.
    path.push_back(engine::Vec2(window.width * 0.5f, window.height * 0.95f));
    driver().swipe(path, 3);
    EXPECT_EQ(journal.with("word"), (Entries{"word 0"}));
    // The lookup matches by prefix and would return "empty wrong" as well, so this single entry
    // also rules out a wrong word.
    EXPECT_EQ(journal.with("empty"), (Entries{"empty"}));
    EXPECT_EQ(grid->getFoundCount(), 1);
}

TEST_F(CircleSwipeTest, ASecondFingerDuringASwipeIsRefusedAndItsLiftIgnored) {
    PlayJournal journal(driver());
    driver().touchBegin(0, tilePoint(0));
    moveOnto(1);
    driver().touchBegin(1, tilePoint(3));
    EXPECT_FALSE(picked(3));
    driver().touchMove(1, tilePoint(4));
    driver().touchEnd(1, tilePoint(4));
    EXPECT_FALSE(picked(4));
    EXPECT_TRUE(grid->IsSwiping());
    EXPECT_TRUE(picked(0));
    EXPECT_TRUE(picked(1));
    EXPECT_EQ(journal.with("select"), (Entries{"select A", "select B"}));
    // Had the second finger's lift ended the swipe, AB would have been judged here and an "empty"
    // entry noted.
    EXPECT_TRUE(journal.with("empty").empty());
    // The first finger carries on from B, and ABC is still found, so the refused touch left the
    // pick list untouched.
    moveOnto(2);
    driver().touchEnd(0, tilePoint(2));
    EXPECT_EQ(journal.with("word"), (Entries{"word 0"}));
    EXPECT_EQ(journal.with("empty"), (Entries{"empty"}));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(picked(i)) << i;
    // The next swipe starts normally.
    driver().touchBegin(2, tilePoint(4));
    EXPECT_TRUE(picked(4));
    driver().touchCancel(2, tilePoint(4));
    EXPECT_FALSE(picked(4));
    EXPECT_EQ(strip->getText(), "");
}

TEST_F(CircleSwipeTest, ACancelledSwipeUnpicksEverythingWithoutAShake) {
    PlayJournal journal(driver());
    driver().touchBegin(0, tilePoint(0));
    moveOnto(1);
    driver().touchCancel(0, tilePoint(1));
    // AB is not a word and a normal release would give "empty wrong"; a cancel skips that
    // judgement and clears the strip immediately.
    EXPECT_EQ(journal.with("empty"), (Entries{"empty"}));
    EXPECT_FALSE(strip->isShaking());
    EXPECT_EQ(strip->getText(), "");
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(picked(i)) << i;
    EXPECT_EQ(grid->getFoundCount(), 0);
}

TEST_F(CircleSwipeTest, TouchesAreRefusedWhilePausedOrWhileTheScreenIsHidden) {
    grid->PauseResumeEventLoop(true);
    driver().touchBegin(0, tilePoint(0));
    EXPECT_FALSE(picked(0));
    // Each refused touch is lifted again so that the next attempt with the same id is a fresh one.
    driver().touchEnd(0, tilePoint(0));
    // Resumed before the host is hidden, so that the second refusal can come only from the hiding.
    // It is the parent that is hidden, not the circle itself.
    grid->PauseResumeEventLoop(false);
    host->setVisible(false);
    driver().touchBegin(0, tilePoint(0));
    EXPECT_FALSE(picked(0));
    driver().touchEnd(0, tilePoint(0));
    host->setVisible(true);
    driver().touchBegin(0, tilePoint(0));
    EXPECT_TRUE(picked(0));
    driver().touchEnd(0, tilePoint(0));
}


// The circle's reset steps, which no flow of the game uses: ResetTileNormalGrid gives the picked tiles back their
// look but keeps the list; ResetData forgets the list and the line's segments but leaves the tiles' look alone.
TEST_F(CircleSwipeTest, TheTwoResetStepsEachUndoTheirOwnHalfOfASwipe) {
    driver().touchBegin(0, tilePoint(0));
    moveOnto(2);
    moveOnto(4);
    ASSERT_EQ(grid->getPickedTiles().size(), 3u);
    ASSERT_EQ(grid->getLine()->getSegments().size(), 2u);

    grid->ResetTileNormalGrid();
    EXPECT_EQ(grid->getPickedTiles().size(), 3u);
    EXPECT_EQ(grid->getLine()->getSegments().size(), 2u);
    for (int i : {0, 2, 4}) {
        EXPECT_FALSE(picked(i)) << i;
        // An unpicked tile is fully transparent and a picked one has opacity 255, so opacity shows
        // the look independently of the record.
        EXPECT_EQ(grid->getTileForLetterIndex(i)->getOpacity(), 0) << i;
    }

    driver().touchMove(0, tilePoint(1));  // picks B with pick order 4: the count still ran on
    ASSERT_TRUE(picked(1));
    EXPECT_EQ(static_cast<_GridTileData*>(grid->getTileForLetterIndex(1)->getUserData())->pickOrder, 4);

    grid->ResetData();
    EXPECT_TRUE(grid->getPickedTiles().empty());
    EXPECT_TRUE(grid->getLine()->getSegments().empty());
    EXPECT_TRUE(picked(1));  // its look and record stay as they were
    EXPECT_EQ(grid->getTileForLetterIndex(1)->getOpacity(), 255);
    // The release arrives with the pick list already emptied, so ending a swipe has to cope with
    // no picked tiles.
    driver().touchEnd(0, tilePoint(1));
}

TEST_F(CircleSwipeTest, TheWordBookFlagIsSetClearedAndReadAlone) {
    EXPECT_FALSE(grid->AreMoreWordsInBook());
    grid->SetMoreWordsInBook();
    EXPECT_TRUE(grid->AreMoreWordsInBook());
    // Loading cleans the circle and fills it again, yet the flag survives; it goes back to false
    // only through its own reset call below.
    load(puzzle);  // a reload leaves it to its holder
    EXPECT_TRUE(grid->AreMoreWordsInBook());
    grid->ResetMoreWordsInBook();
    EXPECT_FALSE(grid->AreMoreWordsInBook());
}

}  // namespace
