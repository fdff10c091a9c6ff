#include "services/AdManager.h"

#include "core/GlobalSettingManager.h"
#include "engine/base/Clock.h"
#include "services/AdsAdMobManager.h"

namespace {
bool isQueueType(int type) { return type >= AD_TYPE_REWARD_VIDEO && type <= AD_TYPE_SURVEY; }
}  // namespace

AdManager* AdManager::ptrInstance = nullptr;

AdManager* AdManager::getInstance() {
    if (!ptrInstance) ptrInstance = new AdManager();
    return ptrInstance;
}

void AdManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

void AdManager::Initialize() { _rewardStamp = engine::clock().nowSeconds(); }

void AdManager::AddAdUnit(_enumAdUnits unit, _enumAdType type) {
    if (isQueueType(type)) _queues[type].push_back(unit);
}

size_t AdManager::GetQueuedAdCount(_enumAdType type) const { return isQueueType(type) ? _queues[type].size() : 0; }

bool AdManager::IsAdRewardVideoAvailable(bool& flag) {
    flag = false;
    if (_queues[AD_TYPE_REWARD_VIDEO].empty()) {
        AdsAdMobManager::RequestRewardAds();
        return false;
    }
    const int64_t now = engine::clock().nowSeconds();
    if (now - _rewardStamp <= 60) return false;
    _rewardStamp = now;
    return true;
}

bool AdManager::IsAdInterAvailable() {
    if (!GlobalSettingManager::getInstance()->IsAdsEnabled()) return false;
    if (!_queues[AD_TYPE_INTERSTITIAL].empty()) return true;
    AdsAdMobManager::RequestInterstitialAds();
    return false;
}

bool AdManager::PlayAd(_enumAdType type, bool videoRewardDisabled) {
    GlobalSettingManager* settings = GlobalSettingManager::getInstance();
    settings->SetVideoRewardDisabled(videoRewardDisabled);
    if (!isQueueType(type)) return false;
    if (type == AD_TYPE_INTERSTITIAL && !settings->IsAdsEnabled()) return false;
    std::deque<_enumAdUnits>& queue = _queues[type];
    if (queue.empty()) return false;
    _enumAdUnits unit = queue.front();
    queue.pop_front();
    settings->SetIsAdPlayed(true);
    if (unit == AD_UNIT_ADMOB) {
        if (type == AD_TYPE_REWARD_VIDEO)
            AdsAdMobManager::PlayRewardAd();
        else if (type == AD_TYPE_INTERSTITIAL)
            AdsAdMobManager::PlayInterstitial();
    }
    return true;
}
