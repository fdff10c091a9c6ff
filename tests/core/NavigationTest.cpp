// Views and popups in the registry, and the back key on every registered screen and popup.
#include <gtest/gtest.h>

#include "core/BasePopupView.h"
#include "core/BaseView.h"
#include "core/GlobalSettingManager.h"
#include "engine/audio/RecordingAudio.h"
#include "core/MessagePopupView.h"
#include "core/ToastMessageView.h"
#include "core/ViewManager.h"
#include "engine/base/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerTouch.h"
#include "engine/scene/Scene.h"
#include "tests/core/GameTestSupport.h"

namespace {

using gametest::Journal;

// Each test begins with the app launched and loaded, so the app's own views are already
// registered. Tests add recording views on top of these; all of them write to the one journal,
// which is why many tests clear it just before the step they measure.
class NavigationTest : public gametest::GameTest {
protected:
    // A fatal failure in here makes the framework skip the test body, so no test runs with views
    // still null after a failed launch.
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(launch());
        ASSERT_TRUE(finishLoading());
        views = ViewManager::GetInstance();
    }
    // The popup flag must match the type given: it decides what makeRecordingView builds, and the
    // cast below relies on that being a PopupViewBase. The type is set before registering. The
    // assertion leaves just this helper, so after a failure nothing is registered but the test
    // body carries on.
    void addView(_viewtypes type, const char* name, bool popup = false) {
        BaseView* view = gametest::makeRecordingView(name, journal, popup);
        ASSERT_NE(view, nullptr);
        if (popup) static_cast<PopupViewBase*>(view)->setPopupType(type);
        views->RegisterView(type, view);
    }
    // The level screen shown, with two popups registered: settings, then daily (which draws above it).
    void showLevelWithTwoPopups() {
        // The order of registration decides the drawing order. With the two popups swapped, daily
        // would draw below settings, and opening it second would hide settings instead of leaving
        // it on screen.
        addView(VIEW_LEVEL, "level");
        addView(POPUP_SETTINGS, "settings", true);
        addView(POPUP_DAILY_REWARD, "daily", true);
        views->switchView(VIEW_LEVEL);
    }
    MessagePopupView* message() {
        return static_cast<MessagePopupView*>(GlobalSettingManager::getInstance()->GetCustomMessagePopup());
    }

    ViewManager* views = nullptr;
    Journal journal;
};

TEST_F(NavigationTest, EveryRegisteredViewStartsHiddenAndTheToastIsOutsideTheRegistry) {
    for (_viewtypes type : {VIEW_FTUE_LAUNCH, POPUP_WAIT, POPUP_MESSAGE}) {
        ASSERT_NE(views->GetView(type), nullptr) << type;
        EXPECT_FALSE(views->GetView(type)->isVisible()) << type;
    }
    // The toast hangs in the scene under its type as tag, yet the registry does not know that
    // type. The settings manager hands out the same node, so there is one toast and not two.
    EXPECT_NE(views->GetScene()->getChildByTag(VIEW_TOAST), nullptr);
    EXPECT_FALSE(views->IsRegistered(VIEW_TOAST));
    EXPECT_EQ(GlobalSettingManager::getInstance()->GetSpriteToastMessage(),
              views->GetScene()->getChildByTag(VIEW_TOAST));
}

TEST_F(NavigationTest, SwitchingRunsCleanupOfTheOldThenInitializeOfTheNew) {
    addView(VIEW_LEVEL, "level");
    addView(VIEW_SUBLEVEL, "sublevel");
    EXPECT_TRUE(views->switchView(VIEW_LEVEL));
    // Clearing here drops what the first switch recorded, so the list below starts with the
    // level's Cleanup. The second switch to the sublevel also returns true and sends the same view
    // through Cleanup and then Initialize, which gives four entries in all.
    journal.entries.clear();
    EXPECT_TRUE(views->switchView(VIEW_SUBLEVEL));
    EXPECT_TRUE(views->switchView(VIEW_SUBLEVEL));  // a refresh of the current view
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"level.Cleanup", "sublevel.Initialize", "sublevel.Cleanup",
                                                         "sublevel.Initialize"}));
    EXPECT_EQ(views->GetCurrentViewType(), VIEW_SUBLEVEL);
    EXPECT_TRUE(views->GetView(VIEW_SUBLEVEL)->isVisible());
    EXPECT_FALSE(views->GetView(VIEW_LEVEL)->isVisible());
}

