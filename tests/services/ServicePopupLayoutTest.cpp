// The settings popup and the reminder-permission popup in every layout class: each text, switch and button
// inside the popup's frame and the visible window, none covering another.
#include <gtest/gtest.h>

#include "core/ViewManager.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Switch.h"
#include "services/NotificationPopupView.h"
#include "services/SettingsPopupView.h"
#include "tests/core/LayoutCheck.h"
#include "tests/core/uikit/UikitTestSupport.h"

namespace {

// Runs both popup checks once for each layout class. The frame has to reach the base constructor,
// which works because googletest sets the parameter before it builds the fixture.
class ServicePopupLayout : public uikittest::LoadedGameTest,
                           public ::testing::WithParamInterface<uikittest::LayoutClass> {
protected:
    ServicePopupLayout() : LoadedGameTest(GetParam().frame) {}

    // The checked cast gives null for a view of another kind, so callers assert the result before
    // they use it.
    PopupViewBase* open(_viewtypes type) {
        EXPECT_TRUE(ViewManager::GetInstance()->showPopupView(type));
        driver().advance(0.5);
        return dynamic_cast<PopupViewBase*>(ViewManager::GetInstance()->GetView(type));
    }
    // Pairs each name with the node found below this popup, so a node of the same name in another
    // view is not taken by mistake.
    layoutcheck::Parts named(PopupViewBase* popup, std::initializer_list<const char*> names) {
        layoutcheck::Parts parts;
        for (const char* name : names) parts.push_back({name, driver().findByName(name, popup)});
        return parts;
    }
};

TEST_P(ServicePopupLayout, SettingsShowsMusicSoundAndThreeButtons) {
    auto* popup = dynamic_cast<SettingsPopupView*>(open(POPUP_SETTINGS));
    ASSERT_NE(popup, nullptr);
    layoutcheck::expectLaidOut(named(popup, {"heading", "settings_music_icon", "settings_music", "music",
                                             "settings_sound_icon", "settings_sound", "sound", "support", "privacy",
                                             "managedata"}),
                               popup->getFrame());
    // The notification switch exists but is hidden, which is why the list above leaves it out.
    EXPECT_FALSE(popup->getNotifSwitch()->isVisible());
    EXPECT_EQ(driver().textOf(popup->getManageDataLabel()), "Manage My Data");
}

TEST_P(ServicePopupLayout, ReminderPermissionPopup) {
    PopupViewBase* popup = open(POPUP_NOTIFICATION);
    ASSERT_NE(popup, nullptr);
    // The frame passed here is the popup's own; the parts are measured against it in whichever
    // layout class is running.
    layoutcheck::expectLaidOut(named(popup, {"heading", "message", "banner", "cancel", "ok"}), popup->getFrame());
}

// The entry's own name becomes the suffix of each test, so a failure tells which layout broke.
INSTANTIATE_TEST_SUITE_P(LayoutClasses, ServicePopupLayout, ::testing::ValuesIn(uikittest::kLayoutClasses),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
