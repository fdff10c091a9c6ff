#pragma once
// The one entry point for logging the player in, and the re-entry when the app returns to the foreground.
#include <memory>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "screens/ILogin.h"

class LoginManager {
public:
    static LoginManager* GetInstance();
    static void destroyInstance();
    virtual ~LoginManager();

    // Types 1 and 2 make a new guest login the current one and run it; other types clear it.
    int Login(_enumClientLoginType type);
    ILogin* GetLoginObject(_enumClientLoginType type);
    bool Logout();
    bool IsLoggedIn();
    bool ShareLink(std::string link);
    void InviteFriends();
    void OnGameEnter();

    ILogin* GetCurrentLogin() const { return _login.get(); }

private:
    LoginManager() = default;
    static LoginManager* ptrInstance;
    // Replaces the current login object and runs it.
    int startLogin();
    // Drops the current login object; while a Login runs it is kept until the outermost one returns, since
    // the replaced object's own Login may be further up the stack.
    void retireLogin();

    std::unique_ptr<ILogin> _login;
    std::vector<std::unique_ptr<ILogin>> _retired;
    int _loginDepth = 0;
};
