package com.corvantel.AdsAdMob;

import com.corvantel.desktop.Desktop;

/** The whole table and the native, but no Init method; playing a reward ad reports back before it returns. */
public class AdsAdMobHandler extends AdsAdMobMethods {
    private native void OnAdChangeEvent(String adType, String state);

    @Override
    public void RequestRewardAds() {
        super.RequestRewardAds();
        Desktop.later(0, () -> OnAdChangeEvent("RewardVideo", "1"));
    }

    @Override
    public void PlayRewardAd() {
        Desktop.enter("AdsAdMobHandler.PlayRewardAd");
        OnAdChangeEvent("RewardVideo", "4");
    }
}
