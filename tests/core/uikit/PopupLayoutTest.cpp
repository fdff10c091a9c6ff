// The message popup, the wait popup and a toast over the loading screen, in every layout class: each text and
// button lies inside its frame and inside the visible part of the window, and none covers another.
#include <gtest/gtest.h>

#include "core/Events.h"
#include "core/GlobalSettingManager.h"
#include "core/LanguageManager.h"
#include "core/MessagePopupView.h"
#include "core/ToastMessageView.h"
#include "core/WaitPopupView.h"
#include "engine/scene/Menu.h"
#include "tests/core/LayoutCheck.h"
#include "tests/core/uikit/UikitTestSupport.h"

namespace {

using layoutcheck::describe;
using layoutcheck::inside;
using layoutcheck::overlap;
using layoutcheck::worldBox;

// Shows each popup or the toast in the running game, finds its labels by the text they display,
// and hands them with their frame to the shared layout check. The constructor passes the layout
// class's window frame on before the game loads, so the measured positions come from a layout made
// for that size. Boxes are compared in world coordinates, whatever the nesting of the nodes.
class PopupLayout : public uikittest::LoadedGameTest, public ::testing::WithParamInterface<uikittest::LayoutClass> {
protected:
    PopupLayout() : LoadedGameTest(GetParam().frame) {}
    engine::Rect visible() const { return layoutcheck::visible(); }
    void expectLaidOut(const layoutcheck::Parts& parts, engine::Node* outer) { layoutcheck::expectLaidOut(parts, outer); }
};

TEST_P(PopupLayout, TheMessagePopupWithItsQuestionAndButtons) {
    ASSERT_EQ(ViewManager::GetInstance()->GetCurrentViewType(), VIEW_LAUNCH);
    auto* popup = static_cast<MessagePopupView*>(GlobalSettingManager::getInstance()->GetCustomMessagePopup());
    LanguageManager* texts = LanguageManager::getInstance();
    // Empty callbacks are enough: it is the five-argument form that brings up the Yes and No
    // buttons.
    popup->SetParams(texts->getLangString("close_app"), texts->getLangString("close_appyesno"), true, [] {}, [] {});
    ViewManager::GetInstance()->showPopupView(POPUP_MESSAGE);
    // Lets the opening bounce finish, so that the boxes have their final size when they are
    // measured.
    driver().advance(0.5);
    engine::Node* frame = popup->getFrame();
    engine::Node* title = nullptr;
    engine::Node* message = nullptr;
    // A label whose language key gave a different text is not found and stays null, so the
    // literals also pin the English wording.
    for (engine::Node* child : frame->getChildren()) {
        if (driver().textOf(child) == "Exit Lexavine") title = child;
        if (driver().textOf(child) == "Are you sure you want to exit the app ?") message = child;
    }
    const auto& buttons = popup->getButtonMenu()->getChildren();
    // In the menu, child 0 is Yes and child 2 is No; child 1 is not measured.
    expectLaidOut({{"title", title}, {"message", message}, {"yes", buttons.at(0)}, {"no", buttons.at(2)}}, frame);
    // Checked against the window but not against the frame, so the close button may stick out of
    // the frame.
    EXPECT_TRUE(inside(worldBox(popup->getCloseButton()), visible()));
}

TEST_P(PopupLayout, TheWaitPopupWithItsWandAndLoadingText) {
    // Has to precede the event, because the loading text is chosen from the login type when the
    // popup shows.
    GlobalSettingManager::getInstance()->SetLoginType(LOGIN_FACEBOOK);
    EventShowWait show;
    EventManager::FireEvent(show);
    // Goes past the first dots tick at 0.5 s.
    driver().advance(0.6);
    auto* popup = static_cast<WaitPopupView*>(ViewManager::GetInstance()->GetView(POPUP_WAIT));
    engine::Node* loading = nullptr;
    engine::Node* dots = nullptr;
    for (engine::Node* child : popup->getFrame()->getChildren()) {
        if (driver().textOf(child) == "Loading FB") loading = child;
        // The number of dots depends on earlier tests in the process, so a label counts as the
        // dots if it is not empty and contains nothing but dots.
        if (!driver().textOf(child).empty() && driver().textOf(child).find_first_not_of('.') == std::string::npos)
            dots = child;
    }
    expectLaidOut({{"loading", loading}, {"dots", dots}}, popup->getFrame());
    // The wand's whole lap stays inside the frame, clear of the loading text.
    for (int n = 0; n < 44; ++n) {
        // 44 frames are about 0.733 s, just over the wand's lap of 0.722 s.
        driver().step();
        const engine::Rect wand = worldBox(popup->getStick());
        EXPECT_TRUE(inside(wand, worldBox(popup->getFrame()))) << describe(wand);
        EXPECT_FALSE(overlap(wand, worldBox(loading))) << describe(wand);
    }
}

TEST_P(PopupLayout, AToastWithAGrantNotice) {
    auto* toast = static_cast<ToastMessageView*>(GlobalSettingManager::getInstance()->GetSpriteToastMessage());
    GlobalSettingManager::getInstance()->ShowToastMessage("Reward Video ", "50 Coins have been credited");
    ASSERT_GE(stepUntil([&] { return toast->isVisible(); }, 150), 0);
    // The labels hang on the toast's first child, which is also the frame they have to fit into.
    engine::Node* card = toast->getChildren().at(0);
    engine::Node* title = nullptr;
    engine::Node* message = nullptr;
    for (engine::Node* child : card->getChildren()) {
        if (driver().textOf(child) == "Reward Video ") title = child;
        if (driver().textOf(child) == "50 Coins have been credited") message = child;
    }
    expectLaidOut({{"title", title}, {"message", message}}, card);
}

INSTANTIATE_TEST_SUITE_P(LayoutClasses, PopupLayout, ::testing::ValuesIn(uikittest::kLayoutClasses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
