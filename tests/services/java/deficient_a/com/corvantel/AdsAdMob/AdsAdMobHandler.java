package com.corvantel.AdsAdMob;

import com.corvantel.desktop.Desktop;

/** The whole table and the native, but no Init method. */
public class AdsAdMobHandler extends AdsAdMobMethods {
    private native void OnAdChangeEvent(String adType, String state);

    @Override
    public void RequestRewardAds() {
        super.RequestRewardAds();
        Desktop.later(0, () -> OnAdChangeEvent("RewardVideo", "1"));
    }
}
