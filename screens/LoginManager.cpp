/*
 * Keeps one current login object and routes logout, sharing and inviting through it; with no
 * object, those calls return false or do nothing. Login and the foreground re-entry both run
 * startLogin, which replaces the object through retireLogin. A depth counter and a list of retired
 * objects keep a replaced login alive while its own call is still on the stack.
 */
#include "screens/LoginManager.h"

#include "core/Events.h"
#include "core/GlobalSettingManager.h"
#include "core/ViewManager.h"
#include "data/LocalDBManager.h"
#include "screens/LoginGuest.h"
#include "services/FirebaseEventsManager.h"
#include "services/NetworkManager.h"

LoginManager* LoginManager::ptrInstance = nullptr;

LoginManager* LoginManager::GetInstance() {
    if (!ptrInstance) ptrInstance = new LoginManager();
    return ptrInstance;
}

void LoginManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

LoginManager::~LoginManager() = default;

void LoginManager::retireLogin() {
    if (_loginDepth > 0 && _login) _retired.push_back(std::move(_login));
    _login.reset();
}

int LoginManager::startLogin() {
    retireLogin();
    _login = std::make_unique<LoginGuest>();
    // An event handler inside Login may replace _login, so the running object is held separately.
    ILogin* running = _login.get();
    ++_loginDepth;
    int result = running->Login();
    // A nested login brings the depth from 2 to 1 and leaves the list alone; the outermost return
    // reaches 0 and frees the replaced objects.
    if (--_loginDepth == 0) _retired.clear();
    return result;
}

int LoginManager::Login(_enumClientLoginType type) {
    if (type == LOGIN_FACEBOOK || type == LOGIN_GUEST) return startLogin();
    retireLogin();
    return 0;
}

// Makes a fresh object on each call with a supported type; it does not become the current login,
// and the caller owns it.
ILogin* LoginManager::GetLoginObject(_enumClientLoginType type) {
    return (type == LOGIN_FACEBOOK || type == LOGIN_GUEST) ? new LoginGuest() : nullptr;
}

bool LoginManager::Logout() {
    if (!_login) return false;
    _login->LogOut();
    return true;
}

bool LoginManager::IsLoggedIn() { return _login && _login->IsLoggedIn(); }

bool LoginManager::ShareLink(std::string link) { return _login && _login->SharePostLink(link); }

void LoginManager::InviteFriends() {
    if (_login) _login->InviteFriends();
}

void LoginManager::OnGameEnter() {
    switch (LocalDBManager::getInstance()->getLoginType()) {
        case LOGIN_GUEST: {
            EventShowWait wait;
            EventManager::FireEvent(wait);
            EventGuestPerformDailyTasks tasks;
            EventManager::FireEvent(tasks);
            break;
        }
        case LOGIN_NONE: {
            EventOnGameEnter enter;
            EventManager::FireEvent(enter);
            break;
        }
        case LOGIN_FACEBOOK: {
            if (!_login) break;
            if (!_login->IsLoggedIn()) {
                EventOnGameEnter enter;
                EventManager::FireEvent(enter);
            } else if (NetworkManager::getInstance()->GetNetworkAvailable()) {
                FirebaseEventsManager::LogBeforeLogin("FB", "YES");
                GlobalSettingManager::getInstance()->SetFBLogin(true);
                ViewManager::GetInstance()->switchView(VIEW_FTUE_LAUNCH);
                EventShowWait wait;
                EventManager::FireEvent(wait);
                // Replaces the logged-in object with a new one, so the guest login event fires
                // again.
                startLogin();
            } else {
                ViewManager::GetInstance()->ShowNoInternetMessage(VIEW_FTUE_LAUNCH);
            }
            break;
        }
        default:
            break;
    }
}
