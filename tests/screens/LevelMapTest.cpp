// The level map on the headless driver: where the list stands for the current level, which sublevels open
// and which are locked, the unlock after a finished sublevel (with the medal stamp after a finished level),
// a drag over a button, and Back.
#include <gtest/gtest.h>

#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystemQuad.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "screens/LevelModel.h"
#include "screens/LevelView.h"
#include "tests/core/LayoutCheck.h"
#include "tests/screens/MenuTestSupport.h"
#include "tests/support/ParamNames.h"

namespace {

// Plays the level map by taps, drags and the Back key, and follows its timed unlock frame by
// frame. Tests store a position with playUpTo, show the map, and read the result from the tiles
// and from a NavigationRecorder that collects the pages and puzzles asked for. For an unlock, most
// of them show the map once, leave it, store a newer position and come back. Times are counted in
// frames at 60 a second.
class LevelMapTest : public menutest::MenuTest {
protected:
    LevelView* map() { return static_cast<LevelView*>(views()->GetView(VIEW_LEVEL)); }
    engine::Sprite* item(int sublevel) { return map()->getSublevelItem(sublevel); }
    bool locked(int sublevel) { return item(sublevel)->getChildByTag(LevelView::kTagLock) != nullptr; }
    // The list's inner position for a scroll percent (0 the top, 100 the bottom).
    float innerYFor(float percent) {
        engine::ui::ScrollView* list = map()->getScrollList();
        // Negative when the content is taller than the list. With a list of 1000 and content of
        // 3000 it is -2000, which puts the inner container at -2000 for 0 percent, -1000 for 50
        // and 0 for 100.
        const float lowest = list->getContentSize().height - list->getInnerContainerSize().height;
        return lowest * (1 - std::min(100.0f, std::max(0.0f, percent)) / 100);
    }
    // Steps until `seconds` have passed since `startFrame`.
    void stepTo(uint64_t startFrame, double seconds) {
        while (frame() - startFrame < static_cast<uint64_t>(seconds * 60 + 0.5)) driver().step();
    }
};

class ScrollPosition : public LevelMapTest, public ::testing::WithParamInterface<int> {};

TEST_P(ScrollPosition, TheListJumpsToTheCurrentLevel) {
    // The test content has two sublevels to a level, so levels 1, 2 and 3 begin at sublevels 1, 3
    // and 5.
    const int level = GetParam(), sublevel = 2 * level - 1;
    playUpTo(sublevel, menutest::firstChildOf(sublevel));
    show(VIEW_LEVEL);
    ASSERT_NE(map()->getScrollList(), nullptr);
    // A float, so that level / count below is not an integer division.
    const float count = 3;
    // Gives about 33.3 percent for level 1, (1 + 2/3) / 3 = 55.6 for level 2 and 100 for level 3.
    const float percent = level > 1 ? (level - 1 + level / count) / count * 100 : level / count * 100;
    EXPECT_NEAR(map()->getScrollList()->getInnerContainerPosition().y, innerYFor(percent), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Levels, ScrollPosition, ::testing::Values(1, 2, 3), paramnames::Printed());

TEST_F(LevelMapTest, SublevelsUpToTheCurrentOneOpenTheirPageAndLaterOnesAreLocked) {
    playUpTo(3, 9);
    show(VIEW_LEVEL);
    // Sublevel 3 is already started, so showing the map runs no unlock and the buttons answer at
    // once.
    EXPECT_FALSE(map()->isBusy());
    for (int s : {1, 2}) EXPECT_FALSE(locked(s)) << s;
    EXPECT_NE(item(3)->getChildByTag(LevelView::kTagName), nullptr);
    for (int s : {4, 5, 6}) EXPECT_TRUE(locked(s)) << s;
    ASSERT_NE(map()->getRings(), nullptr);
    EXPECT_EQ(map()->getRings()->getParent(), item(3));
    EXPECT_EQ(map()->getCurrentSublevelId(), 3);

    menutest::NavigationRecorder events;
    // A locked sublevel raises no page event and leaves the map showing.
    press(item(4));
    EXPECT_TRUE(events.pages.empty());
    EXPECT_EQ(current(), VIEW_LEVEL);
    press(item(2));
    EXPECT_EQ(events.pages, std::vector<int>{2});
    EXPECT_EQ(current(), VIEW_SUBLEVEL);
    show(VIEW_LEVEL);
    press(item(3));
    EXPECT_EQ(events.pages, (std::vector<int>{2, 3}));
    EXPECT_TRUE(events.puzzles.empty());
}

TEST_F(LevelMapTest, TappingALevelTileBesideItsButtonsDoesNothing) {
    playUpTo(3, 9);
    show(VIEW_LEVEL);
    menutest::NavigationRecorder events;
    engine::Sprite* tile = map()->getTile(2);
    // A point near the tile's own corner, converted to world coordinates because the driver taps
    // there.
    const engine::Vec2 corner = tile->convertToWorldSpace(engine::Vec2(20, 20));
    driver().tap(corner);
    driver().advance(0.3);
    EXPECT_TRUE(events.pages.empty());
    EXPECT_EQ(current(), VIEW_LEVEL);
}

TEST_F(LevelMapTest, AVerticalDragStartingOnASublevelButtonDoesNotPressIt) {
    playUpTo(3, 9);
    show(VIEW_LEVEL);
    menutest::NavigationRecorder events;
    const engine::Vec2 start = item(2)->convertToWorldSpace(engine::Vec2(item(2)->getContentSize().width / 2,
                                                                          item(2)->getContentSize().height / 2));
    // The touch begins on the button and ends 150 units below it, so the list must take it as a
    // scroll.
    driver().swipe({start, engine::Vec2(start.x, start.y - 150)});
    // Gives the list time to come to rest before the tap that follows.
    driver().advance(1.0);
    EXPECT_TRUE(events.pages.empty());
    EXPECT_EQ(current(), VIEW_LEVEL);
    driver().tap(start);  // the same button tapped in place opens its page
    driver().advance(0.3);
    EXPECT_EQ(events.pages, std::vector<int>{2});
}

TEST_F(LevelMapTest, AfterAFinishedSublevelTheMapUnlocksTheNextAndStartsItsFirstPuzzle) {
    // The map is shown once with sublevel 1 current, so that the later visit finds a changed
    // position to unlock.
    playUpTo(1, 1);
    show(VIEW_LEVEL);
    show(VIEW_LAUNCH);
    playUpTo(2, 5, false);  // the result screen stored the new position; sublevel 2 is not started yet
    menutest::NavigationRecorder events;
    // Taken before the switch, so that the times below count from the moment the map is asked for.
    const uint64_t start = frame();
    views()->switchView(VIEW_LEVEL);
    EXPECT_TRUE(map()->isBusy());
    // Child 1 of the top menu is the Back button.
    press(map()->getTopMenu()->getChildren().at(1));  // Back does nothing while the unlock runs
    EXPECT_EQ(current(), VIEW_LEVEL);
    press(item(1));
    EXPECT_TRUE(events.pages.empty());
    // stepTo adds half a frame before cutting to a whole number, so a product just under a whole
    // number does not lose a frame: 5.4 seconds are 324 frames and 5.6 are 336. The puzzle must
    // start between the two.
    stepTo(start, 5.4);
    EXPECT_TRUE(events.puzzles.empty());
    stepTo(start, 5.6);
    EXPECT_EQ(events.puzzles, (std::vector<std::pair<int, int>>{{2, 5}}));
    EXPECT_FALSE(map()->isBusy());
    EXPECT_EQ(map()->getCurrentSublevelId(), 2);
    EXPECT_EQ(map()->getRings()->getParent(), item(2));
    EXPECT_NE(item(2)->getChildByTag(LevelView::kTagName), nullptr);
    EXPECT_TRUE(locked(2));  // under the label until the sublevel is completed
    EXPECT_EQ(map()->getFeatherIndex(), 2);
    // The expected scale is 1.25 * 0.75 = 0.9375.
    EXPECT_NEAR(item(2)->getScale(), 1.25f * 0.75f, 1e-3);
}

TEST_F(LevelMapTest, AfterAFinishedLevelTheMapStampsItsMedalBeforeTheUnlock) {
    playUpTo(2, 5);
    show(VIEW_LEVEL);
    show(VIEW_LAUNCH);
    // Sublevel 3 is the first of level 2, so level 1 has just been finished and its tile is due a
    // medal.
    playUpTo(3, 9, false);
    menutest::NavigationRecorder events;
    // Drops the sounds recorded so far, so that the check after the stamp cannot pass on an
    // earlier one.
    driver().audio().clearCalls();
    const uint64_t start = frame();
    views()->switchView(VIEW_LEVEL);
    EXPECT_TRUE(map()->isBusy());
    // The medal must appear between frames 30 and 36.
    stepTo(start, 0.5);
    EXPECT_EQ(map()->getTile(1)->getChildByTag(LevelView::kTagMedal), nullptr);
    stepTo(start, 0.6);
    EXPECT_NE(map()->getTile(1)->getChildByTag(LevelView::kTagMedal), nullptr);
    EXPECT_FALSE(driver().audio().callsOf("playEffect").empty());
    // With the stamp first, the puzzle starts between 6.95 and 7.15 seconds, about one and a half
    // seconds later than after a plain unlock.
    stepTo(start, 6.95);
    EXPECT_TRUE(events.puzzles.empty());
    stepTo(start, 7.15);
    EXPECT_EQ(events.puzzles, (std::vector<std::pair<int, int>>{{3, 9}}));
    EXPECT_FALSE(map()->isBusy());
}

TEST_F(LevelMapTest, ASublevelUnlockedOnTheMapAndThenFinishedShowsItsNameLikeTheOtherFinishedOnes) {
    playUpTo(1, 1);
    show(VIEW_LEVEL);
    show(VIEW_LAUNCH);
    playUpTo(2, 5, false);
    views()->switchView(VIEW_LEVEL);  // sublevel 2 unlocked here, its lock kept under the name
    // Longer than the 5.6 seconds by which a plain unlock has ended.
    driver().advance(6.0);
    show(VIEW_LAUNCH);
    playUpTo(3, 9, false);
    views()->switchView(VIEW_LEVEL);  // sublevel 2 finished since: it takes the completed look
    // Finishing sublevel 2 also finishes level 1, so this wait covers the medal and the unlock,
    // which end by 7.15 seconds.
    driver().advance(8.0);
    ASSERT_FALSE(locked(2));
    // Every finished name as large as the current sublevel's, which the map built itself.
    auto* current = dynamic_cast<engine::Label*>(item(3)->getChildByTag(LevelView::kTagName));
    // The casts give null for a missing child or one of another type, so both labels are checked
    // before their font sizes are read.
    ASSERT_NE(current, nullptr);
    for (int s : {1, 2}) {
        auto* name = dynamic_cast<engine::Label*>(item(s)->getChildByTag(LevelView::kTagName));
        ASSERT_NE(name, nullptr) << s;
        EXPECT_FLOAT_EQ(name->getFontSize(), current->getFontSize()) << s;
        layoutcheck::expectCentredOn("name " + std::to_string(s), name, item(s));
    }
}

TEST_F(LevelMapTest, TheBackKeyLeavesDuringTheUnlockWhichStillStartsThePuzzle) {
    playUpTo(1, 1);
    show(VIEW_LEVEL);
    show(VIEW_LAUNCH);
    playUpTo(2, 5, false);
    menutest::NavigationRecorder events;
    views()->switchView(VIEW_LEVEL);
    // Half a second in, the unlock is still running. The Back key leaves the map at this point,
    // while the Back button is ignored.
    driver().advance(0.5);
    driver().back();
    EXPECT_EQ(current(), VIEW_LAUNCH);
    // Brings the total to 6 seconds, past the usual start of the puzzle, which must come although
    // the map is no longer shown.
    driver().advance(5.5);
    EXPECT_EQ(events.puzzles, (std::vector<std::pair<int, int>>{{2, 5}}));
    EXPECT_FALSE(map()->isBusy());
}

TEST_F(LevelMapTest, AnUnlockOnASublevelWithoutALockEndsAndFreesTheButtons) {
    playUpTo(3, 9);
    show(VIEW_LEVEL);  // sublevels 1 and 2 built completed, without locks
    show(VIEW_LAUNCH);
    // Puts the position back to sublevel 2 and marks it not started. The map then begins an unlock
    // on an item it built as completed, which has no lock to open.
    store()->setSublevelStartedStatus(2, 0);
    store()->setCurrentLevelSublevel(1, 2, 5);
    menutest::NavigationRecorder events;
    views()->switchView(VIEW_LEVEL);
    EXPECT_TRUE(map()->isBusy());
    // The unlock must give up well before the usual 5.6 seconds, otherwise the map would stay busy
    // and ignore its buttons.
    driver().advance(2.0);
    EXPECT_FALSE(map()->isBusy());
    press(map()->getTopMenu()->getChildren().at(1));
    EXPECT_EQ(current(), VIEW_LAUNCH);
    // Waits past the time of a full unlock, to show that no puzzle starts late.
    driver().advance(6);
    EXPECT_TRUE(events.puzzles.empty());
}

TEST_F(LevelMapTest, AStartedCurrentSublevelTakesTheRingsAtOnce) {
    playUpTo(3, 9);
    show(VIEW_LEVEL);
    show(VIEW_LAUNCH);
    // Sublevel 4 counts as started here, so the map moves the rings to it without an unlock.
    playUpTo(4, 17);
    menutest::NavigationRecorder events;
    views()->switchView(VIEW_LEVEL);
    EXPECT_FALSE(map()->isBusy());
    EXPECT_EQ(map()->getCurrentSublevelId(), 4);
    EXPECT_EQ(map()->getRings()->getParent(), item(4));
    driver().advance(1);
    layoutcheck::expectCentredOn("rings", map()->getRings(), item(4));
    // Eight seconds in all, longer than a medal and an unlock together, so a puzzle started by
    // mistake would be seen.
    driver().advance(7);
    EXPECT_TRUE(events.puzzles.empty());
}

TEST_F(LevelMapTest, BackButtonAndBackKeyReturnToTheMenu) {
    playUpTo(3, 9);
    show(VIEW_LEVEL);
    press(map()->getTopMenu()->getChildren().at(1));
    EXPECT_EQ(current(), VIEW_LAUNCH);
    show(VIEW_LEVEL);
    driver().back();
    EXPECT_EQ(current(), VIEW_LAUNCH);
}

TEST_F(LevelMapTest, ANewPlayerOpeningTheMapUnlocksTheFirstSublevelAndStartsItsFirstPuzzle) {
    menutest::NavigationRecorder events;
    // No position is stored first: a new player's sublevel 1 is not started, so the map runs the
    // same unlock for it.
    views()->switchView(VIEW_LEVEL);
    EXPECT_TRUE(map()->isBusy());
    driver().advance(5.6);
    EXPECT_EQ(events.puzzles, (std::vector<std::pair<int, int>>{{1, 1}}));
}

// For an ordinary level the picture is a file name, for a promotion tile the name of a sprite
// frame.
struct TileCase {
    int level;
    const char* picture;
    bool promotion;
};

void PrintTo(const TileCase& c, std::ostream* out) { *out << "level " << c.level; }

class LevelTilePictures : public LevelMapTest, public ::testing::WithParamInterface<TileCase> {};

TEST_P(LevelTilePictures, EightPicturesRepeatAndPromotionTilesFollowTheLastLevel) {
    _LevelData level;
    level.Levelid = GetParam().level;
    level.Sublevels.resize(1);
    // An id outside the test content, so that looking up item 900 can only find the sublevel added
    // here.
    level.Sublevels[0].Sublevelid = 900;
    engine::Vector<engine::MenuItem*> tiles;
    // Calls the builder directly, so that levels 7 to 66 can be tried without content for them.
    map()->AddLevelItem(level, tiles);
    ASSERT_EQ(tiles.size(), 1u);
    engine::Sprite* tile = map()->getTile(GetParam().level);
    auto* picture = static_cast<engine::Sprite*>(tile->getChildren().at(0));
    // The picture is scaled to fill the height of its tile, whatever the size of the image.
    EXPECT_NEAR(picture->getContentSize().height * picture->getScaleY(), tile->getContentSize().height, 0.5f);
    if (GetParam().promotion) {
        engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(GetParam().picture);
        ASSERT_NE(frame, nullptr);
        // A sprite made from a frame shares that frame's texture, so the textures are compared and
        // not the paths.
        EXPECT_EQ(picture->getTexture(), frame->getTexture());
        EXPECT_EQ(map()->getSublevelItem(900), nullptr);  // a promotion tile has no sublevel row
    } else {
        const std::string path = picture->getTexture()->getPath();
        // Compares only the part after the last slash, since the folder depends on where the
        // resources lie.
        EXPECT_EQ(path.substr(path.rfind('/') + 1), GetParam().picture);
        EXPECT_NE(map()->getSublevelItem(900), nullptr);
    }
    int labels = 0;
    for (engine::Node* child : tile->getChildren())
        if (child->getTag() == LevelView::kTagTileLabels && dynamic_cast<engine::Label*>(child)) ++labels;
    // Level 65, the last before the promotion tiles, carries two extra labels. The other levels
    // tried here carry none.
    EXPECT_EQ(labels, GetParam().level == 65 ? 2 : 0);
}

// The picture number is the level modulo 8, plus 1: level 7 gives 8, level 8 gives 1, and levels 9
// and 65 both give 2. Level 66 is past the last level and takes a promotion picture.
INSTANTIATE_TEST_SUITE_P(Levels, LevelTilePictures,
                         ::testing::Values(TileCase{7, "Tile8.jpg", false}, TileCase{8, "Tile1.jpg", false},
                                           TileCase{9, "Tile2.jpg", false}, TileCase{65, "Tile2.jpg", false},
                                           TileCase{66, "Promo1.jpg", true}),
                         [](const auto& info) { return "level_" + std::to_string(info.param.level); });

}  // namespace

namespace {

// The map of the whole content: 65 levels of five sublevels (316 in the last) and a promotion tile.
class FullMapTest : public LevelMapTest {
protected:
    // Replaces the model's levels before the map is first shown, so that the map is built from the
    // full list.
    void SetUp() override {
        LevelMapTest::SetUp();
        std::vector<_LevelData>& levels = map()->getModel()->getLevelData();
        // A copy and not a reference, because the clear below destroys the element it comes from.
        const _LevelData model = levels.front();
        levels.clear();
        int sublevel = 0;
        for (int id = 1; id <= 66; ++id) {
            _LevelData level = model;
            level.Levelid = id;
            level.Sublevels.clear();
            // Levels 1 to 9 get 4 sublevels and levels 10 to 65 get 5, which makes 36 + 280 = 316.
            // Level 66 gets none and becomes the promotion tile.
            for (int k = 0; id <= 65 && k < (id == 65 ? 5 : (id <= 9 ? 4 : 5)) && sublevel < 316; ++k) {
                _SublevelData entry = model.Sublevels.front();
                entry.Sublevelid = ++sublevel;
                entry.Name = std::to_string(sublevel);
                entry.Started = 1;
                // Every sublevel is completed except 316, the current one.
                entry.Completed = sublevel < 316;
                level.Sublevels.push_back(entry);
            }
            levels.push_back(level);
        }
        // The stored position has to agree with the levels built above, ending at level 65 and
        // sublevel 316.
        store()->setCurrentLevelSublevel(65, 316, 2512);
    }
};

TEST_F(FullMapTest, AtTheEndTheLastLevelShowsAndItsOpenSublevelsOpenTheirPage) {
    show(VIEW_LEVEL);
    EXPECT_TRUE(map()->isLastReached());
    menutest::NavigationRecorder events;
    engine::Sprite* last = item(315);
    ASSERT_NE(last, nullptr);
    // The list must already stand at the end, as the tap below does no scrolling of its own.
    EXPECT_TRUE(layoutcheck::inside(layoutcheck::worldBox(last), layoutcheck::visible()));
    press(last);
    EXPECT_EQ(events.pages, std::vector<int>{315});
    EXPECT_EQ(current(), VIEW_SUBLEVEL);
    show(VIEW_LEVEL);
    press(item(316));
    // The list still holds only 315, so pressing the current sublevel 316 asked for no page.
    EXPECT_EQ(events.pages, std::vector<int>{315});
}

}  // namespace
