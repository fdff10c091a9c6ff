// The login routes: none chosen, guest, Facebook with and without a connection, the first-launch buttons and
// the re-entry after the background.
#include <gtest/gtest.h>

#include "core/Events.h"
#include "core/GlobalSettingManager.h"
#include "core/MessagePopupView.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Sprite.h"
#include "screens/FTUELaunchView.h"
#include "screens/LoadingManager.h"
#include "screens/LoginManager.h"
#include "tests/core/GameTestSupport.h"

namespace {

// Drives the start-up login routes through the views and managers and checks where each one ends:
// which login is stored, which screen and popup are current, and how many success events were
// fired. Tests that need a login from an earlier start first complete a whole start, write the
// type, end the run and launch again, so the value has to survive in the store. Event counters are
// created before the step under test, because they can count only while they exist. The connection
// and the no-internet flag are state that several routes share, so their order of change matters.
class LoginFlowTest : public gametest::GameTest {
protected:
    // A first start (no login stored) that completes; then a later start with `type` stored.
    void restartWithStoredType(_enumClientLoginType type) {
        // The first start has to complete before the type is written: loading opens the store, and
        // the guest login at its end stores its own type, which would replace an earlier write.
        ASSERT_TRUE(launch());
        ASSERT_TRUE(finishLoading());
        storeLoginType(type);
        endRun();
        // Only launches. The caller still runs the loading, which leaves room to attach counters
        // or change the connection before the login is routed.
        ASSERT_TRUE(launch());
    }
    // Steps the loading view until its first step opened the store.
    void loadUntilStoreOpen();
    // Compares the stored login with the one held in the settings, so a route that updates just
    // one of them fails. A guest's Facebook id is the text "0", not an empty string, and the
    // Facebook flag must be down even when the route began with a Facebook login.
    void expectGuestLoginStored() {
        LocalDBManager* store = LocalDBManager::getInstance();
        GlobalSettingManager* settings = GlobalSettingManager::getInstance();
        EXPECT_EQ(store->getLoginType(), LOGIN_GUEST);
        EXPECT_EQ(store->getUserFBid(), "0");
        EXPECT_EQ(settings->GetLoginType(), LOGIN_GUEST);
        EXPECT_TRUE(settings->IsLoggedIn());
        EXPECT_FALSE(settings->getFirstLogin());
        EXPECT_FALSE(settings->GetFBLogin());
    }
    // The first-launch screen, shown.
    FTUELaunchView* showFirstLaunch() {
        // A completed guest start does not lead to this screen by itself, so it is switched to
        // directly.
        ViewManager* views = ViewManager::GetInstance();
        views->switchView(VIEW_FTUE_LAUNCH);
        return static_cast<FTUELaunchView*>(views->GetView(VIEW_FTUE_LAUNCH));
    }
    MessagePopupView* message() {
        return static_cast<MessagePopupView*>(GlobalSettingManager::getInstance()->GetCustomMessagePopup());
    }
    // The message is a popup, so the screen beneath it stays the current view and both are
    // checked. Its close button and other buttons are hidden, and the raised flag marks that a
    // return of the connection still has to be answered.
    void expectNoInternetMessageOver(_viewtypes screen) {
        ViewManager* views = ViewManager::GetInstance();
        EXPECT_EQ(views->GetCurrentViewType(), screen);
        EXPECT_EQ(views->GetCurrentPopup(), views->GetView(POPUP_MESSAGE));
        EXPECT_EQ(message()->getTitle(), "Internet Connection");
        EXPECT_EQ(message()->getMessage(),
                  "No internet connection detected, please connect to internet and try again!");
        EXPECT_FALSE(message()->getCloseButton()->isVisible());
        EXPECT_FALSE(message()->areButtonsShown());
        EXPECT_TRUE(GlobalSettingManager::getInstance()->GetShowNoInternet());
    }
};

// Stops at the first frame in which the database version reads non-empty, so a test can act
// between the opening of the store and the login. Sixty frames bound the wait. On a miss the
// failure is recorded but the calling test runs on, since ADD_FAILURE does not abort it.
void LoginFlowTest::loadUntilStoreOpen() {
    for (int frame = 0; frame < 60; ++frame) {
        driver().step();
        if (!LocalDBManager::getInstance()->getDBVersion().empty()) return;
    }
    ADD_FAILURE() << "the store did not open";
}

TEST_F(LoginFlowTest, FirstStartLogsInAsGuestWithoutTheFirstLaunchScreen) {
    ASSERT_TRUE(launch());
    gametest::EventCounter<EventForceGuestLogin> forced;
    gametest::EventCounter<EventLoginSuccess> logins;
    ASSERT_TRUE(finishLoading());
    // The forced event tells this route from a stored guest's: here no type is stored and it fires
    // once, while the next test expects none. Both end in one success.
    EXPECT_EQ(forced.count, 1);
    EXPECT_EQ(logins.count, 1);
    expectGuestLoginStored();
    EXPECT_NE(ViewManager::GetInstance()->GetCurrentViewType(), VIEW_FTUE_LAUNCH);
    EXPECT_EQ(ViewManager::GetInstance()->GetCurrentPopup(), nullptr);
}

TEST_F(LoginFlowTest, StoredGuestLogsInAtOnce) {
    restartWithStoredType(LOGIN_GUEST);
    gametest::EventCounter<EventForceGuestLogin> forced;
    gametest::EventCounter<EventLoginSuccess> logins;
    ASSERT_TRUE(finishLoading());
    EXPECT_EQ(forced.count, 0);
    EXPECT_EQ(logins.count, 1);
    expectGuestLoginStored();
    EXPECT_TRUE(LoginManager::GetInstance()->IsLoggedIn());
}

TEST_F(LoginFlowTest, StoredFacebookWithAConnectionCompletesAsGuestAndClearsTheFlag) {
    restartWithStoredType(LOGIN_FACEBOOK);
    gametest::EventCounter<EventLoginSuccess> logins;
    loadUntilStoreOpen();
    // Set after the store has opened and before loading finishes, so the login at the end of
    // loading finds the player online.
    setConnection(true);
    ASSERT_TRUE(finishLoading());
    EXPECT_EQ(logins.count, 1);
    expectGuestLoginStored();
    // The flag is cleared by the completed login, so a later return from the background re-enters.
    driver().enterBackground();
    driver().enterForeground();
    // The wait popup is the visible sign of the re-entry. It is checked right after the return,
    // with no frame stepped between.
    EXPECT_EQ(ViewManager::GetInstance()->GetCurrentPopup(), ViewManager::GetInstance()->GetView(POPUP_WAIT));
}

TEST_F(LoginFlowTest, StoredFacebookOfflineWaitsUnderTheMessageUntilTheConnectionReturns) {
    restartWithStoredType(LOGIN_FACEBOOK);
    gametest::EventCounter<EventLoginSuccess> logins;
    // Loading counts as finished although nobody is logged in: the success is still missing and
    // follows only with the connection notice below. That notice does its work inside the call, as
    // the checks after it step no frame.
    ASSERT_TRUE(finishLoading());
    EXPECT_EQ(logins.count, 0);
    expectNoInternetMessageOver(VIEW_LOADING);
    EXPECT_FALSE(GlobalSettingManager::getInstance()->GetFBLogin());
    setConnection(true);  // the connection returns: the message closes and the routing runs again
    EXPECT_EQ(logins.count, 1);
    EXPECT_FALSE(GlobalSettingManager::getInstance()->GetShowNoInternet());
    EXPECT_FALSE(message()->isVisible());
    expectGuestLoginStored();
    setConnection(true);  // a second notice finds the flag clear
    EXPECT_EQ(logins.count, 1);
}

TEST_F(LoginFlowTest, FirstLaunchGuestButtonLogsIn) {
    ASSERT_TRUE(launch());
    ASSERT_TRUE(finishLoading());
    // The completed start has already stored a guest login. It is reset so that the guest type
    // checked at the end can only come from the button.
    storeLoginType(LOGIN_NONE);
    ViewManager* views = ViewManager::GetInstance();
    views->switchView(VIEW_FTUE_LAUNCH);
    auto* screen = static_cast<FTUELaunchView*>(views->GetView(VIEW_FTUE_LAUNCH));
    gametest::EventCounter<EventLoginSuccess> logins;
    auto& buttons = screen->getLoginMenu()->getChildren();
    // The button is picked by position, so the size is asserted first: a menu with fewer entries
    // would make the access fail, and one with more could put another button there.
    ASSERT_EQ(buttons.size(), 3u);
    ASSERT_TRUE(driver().tapNode(buttons.at(2)));  // "Play as Guest"
    EXPECT_EQ(logins.count, 0);                    // the callback follows the 0.2 s bounce
    driver().advance(0.2);
    EXPECT_EQ(logins.count, 1);
    expectGuestLoginStored();
}

TEST_F(LoginFlowTest, FirstLaunchFacebookButtonOnlineAndOffline) {
    ASSERT_TRUE(launch());
    ASSERT_TRUE(finishLoading());
    ViewManager* views = ViewManager::GetInstance();
    FTUELaunchView* screen = showFirstLaunch();
    gametest::EventCounter<EventLoginSuccess> logins;
    gametest::EventCounter<EventShowWait> waits;
    // Called directly instead of by a tap, so there is no bounce to wait for and the outcome can
    // be checked at once.
    screen->menuCallbackLoginFB(nullptr);  // offline
    EXPECT_EQ(logins.count, 0);
    expectNoInternetMessageOver(VIEW_FTUE_LAUNCH);
    // The guest route stays usable under the message, and the message closes when the connection returns.
    setConnection(true);
    EXPECT_FALSE(message()->isVisible());
    // The notice itself performs this login, without a second press. The online press below then
    // raises the count from 1 to 2.
    EXPECT_EQ(logins.count, 1);
    screen->menuCallbackLoginFB(nullptr);  // online
    // The wait popup opens and closes within the one call, so only the event count can show that
    // it appeared.
    EXPECT_EQ(waits.count, 1);
    EXPECT_EQ(logins.count, 2);
    EXPECT_EQ(views->GetCurrentPopup(), nullptr);  // the wait popup closed again
    expectGuestLoginStored();
}

TEST_F(LoginFlowTest, TheFirstLaunchRetryRoutesTheLoginOnceTheConnectionIsBack) {
    ASSERT_TRUE(launch());
    ASSERT_TRUE(finishLoading());
    ViewManager* views = ViewManager::GetInstance();
    FTUELaunchView* screen = showFirstLaunch();
    screen->menuCallbackLoginFB(nullptr);  // offline
    expectNoInternetMessageOver(VIEW_FTUE_LAUNCH);
    gametest::EventCounter<EventLoginSuccess> logins;
    // After 5.1 s offline nothing has changed. A further 5.0 s with the connection back, 10.1 s in
    // all, brings exactly one login.
    screen->StartNoInternetRetry();
    driver().advance(5.1);  // still offline: the message stays
    EXPECT_EQ(logins.count, 0);
    expectNoInternetMessageOver(VIEW_FTUE_LAUNCH);
    // The connection comes back while the loading screen's own retry finds nothing to do.
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    // With the flag down, the connection notice passes without a login. Raising the flag only
    // afterwards restores the waiting state for the retry. If it were still up during the notice,
    // the login would happen at once and the later count would say nothing about the retry.
    settings->SetShowNoInternet(false);
    setConnection(true);
    settings->SetShowNoInternet(true);
    EXPECT_EQ(logins.count, 0);
    driver().advance(5.0);
    EXPECT_EQ(logins.count, 1);
    EXPECT_FALSE(message()->isVisible());
    EXPECT_FALSE(settings->GetShowNoInternet());
    EXPECT_EQ(views->GetCurrentViewType(), VIEW_LAUNCH);
    driver().advance(10.0);  // the retry ended with its success
    EXPECT_EQ(logins.count, 1);
}

TEST_F(LoginFlowTest, TheFirstLaunchCallbacksThatNoButtonBindsLeadWhereTheySay) {
    ASSERT_TRUE(launch());
    ASSERT_TRUE(finishLoading());
    ViewManager* views = ViewManager::GetInstance();
    auto* screen = static_cast<FTUELaunchView*>(views->GetView(VIEW_FTUE_LAUNCH));
    // Each row gives the view and popup expected after one callback. For example, "invite" keeps
    // the first-launch screen and puts the invite popup over it, while "right" moves to the launch
    // view with no popup.
    const struct {
        const char* name;
        void (FTUELaunchView::*callback)(engine::Ref*);
        _viewtypes screen;
        _viewtypes popup;  // VIEW_BASE: none
    } cases[] = {
        {"left", &FTUELaunchView::menuCallbackLeftNav, VIEW_FTUE_LAUNCH, VIEW_BASE},
        {"show settings", &FTUELaunchView::menuCallbackShowSettings, VIEW_FTUE_LAUNCH, VIEW_BASE},
        {"settings", &FTUELaunchView::menuCallbackSettings, VIEW_FTUE_LAUNCH, POPUP_SETTINGS},
        {"invite", &FTUELaunchView::menuCallbackInviteFriends, VIEW_FTUE_LAUNCH, POPUP_INVITE_USER},
        {"right", &FTUELaunchView::menuCallbackRightNav, VIEW_LAUNCH, VIEW_BASE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Switching back for each row keeps the rows independent of their order, since a callback
        // may leave the screen.
        views->switchView(VIEW_FTUE_LAUNCH);
        (screen->*c.callback)(nullptr);
        EXPECT_EQ(views->GetCurrentViewType(), c.screen);
        EXPECT_EQ(views->GetCurrentPopup(), c.popup == VIEW_BASE ? nullptr : views->GetView(c.popup));
        // A popup left open would still be the current one when the next row is checked.
        if (views->GetCurrentPopup()) views->closePopupView(c.popup);
        driver().advance(0.5);
    }
}

// Three returns from the background: online logs in again, offline shows the first-launch screen
// under the message with the count still 1, and logged out shows that screen without a message.
TEST_F(LoginFlowTest, ReturningFacebookPlayerByConnection) {
    ASSERT_TRUE(launch());
    ASSERT_TRUE(finishLoading());
    ViewManager* views = ViewManager::GetInstance();
    gametest::EventCounter<EventLoginSuccess> logins;
    storeLoginType(LOGIN_FACEBOOK);
    setConnection(true);
    driver().enterBackground();
    driver().enterForeground();  // logged in and online: logs in again
    EXPECT_EQ(logins.count, 1);
    EXPECT_EQ(views->GetCurrentPopup(), nullptr);
    expectGuestLoginStored();
    // The online return ended with a guest login stored, so the Facebook type has to be written
    // again for the offline case.
    storeLoginType(LOGIN_FACEBOOK);
    setConnection(false);
    driver().enterBackground();
    driver().enterForeground();  // offline: the first-launch screen under the message
    expectNoInternetMessageOver(VIEW_FTUE_LAUNCH);
    EXPECT_EQ(logins.count, 1);
    // Clears what the offline case left behind. Going back to the loading view matters: the
    // first-launch screen is already current, and the last check would otherwise pass without any
    // switch.
    LoginManager::GetInstance()->Logout();
    views->closePopupView(POPUP_MESSAGE);
    views->switchView(VIEW_LOADING);
    driver().enterBackground();
    driver().enterForeground();  // not logged in: the first-launch screen
    EXPECT_EQ(views->GetCurrentViewType(), VIEW_FTUE_LAUNCH);
    EXPECT_EQ(views->GetCurrentPopup(), nullptr);
}

TEST_F(LoginFlowTest, LoginManagerWithoutALoginObject) {
    ASSERT_TRUE(launch());
    LoginManager* login = LoginManager::GetInstance();
    // Before loading has run there is no login object, and these calls must answer false instead
    // of using one.
    EXPECT_FALSE(login->ShareLink("https://example.invalid/x"));
    EXPECT_FALSE(login->IsLoggedIn());
    EXPECT_FALSE(login->Logout());
    ASSERT_TRUE(finishLoading());
    EXPECT_TRUE(login->ShareLink("https://example.invalid/x"));
    // Logging in with no type leaves no login object behind, which is why the current login is
    // null and not a logged-out guest.
    login->Login(LOGIN_NONE);
    EXPECT_FALSE(login->IsLoggedIn());
    EXPECT_EQ(login->GetCurrentLogin(), nullptr);
}

// A login started from inside a running login replaces the login object; the running one stays alive until it
// returns (the address sanitizer build shows a use after free otherwise).
class NestedLogin {
public:
    // The registration lasts as long as the object. The destructor has to remove it, or a later
    // event would reach a destroyed listener.
    NestedLogin() { EventManager::RegisterForEvent(this, &NestedLogin::OnGuestLoginSuccess); }
    ~NestedLogin() { EventManager::UnRegisterForEvent(this, &NestedLogin::OnGuestLoginSuccess); }
    void OnGuestLoginSuccess(EventGuestLoginSuccess*) {
        // The depth rises before the nested login starts, so the success fired by that login finds
        // 1 and starts no third. It goes from 0 to 1 to 2, the value the test expects.
        if (depth++ == 0) LoginManager::GetInstance()->Login(LOGIN_GUEST);
    }
    int depth = 0;
};

TEST_F(LoginFlowTest, ALoginReplacedDuringItsOwnLoginStaysAliveUntilItReturns) {
    ASSERT_TRUE(launch());
    ASSERT_TRUE(finishLoading());
    NestedLogin nested;
    LoginManager::GetInstance()->Login(LOGIN_GUEST);
    EXPECT_EQ(nested.depth, 2);
    EXPECT_TRUE(LoginManager::GetInstance()->IsLoggedIn());
}

}  // namespace
