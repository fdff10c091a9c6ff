/*
 * Interface through which a login provider offers login, logout, link sharing and friend
 * invitations.
 */
#pragma once
// A login provider.
#include <string>

class ILogin {
public:
    virtual ~ILogin() = default;
    virtual int Login() = 0;
    virtual int LogOut() = 0;
    virtual bool IsLoggedIn() = 0;
    virtual bool SharePostLink(std::string link) = 0;
    virtual void InviteFriends() = 0;
};
