/*
 * Starts guest and Facebook logins and carries their results into the settings object and the
 * local store. LoginAsGuest and LoginAsFB hand over to LoginManager, and the outcome is taken up
 * by the event handlers; the server's answer to a login request comes in through Callback, which
 * passes its type to ProcessLoginOperation. The guest event and the server answer both lead to
 * StartGame, which fires EventLoginSuccess, while the Facebook event only records the identity and
 * raises the wait for user data. A restore is checked as a whole, then stored part by part inside
 * one store call.
 */
#include "screens/FTUELaunchController.h"

#include "core/Events.h"
#include "core/GlobalSettingManager.h"
#include "core/ViewManager.h"
#include "core/ProcessingManager.h"
#include "data/GrantEconomyCommand.h"
#include "data/LocalDBManager.h"
#include "screens/LoginManager.h"
#include "server/NetworkOps.h"
#include "server/PlayerRestore.h"
#include "server/ServerCommands.h"
#include "services/FirebaseEventsManager.h"
#include "services/NetworkManager.h"
#include "services/PNotificationManager.h"

// The destructor mirrors this list with the same object and methods. A new handler needs a line in
// both places, or events could still be sent to a controller that is gone.
FTUELaunchController::FTUELaunchController(FTUELaunchView* view, FTUELaunchModel* model) : _view(view), _model(model) {
    EventManager::RegisterForEvent(this, &FTUELaunchController::OnFBLoginSuccess);
    EventManager::RegisterForEvent(this, &FTUELaunchController::OnFBLoginFailure);
    EventManager::RegisterForEvent(this, &FTUELaunchController::OnGuestLoginSuccess);
    EventManager::RegisterForEvent(this, &FTUELaunchController::OnGuestLoginFailure);
    EventManager::RegisterForEvent(this, &FTUELaunchController::OnForceGuestLogin);
}

FTUELaunchController::~FTUELaunchController() {
    EventManager::UnRegisterForEvent(this, &FTUELaunchController::OnFBLoginSuccess);
    EventManager::UnRegisterForEvent(this, &FTUELaunchController::OnFBLoginFailure);
    EventManager::UnRegisterForEvent(this, &FTUELaunchController::OnGuestLoginSuccess);
    EventManager::UnRegisterForEvent(this, &FTUELaunchController::OnGuestLoginFailure);
    EventManager::UnRegisterForEvent(this, &FTUELaunchController::OnForceGuestLogin);
}

void FTUELaunchController::LoginAsGuest() {
    FirebaseEventsManager::LogBeforeLogin("Guest", "NA");
    LoginManager::GetInstance()->Login(LOGIN_GUEST);
}

void FTUELaunchController::LoginAsFB() {
    // Offline the route ends here, before the attempt is logged or the FB login flag is raised.
    if (!NetworkManager::getInstance()->GetNetworkAvailable()) {
        ViewManager::GetInstance()->ShowNoInternetMessage(VIEW_FTUE_LAUNCH);
        return;
    }
    FirebaseEventsManager::LogBeforeLogin("FB", "YES");
    // Raised before the login starts; OnFBLoginSuccess, OnFBLoginFailure and StartGame all lower
    // it again.
    GlobalSettingManager::getInstance()->SetFBLogin(true);
    EventShowWait wait;
    EventManager::FireEvent(wait);
    LoginManager::GetInstance()->Login(LOGIN_FACEBOOK);
}

// The order matters: run settings, then the store, then the player's commands, and the event last,
// so a listener of EventLoginSuccess finds the login already recorded. The Facebook id is not
// written here; ProcessFBLogin or a restore with identity does that.
void FTUELaunchController::StartGame(_enumClientLoginType type) {
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    settings->SetLoginType(type);
    settings->SetLoggedIn(true);
    settings->setFirstLogin(false);
    LocalDBManager::getInstance()->setLoginType(type);
    UserCommandsManager::getInstance()->Initialize();
    if (type == LOGIN_FACEBOOK) PNotificationManager::getInstance()->SendNotifyToken();
    // The Facebook route is over once its login completes; a later return from the background re-enters again.
    settings->SetFBLogin(false);
    EventLoginSuccess success;
    EventManager::FireEvent(success);
}

