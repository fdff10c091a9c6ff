// The main menu, the level map, the sublevel page (running and finished) and the Facebook-connect popup in
// every layout class: each text and button inside the visible window (a popup's inside its frame), none
// covering another, and the text on a button inside that button.
#include <gtest/gtest.h>

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "screens/FBConnectPopupView.h"
#include "screens/LaunchView.h"
#include "screens/LevelView.h"
#include "screens/SublevelView.h"
#include "tests/core/LayoutCheck.h"
#include "tests/screens/MenuTestSupport.h"

namespace {

using layoutcheck::describe;
using layoutcheck::inside;
using layoutcheck::worldBox;

// Drives each screen into a known state, collects its nodes as named parts and has layoutcheck
// compare them with one another and with a frame. The tests run once for each entry of
// kLayoutClasses, whose frame size goes to the base fixture before the game loads. Progress is
// stored first, then events and view switches open the screen, time is advanced, and only then are
// boxes read. Nodes that lie under other parts, such as a dial or panel, stay out of the part
// lists and get their own inside() checks.
class MenuLayout : public menutest::MenuTest, public ::testing::WithParamInterface<uikittest::LayoutClass> {
protected:
    // GetParam() is static, so it can be called here while the base classes are still being
    // constructed.
    MenuLayout() : MenuTest(GetParam().frame) {}
    engine::Node* scene() { return views()->GetScene(); }
    // Every label drawn on `button` lies inside it.
    void expectTextsInside(engine::Node* button, const char* name) {
        // The box belongs to the node of this call, so in the recursion it becomes the box of the
        // nested node.
        const engine::Rect box = worldBox(button);
        for (engine::Node* child : button->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) {
                EXPECT_TRUE(inside(worldBox(label), box))
                    << name << " text \"" << label->getString() << "\" " << describe(worldBox(label)) << " in "
                    << describe(box);
            }
            // A label inside a nested node is measured against that direct parent, not against the
            // outermost button. Labels two or more levels down are found this way too.
            expectTextsInside(child, name);
        }
    }
    // The whole window as the frame of a screen.
    engine::Node* window() {
        // Built on first use and kept for the rest of the test. The layout check takes its frame
        // as a node, so the visible rectangle is wrapped in an empty one.
        if (!_window) {
            _window = engine::Node::create();
            _window->setContentSize(layoutcheck::visible().size);
            _window->setPosition(layoutcheck::visible().origin);
            scene()->addChild(_window);
        }
        return _window;
    }
    // Null until window() is first called; GoogleTest builds a new fixture for each test, so the
    // node is not carried over.
    engine::Node* _window = nullptr;
};

TEST_P(MenuLayout, TheMainMenu) {
    // No view switch is needed, as the fixture starts on the main menu.
    auto* menu = static_cast<LaunchView*>(views()->GetView(VIEW_LAUNCH));
    // The numbers used with these lists are child positions, so a child inserted earlier in a menu
    // shifts them and the indices here must follow.
    const auto& top = menu->getTopMenu()->getChildren();
    const auto& column = menu->getPlayMenu()->getChildren();
    const auto& games = menu->getGamesMenu()->getChildren();
    engine::Node* quests = menu->getQuestMenu()->getChildren().at(2);
    engine::Node* dial = menu->getPointsDisplay();
    // This label is picked by its text among the direct children of the dial.
    engine::Label* wisdom = nullptr;
    for (engine::Node* child : dial->getChildren())
        if (driver().textOf(child) == "WISDOM") wisdom = static_cast<engine::Label*>(child);
    layoutcheck::expectLaidOut({{"invite", top.at(0)},
                                {"badges", top.at(3)},
                                {"settings", top.at(5)},
                                {"play", column.at(0)},
                                {"daily", column.at(2)},
                                {"more apps", column.at(4)},
                                {"guess the word", games.at(0)},
                                {"guess the bird", games.at(2)},
                                {"quests", quests},
                                {"points", menu->getPointsLabel()},
                                {"wisdom", wisdom}},
                               window());
    for (engine::Node* button : {column.at(0), column.at(2), column.at(4)}) expectTextsInside(button, "column");
    // The dial holds both labels and would count as covering them, so it is tested as their
    // container instead of being listed as a part.
    EXPECT_TRUE(inside(worldBox(wisdom), worldBox(dial)));
    EXPECT_TRUE(inside(worldBox(menu->getPointsLabel()), worldBox(dial)));
}

TEST_P(MenuLayout, TheLevelMap) {
    // Sublevels 1 and 2 and childlevels 1 to 8 are completed; childlevel 9, the first of sublevel
    // 3, is started.
    playUpTo(3, 9);
    show(VIEW_LEVEL);
    auto* map = static_cast<LevelView*>(views()->GetView(VIEW_LEVEL));
    // The boxes depend on the scroll position, so the list is put at its top and a frame is run
    // before anything is measured.
    map->getScrollList()->jumpToTop();
    driver().step();
    const auto& bar = map->getTopMenu()->getChildren();
    layoutcheck::Parts parts{{"back", bar.at(1)}, {"settings", bar.at(3)}};
    // Slot 0 is a filler that lets the sublevel number serve as the index.
    const char* names[] = {"", "sublevel 1", "sublevel 2", "sublevel 3", "sublevel 4"};
    for (int sublevel = 1; sublevel <= 4; ++sublevel) {
        // The item's parent is measured as the button, which also brings in labels placed beside
        // the item.
        engine::Node* button = map->getSublevelItem(sublevel)->getParent();
        parts.push_back({names[sublevel], button});
        expectTextsInside(button, names[sublevel]);
    }
    layoutcheck::expectLaidOut(parts, window());
    // The first tile lies below the bar, inside the window.
    const engine::Rect tile = worldBox(map->getTile(1));
    EXPECT_TRUE(inside(tile, layoutcheck::visible())) << describe(tile);
    // Y grows upwards: the tile's upper edge must be lower than the bottom edge of the back
    // button.
    EXPECT_LT(tile.getMaxY(), worldBox(bar.at(1)).getMinY());
}

