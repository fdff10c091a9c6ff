// Where the tiles stand for every letter count in every layout class, and what the circle shows per puzzle.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/SpriteFrame.h"
#include "engine/scene/Label.h"
#include "tests/play/CircleTestSupport.h"

namespace {

using circletest::CircleTest;
using uikittest::LayoutClass;

// Expected picture sizes for one layout class. The tile array is indexed by letter count minus 3,
// so tile[0] is for three letters and tile[5] for eight.
struct ClassSizes {
    const char* name;
    float circle;      // width of the circle's background picture
    float tile[6];     // tile picture side for 3 to 8 letters
};

// The picture sizes of the asset manifest, per layout class.
const ClassSizes kSizes[] = {
    {"HD", 700, {210, 196, 182, 175, 161, 147}},
    {"SD", 584, {175, 164, 152, 146, 134, 123}},
    {"mid", 364, {109, 102, 95, 91, 84, 76}},
    {"SSD", 680, {204, 190, 177, 170, 156, 143}},
};

// The name is the only key. A name with no row of its own gets the first row, HD, so a new layout
// class needs a row in kSizes before the sizes checked for it mean anything.
const ClassSizes& sizesOf(const LayoutClass& layout) {
    for (const ClassSizes& s : kSizes)
        if (std::string(s.name) == layout.name) return s;
    return kSizes[0];
}

class CircleLayoutTest : public CircleTest, public ::testing::WithParamInterface<LayoutClass> {
protected:
    // The window frame has to reach the base fixture at construction. GetParam() already works
    // here because gtest sets the parameter before it builds the fixture.
    CircleLayoutTest() : CircleTest(GetParam().frame) {}
};

// One grid is reloaded for six letter counts, so each pass also checks that nothing is left of the
// shorter puzzle before it. A failed ASSERT leaves the whole test, not just the current count.
TEST_P(CircleLayoutTest, TilesStandOnTheCircleFromTheTopCounterClockwise) {
    const ClassSizes& sizes = sizesOf(GetParam());
    const engine::Size area = grid->getContentSize();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    for (int n = 3; n <= 8; ++n) {
        SCOPED_TRACE("letters " + std::to_string(n));
        // The letters are a prefix of the alphabet and all different, so letter index i carries
        // the letter 'A' + i, which the label check below relies on. ABC can be spelled at every
        // count.
        _GameData puzzle = madePuzzle(std::string("ABCDEFGH").substr(0, static_cast<std::size_t>(n)), {"ABC"});
        load(puzzle);
        ASSERT_EQ(grid->getLetterCount(), n);
        ASSERT_EQ(grid->getTiles().size(), static_cast<std::size_t>(n));
        ASSERT_NE(grid->getChildByTag(GameGrid::kTagBackground), nullptr);
        EXPECT_FLOAT_EQ(grid->getChildByTag(GameGrid::kTagBackground)->getContentSize().width, sizes.circle);
        const float side = sizes.tile[n - 3];
        // Tile centres lie 0.6 of a tile side inside the rim. On HD with three letters that is 350
        // - 0.6 * 210 = 224 from the centre, which leaves a tenth of a side, 21, between the top
        // tile and the rim.
        const double distance = sizes.circle / 2.0 - 0.6 * side;
        std::vector<engine::Rect> masks;
        for (int i = 0; i < n; ++i) {
            SCOPED_TRACE("tile " + std::to_string(i));
            engine::Sprite* tile = grid->getTileForLetterIndex(i);
            ASSERT_NE(tile, nullptr);
            EXPECT_FLOAT_EQ(tile->getContentSize().width, side);
            // Index 0 is at 90 degrees, straight up, and the angle grows counter-clockwise. Four
            // letters stand at 90, 180, 270 and 360 degrees: top, left, bottom, right.
            const double angle = (90.0 + 360.0 / n * i) * M_PI / 180.0;
            EXPECT_NEAR(tile->getPositionX(), area.width / 2 + distance * std::cos(angle), 0.05);
            EXPECT_NEAR(tile->getPositionY(), area.height / 2 + distance * std::sin(angle), 0.05);
            // The slots must equal the fresh positions exactly, since the shuffle later places
            // tiles by these slots.
            EXPECT_EQ(grid->getHomeSlots().at(i), tile->getPosition());
            EXPECT_EQ(tile->getOpacity(), 0);  // only the letter shows until it is picked
            // The whole tile is inside the circle's area and the window.
            const engine::Vec2 low = grid->convertToWorldSpace(tile->getPosition() - engine::Vec2(side / 2, side / 2));
            const engine::Vec2 high = grid->convertToWorldSpace(tile->getPosition() + engine::Vec2(side / 2, side / 2));
            EXPECT_GE(low.x, 0);
            EXPECT_GE(low.y, 0);
            EXPECT_LE(high.x, window.width);
            EXPECT_LE(high.y, window.height);
            engine::Node* mask = tile->getChildByTag(GameGrid::kTagTileMask);
            ASSERT_NE(mask, nullptr);
            const engine::Rect box = mask->getBoundingBox();
            // The box is in the tile's own space because the mask is its child, so the tile
            // converts the origin to world space. The size is carried over as it is, which is
            // right only while nothing scales the tile.
            masks.push_back(engine::Rect(tile->convertToWorldSpace(box.origin), box.size));
            auto* label = dynamic_cast<engine::Label*>(tile->getChildByTag(GameGrid::kTagTileLabel));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getString(), std::string(1, static_cast<char>('A' + i)));
        }
        // Touch areas never overlap, so a finger picks one tile at a time.
        for (std::size_t a = 0; a < masks.size(); ++a)
            for (std::size_t b = a + 1; b < masks.size(); ++b)
                EXPECT_FALSE(masks[a].intersectsRect(masks[b])) << a << " and " << b;
        // A finger moved over every tile picks them in order, each with its pick order; lifting it unpicks all.
        std::vector<int> all;
        for (int i = 0; i < n; ++i) all.push_back(i);
        const std::vector<engine::Vec2> path = pathThrough(all);
        // The first point goes to touchBegin, so the moves start at index 1.
        driver().touchBegin(0, path.front());
        for (std::size_t k = 1; k < path.size(); ++k) driver().touchMove(0, path[k]);
        // The count is asserted first because the loop below indexes the picked tiles up to n - 1.
        ASSERT_EQ(grid->getPickedTiles().size(), static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            engine::Sprite* tile = grid->getPickedTiles().at(static_cast<std::size_t>(i));
            EXPECT_EQ(tile, grid->getTileForLetterIndex(i)) << i;
            // Pick order is one-based: the first tile touched holds 1, the last holds n.
            EXPECT_EQ(static_cast<_GridTileData*>(tile->getUserData())->pickOrder, i + 1) << i;
        }
        // With three letters this swipe spells the puzzle's word ABC, with more it spells no word
        // of the puzzle. The picks must be gone after one frame in either case.
        driver().touchEnd(0, path.back());
        driver().step();
        EXPECT_EQ(grid->getPickedTiles().size(), 0u);
        for (int i = 0; i < n; ++i) EXPECT_FALSE(picked(i)) << i;
    }
}

