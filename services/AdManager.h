#pragma once
// The ad service: which ads are ready, the pace of rewarded videos (one per 60 seconds) and the grants.
#include <cstdint>
#include <cstddef>
#include <deque>

// Kind of an ad.
enum _enumAdType { AD_TYPE_REWARD_VIDEO = 0, AD_TYPE_INTERSTITIAL = 1, AD_TYPE_OFFERWALL = 2, AD_TYPE_SURVEY = 3 };
// Provider of a ready ad or a banner; the Java ad handler is the only one.
enum _enumAdUnits { AD_UNIT_ADMOB = 3 };

class AdManager {
public:
    static AdManager* getInstance();
    // Drops the instance (test isolation).
    static void destroyInstance();

    // Starts the 60-second span before the next rewarded video: none is offered right after a login.
    void Initialize();
    int64_t GetRewardStamp() const { return _rewardStamp; }

    // Sets `flag` false. True when a rewarded video is ready and more than 60 seconds passed since the last
    // true answer (the span restarts); with none ready it asks the bridge to load one.
    bool IsAdRewardVideoAvailable(bool& flag);
    // Queues a ready ad of the type from the provider; other type values are ignored.
    void AddAdUnit(_enumAdUnits unit, _enumAdType type);
    // True when ads are enabled and an interstitial is ready; with none ready it asks the bridge for one.
    bool IsAdInterAvailable();
    // Takes the first ready ad of the type and starts it; false when none is ready (interstitials also need
    // ads enabled). The flag is kept for the run and has no further effect.
    bool PlayAd(_enumAdType type, bool videoRewardDisabled);
    size_t GetQueuedAdCount(_enumAdType type) const;

private:
    AdManager() = default;
    static AdManager* ptrInstance;

    int64_t _rewardStamp = 0;  // epoch seconds
    std::deque<_enumAdUnits> _queues[4];  // ready ads, one queue per _enumAdType
};
