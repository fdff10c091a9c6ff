// The consent notice, the opt-out page, the tracking popup and the earn-coins popup in every layout class: each
// text and button inside the popup's frame and the visible window, none covering another.
#include <gtest/gtest.h>

#include "core/GlobalSettingManager.h"
#include "core/ViewManager.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "rewards/EarnCoinsPopupView.h"
#include "services/ATTPopupView.h"
#include "services/ConsentPopupView.h"
#include "services/OptOutPopupView.h"
#include "tests/core/LayoutCheck.h"
#include "tests/core/uikit/UikitTestSupport.h"

namespace {

class AdPopupsLayout : public uikittest::LoadedGameTest, public ::testing::WithParamInterface<uikittest::LayoutClass> {
protected:
    AdPopupsLayout() : LoadedGameTest(GetParam().frame) {}
    template <class T>
    T* open(_viewtypes type) {
        EXPECT_TRUE(ViewManager::GetInstance()->showPopupView(type));
        driver().advance(0.5);
        return static_cast<T*>(ViewManager::GetInstance()->GetView(type));
    }
};

TEST_P(AdPopupsLayout, TheConsentNotice) {
    auto* popup = open<ConsentPopupView>(POPUP_CONSENT);
    layoutcheck::expectLaidOut({{"heading", popup->getHeading()},
                                {"message", popup->getMessage()},
                                {"banner", popup->getBanner()},
                                {"ok", popup->getOkButton()}},
                               popup->getFrame());
    // The mid class takes the small markup, the others the large one; the text fits its fixed box.
    const float size = GlobalSettingManager::getInstance()->IsMidRes() ? 30.0f : 60.0f;
    engine::ui::RichText* message = popup->getMessage();
    for (const auto& run : message->getRuns()) EXPECT_FLOAT_EQ(run.size, size);
    float height = 0;
    for (const auto& line : message->getLines()) height += line.height;
    EXPECT_LE(height, message->getContentSize().height);
}

TEST_P(AdPopupsLayout, TheTrackingPopup) {
    auto* popup = open<ATTPopupView>(POPUP_ATT);
    layoutcheck::expectLaidOut({{"heading", popup->getHeading()},
                                {"message", popup->getMessage()},
                                {"banner", popup->getBanner()},
                                {"continue", popup->getContinueButton()}},
                               popup->getFrame());
}

TEST_P(AdPopupsLayout, TheOptOutPage) {
    auto* popup = open<OptOutPopupView>(POPUP_OPT_OUT);
    layoutcheck::Parts parts{{"heading", popup->getHeading()}, {"subheading", popup->getSubheading()},
                             {"close", popup->getCloseButton()}};
    const auto& paragraphs = popup->getParagraphs();
    ASSERT_EQ(paragraphs.size(), 5u);
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        parts.push_back({"paragraph " + std::to_string(i + 1), paragraphs[i]});
        // Every line of a paragraph is drawn inside its own box.
        engine::Label* label = paragraphs[i]->getVirtualRenderer();
        EXPECT_LE(label->getStringNumLines() * label->getLineHeight(), paragraphs[i]->getTextAreaSize().height + 0.5f)
            << "paragraph " << i + 1;
    }
    layoutcheck::expectLaidOut(parts, popup->getFrame());
}

TEST_P(AdPopupsLayout, TheEarnCoinsPopup) {
    auto* popup = open<EarnCoinsPopupView>(POPUP_EARN_COINS);
    layoutcheck::Parts parts{{"title", popup->getTitle()},
                             {"message", popup->getMessage()},
                             {"banner", popup->getBanner()},
                             {"close", popup->getCloseButton()}};
    const char* names[] = {"video", "offers", "surveys"};
    ASSERT_EQ(popup->getButtons().size(), 3u);
    for (int i = 0; i < 3; ++i) parts.push_back({names[i], popup->getButtons()[i]});
    layoutcheck::expectLaidOut(parts, popup->getFrame());
    // Each button's icon and text inside it, apart; the last button clear of the frame's rim.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(names[i]);
        layoutcheck::expectLaidOut({{"icon", popup->getIcons()[i]}, {"text", popup->getButtonLabels()[i]}},
                                   popup->getButtons()[i]);
    }
    const engine::Rect frame = layoutcheck::worldBox(popup->getFrame());
    EXPECT_GE(layoutcheck::worldBox(popup->getButtons()[2]).getMinY(), frame.getMinY() + 0.05f * frame.size.height);
    // The reward and its coins sit on the banner, side by side.
    layoutcheck::expectLaidOut({{"+100", popup->getRewardLabel()}, {"coins", popup->getCoins()}}, popup->getBanner());
    EXPECT_EQ(driver().textOf(popup->getRewardLabel()), "+100");
}

INSTANTIATE_TEST_SUITE_P(LayoutClasses, AdPopupsLayout, ::testing::ValuesIn(uikittest::kLayoutClasses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
