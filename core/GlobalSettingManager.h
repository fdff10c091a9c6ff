#pragma once
// In-memory run-time state shared by many classes (platform, layout class, login flags, values handed between
// screens, ads flags, the registered message popup and toast), with local-date helpers, layout scale factors
// and a few picture helpers. Stores nothing itself. Main thread only.
#include <ctime>
#include <map>
#include <string>

#include "core/Enums.h"
#include "engine/base/Types.h"

namespace engine {
class Layer;
class Sprite;
}  // namespace engine

class GlobalSettingManager {
public:
    static GlobalSettingManager* getInstance();
    // Drops the instance; the next getInstance starts from the initial state (test isolation).
    static void destroyInstance();

    // Platform.
    void SetAndroid() { _android = true; _osType = OS_ANDROID; }
    bool IsAndroid() const { return _android; }
    void SetIOS() { _iOS = true; _osType = OS_IOS; }
    bool IsIOS() const { return _iOS; }
    void SetIPhone() { _iPhone = true; }
    bool IsIPhone() const { return _iPhone; }
    void SetIPad() { _iPad = true; }
    bool IsIPad() const { return _iPad; }
    int GetOsType() const { return _osType; }
    void SetOSVersion(std::string version) { _osVersion = std::move(version); }
    std::string GetOSVersion() const { return _osVersion; }
    std::string getOSString() const { return _iOS ? "iOS" : "Android"; }
    void SetLowRes() { _lowRes = true; }
    bool IsLowRes() const { return _lowRes; }
    void SetAndroidLowResDevice() { _androidLowRes = true; }
    bool IsAndroidLowResDevice() const { return _androidLowRes; }

    // Layout class, set once at launch.
    void SetHDRes() { _hd = true; }
    bool IsHDRes() const { return _hd; }
    void SetSDRes() { _sd = true; }
    bool IsSDRes() const { return _sd; }
    void SetMidRes() { _mid = true; }
    bool IsMidRes() const { return _mid; }
    void SetSSDRes() { _ssd = true; }
    bool IsSSDRes() const { return _ssd; }

    // Login.
    void setFirstLogin(bool value) { _firstLogin = value; }
    bool getFirstLogin() const { return _firstLogin; }
    void SetLoggedIn(bool value) { _loggedIn = value; }
    bool IsLoggedIn() const { return _loggedIn; }
    void SetLoginType(_enumClientLoginType type) { _loginType = type; }
    _enumClientLoginType GetLoginType() const { return _loginType; }
    void SetFBLogin(bool value) { _fbLogin = value; }
    bool GetFBLogin() const { return _fbLogin; }
    void SetWaitForUserData(bool value) { _waitForUserData = value; }
    bool GetWaitForUserData() const { return _waitForUserData; }
    void SetShowNoInternet(bool value) { _showNoInternet = value; }
    bool GetShowNoInternet() const { return _showNoInternet; }

    // Values handed from one screen to the next.
    void SetPlayingSublevel(int sublevel) { _playingSublevel = sublevel; }
    int GetPlayingSublevel() const { return _playingSublevel; }
    void SetCurrGameBonusWords(int count) { _currGameBonusWords = count; }
    int GetCurrGameBonusWords() const { return _currGameBonusWords; }
    void SetCurrGameBonusWordsData(const std::map<std::string, bool>& words) { _currGameBonusWordList = words; }
    std::map<std::string, bool>& GetCurrGameBonusWordsData() { return _currGameBonusWordList; }
    void SetRewardClaimQuestId(int id) { _rewardClaimQuestId = id; }
    int GetRewardClaimQuestId() const { return _rewardClaimQuestId; }
    void SetNewSublevelShown(bool value) { _newSublevelShown = value; }
    bool GetNewSublevelShown() const { return _newSublevelShown; }
    void SetNotificationLaunch(bool value) { _notificationLaunch = value; }
    bool IsNotificationLaunch() const { return _notificationLaunch; }
    void SetNotifWordId(std::string id) { _notifWordId = std::move(id); }
    std::string GetNotifWordId() const { return _notifWordId; }
    void SetFBShareResult(std::string result) { _fbShareResult = std::move(result); }
    std::string GetFBShareResult() const { return _fbShareResult; }
    void SetUserPrefLangReq(std::string language) { _languageRequest = std::move(language); }
    std::string GetUserPrefLangReq() const { return _languageRequest; }
    void SetInvalidateDPCache(bool value) { _invalidateDailyPuzzleCache = value; }
    bool GetInvalidateDPCache() const { return _invalidateDailyPuzzleCache; }
    void SetProcessingIAPArrow(bool value) { _arrowWaiting = value; }
    bool GetProcessingIAPArrow() const { return _arrowWaiting; }
    // Set by the game screen while a booster's reveal runs or the solved puzzle waits for its result screen;
    // the back key then stays on the game screen.
    void SetGameScreenBusy(bool value) { _gameScreenBusy = value; }
    bool IsGameScreenBusy() const { return _gameScreenBusy; }

