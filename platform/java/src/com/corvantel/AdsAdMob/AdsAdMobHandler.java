package com.corvantel.AdsAdMob;

import com.corvantel.desktop.Desktop;

/**
 * Ads on desktop: a requested ad loads after "-Dlexavine.ads.loadDelayMs" (300 ms by default) and is reported
 * through OnAdChangeEvent from the callback thread; "-Dlexavine.ads.fill=false" makes every load fail. Playing a
 * loaded ad reports opened, rewarded (rewarded videos only) and closed. States: 1 loaded, 2 failed, 3 opened,
 * 4 closed, 5 reward earned.
 */
public class AdsAdMobHandler {
    private static final String REWARD = "RewardVideo";
    private static final String INTERSTITIAL = "Interstit";
    private static final String BANNER = "Banner";

    private volatile boolean rewardLoaded;
    private volatile boolean interstitialLoaded;
    private volatile boolean bannerLoaded;

    public AdsAdMobHandler() {
        Desktop.enter("AdsAdMobHandler.<init>");
    }

    private native void OnAdChangeEvent(String adType, String state);

    public boolean Init() {
        Desktop.enter("AdsAdMobHandler.Init");
        return true;
    }

    private void load(String adType, Runnable markLoaded) {
        boolean fill = Boolean.parseBoolean(System.getProperty("lexavine.ads.fill", "true"));
        Desktop.later(Desktop.longProperty("lexavine.ads.loadDelayMs", 300), () -> {
            if (fill) markLoaded.run();
            OnAdChangeEvent(adType, fill ? "1" : "2");
        });
    }

    public void RequestRewardAds() {
        Desktop.enter("AdsAdMobHandler.RequestRewardAds");
        load(REWARD, () -> rewardLoaded = true);
    }

    public void RequestInterstitialAds() {
        Desktop.enter("AdsAdMobHandler.RequestInterstitialAds");
        load(INTERSTITIAL, () -> interstitialLoaded = true);
    }

    public void RequestBannerAds() {
        Desktop.enter("AdsAdMobHandler.RequestBannerAds");
        load(BANNER, () -> bannerLoaded = true);
    }

    public void PlayRewardAd() {
        Desktop.enter("AdsAdMobHandler.PlayRewardAd");
        if (!rewardLoaded) return;
        rewardLoaded = false;
        Desktop.later(0, () -> {
            OnAdChangeEvent(REWARD, "3");
            OnAdChangeEvent(REWARD, "5");
            OnAdChangeEvent(REWARD, "4");
        });
    }

    public void PlayInterstitial() {
        Desktop.enter("AdsAdMobHandler.PlayInterstitial");
        if (!interstitialLoaded) return;
        interstitialLoaded = false;
        Desktop.later(0, () -> {
            OnAdChangeEvent(INTERSTITIAL, "3");
            OnAdChangeEvent(INTERSTITIAL, "4");
        });
    }

    public void showBanner() {
        Desktop.enter("AdsAdMobHandler.showBanner");
    }

    public void hideBanner() {
        Desktop.enter("AdsAdMobHandler.hideBanner");
    }

    public boolean isAvailableBanner() {
        Desktop.enter("AdsAdMobHandler.isAvailableBanner");
        return bannerLoaded;
    }

    /** "-Dlexavine.ads.privacyOptions=true" offers the privacy options form. */
    public boolean isPrivacyOptionsAvailable() {
        Desktop.enter("AdsAdMobHandler.isPrivacyOptionsAvailable");
        return Boolean.getBoolean("lexavine.ads.privacyOptions");
    }

    public void showPrivacyOptionsForm() {
        Desktop.enter("AdsAdMobHandler.showPrivacyOptionsForm");
    }
}
