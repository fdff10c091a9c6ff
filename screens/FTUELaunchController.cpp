#include "screens/FTUELaunchController.h"

#include "core/Events.h"
#include "core/GlobalSettingManager.h"
#include "core/ViewManager.h"
#include "core/ProcessingManager.h"
#include "data/GrantEconomyCommand.h"
#include "data/LocalDBManager.h"
#include "data/StoredNumber.h"
#include "screens/LoginManager.h"
#include "server/NetworkOps.h"
#include "server/ServerCommands.h"
#include "server/UpdateOpHelper.h"
#include "services/FirebaseEventsManager.h"
#include "services/NetworkManager.h"
#include "services/PNotificationManager.h"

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
    if (!NetworkManager::getInstance()->GetNetworkAvailable()) {
        ViewManager::GetInstance()->ShowNoInternetMessage(VIEW_FTUE_LAUNCH);
        return;
    }
    FirebaseEventsManager::LogBeforeLogin("FB", "YES");
    GlobalSettingManager::getInstance()->SetFBLogin(true);
    EventShowWait wait;
    EventManager::FireEvent(wait);
    LoginManager::GetInstance()->Login(LOGIN_FACEBOOK);
}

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

void FTUELaunchController::ProcessLogin(_enumClientLoginType type, std::string fbid, std::string name,
                                        std::string email) {
    if (type == LOGIN_FACEBOOK) ProcessFBLogin(fbid, name, email);
    else if (type == LOGIN_GUEST) ProcessGuestNormalLogin();
}

void FTUELaunchController::storeFacebookIdentity(const std::string& fbid, std::string name, std::string email) {
    LocalDBManager* store = LocalDBManager::getInstance();
    store->setUserFBID(fbid);
    store->setUserNameEmail(name, email);
    PerformCommonLoginTasks(fbid, store->getUserGuid(), SERVER_LOGIN_FACEBOOK, name, email, "", "", "");
}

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
        std::string previous = store->getUserFBid();
        if (previous == fbid) {
            settings->SetLoggedIn(true);
        } else {
            store->ReInitialize();
            storeFacebookIdentity(fbid, name, email);
            FirebaseEventsManager::LogLoginChanged("FB", previous, "FB", fbid);
        }
    }
}

void FTUELaunchController::OnFBLoginSuccess(EventFBLoginSuccess* event) {
    if (!event) return;
    FirebaseEventsManager::LogLoginSuccess("FB");
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    settings->SetWaitForUserData(true);
    ProcessLogin(LOGIN_FACEBOOK, event->fbid, event->name, event->email);
    settings->SetLoggedIn(true);
    settings->SetFBLogin(false);
    UserCommandsManager::getInstance()->Initialize();
}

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

void FTUELaunchController::CreditFreeHintsForFirstTimeFBUser() {
    ProcessingManager::getInstance()->AddCommand(new GrantEconomyCommand(ECONOMY_FB_LOGIN_REWARD_COINS, 200));
}

void FTUELaunchController::Callback(BaseNetworkOp* op, const void*) {
    if (!op || op->GetTypeCode() != OP_LOGIN || op->GetStatus() != BaseNetworkOp::STATUS_SUCCESS) return;
    if (!op->GetAnswer().IsObject()) return;
    ProcessLoginOperation(static_cast<LoginOp*>(op)->GetLoginReturnType(), op);
}

void FTUELaunchController::ProcessLoginOperation(int type, BaseNetworkOp* op) {
    switch (type) {
        case 2:
            StartGame(LOGIN_FACEBOOK);
            CreditFreeHintsForFirstTimeFBUser();
            break;
        case 4:
            StartGame(LOGIN_FACEBOOK);
            break;
        case 7:
        case 8:
            FetchDataAndPopulateDB(false, op);
            StartGame(LOGIN_FACEBOOK);
            break;
        case 9:
            FetchDataAndPopulateDB(true, op);
            StartGame(LOGIN_FACEBOOK);
            break;
        default:
            break;
    }
}

void FTUELaunchController::FetchDataAndPopulateDB(bool withIdentity, BaseNetworkOp* op) {
    if (withIdentity) {
        const rapidjson::Value& answer = op->GetAnswer();
        std::string fbid = UpdateOpHelper::GetFBID(answer);
        std::string name, email;
        UpdateOpHelper::GetFBNameEmail(answer, name, email);
        LocalDBManager* store = LocalDBManager::getInstance();
        store->ReInitialize();
        store->setUserFBID(fbid);
        store->setUserNameEmail(name, email);
    }
    PopulateIAPDetails(op);
    PopulatePrefDetails(op);
    PopulateLevelDetails(op);
    PopulateQuestDetails(op);
    EventFBLoginUpdatesAvailable updated;
    EventManager::FireEvent(updated);
}

void FTUELaunchController::PopulateIAPDetails(BaseNetworkOp* op) {
    std::string texts[9];
    if (!UpdateOpHelper::GetIAPDetails(op->GetAnswer(), texts[0], texts[1], texts[2], texts[3], texts[4], texts[5],
                                       texts[6], texts[7], texts[8]))
        return;
    int values[9];
    for (int i = 0; i < 9; ++i) values[i] = ReadStoredNumber(texts[i]);
    LocalDBManager::getInstance()->setUserDetails(values[0], values[1], values[2], values[3], values[4], values[5],
                                                  values[6], values[7], values[8]);
    GlobalSettingManager::getInstance()->SetAdsEnabled(values[6] != 0);
}

void FTUELaunchController::PopulatePrefDetails(BaseNetworkOp* op) {
    LocalDBManager* store = LocalDBManager::getInstance();
    int music = 1, sound = 1, notif = 1;
    // Without "lang" in the answer the stored language stays.
    bool storedSound = true, storedMusic = true, storedNotif = true;
    std::string lang;
    store->getUserPreference(storedSound, storedMusic, storedNotif, lang);
    if (!UpdateOpHelper::GetPrefDetails(op->GetAnswer(), music, sound, notif, lang)) return;
    store->setUserAllPreference(sound != 0, music != 0, notif != 0, lang);
    EventHandlePrefChanges changed;
    EventManager::FireEvent(changed);
}

void FTUELaunchController::PopulateLevelDetails(BaseNetworkOp* op) {
    std::vector<_SublevelDBData> records;
    if (UpdateOpHelper::GetLevelDetails(op->GetAnswer(), records))
        LocalDBManager::getInstance()->setLevelSublevelDetails(records);
}

void FTUELaunchController::PopulateQuestDetails(BaseNetworkOp* op) {
    std::map<int, _QuestData> quests;
    if (UpdateOpHelper::GetQuestDetails(op->GetAnswer(), quests)) LocalDBManager::getInstance()->saveAllQuests(quests);
}
