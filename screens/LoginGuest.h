#pragma once
// The one login provider: succeeds at once with the stored player id, without any outside service.
#include "screens/ILogin.h"

class LoginGuest : public ILogin {
public:
    // Fires EventGuestLoginSuccess with the player's id (the login completes inside that firing), then marks
    // itself logged in.
    int Login() override;
    int LogOut() override;
    bool IsLoggedIn() override { return _loggedIn; }
    bool SharePostLink(std::string) override { return true; }
    void InviteFriends() override {}

private:
    bool _loggedIn = false;
};
