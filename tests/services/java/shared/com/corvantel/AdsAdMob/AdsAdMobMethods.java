package com.corvantel.AdsAdMob;

import com.corvantel.desktop.Desktop;

/** The ad handler's table, shared by the deficient handlers (found through inheritance). */
public class AdsAdMobMethods {
    public void RequestRewardAds() { Desktop.enter("AdsAdMobHandler.RequestRewardAds"); }
    public void RequestInterstitialAds() {}
    public void RequestBannerAds() {}
    public void PlayRewardAd() {}
    public void PlayInterstitial() {}
    public void showBanner() {}
    public void hideBanner() {}
    public boolean isAvailableBanner() { return true; }
    public boolean isPrivacyOptionsAvailable() { return true; }
    public void showPrivacyOptionsForm() {}
}
