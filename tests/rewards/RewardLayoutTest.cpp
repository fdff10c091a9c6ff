// The quests page and the reward popups in every layout class: each text and button inside the visible window
// (a popup's inside its frame), none covering another.
#include <gtest/gtest.h>

#include "core/GlobalSettingManager.h"
#include "core/ToastMessageView.h"
#include "core/ViewManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "rewards/ClaimRewardPopupView.h"
#include "rewards/DailyRewardPopupView.h"
#include "rewards/InviteUserPopupView.h"
#include "rewards/PromoPopupView.h"
#include "rewards/QuestManager.h"
#include "rewards/QuestView.h"
#include "rewards/RatingPopupView.h"
#include "tests/core/LayoutCheck.h"
#include "tests/core/uikit/UikitTestSupport.h"

namespace {

// Each test runs once per layout class, with the game loaded at that class's frame size. A test
// shows a page or popup, gathers its texts and buttons as pairs of name and node, and passes them
// to layoutcheck together with the frame they must stay in; without a frame the window is the
// limit. The names serve to tell the parts apart in a failure message. The last test adds the
// quest toast on top of two popups, in both orders of appearance.
class RewardLayout : public uikittest::LoadedGameTest, public ::testing::WithParamInterface<uikittest::LayoutClass> {
protected:
    // gtest sets the parameter before it constructs the fixture, so GetParam can already be used
    // here to choose the frame size.
    RewardLayout() : LoadedGameTest(GetParam().frame) {}
    // The compiler cannot check that T fits the view type, so each call has to pair them
    // correctly. The view is returned already shown.
    template <class T>
    T* shown(_viewtypes type) {
        auto* view = static_cast<T*>(ViewManager::GetInstance()->GetView(type));
        EXPECT_NE(view, nullptr);
        EXPECT_TRUE(ViewManager::GetInstance()->showPopupView(type));
        return view;
    }
};

TEST_P(RewardLayout, QuestsPageWithRowsInProgressAndClaimable) {
    auto& quests = QuestManager::getInstance()->GetAllQuests();
    ASSERT_EQ(quests.size(), 16u);
    // The two kinds of row have to be on the page together: the step of 5 completes quest 1, while
    // quest 5 stands at 5 of 15.
    QuestManager::getInstance()->IncrementTarget(QUEST_ACTION_GOOD_JOB, 5);  // quest 1 claimable, quest 5 not
    auto* view = static_cast<QuestView*>(ViewManager::GetInstance()->GetView(VIEW_QUEST));
    ASSERT_TRUE(ViewManager::GetInstance()->switchView(VIEW_QUEST));
    layoutcheck::Parts fixed{{"back", view->getBackButton()},
                             {"settings", view->getSettingsButton()},
                             {"title", view->getTitle()},
                             {"coins", view->getCoinBox()}};
    layoutcheck::expectLaidOut(fixed);
    // Every row inside the list's width and clear of the others; the first rows lie in the list's window.
    engine::Node* list = view->getList();
    // Taken in world coordinates, like the boxes it is compared with. Rows are held to its left
    // and right edges only, since the lower ones may lie outside the list's window until they are
    // scrolled to.
    const engine::Rect listBox = layoutcheck::worldBox(list);
    for (const auto& entry : view->getRows()) {
        SCOPED_TRACE(entry.first);
        const QuestView::Row& row = entry.second;
        layoutcheck::Parts parts{{"heading", row.heading}, {"name", row.name}};
        // The claim button takes the place of the progress text, so the part that shows is the one
        // measured; the hidden one may share its space.
        const bool claimable = row.claim->isVisible();
        EXPECT_EQ(claimable, entry.first == 1);
        if (claimable)
            parts.push_back({"claim", row.claim});
        else
            parts.push_back({"progress", row.progress});
        // The number of rewards differs between quests, so they are added by index.
        for (std::size_t i = 0; i < row.rewards.size(); ++i) parts.push_back({"reward " + std::to_string(i), row.rewards[i]});
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const engine::Rect box = layoutcheck::drawnText(parts[i].second);
            EXPECT_TRUE(layoutcheck::inside(box, layoutcheck::worldBox(row.tile))) << parts[i].first;
            // The half unit on either side absorbs rounding in the positions.
            EXPECT_GE(box.getMinX(), listBox.getMinX() - 0.5f) << parts[i].first;
            EXPECT_LE(box.getMaxX(), listBox.getMaxX() + 0.5f) << parts[i].first;
            // Starting at i + 1 compares each pair once and no part with itself: four parts give
            // six comparisons.
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(layoutcheck::overlap(box, layoutcheck::drawnText(parts[j].second)))
                    << parts[i].first << " / " << parts[j].first;
        }
        if (entry.first == 1) layoutcheck::expectLaidOut({{"first row", row.tile}}, list);
    }
}

