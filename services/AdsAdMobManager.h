#pragma once
// The bridge to the Java ad handler. Its reports ("OnAdChangeEvent": ad type and state) arrive on a Java thread
// and are handed to the main thread, where the one installed handler receives them.
#include <functional>
#include <string>

class JavaBridge;

// A banner provider.
class IBannerAd {
public:
    virtual ~IBannerAd() = default;
    virtual void Initialize() = 0;
    virtual bool IsAvailable() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

class AdsAdMobManager {
public:
    struct ADInfo {
        std::string adType;
        std::string state;
    };

    // Binds the bridge; answers what the handler's Init answers. The text is not used.
    static bool Init(std::string unused);
    static void Initialize();
    static void PlayBannerAd();

    static void RequestRewardAds();
    static void RequestInterstitialAds();
    static void RequestBannerAds();
    static void PlayRewardAd();
    static void PlayInterstitial();
    static void Show();
    static void Hide();
    static bool IsAvailable();
    static bool IsPrivacyOptionsAvailable();
    static void ShowPrivacyOptionsForm();

    // Kept, never called.
    static void SetAdChangeCallback(std::function<void(ADInfo)> callback);

    // Receives every ad report on the main thread: the ad type text and the state text's integer value (0 when
    // it is not a number). Replaces the previous handler; empty drops reports.
    using AdChangeHandler = std::function<void(const std::string& adType, int state)>;
    static void SetAdChangeHandler(AdChangeHandler handler);

    static const JavaBridge& Bridge();
};

// The ad handler's banner as a banner provider.
class AdsAdMobBannerAd : public IBannerAd {
public:
    void Initialize() override { AdsAdMobManager::Initialize(); }
    bool IsAvailable() override { return AdsAdMobManager::IsAvailable(); }
    void Show() override { AdsAdMobManager::Show(); }
    void Hide() override { AdsAdMobManager::Hide(); }
};
