// The game screen in every layout class: each text and button inside the visible window, none covering another
// nor the board or the circle's disc; the badges, the coin balance, the blocker's text and the banner's text on
// their pictures; the banner's pop-up by class; the circle's share of the width with the button columns beside
// it, and a swipe over its letters where they are drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Label.h"
#include "play/LetterRack.h"
#include "play/LineContainer.h"
#include "tests/core/LayoutCheck.h"
#include "tests/play/BoardTestSupport.h"
#include "tests/play/GameScreenSupport.h"

namespace {

using layoutcheck::describe;
using layoutcheck::inside;
using layoutcheck::overlap;
using layoutcheck::visible;
using layoutcheck::worldBox;

class GameScreenLayout : public screentest::GameScreenTest,
                         public ::testing::WithParamInterface<uikittest::LayoutClass> {
protected:
    GameScreenLayout() : GameScreenTest(GetParam().frame) {}
    void SetUp() override {
        GameScreenTest::SetUp();
        if (HasFatalFailure()) return;
        enterLevel(1, 2);
        ASSERT_EQ(current(), VIEW_GAME);
        // Long values, as a rich player's balance would show them.
        setBalances(999999, 99, 99, 99, 99);
        EventBonusWordFoundInGameGrid bonus(99);
        EventManager::FireEvent(bonus);
        game()->UpdateDataInUI();
        driver().step();
    }
    // Where the tile is drawn: the middle of its box on the window.
    static engine::Vec2 drawnCentre(engine::Node* tile) {
        const engine::Rect drawn = worldBox(tile);
        return engine::Vec2(drawn.getMidX(), drawn.getMidY());
    }
    engine::Node* badgeOf(int buttonTag) {
        engine::Node* item = button(buttonTag);
        if (!item) return nullptr;
        for (engine::Node* picture : item->getChildren())
            if (engine::Node* badge = picture->getChildByTag(GameView::kTagCountBadge)) return badge;
        return nullptr;
    }
};

TEST_P(GameScreenLayout, ButtonsAndTextsLieInTheWindowAndCoverNothing) {
    const std::vector<std::pair<const char*, int>> buttons = {
        {"back", GameView::kTagBack},       {"book", GameView::kTagBook},   {"settings", GameView::kTagSettings},
        {"shuffle", GameView::kTagShuffle}, {"bomb", GameView::kTagBomb},   {"rocket", GameView::kTagRocketButton},
        {"hint", GameView::kTagHint},       {"arrow", GameView::kTagArrow}, {"free coins", GameView::kTagEarnCoins},
    };
    std::vector<std::pair<std::string, engine::Rect>> parts;
    for (const auto& [name, tag] : buttons) {
        engine::Node* item = button(tag);
        ASSERT_NE(item, nullptr) << name;
        parts.emplace_back(name, worldBox(item));
    }
    parts.emplace_back("title", worldBox(game()->getTitleLabel()));
    parts.emplace_back("coin balance", worldBox(game()->getChildByTag(GameView::kTagCoins)));
    parts.emplace_back("board", worldBox(board()));
    parts.emplace_back("circle", worldBox(circle()->getChildByTag(GameGrid::kTagBackground)));
    parts.emplace_back("strip", worldBox(game()->getLetterRack()->getHolder()));
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (parts[i].first != "board") {  // the board's frame is its whole area, drawn only where cells are
            EXPECT_TRUE(inside(parts[i].second, visible()))
                << parts[i].first << " " << describe(parts[i].second) << " window " << describe(visible());
        }
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            if (parts[i].first == "board" && parts[j].first == "strip")
                continue;  // the strip lies over the board's margin
            EXPECT_FALSE(overlap(parts[i].second, parts[j].second))
                << parts[i].first << " " << describe(parts[i].second) << " / " << parts[j].first << " "
                << describe(parts[j].second);
        }
    }
    // Each count badge sits on its own button's corner: inside the window and clear of every other part.
    const std::vector<std::pair<const char*, int>> badged = {{"hint", GameView::kTagHint},
                                                             {"arrow", GameView::kTagArrow},
                                                             {"bomb", GameView::kTagBomb},
                                                             {"rocket", GameView::kTagRocketButton}};
    for (const auto& [name, tag] : badged) {
        engine::Node* badge = badgeOf(tag);
        ASSERT_NE(badge, nullptr) << name;
        const engine::Rect box = worldBox(badge);
        EXPECT_TRUE(inside(box, visible())) << name << " badge " << describe(box);
        for (const auto& part : parts) {
            if (part.first != name) {
                EXPECT_FALSE(overlap(box, part.second)) << name << " badge / " << part.first;
            }
        }
        engine::Node* label = badge->getChildByTag(GameView::kTagCountLabel);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(driver().textOf(label), "99");
        EXPECT_TRUE(inside(worldBox(label), box)) << name << " count " << describe(worldBox(label));
    }
    // The coins on their plate, clear of the coin picture.
    engine::Node* plate = game()->getChildByTag(GameView::kTagCoins);
    layoutcheck::expectLaidOut(
        {{"coins", game()->getCoinsLabel()}, {"coin", plate->getChildByTag(GameView::kTagCoinIcon)}}, plate);
    EXPECT_EQ(driver().textOf(game()->getCoinsLabel()), "999999");
}

