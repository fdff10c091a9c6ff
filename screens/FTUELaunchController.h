#pragma once
// Completes every login of the game: the first run's forced guest login, the guest and Facebook routes of the
// first-launch screen, and the success event of the login object (always a guest login in practice).
#include <string>

#include "core/Enums.h"
#include "server/IRequestCallBack.h"

class FTUELaunchView;
class FTUELaunchModel;
class EventFBLoginSuccess;
class EventFBLoginFailure;
class EventGuestLoginSuccess;
class EventGuestLoginFailure;
class EventForceGuestLogin;

class FTUELaunchController : public IRequestCallBack {
public:
    FTUELaunchController(FTUELaunchView* view, FTUELaunchModel* model);
    virtual ~FTUELaunchController();

    void LoginAsGuest();
    void LoginAsFB();
    // Records the login in the run and in the store, takes up the player's commands and fires EventLoginSuccess.
    void StartGame(_enumClientLoginType type);
    void ProcessGuestNormalLogin();
    void ProcessGuestLogin() { ProcessGuestNormalLogin(); }
    void ProcessLogin(_enumClientLoginType type, std::string fbid, std::string name, std::string email);
    void ProcessFBLogin(std::string fbid, std::string name, std::string email);
    // Marks the player logged in; the login's details (ids, kind, names, token) play no part on the device.
    void PerformCommonLoginTasks(std::string fbid, std::string guid, _typeOfServerLogin kind, std::string name,
                                 std::string email, std::string token, std::string language, std::string version);
    void PerformFirstLoginTasks() {}
    void PerformStartupTasks();
    void ShowSettingsView() {}
    // Queues the coins of a first Facebook login.
    void CreditFreeHintsForFirstTimeFBUser();

    // The login request's answer (acted on only when it succeeded): by the answer's type, restores the player's
    // state from its "update" block and completes a Facebook login.
    void Callback(BaseNetworkOp* op, const void* userData) override;
    // A restore that fails ends the login as a failed one (EventFBLoginFailure).
    void ProcessLoginOperation(int type, BaseNetworkOp* op);
    // Restores balances, preferences, levels and quests (with the identity: after wiping the player), all or
    // nothing; false, changing nothing, when the answer's "update" block is not whole.
    bool FetchDataAndPopulateDB(bool withIdentity, BaseNetworkOp* op);
    // The writes of one part (nothing when the answer lacks it); false when a write was not stored.
    bool PopulateIAPDetails(BaseNetworkOp* op);
    bool PopulatePrefDetails(BaseNetworkOp* op);
    bool PopulateLevelDetails(BaseNetworkOp* op);
    bool PopulateQuestDetails(BaseNetworkOp* op);

    void OnFBLoginSuccess(EventFBLoginSuccess* event);
    void OnFBLoginFailure(EventFBLoginFailure* event);
    void OnGuestLoginSuccess(EventGuestLoginSuccess* event);
    void OnGuestLoginFailure(EventGuestLoginFailure* event);
    void OnForceGuestLogin(EventForceGuestLogin* event);

private:
    void storeFacebookIdentity(const std::string& fbid, std::string name, std::string email);

    // The triple's links; no operation reads them yet.
    [[maybe_unused]] FTUELaunchView* _view;
    [[maybe_unused]] FTUELaunchModel* _model;
};
