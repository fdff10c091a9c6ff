// The message popup, the wait popup and a toast over the loading screen, in every layout class: each text and
// button lies inside its frame and inside the visible part of the window, and none covers another.
#include <gtest/gtest.h>

#include "core/Events.h"
#include "core/GlobalSettingManager.h"
#include "core/LanguageManager.h"
#include "core/MessagePopupView.h"
#include "core/ToastMessageView.h"
#include "core/WaitPopupView.h"
#include "engine/base/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/ui/Text.h"
#include "tests/core/uikit/UikitTestSupport.h"

namespace {

engine::Rect worldBox(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    engine::Vec2 a = node->convertToWorldSpace(engine::Vec2(0, 0));
    engine::Vec2 b = node->convertToWorldSpace(engine::Vec2(size.width, size.height));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// A text widget with a fixed area draws its lines from the area's top; the rest of the area stays empty.
engine::Rect drawnText(engine::Node* node) {
    engine::Rect box = worldBox(node);
    auto* text = dynamic_cast<engine::ui::Text*>(node);
    if (!text || text->getTextAreaSize().height <= 0) return box;
    engine::Label* label = text->getVirtualRenderer();
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::TOP);
    float height = label->getStringNumLines() * label->getLineHeight() * node->getScaleY();
    return engine::Rect(box.getMinX(), box.getMaxY() - height, box.size.width, height);
}

bool inside(const engine::Rect& inner, const engine::Rect& outer) {
    const float e = 0.5f;
    return inner.getMinX() >= outer.getMinX() - e && inner.getMaxX() <= outer.getMaxX() + e &&
           inner.getMinY() >= outer.getMinY() - e && inner.getMaxY() <= outer.getMaxY() + e;
}

bool overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.getMinX() < b.getMaxX() && b.getMinX() < a.getMaxX() && a.getMinY() < b.getMaxY() &&
           b.getMinY() < a.getMaxY();
}

std::string describe(const engine::Rect& r) {
    return "(" + std::to_string(r.getMinX()) + ", " + std::to_string(r.getMinY()) + ") " +
           std::to_string(r.size.width) + " x " + std::to_string(r.size.height);
}

class PopupLayout : public uikittest::LoadedGameTest, public ::testing::WithParamInterface<uikittest::LayoutClass> {
protected:
    PopupLayout() : LoadedGameTest(GetParam().frame) {}
    engine::Rect visible() const {
        engine::Director* director = engine::Director::getInstance();
        return engine::Rect(director->getVisibleOrigin().x, director->getVisibleOrigin().y,
                            director->getVisibleSize().width, director->getVisibleSize().height);
    }
    // Every box inside `outer` and inside the visible window, none overlapping another.
    void expectLaidOut(const std::vector<std::pair<const char*, engine::Node*>>& parts, engine::Node* outer) {
        const engine::Rect frame = worldBox(outer);
        EXPECT_TRUE(inside(frame, visible())) << "frame " << describe(frame) << " window " << describe(visible());
        for (std::size_t i = 0; i < parts.size(); ++i) {
            ASSERT_NE(parts[i].second, nullptr) << parts[i].first;
            const engine::Rect box = drawnText(parts[i].second);
            EXPECT_TRUE(inside(box, frame)) << parts[i].first << " " << describe(box) << " frame " << describe(frame);
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(overlap(box, drawnText(parts[j].second)))
                    << parts[i].first << " " << describe(box) << " / " << parts[j].first << " "
                    << describe(drawnText(parts[j].second));
        }
    }
};

TEST_P(PopupLayout, TheMessagePopupWithItsQuestionAndButtons) {
    ASSERT_EQ(ViewManager::GetInstance()->GetCurrentViewType(), VIEW_LOADING);
    auto* popup = static_cast<MessagePopupView*>(GlobalSettingManager::getInstance()->GetCustomMessagePopup());
    LanguageManager* texts = LanguageManager::getInstance();
    popup->SetParams(texts->getLangString("close_app"), texts->getLangString("close_appyesno"), true, [] {}, [] {});
    ViewManager::GetInstance()->showPopupView(POPUP_MESSAGE);
    driver().advance(0.5);
    engine::Node* frame = popup->getFrame();
    engine::Node* title = nullptr;
    engine::Node* message = nullptr;
    for (engine::Node* child : frame->getChildren()) {
        if (driver().textOf(child) == "Exit Lexavine") title = child;
        if (driver().textOf(child) == "Are you sure you want to exit the app ?") message = child;
    }
    const auto& buttons = popup->getButtonMenu()->getChildren();
    expectLaidOut({{"title", title}, {"message", message}, {"yes", buttons.at(0)}, {"no", buttons.at(2)}}, frame);
    EXPECT_TRUE(inside(worldBox(popup->getCloseButton()), visible()));
}

TEST_P(PopupLayout, TheWaitPopupWithItsWandAndLoadingText) {
    GlobalSettingManager::getInstance()->SetLoginType(LOGIN_FACEBOOK);
    EventShowWait show;
    EventManager::FireEvent(show);
    driver().advance(0.6);
    auto* popup = static_cast<WaitPopupView*>(ViewManager::GetInstance()->GetView(POPUP_WAIT));
    engine::Node* loading = nullptr;
    engine::Node* dots = nullptr;
    for (engine::Node* child : popup->getFrame()->getChildren()) {
        if (driver().textOf(child) == "Loading FB") loading = child;
        if (!driver().textOf(child).empty() && driver().textOf(child).find_first_not_of('.') == std::string::npos)
            dots = child;
    }
    expectLaidOut({{"loading", loading}, {"dots", dots}}, popup->getFrame());
    // The wand's whole lap stays inside the frame, clear of the loading text.
    for (int n = 0; n < 44; ++n) {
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