TEST_F(NavigationTest, MissingTypesReportFalseAndChangeNothing) {
    addView(VIEW_LEVEL, "level");
    views->switchView(VIEW_LEVEL);
    journal.entries.clear();
    // This type has no view at this point. The empty journal below shows that the level got no
    // Cleanup, so the target is looked up before the current view is touched.
    EXPECT_FALSE(views->switchView(VIEW_SETTINGS));
    // Every popup of the game is registered; 28 names none.
    const _viewtypes none = static_cast<_viewtypes>(28);
    EXPECT_FALSE(views->showPopupView(none));
    EXPECT_FALSE(views->closePopupView(none));
    EXPECT_FALSE(views->showWaitPopupView(none));
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_EQ(views->GetCurrentViewType(), VIEW_LEVEL);
}

// One popup is current: the one it covers is put aside and becomes current again when the newer one closes, so
// Back closes the newer one first and then the covered one. Under a popup that draws above it the covered one
// stays on screen; over one that draws below it, it is hidden meanwhile.
TEST_F(NavigationTest, APopupOpenedOverAnotherPutsItAsideUntilItCloses) {
    addView(VIEW_LEVEL, "level");
    addView(POPUP_SETTINGS, "settings", true);  // draws below the daily popup (added first)
    addView(POPUP_DAILY_REWARD, "daily", true);
    views->switchView(VIEW_LEVEL);
    struct Case {
        _viewtypes first, second;
        bool firstShownMeanwhile;
        std::vector<std::string> opening, firstBack;
    };
    // In the first case daily draws above settings, so settings gets no Cleanup when covered and
    // no second Initialize when uncovered. In the second case settings draws below daily, so daily
    // must be hidden: it gets Cleanup before the screen is told of the new popup. Back then has to
    // open daily afresh, which adds another PreparePopupOpen and Initialize after the two closing
    // entries.
    const Case cases[] = {
        {POPUP_SETTINGS, POPUP_DAILY_REWARD, true,
         {"level.PreparePopupOpen", "settings.Initialize", "level.PreparePopupOpen", "daily.Initialize"},
         {"level.PreparePopupClose", "daily.Cleanup"}},
        {POPUP_DAILY_REWARD, POPUP_SETTINGS, false,
         {"level.PreparePopupOpen", "daily.Initialize", "daily.Cleanup", "level.PreparePopupOpen",
          "settings.Initialize"},
         {"level.PreparePopupClose", "settings.Cleanup", "level.PreparePopupOpen", "daily.Initialize"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first);
        journal.entries.clear();
        EXPECT_TRUE(views->showPopupView(c.first));
        EXPECT_TRUE(views->showPopupView(c.second));
        EXPECT_EQ(views->GetCurrentPopup(), views->GetView(c.second));
        EXPECT_EQ(views->GetView(c.first)->isVisible(), c.firstShownMeanwhile);
        // The list holds the covered popups without the current one, so two open popups give one
        // entry.
        EXPECT_EQ(views->GetPopupsBeneath(), (std::vector<BaseView*>{views->GetView(c.first)}));
        EXPECT_EQ(journal.entries, c.opening);
        journal.entries.clear();
        driver().back();
        EXPECT_EQ(views->GetCurrentPopup(), views->GetView(c.first));
        EXPECT_TRUE(views->GetView(c.first)->isVisible());
        EXPECT_FALSE(views->GetView(c.second)->isVisible());
        EXPECT_EQ(journal.entries, c.firstBack);
        // The second Back closes the popup that was uncovered and leaves the screen alone. It also
        // empties the stack, so the next case starts with no popup open.
        driver().back();
        EXPECT_EQ(views->GetCurrentPopup(), nullptr);
        EXPECT_TRUE(views->GetPopupsBeneath().empty());
        EXPECT_FALSE(views->GetView(c.first)->isVisible());
        EXPECT_EQ(views->GetCurrentViewType(), VIEW_LEVEL);
    }
}

TEST_F(NavigationTest, ClosingAPopupPutAsideOnlyTakesItOut) {
    showLevelWithTwoPopups();
    views->showPopupView(POPUP_SETTINGS);
    views->showPopupView(POPUP_DAILY_REWARD);
    // From here the journal shows what closing the covered popup costs: the level is told and
    // settings cleans up, but daily has no entry, since it stays current and is neither closed nor
    // opened again.
    journal.entries.clear();
    EXPECT_TRUE(views->closePopupView(POPUP_SETTINGS));
    EXPECT_FALSE(views->GetView(POPUP_SETTINGS)->isVisible());
    EXPECT_EQ(views->GetCurrentPopup(), views->GetView(POPUP_DAILY_REWARD));
    EXPECT_TRUE(views->GetPopupsBeneath().empty());
    EXPECT_EQ(journal.entries, (std::vector<std::string>{"level.PreparePopupClose", "settings.Cleanup"}));
    // Opening the covered popup again brings it to the top instead of stacking it twice.
    views->showPopupView(POPUP_SETTINGS);
    // With settings open, daily goes on top and then settings is asked for again. It moves from
    // beneath to the top, leaving daily as the one entry beneath. Had settings been stacked twice,
    // the two Backs below would leave a popup open.
    views->showPopupView(POPUP_DAILY_REWARD);
    views->showPopupView(POPUP_SETTINGS);
    EXPECT_EQ(views->GetPopupsBeneath(), (std::vector<BaseView*>{views->GetView(POPUP_DAILY_REWARD)}));
    driver().back();
    driver().back();
    EXPECT_EQ(views->GetCurrentPopup(), nullptr);
    EXPECT_FALSE(views->GetView(POPUP_SETTINGS)->isVisible());
    EXPECT_FALSE(views->GetView(POPUP_DAILY_REWARD)->isVisible());
}

// The wait popup covers without hiding and is never hidden by what opens beneath it: it closes itself.
TEST_F(NavigationTest, TheWaitPopupCoversWithoutHidingAndClosesItself) {
    showLevelWithTwoPopups();
    views->showPopupView(POPUP_SETTINGS);
    EXPECT_TRUE(views->showWaitPopupView(POPUP_WAIT));
    EXPECT_TRUE(views->GetView(POPUP_SETTINGS)->isVisible());
    // Daily is opened while the wait popup is up, and the wait popup stays visible although
    // another popup has been asked for.
    EXPECT_TRUE(views->showPopupView(POPUP_DAILY_REWARD));
    EXPECT_TRUE(views->GetView(POPUP_WAIT)->isVisible());
    // Closing the wait popup by its type takes it out without disturbing the order of the others:
    // daily is current, and one Back from there uncovers settings.
    EXPECT_TRUE(views->closePopupView(POPUP_WAIT));
    EXPECT_FALSE(views->GetView(POPUP_WAIT)->isVisible());
    EXPECT_EQ(views->GetCurrentPopup(), views->GetView(POPUP_DAILY_REWARD));
    driver().back();
    EXPECT_EQ(views->GetCurrentPopup(), views->GetView(POPUP_SETTINGS));
    EXPECT_TRUE(views->GetView(POPUP_SETTINGS)->isVisible());
}

TEST_F(NavigationTest, TheWaitPopupOpensWithoutTellingTheScreen) {
    addView(VIEW_LEVEL, "level");
    views->switchView(VIEW_LEVEL);
    journal.entries.clear();
    // Unlike showPopupView, this call puts no PreparePopupOpen in the level's journal, yet the
    // wait popup still becomes the current one.
    EXPECT_TRUE(views->showWaitPopupView(POPUP_WAIT));
    EXPECT_TRUE(journal.entries.empty());
    EXPECT_EQ(views->GetCurrentPopup(), views->GetView(POPUP_WAIT));
}

// The back key on every screen: where it leads (the type itself: it stays).
TEST_F(NavigationTest, BackKeyTableOnEveryScreen) {
    const std::vector<std::pair<_viewtypes, const char*>> screens = {
        {VIEW_LAUNCH, "launch"},          {VIEW_LEVEL, "level"},         {VIEW_BADGE, "badge"},
        {VIEW_SUBLEVEL, "sublevel"},      {VIEW_GAME, "game"},           {VIEW_QUEST, "quest"},
        {VIEW_GUESS_WORD, "guessword"},   {VIEW_GUESS_BIRD, "guessbird"},
        {VIEW_LEVEL_SUBLEVEL_COMPLETED, "result"}};
    // The destinations need registered views too, because a switch to a missing type fails and
    // would look like a screen that stays. The loading and first launch screens in the table are
    // not added here, as the app has registered them itself.
    for (const auto& screen : screens) addView(screen.first, screen.second);
    struct Row {
        _viewtypes from, to;
        bool exitQuestion;
    };
    // A row whose two types are equal stays where it is, either silently, as the quest screen
    // does, or with the exit question, as the launch screen does. The game screen leads to the
    // level screen and not to the sublevel one.
    const std::vector<Row> table = {
        {VIEW_LOADING, VIEW_LOADING, false},   {VIEW_FTUE_LAUNCH, VIEW_FTUE_LAUNCH, true},
        {VIEW_LAUNCH, VIEW_LAUNCH, true},      {VIEW_LEVEL, VIEW_LAUNCH, false},
        {VIEW_BADGE, VIEW_LAUNCH, false},      {VIEW_SUBLEVEL, VIEW_LEVEL, false},
        {VIEW_GAME, VIEW_LEVEL, false},        {VIEW_QUEST, VIEW_QUEST, false},
        {VIEW_GUESS_WORD, VIEW_GUESS_WORD, false}, {VIEW_GUESS_BIRD, VIEW_GUESS_BIRD, false},
        {VIEW_LEVEL_SUBLEVEL_COMPLETED, VIEW_LEVEL_SUBLEVEL_COMPLETED, false},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.from);
        // An exit question left open by the row before would take the next Back for itself. The
        // result is ignored because in most rows there is nothing to close.
        views->closePopupView(POPUP_MESSAGE);
        ASSERT_TRUE(views->switchView(row.from));
        // The recorded effects pile up over the rows, so the check compares with the count taken
        // just before Back: one more click, even on screens that stay.
        size_t clicks = driver().audio().effects().size();
        driver().back();
        EXPECT_EQ(views->GetCurrentViewType(), row.to);
        EXPECT_EQ(driver().audio().effects().size(), clicks + 1) << "the click sound plays";
        // The comparison works in both directions: the question must be open on the rows that ask
        // it and must not be open on the others.
        EXPECT_EQ(views->GetCurrentPopup() == views->GetView(POPUP_MESSAGE), row.exitQuestion);
        if (row.exitQuestion) {
            EXPECT_EQ(message()->getTitle(), "Exit Lexavine");
            EXPECT_EQ(message()->getMessage(), "Are you sure you want to exit the app ?");
            EXPECT_TRUE(message()->areButtonsShown());
            EXPECT_TRUE(message()->getCloseButton()->isVisible());
        }
    }
}

