#pragma once
// The banner service: its providers by ad unit and the one whose banner is in use.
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
    IBannerAd* GetCurrentProvider() const { return _current; }
    // Whether any provider has a loaded banner.
    bool IsAdAvailable();
    // Shows the banner of the first provider that has one and remembers it; nothing when none has.
    void ShowAd();
    // Hides the remembered provider's banner; nothing when none was shown.
    void HideAd();
    size_t GetProviderCount() const { return _providers.size(); }

private:
    BannerAdManager() = default;
    static BannerAdManager* ptrInstance;

    std::map<_enumAdUnits, std::unique_ptr<IBannerAd>> _providers;
    IBannerAd* _current = nullptr;
    IBannerAd* _shown = nullptr;
};
