#include "services/BannerAdManager.h"

BannerAdManager* BannerAdManager::ptrInstance = nullptr;

BannerAdManager* BannerAdManager::getInstance() {
    if (!ptrInstance) ptrInstance = new BannerAdManager();
    return ptrInstance;
}

void BannerAdManager::destroyInstance() {
    delete ptrInstance;
    ptrInstance = nullptr;
}

void BannerAdManager::Initialize() {
    _current = nullptr;
    _providers[AD_UNIT_ADMOB] = std::make_unique<AdsAdMobBannerAd>();
    for (auto& entry : _providers) {
        entry.second->Initialize();
        _current = entry.second.get();
    }
}
