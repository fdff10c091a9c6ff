// The sublevel page on the headless driver: its tiles for the running sublevel, which tiles start a puzzle,
// the word round a tile's rim, the place opening after a finished sublevel with "Next", a finished sublevel
// opened from the map, a drag over a tile, and Back.
#include <gtest/gtest.h>

#include <cmath>

#include "core/GlobalSettingManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "screens/LevelView.h"
#include "screens/SublevelModel.h"
#include "screens/SublevelView.h"
#include "tests/screens/MenuTestSupport.h"
#include "tests/support/ParamNames.h"

namespace {

// Opens the page through the same events and view switches as the game, taps or swipes its nodes,
// and reads the result from the page, the current view and recorded events. Progress goes into the
// store first, since it decides which tiles count as solved, current or later. The helpers then
// fire the events that choose the sublevel and the kind of opening before they switch the view.
// Letter placement is tested apart from this, on a loose sprite handed straight to the page.
class SublevelPageTest : public menutest::MenuTest {
protected:
    SublevelView* page() { return static_cast<SublevelView*>(views()->GetView(VIEW_SUBLEVEL)); }
    LevelView* map() { return static_cast<LevelView*>(views()->GetView(VIEW_LEVEL)); }
    // Opens the page as the level map does.
    void openPage(int sublevel) {
        // Fired before the switch, so the page knows its sublevel when it is shown. No time is
        // advanced here; callers that need settled positions do that themselves.
        EventLevelChanged changed(sublevel);
        EventManager::FireEvent(changed);
        views()->switchView(VIEW_SUBLEVEL);
    }
    // Opens the page as the result screen does after the last puzzle of a sublevel.
    void openPlace(int sublevel) {
        // Must come before the level change that openPage fires, as it marks the coming opening as
        // one with the place and Next.
        EventOpenSublevelPlace place;
        EventManager::FireEvent(place);
        openPage(sublevel);
    }
    // The index counts from 0 within the sublevel: in sublevel 3, tile(3) is childlevel 12.
    engine::Sprite* tile(int index) { return page()->getTiles().at(static_cast<std::size_t>(index)); }
    // The texts on a tile and their colours.
    std::vector<engine::Label*> labelsOn(engine::Node* node) {
        // Direct children only, in child order. The letter tests rely on that order to match
        // labels with letters.
        std::vector<engine::Label*> labels;
        for (engine::Node* child : node->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) labels.push_back(label);
        return labels;
    }
    bool hasText(engine::Node* node, const std::string& text) {
        for (engine::Label* label : labelsOn(node))
            if (label->getString() == text) return true;
        return false;
    }
    std::string wordOf(int childlevel) {
        // Reads sublevel 3 alone, so only childlevels 9 to 16 have a word here; another id gives
        // an empty string.
        std::vector<_ChildlevelData> records;
        store()->getChildlevelData(3, records);
        for (const _ChildlevelData& record : records)
            if (record.Childlevelid == childlevel) return record.Word;
        return "";
    }
};

TEST_F(SublevelPageTest, TheRunningSublevelShowsSolvedCurrentAndLaterTiles) {
    playUpTo(3, 12);
    openPage(3);
    driver().advance(1.0);
    ASSERT_EQ(page()->getTiles().size(), 8u);
    // Two levels above the tile sprite is its row, so the first and fifth tiles must lie at
    // different heights.
    EXPECT_NE(tile(0)->getParent()->getParent()->getPositionY(), tile(4)->getParent()->getParent()->getPositionY());
    for (int i = 0; i < 3; ++i) {
        const std::string word = wordOf(9 + i);
        EXPECT_TRUE(hasText(tile(i), std::to_string(9 + i))) << i;
        // A solved tile carries its number and one label per letter: a three-letter word makes
        // four labels.
        EXPECT_EQ(labelsOn(tile(i)).size(), 1 + word.size()) << i;
        for (engine::Label* label : labelsOn(tile(i))) EXPECT_EQ(label->getTextColor(), engine::Color4B::WHITE);
    }
    const std::string current = wordOf(12);
    // The current tile shows its letters without the number, in black where solved tiles use
    // white.
    EXPECT_FALSE(hasText(tile(3), "12"));
    EXPECT_EQ(labelsOn(tile(3)).size(), current.size());
    for (engine::Label* label : labelsOn(tile(3))) EXPECT_EQ(label->getTextColor(), engine::Color4B::BLACK);
    EXPECT_EQ(tile(3)->getColor(), engine::Color3B::WHITE);
    ASSERT_NE(page()->getRings(), nullptr);
    // The rings hang on the current tile itself, so their parent shows which tile is marked.
    EXPECT_EQ(page()->getRings()->getParent(), tile(3));
    for (int i = 4; i < 8; ++i) {
        // Later tiles carry the number alone, which keeps their words hidden: index 4 shows 13 and
        // index 7 shows 16.
        EXPECT_EQ(labelsOn(tile(i)).size(), 1u) << i;
        EXPECT_TRUE(hasText(tile(i), std::to_string(9 + i))) << i;
    }
    EXPECT_TRUE(page()->getTileHolder()->isVisible());
    EXPECT_FALSE(page()->getPanel()->isVisible());
    EXPECT_FALSE(page()->getNextButton()->isVisible());
}

TEST_F(SublevelPageTest, TheCurrentAndSolvedTilesStartTheirPuzzleAndLaterOnesDoNothing) {
    playUpTo(3, 12);
    openPage(3);
    driver().advance(1.0);
    // Reopening the page also fires events, but those level changes land in the recorder's pages
    // list and leave puzzles untouched.
    menutest::NavigationRecorder events;
    // A tile that starts its puzzle leaves for the game screen; the page is opened again for the next one.
    for (int index : {3, 5, 1}) {
        openPage(3);
        driver().advance(1.0);
        press(tile(index));
    }
    // Index 3 is the current childlevel 12 and index 1 the solved 10. Index 5 is childlevel 14,
    // still to come, so it adds no entry between them.
    EXPECT_EQ(events.puzzles, (std::vector<std::pair<int, int>>{{3, 12}, {3, 10}}));
}

TEST_F(SublevelPageTest, AtTheEndOfTheContentASolvedTileIsReplayed) {
    playUpTo(3, 12);
    // Overwrites only the stored position, now far beyond sublevel 3; the completed marks from
    // playUpTo remain, so tile 1 still counts as solved.
    store()->setCurrentLevelSublevel(65, 316, 2512);
    openPage(3);
    driver().advance(1.0);
    menutest::NavigationRecorder events;
    press(tile(1));
    EXPECT_EQ(events.puzzles, (std::vector<std::pair<int, int>>{{3, 10}}));
    EXPECT_EQ(current(), VIEW_GAME);
}

TEST_F(SublevelPageTest, AVerticalDragStartingOnATileDoesNotStartItsPuzzle) {
    playUpTo(3, 12);
    openPage(3);
    driver().advance(1.0);
    menutest::NavigationRecorder events;
    const engine::Size size = tile(3)->getContentSize();
    // The swipe takes world coordinates, so the tile's centre is converted from its own space.
    const engine::Vec2 start = tile(3)->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    // The touch goes down on the current tile, which would start a puzzle if tapped, and moves 120
    // units straight up before lifting.
    driver().swipe({start, engine::Vec2(start.x, start.y + 120)});
    driver().advance(0.5);
    EXPECT_TRUE(events.puzzles.empty());
}

// The parameter is the word to place.
class WordRound : public SublevelPageTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(WordRound, LettersStandJustInsideTheRimFromTheTop) {
    // The sprite has the tile's frame but no parent and no labels, so every label found later
    // comes from PlaceWordInTile. Positions are read in the sprite's own space.
    engine::Sprite* probe = engine::Sprite::createWithSpriteFrameName("SublevelIndvItem.png");
    ASSERT_NE(probe, nullptr);
    const std::string word = GetParam();
    page()->PlaceWordInTile(probe, word, engine::Color3B::BLACK);
    std::vector<engine::Label*> letters = labelsOn(probe);
    ASSERT_EQ(letters.size(), word.size());
    const float w = probe->getContentSize().width, h = probe->getContentSize().height;
    const int n = static_cast<int>(word.size());
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(letters[i]->getString(), word.substr(i, 1));
        // Words of 3 to 8 letters are spread evenly, counterclockwise from the top: CAT stands at
        // 90, 210 and 330 degrees. For other lengths each letter is expected at 0 degrees, on the
        // right.
        const float degrees = (n >= 3 && n <= 8) ? 90.0f + i * 360.0f / n : 0.0f;
        const float a = degrees * 3.14159265f / 180;
        const engine::Size label = letters[i]->getContentSize();
        // The point on the rim is pulled back towards the centre by 0.6 of the label's size. With
        // a tile 100 wide and a label 20 wide at 0 degrees, x is 50 + 50 - 12 = 88.
        EXPECT_NEAR(letters[i]->getPositionX(), w / 2 + (w / 2) * std::cos(a) - 0.6f * label.width * std::cos(a), 0.01f);
        // The radius is half the width here too, while the centre uses the height.
        EXPECT_NEAR(letters[i]->getPositionY(), h / 2 + (w / 2) * std::sin(a) - 0.6f * label.height * std::sin(a), 0.01f);
    }
}