TEST_F(NavigationTest, GameScreenStaysWhileTheArrowWaitsOrTheGameIsBusy) {
    addView(VIEW_GAME, "game");
    addView(VIEW_LEVEL, "level");
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    auto* toast = static_cast<ToastMessageView*>(settings->GetSpriteToastMessage());
    views->switchView(VIEW_GAME);
    settings->SetProcessingIAPArrow(true);
    driver().back();
    EXPECT_EQ(views->GetCurrentViewType(), VIEW_GAME);
    // The toast is looked at 2.5 seconds after Back and must still be showing then, with the text
    // that explains why the screen stayed.
    driver().advance(2.5);
    EXPECT_TRUE(toast->isShowing());
    EXPECT_EQ(toast->getTitleText(), "Arrow");
    EXPECT_EQ(toast->getMessageText(), "Please select a tile before clicking on the back button!");
    // The arrow flag is cleared before the busy flag is set, so the next Back is held by the busy
    // flag alone. Once both are clear, the same key leads to the level, which shows that the flags
    // were what held it.
    settings->SetProcessingIAPArrow(false);
    settings->SetGameScreenBusy(true);
    driver().back();
    EXPECT_EQ(views->GetCurrentViewType(), VIEW_GAME);
    settings->SetGameScreenBusy(false);
    driver().back();
    EXPECT_EQ(views->GetCurrentViewType(), VIEW_LEVEL);
}