TEST_P(GameScreenLayout, AFoundWordsTilesFlyToTheBoardWithoutCoveringOneAnother) {
    for (const std::string& word : words()) {
        std::set<engine::Node*> before;
        for (engine::Node* child : board()->getChildren()) before.insert(child);
        ASSERT_TRUE(swipeWord(word)) << word;
        driver().advance(0.25);  // half way through the flight
        const auto& children = board()->getChildren();
        std::vector<engine::Rect> flying;  // the word's new tiles, added to the board for the flight
        for (engine::Node* child : children)
            if (!before.count(child) && child->getTag() == TileRack::kTagRevealedTile)
                flying.push_back(worldBox(child));
        ASSERT_EQ(flying.size(), word.size()) << word;
        for (std::size_t i = 0; i < flying.size(); ++i)
            for (std::size_t j = i + 1; j < flying.size(); ++j)
                EXPECT_FALSE(overlap(flying[i], flying[j]))
                    << word << " tile " << i << " " << describe(flying[i]) << " / tile " << j << " "
                    << describe(flying[j]);
        driver().advance(1.0);
    }
}

TEST_P(GameScreenLayout, TheBlockerTextAndTheBannerTextStayOnTheirPicturesAndInTheWindow) {
    driver().advance(1.0);  // the circle's pop-in, which grows the disc past its size for a moment, is over
    setBalances(0, 0, 1, 0, 0);
    ASSERT_TRUE(tapButton(GameView::kTagArrow));
    engine::Sprite* blocker = game()->getArrowBlocker();
    ASSERT_TRUE(blocker->isVisible());
    engine::Node* text = blocker->getChildByTag(GameView::kTagBlockerText);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(driver().textOf(text), "Please select an empty tile.");
    EXPECT_TRUE(inside(worldBox(text), visible())) << describe(worldBox(text));
    EXPECT_TRUE(inside(worldBox(text), worldBox(blocker)));
    // The blocker covers the circle and the button columns, up to the board.
    EXPECT_TRUE(inside(worldBox(circle()->getChildByTag(GameGrid::kTagBackground)), worldBox(blocker)));
    EXPECT_TRUE(inside(worldBox(button(GameView::kTagShuffle)), worldBox(blocker)));
    EXPECT_TRUE(inside(worldBox(button(GameView::kTagEarnCoins)), worldBox(blocker)));

    for (const char* word : {"Level Complete", "Spectacular!"}) {
        game()->getAppreciationLabel()->setString(word);
        engine::Sprite* banner = game()->getAppreciationBanner();
        banner->setScale(1.0f);
        EXPECT_TRUE(inside(worldBox(game()->getAppreciationLabel()), worldBox(banner))) << word;
        EXPECT_TRUE(inside(worldBox(banner), visible())) << describe(worldBox(banner));
    }
}

TEST_P(GameScreenLayout, TheBannerPopsUpExceptOnTheTallestClass) {
    EventWordFoundInTileRack first(1000), second(1001);
    EventManager::FireEvent(first);
    EventManager::FireEvent(second);
    driver().advance(0.5);
    engine::Sprite* banner = game()->getAppreciationBanner();
    ASSERT_TRUE(banner->isVisible());
    const bool ssd = std::string(GetParam().name) == "SSD";
    EXPECT_NEAR(banner->getScale(), ssd ? 1.0f : 0.75f, 0.03f);
    driver().advance(0.2);
    EXPECT_NEAR(banner->getScale(), 1.0f, 0.001f);
}