// Four lengths lie within 3 to 8, including both ends; IT and ALPHABETS fall just outside and
// cover the other case.
INSTANTIATE_TEST_SUITE_P(Lengths, WordRound,
                         ::testing::Values("CAT", "HELLO", "PLANETS", "NOTEBOOK", "IT", "ALPHABETS"),
                         paramnames::Printed());

TEST_F(SublevelPageTest, AFiveLetterWordStandsAt90_162_234_306And18Degrees) {
    engine::Sprite* probe = engine::Sprite::createWithSpriteFrameName("SublevelIndvItem.png");
    page()->PlaceWordInTile(probe, "HELLO", engine::Color3B::WHITE);
    const float cx = probe->getContentSize().width / 2, cy = probe->getContentSize().height / 2;
    // Steps of 360 / 5 = 72 degrees from 90; the last, 378, wraps round to 18.
    const float expected[] = {90, 162, 234, 306, 18};
    std::vector<engine::Label*> letters = labelsOn(probe);
    for (int i = 0; i < 5; ++i) {
        float angle = std::atan2(letters[i]->getPositionY() - cy, letters[i]->getPositionX() - cx) * 180 / 3.14159265f;
        // atan2 gives -180 to 180, so 234 degrees arrives as -126 and is turned back by adding
        // 360.
        if (angle < 0) angle += 360;
        EXPECT_NEAR(angle, expected[i], 8.0f) << i;  // the inset by the label size bends it a little
    }
}