TEST_P(CircleLayoutTest, TheBackgroundFollowsTheBoardColourAndTheLineWidthTheLayoutClass) {
    _GameData white = madePuzzle("ABC", {"ABC"});
    // One step of blue away from black is enough to get the white board picture; the second half
    // of the test uses exact black.
    white.boardColor = engine::Color3B(0, 0, 1);
    load(white);
    auto* background = dynamic_cast<engine::Sprite*>(grid->getChildByTag(GameGrid::kTagBackground));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("GameBoardWhite.png"));
    const float width = std::string(GetParam().name) == "mid" ? 10.0f : 20.0f;
    EXPECT_EQ(grid->getLine()->getLineWidth(), width);

    _GameData black = madePuzzle("ABC", {"ABC"});
    black.boardColor = engine::Color3B(0, 0, 0);
    load(black);
    // The background is looked up again after the second load, so the check does not depend on the
    // old node surviving it.
    background = dynamic_cast<engine::Sprite*>(grid->getChildByTag(GameGrid::kTagBackground));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("GameBoardBlack.png"));
    EXPECT_EQ(grid->getTiles().size(), 3u);  // the earlier puzzle's tiles are gone
}

// The tiles in flight are children of the board and are told apart by their tag. They are
// collected right after the swipe, because once they land the board no longer lists them.
TEST_P(CircleLayoutTest, BonusTilesFlyToTheVaultShrinkingAndLeaveTheBoardOnLanding) {
    _GameData puzzle = childlevel(12);  // LET, TEN, LENT; bonus NET
    load(puzzle);
    swipeWord("NET");
    std::vector<engine::Node*> flying;
    for (engine::Node* child : board->getChildren())
        if (child->getTag() == TileRack::kTagBonusTile) flying.push_back(child);
    ASSERT_EQ(flying.size(), 3u);
    // Landing takes the tiles off the board and with that drops the board's reference. The extra
    // retain keeps them alive for the checks below, and each is released at the end of its turn in
    // the loop.
    for (engine::Node* tile : flying) tile->retain();
    driver().advance(1.05);
    // This sprite is made only to read the picture's size and is not added to the scene.
    engine::Sprite* vault = engine::Sprite::createWithSpriteFrameName("BonusVault.png");
    ASSERT_NE(vault, nullptr);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // On the SSD class the vault sits further in, by a share of the window.
    const bool ssd = std::string(GetParam().name) == "SSD";
    const float ox = ssd ? window.width * 0.08f : 0, oy = ssd ? window.height * 0.05f : 0;
    // The target is in the board's space, with y below its origin. On SSD the offset takes 0.05 *
    // 1.5 = 0.075 of the window height off the quarter, leaving 0.175 of it plus one and a half
    // vault heights; elsewhere both offsets are zero.
    const engine::Vec2 target(vault->getContentSize().width * 0.25f + ox,
                              -(window.height * 0.25f + vault->getContentSize().height * 1.5f - oy * 1.5f));
    for (engine::Node* tile : flying) {
        EXPECT_EQ(tile->getParent(), nullptr);
        EXPECT_NEAR(tile->getPositionX(), target.x, 0.5);
        EXPECT_NEAR(tile->getPositionY(), target.y, 0.5);
        EXPECT_FLOAT_EQ(tile->getScale(), 0.4f);
        tile->release();
    }
}