    // Latest board snapshot.
    void SetLatestGameGridSnap(std::string snap, int sublevel, int childlevel, bool flag);
    std::string GetLatestGameGridSnap() const { return _snapshot; }
    void GetLatestGameGridSnapSublevel(int& sublevel, int& childlevel, bool& flag) const;

    // Ads.
    void SetAdsEnabled(bool value) { _adsEnabled = value; }
    bool IsAdsEnabled() const { return _adsEnabled; }
    void SetIsAdPlayed(bool value) { _adPlayed = value; }
    bool GetIsAdPlayed() const { return _adPlayed; }
    void SetVideoRewardDisabled(bool value) { _videoRewardDisabled = value; }
    bool GetVideoRewardDisabled() const { return _videoRewardDisabled; }
    void SetPlayedInstitForRewardVideo(bool value) { _interstitialForRewardVideo = value; }
    bool GetPlayedInstitForRewardVideo() const { return _interstitialForRewardVideo; }
    void SetATTInited(bool value) { _trackingPromptInitialised = value; }
    bool GetATTInited() const { return _trackingPromptInitialised; }

    // Registered views.
    void SetCustomMessagePopup(engine::Layer* popup) { _messagePopup = popup; }
    engine::Layer* GetCustomMessagePopup() const { return _messagePopup; }
    void SetSpriteToastMessage(engine::Sprite* toast) { _toastView = toast; }
    engine::Sprite* GetSpriteToastMessage() const { return _toastView; }
    // Queue a notice on the toast view; nothing before the toast view is registered.
    void ShowToastMessage(std::string title, std::string message);
    void EnableToastMessage(bool enable);

    void GetScreenXYFactors(float& x, float& y);
    // Scale factors by layout class (both outputs the same); untouched when no class is set.
    void GetBGScaleRes(float& x, float& y) const;
    void GetBadgeScaleRes(float& x, float& y) const;
    void GetBadgeViewScaleRes(float& x, float& y) const;
    void GetBGImageScaleFactor(float& x, float& y) const;
    // The sprite itself for scale (1, 1), else a new sprite holding the scaled picture.
    engine::Sprite* GetScaledSpriteFromSprite(engine::Sprite* sprite, const engine::Size& scale);
    bool IsPathPresent(std::string path) const;

    // Local dates from the engine's clock.
    void GetCurrentDate(int& day, int& month, int& year);
    void GetDate(std::time_t time, int& day, int& month, int& year);
    // Whole calendar days from the stored install date to today (0 for today, the future, or an unreadable date).
    int GetDaysPassedInstall();
    // Whole calendar days from the given date to today; 0 when the date is today or later.
    int GetDaysPastDate(int& day, int& month, int& year);
    void GetDatePostXDays(int days, std::string& today, std::string& later);
    bool IsTimeForInviteAction();

    // The current month's background picture.
    std::string GetBackgroundImageForView();
    std::string getCurrentSublevelBGImage(int& particleSet);

private:
    GlobalSettingManager() = default;
    static GlobalSettingManager* ptrInstance;
    // Tests the layout flags in the order mid, HD, SD, SSD.
    void scaleByClass(float& x, float& y, float mid, float hd, float sd, float ssd) const;

    bool _android = false, _iOS = false, _iPhone = false, _iPad = false;
    bool _mid = false, _ssd = false, _sd = false, _hd = false;
    bool _lowRes = false, _androidLowRes = false;
    bool _notificationLaunch = false, _firstLogin = false, _loggedIn = false;
    bool _videoRewardDisabled = false, _newSublevelShown = false;
    int _playingSublevel = 1;
    int _snapshotSublevel = 1, _snapshotChildlevel = 1;
    bool _snapshotFlag = false;
    bool _showNoInternet = false, _waitForUserData = false, _adsEnabled = false, _arrowWaiting = false;
    bool _gameScreenBusy = false;
    bool _fbLogin = false, _adPlayed = false, _invalidateDailyPuzzleCache = false, _interstitialForRewardVideo = false;
    std::string _osVersion, _snapshot, _languageRequest;
    int _osType = OS_ANDROID;
    _enumClientLoginType _loginType = LOGIN_NONE;
    engine::Layer* _messagePopup = nullptr;
    engine::Sprite* _toastView = nullptr;
    std::string _fbShareResult, _notifWordId;
    float _screenFactorX = 0, _screenFactorY = 0;
    int _currGameBonusWords = 0;
    std::map<std::string, bool> _currGameBonusWordList;
    int _rewardClaimQuestId = 0;
    bool _trackingPromptInitialised = true;
};