// The letter circle takes about the share of the width it takes on a phone (57 %), the button columns stand
// beside it, close to its rim, and neither they, the strip nor the coin balance cover it.
TEST_P(GameScreenLayout, TheCircleTakesItsShareOfTheWidthWithTheButtonsBesideIt) {
    driver().advance(1.0);  // the pop-in is over: everything is drawn at its size
    const float W = engine::Director::getInstance()->getWinSize().width;
    engine::Node* disc = circle()->getChildByTag(GameGrid::kTagBackground);
    ASSERT_NE(disc, nullptr);
    const engine::Rect box = worldBox(disc);
    EXPECT_GE(box.size.width / W, 0.45f) << describe(box);
    EXPECT_LE(box.size.width / W, 0.62f) << describe(box);
    EXPECT_NEAR(box.getMidX(), 0.5f * W, 0.5f);

    // The strip shows a word while the finger is down.
    const std::string word = words().front();
    std::vector<engine::Vec2> points;
    for (engine::Sprite* tile : tilesSpelling(word)) points.push_back(drawnCentre(tile));
    ASSERT_EQ(points.size(), word.size());
    driver().touchBegin(0, points.front());
    for (const engine::Vec2& point : points) driver().touchMove(0, point);
    driver().step();
    engine::Node* holder = game()->getLetterRack()->getHolder();
    ASSERT_TRUE(layoutcheck::shown(holder));

    const std::vector<std::pair<const char*, int>> left = {{"shuffle", GameView::kTagShuffle},
                                                           {"bomb", GameView::kTagBomb},
                                                           {"rocket", GameView::kTagRocketButton}};
    const std::vector<std::pair<const char*, int>> right = {{"hint", GameView::kTagHint},
                                                            {"arrow", GameView::kTagArrow},
                                                            {"free coins", GameView::kTagEarnCoins}};
    layoutcheck::Parts parts = {{"strip", holder}, {"coin balance", game()->getChildByTag(GameView::kTagCoins)}};
    for (const auto* column : {&left, &right}) {
        for (const auto& [name, tag] : *column) {
            engine::Node* item = button(tag);
            ASSERT_NE(item, nullptr) << name;
            parts.emplace_back(name, item);
            const engine::Rect at = worldBox(item);
            // Beside the rim: level with the disc, on its own side, with less than a sixth of the width between.
            EXPECT_GE(at.getMidY(), box.getMinY()) << name << " " << describe(at) << " circle " << describe(box);
            EXPECT_LE(at.getMidY(), box.getMaxY()) << name << " " << describe(at) << " circle " << describe(box);
            const float gap = column == &left ? box.getMinX() - at.getMaxX() : at.getMinX() - box.getMaxX();
            EXPECT_GT(gap, 0) << name << " " << describe(at) << " circle " << describe(box);
            EXPECT_LT(gap, W / 6) << name << " " << describe(at) << " circle " << describe(box);
        }
    }
    layoutcheck::expectLaidOut(parts);
    // The disc is round: a part beside its box's corner covers none of it.
    for (const auto& [name, node] : parts) {
        const engine::Rect at = worldBox(node);
        const float dx = std::max({at.getMinX() - box.getMidX(), 0.0f, box.getMidX() - at.getMaxX()});
        const float dy = std::max({at.getMinY() - box.getMidY(), 0.0f, box.getMidY() - at.getMaxY()});
        EXPECT_GT(std::hypot(dx, dy), box.size.width / 2) << name << " " << describe(at) << " circle " << describe(box);
    }
    // The arrow's blocker darkens the whole disc.
    EXPECT_TRUE(inside(box, worldBox(game()->getArrowBlocker()))) << describe(box);
    driver().touchEnd(0, points.back());
    driver().step();
}

