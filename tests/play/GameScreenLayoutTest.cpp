// The game screen in every layout class: each text and button inside the visible window, none covering another
// nor the board or the circle's disc; the badges, the coin balance, the blocker's text and the banner's text on
// their pictures; the banner's pop-up by class.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Label.h"
#include "play/LetterRack.h"
#include "tests/core/LayoutCheck.h"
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

INSTANTIATE_TEST_SUITE_P(LayoutClasses, GameScreenLayout, ::testing::ValuesIn(uikittest::kLayoutClasses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
