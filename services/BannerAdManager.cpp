/*
 * Keeps the banner providers in a map owned by a lazily created instance and chooses among them at
 * each show; _current and _shown point into that map without owning, so Initialize clears both
 * before it replaces a provider.
 */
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
    _shown = nullptr;  // the provider it named is replaced below
    _providers[AD_UNIT_ADMOB] = std::make_unique<AdsAdMobBannerAd>();
    for (auto& entry : _providers) {
        entry.second->Initialize();
        _current = entry.second.get();
    }
}

bool BannerAdManager::IsAdAvailable() {
    for (auto& entry : _providers)
        if (entry.second->IsAvailable()) return true;
    return false;
}

void BannerAdManager::ShowAd() {
    for (auto& entry : _providers) {
        if (entry.second->IsAvailable()) {
            entry.second->Show();
            // HideAd goes to this provider even if another is available by then.
            _shown = entry.second.get();
            return;
        }
    }
}

void BannerAdManager::HideAd() {
    if (_shown) _shown->Hide();
}
