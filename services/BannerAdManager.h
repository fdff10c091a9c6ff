#pragma once
// The banner service: its providers by ad unit (owned by the map, so a login's fresh provider replaces and frees
// the earlier one) and the one whose banner is in use.
#include <map>
#include <memory>

#include "services/AdManager.h"
#include "services/AdsAdMobManager.h"

class BannerAdManager {
public:
    static BannerAdManager* getInstance();
    // Drops the instance and its providers (test isolation).
    static void destroyInstance();

    // Puts a fresh provider of the Java ad handler in place (replacing an earlier one), then initialises the
    // providers in unit order; the last becomes the current one.
    void Initialize();
    // Whether any provider has a banner.
    bool IsAdAvailable();
    // The first provider, in unit order, with a banner becomes current and shows it; nothing when none has one.
    void ShowAd();
    // Hides the current provider's banner, if there is a current provider.
    void HideAd();

    IBannerAd* GetCurrentProvider() const { return _current; }
    size_t GetProviderCount() const { return _providers.size(); }

private:
    BannerAdManager() = default;
    static BannerAdManager* ptrInstance;

    std::map<_enumAdUnits, std::unique_ptr<IBannerAd>> _providers;
    IBannerAd* _current = nullptr;
};