// Each TEST_P above runs once per entry of kLayoutClasses. The class name becomes the suffix of
// the test name, so gtest needs it to be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(LayoutClasses, CircleLayoutTest, ::testing::ValuesIn(uikittest::kLayoutClasses),
                         [](const ::testing::TestParamInfo<LayoutClass>& info) { return std::string(info.param.name); });

// Two and nine letters are the nearest counts outside the range on either side. With no tile to
// aim at, the touch goes to the circle's centre and must not start a swipe.
TEST_F(CircleTest, LettersOutsideThreeToEightLayNoTileAndTakeNoTouch) {
    for (const std::string& letters : {std::string("AB"), std::string("ABCDEFGHI")}) {
        _GameData puzzle = madePuzzle(letters, {"AB"});
        load(puzzle);
        EXPECT_TRUE(grid->getTiles().empty());
        EXPECT_EQ(grid->getLetterCount(), 0);
        driver().touchBegin(0, circleCentre());
        EXPECT_FALSE(grid->IsSwiping());
        driver().touchEnd(0, circleCentre());
    }
}

TEST_F(CircleTest, ThePopInGrowsEveryPartFromNothing) {
    _GameData puzzle = madePuzzle("ABCD", {"ABC"});
    load(puzzle);
    grid->AnimateUIElements();
    // Read before any frame has run, so the zero scale has to be set by the call itself and not by
    // the first step of the animation.
    for (engine::Node* child : grid->getChildren()) EXPECT_EQ(child->getScale(), 0);
    driver().advance(0.3);
    // The parts overshoot to about 1.2 at 0.3 s and settle at exactly 1 by 0.65 s.
    for (engine::Node* child : grid->getChildren()) EXPECT_NEAR(child->getScale(), 1.2, 0.05);
    driver().advance(0.35);
    for (engine::Node* child : grid->getChildren()) EXPECT_FLOAT_EQ(child->getScale(), 1.0f);
}

}  // namespace
