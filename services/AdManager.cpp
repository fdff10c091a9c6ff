/*
 * Keeps a queue of ready ads per type, answers whether one may be shown, and reacts to the reports
 * of the ad bridge. A loaded report adds to a queue, PlayAd takes from it, and failed or closed
 * reports queue a command that asks for the next ad. An earned reward becomes a coin grant, a
 * server record and a log event. Rewarded videos are also paced by _rewardStamp, which Initialize
 * sets and IsTimeToShowRewardAd moves forward.
 */
#include "services/AdManager.h"


#include "core/AudioManager.h"
#include "core/Events.h"
#include "core/GlobalSettingManager.h"
#include "core/ProcessingManager.h"
#include "data/EconomyManager.h"
#include "data/GrantEconomyCommand.h"
#include "engine/base/Clock.h"
#include "server/SendIAPGrantActivityData.h"
#include "services/AdsAdMobManager.h"
#include "services/FirebaseEventsManager.h"

namespace {
// Coins granted for one rewarded video.
constexpr int kVideoReward = 100;
constexpr double kRewardSpacing = 60.0;

// Guards the indexing of _queues: the four types 0 to 3 match its four elements, so a new type
// needs a larger array and a new upper bound here.
bool isQueueType(int type) { return type >= AD_TYPE_REWARD_VIDEO && type <= AD_TYPE_SURVEY; }

void queue(IBaseCommand* command) { ProcessingManager::getInstance()->AddCommand(command); }
}  // namespace

AdManager* AdManager::ptrInstance = nullptr;

AdManager* AdManager::getInstance() {
    if (!ptrInstance) {
        // Assigned before the handler is installed, so a report arriving at that moment finds this
        // instance instead of creating another.
        ptrInstance = new AdManager();
        ListenToAdReports();
    }
    return ptrInstance;
}

void AdManager::ListenToAdReports() {
    // Looks the instance up for each report rather than capturing it, so the handler stays valid
    // after destroyInstance; the next report then creates a new manager.
    AdsAdMobManager::SetAdChangeHandler(
        [](const std::string& type, int state) { AdManager::getInstance()->OnAdChangeEvent(type, state); });
}

void AdManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

// Until this runs the stamp is 0, and with epoch seconds the spacing test passes at once.
void AdManager::Initialize() { _rewardStamp = engine::clock().nowSeconds(); }

void AdManager::AddAdUnit(_enumAdUnits unit, _enumAdType type) {
    if (isQueueType(type)) _queues[type].push_back(unit);
}

size_t AdManager::GetQueuedAdCount(_enumAdType type) const { return isQueueType(type) ? _queues[type].size() : 0; }

bool AdManager::IsTimeToShowRewardAd() {
    const int64_t now = engine::clock().nowSeconds();
    // With a stamp of 1000, a call at 1060 is refused, since 60 is not more than 60; a call at
    // 1061 passes and moves the stamp to 1061.
    if (static_cast<double>(now - _rewardStamp) > kRewardSpacing) {
        _rewardStamp = now;
        return true;
    }
    return false;
}

// A true answer uses up the time slot even if no video is then played, so ask only when about to
// offer one. IsAdAvailable checks the queue without that effect.
bool AdManager::IsAdRewardVideoAvailable(bool& flag) {
    flag = false;
    if (_queues[AD_TYPE_REWARD_VIDEO].empty()) {
        AdsAdMobManager::RequestRewardAds();
        return false;
    }
    return IsTimeToShowRewardAd();
}

// The setting is tested first, so no interstitial is requested while ads are disabled.
bool AdManager::IsAdInterAvailable() {
    if (!GlobalSettingManager::getInstance()->IsAdsEnabled()) return false;
    if (!_queues[AD_TYPE_INTERSTITIAL].empty()) return true;
    AdsAdMobManager::RequestInterstitialAds();
    return false;
}

bool AdManager::IsAdAvailable(_enumAdType type) const {
    if (!isQueueType(type)) return false;
    if (type == AD_TYPE_INTERSTITIAL && !GlobalSettingManager::getInstance()->IsAdsEnabled()) return false;
    return !_queues[type].empty();
}

// Writes unit only when it returns true. Each queue entry stands for one loaded ad, so it is
// removed here and cannot be played twice.
bool AdManager::takeAd(_enumAdType type, _enumAdUnits& unit) {
    if (!IsAdAvailable(type)) return false;
    unit = _queues[type].front();
    _queues[type].pop_front();
    // Keeps the return from the ad's full-screen activity from re-entering the login.
    GlobalSettingManager::getInstance()->SetIsAdPlayed(true);
    return true;
}

bool AdManager::PlayAd(_enumAdType type, bool) {
    _enumAdUnits unit;
    if (!takeAd(type, unit)) return false;
    if (type == AD_TYPE_REWARD_VIDEO || type == AD_TYPE_INTERSTITIAL) PlayVideoAd(unit, type);
    return true;
}