TEST_F(NavigationTest, BackClosesTheCurrentPopupOnlyWhenItMayClose) {
    addView(VIEW_LEVEL, "level");
    addView(POPUP_SETTINGS, "settings", true);
    views->switchView(VIEW_LEVEL);
    auto* popup = static_cast<PopupViewBase*>(views->GetView(POPUP_SETTINGS));
    views->showPopupView(POPUP_SETTINGS);
    // While this flag is false, Back neither closes the popup nor uncovers anything. After it is
    // set to true, one Back closes the popup and the level remains the current screen.
    popup->setCanClosePopup(false);
    driver().back();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(views->GetCurrentPopup(), popup);
    popup->setCanClosePopup(true);
    driver().back();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(views->GetCurrentViewType(), VIEW_LEVEL);
    // The registered popups of the game close on Back as well (the wait popup despite its hidden button).
    for (_viewtypes type : {POPUP_WAIT, POPUP_MESSAGE}) {
        views->showPopupView(type);
        driver().back();
        EXPECT_FALSE(views->GetView(type)->isVisible()) << type;
        EXPECT_EQ(views->GetCurrentPopup(), nullptr) << type;
    }
}

TEST_F(NavigationTest, BackActsOnReleaseOnlyAndOtherKeysDoNothing) {
    addView(VIEW_LEVEL, "level");
    // The launch screen is registered so that Back has somewhere to go. Without it, a switch made
    // too early, on the press or on the other key, would fail and go unnoticed.
    addView(VIEW_LAUNCH, "launch");
    views->switchView(VIEW_LEVEL);
    driver().keyPress(engine::KeyCode::BACK);
    EXPECT_EQ(views->GetCurrentViewType(), VIEW_LEVEL);
    driver().keyRelease(engine::KeyCode::SPACE);
    EXPECT_EQ(views->GetCurrentViewType(), VIEW_LEVEL);
    driver().keyRelease(engine::KeyCode::BACK);
    EXPECT_EQ(views->GetCurrentViewType(), VIEW_LAUNCH);
}