// A guest is stored under the Facebook id "0", which replaces an id held before. The guid is only
// read, so the player keeps it.
void FTUELaunchController::ProcessGuestNormalLogin() {
    LocalDBManager* store = LocalDBManager::getInstance();
    store->setLoginType(LOGIN_GUEST);
    store->setUserFBID("0");
    PerformCommonLoginTasks("0", store->getUserGuid(), SERVER_LOGIN_GUEST, "", "", "", "", "");
}

void FTUELaunchController::PerformCommonLoginTasks(std::string, std::string, _typeOfServerLogin, std::string,
                                                   std::string, std::string, std::string, std::string) {
    GlobalSettingManager::getInstance()->SetLoggedIn(true);
}

// A type other than these two does nothing, and the guest route ignores fbid, name and email.
void FTUELaunchController::ProcessLogin(_enumClientLoginType type, std::string fbid, std::string name,
                                        std::string email) {
    if (type == LOGIN_FACEBOOK) ProcessFBLogin(fbid, name, email);
    else if (type == LOGIN_GUEST) ProcessGuestNormalLogin();
}

// Leaves the login type to others: the first-login branch of ProcessFBLogin sets it before
// calling, and StartGame writes it when a server answer completes the login.
void FTUELaunchController::storeFacebookIdentity(const std::string& fbid, std::string name, std::string email) {
    LocalDBManager* store = LocalDBManager::getInstance();
    store->setUserFBID(fbid);
    store->setUserNameEmail(name, email);
    PerformCommonLoginTasks(fbid, store->getUserGuid(), SERVER_LOGIN_FACEBOOK, name, email, "", "", "");
}

// Decides by what the device already holds. A guest who logs in as "123" keeps the store and only
// has the identity written over it; a store that belongs to Facebook user "123" is reinitialised
// when "456" logs in, so that one account does not inherit the other's progress.
void FTUELaunchController::ProcessFBLogin(std::string fbid, std::string name, std::string email) {
    LocalDBManager* store = LocalDBManager::getInstance();
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    if (settings->getFirstLogin()) {
        store->setLoginType(LOGIN_FACEBOOK);
        storeFacebookIdentity(fbid, name, email);
    } else if (store->getLoginType() == LOGIN_GUEST) {
        storeFacebookIdentity(fbid, name, email);
        FirebaseEventsManager::LogLoginChanged("Guest", store->getUserGuid(), "FB", fbid);
    } else if (store->getLoginType() == LOGIN_FACEBOOK) {
        // Read before the store is reinitialised, because the change logged below reports the old
        // id.
        std::string previous = store->getUserFBid();
        if (previous == fbid) {
            // The same account again: the stored name and email are left as they are.
            settings->SetLoggedIn(true);
        } else {
            // Has to come before storeFacebookIdentity; afterwards it would take the new identity
            // away with the old player.
            store->ReInitialize();
            storeFacebookIdentity(fbid, name, email);
            FirebaseEventsManager::LogLoginChanged("FB", previous, "FB", fbid);
        }
    }
}

// Does not fire EventLoginSuccess. That follows from StartGame, once Callback receives a login
// answer of a type that completes the login.
void FTUELaunchController::OnFBLoginSuccess(EventFBLoginSuccess* event) {
    if (!event) return;
    FirebaseEventsManager::LogLoginSuccess("FB");
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    settings->SetWaitForUserData(true);
    ProcessLogin(LOGIN_FACEBOOK, event->fbid, event->name, event->email);
    settings->SetLoggedIn(true);
    settings->SetFBLogin(false);
    // Comes after ProcessLogin, so the commands are taken up with the identity already stored.
    UserCommandsManager::getInstance()->Initialize();
}

// Also reached after a failed restore, since ProcessLoginOperation fires the same event.
void FTUELaunchController::OnFBLoginFailure(EventFBLoginFailure* event) {
    if (!event) return;
    FirebaseEventsManager::LogLoginFailed("FB");
    GlobalSettingManager::getInstance()->SetFBLogin(false);
}

void FTUELaunchController::OnGuestLoginSuccess(EventGuestLoginSuccess* event) {
    if (!event) return;
    FirebaseEventsManager::LogLoginSuccess("Guest");
    ProcessGuestNormalLogin();
    StartGame(LOGIN_GUEST);
}