// Can be called without going through PlayAd, so it tests the ads setting for interstitials
// itself. Rewarded videos do not depend on that setting.
void AdManager::PlayVideoAd(_AdUnit unit, _enumAdType type) {
    if (unit != AD_UNIT_ADMOB) return;
    if (type == AD_TYPE_REWARD_VIDEO)
        AdsAdMobManager::PlayRewardAd();
    else if (type == AD_TYPE_INTERSTITIAL && GlobalSettingManager::getInstance()->IsAdsEnabled())
        AdsAdMobManager::PlayInterstitial();
}

void AdManager::OnGrantEarnedCurrency2(int amount, int source) {
    struct Names {
        const char *grant, *source, *log;
    };
    static const Names kNames[] = {{"AdGrant_TapResearch", "TapResearch", "AdsTapResearch"},
                                   {"AdGrant_Pollfish", "Pollfish", "AdsPollfish"},
                                   {"AdGrant_Mopub", "Mopub", "AdsMopub"}};
    // Source 2 picks the third row, so a video reward is recorded as "AdGrant_Mopub" from "Mopub"
    // and logged as "AdsMopub". A source outside 0 to 2 gets empty names, which keeps the table
    // index in range.
    const Names names = source >= 0 && source < 3 ? kNames[source] : Names{"", "", ""};
    OnGrantEarnedCurrency(amount, names.grant, names.source);
    FirebaseEventsManager::LogEarnedIAP(names.log, "Coins", amount, 0);
}

void AdManager::OnGrantEarnedCurrency1(int amount) {
    OnGrantEarnedCurrency(amount, "AdGrant_Tapjoy", "Tapjoy");
    FirebaseEventsManager::LogEarnedIAP("AdsTapjoy", "Coins", amount, 0);
}

// The credit is queued before the availability check, while the server record is handed over
// directly in between.
void AdManager::OnGrantEarnedCurrency(int amount, std::string grant, std::string source) {
    queue(new GrantEconomyCommand(ECONOMY_COINS, amount));
    SendIAPGrantActivityData::getInstance()->SendAdGrantData(std::move(grant), "Coins", std::to_string(amount),
                                                             std::move(source));
    queue(new AdAvailableCommand());
}

void AdManager::OnAdChangeEvent(const std::string& adType, int state) {
    AudioManager* audio = AudioManager::getInstance();
    if (adType == "Banner") {
        // Banners have no queue here: only the loaded state matters, and it fires its event at
        // once instead of through a command.
        if (state == 1) {
            EventBannerAdAvailable event;
            EventManager::FireEvent(event);
        }
    } else if (adType == "Interstit") {
        // A failed load and a closed ad both ask for a replacement. Music pauses when the ad opens
        // and resumes when it closes.
        switch (state) {
            case 1: AddAdUnit(AD_UNIT_ADMOB, AD_TYPE_INTERSTITIAL); break;
            case 2: queue(new RequestMopubAdsCommand(AD_TYPE_INTERSTITIAL)); break;
            case 3: audio->OnPauseBackgroundMusic(); break;
            case 4:
                queue(new RequestMopubAdsCommand(AD_TYPE_INTERSTITIAL));
                audio->OnResumeBackgroundMusic();
                break;
            default: break;
        }
    } else if (adType == "RewardVideo") {
        switch (state) {
            case 1:
                // Added before the check is queued, so listeners reacting to the check can already
                // find the video.
                AddAdUnit(AD_UNIT_ADMOB, AD_TYPE_REWARD_VIDEO);
                queue(new AdAvailableCommand());
                break;
            case 2: queue(new RequestMopubAdsCommand(AD_TYPE_REWARD_VIDEO)); break;
            case 3: audio->OnPauseBackgroundMusic(); break;
            case 4:
                queue(new RequestMopubAdsCommand(AD_TYPE_REWARD_VIDEO));
                audio->OnResumeBackgroundMusic();
                break;
            case 5:
                // Grants 100 coins under source 2. It depends on the reward report alone, so
                // closing the video (state 4) gives nothing by itself.
                OnGrantEarnedCurrency2(kVideoReward, 2);
                queue(new RequestMopubAdsCommand(AD_TYPE_REWARD_VIDEO));
                queue(new AdAvailableCommand());
                break;
            default: break;
        }
    }
}

// False tells the caller that the kind matched neither ad type and nothing was requested.
bool RequestMopubAdsCommand::Execute() {
    if (kind == AD_TYPE_REWARD_VIDEO)
        AdsAdMobManager::RequestRewardAds();
    else if (kind == AD_TYPE_INTERSTITIAL)
        AdsAdMobManager::RequestInterstitialAds();
    else
        return false;
    return true;
}

// The event carries no result, so listeners have to ask AdManager themselves what is ready.
bool AdAvailableCommand::Execute() {
    EventAdAvailableCheck event;
    EventManager::FireEvent(event);
    return true;
}