TEST_P(RewardLayout, ClaimPopupWithItsBox) {
    // Set before the popup opens, as the claim button on the quests page does, because this is how
    // the popup learns which quest's rewards to show.
    GlobalSettingManager::getInstance()->SetRewardClaimQuestId(5);
    auto* popup = shown<ClaimRewardPopupView>(POPUP_CLAIM_REWARD);
    layoutcheck::expectLaidOut({{"title", popup->getTitle()}, {"message", popup->getMessage()},
                                {"red box", popup->getFullBox(1)}},
                               popup->getFrame());
}

TEST_P(RewardLayout, DailyRewardPopupBeforeAndAfterTheReveal) {
    auto* popup = shown<DailyRewardPopupView>(POPUP_DAILY_REWARD);
    layoutcheck::Parts parts{{"title", popup->getTitle()}, {"message", popup->getMessage()}};
    for (int i = 0; i < 3; ++i) parts.push_back({"box " + std::to_string(i), popup->getBox(i)});
    layoutcheck::expectLaidOut(parts, popup->getFrame());
    // The reveal is not played. A sample text gives the label a real width, and the boxes are left
    // out of this second check because the reveal hides them.
    popup->getQuantityLabel()->setString("+10");
    layoutcheck::expectLaidOut({{"title", popup->getTitle()}, {"message", popup->getMessage()},
                                {"congratulation", popup->getCongrats()}, {"quantity", popup->getQuantityLabel()}},
                               popup->getFrame());
}

TEST_P(RewardLayout, RatingPopup) {
    auto* popup = shown<RatingPopupView>(POPUP_RATING);
    layoutcheck::expectLaidOut({{"title", popup->getTitle()}, {"message", popup->getMessage()},
                                {"later", popup->getLaterButton()}, {"accept", popup->getAcceptButton()},
                                {"close", popup->getCloseButton()}},
                               popup->getFrame());
}

TEST_P(RewardLayout, InvitationPopup) {
    auto* popup = shown<InviteUserPopupView>(POPUP_INVITE_USER);
    layoutcheck::Parts parts{{"title", popup->getTitle()}, {"message", popup->getMessage()},
                             {"send", popup->getSendLabel()}, {"close", popup->getCloseButton()}};
    for (int i = 0; i < 3; ++i) {
        parts.push_back({"button " + std::to_string(i), popup->getButton(i)});
        // A label is matched to its button by index and must keep clear of that button as well as
        // of the others.
        parts.push_back({"label " + std::to_string(i), popup->getButtonLabel(i)});
    }
    layoutcheck::expectLaidOut(parts, popup->getFrame());
}

TEST_P(RewardLayout, PromotionPopup) {
    auto* popup = shown<PromoPopupView>(POPUP_PROMO);
    // The tile is itself the button that opens the link, so a tile reaching under the close button
    // would make one tap ambiguous.
    layoutcheck::expectLaidOut({{"heading", popup->getHeading()}, {"details", popup->getDetails()},
                                {"tile", popup->getTile()}, {"close", popup->getCloseButton()}},
                               popup->getFrame());
}

// A quest's toast over a popup with buttons and boxes at the toast's own height covers none of them, whether
// the popup was open before the toast or pops in under it.
TEST_P(RewardLayout, AQuestToastOverThePopupsCoversNoButton) {
    auto* toast = static_cast<ToastMessageView*>(GlobalSettingManager::getInstance()->GetSpriteToastMessage());
    ASSERT_NE(toast, nullptr);
    ViewManager* views = ViewManager::GetInstance();
    // Two orders and two popups give four rounds, each leaving the screen without toast or popup
    // for the next.
    for (bool popupFirst : {true, false}) {
        for (_viewtypes type : {POPUP_RATING, POPUP_DAILY_REWARD}) {
            SCOPED_TRACE(std::to_string(type) + (popupFirst ? " popup first" : " toast first"));
            if (popupFirst) {
                ASSERT_TRUE(views->showPopupView(type));
                // Lets the popup finish appearing, so the toast comes over a popup at rest.
                driver().advance(0.5);
            }
            GlobalSettingManager::getInstance()->ShowToastMessage("Quest Completed", "Collect 10 Bonus words");
            // The toast need not show in the same frame. stepUntil gives a negative result when
            // the condition is not met within its limit of 200, which ends the test here.
            ASSERT_GE(stepUntil([&] { return toast->isVisible(); }, 200), 0);
            if (!popupFirst) {
                ASSERT_TRUE(views->showPopupView(type));
                driver().advance(0.6);
            }
            // The toast's first child is measured and not the toast node itself, and the
            // comparison is made while both are on screen.
            layoutcheck::expectToastOverNoButton(toast->getChildren().at(0), views->GetCurrentPopup());
            // Waiting for the toast to go matters for the next round: if it were still visible,
            // the wait above would succeed at once on the old toast.
            ASSERT_GE(stepUntil([&] { return !toast->isVisible(); }, 200), 0);
            views->closePopupView(type);
        }
    }
}

// The layout's own name becomes the test's suffix, so the names in kLayoutClasses must be unique
// and made of characters gtest accepts.
INSTANTIATE_TEST_SUITE_P(LayoutClasses, RewardLayout, ::testing::ValuesIn(uikittest::kLayoutClasses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