TEST_P(MenuLayout, TheSublevelPageOfTheRunningSublevel) {
    // Childlevels 9 to 11 are solved and 12 is current, so solved, current and later tiles are all
    // measured.
    playUpTo(3, 12);
    // The event names the sublevel and is fired before the page is shown.
    EventLevelChanged changed(3);
    EventManager::FireEvent(changed);
    show(VIEW_SUBLEVEL);
    auto* page = static_cast<SublevelView*>(views()->GetView(VIEW_SUBLEVEL));
    const auto& bar = page->getTopMenu()->getChildren();
    layoutcheck::Parts parts{{"back", bar.at(1)}, {"settings", bar.at(3)}, {"place", page->getPlaceTileName()}};
    // Sublevel 3 holds childlevels 9 to 16, so index i stands for childlevel 9 + i.
    static const char* const names[] = {"tile 9", "tile 10", "tile 11", "tile 12",
                                        "tile 13", "tile 14", "tile 15", "tile 16"};
    for (std::size_t i = 0; i < page->getTiles().size(); ++i) {
        engine::Node* button = page->getTiles().at(i)->getParent();
        parts.push_back({names[i], button});
        expectTextsInside(button, names[i]);
    }
    layoutcheck::expectLaidOut(parts, window());
    // The name is a part while the tile under it is not, for the two overlap by design.
    EXPECT_TRUE(inside(worldBox(page->getPlaceTileName()), worldBox(page->getPlaceTile())));
    EXPECT_TRUE(inside(worldBox(page->getTileHolder()), layoutcheck::visible()));
}

TEST_P(MenuLayout, TheSublevelPageOfAFinishedSublevelWithNext) {
    playUpTo(2, 5);
    // The place event goes first and the level change second, the order used for a sublevel that
    // has just been finished.
    EventOpenSublevelPlace place;
    EventManager::FireEvent(place);
    EventLevelChanged changed(1);
    EventManager::FireEvent(changed);
    views()->switchView(VIEW_SUBLEVEL);
    // Long enough for the panel to come to rest and Next to appear, which the assertion confirms
    // before the button is measured.
    driver().advance(4.0);
    auto* page = static_cast<SublevelView*>(views()->GetView(VIEW_SUBLEVEL));
    ASSERT_TRUE(page->getNextButton()->isVisible());
    page->getBackButton()->setVisible(true);  // hidden by the opening; checked with the rest all the same
    page->getShowMoreButton()->setVisible(true);
    const auto& bar = page->getTopMenu()->getChildren();
    layoutcheck::expectLaidOut({{"back", bar.at(1)},
                                {"settings", bar.at(3)},
                                {"next", page->getNextButton()},
                                {"show more", page->getShowMoreButton()},
                                {"name", page->getPanelName()},
                                {"description", page->getDescriptionList()}},
                               window());
    expectTextsInside(page->getNextButton(), "next");
    // The panel is the background of both texts, so containment is checked in two steps: texts in
    // the panel, panel in the window.
    EXPECT_TRUE(inside(worldBox(page->getPanelName()), worldBox(page->getPanel())));
    EXPECT_TRUE(inside(worldBox(page->getDescriptionList()), worldBox(page->getPanel())));
    EXPECT_TRUE(inside(worldBox(page->getPanel()), layoutcheck::visible()));
}

TEST_P(MenuLayout, TheFacebookConnectPopup) {
    auto* popup = static_cast<FBConnectPopupView*>(views()->GetView(POPUP_FB_CONNECT));
    ASSERT_TRUE(views()->showPopupView(POPUP_FB_CONNECT));
    // Gives the popup time to settle before its boxes are read.
    driver().advance(0.5);
    layoutcheck::expectLaidOut({{"title", popup->getTitle()},
                                {"coins", popup->getCoinsText()},
                                {"sync", popup->getSyncText()},
                                {"connect", popup->getConnectButton()},
                                {"note", popup->getNote()},
                                {"coin", popup->getCoin()},
                                {"cloud", popup->getCloud()}},
                               popup->getFrame());
    // The close button is left out of the list above and held only to the window, so it may reach
    // over the edge of the frame.
    EXPECT_TRUE(inside(worldBox(popup->getCloseButton()), layoutcheck::visible()));
}

// The generator puts the layout class's name into the test name, so a failure tells which layout
// broke. GoogleTest needs these names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(LayoutClasses, MenuLayout, ::testing::ValuesIn(uikittest::kLayoutClasses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