TEST_F(NavigationTest, ExitQuestionYesEndsTheAppAndNoOnlyCloses) {
    views->switchView(VIEW_FTUE_LAUNCH);
    driver().back();
    // The answers are called directly with no sender, in place of tapping the buttons. No closes
    // the question and leaves the exit code unset, so the app is still running and Back can ask
    // again before Yes ends it with code 0.
    message()->menuCallbackClickNo(nullptr);
    EXPECT_EQ(views->GetCurrentPopup(), nullptr);
    EXPECT_FALSE(driver().exitCode().has_value());
    driver().back();
    message()->menuCallClickYes(nullptr);
    EXPECT_EQ(views->GetCurrentPopup(), nullptr);
    EXPECT_EQ(driver().exitCode(), 0);
}

// Popup bases: hidden popups claim no touch, shown ones swallow every touch, and the pop-in ends at 1.0.
TEST_F(NavigationTest, PopupsSwallowTouchesOnlyWhileShown) {
    addView(VIEW_LEVEL, "level");
    addView(POPUP_SETTINGS, "settings", true);
    views->switchView(VIEW_LEVEL);
    int below = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&below](engine::Touch*, engine::Event*) {
        ++below;
        return true;
    };
    // The listener is tied to the level's node, so its turn follows the drawing order and a popup
    // drawn above is offered each touch first. The same point is tapped three times: the count
    // goes to 1 while the popup is hidden, stays at 1 while it is shown, and reaches 2 after it
    // closes.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, views->GetView(VIEW_LEVEL));
    driver().tap(engine::Vec2(100, 100));
    EXPECT_EQ(below, 1);
    views->showPopupView(POPUP_SETTINGS);
    auto* popup = views->GetView(POPUP_SETTINGS);
    EXPECT_TRUE(popup->isVisible());
    // The pop-in has to finish before the scale is compared; 0.2 seconds is enough for it to reach
    // 1.0.
    driver().advance(0.2);
    EXPECT_FLOAT_EQ(popup->getScale(), 1.0f);
    driver().tap(engine::Vec2(100, 100));
    EXPECT_EQ(below, 1);
    views->closePopupView(POPUP_SETTINGS);
    driver().tap(engine::Vec2(100, 100));
    EXPECT_EQ(below, 2);
}

TEST_F(NavigationTest, PopupTypesAndDimColours) {
    EXPECT_EQ(views->GetView(VIEW_FTUE_LAUNCH)->getPopupviewType(), 10);
    EXPECT_EQ(views->GetView(POPUP_MESSAGE)->getPopupviewType(), POPUP_MESSAGE);
    EXPECT_EQ(views->GetView(POPUP_WAIT)->getPopupviewType(), POPUP_WAIT);
    EXPECT_EQ(views->GetView(POPUP_MESSAGE)->getOpacity(), 100);
    // This popup is neither registered nor added to a node, so the test owns it and releases it at
    // the end. No type is set on it, so the 10 it reports is what it has after init.
    auto* blank = new BaseBlankPopupView();
    ASSERT_TRUE(blank->init());
    EXPECT_EQ(blank->getOpacity(), 225);
    EXPECT_EQ(blank->getPopupviewType(), 10);
    blank->release();
}

// The names come from a static function and do not depend on the registry: the settings screen has
// a name although switching to it fails in an earlier test. A type without a name gives the word
// "empty", not an empty string.
TEST_F(NavigationTest, ScreenNames) {
    EXPECT_EQ(ViewManager::GetScreenName(VIEW_FTUE_LAUNCH), "FTUELaunchView");
    EXPECT_EQ(ViewManager::GetScreenName(VIEW_LEVEL_SUBLEVEL_COMPLETED), "LevelSublevelCompleteView");
    EXPECT_EQ(ViewManager::GetScreenName(VIEW_LOADING), "empty");
    EXPECT_EQ(ViewManager::GetScreenName(VIEW_SETTINGS), "SettingsView");
    EXPECT_EQ(ViewManager::GetScreenName(VIEW_QUEST), "empty");
}

}  // namespace