void FTUELaunchController::OnGuestLoginFailure(EventGuestLoginFailure* event) {
    if (event) FirebaseEventsManager::LogLoginFailed("Guest");
}

void FTUELaunchController::OnForceGuestLogin(EventForceGuestLogin* event) {
    if (event) LoginAsGuest();
}

void FTUELaunchController::PerformStartupTasks() { UserCommandsManager::getInstance()->Initialize(); }

// Grants coins, not hints as the name says, and goes through a command instead of writing the
// balance directly.
void FTUELaunchController::CreditFreeHintsForFirstTimeFBUser() {
    ProcessingManager::getInstance()->AddCommand(new GrantEconomyCommand(ECONOMY_FB_LOGIN_REWARD_COINS, 200));
}

// The type code must be checked before the cast to LoginOp, and the answer must be a JSON object
// before its members are read. An operation that fails a check is dropped without a failure event.
void FTUELaunchController::Callback(BaseNetworkOp* op, const void*) {
    if (!op || op->GetTypeCode() != OP_LOGIN || op->GetStatus() != BaseNetworkOp::STATUS_SUCCESS) return;
    if (!op->GetAnswer().IsObject()) return;
    ProcessLoginOperation(static_cast<LoginOp*>(op)->GetLoginReturnType(), op);
}

// Type 2 starts the game and grants the coins, 4 only starts it, and 7, 8 and 9 restore the player
// first. Other types are ignored and fire nothing.
void FTUELaunchController::ProcessLoginOperation(int type, BaseNetworkOp* op) {
    switch (type) {
        case 2:
            StartGame(LOGIN_FACEBOOK);
            // Follows StartGame, so the grant is queued after the player's commands have been
            // initialised.
            CreditFreeHintsForFirstTimeFBUser();
            break;
        case 4:
            StartGame(LOGIN_FACEBOOK);
            break;
        case 7:
        case 8:
        case 9:
            // Only type 9 passes true and replaces the player along with the identity; 7 and 8
            // restore into the present player's store.
            if (!FetchDataAndPopulateDB(type == 9, op)) {
                // A restore the answer cannot carry changes nothing, and the login ends as a failed one.
                EventFBLoginFailure failed;
                EventManager::FireEvent(failed);
                return;
            }
            StartGame(LOGIN_FACEBOOK);
            break;
        default:
            break;
    }
}

bool FTUELaunchController::FetchDataAndPopulateDB(bool withIdentity, BaseNetworkOp* op) {
    const rapidjson::Value& answer = op->GetAnswer();
    // Checked whole first: the identity restore wipes the player, and a part found wrong after the wipe would
    // leave a fresh player in place of the old one.
    if (!PlayerRestore::IsRestorable(answer, withIdentity)) return false;
    // The && chain stops at the first part that fails, and its false tells the store call below
    // that the set is not whole. Without identity the first term is true at once and StoreIdentity
    // is not called.
    auto parts = [&] {
        return (!withIdentity || PlayerRestore::StoreIdentity(answer)) && PopulateIAPDetails(op) &&
               PopulatePrefDetails(op) && PopulateLevelDetails(op) &&
               PlayerRestore::StoreQuests(answer, withIdentity);
    };
    LocalDBManager* store = LocalDBManager::getInstance();
    // With the identity the parts go into the fresh file before it replaces the old one.
    if (!(withIdentity ? store->ReInitialize(parts) : store->storeAllOrNothing(parts))) return false;
    // Reached only when the store call succeeded, so a failed restore ends before anything is
    // taken up.
    PlayerRestore::TakeUp(answer, true);
    return true;
}

bool FTUELaunchController::PopulateIAPDetails(BaseNetworkOp* op) { return PlayerRestore::StoreBalances(op->GetAnswer()); }

bool FTUELaunchController::PopulatePrefDetails(BaseNetworkOp* op) {
    return PlayerRestore::StorePreferences(op->GetAnswer());
}

bool FTUELaunchController::PopulateLevelDetails(BaseNetworkOp* op) { return PlayerRestore::StoreLevels(op->GetAnswer()); }

// Fixed to the case without identity; FetchDataAndPopulateDB calls StoreQuests directly, as it has
// to pass its own flag.
bool FTUELaunchController::PopulateQuestDetails(BaseNetworkOp* op) {
    return PlayerRestore::StoreQuests(op->GetAnswer(), false);
}