// A finger that crosses the letters where they are drawn, off their centres, picks them in order: the strip shows
// them, the line joins them, and lifting the finger finds the word and flies its tiles up to the board.
TEST_P(GameScreenLayout, ASwipeOverTheDrawnLettersPicksThemInOrder) {
    driver().advance(1.0);
    for (std::size_t index = 0; index < words().size(); ++index) {
        const std::string word = words()[index];
        SCOPED_TRACE(word);
        const std::vector<engine::Sprite*> tiles = tilesSpelling(word);
        ASSERT_EQ(tiles.size(), word.size());
        const engine::Vec2 middle = drawnCentre(circle()->getChildByTag(GameGrid::kTagBackground));
        std::vector<engine::Vec2> points;
        for (engine::Sprite* tile : tiles) {
            // A third of the drawn tile out from its centre, away from the circle's middle: still on the letter.
            const engine::Rect drawn = worldBox(tile);
            const engine::Vec2 centre = drawnCentre(tile);
            const engine::Vec2 out = centre - middle;
            points.push_back(centre + out * (drawn.size.width / 3 / out.length()));
        }
        driver().touchBegin(0, points.front());
        for (std::size_t k = 1; k < points.size(); ++k) {
            driver().touchMove(0, (points[k - 1] + points[k]) / 2);  // over the circle's face between letters
            driver().touchMove(0, points[k]);
        }
        driver().step();
        const auto& picked = circle()->getPickedTiles();
        ASSERT_EQ(picked.size(), tiles.size());
        for (std::size_t k = 0; k < tiles.size(); ++k) EXPECT_EQ(picked.at(k), tiles[k]) << "letter " << k;
        EXPECT_EQ(driver().textOf(game()->getLetterRack()->getLabel()), word);
        EXPECT_EQ(circle()->getLine()->getTip(), tiles.back()->getPosition());

        std::set<engine::Node*> before;
        for (engine::Node* child : board()->getChildren()) before.insert(child);
        driver().touchEnd(0, points.back());
        driver().step();
        EXPECT_TRUE(circle()->getFoundWords().count(word));
        EXPECT_EQ(driver().textOf(game()->getLetterRack()->getLabel()), "");
        std::vector<engine::Node*> flying;
        for (engine::Node* child : board()->getChildren())
            if (!before.count(child) && child->getTag() == TileRack::kTagRevealedTile) flying.push_back(child);
        ASSERT_EQ(flying.size(), word.size());
        // The flight starts below the board, inside the window, and lands on the word's cells.
        std::vector<engine::Vec2> cells;
        ASSERT_TRUE(board()->GetWordTilesPositions(static_cast<int>(index), cells));
        ASSERT_EQ(cells.size(), flying.size());
        for (std::size_t k = 0; k < flying.size(); ++k) {
            EXPECT_LT(flying[k]->getPositionY(), cells[k].y) << "letter " << k;
            const engine::Vec2 low = flying[k]->convertToWorldSpace(engine::Vec2(0, 0));
            EXPECT_GE(low.y, engine::Director::getInstance()->getVisibleOrigin().y - 0.5f) << "letter " << k;
            flying[k]->retain();
        }
        driver().advance(1.0);
        for (std::size_t k = 0; k < flying.size(); ++k) {
            EXPECT_EQ(flying[k]->getPosition(), cells[k]) << "letter " << k;
            flying[k]->release();
        }
    }
}

// The strip sits in the board's lower margin: at its widest it covers no letter cell of a board of any side with
// every row in use.
TEST_P(GameScreenLayout, TheStripCoversNoLetterCellOfTheFullestBoards) {
    for (int side : {3, 5, 7, 8, 10, 12}) {
        SCOPED_TRACE("side " + std::to_string(side));
        // A word across the top row and one down the first column, through every row.
        std::string across, down, cells;
        for (int k = 0; k < side; ++k) {
            across += static_cast<char>('A' + k);
            cells += "(0," + std::to_string(k) + "," + across.back() + ")";
        }
        cells += "|";
        for (int k = 0; k < side; ++k) {
            down += k == 0 ? 'A' : static_cast<char>('Z' - k);
            cells += "(" + std::to_string(k) + ",0," + down.back() + ")";
        }
        _GameData puzzle = boardtest::makePuzzle(9002, side, side, across + "," + down, cells + "|");
        board()->CleanTileRack();
        ASSERT_TRUE(board()->LoadTileRack(puzzle, false));
        for (int k = 0; k < 8; ++k) {
            EventSelectedLetter letter("W");
            EventManager::FireEvent(letter);
        }
        driver().step();
        const engine::Rect strip = worldBox(game()->getLetterRack()->getHolder());
        for (int r = 0; r < side; ++r) {
            for (int c = 0; c < side; ++c) {
                if (board()->getCellState(r, c) != TileRack::kCellHidden) continue;
                const engine::Rect cell = worldBox(board()->getTile(r, c));
                EXPECT_FALSE(overlap(strip, cell))
                    << "cell " << r << "," << c << " " << describe(cell) << " strip " << describe(strip);
            }
        }
        EventEmptyLetterRack clear(false);
        EventManager::FireEvent(clear);
    }
}

INSTANTIATE_TEST_SUITE_P(LayoutClasses, GameScreenLayout, ::testing::ValuesIn(uikittest::kLayoutClasses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
