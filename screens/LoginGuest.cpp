/*
 * Announces the stored player id by event, keeps a logged-in flag and returns 0 from both calls.
 */
#include "screens/LoginGuest.h"

#include "core/Events.h"
#include "data/LocalDBManager.h"

int LoginGuest::Login() {
    EventGuestLoginSuccess event(LocalDBManager::getInstance()->getUserGuid());
    EventManager::FireEvent(event);
    _loggedIn = true;
    return 0;
}

int LoginGuest::LogOut() {
    _loggedIn = false;
    return 0;
}
