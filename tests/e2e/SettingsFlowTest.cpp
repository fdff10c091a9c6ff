// The settings switches in the desktop program, in each layout class: from the first start's menu, the settings
// popup, music and sound switched off (the notifications switch is not offered), the popup closed; then a later
// start of the program on the same folder opens the popup again and shows both switches off.
#include <gtest/gtest.h>

#include <string>

#include "core/ViewManager.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Switch.h"
#include "screens/LaunchView.h"
#include "screens/LoadingManager.h"
#include "services/SettingsPopupView.h"
#include "tests/e2e/E2ePlay.h"

namespace {

class SettingsFlow : public e2e::PlayTest {
protected:
    SettingsPopupView* settings() const {
        return static_cast<SettingsPopupView*>(ViewManager::GetInstance()->GetView(POPUP_SETTINGS));
    }
    // The settings button is the right end of the menu's top row; the popup opens over the menu.
    void openSettings(const std::string& shot) {
        ASSERT_TRUE(recorder().tap(menu()->getTopMenu()->getChildren().back()));
        ASSERT_TRUE(recorder().waitUntil(
            [&] { return ViewManager::GetInstance()->GetCurrentPopup() == settings(); }, 3.0, 1.0));
        recorder().capture(shot);
    }
    void closeSettings() {
        ASSERT_TRUE(recorder().tap(settings()->getCloseButton()));
        ASSERT_TRUE(recorder().waitUntil([&] { return ViewManager::GetInstance()->GetCurrentPopup() == nullptr; },
                                         3.0, 1.0));
    }
};

TEST_P(SettingsFlow, SwitchesOffAreStoredAndShownOnTheNextStart) {
    e2e::ScriptRecorder& r = recorder();
    const std::string shots = e2e::captureFolder("settings", GetParam().name);
    ASSERT_TRUE(startAndAcceptConsent(shots));
    const e2e::PlayerState before = recordedState();
    ASSERT_EQ(before.tables.at("UserPref").size(), 1u);
    EXPECT_EQ(before.value("UserPref.Sound"), 1);
    EXPECT_EQ(before.value("UserPref.Music"), 1);

    ASSERT_NO_FATAL_FAILURE(openSettings(shots + "settings.png"));
    EXPECT_TRUE(settings()->getMusicSwitch()->isOn());
    EXPECT_TRUE(settings()->getSoundSwitch()->isOn());
    EXPECT_FALSE(settings()->getNotifSwitch()->isVisible());
    for (engine::ui::Switch* toggle : {settings()->getMusicSwitch(), settings()->getSoundSwitch()}) {
        ASSERT_TRUE(r.tap(toggle));
        r.wait(0.5);
        EXPECT_FALSE(toggle->isOn()) << toggle->getName();
    }
    r.capture(shots + "settings-off.png");
    ASSERT_NO_FATAL_FAILURE(closeSettings());
    r.capture(shots + "menu-after.png");

    const e2e::PlayerState stored = playInProgramAndCompare(shots);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(stored.value("UserPref.Sound"), 0);
    EXPECT_EQ(stored.value("UserPref.Music"), 0);
    EXPECT_EQ(stored.value("UserPref.Notif"), before.value("UserPref.Notif"));
    // Nothing else moved.
    for (const char* table : {"UserData", "LevelInfo"})
        EXPECT_EQ(stored.tables.at(table), before.tables.at(table)) << table;

    // A later start, here and in the program on the same folder: the popup shows what was stored.
    ASSERT_TRUE(restartRun());
    ASSERT_TRUE(recorder().waitUntil(
        [&] {
            return LoadingManager::GetInstance()->GetLoadingState() == LOADING_STATE_IDLE && current() == VIEW_LAUNCH &&
                   ViewManager::GetInstance()->GetCurrentPopup() == nullptr;
        },
        20.0, 1.5));
    ASSERT_NO_FATAL_FAILURE(openSettings(shots + "settings-next-start.png"));
    EXPECT_FALSE(settings()->getMusicSwitch()->isOn());
    EXPECT_FALSE(settings()->getSoundSwitch()->isOn());
    ASSERT_NO_FATAL_FAILURE(closeSettings());
    const e2e::PlayerState storedAgain = playInProgramAndCompare(shots);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(storedAgain.tables.at("UserPref"), stored.tables.at("UserPref"));
    expectCaptured(shots, {"settings.png", "settings-off.png", "menu-after.png", "settings-next-start.png"});
}

INSTANTIATE_TEST_SUITE_P(EveryLayoutClass, SettingsFlow, ::testing::ValuesIn(e2e::layoutClasses()),
                         e2e::layoutName);

}  // namespace