TEST_F(SublevelPageTest, AfterTheLastPuzzleThePlaceSlidesInAndNextLeadsToTheMap) {
    playUpTo(2, 5);
    // Taken before the opening, so the frame limits below count from the moment the place is
    // requested.
    const uint64_t start = frame();
    openPlace(1);
    const engine::Vec2 rest = page()->getPanelRestingPosition();
    EXPECT_TRUE(page()->getPanel()->isVisible());
    EXPECT_FALSE(page()->getTileHolder()->isVisible());
    EXPECT_FALSE(page()->getBackButton()->isVisible());
    EXPECT_FALSE(page()->getShowMoreButton()->isVisible());
    EXPECT_TRUE(GlobalSettingManager::getInstance()->GetNewSublevelShown());
    // No frame has run yet: the panel waits one panel width to the right of its resting place.
    EXPECT_NEAR(page()->getPanel()->getPositionX(), rest.x + page()->getPanel()->getContentSize().width, 0.5f);
    std::string country, state, place, description;
    // The expected texts come from the store, so the test does not depend on the fixture's
    // wording.
    ASSERT_TRUE(store()->getSublevelPlaceDetails(1, country, state, place, description));
    EXPECT_EQ(page()->getPanelName()->getString(), place);
    EXPECT_EQ(page()->getDescription()->getString(), description);
    while (frame() - start < 62) driver().step();
    // The slide must be over by frame 62.
    EXPECT_NEAR(page()->getPanel()->getPositionX(), rest.x, 0.5f);
    while (frame() - start < 178) driver().step();
    // Together with the check at frame 184 this pins the appearance of Next to a window of six
    // frames.
    EXPECT_FALSE(page()->getNextButton()->isVisible());
    while (frame() - start < 184) driver().step();
    EXPECT_TRUE(page()->getNextButton()->isVisible());
    driver().advance(0.6);
    EXPECT_EQ(page()->getFeatherCounter(), 2);
    press(page()->getNextButton());
    EXPECT_EQ(current(), VIEW_LEVEL);
    // Leaving through Next clears the flag that the opening had set, and hides the button for the
    // following visit.
    EXPECT_FALSE(GlobalSettingManager::getInstance()->GetNewSublevelShown());
    EXPECT_FALSE(page()->getNextButton()->isVisible());
}

