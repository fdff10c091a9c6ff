// The two mini-game screens and the hearts popup in every layout class: each text and button inside the
// visible window (the popup's inside its frame), none covering another.
#include <gtest/gtest.h>

#include "core/CustomSlider.h"
#include "core/LanguageManager.h"
#include "core/ViewManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "minigames/BuyHeartsPopupView.h"
#include "minigames/GuessBirdView.h"
#include "minigames/GuessWordView.h"
#include "tests/core/LayoutCheck.h"
#include "tests/core/uikit/UikitTestSupport.h"

namespace {

// Measures the mini-game screens and the hearts popup once per layout class, using the frame size
// of the test parameter. Each test collects named nodes into a list and hands it to expectLaidOut.
// The screens are measured twice, first with the option buttons and then with the answer texts
// that take their place, so the two sets are kept in separate lists.
class MiniGameLayout : public uikittest::LoadedGameTest,
                       public ::testing::WithParamInterface<uikittest::LayoutClass> {
protected:
    // gtest sets the parameter before it builds the fixture, so GetParam() is already valid here
    // and the game loads with the right frame.
    MiniGameLayout() : LoadedGameTest(GetParam().frame) {}

    // The elements every mini-game screen shows with a question.
    layoutcheck::Parts common(MiniGameView* view) {
        // The small logo is drawn in the lower 75 % of its picture: a stand-in node covers that part.
        engine::Sprite* logo = view->getLogo();
        // Made once and kept, since common() runs again for each word and would otherwise add
        // another child to the logo each time. A logo 200 high gets a node 150 high.
        if (!_drawnLogo) {
            _drawnLogo = engine::Node::create();
            const engine::Size size = logo->getContentSize();
            _drawnLogo->setContentSize(engine::Size(size.width, 0.75f * size.height));
            logo->addChild(_drawnLogo);
        }
        layoutcheck::Parts parts{{"logo", _drawnLogo}, {"title", view->getTitleLabel()},
                                 {"progress bar", view->getProgressBar()}};
        // The buttons are picked by their position among the bar's children, so adding or
        // reordering children in the view changes which nodes are measured here and in the heart
        // box below.
        const auto& bar = view->getTopBar()->getChildren();
        parts.push_back({"back", bar.at(1)});
        parts.push_back({"settings", bar.at(3)});
        const auto& box = view->getHeartBox()->getChildren();
        parts.push_back({"heart box", box.at(0)});
        parts.push_back({"cart", box.at(1)});
        return parts;
    }
    // ASSERT_FALSE returns without a value, so this helper has to stay void and fill the caller's
    // list.
    void addOptions(layoutcheck::Parts& parts, MiniGameView* view) {
        std::vector<engine::MenuItemSprite*> options = view->getShownOptions();
        ASSERT_FALSE(options.empty());
        for (std::size_t i = 0; i < options.size(); ++i) parts.push_back({"option " + std::to_string(i), options[i]});
    }
    // The answer texts come when the options are hidden: they must clear everything else.
    void expectAnswerTextsClear(layoutcheck::Parts parts, MiniGameView* view) {
        // The texts are written straight into the labels, with no answer played. At 15 characters
        // this is the longest of the encouragement words MiniGameRounds expects. `parts` is a
        // copy, so the caller's list stays as it was.
        view->getEncouragementLabel()->setString("Congratulation!");
        view->getAnswerLabel()->setString("Word : " + view->getAnswer());
        parts.push_back({"encouragement", view->getEncouragementLabel()});
        parts.push_back({"answer", view->getAnswerLabel()});
        layoutcheck::expectLaidOut(parts);
    }
    // The reward card stands on the bar; it must clear the title.
    void expectCardClearOfTitle(MiniGameView* view) {
        // Checked apart from the list because the card overlaps the progress bar on purpose, which
        // expectLaidOut would report.
        EXPECT_FALSE(layoutcheck::overlap(layoutcheck::worldBox(view->getRewardCard()),
                                          layoutcheck::worldBox(view->getTitleLabel())));
    }
    engine::Node* _drawnLogo = nullptr;
};

TEST_P(MiniGameLayout, GuessTheWordWithEachLengthOfWord) {
    auto* view = static_cast<GuessWordView*>(ViewManager::GetInstance()->GetView(VIEW_GUESS_WORD));
    ASSERT_TRUE(ViewManager::GetInstance()->switchView(VIEW_GUESS_WORD));
    // Each pass measures one word and then loads the next without playing an answer. The trace
    // names the word, as its length is what changes the layout.
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(view->getAnswer());
        layoutcheck::Parts parts = common(view);
        parts.push_back({"hint", view->getHintLine()});
        // Copied before the options go in, so that `parts` can serve the check of the answer
        // texts.
        layoutcheck::Parts withOptions = parts;
        addOptions(withOptions, view);
        layoutcheck::expectLaidOut(withOptions);
        expectAnswerTextsClear(parts, view);
        expectCardClearOfTitle(view);
        view->GetNextWordAndSetupPlay();
    }
}

TEST_P(MiniGameLayout, GuessTheBirdWithItsPicture) {
    auto* view = static_cast<GuessBirdView*>(ViewManager::GetInstance()->GetView(VIEW_GUESS_BIRD));
    ASSERT_TRUE(ViewManager::GetInstance()->switchView(VIEW_GUESS_BIRD));
    layoutcheck::Parts parts = common(view);
    parts.push_back({"picture frame", view->getPictureFrame()});
    layoutcheck::Parts withOptions = parts;
    addOptions(withOptions, view);
    layoutcheck::expectLaidOut(withOptions);
    // The place picture stays inside its frame.
    engine::Node* picture = view->getPictureFrame()->getChildByTag(17);
    // The lookup by tag must match the tag the view gives the picture; a missing child stops the
    // test before its box is measured.
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(layoutcheck::inside(layoutcheck::worldBox(picture), layoutcheck::worldBox(view->getPictureFrame())))
        << layoutcheck::describe(layoutcheck::worldBox(picture));
    // Removes the picture frame, which must therefore be the last part added. The answer texts are
    // not measured against it.
    parts.pop_back();
    expectAnswerTextsClear(parts, view);
    expectCardClearOfTitle(view);
}

TEST_P(MiniGameLayout, TheHeartsPopupWithItsCountdown) {
    auto* popup = static_cast<BuyHeartsPopupView*>(ViewManager::GetInstance()->GetView(POPUP_BUY_HEARTS));
    ASSERT_TRUE(ViewManager::GetInstance()->showPopupView(POPUP_BUY_HEARTS));
    // Lets half a second of frames pass so that the boxes are not taken on the frame of opening.
    driver().advance(0.5);
    // The last argument makes the popup's frame the boundary in place of the visible window.
    layoutcheck::expectLaidOut({{"heading", popup->getHeading()},
                                {"picture", popup->getPicture()},
                                {"caption", popup->getCaption()},
                                {"countdown", popup->getCountdown()}},
                               popup->getFrame());
    EXPECT_EQ(driver().textOf(popup->getHeading()), LanguageManager::getInstance()->getLangString("heart_heading"));
    EXPECT_EQ(driver().textOf(popup->getCaption()), "Next Free Heart In :");
}

// The class name becomes part of the test name, so gtest needs it to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(LayoutClasses, MiniGameLayout, ::testing::ValuesIn(uikittest::kLayoutClasses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
