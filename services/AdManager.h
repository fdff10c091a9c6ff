#pragma once
// The ad service: which ads are ready, the pace of rewarded videos (one per 60 seconds), the handling of the ad
// handler's reports and the grants.
#include <cstdint>
#include <cstddef>
#include <deque>
#include <string>

#include "core/IBaseCommand.h"

// Kind of an ad.
enum _enumAdType { AD_TYPE_REWARD_VIDEO = 0, AD_TYPE_INTERSTITIAL = 1, AD_TYPE_OFFERWALL = 2, AD_TYPE_SURVEY = 3 };
// Provider of a ready ad or a banner; the Java ad handler is the only one.
enum _enumAdUnits { AD_UNIT_ADMOB = 3 };
// The same provider as the ad-play operation names it.
using _AdUnit = _enumAdUnits;

class AdManager {
public:
    // The singleton; its creation installs the handler of the ad handler's reports on the bridge.
    static AdManager* getInstance();
    // Drops the instance (test isolation).
    static void destroyInstance();
    // Sends the ad bridge's reports to the ad manager (whichever instance is current when one arrives). The
    // loading step installs it before it binds the bridge, so no early report is dropped.
    static void ListenToAdReports();

    // Starts the 60-second span before the next rewarded video: none is offered right after a login.
    void Initialize();
    int64_t GetRewardStamp() const { return _rewardStamp; }

    // Queues a ready ad of the type from the provider; other type values are ignored.
    void AddAdUnit(_enumAdUnits unit, _enumAdType type);
    // True when a rewarded video is ready and strictly more than 60 s passed since the last true answer (which
    // restarts the span); with none ready it asks the bridge for one. The flag is always set to false.
    bool IsAdRewardVideoAvailable(bool& flag);
    // True when ads are enabled and an interstitial is ready; with none ready it asks the bridge for one.
    bool IsAdInterAvailable();
    bool IsAdOfferwallAvailable() const { return !_queues[AD_TYPE_OFFERWALL].empty(); }
    bool IsAdSurveyAvailable() const { return !_queues[AD_TYPE_SURVEY].empty(); }
    // Whether an ad of the type is ready (interstitials also need ads enabled); asks for nothing.
    bool IsAdAvailable(_enumAdType type) const;
    // The 60-second test alone, restamping when it answers true.
    bool IsTimeToShowRewardAd();
    // Takes the first ready ad of the type and starts it; false when none is ready (interstitials also need
    // ads enabled). The flag has no effect.
    bool PlayAd(_enumAdType type, bool videoRewardDisabled);
    // Starts an ad of the provider without taking it from a queue.
    void PlayVideoAd(_AdUnit unit, _enumAdType type);
    size_t GetQueuedAdCount(_enumAdType type) const;

    // Grants coins for an ad from a source (0 TapResearch, 1 Pollfish, 2 the rewarded video).
    void OnGrantEarnedCurrency2(int amount, int source);
    void OnGrantEarnedCurrency1(int amount);
    // Queues the credit and an availability check; the credit announces itself once it succeeded.
    void OnGrantEarnedCurrency(int amount, std::string grantName, std::string sourceName);

    // One report of the ad handler, on the main thread: "Banner", "Interstit" or "RewardVideo" and the state
    // (1 loaded, 2 failed, 3 opened, 4 closed, 5 reward earned); other pairs are ignored.
    void OnAdChangeEvent(const std::string& adType, int state);

private:
    AdManager() = default;
    static AdManager* ptrInstance;
    bool takeAd(_enumAdType type, _enumAdUnits& unit);

    int64_t _rewardStamp = 0;  // epoch seconds
    std::deque<_enumAdUnits> _queues[4];  // ready ads, one queue per _enumAdType
};

// Asks the bridge for a new rewarded video (0) or interstitial (1); other kinds do nothing.
class RequestMopubAdsCommand : public IBaseCommand {
public:
    explicit RequestMopubAdsCommand(int kind) : kind(kind) {}
    bool Execute() override;
    int kind;
};

// Fires EventAdAvailableCheck.
class AdAvailableCommand : public IBaseCommand {
public:
    bool Execute() override;
};