TEST_F(SublevelPageTest, BackDuringThePlaceOpeningLeavesNoNextOnTheNextPage) {
    playUpTo(2, 5);
    openPlace(1);
    // Half a second is well before Next appears, so Back interrupts an opening that is still under
    // way.
    driver().advance(0.5);
    driver().back();
    EXPECT_EQ(current(), VIEW_LEVEL);
    driver().advance(3.0);  // the opening ends while the page is hidden
    press(map()->getSublevelItem(2));
    EXPECT_EQ(current(), VIEW_SUBLEVEL);
    EXPECT_FALSE(page()->getNextButton()->isVisible());
    // The place opening had hidden Back; an ordinary page must bring it back.
    EXPECT_TRUE(page()->getBackButton()->isVisible());
    // The opening left behind does not hold the finished sublevel's place back either.
    views()->switchView(VIEW_LEVEL);
    press(map()->getSublevelItem(1));
    // The checks below read the page, so the test stops here if the tap did not open it.
    ASSERT_EQ(current(), VIEW_SUBLEVEL);
    driver().advance(1.2);
    EXPECT_TRUE(page()->getPanel()->isVisible());
    EXPECT_NEAR(page()->getPanel()->getPositionX(), page()->getPanelRestingPosition().x, 0.5f);
    EXPECT_TRUE(page()->getBackButton()->isVisible());
    EXPECT_TRUE(page()->getShowMoreButton()->isVisible());
    EXPECT_FALSE(page()->getNextButton()->isVisible());
}

TEST_F(SublevelPageTest, AFinishedSublevelOpenedFromTheMapSlidesItsPlaceInWithoutNext) {
    playUpTo(2, 5);
    show(VIEW_LEVEL);
    press(map()->getSublevelItem(1));
    EXPECT_EQ(current(), VIEW_SUBLEVEL);
    EXPECT_TRUE(page()->getBackButton()->isVisible());
    // Well past the time Next needs after a place opening, so its absence is not just a matter of
    // waiting too briefly.
    driver().advance(4.0);
    EXPECT_NEAR(page()->getPanel()->getPositionX(), page()->getPanelRestingPosition().x, 0.5f);
    EXPECT_FALSE(page()->getNextButton()->isVisible());
    EXPECT_TRUE(page()->getShowMoreButton()->isVisible());
    // Show more swaps the panel for the tiles and the place tile, and hides itself.
    press(page()->getShowMoreButton());
    EXPECT_TRUE(page()->getTileHolder()->isVisible());
    EXPECT_TRUE(page()->getPlaceTile()->isVisible());
    EXPECT_FALSE(page()->getPanel()->isVisible());
    EXPECT_FALSE(page()->getShowMoreButton()->isVisible());
    // Sublevel 1 has childlevels 1 to 4.
    EXPECT_EQ(page()->getTiles().size(), 4u);
}

TEST_F(SublevelPageTest, BackButtonAndBackKeyReturnToTheMap) {
    playUpTo(3, 12);
    openPage(3);
    driver().advance(1.0);
    press(page()->getBackButton());
    EXPECT_EQ(current(), VIEW_LEVEL);
    openPage(3);
    // The page is opened again because the button has already left it; this time the key does the
    // leaving.
    driver().back();
    EXPECT_EQ(current(), VIEW_LEVEL);
}

TEST_F(SublevelPageTest, APageShownAgainWithoutAChangeOfSublevelKeepsItsTiles) {
    playUpTo(3, 12);
    openPage(3);
    driver().advance(1.0);
    // The address serves as identity: the same sprite means the tiles were not rebuilt. After the
    // page changes to sublevel 4 the pointer is only compared, not followed.
    engine::Sprite* first = tile(0);
    // Plain view switches without a level change, so the page has no reason to build new tiles.
    views()->switchView(VIEW_LEVEL);
    views()->switchView(VIEW_SUBLEVEL);
    EXPECT_EQ(tile(0), first);
    openPage(4);
    EXPECT_NE(tile(0), first);
    EXPECT_EQ(page()->getModel()->GetCurrentSublevel(), 4);
}

}  // namespace
